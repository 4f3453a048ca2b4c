// Operands of the template cases: the size class that picks a template, the
// plain variables an instruction can address directly under -O, and the
// generation of a binary operator's two operands.
//
// Operand registers are recorded while they are generated rather than
// derived from register_top afterwards, so that a template always names the
// registers its operands really occupy. When the two operands differ in size
// class, the narrower one is widened in place, zero- or sign-extended by its
// own signedness, so that the template of the common size class reads
// well-formed values wherever the type rules placed their conversion nodes;
// a left operand that becomes real first makes room by moving the right
// operand up one register. The operation is signed when either operand is.
#include <algorithm>
#include <string>

#include "codegen/access.h"
#include "codegen/cases.h"
#include "codegen/generate.h"
#include "codegen/registers.h"
#include "codegen/templates_convert.h"
#include "driver/diagnostics.h"
#include "driver/output.h"

namespace tav {

int template_size(int size) {
  if (size != 1 && size != 3 && size != 4 && size != 5) report_error("error: undefined type");
  return size;
}

const char* sized_template(const SizedTemplates& forms, int size) {
  if (size == 5) return forms.real;
  return size == 4 ? forms.word : forms.byte;
}

const char* value_register_name(int reg, int size) {
  if (size == 5) return real_register_name(reg);
  return size == 4 ? word_register_name(reg) : byte_register_name(reg);
}

int byte_immediate(int value) { return value & 0xFF; }

TypeCode operation_type(const OperandRegisters& operands) {
  return value_type(operands.size, operands.is_signed);
}

TypeCode constant_type(const ExprNode* constant) {
  if (constant->op == OP_BYTECONST) return TY_BYTE;
  if (constant->boolean_constant) return TY_BOOLEAN;
  return constant->signed_constant ? TY_INTEGER : TY_WORD;
}

bool is_immediate_constant(const ExprNode* node) {
  return is_constant(node) && !node->boolean_constant;
}

// A one-byte parameter's value is the low byte of its two-byte slot.
static bool is_one_byte_parameter(SymbolIndex symbol) {
  int size = size_class(symbol_type(symbol));
  return symbol_entry(symbol).is_parameter && (size == 1 || size == 3);
}

bool is_memory_operand(const ExprNode* node) {
  if (node == nullptr || node->op != OP_VAR) return false;
  if (node->left == nullptr || node->left->op != OP_EMPTY) return false;
  SymbolIndex symbol = static_cast<SymbolIndex>(node->value);
  TypeCode type = symbol_type(symbol);
  if (type & (TY_ROUTINE | TY_ARRAY)) return false;
  int size = size_class(type);
  if (size != 1 && size != 3 && size != 4) return false;
  if (!(type & TY_LOCAL)) return true;
  int offset = symbol_entry(symbol).frame_offset + (is_one_byte_parameter(symbol) ? 1 : 0);
  return offset >= 0 && offset <= MAX_INDEXED_OFFSET;
}

std::string memory_operand_offset(SymbolIndex symbol) {
  std::string text = label_name(symbol);
  if ((symbol_type(symbol) & TY_LOCAL) && is_one_byte_parameter(symbol)) text += "+1";
  return text;
}

std::string memory_operand(SymbolIndex symbol) {
  std::string text = memory_operand_offset(symbol);
  if (symbol_type(symbol) & TY_LOCAL) text += ",X";
  return text;
}

SymbolIndex direct_operand(int min_size, const ExprNode* right, int size) {
  if (!is_memory_operand(right) || min_size > size) return 0;
  SymbolIndex symbol = static_cast<SymbolIndex>(right->value);
  TypeCode type = symbol_type(symbol);
  if (size_class(type) != size) return 0;
  if (type & TY_LOCAL) check_frame_access(symbol);
  return symbol;
}

OperandRegisters generate_left_operand(ExprNode* node) {
  OperandRegisters operands{};
  operands.left = register_top;
  operands.left_type = generate_node(0, node->left);
  return operands;
}

// Moves the right operand (one or two registers) up by one register, the
// highest word first, so that a left operand becoming real gets its low word.
static void move_right_operand_up(OperandRegisters& operands) {
  int span = register_span(value_size_class(operands.right_type));
  for (int word = span - 2; word >= 0; word -= 2) {
    const char* from = word_register_name(operands.right + word);
    emit(COPY_REGISTER, from, word_register_name(operands.right + word + 2));
  }
  operands.right += 2;
  register_top += 2;
}

void generate_right_operand(int min_size, ExprNode* node, OperandRegisters& operands,
                            bool widen_right) {
  operands.right = register_top;
  operands.right_type = generate_node(0, node->right);
  operands.is_signed = value_is_signed(operands.left_type) || value_is_signed(operands.right_type);
  int left_size = value_size_class(operands.left_type);
  int right_size = value_size_class(operands.right_type);
  if (!widen_right) right_size = std::min(right_size, int{TY_WORD});
  operands.size = template_size(std::max({min_size, left_size, right_size}));
  if (left_size < operands.size) {
    if (operands.size == 5) move_right_operand_up(operands);
    widen_value(operands.left, operands.left_type, operands.size);
  }
  if (widen_right && right_size < operands.size) {
    widen_value(operands.right, operands.right_type, operands.size);
    register_top = operands.right + register_span(operands.size);
  }
}

}  // namespace tav
