// Loop counters in an index register. A loop as the selector lays it out:
//
//     BRA LLc            (a while loop enters at its test; a repeat loop falls in)
//   LLh EQU *
//     ...body...         INC K+1 / BNE LLn / INC K / LLn EQU *   (k := k + 1)
//   LLc EQU *
//     LDD K / SUBD limit / Bcc LLh
//
// When the body touches K only by that increment, and nothing in the loop
// uses the chosen register, calls a routine, runs raw text, reaches memory
// through an index register or reads a numeric address (either might be
// K's bytes), K lives in the register: LDX K before the entry, INX for the
// step, CPX limit for the test (the same flags as SUBD), STX K after the loop.
// The register must hold nothing that the code after the loop reads.
#include "backend/counters.h"

#include <algorithm>

#include "backend/contents.h"
#include "backend/flag_paths.h"
#include "backend/list_scan.h"
#include "backend/mnemonic_names.h"
#include "backend/storage_sizes.h"
#include "backend/values.h"

#include <string>
#include <unordered_map>
#include <vector>

namespace tav {

namespace {

enum class Access { NONE, READ, WRITE };

bool is_conditional(const Insn& insn) {
  return insn.mode == MODE_BRANCH && !is_unconditional_jump(insn);
}

bool ends_flow(const Insn& insn) {
  const Mnemonic& m = insn.mnemonic;
  return insn.mode == MODE_INHERENT && (m == mn::RTS || m == mn::RTI || m == mn::SWI || m == mn::WAI);
}
bool is_call(const Insn& insn) { return insn.mnemonic == mn::JSR || insn.mnemonic == mn::BSR; }

// A read at a numeric address: a port, or any byte (a global counter's own).
bool reads_numeric_address(const Insn& insn) {
  if (insn.mode != MODE_MEMORY || is_plain_place(insn) || !may_be_global_address(insn.operand)) {
    return false;
  }
  const Effect* effect = effect_of(insn.mnemonic);
  return effect == nullptr || effect->memory != 'w';
}

std::string base_name(const std::string& operand) {
  return operand.substr(0, operand.find_first_of("+-"));
}

// Whether the record names a byte of the word variable `counter` (or may
// overlap it), or takes its address.
bool names_counter(const Insn& insn, const Insn& counter) {
  if (counter.mode == MODE_FRAME) {
    return (insn.mode == MODE_FRAME || insn.mode == MODE_FRAME_IMMEDIATE) &&
           insn.offset >= counter.offset - 1 && insn.offset <= counter.offset + 1;
  }
  return (insn.mode == MODE_MEMORY || insn.mode == MODE_IMMEDIATE) &&
         base_name(insn.operand) == base_name(counter.operand);
}

bool names_byte(const Insn& insn, const Insn& counter, int half) {
  if (insn.mode != counter.mode) return false;
  if (insn.mode == MODE_FRAME) return insn.offset == counter.offset + half;
  return insn.operand == (half ? counter.operand + "+1" : counter.operand);
}

// What the record does with index register `r` ('X' or 'Y').
Access access(const Insn& insn, char r) {
  if (is_removed(insn) || insn.mode == MODE_LABEL) return Access::NONE;
  if (insn.mode == MODE_RAW) return Access::READ;
  const bool indexed_by_r = r == 'X' ? insn.mode == MODE_INDEXED_X || insn.mode == MODE_FRAME ||
                                           insn.mode == MODE_FRAME_IMMEDIATE
                                     : insn.mode == MODE_INDEXED_Y;
  const Mnemonic& m = insn.mnemonic;
  const bool x = r == 'X';
  const Mnemonic load = x ? mn::LDX : mn::LDY, pull = x ? mn::PULX : mn::PULY,
                 stack = x ? mn::TSX : mn::TSY;
  if ((m == load || m == pull || m == stack) && !indexed_by_r) {
    return Access::WRITE;
  }
  if (indexed_by_r || m.contains(r)) return Access::READ;
  if (r == 'X' && (m == mn::IDIV || m == mn::FDIV)) return Access::READ;
  return Access::NONE;
}

struct Loops {
  InsnList& list;
  LabelIndex labels;
  // Records to insert before each index: `slot` (made at the first
  // insertion, so that a list without one allocates nothing per record)
  // points into `inserted`.
  std::vector<int> slot;
  std::vector<std::vector<Insn>> inserted;

