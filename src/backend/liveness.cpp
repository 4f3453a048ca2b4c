// Which registers may be read before they are written, at each label: a
// backward data flow over the list with a bounded number of rounds (where it
// does not settle, every register counts as live).
#include "backend/contents.h"

namespace tav {

namespace {

constexpr int MOST_ROUNDS = 6;

unsigned live_at(const std::vector<unsigned>& live, int lowest, int label) {
  const long slot = static_cast<long>(label) - lowest;
  if (slot < 0 || slot >= static_cast<long>(live.size())) return REG_ALL_BITS;
  return live[static_cast<std::size_t>(slot)];
}

}  // namespace

// What is live before a record, given what is live after it. An exchange
// swaps what D and the address register carry; the main program's return
// reads nothing.
unsigned live_before(const Insn& insn, unsigned after, bool routine) {
  const Mnemonic& m = insn.mnemonic;
  if (insn.mode == MODE_INHERENT && (m == "XGDX" || m == "XGDY")) {
    const unsigned reg = m == "XGDX" ? REG_X_BIT : REG_Y_BIT;
    unsigned before = after & ~(REG_D_BITS | reg);
    if (after & REG_D_BITS) before |= reg;
    if (after & reg) before |= REG_D_BITS;
    return before;
  }
  if (!routine && insn.mode == MODE_RAW && insn.operand == " RTS\n") return 0;
  return (after & ~record_writes(insn, routine)) | record_reads(insn, routine);
}

namespace {

// One backward pass; true when a label's set grew.
bool backward_pass(const InsnList& list, std::vector<unsigned>& live, int lowest, bool routine) {
  bool grew = false;
  unsigned now = routine ? REG_X_BIT : 0u;  // the epilogue reads the frame pointer
  for (std::size_t i = list.size(); i-- > 0;) {
    const Insn& insn = list[i];
    if (insn.mode == MODE_LABEL) {
      unsigned& at = live[static_cast<std::size_t>(insn.label - lowest)];
      if ((now | at) != at) grew = true;
      at |= now;
      now = at;
      continue;
    }
    if (insn.mode == MODE_BRANCH) {
      const unsigned target = live_at(live, lowest, insn.offset);
      now = (insn.mnemonic == "BRA" || insn.mnemonic == "JMP") ? target : (now | target);
      continue;
    }
    now = live_before(insn, now, routine);
  }
  return grew;
}

}  // namespace

std::vector<unsigned> live_at_labels(const InsnList& list, int lowest, std::size_t count,
                                     bool routine) {
  std::vector<unsigned> live(count, 0);
  for (int round = 0; round < MOST_ROUNDS; ++round) {
    if (!backward_pass(list, live, lowest, routine)) return live;
  }
  live.assign(count, REG_ALL_BITS);
  return live;
}

}  // namespace tav
