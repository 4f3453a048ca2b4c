// Numbers moved into an index register only to reach one address.
#pragma once

#include "backend/insn.h"

namespace tav {

// `LDD #k / XGDX` (in the main program, or XGDY anywhere) followed, within a
// few records that leave the register alone, by one access `n,X` (`n,Y`)
// after which neither the register nor the D the exchange left is read,
// becomes that access at the address k + n.
void reach_numeric_addresses(InsnList& list, bool routine);

}  // namespace tav
