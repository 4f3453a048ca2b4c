// A loop variable kept in D. A loop as the selector lays it out:
//
//     BRA LLc            (a while loop enters at its test; a repeat loop falls in)
//   LLh EQU *
//     ...body...         LDD V / ... / STD V
//   LLc EQU *
//     ...test... / Bcc LLh
//
// When every record of the loop that names V is LDD V or STD V (LDAB / STAB
// for a byte), V is loaded on the way in and a forward data flow over the
// loop's records finds where D mirrors V ("the last thing that changed D
// loaded it from V or stored it into V" on every path). Loads there are
// dropped (or become TSTA / TSTB / SUBD #0 where a branch reads the
// condition codes they set). When no load is left, nothing else in the loop
// may read V's memory and D mirrors V wherever the loop ends, the stores go
// too and one store follows the loop. The loop must be left only at its end,
// hold no call, raw text (an _asm line, default code) or return, and D must
// not be live where the load is put.
#include "backend/promote.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <unordered_map>
#include <utility>
#include <vector>

#include "backend/contents.h"
#include "backend/flag_paths.h"
#include "backend/list_scan.h"
#include "backend/mnemonic_names.h"
#include "backend/values.h"

namespace tav {

namespace {

bool ends_flow(const Insn& insn) {
  const Mnemonic& m = insn.mnemonic;
  return insn.mode == MODE_INHERENT && (m == mn::RTS || m == mn::RTI || m == mn::SWI || m == mn::WAI);
}
bool is_call(const Insn& insn) { return insn.mnemonic == mn::JSR || insn.mnemonic == mn::BSR; }

struct Scan {
  InsnList& list;
  bool routine;
  LabelIndex labels;
  std::vector<unsigned> live;  // registers live at each label, found when first asked
  std::vector<int> inside;     // branches of the loop being looked at naming each label
  bool frame_taken = false;    // a frame address is taken: a frame slot may be reached through it

