// The scanner: one token per call, with one token of look-ahead kept by the
// parser in current_token.
//
// Source characters come through next_char (inside a token) or
// read_source_char (which first gives back a pushed-back character); both
// turn a carriage return directly followed by a newline into the newline (sources
// from DOS editors scan as if they had plain newlines; a lone carriage return
// stays a character of its own). The hot loops (blanks, a token's first byte,
// identifiers, digits, an operator's second character) run over the buffer
// itself and leave every carriage return, and whatever a piece boundary
// splits, to those two; the byte that ends a token there simply stays in the
// buffer instead of being pushed back. Push-back is one slot of this file rather
// than the stream's ungetc, so that the carriage-return look-ahead never
// needs a second stream push-back. Once the input has ended it stays ended.
//
// Comment lines are lines whose first character is '#'. A comment line is
// discarded whole however long it is (the user meant all of it as a comment).
// read_raw_line keeps the 255-character limit of a line read into a 256-byte
// buffer: the rest of a longer line is scanned as tokens, and that line is
// counted once, when its newline is reached. After a raw line whose newline
// was read, the next character is at a line start, so a '#' there begins a
// comment line; the newline was already counted by read_raw_line.
#include "scanner/scanner.h"

#include <cstdio>
#include <cstring>

#include "driver/diagnostics.h"
#include "symbols/symbols.h"