  explicit Loops(InsnList& l) : list(l), labels(l) {}

  const std::vector<Insn>& before(std::size_t i) const {
    static const std::vector<Insn> none;
    return slot.empty() || slot[i] < 0 ? none : inserted[static_cast<std::size_t>(slot[i])];
  }
  void insert_before(std::size_t i, const Insn& insn) {
    if (slot.empty()) slot.assign(list.size() + 1, -1);
    if (slot[i] < 0) {
      slot[i] = static_cast<int>(inserted.size());
      inserted.emplace_back();
    }
    inserted[static_cast<std::size_t>(slot[i])].push_back(insn);
  }
  int references(int label) const { return labels.references_of(label); }

  std::size_t target(const Insn& branch) const { return labels.find(branch.offset, list.size()); }

  // Whether `r` may be read before it is written on some path from `at`:
  // a search over the paths, each record visited once (unknown paths and a
  // search too long count as reading it).
  bool live_from(std::size_t at, char r) const {
    std::vector<std::size_t> starts{at};
    std::vector<bool> seen(list.size() + 1, false);
    int budget = 4000;
    while (!starts.empty()) {
      std::size_t i = starts.back();
      starts.pop_back();
      for (; i < list.size() && !seen[i]; ++i) {
        seen[i] = true;
        if (--budget < 0) return true;
        const Step step = follow(i, r, starts);
        if (step == Step::READ) return true;
        if (step == Step::DONE) break;
      }
    }
    return false;  // the routine's end: X is the caller's frame again, Y is free
  }

  enum class Step { READ, DONE, NEXT };

