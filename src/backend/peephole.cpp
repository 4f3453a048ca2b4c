// The peephole rules. Each is small and named; tests/unit shows each one on
// the instructions before and after. Loads and stores of memory are only
// merged for frame variables and named globals and cells, never for a
// numeric address, which may be a port.
#include "backend/peephole.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "backend/address_rules.h"
#include "backend/flag_paths.h"
#include "backend/arg_slots.h"
#include "backend/arith_rules.h"
#include "backend/branch_rules.h"
#include "backend/constants.h"
#include "backend/contents.h"
#include "backend/counters.h"
#include "backend/fold_rules.h"
#include "backend/ivs.h"
#include "backend/loop_compare.h"
#include "backend/list_scan.h"
#include "backend/loops.h"
#include "backend/memory_rules.h"
#include "backend/narrow_rules.h"
#include "backend/numeric_address.h"
#include "backend/promote.h"
#include "backend/step_rules.h"
#include "backend/tails.h"
#include "codegen/register_use.h"
#include "codegen/registers.h"
#include "driver/diagnostics.h"

namespace tav {

namespace {

// A small map from mnemonics to bit sets, for the lookups done at every
// record: open addressing over a power-of-two table, the empty mnemonic
// (labels, raw text) never stored.
template <typename Bits>
class MnemonicMap {
 public:
  void add(const Mnemonic& m, Bits bits) {
    if (m.code == 0) return;
    if (2 * (count_ + 1) > SLOTS) internal_error("too many mnemonics in a peephole table");
    for (std::size_t at = slot(m.code);; at = (at + 1) & (SLOTS - 1)) {
      if (keys_[at] == m.code || keys_[at] == 0) {
        count_ += keys_[at] == 0 ? 1 : 0;
        keys_[at] = m.code;
        values_[at] |= bits;
        return;
      }
    }
  }
  Bits get(const Mnemonic& m) const {
    for (std::size_t at = slot(m.code);; at = (at + 1) & (SLOTS - 1)) {
      if (keys_[at] == m.code) return m.code == 0 ? Bits{} : values_[at];
      if (keys_[at] == 0) return Bits{};
    }
  }

