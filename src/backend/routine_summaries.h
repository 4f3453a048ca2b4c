// What each routine compiled with -O2 may touch of the globals, for the rules
// of its callers.
#pragma once

#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>

#include "backend/insn.h"

namespace tav {

struct RoutineSummary {
  std::unordered_set<std::string> names;  // the globals' base names
  bool opaque = false;
};

// Records the routine entered at `entry` from its list as it was handed
// over, before it was improved: improving a list only drops or moves what it
// names, so the summary holds for the improved code too, and a caller's
// list can be improved without waiting for its callees'.
void summarize_routine(const std::string& entry, const InsnList& body);

// The summaries of the routines that the list's calls name (those
// summarized so far), for a list improved on another thread.
struct CalleeSummaries {
  std::unordered_map<std::string, std::shared_ptr<const RoutineSummary>> by_entry;
};
CalleeSummaries summaries_of_callees(const InsnList& list);
// What call_leaves_global reads on this thread: `callees`, or with nullptr
// every summary.
void use_callee_summaries(const CalleeSummaries* callees);

// Whether a call of `entry` certainly leaves the global `name` unread and
// unwritten.
bool call_leaves_global(const std::string& entry, const std::string& name);
void reset_routine_summaries();

}  // namespace tav
