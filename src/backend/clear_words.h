// A word cleared in D takes two one-byte clears instead of a load.
#pragma once

#include "backend/insn.h"

namespace tav {

// LDD #0 becomes CLRA / CLRB (two bytes instead of three, one cycle more)
// where nothing reads the carry after it: CLRB clears C, which LDD leaves
// as it was. Run on a list whose branches are decided: it only shortens
// the code, so every branch still reaches its label.
void clear_words_in_two(InsnList& list);

}  // namespace tav
