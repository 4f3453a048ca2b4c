// Diagnostics: the one way every stage reports a located error or warning.
//
// A fatal error writes "line %d: %s\n" on the error stream and then throws
// CompileError, which travels up to the compilation entry; the driver turns
// it into the exit status. Nothing below the driver ever ends the process,
// so a whole compilation can also run in-process (tests, fuzzing).
#pragma once

#include <cstdio>
#include <string>

namespace tav {

// Thrown after the message has been written; `status` is the exit status.
struct CompileError {
  int status;
};

// Where diagnostics go: error_stream carries every "line %d: %s" line and
// the "error: expected %s but found %s" lines; info_stream (standard output)
// carries the banner, usage text, switch warnings, can't-open messages and the
// two argument-check lines. The driver points them at stderr and stdout.
extern std::FILE* error_stream;
extern std::FILE* info_stream;

// Writes "line %d: %s\n" with the current line number, then throws
// CompileError{1}.
[[noreturn]] void report_error(const char* message);

// Writes the same line and returns; the compilation goes on.
void report_warning(const char* message);

// Writes "error: expected %s but found %s\n" on the error stream (no line
// number); callers follow it with report_error("syntax error") when fatal.
void print_expected(const char* expected, const char* found);

// A broken invariant of the compiler itself (never the user's fault):
// "line %d: internal compiler error: %s", then CompileError{1}.
[[noreturn]] void internal_error(const char* what);

// On a thread other than the compiler's (the -O2 back end's workers), the
// messages of this thread go into `messages`, with `line` as their line
// number, until the held messages end; the compiler's thread writes them
// when it takes up the work's outcome.
class HeldMessages {
 public:
  HeldMessages(std::string& messages, int line);
  ~HeldMessages();
  HeldMessages(const HeldMessages&) = delete;
  HeldMessages& operator=(const HeldMessages&) = delete;
};

}  // namespace tav
