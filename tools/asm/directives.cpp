// One function per directive, each reading its operand field with the operand reader.
#include "directives.h"

#include "asm_error.h"
#include "operand.h"

namespace hc11 {
namespace {

constexpr int64_t MEMORY_END = 0x10000;

// EQU expression: defines the label; a value still unknown leaves it undefined this pass.
void assemble_equ(const Statement& statement, PassState& pass) {
  if (statement.label.empty()) throw AsmError{"EQU needs a label"};
  Cursor cursor{statement.operand};
  ExprValue value = parse_expression(cursor, expression_context(pass));
  expect_operand_end(cursor);
  pass.row.has_address = false;
  pass.row.has_value = true;
  pass.row.value = value.value;
  if (value.known) define_label(pass, statement.label, value.value, value.settled);
}

// ORG address: sets the location counter; a label takes the new origin.
void assemble_org(const Statement& statement, PassState& pass) {
  Cursor cursor{statement.operand};
  ExprValue origin = parse_expression(cursor, expression_context(pass));
  expect_operand_end(cursor);
  if (origin.known && check_range(pass, origin, 0, 0xFFFF, "origin")) {
    pass.location = origin.value;
    if (!pass.first_origin) pass.first_origin = static_cast<uint16_t>(origin.value);
  }
  pass.row.address = static_cast<uint16_t>(pass.location);
  if (!statement.label.empty()) define_label(pass, statement.label, pass.location, origin.settled);
}

// RMB count: reserves count bytes without emitting them.
void assemble_rmb(const Statement& statement, PassState& pass) {
  Cursor cursor{statement.operand};
  ExprValue count = parse_expression(cursor, expression_context(pass));
  expect_operand_end(cursor);
  if (count.known && check_range(pass, count, 0, MEMORY_END - pass.location, "RMB count")) {
    pass.location += count.value;
  }
}

// DW/FDB and DB/FCB: a comma list of words (high byte first) or bytes.
void assemble_data(const Statement& statement, PassState& pass, bool words) {
  Cursor cursor{statement.operand};
  std::vector<ExprValue> values = parse_expression_list(cursor, expression_context(pass));
  expect_operand_end(cursor);
  std::vector<uint8_t> bytes;
  for (const ExprValue& value : values) {
    if (words) {
      check_range(pass, value, -32768, 65535, "word value");
      bytes.push_back(static_cast<uint8_t>((value.value >> 8) & 0xFF));
    } else {
      check_range(pass, value, -128, 255, "byte value");
    }
    bytes.push_back(static_cast<uint8_t>(value.value & 0xFF));
  }
  emit_bytes(pass, bytes);
}

// FCC dtextd: the characters between two equal delimiters, e.g. "text" or /text/.
void assemble_fcc(const Statement& statement, PassState& pass) {
  const std::string& operand = statement.operand;
  if (operand.empty() || operand[0] == ';') throw AsmError{"FCC needs a delimited string"};
  std::size_t close = operand.find(operand[0], 1);
  if (close == std::string::npos) throw AsmError{std::string("FCC string has no closing ") + operand[0]};
  Cursor cursor{operand, close + 1};
  expect_operand_end(cursor);
  emit_bytes(pass,
             std::vector<uint8_t>(operand.begin() + 1, operand.begin() + static_cast<std::ptrdiff_t>(close)));
}

// END [entry]: stops the assembly; the operand is the entry address.
void assemble_end(const Statement& statement, PassState& pass) {
  pass.ended = true;
  Cursor cursor{statement.operand};
  if (!at_field_end(cursor)) {
    ExprValue entry = parse_expression(cursor, expression_context(pass));
    expect_operand_end(cursor);
    if (check_address(pass, entry)) pass.end_operand = static_cast<uint16_t>(entry.value);
  }
}

}  // namespace

void run_directive(const Statement& statement, PassState& pass) {
  switch (statement.directive) {
    case DIRECTIVE_EQU: assemble_equ(statement, pass); break;
    case DIRECTIVE_ORG: assemble_org(statement, pass); break;
    case DIRECTIVE_RMB: assemble_rmb(statement, pass); break;
    case DIRECTIVE_WORDS: assemble_data(statement, pass, true); break;
    case DIRECTIVE_BYTES: assemble_data(statement, pass, false); break;
    case DIRECTIVE_FCC: assemble_fcc(statement, pass); break;
    case DIRECTIVE_END: assemble_end(statement, pass); break;
    case DIRECTIVE_INCLUDE: break;  // the loader placed the file's statements after this one
    case DIRECTIVE_NONE: break;
  }
}

}  // namespace hc11
