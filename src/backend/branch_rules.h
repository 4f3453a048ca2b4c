// Peephole rules of branches, listed in the rule table beside the others.
#pragma once

#include "backend/insn.h"

namespace tav {

// I1..Ik / BRA LLj at `at`, where LLj follows the same I1..Ik (labels between
// them aside), or another BRA LLj a little further down does, and a label
// LLl comes right before those: the first copy goes and the branch goes to
// LLl (both paths run the same records into LLj).
bool shared_tail(InsnList& list, std::size_t at);

// Bcc LLm / BRA LLn / LLm: (LLm among the labels there) becomes the inverse
// branch to LLn: the jump's path is the branch's, the other falls through.
bool branch_over_jump(InsnList& list, std::size_t at);

}  // namespace tav
