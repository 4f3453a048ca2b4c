// Operand syntax on top of the expression reader. Indexed operands are recognised by a
// comma followed by the register letter and then anything that cannot continue a name,
// so "BSET 4,X,$80" is indexed while "BSET $10,$80" is a direct address and a mask.
#include "operand.h"

#include <cctype>
#include <string>

#include "asm_error.h"

namespace hc11 {
namespace {

bool is_blank(char c) { return c == ' ' || c == '\t'; }

// Reads ",X" or ",Y"; returns 'X', 'Y' or 0 (nothing read).
char accept_index_register(Cursor& cursor) {
  if (peek(cursor) != ',') return 0;
  char reg = static_cast<char>(std::toupper(static_cast<unsigned char>(peek(cursor, 1))));
  if ((reg != 'X' && reg != 'Y') || is_symbol_char(peek(cursor, 2))) return 0;
  cursor.pos += 2;
  return reg;
}

// location -> [expression] ',' ('X'|'Y') | expression
Operand parse_location(Cursor& cursor, const ExprContext& context) {
  Operand operand;
  bool bare_index = peek(cursor) == ',';
  if (!bare_index) operand.value = parse_expression(cursor, context);
  char reg = accept_index_register(cursor);
  if (bare_index && !reg) throw AsmError{"expected X or Y after ','"};
  operand.kind = reg == 'X' ? OPERAND_INDEXED_X : reg == 'Y' ? OPERAND_INDEXED_Y : OPERAND_ADDRESS;
  return operand;
}

// sep -> blanks | [blanks] ',' [blanks]
void skip_separator(Cursor& cursor) {
  std::size_t start = cursor.pos;
  while (is_blank(peek(cursor))) ++cursor.pos;
  if (peek(cursor) == ',') ++cursor.pos;
  while (is_blank(peek(cursor))) ++cursor.pos;
  if (cursor.pos == start || peek(cursor) == '\0' || peek(cursor) == ';') {
    throw AsmError{"missing field in bit operand"};
  }
}

}  // namespace

Operand parse_operand(Cursor& cursor, const ExprContext& context) {
  if (at_field_end(cursor)) return {};
  if (peek(cursor) == '#') {
    ++cursor.pos;
    return {OPERAND_IMMEDIATE, parse_expression(cursor, context)};
  }
  Operand operand = parse_location(cursor, context);
  if (peek(cursor) == ',') throw AsmError{"expected X or Y after ','"};
  return operand;
}

BitOperand parse_bit_operand(Cursor& cursor, const ExprContext& context, bool with_target) {
  if (at_field_end(cursor)) throw AsmError{"missing operand"};
  if (peek(cursor) == '#') throw AsmError{"bit instructions take a direct or indexed address"};
  BitOperand operand;
  operand.location = parse_location(cursor, context);
  skip_separator(cursor);
  if (peek(cursor) == '#') ++cursor.pos;
  operand.mask = parse_expression(cursor, context);
  if (with_target) {
    skip_separator(cursor);
    operand.target = parse_expression(cursor, context);
  }
  return operand;
}

std::vector<ExprValue> parse_expression_list(Cursor& cursor, const ExprContext& context) {
  if (at_field_end(cursor)) throw AsmError{"missing operand"};
  std::vector<ExprValue> values{parse_expression(cursor, context)};
  while (peek(cursor) == ',') {
    ++cursor.pos;
    values.push_back(parse_expression(cursor, context));
  }
  return values;
}

void expect_operand_end(const Cursor& cursor) {
  if (at_field_end(cursor)) return;
  std::size_t end = cursor.pos;
  while (end < cursor.text.size() && !is_blank(cursor.text[end])) ++end;
  throw AsmError{"unexpected '" + std::string(cursor.text.substr(cursor.pos, end - cursor.pos)) +
                 "' in operand"};
}

}  // namespace hc11
