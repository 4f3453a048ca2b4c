// Declared constants read as numbers in the main program under -O2.
#pragma once

#include <string>

#include "backend/insn.h"
#include "symbols/symbols.h"

namespace tav {

// What the parser tells while it reads a program: a constant declared (its
// label and value), a name assigned to (by any statement, compiled by any
// generator), an `_asm` line anywhere in the file.
void note_constant(const char* label, int value);
void note_assigned(SymbolIndex symbol);
void note_asm_line();
void reset_constants();

// In the main program's list, which the compiler improves when the whole file
// has been read: a constant that no statement assigns, in a file without
// `_asm` lines, is read as its value (`SUBD LIMIT` becomes `SUBD #200`,
// `LDAB LIMIT+1` becomes `LDAB #200`), so that what follows sees a number.
void read_constants_as_numbers(InsnList& list);

}  // namespace tav
