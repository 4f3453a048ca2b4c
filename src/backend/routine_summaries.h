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

// The summaries of routines compiled before, by entry name.
struct CalleeSummaries {
  std::unordered_map<std::string, std::shared_ptr<const RoutineSummary>> by_entry;
};

// The summary of the routine entered at `entry`, from its list before it is
// improved (improving a list only drops or moves what it names, so the
// summary holds for the improved code too); `callees` are the routines its
// calls may name (a call of any other counts as touching everything).
std::shared_ptr<const RoutineSummary> summarize_routine(const std::string& entry, const InsnList& body,
                                                        const CalleeSummaries& callees);

// What call_leaves_global reads on this thread (nullptr: no summaries).
void use_callee_summaries(const CalleeSummaries* callees);
// Whether a call of `entry` certainly leaves the global `name` unread and
// unwritten.
bool call_leaves_global(const std::string& entry, const std::string& name);

}  // namespace tav
