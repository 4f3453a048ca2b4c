// What the declarations of the compilation tell the -O2 passes about named
// storage: the bytes a global reserves, by assembler name. Noted as the
// declarations are read.
#pragma once

#include <string>

namespace tav {

void note_global_storage(const char* name, int bytes);
// Whether `name` is a global of this compilation; its bytes then.
bool global_storage_bytes(const std::string& name, int& bytes);
void reset_storage_sizes();  // a new compilation

// Where a program's own globals begin in memory: its origin, or with -D the
// start of its RAM (noted when the program's prologue is written; a unit
// does not know where it will lie, so there every address may be a global's).
void note_globals_start(unsigned address);
// Whether the memory at a numeric operand (a port, or any byte) may be one
// of this compilation's globals.
bool may_be_global_address(const std::string& operand);

}  // namespace tav
