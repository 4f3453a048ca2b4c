// The outcome of a test (a few records ending in a conditional branch) on a
// path whose register and memory contents are known, for the jump threading.
#pragma once

#include <cstddef>

#include "backend/contents.h"

namespace tav {

struct TestOutcome {
  bool decided = false;
  bool taken = false;      // the branch is taken on this path
  std::size_t first = 0;   // the test's first record (after its labels)
  std::size_t branch = 0;  // its conditional branch
  unsigned writes = 0;     // the registers its records write
};

// The first record at or after `at` that is neither a label nor removed.
std::size_t test_start(const InsnList& list, std::size_t at);
// Whether a test starts at `at` (its labels first).
bool is_test_at(const InsnList& list, std::size_t at);
// The test at `at` followed from `state`.
TestOutcome test_outcome(const InsnList& list, std::size_t at, State state, bool routine);
// Whether the registers `regs` and the condition codes are written again,
// on every path from `at` (followed a few records and branches deep),
// before anything may read them.
bool unread_at(const InsnList& list, const Labels& labels, std::size_t at, unsigned regs,
               bool routine);

}  // namespace tav
