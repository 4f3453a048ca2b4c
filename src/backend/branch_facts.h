// What a conditional branch tells on each of its ways: after a compare of a
// register that holds a variable with a known value (or a load of it), the
// way on which they were equal knows the variable's value.
#pragma once

#include "backend/contents.h"

namespace tav {

// The compare (or load) whose flags the next branch reads.
struct CompareFacts {
  bool valid = false;
  PlaceSet places;  // the memory the register held
  int width = 0;
  int constant = 0;     // the value it was compared with (0 for a load)
  unsigned reg = 0;
};

// Notes the record `at` about to be stepped from `state` when a BEQ or BNE
// follows it (any other record forgets what was noted).
void note_compare(CompareFacts& facts, const State& state, const InsnList& list, std::size_t at);
// The two ways of the branch that follows: `taken` and `fall` both start
// as the state at the branch.
void refine_branch(const CompareFacts& facts, const Insn& branch, State& taken, State& fall);

}  // namespace tav
