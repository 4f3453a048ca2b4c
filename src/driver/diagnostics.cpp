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

// Where this thread's messages are held, and their line (HeldMessages).
thread_local std::string* held_messages = nullptr;
thread_local int held_line = 0;

// One located message ("line %d: ...%s..."), on the error stream or held.
void write_located(const char* format, const char* message) {
  const int line = held_messages == nullptr ? static_cast<int>(line_number) : held_line;
  if (held_messages == nullptr) {
    std::fprintf(error_stream, format, line, message);
    return;
  }
  const int length = std::snprintf(nullptr, 0, format, line, message);
  if (length <= 0) return;
  std::string text(static_cast<std::size_t>(length) + 1, '\0');
  std::snprintf(&text[0], text.size(), format, line, message);
  text.pop_back();
  *held_messages += text;
}

}  // namespace

HeldMessages::HeldMessages(std::string& messages, int line) {
  held_messages = &messages;
  held_line = line;
}

HeldMessages::~HeldMessages() { held_messages = nullptr; }

void report_error(const char* message) {
  report_warning(message);
  throw CompileError{1};
}

void report_warning(const char* message) { write_located(LOCATED_LINE, message); }

void print_expected(const char* expected, const char* found) {
  std::fprintf(error_stream, EXPECTED_LINE, expected, found);
}

void internal_error(const char* what) {
  write_located(INTERNAL_LINE, what);
  throw CompileError{1};
}

}  // namespace tav
