// What may be read after each record of a list.
#pragma once

#include <vector>

#include "backend/insn.h"

namespace tav {

// The registers (REG_*_BIT) that may be read after each record of the main
// program's list, whose end reads nothing.
std::vector<unsigned> live_after_records(const InsnList& list);

}  // namespace tav