  // One record of the search: whether it reads `r`, ends the path (writes
  // `r`, returns, jumps: the target joins `starts`) or leads to the next.
  Step follow(std::size_t i, char r, std::vector<std::size_t>& starts) const {
    for (const Insn& inserted : before(i)) {
      Access a = access(inserted, r);
      if (a != Access::NONE) return a == Access::READ ? Step::READ : Step::DONE;
    }
    const Insn& insn = list[i];
    if (is_call(insn)) return r == 'Y' ? Step::DONE : Step::NEXT;  // X survives a call, Y not
    if (ends_flow(insn)) return Step::DONE;
    // XGDX of an address computation: X := D, the old X lost with D
    if (insn.mnemonic == (r == 'X' ? mn::XGDX : mn::XGDY) && d_unread_after(list, i, 0)) return Step::DONE;
    Access a = access(insn, r);
    if (a != Access::NONE) return a == Access::READ ? Step::READ : Step::DONE;
    if (insn.mode != MODE_BRANCH) return Step::NEXT;
    const std::size_t to = target(insn);
    if (to >= list.size()) return Step::READ;
    starts.push_back(to);
    return is_unconditional_jump(insn) ? Step::DONE : Step::NEXT;
  }
};

struct Candidate {
  std::size_t head = 0;    // the loop's first label
  std::size_t entry = 0;   // where the register is loaded
  std::size_t branch = 0;  // the test's branch back to the head
  Insn counter;            // the counter's place (MODE_MEMORY or MODE_FRAME)
  std::vector<std::size_t> steps;  // the INC K+1 of each increment
};

// Whether the records at `at` are the increment INC K+1 / BNE LLn / INC K /
// LLn EQU * with LLn named by that branch only.
bool is_increment(const Loops& loops, std::size_t at, const Insn& counter) {
  const InsnList& list = loops.list;
  if (at + 3 >= list.size()) return false;
  const Insn& low = list[at];
  const Insn& skip = list[at + 1];
  const Insn& high = list[at + 2];
  const Insn& label = list[at + 3];
  if (low.mnemonic != mn::INC || !names_byte(low, counter, 1)) return false;
  if (skip.mode != MODE_BRANCH || skip.mnemonic != mn::BNE) return false;
  if (high.mnemonic != mn::INC || !names_byte(high, counter, 0)) return false;
  if (label.mode != MODE_LABEL || label.label != skip.offset) return false;
  return loops.references(skip.offset) == 1;
}

// The loop ending at the back branch `branch`, when its shape fits.
bool find_loop(const Loops& loops, std::size_t branch, Candidate& loop) {
  const InsnList& list = loops.list;
  if (branch < 3 || !is_conditional(list[branch])) return false;
  const std::size_t head = loops.target(list[branch]);
  if (head >= branch || head == 0) return false;
  const Insn& load = list[branch - 2];
  const Insn& compare = list[branch - 1];
  if (load.mnemonic != mn::LDD || compare.mnemonic != mn::SUBD) return false;
  if (load.mode != MODE_MEMORY && load.mode != MODE_FRAME) return false;
  if (load.mode == MODE_MEMORY && (load.operand.empty() || load.operand.find_first_of("+-") !=
                                                               std::string::npos)) {
    return false;
  }
  if (compare.mode == MODE_INDEXED_X || compare.mode == MODE_INDEXED_Y) return false;
  loop.head = head;
  loop.branch = branch;
  loop.counter = load;
  const Insn& before_head = list[head - 1];
  loop.entry = is_unconditional_jump(before_head) ? head - 1 : head;
  if (is_unconditional_jump(before_head)) {
    const std::size_t test = loops.target(before_head);
    if (test <= head || test > branch) return false;
  } else if (before_head.mode == MODE_BRANCH) {
    return false;
  }
  return true;
}

// Labels of the loop named from outside it (beyond its entry jump), branches
// leaving it, or records it may not hold.
bool body_fits(const Loops& loops, Candidate& loop) {
  const InsnList& list = loops.list;
  std::unordered_map<int, int> inside;
  for (std::size_t i = loop.head; i <= loop.branch; ++i) {
    const Insn& insn = list[i];
    if (is_removed(insn) || insn.mode == MODE_LABEL) continue;
    if (insn.mode == MODE_RAW || is_call(insn) || ends_flow(insn)) return false;
    if (insn.mode == MODE_INDEXED_X || insn.mode == MODE_INDEXED_Y) return false;
    if (reads_numeric_address(insn) && loop.counter.mode == MODE_MEMORY) return false;
    if (insn.mode == MODE_BRANCH) {
      const std::size_t to = loops.target(insn);
      if (to < loop.head || to > loop.branch) return false;
      ++inside[insn.offset];
    }
    if (!names_counter(insn, loop.counter) || i == loop.branch - 2) continue;
    if (!is_increment(loops, i, loop.counter)) return false;
    loop.steps.push_back(i);
    i += 2;  // the BNE (counted below) and INC K
    ++inside[list[i - 1].offset];
  }
  for (std::size_t i = loop.head + 1; i <= loop.branch; ++i) {
    for (const Insn& inserted : loops.before(i)) {
      if (names_counter(inserted, loop.counter)) return false;  // an inner loop holds it
    }
  }
  if (loop.entry != loop.head) ++inside[list[loop.entry].offset];
  for (std::size_t i = loop.head; i <= loop.branch; ++i) {
    if (list[i].mode != MODE_LABEL) continue;
    const int named = loops.references(list[i].label);
    if (named != 0 && named != inside[list[i].label]) return false;
  }
  return !loop.steps.empty();
}

bool register_free(const Loops& loops, const Candidate& loop, char r) {
  for (std::size_t i = loop.head; i <= loop.branch; ++i) {
    if (access(loops.list[i], r) != Access::NONE) return false;
    if (i > loop.head) {
      for (const Insn& inserted : loops.before(i)) {
        if (access(inserted, r) != Access::NONE) return false;
      }
    }
  }
  return !loops.live_from(loop.branch + 1, r);
}

Insn with_mnemonic(const Insn& place, const char* mnemonic) {
  Insn insn;
  insn.mnemonic = mnemonic;
  insn.mode = place.mode;
  insn.operand = place.operand;
  insn.offset = place.offset;
  return insn;
}

// LDX K, or LDX #n when K was just set to the constant n.
Insn register_load(const InsnList& list, const Candidate& loop, const char* mnemonic) {
  const std::size_t at = loop.entry;
  if (at >= 2 && list[at - 1].mnemonic == mn::STD && names_byte(list[at - 1], loop.counter, 0) &&
      list[at - 2].mnemonic == mn::LDD && list[at - 2].mode == MODE_IMMEDIATE) {
    return with_mnemonic(list[at - 2], mnemonic);
  }
  return with_mnemonic(loop.counter, mnemonic);
}

void rewrite(Loops& loops, const Candidate& loop, char r) {
  InsnList& list = loops.list;
  const bool x = r == 'X';
  loops.insert_before(loop.entry, register_load(list, loop, x ? "LDX" : "LDY"));
  for (std::size_t step : loop.steps) {
    list[step] = Insn{};
    list[step].mnemonic = x ? "INX" : "INY";
    list[step].mode = MODE_INHERENT;
    remove_record(list[step + 1]);
    remove_record(list[step + 2]);
  }
  remove_record(list[loop.branch - 2]);
  list[loop.branch - 1].mnemonic = x ? "CPX" : "CPY";
  loops.insert_before(loop.branch + 1, with_mnemonic(loop.counter, x ? "STX" : "STY"));
}

void insert_pending(Loops& loops) {
  InsnList merged;
  merged.reserve(loops.list.size() + 8);
  for (std::size_t i = 0; i <= loops.list.size(); ++i) {
    if (!loops.slot.empty() && loops.slot[i] >= 0) {
      for (Insn& inserted : loops.inserted[static_cast<std::size_t>(loops.slot[i])]) {
        merged.push_back(std::move(inserted));
      }
    }
    if (i < loops.list.size()) merged.push_back(std::move(loops.list[i]));
  }
  loops.list.swap(merged);
}

}  // namespace

void promote_loop_counters(InsnList& list, bool x_addresses, bool globals) {
  Loops loops(list);
  bool changed = false;
  for (std::size_t branch = 0; branch < list.size(); ++branch) {
    if (list[branch].mode != MODE_BRANCH) continue;  // before a candidate is made
    Candidate loop;
    if (!find_loop(loops, branch, loop)) continue;
    if (!globals && loop.counter.mode != MODE_FRAME) continue;
    if (!body_fits(loops, loop)) continue;
    for (char r : {'X', 'Y'}) {
      if (r == 'X' && !x_addresses) continue;  // X is the frame pointer
      if (!register_free(loops, loop, r)) continue;
      rewrite(loops, loop, r);
      changed = true;
      break;
    }
  }
  if (changed) insert_pending(loops);
}

}  // namespace tav

