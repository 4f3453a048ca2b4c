// Declared constants read as numbers in the main program under -O2.
#pragma once

#include <memory>
#include <string>

#include "backend/insn.h"
#include "symbols/symbols.h"

namespace tav {

// What the parser tells while it reads a program: a constant declared (its
// label and value), a name assigned to (by any statement, compiled by any
// generator), an `_asm` line anywhere in the file.
void note_constant(const char* label, const char* name, int value);
void note_assigned(SymbolIndex symbol);
void note_asm_line();
void reset_constants();
// The source text, looked at before it is compiled (the names it may assign).
void note_source_text(const std::string& text);

// What the parser has told so far, as it stands when a list is handed over
// (the list may be improved on another thread while the parser goes on).
struct ConstantNotes;
std::shared_ptr<const ConstantNotes> constant_notes();

// A constant that no statement assigns, in a file without `_asm` lines, is
// read as its value (`SUBD LIMIT` becomes `SUBD #200`, `LDAB LIMIT+1`
// becomes `LDAB #200`), so that what follows sees a number.
// `whole_file_parsed`: the list is the main program's, improved after the
// parser has seen every statement; otherwise the source text decides.
void read_constants_as_numbers(InsnList& list, bool whole_file_parsed, const ConstantNotes& notes);

}  // namespace tav
