// Argument slots of the main program's calls pushed and dropped through X.
#pragma once

#include "backend/insn.h"

namespace tav {

// Rewrites the main program's list (X holds no frame there): a loaded word
// pushed as an argument slot goes through X, and the slots dropped after a
// call are pulled into X, wherever X and D are not read again.
void pass_slots_through_x(InsnList& list);

}  // namespace tav
