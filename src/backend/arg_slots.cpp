// Argument slots of the main program's calls through X. The main program
// has no frame, so X is free wherever nothing reads it again: a word loaded
// and pushed as a slot (`LDD #k / PSHB / PSHA`, 5 bytes) becomes `LDX #k /
// PSHX` (4 bytes, two cycles less), and the slots dropped after the call
// (`INS / INS`) become `PULX`, one byte and one cycle less each. Only where
// neither D nor X is read before it is written again, so no value the code
// keeps in them (an element address, a counter, a result) is lost.
#include <algorithm>

#include "backend/arg_slots.h"
#include "backend/contents.h"
#include "backend/list_scan.h"
#include "backend/live_records.h"
#include "backend/mnemonic_names.h"

namespace tav {

namespace {

bool is_pushed_load(const Insn& insn) {
  if (insn.mnemonic != mn::LDD) return false;
  return insn.mode == MODE_IMMEDIATE || insn.mode == MODE_MEMORY || insn.mode == MODE_INDEXED_X ||
         insn.mode == MODE_INDEXED_Y;
}

bool is_call(const Insn& insn) {
  return insn.mode == MODE_MEMORY && (insn.mnemonic == mn::JSR || insn.mnemonic == mn::BSR);
}

// `LDD v / PSHB / PSHA` at `at` with D and X dead after it: `LDX v / PSHX`.
bool push_through_x(InsnList& list, std::size_t at, const std::vector<unsigned>& after) {
  if (at + 2 >= list.size() || !is_pushed_load(list[at])) return false;
  if (list[at + 1].mnemonic != mn::PSHB || list[at + 2].mnemonic != mn::PSHA) return false;
  if ((after[at + 2] & (REG_D_BITS | REG_X_BIT)) != 0) return false;
  list[at].mnemonic = "LDX";
  list[at + 1].mnemonic = "PSHX";
  remove_record(list[at + 2]);
  return true;
}

// The INS run after a call at `at`, with X dead after it: a PULX per slot.
void pull_slots_into_x(InsnList& list, std::size_t at, const std::vector<unsigned>& after) {
  std::size_t end = at + 1;
  while (end < list.size() && is_record(list[end], "INS", MODE_INHERENT)) ++end;
  if (end - (at + 1) < 2 || (after[end - 1] & REG_X_BIT) != 0) return;
  for (std::size_t i = at + 1; i + 1 < end; i += 2) {
    list[i].mnemonic = "PULX";
    remove_record(list[i + 1]);
  }
}

}  // namespace

void pass_slots_through_x(InsnList& list) {
  const bool any_call = std::any_of(list.begin(), list.end(), is_call);
  if (!any_call) return;  // no slot pushed or dropped: no liveness worked out
  const std::vector<unsigned> after = live_after_records(list, false);
  for (std::size_t i = 0; i < list.size(); ++i) {
    if (is_call(list[i])) {
      pull_slots_into_x(list, i, after);
    } else {
      push_through_x(list, i, after);
    }
  }
  list.erase(std::remove_if(list.begin(), list.end(), [](const Insn& insn) { return is_removed(insn); }),
             list.end());
}

}  // namespace tav
