// Numbers moved into an index register only to reach one address.
#pragma once

#include "backend/insn.h"

namespace tav {

// In the main program's list: `LDD #k / XGDX` (or XGDY) followed, within a
// few records that leave the register alone, by one access `n,X` after which
// neither the register nor the D the exchange left is read, becomes that
// access at the address k + n.
void reach_numeric_addresses(InsnList& list);

}  // namespace tav
