// The forward data flow of the register contents over a list's blocks (a
// block starts at a label or after a branch and ends at a branch or before a
// label). A block is walked again only when what holds at its start
// changed, and what holds only shrinks, so loops settle after a few visits;
// a block visited too often gives up, and nothing is known at any label then.
// Around a loop, what the globals hold is not carried: an interrupt routine
// may change them while the loop runs (a loop that polls a global must read
// it again on every round). Where no other code can run (the main program
// without interrupt routines and units) they are carried like the frame.
#include <algorithm>

#include "backend/branch_facts.h"
#include "backend/contents.h"
#include "backend/list_scan.h"

namespace tav {

namespace {

constexpr int MOST_VISITS = 8;

bool is_jump_record(const Insn& insn) {
  return insn.mode == MODE_BRANCH && is_jump_mnemonic(insn.mnemonic);
}

struct Blocks {
  std::vector<std::size_t> start;  // first record of each block, then the list's size
  std::vector<std::size_t> of_label;  // block of each label slot
};

Blocks find_blocks(const InsnList& list, const Labels& labels) {
  Blocks blocks;
  blocks.start.push_back(0);
  for (std::size_t i = 0; i < list.size(); ++i) {
    const bool label = list[i].mode == MODE_LABEL;
    if (label && blocks.start.back() != i) blocks.start.push_back(i);
    if (list[i].mode == MODE_BRANCH && i + 1 < list.size()) blocks.start.push_back(i + 1);
  }
  blocks.start.push_back(list.size());
  blocks.of_label.assign(labels.place.size(), SIZE_MAX);
  for (std::size_t b = 0; b + 1 < blocks.start.size(); ++b) {
    const Insn& first = list[blocks.start[b]];
    if (blocks.start[b] < list.size() && first.mode == MODE_LABEL) {
      blocks.of_label[labels.slot(first.label)] = b;
    }
  }
  return blocks;
}

struct Solver {
  std::vector<State> in;
  std::vector<char> dirty;
  std::size_t lowest_dirty = 0;
};

void propagate(Solver& solver, std::size_t block, const State& state) {
  State& in = solver.in[block];
  if (in.reached && meet_keeps(in, state)) return;
  meet_into(in, state);
  solver.dirty[block] = 1;
  solver.lowest_dirty = std::min(solver.lowest_dirty, block);
}

// Walks block `b` from what holds at its start and passes what holds at its
// end on to the blocks that follow.
void visit(Solver& solver, const Blocks& blocks, std::size_t b, const InsnList& list,
           const Labels& labels, bool routine) {
  State state = solver.in[b];
  if (!state.reached) return;
  const std::size_t end = blocks.start[b + 1];
  bool falls_through = true;
  CompareFacts compared;
  for (std::size_t i = blocks.start[b]; i < end; ++i) {
    const Insn& insn = list[i];
    if (insn.mode == MODE_LABEL) {
      if (labels.from_raw[labels.slot(insn.label)]) state = unknown_state();
      start_at_label(state);
      continue;
    }
    if (insn.mode == MODE_BRANCH) {
      State taken = state;
      refine_branch(compared, insn, taken, state);
      if (labels.defined(insn.offset)) {
        const std::size_t target = blocks.of_label[labels.slot(insn.offset)];
        if (target != SIZE_MAX && target <= b) {
          if (!globals_carried_around_loops()) forget_shared_memory(taken);
          propagate(solver, target, taken);
        } else if (target != SIZE_MAX) {
          propagate(solver, target, taken);
        }
      }
      falls_through = !is_jump_record(insn);
      continue;
    }
    // Only the record right before a branch may tell it something.
    if (i + 1 < list.size() && list[i + 1].mode == MODE_BRANCH) {
      if (!is_removed(insn)) note_compare(compared, state, list, i);
    } else if (!is_removed(insn)) {
      compared.valid = false;
    }
    step(state, list, i, routine);
  }
  if (falls_through && b + 2 < blocks.start.size()) propagate(solver, b + 1, state);
}

}  // namespace

std::vector<State> label_states(const InsnList& list, const Labels& labels, bool routine) {
  const Blocks blocks = find_blocks(list, labels);
  const std::size_t count = blocks.start.size() - 1;
  Solver solver;
  solver.in.assign(count, State{});
  solver.dirty.assign(count, 0);
  solver.in[0] = unknown_state();
  solver.dirty[0] = 1;
  std::vector<int> visits(count, 0);
  while (solver.lowest_dirty < count) {
    std::size_t b = solver.lowest_dirty;
    while (b < count && !solver.dirty[b]) ++b;
    if (b == count) break;
    solver.dirty[b] = 0;
    solver.lowest_dirty = b + 1;
    if (++visits[b] > MOST_VISITS) {  // not settling: assume nothing at any label
      return std::vector<State>(labels.place.size(), unknown_state());
    }
    visit(solver, blocks, b, list, labels, routine);
  }
  std::vector<State> states(labels.place.size());
  for (std::size_t slot = 0; slot < states.size(); ++slot) {
    if (blocks.of_label[slot] != SIZE_MAX) states[slot] = solver.in[blocks.of_label[slot]];
  }
  return states;
}

}  // namespace tav
