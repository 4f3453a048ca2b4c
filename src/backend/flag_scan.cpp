// Condition codes followed forward from a record, for the rules that leave
// some of them other than they were (a load instead of an addition leaves the
// carry alone; a memory shift sets V from the shift).
#include "backend/flag_scan.h"

#include "backend/contents.h"
#include "backend/list_scan.h"
#include "backend/peephole.h"

namespace tav {

namespace {

constexpr std::size_t FLAG_REACH = 16;  // instructions followed
constexpr int FLAG_BRANCHES = 2;        // conditional branches whose targets are followed too

bool may_be_read(const InsnList& list, std::size_t at, unsigned mask, int branches) {
  // Labels, comments and removed records are passed without counting.
  for (std::size_t i = at + 1, steps = 0; mask != 0; ++i) {
    if (i >= list.size()) return false;  // the epilogue and a caller read no flags
    const Insn& insn = list[i];
    if (insn.mode == MODE_LABEL || is_removed(insn) || is_comment_text(insn)) continue;
    if (steps++ >= FLAG_REACH) return true;
    if (insn.mode == MODE_RAW) return true;
    if (insn.mode == MODE_BRANCH) {
      if (is_unconditional_jump(insn)) {
        // The one path goes on at the label (the steps still bound it).
        const std::size_t target = find_label(list, insn.offset);
        if (target == list.size()) return true;
        i = target;
        continue;
      }
      if ((branch_flags(insn.mnemonic) & mask) != 0 || branches <= 0) return true;
      const std::size_t target = find_label(list, insn.offset);
      if (target == list.size() || may_be_read(list, target, mask, branches - 1)) return true;
      continue;
    }
    const Effect* effect = effect_of(insn.mnemonic);
    if (effect == nullptr || (effect->flags_read & mask) != 0) return true;
    mask &= ~effect->flags_set;
  }
  return false;
}

}  // namespace

bool flags_may_be_read(const InsnList& list, std::size_t at, unsigned mask) {
  return may_be_read(list, at, mask, FLAG_BRANCHES);
}

}  // namespace tav
