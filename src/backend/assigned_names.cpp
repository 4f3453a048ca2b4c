// The names a source text may assign, found before it is compiled: every name
// followed (past blanks, line ends and comment lines) by ":=" or "[", and
// whether an `_asm` line occurs. It over-approximates on purpose (a local of
// the same name, an array element read): a constant counts as constant only
// where no text of the file can write it.
#include "backend/assigned_names.h"

#include <cctype>

namespace tav {

namespace {

bool name_start(char c) { return std::isalpha(static_cast<unsigned char>(c)) || c == '_'; }
bool name_char(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; }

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

AssignedNames find_assigned_names(const std::string& text) {
  AssignedNames found;
  std::size_t at = 0;
  if (!text.empty() && text[0] == '#') at = skip_comment_line(text, 0);
  while (at < text.size()) {
    const char c = text[at];
    if (c == '\n') {
      at = next_significant(text, at);
    } else if (c == '\'') {
      at = skip_character_literal(text, at);
    } else if (std::isdigit(static_cast<unsigned char>(c)) || c == '$') {
      ++at;
      while (at < text.size() && name_char(text[at])) ++at;
    } else if (name_start(c)) {
      const std::size_t start = at;
      while (at < text.size() && name_char(text[at])) ++at;
      std::string name = text.substr(start, at - start);
      if (name == "_asm") {
        found.asm_line = true;
        at = skip_comment_line(text, at);  // the rest of the line is assembler text
        continue;
      }
      const std::size_t next = next_significant(text, at);
      const bool assigned = next < text.size() &&
                            (text[next] == '[' || (text[next] == ':' && next + 1 < text.size() &&
                                                   text[next + 1] == '='));
      if (assigned) found.names.insert(std::move(name));
    } else {
      ++at;
    }
  }
  return found;
}

}  // namespace tav
