// Jumps into tests whose outcome the jump's path already knows.
#pragma once

#include "backend/insn.h"

namespace tav {

// The whole-list rule (at 0): a BRA or JMP to a test (labels, a few
// records that only read registers and plain memory, a conditional branch)
// whose outcome follows from what the registers and memory hold on that
// path goes straight to the outcome, when nothing there reads what the
// skipped records wrote; a test that only the path falling into it reaches
// any more is decided in place.
bool thread_jumps(InsnList& list, std::size_t at);

}  // namespace tav
