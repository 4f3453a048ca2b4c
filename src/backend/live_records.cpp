// The registers that may be read after each record of a list: one backward
// walk from what is live at its labels.
#include "backend/live_records.h"

#include <algorithm>

#include "backend/contents.h"
#include "backend/flag_paths.h"
#include "backend/list_scan.h"

namespace tav {

std::vector<unsigned> live_after_records(const InsnList& list, bool routine) {
  const LabelIndex labels(list);
  const int lowest = labels.lowest;
  const std::size_t count = labels.at.size();
  const std::vector<unsigned> live = live_at_labels(list, lowest, count, routine);
  auto at_label = [&](int label) {
    const long slot = static_cast<long>(label) - lowest;
    if (slot < 0 || slot >= static_cast<long>(count)) return static_cast<unsigned>(REG_ALL_BITS);
    return live[static_cast<std::size_t>(slot)];
  };
  std::vector<unsigned> after(list.size(), REG_ALL_BITS);
  // The epilogue reads the frame pointer. A function whose callers take its
  // result from D stores it into AX on every path just before the end, and
  // that store reads D where it stands.
  unsigned now = routine ? REG_X_BIT : 0u;
  for (std::size_t i = list.size(); i-- > 0;) {
    const Insn& insn = list[i];
    after[i] = now;
    if (insn.mode == MODE_LABEL) {
      now |= at_label(insn.label);
    } else if (insn.mode == MODE_BRANCH) {
      now = is_unconditional_jump(insn) ? at_label(insn.offset) : now | at_label(insn.offset);
    } else {
      now = live_before(insn, now, routine);
    }
  }
  return after;
}

}  // namespace tav
