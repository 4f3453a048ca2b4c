// The generated assembly text: every template is printed through emit(),
// one formatted write per template, to out_file.
#pragma once

#include <cstdio>

namespace tav {

extern std::FILE* out_file;  // the open assembly output
extern std::FILE* in_file;   // the open Pascal source

// One formatted write of a template to out_file.
void emit(const char* format, ...) __attribute__((format(printf, 1, 2)));

}  // namespace tav
