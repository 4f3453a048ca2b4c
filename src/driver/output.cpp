// The generated assembly text: one formatted write per template, always to
// out_file, so that every line of the output passes through emit().
//
// The templates use only %s, %d, %c and %0NX, so emit() formats them itself
// into a small buffer and writes it in one piece: this is the compiler's
// hottest path, and the general printf machinery cost more than the rest of
// the compilation. Any other conversion is a fault of the compiler itself.
#include "driver/output.h"

#include <cstdarg>
#include <cstring>
#include <string>

#include "driver/diagnostics.h"

namespace tav {

std::FILE* out_file = nullptr;
std::FILE* in_file = nullptr;

namespace {

// The text being formatted; grows past its inline bytes only for long
// operands (an _asm line, a long qualified name).
struct Text {
  char inline_bytes[512];
  std::string overflow;
  std::size_t length = 0;
  bool spilled = false;

  void append(const char* bytes, std::size_t count) {
    if (!spilled && length + count <= sizeof inline_bytes) {
      std::memcpy(inline_bytes + length, bytes, count);
      length += count;
      return;
    }
    if (!spilled) overflow.assign(inline_bytes, length), spilled = true;
    overflow.append(bytes, count);
  }
  const char* data() const { return spilled ? overflow.data() : inline_bytes; }
  std::size_t size() const { return spilled ? overflow.size() : length; }
};

void append_decimal(Text& text, int value) {
  char digits[12];
  int count = 0;
  unsigned magnitude = value < 0 ? 0u - static_cast<unsigned>(value) : static_cast<unsigned>(value);
  do {
    digits[count++] = static_cast<char>('0' + magnitude % 10);
    magnitude /= 10;
  } while (magnitude != 0);
  if (value < 0) text.append("-", 1);
  while (count > 0) text.append(&digits[--count], 1);
}

void append_hex(Text& text, unsigned value, int width) {
  char digits[8];
  int count = 0;
  do {
    digits[count++] = "0123456789ABCDEF"[value & 0xF];
    value >>= 4;
  } while (value != 0 && count < 8);
  for (int pad = width - count; pad > 0; --pad) text.append("0", 1);
  while (count > 0) text.append(&digits[--count], 1);
}

// Formats `format` into `text`.
void format_template(Text& text, const char* format, va_list arguments) {
  for (const char* p = format; *p != '\0'; ++p) {
    const char* literal = p;
    while (*p != '\0' && *p != '%') ++p;
    text.append(literal, static_cast<std::size_t>(p - literal));
    if (*p == '\0') break;
    ++p;
    int width = 0;
    if (*p == '0') {
      for (++p; *p >= '0' && *p <= '9'; ++p) width = width * 10 + (*p - '0');
    }
    switch (*p) {
      case 's': { const char* s = va_arg(arguments, const char*); text.append(s, std::strlen(s)); break; }
      case 'd': append_decimal(text, va_arg(arguments, int)); break;
      case 'X': append_hex(text, va_arg(arguments, unsigned), width); break;
      case 'c': { char c = static_cast<char>(va_arg(arguments, int)); text.append(&c, 1); break; }
      case '%': text.append("%", 1); break;
      default: internal_error("a template holds a conversion emit() does not know");
    }
  }
}

}  // namespace

void emit(const char* format, ...) {
  if (out_file == nullptr) internal_error("output written before the output file was opened");
  va_list arguments;
  va_start(arguments, format);
  Text text;
  format_template(text, format, arguments);
  va_end(arguments);
  std::fwrite(text.data(), 1, text.size(), out_file);
}

}  // namespace tav
