// The names a source text may assign, found before it is compiled: every name
// followed (past blanks, line ends and comment lines) by ":=" or "[", and
// whether an `_asm` line occurs. It over-approximates on purpose (a local of
// the same name, an array element read): a constant counts as constant only
// where no text of the file can write it.
#include "backend/assigned_names.h"

#include <string_view>
#include <unordered_set>

namespace tav {

namespace {

// Character classes by table: the pre-scan reads every byte of the source.
struct CharClasses {
  bool name_start[256] = {};
  bool name_char[256] = {};
  bool number_start[256] = {};
  CharClasses() {
    for (int c = 0; c < 256; ++c) {
      const bool letter = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
      const bool digit = c >= '0' && c <= '9';
      name_start[c] = letter || c == '_';
      name_char[c] = letter || digit || c == '_';
      number_start[c] = digit || c == '$';
    }
  }
};
const CharClasses CLASSES;

bool name_start(char c) { return CLASSES.name_start[static_cast<unsigned char>(c)]; }
bool name_char(char c) { return CLASSES.name_char[static_cast<unsigned char>(c)]; }

// A line that begins with '#' is a comment, whatever it holds.
std::size_t skip_comment_line(const std::string& text, std::size_t at) {
  while (at < text.size() && text[at] != '\n') ++at;
  return at;
}

// The next character that is not a blank, a line end or inside a comment line.
std::size_t next_significant(const std::string& text, std::size_t at) {
  while (at < text.size()) {
    const char c = text[at];
    if (c == '\n') {
      ++at;
      if (at < text.size() && text[at] == '#') at = skip_comment_line(text, at);
    } else if (c == ' ' || c == '\t' || c == '\r' || c == '\f' || c == '\v') {
      ++at;
    } else {
      break;
    }
  }
  return at;
}

// Past a character literal opened at `at` (a doubled quote stands for one).
std::size_t skip_character_literal(const std::string& text, std::size_t at) {
  ++at;
  while (at < text.size() && text[at] != '\n') {
    if (text[at] == '\'') {
      if (at + 1 < text.size() && text[at + 1] == '\'') {
        at += 2;
        continue;
      }
      return at + 1;
    }
    ++at;
  }
  return at;
}

}  // namespace

namespace {

// Whether the name that ends at `at` is followed by ":=" or "[".
bool followed_by_assignment(const std::string& text, std::size_t at) {
  const std::size_t next = next_significant(text, at);
  return next < text.size() &&
         (text[next] == '[' ||
          (text[next] == ':' && next + 1 < text.size() && text[next + 1] == '='));
}

}  // namespace

AssignedNames find_assigned_names(const std::string& text) {
  AssignedNames found;
  // The names already kept, as views into `text`: a name assigned on many
  // lines is copied into `found` once.
  std::unordered_set<std::string_view> kept;
  std::size_t at = 0;
  if (!text.empty() && text[0] == '#') at = skip_comment_line(text, 0);
  while (at < text.size()) {
    const char c = text[at];
    if (c == '\n') {
      at = next_significant(text, at);
    } else if (c == '\'') {
      at = skip_character_literal(text, at);
    } else if (CLASSES.number_start[static_cast<unsigned char>(c)]) {
      ++at;
      while (at < text.size() && name_char(text[at])) ++at;
    } else if (name_start(c)) {
      const std::size_t start = at;
      while (at < text.size() && name_char(text[at])) ++at;
      const std::string_view name(text.data() + start, at - start);
      if (name == "_asm") {
        found.asm_line = true;
        at = skip_comment_line(text, at);  // the rest of the line is assembler text
        continue;
      }
      if (followed_by_assignment(text, at) && kept.insert(name).second) {
        found.names.emplace(name);
      }
    } else {
      ++at;
    }
  }
  return found;
}

}  // namespace tav