  Scan(InsnList& l, bool r)
      : list(l), routine(r), labels(l), inside(labels.at.size(), 0),
        frame_taken(frame_address_taken(l)) {}
  std::size_t target(const Insn& branch) const { return labels.find(branch.offset, list.size()); }
  int references_of(int label) const { return labels.references_of(label); }
  int& inside_of(int label) { return inside[static_cast<std::size_t>(label - labels.lowest)]; }
  unsigned live_at(int label) {
    if (live.empty()) live = live_at_labels(list, labels.lowest, labels.at.size(), routine);
    if (!labels.has(label)) return REG_ALL_BITS;
    return live[static_cast<std::size_t>(label - labels.lowest)];
  }
};

bool flags_unread(const Scan& scan, std::size_t from, unsigned mask) {
  return flags_unread_from(scan.list, scan.labels, from, mask);
}

struct Loop {
  std::size_t head = 0;    // the loop's first label
  std::size_t entry = 0;   // where the load goes: the entry jump, or the head
  std::size_t branch = 0;  // the branch back to the head
  std::size_t exit = 0;    // the first record after the loop's end
  int entry_label = 0;     // the label the entry path comes in at
};

bool exit_label(const Scan& scan, const Loop& loop, std::size_t to) {
  return to > loop.branch && to < loop.exit && scan.list[to].mode == MODE_LABEL;
}

// Whether the records of the loop may hold a variable: no call, raw text or
// return, branches only within the loop or to its end, and its labels named
// only from inside it (and by the entry jump). The loop's end moves up to a
// label after it that code outside the loop names, so that what is put at
// the end runs only when the loop ends.
bool count_inside(Scan& scan, Loop& loop) {
  const InsnList& list = scan.list;
  for (std::size_t i = loop.head; i <= loop.branch; ++i) {
    const Insn& insn = list[i];
    if (is_inert(insn)) continue;
    if (insn.mode == MODE_RAW || is_call(insn) || ends_flow(insn)) return false;
    if (insn.mode != MODE_BRANCH) continue;
    const std::size_t to = scan.target(insn);
    if ((to < loop.head || to > loop.branch) && !exit_label(scan, loop, to)) return false;
    ++scan.inside_of(insn.offset);
  }
  if (loop.entry != loop.head) ++scan.inside_of(list[loop.entry].offset);
  return true;
}

bool labels_fit(Scan& scan, Loop& loop) {
  const InsnList& list = scan.list;
  for (std::size_t i = loop.head; i <= loop.branch; ++i) {
    if (list[i].mode != MODE_LABEL) continue;
    if (scan.references_of(list[i].label) != scan.inside_of(list[i].label)) return false;
  }
  std::size_t end = loop.exit;
  for (std::size_t i = loop.branch + 1; i < loop.exit; ++i) {
    if (list[i].mode != MODE_LABEL) continue;
    const int label = list[i].label;
    if (end == loop.exit && scan.references_of(label) != scan.inside_of(label)) end = i;
    if (end != loop.exit && scan.inside_of(label) != 0) return false;  // an exit past that label
  }
  loop.exit = end;
  return true;
}

bool body_fits(Scan& scan, Loop& loop) {
  const bool fits = count_inside(scan, loop) && labels_fit(scan, loop);
  // The counts go back to zero for the next loop.
  const InsnList& list = scan.list;
  for (std::size_t i = loop.head; i <= loop.branch; ++i) {
    const Insn& insn = list[i];
    if (insn.mode == MODE_BRANCH && scan.labels.has(insn.offset)) scan.inside_of(insn.offset) = 0;
  }
  if (loop.entry != loop.head && scan.labels.has(list[loop.entry].offset)) {
    scan.inside_of(list[loop.entry].offset) = 0;
  }
  return fits;
}

// The loop ending at the back branch `branch`, when its shape fits.
bool find_loop(Scan& scan, std::size_t branch, Loop& loop) {
  const InsnList& list = scan.list;
  if (list[branch].mode != MODE_BRANCH) return false;
  const std::size_t head = scan.target(list[branch]);
  if (head >= branch || head == 0) return false;
  loop.head = head;
  loop.branch = branch;
  loop.exit = branch + 1;
  while (loop.exit < list.size() && is_inert(list[loop.exit])) ++loop.exit;
  const std::size_t before = previous_record(list, head);
  loop.entry = head;
  loop.entry_label = list[head].label;
  if (before != head && is_unconditional_jump(list[before])) {
    const std::size_t to = scan.target(list[before]);
    if (to <= head || to > branch) return false;
    loop.entry = before;
    loop.entry_label = list[before].offset;
  }
  return body_fits(scan, loop);
}

// The variable: its place, whether it is a byte, its load and store.
struct Variable {
  Place place;
  bool byte = false;
  Insn record;  // a load of it, copied for the new load and store
  Mnemonic load() const { return byte ? mn::LDAB : mn::LDD; }
  Mnemonic store() const { return byte ? mn::STAB : mn::STD; }
  unsigned reg() const { return byte ? REG_B_BIT : REG_D_BITS; }
};

enum class Touch { NONE, LOAD, STORE, OTHER };

// What the record does with V's bytes.
Touch touch(const Insn& insn, const Variable& v) {
  Place p;
  if (!place_of(insn, p) || p.kind != v.place.kind || p.base != v.place.base) return Touch::NONE;
  const int last = v.place.offset + (v.byte ? 0 : 1);
  if (p.offset < v.place.offset - 1 || p.offset > last) return Touch::NONE;
  if (p.offset != v.place.offset) return Touch::OTHER;
  if (insn.mnemonic == v.load()) return Touch::LOAD;
  if (insn.mnemonic == v.store()) return Touch::STORE;
  return Touch::OTHER;
}

// A record that may reach memory the selector does not name: through an
// index register, or at a numeric address (a port, or any byte).
bool unnamed_access(const Insn& insn) {
  if (insn.mode == MODE_INDEXED_X || insn.mode == MODE_INDEXED_Y) return true;
  Place p;
  return insn.mode == MODE_MEMORY && !place_of(insn, p);
}
bool may_write_memory(const Insn& insn) {
  const Effect* effect = effect_of(insn.mnemonic);
  return effect == nullptr || effect->memory == 'w' || effect->memory == 'm';
}

// Whether V may be held in the loop; `keep_stores`: its memory may be read
// there (through an address) while the loop runs, so every store stays.
bool variable_fits(const Scan& scan, const Loop& loop, const Variable& v, bool& keep_stores) {
  const InsnList& list = scan.list;
  static const int cells = intern_name("$cells");
  if (v.place.kind == 'M' && v.place.base == cells) return false;  // the selector's scratch cells
  keep_stores = false;
  for (std::size_t i = loop.head; i <= loop.branch; ++i) {
    const Insn& insn = list[i];
    if (is_inert(insn) || insn.mode == MODE_BRANCH) continue;
    if (touch(insn, v) == Touch::OTHER) return false;
    if (v.place.kind != 'M') continue;  // a frame slot whose address is never taken
    bool number = false;
    int token = -1, constant = 0;
    if (insn.mode == MODE_IMMEDIATE && immediate_of(insn, number, token, constant) && !number &&
        token == v.place.base) {
      return false;  // its address
    }
    if (!unnamed_access(insn)) continue;
    if (may_write_memory(insn)) return false;
    keep_stores = true;
  }
  return true;
}

// Where D (B) mirrors V before each record of the loop, and wherever the loop
// ends, given whether it does on the way in: an optimistic forward flow over
// the loop's records, repeated until the states at its labels settle (false
// where they do not in a few rounds).
struct Mirror {
  std::vector<char> before;  // by record from the head
  bool at_exit = false;
};

bool transfer(const Insn& insn, const Variable& v, bool routine, bool state) {
  const Touch t = touch(insn, v);
  if (t == Touch::LOAD || t == Touch::STORE) return true;
  if (effect_of(insn.mnemonic) == nullptr) return false;
  return state && (record_writes(insn, routine) & v.reg()) == 0;
}

bool mirror_pass(const Scan& scan, const Loop& loop, const Variable& v, bool entry,
                 std::unordered_map<int, char>& into, Mirror& mirror) {
  const InsnList& list = scan.list;
  std::unordered_map<int, char> next;
  auto state_of = [](const std::unordered_map<int, char>& m, int label) {
    auto found = m.find(label);
    return found == m.end() || found->second != 0;
  };
  const bool jumps_in = loop.entry != loop.head;
  bool state = jumps_in || entry;  // no path after the entry jump, or the entry
  for (std::size_t i = loop.head; i <= loop.branch; ++i) {
    const Insn& insn = list[i];
    if (insn.mode == MODE_LABEL) state = state && state_of(into, insn.label);
    if (jumps_in && insn.mode == MODE_LABEL && insn.label == loop.entry_label) state = state && entry;
    mirror.before[i - loop.head] = state ? 1 : 0;
    if (is_inert(insn)) continue;
    if (insn.mode == MODE_BRANCH) {
      if (!state) next[insn.offset] = 0;
      if (is_unconditional_jump(insn)) state = true;
      continue;
    }
    state = transfer(insn, v, scan.routine, state);
  }
  const bool falls_out = !is_unconditional_jump(list[loop.branch]);
  mirror.at_exit = !falls_out || mirror.before[loop.branch - loop.head] != 0;
  for (std::size_t i = loop.branch + 1; i < loop.exit; ++i) {
    if (list[i].mode == MODE_LABEL) mirror.at_exit = mirror.at_exit && state_of(next, list[i].label);
  }
  const bool settled = next == into;
  into.swap(next);
  return settled;
}

bool mirror_flow(const Scan& scan, const Loop& loop, const Variable& v, bool entry,
                 Mirror& mirror) {
  mirror.before.assign(loop.branch - loop.head + 1, 0);
  std::unordered_map<int, char> into;
  for (int round = 0; round < 8; ++round) {
    if (mirror_pass(scan, loop, v, entry, into, mirror)) return true;
  }
  return false;
}

// How a load or store that goes keeps the condition codes a branch reads:
// nothing, TSTA (TSTB), SUBD #0; nullptr where none will do.
const char* replacement(const Scan& scan, std::size_t at, const Variable& v) {
  if (flags_unread(scan, at + 1, CC_NZV)) return "";
  if (!flags_unread(scan, at + 1, v.byte ? CC_C : CC_Z | CC_C)) {
    return !v.byte && flags_unread(scan, at + 1, CC_C) ? "SUBD" : nullptr;
  }
  return v.byte ? "TSTB" : "TSTA";
}

int place_bytes(const Variable& v) { return v.place.kind == 'F' ? 2 : 3; }
int replacement_bytes(const char* r) { return r[0] == '\0' ? 0 : r[0] == 'S' ? 3 : 1; }

// What the rewrite of one loop does: the records that change and how.
struct Plan {
  std::vector<std::pair<std::size_t, const char*>> changes;  // dropped loads (and stores)
  bool move_stores = false;
  bool entry_load = true;  // D does not hold V yet where the loop is entered
  std::size_t constant = 0;  // a constant put into D before the entry that goes (or beyond the list)
  std::size_t entry_store = SIZE_MAX;  // the store into V that D holds V from, where it may go
  int loads = 0;
  int bytes = 0;  // the change in code bytes
};

// The loads dropped and, where that may be, the stores moved out.
bool make_plan(const Scan& scan, const Loop& loop, const Variable& v, const Mirror& mirror,
               const Mirror& local, bool keep_stores, Plan& plan) {
  const InsnList& list = scan.list;
  bool every_load = true;
  std::vector<std::pair<std::size_t, const char*>> stores;
  int store_bytes = 0;
  plan.bytes = plan.entry_load ? place_bytes(v) : 0;
  for (std::size_t i = loop.head; i <= loop.branch; ++i) {
    const Touch t = touch(list[i], v);
    if (t == Touch::NONE) continue;
    const char* r = replacement(scan, i, v);
    if (t == Touch::STORE) {
      if (r == nullptr) keep_stores = true;
      if (r != nullptr) stores.emplace_back(i, r);
      if (r != nullptr) store_bytes += replacement_bytes(r) - place_bytes(v);
      continue;
    }
    if (mirror.before[i - loop.head] == 0 || r == nullptr) {
      every_load = false;
      continue;
    }
    plan.changes.emplace_back(i, r);
    // A load that D mirrors V at without the load on the way in goes in any
    // case (the register contents rule drops it): it pays nothing.
    if (local.before[i - loop.head] != 0 && r[0] == '\0') continue;
    plan.bytes += replacement_bytes(r) - place_bytes(v);
    ++plan.loads;
  }
  plan.move_stores = every_load && !keep_stores && mirror.at_exit &&
                     flags_unread(scan, loop.exit, CC_NZV) &&
                     store_bytes + place_bytes(v) <= 0;
  if (plan.move_stores) {
    plan.changes.insert(plan.changes.end(), stores.begin(), stores.end());
    plan.bytes += store_bytes + place_bytes(v);
  }
  return (plan.loads > 0 || plan.move_stores) && plan.bytes <= 0;
}

Insn with_mnemonic(const Insn& place, Mnemonic mnemonic) {
  Insn insn;
  insn.mnemonic = mnemonic;
  insn.mode = place.mode;
  insn.operand = place.operand;
  insn.offset = place.offset;
  return insn;
}

using Inserts = std::vector<std::pair<std::size_t, Insn>>;

void rewrite(Scan& scan, const Loop& loop, const Variable& v, const Plan& plan, Inserts& inserts) {
  if (plan.entry_load) inserts.emplace_back(loop.entry, with_mnemonic(v.record, v.load()));
  if (plan.constant < scan.list.size()) remove_record(scan.list[plan.constant]);
  for (const auto& change : plan.changes) {
    Insn& insn = scan.list[change.first];
    const char* r = change.second;
    forget_operand(insn);
    if (r[0] == '\0') {
      remove_record(insn);
    } else if (r[0] == 'S') {
      insn = Insn{};
      insn.mnemonic = "SUBD";
      insn.mode = MODE_IMMEDIATE;
      insn.operand = "0";
    } else {
      insn = record(r, MODE_INHERENT);
    }
  }
  if (!plan.move_stores) return;
  inserts.emplace_back(loop.exit, with_mnemonic(v.record, v.store()));
  // The store that D came from before the loop: nothing reads V's memory
  // until the store after the loop overwrites it.
  const std::size_t first = plan.entry_store;
  if (first != SIZE_MAX && flags_unread(scan, first + 1, CC_NZV)) remove_record(scan.list[first]);
}

// The variables the loop loads, in order, at most a few.
std::vector<Variable> candidates(const Scan& scan, const Loop& loop, bool globals) {
  std::vector<Variable> found;
  const bool frame = !scan.frame_taken;
  for (std::size_t i = loop.head; i <= loop.branch && found.size() < 4; ++i) {
    const Insn& insn = scan.list[i];
    const bool word = insn.mnemonic == mn::LDD;
    if (!(word || insn.mnemonic == mn::LDAB) || !is_plain_place(insn)) continue;
    Variable v;
    if (!place_of(insn, v.place)) continue;
    if (v.place.kind == 'M' ? !globals : !frame) continue;
    v.byte = !word;
    v.record = insn;
    bool seen = false;
    for (const Variable& other : found) seen = seen || (other.place == v.place);
    if (!seen) found.push_back(v);
  }
  return found;
}

// A constant put into D (B), which nothing reads before the loop's entry.
bool is_dropped_constant(const Scan& scan, std::size_t at, const Variable& v) {
  const Insn& insn = scan.list[at];
  const Effect* effect = effect_of(insn.mnemonic);
  if (effect == nullptr || (insn.mode != MODE_IMMEDIATE && insn.mode != MODE_INHERENT)) return false;
  if (record_reads(insn, scan.routine) != 0 || (record_writes(insn, scan.routine) & ~v.reg()) != 0) {
    return false;
  }
  return flags_unread(scan, at + 1, split_flags(effect->flags_set));
}

// What D (B) holds where the loop is entered, from the straight code before
// the entry: V (it was stored into V or loaded from V and nothing changed
// either since), perhaps but for a constant put there since (`constant`),
// which goes when the loop is entered with V.
bool held_at_entry(const Scan& scan, const Loop& loop, const Variable& v, Plan& plan) {
  std::size_t& constant = plan.constant;
  constant = scan.list.size();
  bool unnamed_reads = false;
  for (std::size_t i = loop.entry; i-- > 0;) {
    const Insn& insn = scan.list[i];
    if (is_inert(insn)) {
      if (insn.mode == MODE_LABEL) return false;
      continue;
    }
    if (insn.mode == MODE_RAW || insn.mode == MODE_BRANCH || effect_of(insn.mnemonic) == nullptr) {
      return false;
    }
    const Touch t = touch(insn, v);
    if (t == Touch::STORE && !unnamed_reads) plan.entry_store = i;
    if (t == Touch::LOAD || t == Touch::STORE) return true;
    if (t == Touch::OTHER || (unnamed_access(insn) && may_write_memory(insn))) return false;
    unnamed_reads = unnamed_reads || (v.place.kind == 'M' && unnamed_access(insn));
    if (((record_reads(insn, scan.routine) | record_writes(insn, scan.routine)) & v.reg()) == 0) {
      continue;
    }
    if (constant != scan.list.size() || !is_dropped_constant(scan, i, v)) return false;
    constant = i;
  }
  return false;
}

// Tries the loop's variables in turn; true when one is held.
bool promote_loop(Scan& scan, const Loop& loop, bool globals, Inserts& inserts) {
  for (const Variable& v : candidates(scan, loop, globals)) {
    bool keep_stores = false;
    if (!variable_fits(scan, loop, v, keep_stores)) continue;
    Mirror mirror, local;
    if (!mirror_flow(scan, loop, v, true, mirror)) continue;
    if (!mirror_flow(scan, loop, v, false, local)) continue;
    Plan plan;
    plan.entry_load = !held_at_entry(scan, loop, v, plan);
    if (!make_plan(scan, loop, v, mirror, local, keep_stores, plan)) continue;
    const bool changes_entry = plan.entry_load || plan.constant < scan.list.size();
    if (changes_entry && ((scan.live_at(loop.entry_label) & v.reg()) != 0 ||
                          !flags_unread(scan, loop.entry, CC_NZV))) {
      continue;
    }
    rewrite(scan, loop, v, plan, inserts);
    return true;
  }
  return false;
}

void insert_all(InsnList& list, Inserts& inserts) {
  InsnList merged;
  merged.reserve(list.size() + inserts.size());
  std::size_t next = 0;
  for (std::size_t i = 0; i <= list.size(); ++i) {
    for (; next < inserts.size() && inserts[next].first == i; ++next) {
      merged.push_back(std::move(inserts[next].second));
    }
    if (i < list.size()) merged.push_back(std::move(list[i]));
  }
  list.swap(merged);
}

}  // namespace

void promote_loop_variables(InsnList& list, bool globals, bool routine) {
  Scan scan(list, routine);
  Inserts inserts;
  std::size_t claimed = 0;  // the end of the last loop rewritten: loops around it are left alone
  bool cached = false;      // the operands are read once a loop's variables are asked about
  for (std::size_t branch = 0; branch < list.size(); ++branch) {
    if (list[branch].mode != MODE_BRANCH) continue;
    Loop loop;
    if (!find_loop(scan, branch, loop)) continue;
    if (!inserts.empty() && loop.entry <= claimed) continue;
    if (!cached) cache_operands(&list);
    cached = true;
    if (promote_loop(scan, loop, globals, inserts)) claimed = loop.exit;
  }
  if (cached) cache_operands(nullptr);
  std::stable_sort(inserts.begin(), inserts.end(),
                   [](const auto& a, const auto& b) { return a.first < b.first; });
  if (!inserts.empty()) insert_all(list, inserts);
}

}  // namespace tav
