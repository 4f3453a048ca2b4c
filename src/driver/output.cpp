// The generated assembly text: every template goes through emit(), always to
// out_file, so that every line of the output passes through one place.
//
// The templates use only %s, %d, %c and %0NX, so emit() formats them itself,
// straight into one output buffer that is written to out_file in large
// pieces: this is the compiler's hottest path, and both the general printf
// machinery and a stream write per template cost more than the rest of the
// compilation. compile() flushes the buffer when the compilation ends, by
// success or by error, so a failed compilation keeps its partial output.
// Any other conversion is a fault of the compiler itself.
#include "driver/output.h"

#include <cstdarg>
#include <cstring>

#include "driver/diagnostics.h"

namespace tav {

std::FILE* out_file = nullptr;
std::FILE* in_file = nullptr;

namespace {

constexpr std::size_t OUTPUT_BUFFER_BYTES = 1 << 16;

char output_buffer[OUTPUT_BUFFER_BYTES];
std::size_t buffered = 0;

void write_through(const char* bytes, std::size_t count) {
  if (count != 0) std::fwrite(bytes, 1, count, out_file);
}

void append(const char* bytes, std::size_t count) {
  if (buffered + count > OUTPUT_BUFFER_BYTES) {
    flush_output();
    // Only an operand longer than the whole buffer (a huge name) goes
    // straight to the stream.
    if (count > OUTPUT_BUFFER_BYTES) return write_through(bytes, count);
  }
  std::memcpy(output_buffer + buffered, bytes, count);
  buffered += count;
}

void append_char(char c) {
  if (buffered == OUTPUT_BUFFER_BYTES) flush_output();
  output_buffer[buffered++] = c;
}

void append_decimal(int value) {
  char digits[12];
  int count = 0;
  unsigned magnitude = value < 0 ? 0u - static_cast<unsigned>(value) : static_cast<unsigned>(value);
  do {
    digits[count++] = static_cast<char>('0' + magnitude % 10);
    magnitude /= 10;
  } while (magnitude != 0);
  if (value < 0) append_char('-');
  while (count > 0) append_char(digits[--count]);
}

void append_hex(unsigned value, int width) {
  char digits[8];
  int count = 0;
  do {
    digits[count++] = "0123456789ABCDEF"[value & 0xF];
    value >>= 4;
  } while (value != 0 && count < 8);
  for (int pad = width - count; pad > 0; --pad) append_char('0');
  while (count > 0) append_char(digits[--count]);
}

// Formats `format` onto the end of the output buffer.
void format_template(const char* format, va_list arguments) {
  for (const char* p = format; *p != '\0'; ++p) {
    const char* literal = p;
    while (*p != '\0' && *p != '%') ++p;
    append(literal, static_cast<std::size_t>(p - literal));
    if (*p == '\0') break;
    ++p;
    int width = 0;
    if (*p == '0') {
      for (++p; *p >= '0' && *p <= '9'; ++p) width = width * 10 + (*p - '0');
    }
    switch (*p) {
      case 's': { const char* s = va_arg(arguments, const char*); append(s, std::strlen(s)); break; }
      case 'd': append_decimal(va_arg(arguments, int)); break;
      case 'X': append_hex(va_arg(arguments, unsigned), width); break;
      case 'c': append_char(static_cast<char>(va_arg(arguments, int))); break;
      case '%': append_char('%'); break;
      default: internal_error("a template holds a conversion emit() does not know");
    }
  }
}

}  // namespace

void emit(const char* format, ...) {
  if (out_file == nullptr) internal_error("output written before the output file was opened");
  va_list arguments;
  va_start(arguments, format);
  format_template(format, arguments);
  va_end(arguments);
}

void flush_output() {
  if (out_file != nullptr) write_through(output_buffer, buffered);
  buffered = 0;
}

void discard_output() { buffered = 0; }

}  // namespace tav
