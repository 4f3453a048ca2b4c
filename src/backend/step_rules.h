// A peephole rule for words stepped by one in memory, listed in the rule
// table beside the others.
#pragma once

#include "backend/insn.h"

namespace tav {

// In the main program, LDD m / ADDD #65535 / STD m (m := m - 1; SUBD #1, and
// ADDD #1 or SUBD #65535 for m := m + 1) becomes LDX m / DEX / STX m (INX)
// where X holds nothing live and neither D's new value nor the carry is
// read afterwards: two bytes and a cycle less, and D keeps what it held.
// Works on the whole list when called at 0.
bool word_step_in_x(InsnList& list, std::size_t at);

}  // namespace tav
