// Template cases of constants, addition, subtraction, negation, the bitwise
// and boolean operators and `not`.
//
// A binary case generates its left operand, then (unless an -O form takes
// the right operand directly as a memory or immediate operand) its right
// operand, prints the template of the size class S into the left operand's
// register and releases everything above the result. The -O forms work in
// the operation's own width: a memory operand only of the left operand's
// size class, an immediate in 8 bits only next to an 8-bit left operand.
// Reals never take an -O form: their operands are always generated into
// registers. Every case returns its size class, with TY_SIGNED when either
// operand is signed.
#include <algorithm>
#include <string>

#include "codegen/access.h"
#include "codegen/cases.h"
#include "codegen/generate.h"
#include "codegen/registers.h"
#include "codegen/templates_arith.h"
#include "driver/driver.h"
#include "driver/output.h"

namespace tav {

// register_top := constant
TypeCode generate_constant(ExprNode* node) {
  int reg = register_top;
  register_top += 2;
  if (node->op == OP_BYTECONST) {
    emit(LOAD_BYTE_CONSTANT, byte_immediate(node->value), byte_register_name(reg));
    return TY_BYTE;
  }
  emit(LOAD_CONSTANT, node->value, word_register_name(reg));
  return constant_type(node);
}

// L := L op R with the fields L R L (byte, word) or L R L L R L L R L (real)
static void emit_add_or_subtract(const SizedTemplates& forms, const OperandRegisters& operands) {
  const char* left = value_register_name(operands.left, operands.size);
  const char* right = value_register_name(operands.right, operands.size);
  const char* text = sized_template(forms, operands.size);
  if (operands.size == 5) {
    emit(text, left, right, left, left, right, left, left, right, left);
  } else {
    emit(text, left, right, left);
  }
}

// -O: A := A op variable when the right operand is a plain variable of the
// left operand's size class that the CPU can address directly.
static bool emit_memory_form(const MemoryTemplates& forms, int min_size, ExprNode* right,
                             OperandRegisters& operands) {
  int size = value_size_class(operands.left_type);
  SymbolIndex symbol = direct_operand(min_size, right, size);
  if (symbol == 0) return false;
  bool frame = (symbol_type(symbol) & TY_LOCAL) != 0;
  std::string offset = memory_operand_offset(symbol);
  const char* text = size == 4 ? (frame ? forms.word_frame : forms.word_global)
                               : (frame ? forms.byte_frame : forms.byte_global);
  const char* name = value_register_name(operands.left, size);
  emit(text, name, offset.c_str(), name);
  operands.size = size;
  operands.is_signed = value_is_signed(operands.left_type) || value_is_signed(symbol_type(symbol));
  register_top = operands.left + 2;
  return true;
}

// -O: A := A + constant as an immediate, in the operation's width: an 8-bit
// left operand and an 8-bit constant stay 8-bit, anything else is 16-bit
// (the left operand widened first). Reals take the general form.
static bool emit_add_immediate(int min_size, ExprNode* right, OperandRegisters& operands) {
  TypeCode constant = constant_type(right);
  int left_size = value_size_class(operands.left_type);
  int size = template_size(std::max({min_size, left_size, size_class(constant)}));
  if (size == 5) return false;
  widen_value(operands.left, operands.left_type, size);
  if (size == 4) {
    const char* name = word_register_name(operands.left);
    emit(ADD_IMMEDIATE, name, static_cast<int>(right->value), name);
  } else {
    const char* name = byte_register_name(operands.left);
    emit(ADD_BYTE_IMMEDIATE, name, byte_immediate(right->value), name);
  }
  operands.size = size;
  operands.is_signed = value_is_signed(operands.left_type) || value_is_signed(constant);
  register_top = operands.left + 2;
  return true;
}

// L := L + R
TypeCode generate_add(int min_size, ExprNode* node) {
  if (node->right == nullptr) return generate_node(min_size, node->left);
  OperandRegisters operands = generate_left_operand(node);
  if (optimise) {
    bool immediate = is_immediate_constant(node->right);
    if (emit_memory_form(ADD_MEMORY_TEMPLATES, min_size, node->right, operands) ||
        (immediate && emit_add_immediate(min_size, node->right, operands))) {
      return operation_type(operands);
    }
  }
  generate_right_operand(min_size, node, operands, true);
  emit_add_or_subtract(ADD_TEMPLATES, operands);
  register_top = operands.left + register_span(operands.size);
  return operation_type(operands);
}

// The single operand of a unary operator, widened to max(its class, min_size).
static int generate_unary_operand(int min_size, ExprNode* node, int& reg, TypeCode& type) {
  reg = register_top;
  type = generate_node(0, node->left);
  int size = template_size(std::max(min_size, value_size_class(type)));
  widen_value(reg, type, size);
  register_top = reg + register_span(size);
  return size;
}

// A := -A; the negation of a literal is a signed integer
static TypeCode generate_negation(int min_size, ExprNode* node) {
  int reg = 0;
  TypeCode type = 0;
  int size = generate_unary_operand(min_size, node, reg, type);
  const char* name = value_register_name(reg, size);
  const char* text = sized_template(NEGATE_TEMPLATES, size);
  if (size == 5) {
    emit(text, name, name, name, name, name, name);
  } else {
    emit(text, name, name);
  }
  return value_type(size, value_is_signed(type) || node->left->op == OP_CONST);
}

// L := L - R, or A := -A without a right operand
TypeCode generate_subtract(int min_size, ExprNode* node) {
  if (node->right == nullptr) return generate_negation(min_size, node);
  OperandRegisters operands = generate_left_operand(node);
  if (optimise && emit_memory_form(SUBTRACT_MEMORY_TEMPLATES, min_size, node->right, operands)) {
    return operation_type(operands);
  }
  generate_right_operand(min_size, node, operands, true);
  emit_add_or_subtract(SUBTRACT_TEMPLATES, operands);
  register_top = operands.left + register_span(operands.size);
  return operation_type(operands);
}

static const SizedTemplates& bitwise_templates(std::uint16_t op) {
  if (op == OP_BITAND) return BITAND_TEMPLATES;
  return op == OP_BITOR ? BITOR_TEMPLATES : BITXOR_TEMPLATES;
}

// L := L and / or / xor R, bit by bit
TypeCode generate_bitwise(int min_size, ExprNode* node) {
  OperandRegisters operands = generate_left_operand(node);
  generate_right_operand(min_size, node, operands, true);
  const char* left = value_register_name(operands.left, operands.size);
  const char* right = value_register_name(operands.right, operands.size);
  const char* text = sized_template(bitwise_templates(node->op), operands.size);
  if (operands.size == 5) {
    emit(text, left, right, right, left, left, right, right, left);
  } else if (operands.size == 4) {
    emit(text, left, right, right, left);
  } else {
    emit(text, left, right, left);
  }
  register_top = operands.left + register_span(operands.size);
  return operation_type(operands);
}

// L8 := L8 and / or / xor R8, booleans; no size test
TypeCode generate_boolean(ExprNode* node) {
  int left = register_top;
  generate_node(0, node->left);
  int right = register_top;
  generate_node(0, node->right);
  const char* text = node->op == OP_AND ? BOOLEAN_AND : node->op == OP_OR ? BOOLEAN_OR : BOOLEAN_XOR;
  const char* left_name = byte_register_name(left);
  emit(text, left_name, byte_register_name(right), left_name);
  register_top = left + 2;
  return TY_BOOLEAN;
}

// A := not A
TypeCode generate_not(int min_size, ExprNode* node) {
  int reg = 0;
  TypeCode type = 0;
  int size = generate_unary_operand(min_size, node, reg, type);
  const char* name = value_register_name(reg, size);
  const char* text = sized_template(NOT_TEMPLATES, size);
  if (size == 5) {
    emit(text, name, name, name, name);
  } else {
    emit(text, name, name);
  }
  return value_type(size, value_is_signed(type));
}

}  // namespace tav
