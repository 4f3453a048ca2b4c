// Jump threading on known contents, done on the register contents' walk: a
// branch into a test (labels, a few records that only read registers and
// plain memory, a conditional branch) whose outcome follows from what the
// registers and memory hold on that path goes straight to the outcome, when
// nothing there reads what the skipped records wrote; a path falling into
// such a test jumps to the outcome, and a test that no path reaches any
// more goes.
#pragma once

#include <cstddef>
#include <vector>

#include "backend/contents.h"

namespace tav {

// The jumps to put in before tests once the walk is over (each before the
// labels at `at`, to `label`).
struct FallJumps {
  std::vector<std::pair<std::size_t, int>> before;
};

// At the branch `at`, with what holds there: true when it was sent to the
// outcome of the test at its label.
bool thread_branch(InsnList& list, std::size_t at, const State& state, const Labels& labels,
                   bool routine);
// At the first of the labels at `at`, the path falling in holding `state`:
// the label of its test's outcome (and the jump noted in `jumps`), or -1.
int thread_fall(const InsnList& list, std::size_t at, const State& state, const Labels& labels,
                bool routine, FallJumps& jumps);
// Puts the noted jumps in and drops the tests that no branch reaches then.
bool finish_threading(InsnList& list, const Labels& labels, FallJumps& jumps);

}  // namespace tav
