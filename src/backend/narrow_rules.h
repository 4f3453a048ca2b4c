// Peephole rules that use a shorter register for a value nothing else needs.
#pragma once

#include "backend/insn.h"

namespace tav {

// LDD p / TBA where nothing reads B afterwards: LDAA p+1 (the low byte read
// alone; not at a numeric address, which may be a port whose accesses stay).
bool low_byte_into_a(InsnList& list, std::size_t at);

// LDY v / STY m where nothing reads Y or D afterwards: LDD v / STD m, which
// need no prefix byte (2 bytes and 2 cycles less).
bool store_through_d(InsnList& list, std::size_t at);

}  // namespace tav
