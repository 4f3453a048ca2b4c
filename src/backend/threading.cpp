// Jump threading on known contents. A loop is entered by a jump to its test
// at the bottom, and an `if` arm often ends in a jump back to a loop's test;
// where the path into the jump already fixes the outcome (`i := 0` before
// `while i < 32`, `moving := 1` before `while moving = 1`), the jump goes
// to the outcome instead. The register contents' walk asks at each branch
// and at each path falling into a test, with what holds there, so every
// jump is looked at once, with one bounded look at its test and at what its
// outcome reads: the rule stays linear in the list. What the skipped
// records wrote must be written again at the outcome before anything reads
// it, as the list stands when the walk gets there; the walk carries the
// path's contents to an outcome further down, so that what it drops there
// holds on the new path too.
#include "backend/threading.h"

#include <algorithm>

#include "backend/list_scan.h"
#include "backend/test_outcome.h"

namespace tav {

namespace {

std::size_t place_of_label(const Labels& labels, int label) {
  return labels.defined(label) ? labels.place[labels.slot(label)] : SIZE_MAX;
}

// Where the outcome goes: the branch's label, or the label right after the
// branch (-1 where none follows it).
int outcome_label(const InsnList& list, const TestOutcome& outcome) {
  if (outcome.taken) return list[outcome.branch].offset;
  std::size_t next = outcome.branch + 1;
  while (next < list.size() && is_removed(list[next])) ++next;
  return next < list.size() && list[next].mode == MODE_LABEL ? list[next].label : -1;
}

// The outcome's label of the test at `at` on a path holding `state`, where
// nothing there reads what the test wrote; -1 otherwise.
int decided_label(const InsnList& list, std::size_t at, const State& state, const Labels& labels,
                  bool routine) {
  if (!is_test_at(list, at)) return -1;
  const TestOutcome outcome = test_outcome(list, at, state, routine);
  if (!outcome.decided) return -1;
  const int label = outcome_label(list, outcome);
  const std::size_t there = place_of_label(labels, label);
  if (there == SIZE_MAX || (there >= at && there < outcome.first)) return -1;  // the test itself
  if (!unread_at(list, labels, there, outcome.writes, routine)) return -1;
  return label;
}

// Whether a branch or raw text reaches one of the labels from `at` on.
bool labels_reached(const InsnList& list, const Labels& labels, const std::vector<char>& named,
                    std::size_t at) {
  for (std::size_t i = at; i < list.size() && list[i].mode == MODE_LABEL; ++i) {
    if (!labels.defined(list[i].label)) return true;
    const std::size_t slot = labels.slot(list[i].label);
    if (named[slot] || labels.from_raw[slot]) return true;
  }
  return false;
}

// The test after the labels at `at`, which no path reaches, goes.
void drop_test(InsnList& list, std::size_t at) {
  std::size_t i = test_start(list, at);
  for (; i < list.size() && list[i].mode != MODE_BRANCH; ++i) {
    if (!is_removed(list[i])) remove_record(list[i]);
  }
  if (i < list.size()) remove_record(list[i]);
}

}  // namespace

bool thread_branch(InsnList& list, std::size_t at, const State& state, const Labels& labels,
                   bool routine) {
  Insn& branch = list[at];
  const std::size_t target = place_of_label(labels, branch.offset);
  if (target == SIZE_MAX || !state.reached) return false;
  const int label = decided_label(list, target, state, labels, routine);
  if (label < 0 || label == branch.offset) return false;
  branch.offset = label;
  return true;
}

int thread_fall(const InsnList& list, std::size_t at, const State& state, const Labels& labels,
                bool routine, FallJumps& jumps) {
  if (!state.reached) return -1;
  const int label = decided_label(list, at, state, labels, routine);
  if (label >= 0) jumps.before.emplace_back(at, label);
  return label;
}

bool finish_threading(InsnList& list, const Labels& labels, FallJumps& jumps) {
  if (jumps.before.empty()) return false;
  std::vector<char> named(labels.place.size(), 0);
  for (const Insn& insn : list) {
    if (insn.mode == MODE_BRANCH && labels.defined(insn.offset)) named[labels.slot(insn.offset)] = 1;
  }
  // A test that only the path now jumping past it reached goes.
  for (const auto& jump : jumps.before) {
    if (!labels_reached(list, labels, named, jump.first)) drop_test(list, jump.first);
  }
  // From the last: a jump put in moves only the records after it.
  std::sort(jumps.before.begin(), jumps.before.end());
  for (std::size_t j = jumps.before.size(); j-- > 0;) {
    Insn jump;
    jump.mnemonic = "BRA";
    jump.mode = MODE_BRANCH;
    jump.offset = jumps.before[j].second;
    list.insert(list.begin() + static_cast<long>(jumps.before[j].first), jump);
  }
  jumps.before.clear();
  return true;
}

}  // namespace tav
