// Loop tests that compare with CPD instead of SUBD, so that the word they
// loaded is still in D where the body starts over with loading it: CPD takes
// a byte and a cycle more than SUBD, the reload it saves three bytes and
// five cycles on every round.
#include "backend/loop_compare.h"

#include <algorithm>
#include <vector>

#include "backend/contents.h"
#include "backend/list_scan.h"
#include "backend/mnemonic_names.h"

namespace tav {

namespace {

bool same_operand(const Insn& a, const Insn& b) {
  return a.mode == b.mode && a.operand == b.operand && a.offset == b.offset;
}

// Whether the word `load` reads is followed around the loop's back edge.
bool carried(const Insn& load) {
  Place place;
  if (!is_plain_place(load) || !place_of(load, place)) return false;
  return place.kind == 'F' || globals_carried_around_loops();
}

std::size_t next_record(const InsnList& list, std::size_t at) {
  for (++at; at < list.size() && is_removed(list[at]); ++at) {}
  return at;
}

struct Loops {
  Labels labels;
  std::vector<int> named;  // branches naming each label slot
  std::vector<unsigned> live;
  bool live_found = false;
};

// The body's labels above `branch`: reached by this branch alone, not fallen
// into, followed by a reload of the same word.
bool body_reloads(const InsnList& list, const Loops& loops, std::size_t branch, const Insn& load) {
  const int label = list[branch].offset;
  if (!loops.labels.defined(label)) return false;
  std::size_t first = loops.labels.place[loops.labels.slot(label)];
  if (first >= branch) return false;
  while (first > 0 && list[first - 1].mode == MODE_LABEL) --first;
  const std::size_t before = previous_record(list, first);
  if (before == first || !is_unconditional_jump(list[before])) return false;
  std::size_t body = first;
  for (; body < list.size() && list[body].mode == MODE_LABEL; body = next_record(list, body)) {
    if (loops.named[loops.labels.slot(list[body].label)] != (list[body].label == label ? 1 : 0)) {
      return false;
    }
  }
  return body < list.size() && list[body].mnemonic == mn::LDD && same_operand(list[body], load);
}

// Whether the way out of the loop reads D before loading it again.
bool way_out_reads_d(const InsnList& list, Loops& loops, std::size_t branch, bool routine) {
  if (d_unread_after(list, branch, 0)) return false;
  const std::size_t next = next_record(list, branch);
  if (next >= list.size() || list[next].mode != MODE_LABEL) return true;
  if (!loops.live_found) {
    loops.live = live_at_labels(list, loops.labels.lowest, loops.labels.place.size(), routine);
    loops.live_found = true;
  }
  return (loops.live[loops.labels.slot(list[next].label)] & REG_D_BITS) != 0;
}

// The labels over the numbers the list defines or branches to (the range
// the liveness is asked over: a branch to a label the list does not define
// reads what is live there as nothing), and the branches naming each.
void find_loops(const InsnList& list, Loops& loops) {
  Labels& labels = loops.labels;
  place_labels_and_targets(list, labels);
  loops.named.assign(labels.place.size(), 0);
  for (const Insn& insn : list) {
    if (insn.mode == MODE_BRANCH) ++loops.named[labels.slot(insn.offset)];
  }
}

}  // namespace

bool compare_keeping_loop_word(InsnList& list, std::size_t at) {
  if (at != 0) return false;
  Loops loops;
  bool found = false;
  const bool routine = !addresses_in_x();
  bool changed = false;
  for (std::size_t i = 0; i + 2 < list.size(); ++i) {
    const Insn& load = list[i];
    Insn& compare = list[i + 1];
    const Insn& branch = list[i + 2];
    static const Mnemonic LDD("LDD"), SUBD("SUBD");
    if (load.mnemonic != LDD || compare.mnemonic != SUBD || branch.mode != MODE_BRANCH ||
        is_unconditional_jump(branch) || !carried(load)) {
      continue;
    }
    if (!found) find_loops(list, loops);
    found = true;
    if (!body_reloads(list, loops, i + 2, load) || way_out_reads_d(list, loops, i + 2, routine)) continue;
    compare.mnemonic = "CPD";
    changed = true;
  }
  return changed;
}

}  // namespace tav
