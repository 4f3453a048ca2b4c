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

}  // namespace tav
