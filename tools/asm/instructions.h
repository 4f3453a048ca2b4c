// Encoding of machine instructions. A memory operand uses direct addressing when its
// value is known on the first pass (only symbols defined earlier in the text take part)
// and lies in $00..$FF, and the instruction has a direct form; otherwise extended. Should
// a direct operand later turn out above $FF, the instruction becomes extended for good.
// A relative branch whose target is out of range becomes a jump (BRA -> JMP, BSR -> JSR,
// Bcc -> the opposite branch over a JMP), unless branches are strict; BRSET and BRCLR
// cannot be relaxed. Indexed offsets, immediates and masks are range-checked, never cut.
#pragma once

#include "pass.h"
#include "statement.h"

namespace hc11 {

void run_instruction(const Statement& statement, StatementState& state, PassState& pass);

}  // namespace hc11
