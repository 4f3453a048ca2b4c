// Reading the program text: the main text split into statements, with the statements of
// each INCL/INCLUDE file placed right after the include line. A file is searched beside
// the file that includes it, then in each include folder in order; in each folder an
// exact name wins over a name that differs only in case. Nesting is limited, and a file
// that includes itself, directly or through others, is an error at the include line.
#pragma once

#include <string>
#include <vector>

#include "hc11asm.h"
#include "statement.h"

namespace hc11 {

constexpr int MAX_INCLUDE_DEPTH = 16;

std::vector<Statement> load_program(const std::string& text, const std::string& file_name,
                                    const AsmOptions& options);

bool read_text_file(const std::string& path, std::string& text);

}  // namespace hc11
