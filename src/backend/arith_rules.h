// Peephole rules of the arithmetic and comparison code, listed in the rule
// table beside the others.
#pragma once

#include "backend/insn.h"

namespace tav {

// STD m / SUBD #0 (or STAB m / TSTB, CMPB #0) before a branch that reads no
// carry, STD m / TSTA before one on the sign: the compare is dropped.
bool compare_zero_after_store(InsnList& list, std::size_t at);

// STD m or LDD m, then LDAB m: TAB instead (A holds m); then LDAB m+1 where
// no branch reads its flags: dropped (B holds it).
bool byte_of_held_word(InsnList& list, std::size_t at);

// LDD m / SUBD k / Bcc LLn where m is loaded again next on either path (after
// the branch, or first thing at a later LLn): CPD k keeps m in D, so that the
// known-value rule drops the reload wherever every path into it holds m (a
// label that a later branch names is no such place).
// Works on the whole list when called at 0.
bool keep_compared_word(InsnList& list, std::size_t at);

}  // namespace tav
