// Index variables that a loop only walks an array with, dropped in favour of
// the element address the loop already keeps in X or Y.
#pragma once

#include <cstddef>

#include "backend/insn.h"

namespace tav {

// Where a loop's index I is read only by the address set up before the loop
// and by its own test against a constant, and changes only by one constant
// step on every round, the loop stops counting I: the test compares the
// address register with the bound's element address (CPX #A+2*n), and I is
// given its known final value on the way out. `main_program`: the list is
// the main program's (X holds addresses, not a frame). `globals`: a global
// index may be dropped too (nothing else can read it while the loop runs);
// otherwise only a local or parameter.
void eliminate_induction_variables(InsnList& list, bool main_program, bool globals);

// A loop counter that the counter pass holds in X or Y and stores when the
// loop ends: the store of its start before the loop is dropped, since
// nothing reads the memory in between. Called by the pass above.
void drop_counter_starts(InsnList& list, bool main_program, bool globals);
// The same with the list's labels and liveness already found (`flow`, as
// loop_flow returns it for the list as it stands).
struct LoopFlow;
void drop_counter_starts(InsnList& list, LoopFlow& flow, bool globals);

// The peephole rule: a store to a variable that the next straight-line
// store to the same bytes overwrites before anything can read it is
// dropped. Globals only in the main program of a compilation without
// interrupt routines; frame variables of a routine always.
bool dead_store(InsnList& list, std::size_t at);

}  // namespace tav
