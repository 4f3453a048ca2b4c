// The generated assembly text: every template goes through emit(), always to
// out_file, so that every line of the output passes through one place.
//
// This is the compiler's hottest path: the output is several times the size
// of the source. So emit() neither goes through the printf machinery nor
// writes to the stream per template:
// - the templates use only %s, %d, %c and %0NX; each template is split once,
//   at its first use, into literal pieces and conversions, and kept by its
//   address (templates are constant texts);
// - the pieces are copied, in 16-byte strides from padded copies, straight
//   into the output chunk (output_writer.h), written to out_file in large
//   pieces.
// compile() flushes the output when the compilation ends, by success or by
// error, so a failed compilation keeps its partial output. Any other
// conversion is a fault of the compiler itself.
#include "driver/output.h"

#include <cstdarg>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "driver/diagnostics.h"
#include "driver/output_writer.h"

namespace tav {

std::FILE* out_file = nullptr;
std::FILE* in_file = nullptr;

namespace {

constexpr std::size_t STRIDE = 16;
// Room behind the filled part of the buffer that every template may use
// without a further check: its literal text rounded up to strides, and for
// each number this much beside its padding.
constexpr std::size_t NUMBER_BYTES = 16;
constexpr std::size_t LARGEST_TEMPLATE_ROOM = OUTPUT_CHUNK_BYTES / 4;

// Makes room for `count` more bytes (at most LARGEST_TEMPLATE_ROOM).
void reserve(std::size_t count) {
  if (output_used + count > OUTPUT_CHUNK_BYTES) hand_over_output();
}

// An operand of unknown length (a register name, a label, an _asm line).
void append_string(const char* text) {
  for (;;) {
    char* out = output_chunk + output_used;
    char* const end = output_chunk + OUTPUT_CHUNK_BYTES;
    while (out != end && *text != '\0') *out++ = *text++;
    output_used = static_cast<std::size_t>(out - output_chunk);
    if (*text == '\0') return;
    hand_over_output();
  }
}

// The appenders below write into room reserved before.
void append_char(char c) { output_chunk[output_used++] = c; }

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

// A literal piece of a template and the conversion that follows it (0 after
// the last piece).
struct Piece {
  std::uint32_t offset;  // into the template's padded text
  std::uint32_t length;
  char conversion;
  std::uint8_t width;
};

struct SplitTemplate {
  const char* format = nullptr;
  std::unique_ptr<char[]> text;  // the literal pieces, each padded to a stride
  std::vector<Piece> pieces;
  std::size_t room = 0;          // what the pieces and numbers may occupy
#ifndef NDEBUG
  std::string original;          // to prove that the template is constant
#endif
};

std::size_t round_to_stride(std::size_t count) { return (count + STRIDE - 1) / STRIDE * STRIDE; }

SplitTemplate split_template(const char* format) {
  SplitTemplate split;
  split.format = format;
  std::string text;
  for (const char* p = format;;) {
    const char* literal = p;
    p = strchrnul(p, '%');
    Piece piece{static_cast<std::uint32_t>(text.size()), static_cast<std::uint32_t>(p - literal),
                0, 0};
    text.append(literal, piece.length);
    text.resize(round_to_stride(text.size()), '\0');
    split.room += round_to_stride(piece.length);
    if (*p == '%') {
      ++p;
      int width = 0;
      if (*p == '0') {
        for (++p; *p >= '0' && *p <= '9'; ++p) width = width * 10 + (*p - '0');
      }
      if (*p != 's' && *p != 'd' && *p != 'X' && *p != 'c' && *p != '%') {
        internal_error("a template holds a conversion emit() does not know");
      }
      if (width > 255) internal_error("a template pads a number too widely");
      piece.conversion = *p++;
      piece.width = static_cast<std::uint8_t>(width);
      split.room += NUMBER_BYTES + piece.width;
    }
    split.pieces.push_back(piece);
    if (piece.conversion == 0) break;
  }
  if (split.room > LARGEST_TEMPLATE_ROOM) internal_error("an output template is too long");
  text.resize(text.size() + STRIDE, '\0');
  split.text.reset(new char[text.size()]);
  std::memcpy(split.text.get(), text.data(), text.size());
#ifndef NDEBUG
  split.original = format;
#endif
  return split;
}

// The split templates, found by address (open addressing; the compiler has
// a few hundred templates).
constexpr std::size_t TEMPLATE_SLOTS = 1024;
std::vector<SplitTemplate> template_slots(TEMPLATE_SLOTS);
std::size_t templates_known = 0;

const SplitTemplate& find_template(const char* format) {
  const auto address = reinterpret_cast<std::uintptr_t>(format);
  std::size_t slot = (address ^ (address >> 10)) & (TEMPLATE_SLOTS - 1);
  while (template_slots[slot].format != nullptr && template_slots[slot].format != format) {
    slot = (slot + 1) & (TEMPLATE_SLOTS - 1);
  }
  SplitTemplate& split = template_slots[slot];
  if (split.format == nullptr) {
    if (templates_known + 1 >= TEMPLATE_SLOTS / 2) internal_error("too many output templates");
    split = split_template(format);
    ++templates_known;
  }
#ifndef NDEBUG
  if (split.original != format) internal_error("an output template changed after its first use");
#endif
  return split;
}

void copy_piece(const char* text, std::size_t length) {
  char* out = output_chunk + output_used;
  for (std::size_t done = 0; done < length; done += STRIDE) std::memcpy(out + done, text + done, STRIDE);
  output_used += length;
}

void format_template(const SplitTemplate& split, va_list arguments) {
  reserve(split.room);
  const char* const text = split.text.get();
  for (const Piece& piece : split.pieces) {
    copy_piece(text + piece.offset, piece.length);
    switch (piece.conversion) {
      case 0: return;
      case 's':
        append_string(va_arg(arguments, const char*));
        // A long operand may have filled the buffer: the rest must fit again.
        reserve(split.room);
        break;
      case 'd': append_decimal(va_arg(arguments, int)); break;
      case 'X': append_hex(va_arg(arguments, unsigned), piece.width); break;
      case 'c': append_char(static_cast<char>(va_arg(arguments, int))); break;
      default: append_char('%'); break;
    }
  }
}

}  // namespace

void emit(const char* format, ...) {
  if (out_file == nullptr) internal_error("output written before the output file was opened");
  const SplitTemplate& split = find_template(format);
  va_list arguments;
  va_start(arguments, format);
  format_template(split, arguments);
  va_end(arguments);
}

}  // namespace tav
