// Induction variables replaced by the element address. After the loop
// address pass a loop that walks an array looks like this:
//
//     LDD #s / STD I                    the index's start
//     LDD I / ASLD / ADDD #A / XGDX     R := A + 2*I (set up for the loop)
//     BRA LLc                           (a repeat loop falls into LLh)
//   LLh EQU *
//     ... 0,X ...                       the elements through R
//     INC I+1 / BNE LLn / INC I / LLn EQU * / INX / INX      i := i + 1
//   LLc EQU *
//     LDD I / SUBD #k / BLO LLh         i < k
//
// When nothing else in the loop names I (no other read, no call, no raw
// text, no store through an address that is not an element's, for a global
// I no access at a numeric address, no branch out, no label reached from
// outside) and the step stands right before the
// test, so that every round takes it once, I is not counted any more: the
// test becomes CPX #A+2*k with the unsigned branch of the same order, and
// I gets its final value after the loop. That value, and every value the
// loop gives I, follow from the known start, the step and the bound; the
// rewrite is made only when every one of them (and the bound) is an element
// of the array, so that no address compared wraps at $FFFF, and, for a
// signed test, lies below $8000 (the signed and unsigned orders agree).
#include "backend/ivs.h"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <unordered_map>
#include <vector>

#include "backend/contents.h"
#include "backend/list_scan.h"
#include "backend/loop_flow.h"
#include "backend/mnemonic_names.h"
#include "backend/storage_sizes.h"