// Counting down. After the rewrite above a while loop that counts from s to
// a constant limit reads:
//
//     LDY #s / BRA LLc / LLh EQU * / ...body... / INY / LLc EQU * / CPY #limit / Bcc LLh / STY K
//
// When Y is touched nowhere else in the loop and the step runs once on every
// trip (nothing but labels between it and the test, and no branch in the
// loop to those labels), the number of trips is known: Y counts them down
// instead (LDY #trips, DEY, BNE) and K's final value is loaded for the store
// after the loop. A while loop known to run at least once loses its entry
// jump; a repeat loop keeps its size and saves the compare.
namespace tav {

namespace {

struct CountDown {
  char r = 0;
  std::size_t load = 0, jump = 0, head = 0, step = 0, compare = 0, branch = 0, store = 0;
  bool jumps = false;  // a while loop: the entry jumps to the test
  long trips = 0, last = 0;
};

bool number_of(const Insn& insn, long& value) {
  bool number = false;
  int token = -1, constant = 0;
  if (insn.mode != MODE_IMMEDIATE || !parse_immediate(insn.operand, number, token, constant) ||
      !number) {
    return false;
  }
  value = constant;
  return true;
}

// How many values from `first` on pass the test `branch` against `limit`
// one after another (-1: a test this does not know, or values that would
// run past the end of their range).
long passing(const Mnemonic& branch, long first, long limit) {
  if (branch == mn::BLO || branch == mn::BCS) return first < limit ? limit - first : 0;
  if (branch == mn::BLS) return limit == 0xFFFF ? -1 : first <= limit ? limit - first + 1 : 0;
  if (branch == mn::BNE) return (limit - first) & 0xFFFF;
  const long low = signed16(static_cast<int>(first)), high = signed16(static_cast<int>(limit));
  if (branch == mn::BLT) return low < high ? high - low : 0;
  if (branch == mn::BLE) return high == 0x7FFF ? -1 : low <= high ? high - low + 1 : 0;
  return -1;
}

// The trips of the loop from its start `s`; false where they are not known
// or Y could not count them.
bool count_trips(const InsnList& list, CountDown& loop, long s, long limit) {
  const Mnemonic& branch = list[loop.branch].mnemonic;
  long trips = 0;
  if (loop.jumps) {
    trips = passing(branch, s, limit);
  } else {
    const bool top = branch == mn::BLT || branch == mn::BLE ? s == 0x7FFF : s == 0xFFFF;
    const long more = top ? -1 : passing(branch, s + 1, limit);
    trips = more < 0 ? -1 : more + 1;
  }
  if (trips < 1 || trips > 0xFFFF) return false;
  loop.trips = trips;
  loop.last = (s + trips) & 0xFFFF;
  return true;
}

std::size_t record_before(const InsnList& list, std::size_t at) {
  while (at > 0 && is_inert(list[at - 1])) --at;
  return at > 0 ? at - 1 : list.size();
}
std::size_t record_after(const InsnList& list, std::size_t at) {
  while (++at < list.size() && is_inert(list[at])) {
  }
  return at;
}

bool is_register_record(const Insn& insn, const char* x, const char* y, char& r) {
  if (insn.mnemonic == x) r = 'X';
  else if (insn.mnemonic == y) r = 'Y';
  else return false;
  return true;
}

// The records around the back branch `branch` in the shape above.
bool find_count_shape(const Loops& loops, std::size_t branch, CountDown& loop, long& s, long& limit) {
  const InsnList& list = loops.list;
  if (!is_conditional(list[branch])) return false;
  loop.branch = branch;
  loop.head = loops.target(list[branch]);
  loop.compare = record_before(list, branch);
  if (loop.head >= branch || loop.compare >= branch || loop.compare <= loop.head) return false;
  if (!is_register_record(list[loop.compare], "CPX", "CPY", loop.r)) return false;
  if (!number_of(list[loop.compare], limit)) return false;
  loop.step = record_before(list, loop.compare);
  const Insn& step = list[loop.step];
  if (loop.step < loop.head || step.mode != MODE_INHERENT) return false;
  if (step.mnemonic != (loop.r == 'X' ? mn::INX : mn::INY)) return false;
  const std::size_t before = previous_record(list, loop.head);
  if (before == loop.head) return false;
  loop.jumps = is_unconditional_jump(list[before]);
  loop.jump = before;
  if (loop.jumps) {
    const std::size_t to = loops.target(list[before]);
    if (to <= loop.step || to >= loop.compare) return false;
  }
  loop.load = loop.jumps ? previous_record(list, before) : before;
  const Insn& load = list[loop.load];
  char r = 0;
  if (!is_register_record(load, "LDX", "LDY", r) || r != loop.r || !number_of(load, s)) return false;
  loop.store = record_after(list, branch);
  if (loop.store >= list.size()) return false;
  const Insn& store = list[loop.store];
  return store.mnemonic == (loop.r == 'X' ? mn::STX : mn::STY) &&
         (store.mode == MODE_MEMORY || store.mode == MODE_FRAME) && is_plain_place(store);
}

// Whether the loop between the step and the test, its labels and its other
// records fit: nothing else touches the register or the counter's memory.
bool count_body_fits(const Loops& loops, const CountDown& loop) {
  const InsnList& list = loops.list;
  const Insn& counter = list[loop.store];
  std::unordered_map<int, int> inside;
  for (std::size_t i = loop.head; i <= loop.branch; ++i) {
    const Insn& insn = list[i];
    if (is_inert(insn) || i == loop.step || i == loop.compare) continue;
    if (insn.mode == MODE_RAW || is_call(insn) || ends_flow(insn)) return false;
    if (names_counter(insn, counter) || access(insn, loop.r) != Access::NONE) return false;
    if (insn.mode != MODE_BRANCH) continue;
    const std::size_t to = loops.target(insn);
    if (to < loop.head || to > loop.branch || (to > loop.step && to < loop.compare)) return false;
    ++inside[insn.offset];
  }
  if (loop.jumps) ++inside[list[loop.jump].offset];
  for (std::size_t i = loop.head; i < loop.store; ++i) {
    if (list[i].mode != MODE_LABEL) continue;
    const int named = loops.references(list[i].label);
    if (named != (i > loop.branch ? 0 : inside[list[i].label])) return false;
  }
  return true;
}

void count_down(Loops& loops, const CountDown& loop, bool globals) {
  InsnList& list = loops.list;
  const bool x = loop.r == 'X';
  const Insn counter = list[loop.store];
  list[loop.load].operand = std::to_string(loop.trips);
  if (loop.jumps) remove_record(list[loop.jump]);
  list[loop.step].mnemonic = x ? "DEX" : "DEY";
  remove_record(list[loop.compare]);
  list[loop.branch].mnemonic = "BNE";
  Insn last = record(x ? "LDX" : "LDY", MODE_IMMEDIATE);
  last.operand = std::to_string(loop.last);
  loops.insert_before(loop.store, last);
  // The counter's first value, stored just before the loop: the store after
  // it overwrites it (a global only where no other code may read it meanwhile).
  const std::size_t first = previous_record(list, loop.load);
  if (!globals && counter.mode != MODE_FRAME) return;
  if (first != loop.load && list[first].mnemonic == mn::STD && names_byte(list[first], counter, 0)) {
    remove_record(list[first]);
  }
}

}  // namespace

void count_loops_down(InsnList& list, bool globals) {
  const bool compares = std::any_of(list.begin(), list.end(), [](const Insn& insn) {
    return insn.mode == MODE_IMMEDIATE && (insn.mnemonic == mn::CPX || insn.mnemonic == mn::CPY);
  });
  if (!compares) return;  // no count held in a register
  Loops loops(list);
  bool changed = false;
  for (std::size_t branch = 0; branch < list.size(); ++branch) {
    CountDown loop;
    long s = 0, limit = 0;
    if (!find_count_shape(loops, branch, loop, s, limit)) continue;
    if (!count_body_fits(loops, loop) || !count_trips(list, loop, s, limit)) continue;
    count_down(loops, loop, globals);
    changed = true;
  }
  if (changed) insert_pending(loops);
}

}  // namespace tav