namespace tav {

TokenCode current_token = 0;
std::int16_t token_value = -1;
std::uint16_t line_number = 0;
int declaring = 1;
char line_buffer[LINE_BUFFER_SIZE];

namespace {

constexpr int NO_PUSHED_CHAR = -2;
constexpr int MAX_LINE_CHARS = LINE_BUFFER_SIZE - 1;

int at_line_start = 1;
int after_raw_line = 0;
int pushed_char = NO_PUSHED_CHAR;
bool input_ended = false;
// True only while nothing is pushed back, the input has not ended and no
// line-start work is pending, so that the next token's first byte may be
// looked for in the buffer itself. Whatever breaks one of these clears it;
// scan_token sets it again after the general path.
bool position_is_plain = false;

// The source is read in large pieces into a buffer of this file, so that a
// character costs a pointer step instead of a call into the stream. The
// buffer belongs to the stream it was filled from; a token asked of another
// stream starts afresh.
constexpr std::size_t SOURCE_PIECE_BYTES = 1 << 16;
unsigned char source_buffer[SOURCE_PIECE_BYTES];
const unsigned char* source_position = source_buffer;
const unsigned char* source_end = source_buffer;
std::FILE* buffered_stream = nullptr;

void forget_buffer(std::FILE* stream) {
  buffered_stream = stream;
  source_position = source_end = source_buffer;
}

// Reads the next piece of the stream (the buffered one: scan_token and
// read_raw_line see to that); false at its end.
bool refill(std::FILE* stream) {
  const std::size_t count = std::fread(source_buffer, 1, sizeof source_buffer, stream);
  source_position = source_buffer;
  source_end = source_buffer + count;
  return count != 0;
}

int next_byte(std::FILE* stream) {
  if (source_position == source_end && !refill(stream)) return EOF;
  return *source_position++;
}

// A carriage return or the end of the input, just read by next_char.
int special_char(std::FILE* stream, int c) {
  if (c == EOF) {
    input_ended = true;
    position_is_plain = false;
    return EOF;
  }
  if (source_position == source_end && !refill(stream)) return c;
  if (*source_position == '\n') {
    ++source_position;
    return '\n';
  }
  return c;
}

// The next character of a stream known to have no pushed-back character and
// not to have ended (inside a token, after a character that was not EOF).
inline int next_char(std::FILE* stream) {
  const int c = source_position != source_end ? *source_position++ : next_byte(stream);
  return c == '\r' || c == EOF ? special_char(stream, c) : c;
}

inline int read_source_char(std::FILE* stream) {
  if (pushed_char != NO_PUSHED_CHAR) {
    const int c = pushed_char;
    pushed_char = NO_PUSHED_CHAR;
    return c;
  }
  if (input_ended) return EOF;
  return next_char(stream);
}

void push_back(int c) {
  if (c == EOF) return;
  pushed_char = c;
  position_is_plain = false;
}

constexpr bool is_letter(int c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_';
}
constexpr bool is_digit(int c) { return c >= '0' && c <= '9'; }
constexpr bool is_printable_non_blank(int c) { return c >= '!' && c <= '~'; }

// Discards the rest of a comment line, up to and including its newline.
void discard_line(std::FILE* stream) {
  int c = read_source_char(stream);
  while (c != '\n' && c != EOF) c = read_source_char(stream);
}

// At a line start: skips every comment line there; returns the first other character.
int skip_comment_lines(std::FILE* stream, int c) {
  while (c == '#') {
    discard_line(stream);
    ++line_number;
    c = read_source_char(stream);
  }
  return c;
}

int first_character(std::FILE* stream) {
  if (at_line_start) {
    at_line_start = 0;
    return '\n';
  }
  const int c = read_source_char(stream);
  if (!after_raw_line) return c;
  after_raw_line = 0;
  return skip_comment_lines(stream, c);
}

// Reads the next piece of the buffered stream for a loop that runs over the
// buffer; at the end of the input it marks the input ended, as next_char
// would have on reading the end.
bool read_on(std::FILE* stream) {
  if (refill(stream)) return true;
  input_ended = true;
  position_is_plain = false;
  return false;
}

// A run of spaces and tabs is passed over in the buffer itself (indentation
// makes most of a source's bytes blanks); the byte after the run is read by
// next_char, which sees to carriage returns and the next piece.
inline void skip_spaces_in_buffer() {
  const unsigned char* p = source_position;
  while (p != source_end && (*p == ' ' || *p == '\t')) ++p;
  source_position = p;
}

int skip_blanks(std::FILE* stream, int c) {
  while (c == ' ' || c == '\t' || c == '\n') {
    if (c == '\n') {
      ++line_number;
      c = skip_comment_lines(stream, read_source_char(stream));
    } else {
      skip_spaces_in_buffer();
      c = next_char(stream);
    }
  }
  return c;
}

// The digits are read straight from the buffer; the byte after the last one
// stays there as the start of the next token (as a pushed-back character
// would: nothing reads the source in between).
TokenCode scan_number(std::FILE* stream, int c) {
  unsigned value = static_cast<unsigned>(c - '0');
  for (;;) {
    const unsigned char* p = source_position;
    for (; p != source_end && is_digit(*p); ++p) {
      value = (value * 10 + static_cast<unsigned>(*p - '0')) & 0xFFFFu;
    }
    source_position = p;
    if (p != source_end || !read_on(stream)) break;
  }
  token_value = static_cast<std::int16_t>(value);
  return TK_NUM;
}

constexpr int MAX_HEX_DIGITS = 4;
constexpr const char* HEX_TOO_LONG = "error: hexadecimal number of more than four digits";
constexpr const char* HEX_WITHOUT_DIGIT = "error: expected a hexadecimal digit after $";

// The value of a hexadecimal digit, or -1 for any other character.
constexpr int hex_digit_value(int c) {
  if (is_digit(c)) return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

// NUM = "$" hex-digit [ hex-digit [ hex-digit [ hex-digit ] ] ], after its '$'.
// A letter or digit after the last hex digit begins the next token, as after
// a decimal number.
TokenCode scan_hex_number(std::FILE* stream) {
  unsigned value = 0;
  int digits = 0;
  int c = next_char(stream);
  for (; hex_digit_value(c) >= 0; c = next_char(stream)) {
    if (++digits > MAX_HEX_DIGITS) report_error(HEX_TOO_LONG);
    value = value * 16 + static_cast<unsigned>(hex_digit_value(c));
  }
  if (digits == 0) report_error(HEX_WITHOUT_DIGIT);
  push_back(c);
  token_value = static_cast<std::int16_t>(value);
  return TK_NUM;
}

constexpr const char* CHAR_NOT_CLOSED = "error: character literal not closed";
constexpr const char* CHAR_EMPTY = "error: empty character literal";
constexpr const char* CHAR_NOT_PRINTABLE =
    "error: only a printable character may stand between quotes";
constexpr const char* CHAR_TOO_LONG = "error: more than one character between quotes";

// The end of a line or of the input inside a character literal.
constexpr bool ends_literal_line(int c) { return c == '\n' || c == EOF; }

// The closing quote of a character literal.
void expect_closing_quote(std::FILE* stream) {
  const int c = next_char(stream);
  if (c == '\'') return;
  if (ends_literal_line(c)) report_error(CHAR_NOT_CLOSED);
  report_error(CHAR_TOO_LONG);
}

// CHAR = "'" printable-character "'" | "''''", after its opening quote. Only
// the codes 32 to 126 may stand between the quotes; a quote is written twice.
TokenCode scan_char_literal(std::FILE* stream) {
  const int c = next_char(stream);
  if (ends_literal_line(c)) report_error(CHAR_NOT_CLOSED);
  if (c == '\'') {
    if (next_char(stream) != '\'') report_error(CHAR_EMPTY);
  } else if (c < ' ' || c > '~') {
    report_error(CHAR_NOT_PRINTABLE);
  }
  expect_closing_quote(stream);
  token_value = static_cast<std::int16_t>(c);
  return TK_CHAR_LITERAL;
}

SymbolIndex resolve_identifier(const NameKey& name) {
  if (declaring) {
    if (lookup_current_scope(name)) report_error("symbol redefinition");
    return lookup_declaring(name);
  }
  return lookup(name);
}

// Letters, digits and '_': the characters of an identifier after its first.
constexpr bool is_word_byte(unsigned char c) { return is_letter(c) || is_digit(c); }

struct WordBytes {
  bool table[256];
  constexpr WordBytes() : table() {
    for (int c = 0; c < 256; ++c) table[c] = is_word_byte(static_cast<unsigned char>(c));
  }
};
constexpr WordBytes WORD_BYTES;

// The name is hashed for the symbol table as it is copied.
TokenCode scan_identifier(std::FILE* stream, int c) {
  int length = 0;
  line_buffer[length++] = static_cast<char>(c);
  std::uint32_t hash = name_hash_step(NAME_HASH_START, static_cast<unsigned char>(c));
  // The rest straight from the buffer, up to the first other byte, the end
  // of the buffer (then the next piece) or the longest identifier.
  for (;;) {
    const unsigned char* p = source_position;
    const std::ptrdiff_t room = MAX_LINE_CHARS - length;
    const unsigned char* stop = source_end - p < room ? source_end : p + room;
    for (; p != stop && WORD_BYTES.table[*p]; ++p) {
      hash = name_hash_step(hash, *p);
      line_buffer[length++] = static_cast<char>(*p);
    }
    source_position = p;
    if (p != stop || length == MAX_LINE_CHARS || !read_on(stream)) break;
  }
  line_buffer[length] = '\0';
  // Ended at another byte (it stays in the buffer) or at the end of the
  // input, unless the longest identifier was reached.
  if (length == MAX_LINE_CHARS) {
    c = next_char(stream);
    if (is_letter(c) || is_digit(c)) report_error("compiler error");
    push_back(c);
  }
  const std::uint32_t size = static_cast<std::uint32_t>(length);
  const NameKey name{line_buffer, size, hash, padded_name_head(line_buffer, size)};
  SymbolIndex index = resolve_identifier(name);
  if (index == 0) index = insert(TK_IDENT, name);
  token_value = static_cast<std::int16_t>(index);
  return symbol_entry(index).token;
}

// What the search found for an operator spelling (a printable first
// character and the character after it, or the end of the input): the
// entry, and whether it spans both characters. Kept while the symbol table's
// operator entries stay as they are, since every operator is searched for at
// each of its uses and no source can declare or hide one.
struct OperatorMatch {
  std::uint64_t version = 0;  // operator_entries_version() when found; 0 = none
  SymbolIndex index = 0;
  TokenCode token = 0;  // the token the spelling scans as
  bool both = false;
};
constexpr int FIRST_PRINTABLE = '!';
constexpr int PRINTABLE_COUNT = '~' - '!' + 1;
constexpr int FOLLOWER_COUNT = 257;  // EOF, then every byte
OperatorMatch operator_matches[PRINTABLE_COUNT][FOLLOWER_COUNT];

OperatorMatch search_operator(int c, int second) {
  line_buffer[0] = static_cast<char>(c);
  line_buffer[1] = '\0';
  OperatorMatch match;
  if (second != EOF && second != '\0') {
    line_buffer[1] = static_cast<char>(second);
    line_buffer[2] = '\0';
    match.index = lookup(line_buffer);
    match.both = match.index != 0;
  }
  if (match.index == 0) {
    line_buffer[1] = '\0';
    match.index = lookup(line_buffer);
  }
  return match;
}

// The second character is looked at in the buffer where it can be (not a
// carriage return, which may stand for a newline), and is only taken when the
// operator spans it; elsewhere it is read and pushed back.
TokenCode scan_operator(std::FILE* stream, int c) {
  const bool in_buffer = source_position != source_end && *source_position != '\r';
  const int second = in_buffer ? *source_position : read_source_char(stream);
  OperatorMatch& known = operator_matches[c - FIRST_PRINTABLE][second - EOF];
  const std::uint64_t version = operator_entries_version();
  if (known.version != version) {
    known = search_operator(c, second);
    known.version = version;
    known.token = known.index ? symbol_entry(known.index).token : static_cast<TokenCode>(c);
  }
  line_buffer[0] = static_cast<char>(c);
  line_buffer[1] = known.both ? static_cast<char>(second) : '\0';
  line_buffer[2] = '\0';
  if (known.both && in_buffer) ++source_position;
  if (!known.both && !in_buffer) push_back(second);
  token_value = -1;
  return known.token;
}

// A character that begins no token: end of input, a control character or a
// byte from 0x80 up (which gets a code of its own above every token code).
TokenCode scan_other(int c) {
  token_value = -1;
  if (c == EOF) return TK_EOF;
  if (c >= 0x80) return static_cast<TokenCode>(HIGH_BYTE_TOKEN_BASE + c);
  return static_cast<TokenCode>(c);
}

}  // namespace

void init_scanner() { line_number = 0; }

void reset_scanner() {
  current_token = 0;
  token_value = -1;
  line_number = 0;
  declaring = 1;
  std::memset(line_buffer, 0, sizeof line_buffer);
  at_line_start = 1;
  after_raw_line = 0;
  pushed_char = NO_PUSHED_CHAR;
  input_ended = false;
  position_is_plain = false;
  forget_buffer(nullptr);
}

// How the search for a token's first byte treats each byte in the buffer.
enum class StartClass : unsigned char { TOKEN, BLANK, NEWLINE, SLOW };

struct StartClasses {
  StartClass table[256];
  constexpr StartClasses() : table() {
    for (int c = 0; c < 256; ++c) table[c] = StartClass::TOKEN;
    table[static_cast<unsigned char>(' ')] = StartClass::BLANK;
    table[static_cast<unsigned char>('\t')] = StartClass::BLANK;
    table[static_cast<unsigned char>('\n')] = StartClass::NEWLINE;
    table[static_cast<unsigned char>('\r')] = StartClass::SLOW;  // maybe half of a CR LF
  }
};
constexpr StartClasses START_CLASSES;

// The first byte of the next token found in the buffer itself, past blanks
// and newlines (each counted); -1 where the general path must go on from
// source_position: a carriage return, a newline before a '#' or at the end
// of the buffer, or the end of the buffer. Only called while
// position_is_plain.
int token_start_in_buffer() {
  const unsigned char* p = source_position;
  const unsigned char* const end = source_end;
  for (; p != end; ++p) {
    const StartClass kind = START_CLASSES.table[*p];
    if (kind == StartClass::BLANK) continue;
    if (kind == StartClass::TOKEN) {
      source_position = p + 1;
      return *p;
    }
    if (kind == StartClass::SLOW || p + 1 == end || p[1] == '#') break;
    ++line_number;
  }
  source_position = p;
  return -1;
}

// The first character of the next token by the general path.
int token_start(std::FILE* stream) {
  const int c = skip_blanks(stream, first_character(stream));
  position_is_plain =
      pushed_char == NO_PUSHED_CHAR && !at_line_start && !after_raw_line && !input_ended;
  return c;
}

TokenCode scan_token(std::FILE* stream) {
  if (stream != buffered_stream) forget_buffer(stream);
  int c = position_is_plain ? token_start_in_buffer() : -1;
  if (c < 0) c = token_start(stream);
  if (is_digit(c)) return scan_number(stream, c);
  if (is_letter(c)) return scan_identifier(stream, c);
  if (!is_printable_non_blank(c)) return scan_other(c);
  if (c == '$') return scan_hex_number(stream);
  if (c == '\'') return scan_char_literal(stream);
  return scan_operator(stream, c);
}

char* read_raw_line(std::FILE* stream) {
  if (stream != buffered_stream) forget_buffer(stream);
  int length = 0;
  int c = 0;
  while (length < MAX_LINE_CHARS && (c = read_source_char(stream)) != EOF) {
    line_buffer[length++] = static_cast<char>(c);
    if (c == '\n') break;
  }
  line_buffer[length] = '\0';
  // An empty result still reads as empty from its second character on.
  if (length == 0) line_buffer[1] = '\0';
  const bool line_finished = length < MAX_LINE_CHARS || line_buffer[length - 1] == '\n';
  if (line_finished) ++line_number;
  after_raw_line = length > 0 && line_buffer[length - 1] == '\n';
  if (after_raw_line) position_is_plain = false;
  return line_buffer;
}

}  // namespace tav
