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

}  // namespace tav
