// Whether condition codes a record leaves are read later.
#pragma once

#include "backend/insn.h"

namespace tav {

// Whether the flags `mask` (FLAG_NZ, FLAG_V, FLAG_C) as they stand after
// record `at` may be read: on the straight path after it, a record or a
// conditional branch reads one of them before records set them all again
// (raw text or an unknown record count as reading; a jump is followed to
// its label, a conditional branch's target is followed too; the list's end
// reads none).
bool flags_may_be_read(const InsnList& list, std::size_t at, unsigned mask);

}  // namespace tav
