// What the loop rewrites of ivs.cpp and counter_starts.cpp ask about a
// routine's list: where its labels stand, how many branches name each, and
// which registers are live at each.
#pragma once

#include <cstddef>
#include <vector>

#include "backend/contents.h"
#include "backend/insn.h"

namespace tav {

struct LoopFlow {
  Labels labels;
  std::vector<int> refs;       // by label slot: the branches naming it (a label it defines)
  std::vector<unsigned> live;  // by label slot: registers live there (found when first asked)
  bool main_program = false;
};

LoopFlow loop_flow(const InsnList& list, bool main_program);
// Registers live at the label (its number), computed for the whole list on first use.
unsigned live_at_label(const InsnList& list, LoopFlow& flow, int label);
// Whether any of `regs` may be read after record `at` (a branch back whose
// fall-through leaves the loop).
bool live_after(const InsnList& list, LoopFlow& flow, std::size_t at, unsigned regs);

// Whether the conditional branch is taken after a compare of v with k
// (CMPB, CPD, CPX, SUBD: `bits` 8 or 16): 1 or 0, -1 for a branch that
// does not follow from a compare alone (BMI, BVS, ...).
int branch_after_compare(const Mnemonic& m, unsigned v, unsigned k, int bits);

}  // namespace tav
