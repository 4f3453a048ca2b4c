// Peephole rules that change a variable where it lies in memory.
#pragma once

#include "backend/insn.h"

namespace tav {

// LDAB m / ASLB (LSRB, ASRB, INCB, DECB, COMB, NEGB; one or two of them) /
// STAB m, where nothing reads B or the flags afterwards: the same operations
// on m itself (`ASL m`). LDD m / ASLD / STD m: `ASL m+1 / ROL m`, LSRD:
// `LSR m / ROR m+1`, where nothing reads D or the flags afterwards.
bool modify_in_memory(InsnList& list, std::size_t at);

}  // namespace tav
