// Peephole rules that change a variable where it lies in memory.
#pragma once

#include "backend/insn.h"

namespace tav {

// LDAB m / ASLB (LSRB, ASRB, INCB, DECB, COMB, NEGB; one or two of them) /
// STAB m, where nothing reads B or the flags afterwards: the same operations
// on m itself (`ASL m`). LDD m / ASLD / STD m: `ASL m+1 / ROL m`, LSRD:
// `LSR m / ROR m+1`, where nothing reads D or the flags afterwards.
bool modify_in_memory(InsnList& list, std::size_t at);

// A word stepped in memory (`INC m+1 / BNE L / INC m / L:`) and loaded again
// right after (`LDD m`, only records between that leave D, memory and the
// flags that matter alone, and no other path into L or between): `LDD m /
// ADDD #1 / STD m`, the reload dropped (2 bytes less, the same cycles).
// Works on the whole list (the branches into each label counted once).
void step_words_before_reload(InsnList& list);

}  // namespace tav
