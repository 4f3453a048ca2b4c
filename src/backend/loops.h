// Element addresses kept in an index register across a loop: where a loop
// walks an array with an index variable that changes only by constant steps
// (or is reassigned, or may be changed by a call), the register is set from
// the index before the loop, stepped or recomputed wherever the index
// changes, and the element computations in the loop become offsets from it.
#pragma once

#include "backend/insn.h"

namespace tav {

// Rewrites the loops of a routine's list. `main_program`: X is free for
// addresses (and Y besides); in a routine X is the frame pointer and only Y
// may hold an address.
void reduce_loop_addresses(InsnList& list, bool main_program);

}  // namespace tav
