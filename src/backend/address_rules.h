// Peephole rules of element addresses, listed in the rule table beside the
// others.
#pragma once

#include "backend/insn.h"

namespace tav {

// LDD #c (then stores that leave D) / [ASLD] / ADDD #BASE / XGDX at `at`,
// where nothing reads the exchanged D: LDX #BASE+c (times two after ASLD),
// the address known when the program is assembled (XGDY: LDY).
bool constant_address(InsnList& list, std::size_t at);

}  // namespace tav
