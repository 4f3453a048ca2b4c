// A loop's test that keeps the word it compares in D for the loop's body.
#pragma once

#include "backend/insn.h"

namespace tav {

// The whole-list rule (at 0): LDD m / SUBD x / Bcc LLn, where LLn lies above
// (the loop's body), only this branch reaches it and its first record is
// LDD m again, becomes LDD m / CPD x / Bcc LLn when the way out does not
// read the difference: D then holds m on every path into the body, and the
// register contents drop the body's reload (m a local, or a global where
// the globals are carried around loops).
bool compare_keeping_loop_word(InsnList& list, std::size_t at);

}  // namespace tav
