// The generated assembly text: every template goes through emit(), always to
// out_file, so that every line of the output passes through one place.
//
// This is the compiler's hottest path: the output is several times the size
// of the source. So emit() neither goes through the printf machinery nor
// formats the text itself:
// - the templates use only %s, %d, %c, %0NX and %%; each template is split
//   once, at its first use, into literal pieces and conversions, and kept by
//   its address (templates are constant texts);
// - emit() only appends a record (its template's slot, then its operands)
//   to the record chunk of output_writer.h; write_records() later copies the pieces, in 16-byte
//   strides from padded copies, and the operands into the text, on the
//   writer thread when the output is large.
// compile() flushes the output when the compilation ends, by success or by
// error, so a failed compilation keeps its partial output. Any other
// conversion is a fault of the compiler itself.
#include "driver/output.h"

#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "codegen/registers.h"
#include "driver/diagnostics.h"
#include "driver/output_writer.h"

namespace tav {

std::FILE* out_file = nullptr;
std::FILE* in_file = nullptr;
std::string* emit_capture = nullptr;

namespace {

constexpr std::size_t STRIDE = 16;
constexpr std::size_t NUMBER_BYTES = 16;  // the text of any number, beside its padding
constexpr std::size_t LARGEST_TEMPLATE_ROOM = 1 << 14;

// ---- Templates -------------------------------------------------------------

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
  std::uint16_t slot = 0;        // where find_template keeps it: the records name it so
  std::string conversions;       // the conversions that take an argument, in order
#ifndef NDEBUG
  std::string original;          // to prove that the template is constant
#endif
};

std::size_t round_to_stride(std::size_t count) { return (count + STRIDE - 1) / STRIDE * STRIDE; }

bool is_known_conversion(char c) {
  return c == 's' || c == 'd' || c == 'X' || c == 'c' || c == '%';
}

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
      if (!is_known_conversion(*p)) {
        internal_error("a template holds a conversion emit() does not know");
      }
      if (width > 255) internal_error("a template pads a number too widely");
      piece.conversion = *p++;
      piece.width = static_cast<std::uint8_t>(width);
      split.room += NUMBER_BYTES + piece.width;
      if (piece.conversion != '%') split.conversions += piece.conversion;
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
// a few hundred templates). Slots never move, so records name them by slot.
constexpr std::size_t TEMPLATE_SLOTS = 1024;
std::vector<SplitTemplate> template_slots(TEMPLATE_SLOTS);
std::size_t templates_known = 0;

std::size_t template_slot(const char* format) {
  const auto address = reinterpret_cast<std::uintptr_t>(format);
  return (address ^ (address >> 10)) & (TEMPLATE_SLOTS - 1);
}

// A template not found in its first slot: further along, or split now.
__attribute__((noinline)) const SplitTemplate& find_template_slowly(const char* format) {
  std::size_t slot = template_slot(format);
  while (template_slots[slot].format != nullptr && template_slots[slot].format != format) {
    slot = (slot + 1) & (TEMPLATE_SLOTS - 1);
  }
  SplitTemplate& split = template_slots[slot];
  if (split.format == nullptr) {
    if (templates_known + 1 >= TEMPLATE_SLOTS / 2) internal_error("too many output templates");
    split = split_template(format);
    split.slot = static_cast<std::uint16_t>(slot);
    ++templates_known;
  }
  return split;
}

// Every emitted line asks for its template, so the usual case (the template
// is in its first slot) is kept small enough to be inlined.
inline const SplitTemplate& find_template(const char* format) {
  const SplitTemplate& first = template_slots[template_slot(format)];
  const SplitTemplate& split = first.format == format ? first : find_template_slowly(format);
#ifndef NDEBUG
  if (split.original != format) internal_error("an output template changed after its first use");
#endif
  return split;
}

// ---- Records ---------------------------------------------------------------
//
// A record is the slot of its split template (2 bytes), then for each
// conversion that takes an argument: a number as 4 bytes; a register name
// (which lives as long as the program) as its offset in REGISTER_NAME_TEXT
// (1 byte); any other string as COPIED_TEXT, its 4-byte length and its
// bytes. Records lie unaligned, so they are read and written with memcpy.

// Room every record may take without a further check; a record with longer
// strings (which no source of the language produces) takes the slow path.
constexpr std::size_t RECORD_ROOM = 1 << 13;
static_assert(RECORD_ROOM * 4 <= RECORD_CHUNK_BYTES, "a chunk holds several records");

constexpr std::uint8_t COPIED_TEXT = 0xFF;
constexpr std::size_t REGISTER_NAMES_END = sizeof REGISTER_NAME_TEXT - STRIDE;
static_assert(REGISTER_NAMES_END < COPIED_TEXT, "a register name's offset fits in a byte");
constexpr std::size_t LARGEST_OPERAND_HEAD = 1 + sizeof(std::uint32_t);

// The length of the register name at each offset of REGISTER_NAME_TEXT, so
// that a record's register operand is copied without measuring it again.
struct RegisterNameLengths {
  std::uint8_t at[REGISTER_NAMES_END] = {};
  constexpr RegisterNameLengths() {
    for (std::size_t offset = 0; offset < REGISTER_NAMES_END; ++offset) {
      std::size_t end = offset;
      while (REGISTER_NAME_TEXT[end] != '\0') ++end;
      at[offset] = static_cast<std::uint8_t>(end - offset);
    }
  }
};
constexpr RegisterNameLengths REGISTER_NAME_LENGTHS;

template <typename T>
void put(char*& at, T value) {
  std::memcpy(at, &value, sizeof value);
  at += sizeof value;
}

template <typename T>
T take(const char*& at) {
  T value;
  std::memcpy(&value, at, sizeof value);
  at += sizeof value;
  return value;
}

// Writes the record of `split` with `arguments` at `at`, up to `limit`;
// returns its end, or nullptr when it does not fit.
char* encode_record(const SplitTemplate& split, const EmitArgument* arguments, char* at,
                    const char* limit) {
  if (static_cast<std::size_t>(limit - at) <
      sizeof split.slot + split.conversions.size() * LARGEST_OPERAND_HEAD) {
    return nullptr;
  }
  put(at, split.slot);
  const auto registers = reinterpret_cast<std::uintptr_t>(REGISTER_NAME_TEXT);
  for (const char conversion : split.conversions) {
    const EmitArgument& argument = *arguments++;
    if (conversion != 's') {
      put(at, static_cast<std::int32_t>(argument.number));
      continue;
    }
    const char* text = argument.text;
    const std::uintptr_t offset = reinterpret_cast<std::uintptr_t>(text) - registers;
    if (offset < REGISTER_NAMES_END) {
      put(at, static_cast<std::uint8_t>(offset));
      continue;
    }
    put(at, COPIED_TEXT);
    char* const length_at = at;
    at += sizeof(std::uint32_t);
    while (*text != '\0' && at != limit) *at++ = *text++;
    if (*text != '\0') return nullptr;
    const auto length = static_cast<std::uint32_t>(at - length_at - sizeof(std::uint32_t));
    std::memcpy(length_at, &length, sizeof length);
  }
  return at;
}

// ---- Text ------------------------------------------------------------------

constexpr std::size_t TEXT_BUFFER_BYTES = 1 << 18;
char text_buffer[TEXT_BUFFER_BYTES + STRIDE];
std::size_t text_used = 0;

void write_text() {
  if (text_used != 0 && out_file != nullptr) std::fwrite(text_buffer, 1, text_used, out_file);
  text_used = 0;
}

// Makes room for `count` more bytes (and a stride beyond them).
void reserve_text(std::size_t count) {
  if (text_used + count > TEXT_BUFFER_BYTES) write_text();
}

void append_char(char c) { text_buffer[text_used++] = c; }

void append_decimal(int value) {
  text_used = static_cast<std::size_t>(write_decimal(text_buffer + text_used, value) - text_buffer);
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

// Copies `length` bytes in strides; `from` may be read, and the text
// written, up to a stride beyond.
void copy_strides(const char* from, std::size_t length) {
  char* out = text_buffer + text_used;
  for (std::size_t done = 0; done < length; done += STRIDE) std::memcpy(out + done, from + done, STRIDE);
  text_used += length;
}

// A string operand of a record: copied in strides while its bytes and a
// stride beyond lie inside the record chunk, else exactly.
void append_string(const char* from, std::size_t length, const char* readable_end) {
  if (length <= TEXT_BUFFER_BYTES / 2) {
    reserve_text(length);
    if (from + length + STRIDE <= readable_end) return copy_strides(from, length);
    std::memcpy(text_buffer + text_used, from, length);
    text_used += length;
    return;
  }
  write_text();
  std::fwrite(from, 1, length, out_file);
}

// A pending text's record: this slot, then the text's address. The texts
// live until the next compilation begins.
constexpr std::uint16_t PENDING_SLOT = 0xFFFF;
static_assert(TEMPLATE_SLOTS <= PENDING_SLOT, "a template slot is never the pending one");
std::vector<std::shared_ptr<PendingText>> pending_texts;
// A failed pending text was written: nothing after it is.
bool output_cut = false;

const char* write_pending(const char* at) {
  PendingText* const pending = take<PendingText*>(at);
  bool failed = false;
  const std::string& text = pending->wait(failed);
  append_string(text.data(), text.size(), text.data() + text.size());
  pending->drop();
  if (failed) output_cut = true;
  return at;
}

// The text of one record; returns the record's end.
const char* format_record(const char* at, const char* readable_end) {
  const auto slot = take<std::uint16_t>(at);
  if (slot == PENDING_SLOT) return write_pending(at);
  const SplitTemplate& split = template_slots[slot];
  reserve_text(split.room);
  const char* const text = split.text.get();
  for (const Piece& piece : split.pieces) {
    copy_strides(text + piece.offset, piece.length);
    switch (piece.conversion) {
      case 0: return at;
      case 's': {
        const auto head = take<std::uint8_t>(at);
        if (head != COPIED_TEXT) {
          copy_strides(REGISTER_NAME_TEXT + head, REGISTER_NAME_LENGTHS.at[head]);
          break;
        }
        const auto length = take<std::uint32_t>(at);
        append_string(at, length, readable_end);
        at += length;
        // A long operand may have filled the text: the rest must fit again.
        reserve_text(split.room);
        break;
      }
      case 'd': append_decimal(take<std::int32_t>(at)); break;
      case 'X': append_hex(static_cast<unsigned>(take<std::int32_t>(at)), piece.width); break;
      case 'c': append_char(static_cast<char>(take<std::int32_t>(at))); break;
      default: append_char('%'); break;
    }
  }
  return at;
}

}  // namespace

char* write_decimal(char* at, int value) {
  char digits[12];
  int count = 0;
  unsigned magnitude = value < 0 ? 0u - static_cast<unsigned>(value) : static_cast<unsigned>(value);
  do {
    digits[count++] = static_cast<char>('0' + magnitude % 10);
    magnitude /= 10;
  } while (magnitude != 0);
  if (value < 0) *at++ = '-';
  while (count > 0) *at++ = digits[--count];
  return at;
}

namespace {

// Numbers in captured text, formatted as format_record formats them, written
// at `at`; each returns the end of what it wrote.
char* capture_decimal(char* at, int value) { return write_decimal(at, value); }

char* capture_hex(char* at, unsigned value, int width) {
  char digits[8];
  int count = 0;
  do {
    digits[count++] = "0123456789ABCDEF"[value & 0xF];
    value >>= 4;
  } while (value != 0 && count < 8);
  for (int pad = width - count; pad > 0; --pad) *at++ = '0';
  while (count > 0) *at++ = digits[--count];
  return at;
}

// The lengths of a template's first texts, found once for its room.
constexpr std::size_t KEPT_LENGTHS = 8;

// Room for one template's text: its pieces and numbers, and its texts.
std::size_t capture_room(const SplitTemplate& split, const EmitArgument* arguments,
                         std::size_t (&lengths)[KEPT_LENGTHS]) {
  std::size_t room = split.room;
  std::size_t texts = 0;
  for (std::size_t i = 0; i < split.conversions.size(); ++i) {
    if (split.conversions[i] != 's') continue;
    const std::size_t length = std::strlen(arguments[i].text);
    if (texts < KEPT_LENGTHS) lengths[texts] = length;
    ++texts;
    room += length;
  }
  return room;
}

}  // namespace

// The formatted text of one template, appended to emit_capture: the pieces
// of its split template and its operands, without the printf machinery,
// written in place into room made for all of them at once (as much room as
// a record's text takes, and the texts).
static void capture_template(const SplitTemplate& split, const EmitArgument* arguments) {
  std::string& out = *emit_capture;
  std::size_t lengths[KEPT_LENGTHS];
  std::size_t texts = 0;
  const std::size_t start = out.size();
  out.resize(start + capture_room(split, arguments, lengths));
  char* const begin = &out[start];
  char* at = begin;
  const char* const text = split.text.get();
  for (const Piece& piece : split.pieces) {
    // The pieces are padded to strides, and the room holds them so padded.
    for (std::size_t done = 0; done < piece.length; done += STRIDE) {
      std::memcpy(at + done, text + piece.offset + done, STRIDE);
    }
    at += piece.length;
    if (piece.conversion == 0) break;
    switch (piece.conversion) {
      case 's': {
        const char* const operand = (arguments++)->text;
        const std::size_t length = texts < KEPT_LENGTHS ? lengths[texts] : std::strlen(operand);
        ++texts;
        std::memcpy(at, operand, length);
        at += length;
        break;
      }
      case 'd': at = capture_decimal(at, (arguments++)->number); break;
      case 'X': at = capture_hex(at, static_cast<unsigned>((arguments++)->number), piece.width); break;
      case 'c': *at++ = static_cast<char>((arguments++)->number); break;
      default: *at++ = '%'; break;
    }
  }
  out.resize(start + static_cast<std::size_t>(at - begin));
}

// An argument for each conversion, of its kind: a text for a %s, a number
// for the others (the compiler's own templates; a mismatch is its fault).
static void check_arguments(const SplitTemplate& split, const EmitArgument* arguments,
                            std::size_t count) {
  // As with printf, arguments beyond the template's conversions are unused
  // (one call may serve the byte and the word form of a template).
  if (count < split.conversions.size()) {
    internal_error("a template has more conversions than arguments");
  }
#ifndef NDEBUG
  for (std::size_t i = 0; i < split.conversions.size(); ++i) {
    if ((split.conversions[i] == 's') != arguments[i].is_text) {
      internal_error("a template's conversion and its argument differ in kind");
    }
  }
#else
  (void)arguments;
#endif
}

void emit_arguments(const char* format, const EmitArgument* arguments, std::size_t count) {
  if (out_file == nullptr) internal_error("output written before the output file was opened");
  const SplitTemplate& split = find_template(format);
  check_arguments(split, arguments, count);
  if (emit_capture != nullptr) return capture_template(split, arguments);
  if (record_used + RECORD_ROOM > RECORD_CHUNK_BYTES) hand_over_records();
  char* const start = record_chunk + record_used;
  char* const end = encode_record(split, arguments, start, start + RECORD_ROOM);
  if (end != nullptr) {
    record_used += static_cast<std::size_t>(end - start);
    return;
  }
  // Too long for RECORD_ROOM: encoded again into a buffer that grows until
  // it holds the record (and a stride of slack), written after everything
  // before it.
  std::vector<char> record(2 * RECORD_ROOM);
  for (;;) {
    char* const long_end =
        encode_record(split, arguments, record.data(), record.data() + record.size() - STRIDE);
    if (long_end != nullptr) {
      flush_output();
      return write_records(record.data(), static_cast<std::size_t>(long_end - record.data()));
    }
    record.resize(record.size() * 2);
  }
}

void write_records(const char* records, std::size_t size) {
  const char* at = records;
  const char* const end = records + size;
  // Strings may be read a stride beyond the records where the chunk has
  // its slack; a long record has a stride of its own.
  const char* const readable_end = end + STRIDE;
  while (at < end && !output_cut) at = format_record(at, readable_end);
  write_text();
}

void PendingText::finish(std::string text, bool failed) {
  {
    std::lock_guard<std::mutex> hold(lock_);
    text_ = std::move(text);
    failed_ = failed;
    done_ = true;
  }
  finished_.notify_all();
}

const std::string& PendingText::wait(bool& failed) {
  std::unique_lock<std::mutex> hold(lock_);
  finished_.wait(hold, [this] { return done_; });
  failed = failed_;
  return text_;
}

void PendingText::drop() {
  std::lock_guard<std::mutex> hold(lock_);
  std::string().swap(text_);
}

std::shared_ptr<PendingText> emit_pending() {
  if (out_file == nullptr) internal_error("output written before the output file was opened");
  if (emit_capture != nullptr) internal_error("a pending text inside captured text");
  auto pending = std::make_shared<PendingText>();
  pending_texts.push_back(pending);
  if (record_used + RECORD_ROOM > RECORD_CHUNK_BYTES) hand_over_records();
  char* at = record_chunk + record_used;
  put(at, PENDING_SLOT);
  put(at, pending.get());
  record_used = static_cast<std::size_t>(at - record_chunk);
  return pending;
}

void forget_pending_texts() {
  pending_texts.clear();
  output_cut = false;
}

}  // namespace tav
