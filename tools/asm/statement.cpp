// Field splitting for source lines; the column-1 rule is described in statement.h.
#include "statement.h"

#include <cctype>

#include "expression.h"

namespace hc11 {
namespace {

struct DirectiveName {
  const char* name;
  Directive directive;
};

constexpr DirectiveName DIRECTIVES[] = {
    {"EQU", DIRECTIVE_EQU},      {"ORG", DIRECTIVE_ORG},         {"RMB", DIRECTIVE_RMB},
    {"DW", DIRECTIVE_WORDS},     {"FDB", DIRECTIVE_WORDS},       {"DB", DIRECTIVE_BYTES},
    {"FCB", DIRECTIVE_BYTES},    {"FCC", DIRECTIVE_FCC},         {"END", DIRECTIVE_END},
    {"INCL", DIRECTIVE_INCLUDE}, {"INCLUDE", DIRECTIVE_INCLUDE}, {"RAM", DIRECTIVE_RAM},
};

bool is_blank(char c) { return c == ' ' || c == '\t'; }

std::string to_upper(std::string_view text) {
  std::string upper;
  for (char c : text) upper += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return upper;
}

bool is_operation_name(std::string_view word) {
  return find_directive(word) != DIRECTIVE_NONE || find_instruction(word).begin != nullptr;
}

std::size_t skip_blanks(std::string_view text, std::size_t pos) {
  while (pos < text.size() && is_blank(text[pos])) ++pos;
  return pos;
}

std::size_t word_end(std::string_view text, std::size_t pos) {
  while (pos < text.size() && !is_blank(text[pos])) ++pos;
  return pos;
}

bool is_valid_label(std::string_view label) {
  if (label.empty() || !is_symbol_start(label[0])) return false;
  for (char c : label) {
    if (!is_symbol_char(c)) return false;
  }
  return true;
}

// Reads the column-1 word; returns the position where the operation field starts.
std::size_t read_label(std::string_view text, Statement& statement) {
  std::size_t end = 0;
  while (end < text.size() && !is_blank(text[end]) && text[end] != ':') ++end;
  std::string_view word = text.substr(0, end);
  bool colon = end < text.size() && text[end] == ':';
  if (!colon && is_operation_name(word)) {
    std::size_t next = skip_blanks(text, end);
    if (!is_operation_name(text.substr(next, word_end(text, next) - next))) return 0;
  }
  statement.label = std::string(word);
  if (!is_valid_label(word)) statement.error = "invalid label '" + statement.label + "'";
  return colon ? end + 1 : end;
}

}  // namespace

Directive find_directive(std::string_view word) {
  std::string upper = to_upper(word);
  for (const DirectiveName& entry : DIRECTIVES) {
    if (upper == entry.name) return entry.directive;
  }
  return DIRECTIVE_NONE;
}

Statement read_statement(std::string_view text) {
  Statement statement;
  statement.text = std::string(text);
  if (text.empty() || text[0] == '*' || text[0] == ';') return statement;
  std::size_t pos = is_blank(text[0]) ? 0 : read_label(text, statement);
  pos = skip_blanks(text, pos);
  if (pos >= text.size() || text[pos] == ';' || text[pos] == '*') return statement;
  std::size_t end = word_end(text, pos);
  statement.operation = to_upper(text.substr(pos, end - pos));
  statement.operand = std::string(text.substr(skip_blanks(text, end)));
  statement.directive = find_directive(statement.operation);
  if (statement.directive == DIRECTIVE_NONE) statement.instruction = find_instruction(statement.operation);
  return statement;
}

}  // namespace hc11
