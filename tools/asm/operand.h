// The operand field of instructions and data directives, read with a Cursor:
//   instruction operand -> '#' expression | [expression] ',' ('X'|'Y') | expression
//   bit operand         -> location sep ['#'] mask [sep target]
// where a bit operand's location is a direct address or an indexed operand and sep is a
// comma or blanks (BSET $10,$80 / BSET 4,X,$80 / BSET 4,X #$80 / BRSET 0,X $01 LOOP).
// After the operand only blanks or a comment may follow.
#pragma once

#include <vector>

#include "expression.h"

namespace hc11 {

enum OperandKind : uint8_t {
  OPERAND_NONE,
  OPERAND_IMMEDIATE,
  OPERAND_INDEXED_X,
  OPERAND_INDEXED_Y,
  OPERAND_ADDRESS,
};

struct Operand {
  OperandKind kind = OPERAND_NONE;
  ExprValue value;
};

struct BitOperand {
  Operand location;
  ExprValue mask;
  ExprValue target;  // BRSET/BRCLR only
};

Operand parse_operand(Cursor& cursor, const ExprContext& context);
BitOperand parse_bit_operand(Cursor& cursor, const ExprContext& context, bool with_target);

// expression-list -> expression { ',' expression }
std::vector<ExprValue> parse_expression_list(Cursor& cursor, const ExprContext& context);

// Throws unless only blanks or a comment remain.
void expect_operand_end(const Cursor& cursor);

}  // namespace hc11
