// What may be read after each record of a list.
#pragma once

#include <vector>

#include "backend/insn.h"

namespace tav {

// The registers (REG_*_BIT) that may be read after each record of a list:
// the main program's end reads nothing; a routine's end counts as reading
// the frame pointer (a result the callers take from D is stored into AX just
// before the end, and that store reads D).
std::vector<unsigned> live_after_records(const InsnList& list, bool routine);

}  // namespace tav
