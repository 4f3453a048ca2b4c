// What the declarations of the compilation tell the -O2 passes about named
// storage: the bytes a global reserves and the value a constant's data word
// holds, by assembler name. Noted as the declarations are read.
#pragma once

#include <string>

namespace tav {

void note_global_storage(const char* name, int bytes);
void note_constant_word(const char* name, int value);
// Whether `name` is a global of this compilation; its bytes then.
bool global_storage_bytes(const std::string& name, int& bytes);
// Whether `name` is a constant of this compilation; its 16-bit value then.
bool constant_word(const std::string& name, int& value);
void reset_storage_sizes();  // a new compilation

}  // namespace tav