namespace tav {

namespace {

constexpr std::size_t START_REACH = 24;  // records searched back for the start value

std::string base_name(const std::string& operand) {
  return operand.substr(0, operand.find_first_of("+-"));
}

bool numeric(const std::string& text, int& value) {
  if (text.empty() || text.size() > 5 || text.find_first_not_of("0123456789") != std::string::npos) {
    return false;
  }
  value = std::atoi(text.c_str());
  return value <= 0xFFFF;
}

// "NAME", "NAME+3", "NAME-2" into its name and offset.
bool split_name(const std::string& text, std::string& name, int& offset) {
  if (text.empty() || !(std::isalpha(static_cast<unsigned char>(text[0])) || text[0] == '_')) {
    return false;
  }
  const std::size_t sign = text.find_first_of("+-");
  name = text.substr(0, sign);
  offset = 0;
  if (sign == std::string::npos) return true;
  if (!numeric(text.substr(sign + 1), offset)) return false;
  if (text[sign] == '-') offset = -offset;
  return true;
}

// The index variable: its first byte's place and its width.
struct Index {
  Insn place;  // MODE_MEMORY (a plain name) or MODE_FRAME
  bool byte = false;
  int width() const { return byte ? 1 : 2; }
};

bool same_place(const Insn& a, const Index& index) {
  return a.mode == index.place.mode && a.operand == index.place.operand &&
         a.offset == index.place.offset;
}

// The byte `half` of the index (0 high, 1 low of a word).
bool names_byte(const Insn& insn, const Index& index, int half) {
  if (insn.mode != index.place.mode) return false;
  if (insn.mode == MODE_FRAME) return insn.offset == index.place.offset + half;
  return insn.operand == (half ? index.place.operand + "+1" : index.place.operand);
}

// Whether the record may touch the index's bytes or take its address.
bool names_index(const Insn& insn, const Index& index) {
  if (index.place.mode == MODE_FRAME) {
    if (insn.mode == MODE_FRAME_IMMEDIATE) return true;
    return insn.mode == MODE_FRAME && insn.offset >= index.place.offset - 1 &&
           insn.offset < index.place.offset + index.width();
  }
  return (insn.mode == MODE_MEMORY || insn.mode == MODE_IMMEDIATE) &&
         base_name(insn.operand) == base_name(index.place.operand);
}

bool is_conditional(const Insn& insn) {
  return insn.mode == MODE_BRANCH && !is_unconditional_jump(insn);
}

char step_register(const Insn& insn) {
  const Mnemonic& m = insn.mnemonic;
  if (insn.mode != MODE_INHERENT) return 0;
  if (m == mn::INX || m == mn::DEX) return 'X';
  if (m == mn::INY || m == mn::DEY) return 'Y';
  return 0;
}

// ---------------------------------------------------------------------------
// The loop's parts.

// An address register set from the index before the loop:
// [PSHB PSHA] LDD I | LDAB I CLRA, [ASLD], ADDD #A[+-d], XGDX | XGDY [PULA PULB].
struct Walk {
  char reg = 0;
  std::string array;
  int delta = 0;  // bytes added to the array's address
  int scale = 1;
  std::size_t load = 0;  // the record that reads the index
  int bytes = 0;         // the array's storage
  std::size_t first = 0, last = 0;  // its records
};

struct Loop {
  std::size_t head = 0;    // LLh
  std::size_t test = 0;    // LLc of a while loop, else the test's load
  std::size_t branch = 0;  // the Bcc back to LLh
  bool is_while = false;
  Index index;
  int bound = 0;
  std::vector<Walk> walks;
  std::size_t start_store = 0;  // the store of the start value
  int start = 0;
  std::vector<std::size_t> step_records;  // removed
  int step = 0;
};

// The walk whose last record lies before `end`; its first record into `first`.
bool walk_before(const InsnList& list, std::size_t end, const Index& index, Walk& walk,
                 std::size_t& first) {
  std::size_t at = end;
  walk.last = end - 1;
  const bool pulled = at >= 2 && is_record(list[at - 1], "PULB", MODE_INHERENT) &&
                      is_record(list[at - 2], "PULA", MODE_INHERENT);
  if (pulled) at -= 2;
  if (at < 3) return false;
  const Mnemonic& exchange = list[at - 1].mnemonic;
  if (list[at - 1].mode != MODE_INHERENT || (exchange != mn::XGDX && exchange != mn::XGDY)) return false;
  walk.reg = exchange == mn::XGDX ? 'X' : 'Y';
  const Insn& add = list[at - 2];
  if (!is_record(add, "ADDD", MODE_IMMEDIATE) || !split_name(add.operand, walk.array, walk.delta) ||
      !global_storage_bytes(walk.array, walk.bytes)) {
    return false;
  }
  at -= 2;
  walk.scale = is_record(list[at - 1], "ASLD", MODE_INHERENT) ? 2 : 1;
  if (walk.scale == 2) --at;
  if (at >= 1 && !index.byte && list[at - 1].mnemonic == mn::LDD && same_place(list[at - 1], index)) {
    walk.load = --at;
  } else if (at >= 2 && index.byte && is_record(list[at - 1], "CLRA", MODE_INHERENT) &&
             list[at - 2].mnemonic == mn::LDAB && same_place(list[at - 2], index)) {
    at -= 2;
    walk.load = at;
  } else {
    return false;
  }
  if (pulled) {
    if (at < 2 || !is_record(list[at - 1], "PSHA", MODE_INHERENT) ||
        !is_record(list[at - 2], "PSHB", MODE_INHERENT)) {
      return false;
    }
    at -= 2;
  }
  first = walk.first = at;
  return true;
}

// The store of a constant start into the index, in the straight line
// before `at` with nothing else naming the index in between.
bool find_start(const InsnList& list, std::size_t at, Loop& loop) {
  for (std::size_t i = at, steps = 0; i-- > 0 && steps < START_REACH; ++steps) {
    const Insn& insn = list[i];
    if (is_removed(insn)) continue;
    if (insn.mode == MODE_LABEL || insn.mode == MODE_BRANCH || insn.mode == MODE_RAW ||
        insn.mnemonic == mn::JSR) {
      return false;
    }
    if (!names_index(insn, loop.index)) continue;
    loop.start_store = i;
    if (loop.index.byte && is_record(insn, "CLR", insn.mode) && same_place(insn, loop.index)) {
      loop.start = 0;
      return true;
    }
    const char* store = loop.index.byte ? "STAB" : "STD";
    const char* load = loop.index.byte ? "LDAB" : "LDD";
    if (insn.mnemonic != store || !same_place(insn, loop.index) || i == 0) return false;
    const std::size_t before = previous_record(list, i);
    return before < i && is_record(list[before], load, MODE_IMMEDIATE) &&
           numeric(list[before].operand, loop.start);
  }
  return false;
}

// The test LDD I / SUBD #k | SUBD K (a constant) or LDAB I / CMPB #k
// before the branch back, and the loop's entry.
bool find_test(const InsnList& list, const Labels& labels, std::size_t branch, Loop& loop) {
  if (branch < 4 || !is_conditional(list[branch]) || !labels.defined(list[branch].offset)) {
    return false;
  }
  loop.branch = branch;
  loop.head = labels.place[labels.slot(list[branch].offset)];
  if (loop.head >= branch || loop.head == 0) return false;
  const Insn& load = list[branch - 2];
  const Insn& compare = list[branch - 1];
  loop.index.byte = load.mnemonic == mn::LDAB;
  if (!loop.index.byte && load.mnemonic != mn::LDD) return false;
  if (load.mode == MODE_MEMORY) {
    if (!is_plain_place(load) || load.operand.find_first_of("+-") != std::string::npos) return false;
  } else if (load.mode != MODE_FRAME) {
    return false;
  }
  loop.index.place = load;
  if (compare.mnemonic != (loop.index.byte ? mn::CMPB : mn::SUBD)) return false;
  // A named constant that nothing can assign is a number by now (constants.cpp); one that
  // the program may assign is read from memory, and its declared value proves nothing.
  if (compare.mode != MODE_IMMEDIATE || !numeric(compare.operand, loop.bound)) return false;
  const Insn& before_head = list[loop.head - 1];
  loop.is_while = is_unconditional_jump(before_head);
  loop.test = branch - 2;
  if (loop.is_while) {
    loop.test = branch - 3;
    if (list[loop.test].mode != MODE_LABEL || list[loop.test].label != before_head.offset) return false;
  } else if (before_head.mode == MODE_BRANCH) {
    return false;
  }
  return true;
}

// The walks set up right before the loop's entry, and the index's start.
bool find_entry(const InsnList& list, Loop& loop) {
  std::size_t end = loop.is_while ? loop.head - 1 : loop.head;
  Walk walk;
  std::size_t first = 0;
  while (loop.walks.size() < 2 && walk_before(list, end, loop.index, walk, first)) {
    for (const Walk& other : loop.walks) {
      if (other.reg == walk.reg) return false;
    }
    loop.walks.push_back(walk);
    end = first;
  }
  if (loop.walks.empty() || (loop.index.byte && loop.walks.size() != 1)) return false;
  return find_start(list, end, loop);
}

// ---------------------------------------------------------------------------
// The step: INC I+1 / BNE LLn / INC I / LLn, LDD I / ADDD #n | SUBD #n / STD I,
// or a byte's INC I / BNE LLn / LDX #... / LLn (the address's wrap to the
// array's start, never taken while I stays below 256).

std::size_t step_at(const InsnList& list, const Labels& labels, const std::vector<int>& refs,
                    std::size_t at, Loop& loop) {
  const Index& index = loop.index;
  auto once = [&](const Insn& branch, const Insn& label) {
    return is_record(branch, "BNE", MODE_BRANCH) && label.mode == MODE_LABEL &&
           label.label == branch.offset && labels.defined(branch.offset) &&
           refs[labels.slot(branch.offset)] == 1;
  };
  if (at + 3 > loop.branch) return 0;
  const Insn& first = list[at];
  if (!index.byte && first.mnemonic == mn::INC && names_byte(first, index, 1) &&
      list[at + 2].mnemonic == mn::INC && names_byte(list[at + 2], index, 0) &&
      once(list[at + 1], list[at + 3])) {
    loop.step = 1;
    loop.step_records = {at, at + 1, at + 2};
    return at + 3;
  }
  if (index.byte && first.mnemonic == mn::INC && same_place(first, index) &&
      (list[at + 2].mnemonic == (loop.walks[0].reg == 'X' ? mn::LDX : mn::LDY)) &&
      list[at + 2].mode == MODE_IMMEDIATE && once(list[at + 1], list[at + 3])) {
    loop.step = 1;
    loop.step_records = {at, at + 1, at + 2};
    return at + 3;
  }
  const Insn& add = list[at + 1];
  int amount = 0;
  if (!index.byte && first.mnemonic == mn::LDD && same_place(first, index) &&
      (is_record(add, "ADDD", MODE_IMMEDIATE) || is_record(add, "SUBD", MODE_IMMEDIATE)) &&
      numeric(add.operand, amount) && list[at + 2].mnemonic == mn::STD &&
      same_place(list[at + 2], index)) {
    loop.step = add.mnemonic == mn::ADDD ? amount : -amount;
    loop.step_records = {at, at + 1, at + 2};
    return at + 2;
  }
  return 0;
}

// After the step only register steps until the test: every round that
// reaches the test has taken the step once.
bool step_ends_round(const InsnList& list, std::size_t after, const Loop& loop) {
  for (std::size_t i = after + 1; i < loop.test; ++i) {
    if (is_removed(list[i])) continue;
    if (step_register(list[i]) == 0) return false;
  }
  return true;
}

// ---------------------------------------------------------------------------
// The body: nothing else names the index, nothing leaves the loop or enters
// it but by its entry, stores go through element addresses only.

struct Body {
  const InsnList& list;
  LoopFlow& flow;
  const Labels& labels;
  const std::vector<int>& refs;
  bool main_program;
  unsigned live_at(std::size_t label_record) const {
    return live_at_label(list, flow, list[label_record].label);
  }
};

bool is_walk_register(const Loop& loop, char reg) {
  for (const Walk& walk : loop.walks) {
    if (walk.reg == reg) return true;
  }
  return false;
}

// Whether every write of `reg` in the loop sets an element's address (an
// array's address added before the exchange, or loaded) or steps it, and
// nothing the loop holds in it at its head comes from before the loop.
bool sets_only_elements(const Body& b, const Loop& loop, char reg) {
  const unsigned bit = reg == 'X' ? REG_X_BIT : REG_Y_BIT;
  if ((b.live_at(loop.head) & bit) != 0) return false;
  int bytes = 0;
  std::string name;
  int offset = 0;
  for (std::size_t i = loop.head; i <= loop.branch; ++i) {
    const Insn& insn = b.list[i];
    if ((record_writes(insn, !b.main_program) & bit) == 0 || step_register(insn) == reg) continue;
    const bool exchange = insn.mnemonic == (reg == 'X' ? mn::XGDX : mn::XGDY) && i > 0 &&
                          is_record(b.list[i - 1], "ADDD", MODE_IMMEDIATE) &&
                          split_name(b.list[i - 1].operand, name, offset);
    const bool load = insn.mnemonic == (reg == 'X' ? mn::LDX : mn::LDY) && insn.mode == MODE_IMMEDIATE &&
                      split_name(insn.operand, name, offset);
    if ((!exchange && !load) || !global_storage_bytes(name, bytes)) return false;
  }
  return true;
}

// Returns, interrupts and moves of the stack pointer.
bool ends_flow(const Insn& insn) {
  static const char* const ENDING[] = {"RTS", "RTI", "SWI", "WAI", "STOP", "TXS", "TYS"};
  for (const char* m : ENDING) {
    if (insn.mnemonic == m) return true;
  }
  return false;
}

// `elements` caches sets_only_elements by register (-1: not asked yet).
bool store_fits(const Body& b, const Loop& loop, const Insn& insn, int* elements) {
  const Effect* effect = effect_of(insn.mnemonic);
  if (effect == nullptr) return insn.mode == MODE_INHERENT || insn.mode == MODE_IMMEDIATE;
  if (effect->memory != 'w' && effect->memory != 'm') return true;
  if (insn.mode != MODE_INDEXED_X && insn.mode != MODE_INDEXED_Y) return true;
  const char reg = insn.mode == MODE_INDEXED_X ? 'X' : 'Y';
  if (is_walk_register(loop, reg)) return true;
  int& known = elements[reg == 'X' ? 0 : 1];
  if (known < 0) known = sets_only_elements(b, loop, reg) ? 1 : 0;
  return known == 1;
}

// The walks' registers change only by their steps (or a push and pull).
bool walks_kept(const Body& b, const Loop& loop) {
  for (std::size_t i = loop.head; i <= loop.branch; ++i) {
    const Insn& insn = b.list[i];
    if (std::find(loop.step_records.begin(), loop.step_records.end(), i) != loop.step_records.end()) {
      continue;  // a byte's wrap, which goes with the step
    }
    for (const Walk& walk : loop.walks) {
      const unsigned bit = walk.reg == 'X' ? REG_X_BIT : REG_Y_BIT;
      if ((record_writes(insn, !b.main_program) & bit) == 0 || step_register(insn) == walk.reg) {
        continue;
      }
      if (insn.mnemonic != (walk.reg == 'X' ? mn::PULX : mn::PULY)) return false;
    }
  }
  return true;
}

bool body_fits(const Body& b, Loop& loop) {
  const InsnList& list = b.list;
  std::unordered_map<int, int> inside;
  std::size_t step_end = 0;
  int elements[2] = {-1, -1};
  for (std::size_t i = loop.head; i <= loop.branch; ++i) {
    const Insn& insn = list[i];
    if (is_removed(insn) || insn.mode == MODE_LABEL) continue;
    if (insn.mode == MODE_RAW || insn.mnemonic == mn::JSR || insn.mnemonic == mn::BSR) return false;
    if (insn.mode == MODE_BRANCH) {
      if (!b.labels.defined(insn.offset)) return false;
      const std::size_t to = b.labels.place[b.labels.slot(insn.offset)];
      if (to < loop.head || to > loop.branch) return false;
      ++inside[insn.offset];
      continue;
    }
    if (ends_flow(insn)) return false;
    if (!store_fits(b, loop, insn, elements)) return false;
    // A numeric address may be a global index's own bytes, read or written there.
    if (loop.index.place.mode == MODE_MEMORY && insn.mode == MODE_MEMORY && !is_plain_place(insn) &&
        may_be_global_address(insn.operand)) {
      return false;
    }
    if (!names_index(insn, loop.index) || i == loop.branch - 2) continue;
    if (step_end != 0) return false;  // a second change, or a read
    step_end = step_at(list, b.labels, b.refs, i, loop);
    if (step_end == 0 || !step_ends_round(list, step_end, loop)) return false;
    for (std::size_t r : loop.step_records) {
      if (list[r].mode == MODE_BRANCH) ++inside[list[r].offset];
    }
    i = step_end;
    if (list[i].mode == MODE_LABEL) --i;  // its label is looked at below
  }
  if (step_end == 0 || !walks_kept(b, loop)) return false;
  if (loop.is_while) ++inside[list[loop.head - 1].offset];
  for (std::size_t i = loop.head; i <= loop.branch; ++i) {
    if (list[i].mode != MODE_LABEL) continue;
    if (b.refs[b.labels.slot(list[i].label)] != inside[list[i].label]) return false;
  }
  // The head only from the branch back, a while loop's test only from the entry.
  if (b.refs[b.labels.slot(list[loop.head].label)] != 1) return false;
  return !loop.is_while || b.refs[b.labels.slot(list[loop.test].label)] == 1;
}

// ---------------------------------------------------------------------------
// The values the loop gives the index.

// Whether the branch is taken after comparing v with k (`bits` wide); the
// branches planned here are all known to branch_after_compare.
bool taken(const Mnemonic& m, unsigned v, unsigned k, int bits) {
  return branch_after_compare(m, v, k, bits) == 1;
}

// The branch of the same order on addresses; nullptr where there is none.
const char* unsigned_branch(const Mnemonic& m, bool& is_signed) {
  static const char* const PAIRS[][2] = {{"BLO", "BLO"}, {"BCS", "BLO"}, {"BHS", "BHS"},
                                         {"BCC", "BHS"}, {"BEQ", "BEQ"}, {"BNE", "BNE"},
                                         {"BLS", "BLS"}, {"BHI", "BHI"}, {"BLT", "BLO"},
                                         {"BGE", "BHS"}, {"BLE", "BLS"}, {"BGT", "BHI"}};
  for (std::size_t i = 0; i < sizeof PAIRS / sizeof *PAIRS; ++i) {
    if (m == PAIRS[i][0]) {
      is_signed = i >= 8;
      return PAIRS[i][1];
    }
  }
  return nullptr;
}

// Whether the index value `v` is an element of the walk's array (and below
// the sign bit for a signed test).
bool in_array(const Walk& walk, unsigned v, bool is_signed, int bits) {
  if (is_signed && v >= (bits == 8 ? 0x80u : 0x8000u)) return false;
  const long at = walk.delta + static_cast<long>(walk.scale) * static_cast<long>(v);
  return at >= 0 && at <= walk.bytes - walk.scale;
}

// The index's value after the loop, following it from its start through
// every test; false when a value leaves the array or the loop may not end.
bool final_value(const Loop& loop, const Walk& walk, const Mnemonic& m, bool is_signed,
                 int& final) {
  const int bits = loop.index.byte ? 8 : 16;
  const unsigned mask = bits == 8 ? 0xFFu : 0xFFFFu;
  const unsigned k = static_cast<unsigned>(loop.bound) & mask;
  if (!in_array(walk, k, is_signed, bits)) return false;
  unsigned v = static_cast<unsigned>(loop.start) & mask;
  if (!in_array(walk, v, is_signed, bits)) return false;
  if (loop.is_while && !taken(m, v, k, bits)) {
    final = static_cast<int>(v);
    return true;
  }
  // The step as a signed amount: the index may not wrap, since the
  // address steps on past the array where the index wraps.
  const long step = bits == 8 ? loop.step : (loop.step & 0x8000 ? (loop.step | ~0xFFFFL) : (loop.step & 0xFFFF));
  const long rounds = walk.bytes / walk.scale + 2;
  for (long round = 0; round < rounds; ++round) {
    const long next = static_cast<long>(v) + step;
    if (next < 0 || next > static_cast<long>(mask)) return false;
    v = static_cast<unsigned>(next);
    if (!in_array(walk, v, is_signed, bits)) return false;
    if (!taken(m, v, k, bits)) {
      final = static_cast<int>(v);
      return true;
    }
  }
  return false;
}

// ---------------------------------------------------------------------------
// The rewrite.

Insn immediate(const char* mnemonic, const std::string& operand) {
  Insn insn = record(mnemonic, MODE_IMMEDIATE);
  insn.operand = operand;
  return insn;
}

Insn at_index(const char* mnemonic, const Index& index) {
  Insn insn = index.place;
  insn.mnemonic = mnemonic;
  insn.serial = 0;
  return insn;
}

// The element address of index `v`: NAME, NAME+n or NAME-n.
std::string element_address(const Walk& walk, int v) {
  const long offset = walk.delta + static_cast<long>(walk.scale) * v;
  if (offset == 0) return walk.array;
  return walk.array + (offset > 0 ? "+" : "-") + std::to_string(std::labs(offset));
}

// The store of the final value after the loop.
std::vector<Insn> final_store(const Index& index, int final) {
  if (index.byte && final == 0) return {at_index("CLR", index)};
  if (index.byte) return {immediate("LDAB", std::to_string(final)), at_index("STAB", index)};
  return {immediate("LDD", std::to_string(final)), at_index("STD", index)};
}

struct Rewrite {
  std::size_t compare = 0;
  Insn test;
  const char* branch = nullptr;
  std::vector<std::size_t> removed;
  std::vector<std::pair<std::size_t, std::size_t>> start_loads;  // walk load, start store
  std::size_t after = 0;
  std::vector<Insn> store;
  bool entered = false;  // a while loop's first test is known to pass
};

// The walk to compare, its final value and the new test; false when none fits.
bool plan(const Body& b, const Loop& loop, Rewrite& r) {
  bool is_signed = false;
  const Mnemonic& m = b.list[loop.branch].mnemonic;
  r.branch = unsigned_branch(m, is_signed);
  if (r.branch == nullptr) return false;
  if ((b.live_at(loop.head) & REG_D_BITS) != 0) return false;
  if (live_after(b.list, b.flow, loop.branch, REG_D_BITS)) return false;
  for (char reg : {'X', 'Y'}) {
    for (const Walk& walk : loop.walks) {
      int final = 0;
      if (walk.reg != reg || !final_value(loop, walk, m, is_signed, final)) continue;
      r.test = immediate(reg == 'X' ? "CPX" : "CPY", element_address(walk, loop.bound));
      r.compare = loop.branch - 1;
      r.removed = loop.step_records;
      r.removed.push_back(loop.branch - 2);
      r.after = loop.branch + 1;
      r.store = final_store(loop.index, final);
      const unsigned mask = loop.index.byte ? 0xFFu : 0xFFFFu;
      r.entered = loop.is_while && taken(m, static_cast<unsigned>(loop.start) & mask,
                                         static_cast<unsigned>(loop.bound) & mask,
                                         loop.index.byte ? 8 : 16);
      return true;
    }
  }
  return false;
}

// A store of the final value waiting to be put after its loop.
struct Pending {
  std::size_t at = 0;  // before this record
  std::vector<Insn> code;
  Index index;
};

// Whether nothing between `from` and `to` may read the index or leave the
// straight line: the store of a loop before, which the next loop's start
// store would overwrite, is dead when that start goes.
bool nothing_reads(const InsnList& list, std::size_t from, std::size_t to, const Index& index) {
  for (std::size_t i = from; i < to; ++i) {
    const Insn& insn = list[i];
    if (is_removed(insn) || insn.mode == MODE_LABEL) continue;
    if (insn.mode == MODE_RAW || insn.mode == MODE_BRANCH || insn.mode == MODE_INDEXED_X ||
        insn.mode == MODE_INDEXED_Y || ends_flow(insn) || insn.mnemonic == mn::JSR ||
        (effect_of(insn.mnemonic) == nullptr && insn.mode != MODE_INHERENT) ||
        names_index(insn, index)) {
      return false;
    }
  }
  return true;
}

// The start's load when it only fed the start's store, which goes: the
// walks' loads of the address follow, and D is not read in the loop or
// after it.
void drop_start(InsnList& list, const Loop& loop) {
  const std::size_t store = loop.start_store;
  std::size_t next = store + 1;
  while (next < list.size() && is_removed(list[next])) ++next;
  const std::size_t load = previous_record(list, store);
  remove_record(list[store]);
  if (load == store || next != loop.walks.back().first) return;
  if (is_record(list[load], loop.index.byte ? "LDAB" : "LDD", MODE_IMMEDIATE)) {
    remove_record(list[load]);
  }
}

void apply(InsnList& list, const Loop& loop, const Rewrite& r, std::vector<Pending>& pending) {
  drop_start(list, loop);
  for (const Walk& walk : loop.walks) {
    Insn address = immediate(walk.reg == 'X' ? "LDX" : "LDY", element_address(walk, loop.start));
    for (std::size_t i = walk.first; i <= walk.last; ++i) remove_record(list[i]);
    list[walk.last] = address;
  }
  for (std::size_t at : r.removed) remove_record(list[at]);
  list[r.compare] = r.test;
  list[loop.branch].mnemonic = r.branch;
  if (r.entered) remove_record(list[loop.head - 1]);  // into the body, not to the test
  if (!pending.empty()) {
    Pending& before = pending.back();
    if (before.index.byte == loop.index.byte && same_place(before.index.place, loop.index) &&
        nothing_reads(list, before.at, loop.start_store, loop.index)) {
      before.code.clear();
    }
  }
  pending.push_back({r.after, r.store, loop.index});
}

void insert_all(InsnList& list, std::vector<Pending>& pending) {
  if (pending.empty()) return;
  InsnList merged;
  merged.reserve(list.size() + 2 * pending.size());
  std::size_t next = 0;  // in the order of their places
  for (std::size_t i = 0; i <= list.size(); ++i) {
    for (; next < pending.size() && pending[next].at == i; ++next) {
      for (Insn& insn : pending[next].code) merged.push_back(std::move(insn));
    }
    if (i < list.size() && !is_removed(list[i])) merged.push_back(std::move(list[i]));
  }
  list.swap(merged);
}

// Whether the list exchanges D with X or Y anywhere: a walk is set up that
// way, and a list without one has no loop to rewrite.
bool any_exchange(const InsnList& list) {
  return std::any_of(list.begin(), list.end(), [](const Insn& insn) {
    return insn.mnemonic == mn::XGDX || insn.mnemonic == mn::XGDY;
  });
}

}  // namespace

void eliminate_induction_variables(InsnList& list, bool main_program, bool globals) {
  if (!any_exchange(list)) {
    drop_counter_starts(list, main_program, globals);
    return;
  }
  LoopFlow flow = loop_flow(list, main_program);
  std::vector<Pending> pending;
  bool changed = false;
  for (std::size_t at = 0; at < list.size(); ++at) {
    if (!is_conditional(list[at])) continue;
    Loop loop;
    if (!find_test(list, flow.labels, at, loop)) continue;
    if (loop.index.place.mode == MODE_MEMORY && !globals) continue;
    if (!find_entry(list, loop)) continue;
    const Body body{list, flow, flow.labels, flow.refs, main_program};
    Rewrite rewrite;
    if (!body_fits(body, loop) || !plan(body, loop, rewrite)) continue;
    apply(list, loop, rewrite, pending);
    changed = true;
  }
  insert_all(list, pending);
  // Where nothing changed, what the flow found still holds for the list.
  if (changed) {
    drop_counter_starts(list, main_program, globals);
  } else {
    drop_counter_starts(list, flow, globals);
  }
}

}  // namespace tav
