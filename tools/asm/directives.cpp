// One function per directive, each reading its operand field with the operand reader.
#include "directives.h"

#include <cstdio>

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

std::string hex4(int64_t value) {
  char text[8];
  std::snprintf(text, sizeof text, "$%04X", static_cast<unsigned>(value & 0xFFFF));
  return text;
}

// RMB count inside the RAM area: the label takes the area's next free byte, and the
// reservation must end within the area.
void reserve_in_ram(const Statement& statement, PassState& pass, const ExprValue& count) {
  RamArea& ram = pass.ram;
  pass.row.address = static_cast<uint16_t>(ram.location);
  if (!statement.label.empty()) define_label(pass, statement.label, ram.location, count.settled);
  if (!count.known || !check_range(pass, count, 0, 0xFFFF, "RMB count")) return;
  if (ram.location + count.value > ram.last + 1) {
    report_error(pass, "variables in RAM run past " + hex4(ram.last) + " (RAM area " + hex4(ram.start) +
                           "-" + hex4(ram.last) + ")");
    return;
  }
  ram.location += count.value;
}

// RMB count: reserves count bytes without emitting them, in the RAM area once a RAM
// directive has opened one.
void assemble_rmb(const Statement& statement, PassState& pass) {
  Cursor cursor{statement.operand};
  ExprValue count = parse_expression(cursor, expression_context(pass));
  expect_operand_end(cursor);
  if (pass.ram.active) {
    reserve_in_ram(statement, pass, count);
  } else if (count.known && check_range(pass, count, 0, MEMORY_END - pass.location, "RMB count")) {
    pass.location += count.value;
  }
}

// RAM start[,last]: opens the RAM area from start up to last (default $FFFF). Both
// must be known at once; one area per program.
void assemble_ram(const Statement& statement, PassState& pass) {
  Cursor cursor{statement.operand};
  std::vector<ExprValue> values = parse_expression_list(cursor, expression_context(pass));
  expect_operand_end(cursor);
  if (values.size() > 2) throw AsmError{"RAM takes a start address and a last address"};
  if (pass.ram.active) {
    throw AsmError{"RAM area already opened at " + hex4(pass.ram.start)};
  }
  const ExprValue last = values.size() == 2 ? values[1] : ExprValue{0xFFFF, true, true};
  for (const ExprValue& value : values) {
    if (!value.known || !value.settled) throw AsmError{"RAM needs addresses known at this line"};
    if (!check_address(pass, value)) return;
  }
  if (last.value < values[0].value) throw AsmError{"RAM area ends before it starts"};
  pass.ram = RamArea{true, values[0].value, last.value, values[0].value, pass.row.statement};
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
    case DIRECTIVE_RAM: assemble_ram(statement, pass); break;
    case DIRECTIVE_INCLUDE: break;  // the loader placed the file's statements after this one
    case DIRECTIVE_NONE: break;
  }
}

}  // namespace hc11
