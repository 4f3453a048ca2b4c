// The generated assembly text: every template is printed through emit() to
// out_file, buffered until flush_output().
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

namespace tav {

extern std::FILE* out_file;  // the open assembly output
extern std::FILE* in_file;   // the open Pascal source

// One formatted template appended to the output.
void emit(const char* format, ...) __attribute__((format(printf, 1, 2)));

// emit() of a template whose conversions are, in order, at most: a %s of
// `word` (up to eight characters packed into a number, the first in the
// lowest byte), a %s of `text`, and a %d of `number`; `text` and `number`
// are read only where the template has their conversion. The -O2 back end
// writes its instruction records so, one call per line without the
// variadic arguments.
void emit_word(const char* format, std::uint64_t word, const char* text, int number);
// emit() of a template whose one conversion is a %s of `text`, whose length
// is known (text the back end keeps as it stands).
void emit_text(const char* format, const char* text, std::size_t length);

// While not null, emit() appends its formatted text here instead of to the
// output (the -O2 back end gathers a routine's code before it is written).
extern std::string* emit_capture;

// Writes everything emit() has produced to out_file, and returns when it
// is written (the writer thread, if one was started, has ended).
void flush_output();

// Forgets what emit() has buffered (a new compilation begins).
void discard_output();

}  // namespace tav