 private:
  static constexpr std::size_t SLOTS = 256;
  static std::size_t slot(std::uint64_t code) {
    return static_cast<std::size_t>((code * 0x9E3779B97F4A7C15ull) >> 56) & (SLOTS - 1);
  }
  std::uint64_t keys_[SLOTS] = {};
  Bits values_[SLOTS] = {};
  std::size_t count_ = 0;
};

// Labels that a BRA / JMP follows directly, with that jump's label; rebuilt
// before every pass. Indexed by label number less the lowest label the list
// defines; NO_JUMP where no jump follows.
constexpr int NO_JUMP = -1;
struct JumpsAfterLabels {
  int lowest = 0;
  std::vector<int> target;
  int find(int label) const {
    const long slot = static_cast<long>(label) - lowest;
    if (slot < 0 || slot >= static_cast<long>(target.size())) return NO_JUMP;
    return target[static_cast<std::size_t>(slot)];
  }
};
thread_local JumpsAfterLabels jump_after_label;

// A record removed: left as empty text until the pass ends.
void kill(InsnList& list, std::size_t at) {
  list[at] = Insn{};
  list[at].mode = MODE_RAW;
}

bool is_jump(const Insn& insn) {
  return insn.mode == MODE_BRANCH && (insn.mnemonic == "BRA" || insn.mnemonic == "JMP");
}
bool is_branch(const Insn& insn) { return insn.mode == MODE_BRANCH; }

// The index of the first record at or after `at` that is not a label.
std::size_t skip_labels(const InsnList& list, std::size_t at) {
  while (at < list.size() && list[at].mode == MODE_LABEL) ++at;
  return at;
}

bool label_between(const InsnList& list, std::size_t from, std::size_t to, int label) {
  for (std::size_t i = from; i < to; ++i) {
    if (list[i].mode == MODE_LABEL && list[i].label == label) return true;
  }
  return false;
}

// A memory place the rules may treat as plain memory.
bool is_plain_memory(const Insn& insn) {
  if (insn.mode == MODE_FRAME) return true;
  if (insn.mode != MODE_MEMORY || insn.operand.empty()) return false;
  const char first = insn.operand[0];  // a name: a letter (the compiler runs in the C locale) or _
  return (first >= 'A' && first <= 'Z') || (first >= 'a' && first <= 'z') || first == '_';
}

bool same_place(const Insn& a, const Insn& b) {
  return a.mode == b.mode && a.operand == b.operand && a.offset == b.offset;
}

// Bcc / BRA / JMP LLn directly before LLn: removed.
bool jump_to_next(InsnList& list, std::size_t at) {
  if (!is_branch(list[at])) return false;
  std::size_t next = skip_labels(list, at + 1);
  if (!label_between(list, at + 1, next, list[at].offset)) return false;
  kill(list, at);
  return true;
}

// A branch to a label that is followed by BRA / JMP LLm: it branches to LLm.
bool branch_chain(InsnList& list, std::size_t at) {
  if (!is_branch(list[at])) return false;
  const int found = jump_after_label.find(list[at].offset);
  if (found == NO_JUMP || found == list[at].offset) return false;
  list[at].offset = found;
  return true;
}

// Records after BRA / JMP up to the next label: never reached, removed.
bool unreachable_after_jump(InsnList& list, std::size_t at) {
  if (!is_jump(list[at]) || at + 1 >= list.size()) return false;
  const Insn& next = list[at + 1];
  if (next.mode == MODE_LABEL || next.mode == MODE_RAW) return false;
  kill(list, at + 1);
  return true;
}

// STD m / LDD m (and the byte forms): the load is dropped; the store set the
// same condition codes the load would.
bool load_after_store(InsnList& list, std::size_t at) {
  if (at + 1 >= list.size()) return false;
  const Insn& store = list[at];
  const Insn& load = list[at + 1];
  bool word = store.mnemonic == "STD" && load.mnemonic == "LDD";
  bool byte = store.mnemonic == "STAB" && load.mnemonic == "LDAB";
  if (!(word || byte) || !is_plain_memory(store) || !same_place(store, load)) return false;
  kill(list, at + 1);
  return true;
}

// TSTB after LDAB / ANDB / ORAB / EORB, before BEQ / BNE: the test is dropped.
bool test_after_load(InsnList& list, std::size_t at) {
  if (at + 2 >= list.size() || list[at + 1].mnemonic != "TSTB") return false;
  const Mnemonic& m = list[at].mnemonic;
  const Mnemonic& branch = list[at + 2].mnemonic;
  bool sets_z = m == "LDAB" || m == "ANDB" || m == "ORAB" || m == "EORB";
  if (!sets_z || (branch != "BEQ" && branch != "BNE")) return false;
  kill(list, at + 1);
  return true;
}

// LDD m / SUBD #0 before BEQ / BNE: the subtraction is dropped.
bool compare_zero_after_load(InsnList& list, std::size_t at) {
  if (at + 2 >= list.size()) return false;
  const Insn& sub = list[at + 1];
  const Mnemonic& branch = list[at + 2].mnemonic;
  bool zero = (sub.mnemonic == "SUBD" || sub.mnemonic == "CMPB") &&
              sub.mode == MODE_IMMEDIATE && sub.operand == "0";
  bool load = list[at].mnemonic == (sub.mnemonic == "SUBD" ? "LDD" : "LDAB");
  if (!zero || !load || (branch != "BEQ" && branch != "BNE")) return false;
  kill(list, at + 1);
  return true;
}

// LDAB #0 becomes CLRB.
bool clear_b(InsnList& list, std::size_t at) {
  Insn& insn = list[at];
  if (insn.mnemonic != "LDAB" || insn.mode != MODE_IMMEDIATE || insn.operand != "0") return false;
  if (at + 1 < list.size() && is_branch(list[at + 1])) return false;  // CLR also clears C
  insn.mnemonic = "CLRB";
  insn.mode = MODE_INHERENT;
  insn.operand.clear();
  return true;
}

// LDD #k / a store / LDD #k (and the byte forms): the second load is dropped,
// since a store leaves the accumulator as it was.
bool constant_reload(InsnList& list, std::size_t at) {
  if (at + 2 >= list.size()) return false;
  const Insn& load = list[at];
  const Insn& store = list[at + 1];
  const Insn& again = list[at + 2];
  bool word = load.mnemonic == "LDD" && store.mnemonic == "STD";
  bool byte = load.mnemonic == "LDAB" && store.mnemonic == "STAB";
  if (!(word || byte) || load.mode != MODE_IMMEDIATE || again.mnemonic != load.mnemonic ||
      !same_place(load, again)) {
    return false;
  }
  kill(list, at + 2);
  return true;
}

// The other byte of a loaded word moved down or up with the first cleared:
// LDD m / TAB / CLRA becomes LDAB m / CLRA, LDD m / TBA / CLRB becomes
// LDAA m+1 / CLRB (condition codes aside, which a transfer does not leave
// for a branch here).
bool byte_of_word(InsnList& list, std::size_t at) {
  if (at + 2 >= list.size() || list[at].mnemonic != "LDD" || !is_plain_memory(list[at])) {
    return false;
  }
  const Mnemonic& move = list[at + 1].mnemonic;
  const Mnemonic& clear = list[at + 2].mnemonic;
  bool high = move == "TAB" && clear == "CLRA";
  bool low = move == "TBA" && clear == "CLRB";
  if (!high && !low) return false;
  Insn& load = list[at];
  load.mnemonic = high ? "LDAB" : "LDAA";
  if (low && load.mode == MODE_FRAME) load.offset += 1;
  if (low && load.mode == MODE_MEMORY) load.operand += "+1";
  kill(list, at + 1);
  return true;
}

}  // namespace

const PeepholeRule PEEPHOLE_RULES[] = {
    // before the reloads it looks for are dropped
    {"keep compared word", keep_compared_word, true},
    {"compare keeping loop word", compare_keeping_loop_word, true},
    {"word step in x", word_step_in_x, true},
    {"register contents", register_contents, true},
    {"unneeded push", unneeded_push, false, "PSHX PSHY"},
    {"loaded number folded", fold_loaded_number, false, "LDD LDAB LDAA CLRA CLRB"},
    {"dead load", dead_load, false, "LDD LDAB"},
    {"modified in memory", modify_in_memory, false, "LDD LDAB"},
    {"low byte into a", low_byte_into_a, false, "LDD"},
    {"store through d", store_through_d, false, "LDY"},
    {"constant reload", constant_reload, false, "LDD LDAB"},
    {"byte of word", byte_of_word, false, "LDD"},
    {"jump to next", jump_to_next, false, "branch"},
    {"branch chain", branch_chain, false, "branch"},
    {"unreachable after jump", unreachable_after_jump, false, "BRA JMP"},
    {"load after store", load_after_store, false, "STD STAB"},
    {"test after load", test_after_load, false, "LDAB ANDB ORAB EORB"},
    {"compare zero after load", compare_zero_after_load, false, "LDD LDAB"},
    {"clear b", clear_b, false, "LDAB"},
    {"compare zero after store", compare_zero_after_store, false, "STD STAB"},
    {"byte of held word", byte_of_held_word, false, "STD LDD"},
    {"constant address", constant_address, false, "XGDX XGDY"},
    {"compare keeping d", compare_keeping_d, false, "LDD"},
    {"commuted operand", commuted_operand, false, "STD STAB"},
    {"shared tail", shared_tail, false, "BRA JMP"},
    {"dead store", dead_store, false, "STD STAA STAB STX STY"},
    {"branch over jump", branch_over_jump, false, "branch"},
};
const int PEEPHOLE_RULE_COUNT = sizeof PEEPHOLE_RULES / sizeof *PEEPHOLE_RULES;

void prepare_rules(const InsnList& list) {
  index_labels(list);
  const LabelIndex& labels = indexed_labels();
  JumpsAfterLabels& jumps = jump_after_label;
  jumps.lowest = labels.lowest;
  jumps.target.assign(labels.at.size(), NO_JUMP);
  for (std::size_t slot = 0; slot < labels.at.size(); ++slot) {
    if (labels.at[slot] == SIZE_MAX) continue;
    const std::size_t next = skip_labels(list, labels.at[slot]);
    if (next < list.size() && is_jump(list[next])) jumps.target[slot] = list[next].offset;
  }
}

namespace {

bool is_dead(const Insn& insn) { return insn.mode == MODE_RAW && insn.operand.empty(); }

// The local rules (every rule but the whole-list ones, which run only at 0)
// by the records they can start at, as their `starts` name them: for a
// mnemonic, the set of rules (bit r: the table's r-th local rule) that may
// start at it.
using RuleSet = std::uint64_t;

struct RuleTable {
  std::vector<const PeepholeRule*> local;
  RuleSet any = 0;     // rules without `starts`
  RuleSet branch = 0;  // rules that start at any MODE_BRANCH record
  MnemonicMap<RuleSet> by_mnemonic;
  RuleSet admitting(const Insn& insn) const {
    RuleSet rules = any | by_mnemonic.get(insn.mnemonic);
    return insn.mode == MODE_BRANCH ? rules | branch : rules;
  }
};

void read_starts(RuleTable& table, const char* starts, RuleSet rule) {
  if (starts == nullptr) {
    table.any |= rule;
    return;
  }
  for (const char* at = starts; *at != '\0';) {
    const char* end = std::strchr(at, ' ');
    if (end == nullptr) end = at + std::strlen(at);
    const std::string word(at, end);
    if (word == "branch") {
      table.branch |= rule;
    } else if (!word.empty()) {
      table.by_mnemonic.add(Mnemonic(word.c_str()), rule);
    }
    at = *end == ' ' ? end + 1 : end;
  }
}

const RuleTable& rule_table() {
  static const RuleTable table = [] {
    RuleTable built;
    for (int r = 0; r < PEEPHOLE_RULE_COUNT; ++r) {
      if (PEEPHOLE_RULES[r].whole_list) continue;
      if (built.local.size() == 8 * sizeof(RuleSet)) internal_error("too many peephole rules");
      read_starts(built, PEEPHOLE_RULES[r].starts, RuleSet{1} << built.local.size());
      built.local.push_back(&PEEPHOLE_RULES[r]);
    }
    return built;
  }();
  return table;
}

// The local rules at one record, in the table's order; a rule that changed
// the record leaves the later ones to look at it afresh.
bool apply_local_rules(const RuleTable& table, InsnList& list, std::size_t at) {
  bool changed = false;
  RuleSet rules = table.admitting(list[at]);
  while (rules != 0) {
    const int r = __builtin_ctzll(rules);
    rules &= rules - 1;
    if (!table.local[static_cast<std::size_t>(r)]->apply(list, at)) continue;
    changed = true;
    const RuleSet later = ~((RuleSet{2} << r) - 1);
    rules = table.admitting(list[at]) & later;
  }
  return changed;
}

// One pass of every rule over the list; true when one changed it.
bool peephole_pass(InsnList& list, bool first) {
  const RuleTable& table = rule_table();
  bool changed = false;
  if (!list.empty()) {
    // At 0 every rule runs, in the table's order; the whole-list rules on the first pass only.
    for (int r = 0; r < PEEPHOLE_RULE_COUNT; ++r) {
      if (!first && PEEPHOLE_RULES[r].whole_list) continue;
      if (!PEEPHOLE_RULES[r].apply(list, 0)) continue;
      changed = true;
      // A whole-list rule may have moved records and jumps: what the later
      // rules look up (the jumps after labels, where labels stand) is found again.
      if (PEEPHOLE_RULES[r].whole_list) prepare_rules(list);
    }
  }
  for (std::size_t at = 1; at < list.size(); ++at) {
    const InsnMode mode = list[at].mode;
    // No rule starts at a label or raw text.
    if (mode == MODE_LABEL || mode == MODE_RAW) continue;
    if (apply_local_rules(table, list, at)) changed = true;
  }
  return changed;
}

}  // namespace

void run_peephole(InsnList& list) {
  bool first = true;
  for (bool changed = true; changed; first = false) {
    list.erase(std::remove_if(list.begin(), list.end(), is_dead), list.end());
    prepare_rules(list);
    changed = peephole_pass(list, first);
  }
}

namespace {

constexpr int LONGEST_BRANCH = 5;  // a branch that becomes Bcc over JMP

// Instructions that take the $18 or $1A prefix byte in the forms the
// selector uses.
bool has_prefix(const Mnemonic& m) {
  // A 'Y' among the packed letters: a byte of code ^ "YYYYYYYY" that is zero.
  const std::uint64_t ones = 0x0101010101010101ull;
  const std::uint64_t v = m.code ^ (ones * 'Y');
  return ((v - ones) & ~v & (ones * 0x80)) != 0 || m == "CPD";
}

bool is_word_immediate(const Mnemonic& m) {
  return m == "LDD" || m == "ADDD" || m == "SUBD" || m == "LDX" || m == "CPX" || m == "LDY" ||
         m == "CPD" || m == "LDS";
}

// The most bytes one record can take (extended addressing assumed).
int size_bound(const Insn& insn) {
  const int prefix = has_prefix(insn.mnemonic) ? 1 : 0;
  switch (insn.mode) {
    case MODE_LABEL: return 0;
    case MODE_INHERENT: return 1 + prefix;
    case MODE_IMMEDIATE:
    case MODE_FRAME_IMMEDIATE: return (is_word_immediate(insn.mnemonic) ? 3 : 2) + prefix;
    case MODE_MEMORY: return 3 + prefix;
    case MODE_FRAME: return 2 + prefix;
    case MODE_INDEXED_Y: return 3;
    case MODE_INDEXED_X: return 2 + prefix;
    case MODE_BRANCH: return insn.mnemonic == "JMP" ? 3 : LONGEST_BRANCH;
    case MODE_RAW: return 0;
  }
  return LONGEST_BRANCH;
}

const char* inverse_branch(const Mnemonic& m) {
  static const char* const PAIRS[][2] = {{"BEQ", "BNE"}, {"BLT", "BGE"}, {"BLE", "BGT"},
                                         {"BLO", "BHS"}, {"BLS", "BHI"}, {"BMI", "BPL"}};
  for (const auto& pair : PAIRS) {
    if (m == pair[0]) return pair[1];
    if (m == pair[1]) return pair[0];
  }
  return nullptr;
}

}  // namespace

int insn_size_bound(const Insn& insn) { return size_bound(insn); }

// Raw text of comment lines only ("*" first on each line).
bool is_comment_text(const Insn& insn) {
  if (insn.mode != MODE_RAW || insn.operand.empty()) return false;
  bool line_start = true;
  for (char c : insn.operand) {
    if (line_start && c != '*') return false;
    line_start = c == '\n';
  }
  return true;
}

// Which branches surely reach their labels in the short form (1 for every
// other record).
struct Reach {
  std::vector<char> short_enough;
};

// The branches measure_reach decides on (conditional branches and BRA; a
// JMP reaches anything): where each stands, where its label stands (the
// list's size where the list does not define it) and its widened bytes.
struct Decided {
  std::size_t at;
  std::size_t label_at;
  unsigned char widened_bytes;  // BRA becomes JMP, Bcc the inverse branch over a JMP
};

// The bytes each record takes at most, every branch in the short form;
// the branches to decide, in order.
std::vector<unsigned char> short_form_bounds(const InsnList& list, const LabelIndex& labels,
                                             std::vector<Decided>& branches) {
  std::vector<unsigned char> bound(list.size());
  for (std::size_t i = 0; i < list.size(); ++i) {
    const Insn& insn = list[i];
    if (!is_branch(insn) || insn.mnemonic == "JMP") {
      bound[i] = static_cast<unsigned char>(size_bound(insn));
      continue;
    }
    bound[i] = 2;
    const unsigned char widened = insn.mnemonic == "BRA" ? 3 : LONGEST_BRANCH;
    branches.push_back(Decided{i, labels.find(insn.offset, list.size()), widened});
  }
  return bound;
}

// Every branch starts short; one whose label may lie beyond -128..127 bytes
// (every other record counted at its longest, raw text between them of no
// known length) is widened, and the rest measured again, until none moves:
// widening only lengthens, so a branch found short stays in reach.
Reach measure_reach(const InsnList& list) {
  std::vector<int> raws(list.size() + 1, 0);
  for (std::size_t i = 0; i < list.size(); ++i) {
    raws[i + 1] = raws[i] + (list[i].mode == MODE_RAW && !is_comment_text(list[i]) ? 1 : 0);
  }
  const LabelIndex labels(list);
  std::vector<Decided> branches;
  std::vector<unsigned char> bound = short_form_bounds(list, labels, branches);
  Reach reach;
  reach.short_enough.assign(list.size(), 1);
  std::vector<int> bytes(list.size() + 1, 0);
  for (bool widened = true; widened;) {
    widened = false;
    for (std::size_t i = 0; i < list.size(); ++i) bytes[i + 1] = bytes[i] + bound[i];
    for (const Decided& branch : branches) {
      const std::size_t at = branch.at;
      if (!reach.short_enough[at]) continue;
      const std::size_t found = branch.label_at;
      if (found != list.size()) {
        const std::size_t from = std::min(at, found);
        const std::size_t to = std::max(at, found) + 1;
        const int displacement = bytes[found] - bytes[at + 1];
        if (raws[to] == raws[from] && displacement >= -128 && displacement <= 127) continue;
      }
      reach.short_enough[at] = 0;
      bound[at] = branch.widened_bytes;
      widened = true;
    }
  }
  return reach;
}

// The branches that measure_reach finds out of reach are widened in place.
void relax_branches(InsnList& list) {
  Reach reach = measure_reach(list);
  // The conditional branches that become three records, in order; each
  // takes the next label number, as they come in the list.
  std::size_t widened = 0;
  bool any = false;
  for (std::size_t at = 0; at < list.size(); ++at) {
    if (reach.short_enough[at]) continue;
    any = true;
    if (list[at].mnemonic != "BRA") ++widened;
  }
  if (!any) return;  // every branch reaches its label as it stands
  const int first_label = widened == 0 ? 0 : take_list_labels(static_cast<int>(widened));
  // Widened in place from the end: each record moves up by the records
  // added before it.
  const std::size_t old_size = list.size();
  list.resize(old_size + 2 * widened);
  std::size_t write = list.size();
  for (std::size_t at = old_size; at-- > 0;) {
    Insn& insn = list[at];
    if (!reach.short_enough[at] && insn.mnemonic == "BRA") {
      insn.mnemonic = "JMP";
    } else if (!reach.short_enough[at]) {
      const int past = first_label + static_cast<int>(--widened);
      const char* inverse = inverse_branch(insn.mnemonic);
      if (inverse == nullptr) internal_error("a branch without an inverse is out of reach");
      Insn& label = list[--write];
      label = Insn{};
      label.mode = MODE_LABEL;
      label.label = past;
      Insn& jump = list[--write];
      jump = Insn{};
      jump.mnemonic = "JMP";
      jump.mode = MODE_BRANCH;
      jump.offset = insn.offset;
      insn.mnemonic = inverse;
      insn.offset = past;
    }
    if (--write != at) list[write] = std::move(insn);
  }
}

// The comments and the serial of the record each stood before.
struct Comments {
  std::vector<std::pair<int, std::string>> before;
};

Comments take_comments(InsnList& list) {
  Comments comments;
  // Without comments the list stays as it is: only put_back_comments reads
  // the serials, and it has nothing to put back.
  if (std::none_of(list.begin(), list.end(), is_comment_text)) return comments;
  InsnList code;
  code.reserve(list.size());
  int serial = 0;
  for (Insn& insn : list) {
    insn.serial = ++serial;
    if (is_comment_text(insn)) {
      comments.before.emplace_back(serial, std::move(insn.operand));
    } else {
      code.push_back(std::move(insn));
    }
  }
  list.swap(code);
  return comments;
}

void put_back_comments(InsnList& list, Comments& comments) {
  if (comments.before.empty()) return;
  InsnList merged;
  merged.reserve(list.size() + comments.before.size());
  std::size_t next = 0;
  for (Insn& insn : list) {
    for (; next < comments.before.size() && insn.serial != 0 &&
           comments.before[next].first < insn.serial;
         ++next) {
      Insn comment;
      comment.mode = MODE_RAW;
      comment.operand = std::move(comments.before[next].second);
      merged.push_back(std::move(comment));
    }
    merged.push_back(std::move(insn));
  }
  for (; next < comments.before.size(); ++next) {
    Insn comment;
    comment.mode = MODE_RAW;
    comment.operand = std::move(comments.before[next].second);
    merged.push_back(std::move(comment));
  }
  list.swap(merged);
}

void prepare_list(InsnList& list, bool main_program, const ConstantNotes& constants) {
  Comments comments = take_comments(list);
  read_constants_as_numbers(list, main_program, constants);
  reach_numeric_addresses(list, !main_program);
  put_back_comments(list, comments);
}

void improve_list(InsnList& list) {
  Comments comments = take_comments(list);
  reduce_loop_addresses(list, addresses_in_x());
  // The main program's globals change only by its own code where no
  // interrupt routine and no unit's code can run while a loop does.
  const bool private_globals = addresses_in_x() && !any_interrupt_routine() && !any_unit_used();
  promote_loop_counters(list, addresses_in_x(), private_globals);
  eliminate_induction_variables(list, addresses_in_x(), private_globals);
  count_loops_down(list, private_globals);
  promote_loop_variables(list, private_globals, !addresses_in_x());
  carry_globals_around_loops(private_globals);
  run_peephole(list);
  step_words_before_reload(list);
  if (addresses_in_x()) pass_slots_through_x(list);
  relax_branches(list);
  put_back_comments(list, comments);
}

}  // namespace tav
