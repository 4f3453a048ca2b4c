// The generated assembly text: one formatted write per template, always to
// out_file, so that every line of the output passes through emit().
#include "driver/output.h"

#include <cstdarg>

#include "driver/diagnostics.h"

namespace tav {

std::FILE* out_file = nullptr;
std::FILE* in_file = nullptr;

void emit(const char* format, ...) {
  if (out_file == nullptr) internal_error("output written before the output file was opened");
  va_list arguments;
  va_start(arguments, format);
  std::vfprintf(out_file, format, arguments);
  va_end(arguments);
}

}  // namespace tav
