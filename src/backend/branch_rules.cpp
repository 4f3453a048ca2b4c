// Peephole rules of branches.
#include "backend/branch_rules.h"

namespace tav {

namespace {

constexpr std::size_t NEAR = 64;  // records searched for the branch's label either way

bool is_removed(const Insn& insn) { return insn.mode == MODE_RAW && insn.operand.empty(); }

// A record that can stand in a shared tail: an instruction that is neither a
// branch nor raw text.
bool is_plain_instruction(const Insn& insn) {
  return insn.mode != MODE_LABEL && insn.mode != MODE_RAW && insn.mode != MODE_BRANCH &&
         insn.mnemonic != "JSR" && insn.mnemonic != "BSR" && insn.mnemonic != "RTS";
}

bool same_record(const Insn& a, const Insn& b) {
  return a.mnemonic == b.mnemonic && a.mode == b.mode && a.operand == b.operand &&
         a.offset == b.offset;
}

std::size_t near_label(const InsnList& list, std::size_t at, int label) {
  const std::size_t from = at > NEAR ? at - NEAR : 0;
  const std::size_t to = std::min(list.size(), at + NEAR);
  for (std::size_t i = from; i < to; ++i) {
    if (list[i].mode == MODE_LABEL && list[i].label == label) return i;
  }
  return list.size();
}

// The record before `at` that is not removed (at itself when none is).
std::size_t previous(const InsnList& list, std::size_t at) {
  for (std::size_t i = at; i-- > 0;) {
    if (!is_removed(list[i])) return i;
  }
  return at;
}

}  // namespace

bool shared_tail(InsnList& list, std::size_t at) {
  Insn& jump = list[at];
  if (jump.mode != MODE_BRANCH || (jump.mnemonic != "BRA" && jump.mnemonic != "JMP")) return false;
  std::size_t target = near_label(list, at, jump.offset);
  if (target == list.size()) return false;
  // The records before the target, labels skipped, against those before the jump.
  std::size_t theirs = target;
  while (theirs > 0 && (list[theirs - 1].mode == MODE_LABEL || is_removed(list[theirs - 1]))) --theirs;
  std::size_t ours = at;
  std::size_t matched = 0;
  while (true) {
    const std::size_t mine = previous(list, ours);
    const std::size_t other = previous(list, theirs);
    if (mine == ours || other == theirs || mine == other) break;
    if (!is_plain_instruction(list[mine]) || !same_record(list[mine], list[other])) break;
    if (other <= at && other >= mine) break;  // the copies overlap
    ours = mine;
    theirs = other;
    ++matched;
  }
  if (matched == 0) return false;
  const std::size_t before = previous(list, theirs);
  if (before == theirs || list[before].mode != MODE_LABEL) return false;
  // The branch's own copy must not hold the other one's label or the branch.
  if (theirs <= at && at < target) return false;
  for (std::size_t i = ours; i < at; ++i) {
    if (!is_removed(list[i])) {
      list[i] = Insn{};
      list[i].mode = MODE_RAW;
    }
  }
  jump.offset = list[before].label;
  return true;
}

}  // namespace tav
