// What each routine compiled with -O2 may touch of the globals, for the rules
// of its callers.
#pragma once

#include <string>

#include "backend/insn.h"

namespace tav {

// Records the routine entered at `entry` (its improved list and the code
// before its frame): the globals it names, and whether anything in it may
// reach memory it does not name (raw text, accesses through Y, reads at
// numeric addresses, calls of routines not summarized here).
void summarize_routine(const std::string& entry, const InsnList& body, const InsnList& before_frame);
// Whether a call of `entry` certainly leaves the global `name` unread and
// unwritten.
bool call_leaves_global(const std::string& entry, const std::string& name);
void reset_routine_summaries();

}  // namespace tav
