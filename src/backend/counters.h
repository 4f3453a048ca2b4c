// Loop counters kept in an index register under -O2.
#pragma once

#include "backend/insn.h"

namespace tav {

// A word variable that a loop only counts with (`k := k + 1` and the loop's
// own test `k < limit`) is held in X or Y while the loop runs: loaded on the
// way in, stepped with INX/INY, compared with CPX/CPY, stored back on the
// way out. `x_addresses`: the list is the main program's (X free of a frame).
// `globals`: a global counter may be held too (the main program of a
// compilation without interrupt routines, so that nothing else can read or
// change it while the loop runs); otherwise only a local or parameter.
void promote_loop_counters(InsnList& list, bool x_addresses, bool globals);

// A counter held in X or Y (as promote_loop_counters leaves it) that the
// loop never reads, started from a constant and tested against one, counts
// the loop's trips down to zero instead: LDY #trips / ... DEY / BNE, the
// counter's final value stored after the loop as before. A while loop that
// surely runs once loses its jump to the test. The counter's first store
// before the loop, which the final one always overwrites, goes (for a global
// only where `globals`, as above).
void count_loops_down(InsnList& list, bool globals);

}  // namespace tav
