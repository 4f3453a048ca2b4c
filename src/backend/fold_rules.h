// Peephole rules that compute arithmetic on loaded numbers.
#pragma once

#include "backend/insn.h"

namespace tav {

// LDD #a / ADDD #b (SUBD, ASLD, LSRD), LDAB #a or CLRB / ADDB #b (SUBB,
// ANDB, ORAB, EORB, ASLB, LSRB), the same on A: one load of the result,
// where the V and C that the arithmetic set are not read.
bool fold_loaded_number(InsnList& list, std::size_t at);

// LDD / LDAB of a number or a plain variable whose value and flags nothing
// reads before the register is loaded again: dropped.
bool dead_load(InsnList& list, std::size_t at);

}  // namespace tav
