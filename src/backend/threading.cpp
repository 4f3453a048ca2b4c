// Jump threading on known contents. A loop is entered by a jump to its test
// at the bottom, and an `if` arm often ends in a jump back to a loop's test;
// where the path into the jump already fixes the outcome (`i := 0` before
// `while i < 32`, `moving := 1` before `while moving = 1`), the jump goes
// to the outcome instead. The contents at each jump are followed down the
// list (a label that a branch back up reaches starts with nothing known);
// every jump is looked at once, with one bounded look at its test and at
// what its outcome reads, so the rule stays linear in the list.
#include "backend/threading.h"

#include <vector>

#include "backend/branch_facts.h"
#include "backend/branch_rules.h"
#include "backend/contents.h"
#include "backend/list_scan.h"
#include "backend/test_outcome.h"
#include "backend/values.h"

namespace tav {

namespace {

struct Threader {
  InsnList* list = nullptr;
  Labels labels;
  std::vector<char> from_below;  // by label slot: a branch back up reaches it
  std::vector<State> forward;    // by label slot: what the branches down to it carry
  bool routine = false;
  // What holds on the paths that now fall into a test through a tail shared
  // with a jump's (by the slot of the first label before the test).
  std::vector<State> merged;
};

// A path falling into a test, with what holds on it (unreached: none falls in).
struct FallIn {
  std::size_t at;
  State state;
};

std::size_t place_of_label(const Labels& labels, int label) {
  return labels.defined(label) ? labels.place[labels.slot(label)] : SIZE_MAX;
}

// Whether a test follows a label anywhere (otherwise there is nothing to do).
bool any_test(const InsnList& list) {
  for (std::size_t i = 0; i < list.size(); ++i) {
    const bool run_start = list[i].mode == MODE_LABEL && (i == 0 || list[i - 1].mode != MODE_LABEL);
    if (run_start && is_test_at(list, i)) return true;
  }
  return false;
}

// Where the outcome goes: the branch's label, or the label right after the
// branch (-1 where none follows it).
int outcome_label(const InsnList& list, const TestOutcome& outcome) {
  if (outcome.taken) return list[outcome.branch].offset;
  std::size_t next = outcome.branch + 1;
  while (next < list.size() && is_removed(list[next])) ++next;
  return next < list.size() && list[next].mode == MODE_LABEL ? list[next].label : -1;
}

// Whether nothing at `label` reads what the skipped records wrote.
bool unread_at_label(const Threader& t, int label, unsigned writes) {
  const std::size_t at = place_of_label(t.labels, label);
  return at != SIZE_MAX && unread_at(*t.list, t.labels, at, writes, t.routine);
}

bool same_record(const Insn& a, const Insn& b) {
  return a.mnemonic == b.mnemonic && a.mode == b.mode && a.operand == b.operand &&
         a.offset == b.offset && a.mode != MODE_LABEL && a.mode != MODE_RAW;
}

// Whether the records before the jump end as those before the target's
// labels do: the shared-tail rule merges the two, and the fall into the
// test is decided for both.
bool tail_shared_with_target(const InsnList& list, std::size_t at, std::size_t target) {
  std::size_t before = target;
  while (before > 0 && (list[before - 1].mode == MODE_LABEL || is_removed(list[before - 1]))) --before;
  const std::size_t mine = previous_record(list, at);
  const std::size_t theirs = previous_record(list, before);
  return mine != at && theirs != before && mine != theirs && same_record(list[mine], list[theirs]);
}

// The jump's tail merged with the copy that falls into the test: the
// jump's path then falls into the test too, with what held at the jump.
bool merge_tail(Threader& t, std::size_t at, std::size_t target, const State& state) {
  InsnList& list = *t.list;
  if (!tail_shared_with_target(list, at, target) || !shared_tail(list, at)) return false;
  std::size_t first = target;
  while (first > 0 && list[first - 1].mode == MODE_LABEL) --first;
  State& merged = t.merged[t.labels.slot(list[first].label)];
  merged = meet(merged, state);
  return true;
}

bool thread_jump(Threader& t, std::size_t at, const State& state) {
  Insn& jump = (*t.list)[at];
  const std::size_t target = place_of_label(t.labels, jump.offset);
  if (target == SIZE_MAX || !is_test_at(*t.list, target)) return false;
  if (is_unconditional_jump(jump) && merge_tail(t, at, target, state)) return true;
  const TestOutcome outcome = test_outcome(*t.list, target, state, t.routine);
  if (!outcome.decided) return false;
  const int label = outcome_label(*t.list, outcome);
  if (label == jump.offset || !unread_at_label(t, label, outcome.writes)) return false;
  jump.offset = label;
  return true;
}

// What a branch carries to its label: to one further down, met with what
// the other paths carry there.
void pass_down(Threader& t, const Insn& branch, std::size_t at, const State& state) {
  const std::size_t target = place_of_label(t.labels, branch.offset);
  if (target == SIZE_MAX || target < at) return;
  State& there = t.forward[t.labels.slot(branch.offset)];
  there = meet(there, state);
}

// The state a label starts with: the path falling in and the branches down
// to it; nothing is known where a branch back up (or raw text) reaches it.
State enter_label(Threader& t, const State& falling, std::size_t slot) {
  if (t.from_below[slot] || t.labels.from_raw[slot]) return unknown_state();
  State state = meet(falling, t.forward[slot]);
  start_at_label(state);
  return state;
}

// One walk down the list, what holds followed forward only: each branch
// threaded, each fall into a test noted.
bool walk(Threader& t, std::vector<FallIn>& falls) {
  const InsnList& list = *t.list;
  bool changed = false;
  State state = unknown_state();
  CompareFacts compared;
  for (std::size_t i = 0; i < list.size(); ++i) {
    const Insn& insn = list[i];
    if (insn.mode == MODE_LABEL) {
      const bool run_start = i == 0 || list[i - 1].mode != MODE_LABEL;
      const std::size_t slot = t.labels.slot(insn.label);
      if (run_start) state = meet(state, t.merged[slot]);
      if (run_start && is_test_at(list, i)) falls.push_back(FallIn{i, state});
      state = enter_label(t, state, slot);
      continue;
    }
    if (insn.mode == MODE_BRANCH) {
      State taken = state;
      refine_branch(compared, insn, taken, state);
      if (taken.reached && thread_jump(t, i, taken)) changed = true;
      pass_down(t, insn, i, taken);
      if (is_unconditional_jump(insn)) state = State{};  // nothing falls through
      continue;
    }
    if (!is_removed(insn)) note_compare(compared, state, insn);
    if (state.reached) step(state, list, i, t.routine);
  }
  return changed;
}

void find_branches_up(Threader& t) {
  t.from_below.assign(t.labels.place.size(), 0);
  for (std::size_t i = 0; i < t.list->size(); ++i) {
    const Insn& insn = (*t.list)[i];
    const std::size_t target = insn.mode == MODE_BRANCH ? place_of_label(t.labels, insn.offset) : SIZE_MAX;
    if (target != SIZE_MAX && target <= i) t.from_below[t.labels.slot(insn.offset)] = 1;
  }
}

// Whether a branch or raw text still reaches one of the labels from `at` to `end`.
bool labels_reached(const Threader& t, const std::vector<char>& named, std::size_t at,
                    std::size_t end) {
  for (std::size_t i = at; i < end; ++i) {
    const Insn& insn = (*t.list)[i];
    if (insn.mode != MODE_LABEL) continue;
    const std::size_t slot = t.labels.slot(insn.label);
    if (named[slot] || t.labels.from_raw[slot]) return true;
  }
  return false;
}

// A test that only the path falling into it reaches: its records go, and
// its branch becomes a BRA (taken) or goes too. Where other paths reach it
// too, the falling path jumps to the outcome instead.
// The records of a test that no path reaches any more.
bool drop_unreached(Threader& t, const FallIn& fall, const std::vector<char>& named) {
  InsnList& list = *t.list;
  const TestOutcome outcome = test_outcome(list, fall.at, fall.state, t.routine);
  std::size_t end = outcome.first;
  while (end < list.size() && list[end].mode != MODE_BRANCH) ++end;
  if (end == list.size() || labels_reached(t, named, fall.at, outcome.first)) return false;
  for (std::size_t i = outcome.first; i <= end; ++i) {
    if (!is_removed(list[i])) remove_record(list[i]);
  }
  return true;
}

bool decide_fall(Threader& t, const FallIn& fall, const std::vector<char>& named) {
  InsnList& list = *t.list;
  if (!fall.state.reached) return drop_unreached(t, fall, named);
  const TestOutcome outcome = test_outcome(list, fall.at, fall.state, t.routine);
  if (!outcome.decided) return false;
  const int label = outcome_label(list, outcome);
  if (!unread_at_label(t, label, outcome.writes)) return false;
  if (labels_reached(t, named, fall.at, outcome.first)) {
    Insn jump;
    jump.mnemonic = "BRA";
    jump.mode = MODE_BRANCH;
    jump.offset = label;
    list.insert(list.begin() + static_cast<long>(fall.at), jump);
    return true;
  }
  for (std::size_t i = outcome.first; i < outcome.branch; ++i) {
    if (!is_removed(list[i])) remove_record(list[i]);
  }
  if (outcome.taken) {
    list[outcome.branch].mnemonic = "BRA";
  } else {
    remove_record(list[outcome.branch]);
  }
  return true;
}

bool decide_falls(Threader& t, const std::vector<FallIn>& falls) {
  if (falls.empty()) return false;
  std::vector<char> named(t.labels.place.size(), 0);
  for (const Insn& insn : *t.list) {
    if (insn.mode == MODE_BRANCH && t.labels.defined(insn.offset)) named[t.labels.slot(insn.offset)] = 1;
  }
  bool changed = false;
  // From the last: a jump put in moves only the records after it.
  for (std::size_t f = falls.size(); f-- > 0;) changed = decide_fall(t, falls[f], named) || changed;
  return changed;
}

}  // namespace

bool thread_jumps(InsnList& list, std::size_t at) {
  if (at != 0 || list.empty()) return false;
  Threader t;
  t.list = &list;
  t.routine = !addresses_in_x();
  t.labels = list_labels(list);
  if (!any_test(list)) return false;
  cache_operands(&list);
  find_branches_up(t);
  t.forward.assign(t.labels.place.size(), State{});
  t.merged.assign(t.labels.place.size(), State{});
  std::vector<FallIn> falls;
  bool changed = walk(t, falls);
  if (decide_falls(t, falls)) changed = true;
  cache_operands(nullptr);
  return changed;
}

}  // namespace tav
