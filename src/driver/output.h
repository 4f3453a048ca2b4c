// The generated assembly text: every template is printed through emit() to
// out_file, buffered until flush_output().
#pragma once

#include <cstdint>
#include <condition_variable>
#include <cstdio>
#include <memory>
#include <mutex>
#include <string>
#include <type_traits>

namespace tav {

extern std::FILE* out_file;  // the open assembly output
extern std::FILE* in_file;   // the open Pascal source

// One argument of emit(): a text for a %s, a number for %d, %X and %c.
struct EmitArgument {
  const char* text;
  int number;
  bool is_text;
};

inline EmitArgument emit_argument(const char* text) { return {text, 0, true}; }
template <typename Number,
          typename = std::enable_if_t<std::is_integral_v<Number> || std::is_enum_v<Number>>>
EmitArgument emit_argument(Number number) {
  return {nullptr, static_cast<int>(number), false};
}

// emit() with its arguments gathered; the template must take them in order.
void emit_arguments(const char* format, const EmitArgument* arguments, std::size_t count);

// One formatted template appended to the output. The arguments are gathered
// into an array rather than passed as C variadic ones: the templates are
// the hottest path, and the array costs less to build and to read.
template <typename... Arguments>
void emit(const char* format, Arguments... arguments) {
  const EmitArgument gathered[sizeof...(Arguments) + 1] = {emit_argument(arguments)...};
  emit_arguments(format, gathered, sizeof...(Arguments));
}

// The decimal text of `value` (as %d writes it) at `at`, which has room for
// 12 characters; returns the end of what it wrote.
char* write_decimal(char* at, int value);

// While not null, emit() appends its formatted text here instead of to the
// output (the -O2 back end gathers a routine's code before it is written).
extern std::string* emit_capture;

// Text that another thread finishes later (the -O2 back end improves a
// routine's list while the compiler goes on): emit_pending() marks its place
// in the output, and the writer waits there until finish() is called. A
// text finished as `failed` is written and then nothing after it, as if the
// compilation had stopped there.
class PendingText {
 public:
  void finish(std::string text, bool failed);
  // Waits until finished; the text then stays as it is until dropped.
  const std::string& wait(bool& failed);
  void drop();  // the text is written: its memory is given back

 private:
  std::mutex lock_;
  std::condition_variable finished_;
  bool done_ = false;
  bool failed_ = false;
  std::string text_;
};

// A new pending text, its place marked in the output. The output keeps it
// until the next compilation begins; the caller must finish it.
std::shared_ptr<PendingText> emit_pending();

// Writes everything emit() has produced to out_file, and returns when it
// is written (the writer thread, if one was started, has ended).
void flush_output();

// Forgets what emit() has buffered (a new compilation begins).
void discard_output();

}  // namespace tav
