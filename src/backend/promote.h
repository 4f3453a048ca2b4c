// A variable kept in D (a byte variable in B) while a loop runs.
#pragma once

#include "backend/insn.h"

namespace tav {

// For a loop that reaches a variable V only by loading it into D and storing
// D into it (LDD V / STD V; LDAB V / STAB V for a byte), V is loaded before
// the loop, the loads in the loop where D already holds V on every path are
// dropped, and, where nothing else in the loop can read V's memory and D
// holds V wherever the loop ends, the stores become one store after it.
// `globals`: a global V may be held too (the main program of a compilation
// without interrupt routines); otherwise only a local or parameter whose
// frame address is never taken. `routine`: the list is a routine's (for what
// is live at its end).
void promote_loop_variables(InsnList& list, bool globals, bool routine);

}  // namespace tav
