// The quick exit of a routine: a test at the start of its body whose quick
// path reads only parameters (and globals) and returns is made through Y
// before the frame is built; only the slow path builds it.
#include "backend/list_scan.h"
#include "backend/peephole.h"
#include "backend/tails.h"

namespace tav {

namespace {

constexpr std::size_t LONGEST_QUICK_PATH = 12;  // records of a test and its quick path
constexpr int PARAMETERS_FROM_ENTRY = 4;        // default offset less the offset from SP + 1

// An instruction that needs neither the frame nor X, Y or the stack.
bool frameless(const Insn& insn) {
  const Mnemonic& m = insn.mnemonic;
  if (m.contains('X') || m.contains('Y') || m.starts_with("PS") || m.starts_with("PU")) return false;
  static const Mnemonic USES_STACK[] = {"INS", "DES", "IDIV", "FDIV", "JSR", "BSR",
                                        "RTS", "RTI", "SWI",  "WAI",  "LDS", "STS"};
  for (const Mnemonic& other : USES_STACK) {
    if (m == other) return false;
  }
  switch (insn.mode) {
    case MODE_FRAME: return insn.offset >= 6;  // a parameter
    case MODE_INHERENT:
    case MODE_IMMEDIATE:
    case MODE_MEMORY: return true;
    default: return false;
  }
}

// The record as it reaches a parameter through Y = SP + 1 before the frame.
Insn before_frame(const Insn& insn) {
  Insn copy = insn;
  if (copy.mode == MODE_FRAME) {
    copy.mode = MODE_INDEXED_Y;
    copy.offset -= PARAMETERS_FROM_ENTRY;
  }
  return copy;
}

// Straight records from `at` up to a branch, none of them needing the frame;
// `at` moves to that branch. Comment lines are left out of `out`.
bool straight_part(const InsnList& list, std::size_t& at, InsnList& out) {
  for (; at < list.size() && list[at].mode != MODE_BRANCH; ++at) {
    if (is_comment_text(list[at]) || is_removed(list[at])) continue;
    if (!frameless(list[at]) || out.size() >= LONGEST_QUICK_PATH) return false;
    out.push_back(before_frame(list[at]));
  }
  return at < list.size();
}

}  // namespace

InsnList take_quick_exit(InsnList& list, const RoutineEnds& ends, int prologue_label) {
  std::size_t at = 0;
  while (at < list.size() && is_inert(list[at])) {
    if (list[at].mode == MODE_LABEL && names_label(list, list[at].label)) return {};
    ++at;
  }
  const std::size_t first = at;
  InsnList quick;
  quick.push_back(record("TSY", MODE_INHERENT));
  if (!straight_part(list, at, quick) || is_unconditional_jump(list[at])) return {};
  const int slow = list[at].offset;
  quick.push_back(list[at]);
  quick.back().offset = prologue_label;
  if (!straight_part(list, ++at, quick) || !is_unconditional_jump(list[at]) ||
      list[at].offset != ends.done || ends.done == 0) {
    return {};
  }
  quick.push_back(record("RTS", MODE_INHERENT));
  quick.push_back(label_record(prologue_label));
  // The frame is built only on the slow path, which goes on at its label.
  std::size_t next = at + 1;
  while (next < list.size() && is_inert(list[next]) &&
         !(list[next].mode == MODE_LABEL && list[next].label == slow)) {
    ++next;
  }
  const bool falls_into_slow = next < list.size() && list[next].mode == MODE_LABEL;
  list.erase(list.begin() + static_cast<long>(first), list.begin() + static_cast<long>(at + 1));
  if (!falls_into_slow) list.insert(list.begin() + static_cast<long>(first), record("BRA", MODE_BRANCH, slow));
  return quick;
}


}  // namespace tav
