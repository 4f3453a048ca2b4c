// Diagnostics: every located message is the one line "line %d: %s\n" on the
// error stream. A fatal error then throws CompileError{1}, which only the
// driver catches, so nothing below the driver ends the process.
#include "driver/diagnostics.h"

#include "scanner/scanner.h"

namespace tav {

std::FILE* error_stream = stderr;
std::FILE* info_stream = stdout;

namespace {

constexpr const char* LOCATED_LINE = "line %d: %s\n";
constexpr const char* EXPECTED_LINE = "error: expected %s but found %s\n";
constexpr const char* INTERNAL_LINE = "line %d: internal compiler error: %s\n";

}  // namespace

void report_error(const char* message) {
  report_warning(message);
  throw CompileError{1};
}

void report_warning(const char* message) {
  std::fprintf(error_stream, LOCATED_LINE, static_cast<int>(line_number), message);
}

void print_expected(const char* expected, const char* found) {
  std::fprintf(error_stream, EXPECTED_LINE, expected, found);
}

void internal_error(const char* what) {
  std::fprintf(error_stream, INTERNAL_LINE, static_cast<int>(line_number), what);
  throw CompileError{1};
}

}  // namespace tav
