// Template cases of multiplication, `div`, `mod` and `/`.
//
// Byte and word multiplication and unsigned integer division use the given
// templates: MUL, a 16-round shift-and-add loop, and IDIV; signed `div` and
// `mod` divide the magnitudes with IDIV and set the sign afterwards, so that
// they truncate toward zero. Under -O a constant or a directly addressable
// variable is multiplied without being generated first, in the operation's
// own width. Reals (signed 16.16 fixed point) are multiplied and
// divided by magnitude: the result's sign goes to BP, both operands are made
// positive, an unsigned loop computes the magnitude in the left operand's
// registers, and the sign is applied at the end (a negative product rounded
// down, as the middle bits of the two's-complement product are). The loops
// keep their round counter and four-byte work area on the stack, so they
// need no registers beyond their operands'.
#include <algorithm>
#include <string>

#include "codegen/access.h"
#include "codegen/cases.h"
#include "codegen/registers.h"
#include "codegen/templates_muldiv.h"
#include "driver/diagnostics.h"
#include "driver/driver.h"
#include "driver/output.h"

namespace tav {

namespace {

// Label numbers one real multiplication or division takes: two sign
// corrections of the operands, the loop and its inner label, the result's sign.
constexpr int REAL_LOOP_LABELS = 5;
// Rounds of the real loops: one per multiplier bit; one per bit of the
// dividend shifted left by 16.
constexpr int REAL_MULTIPLY_ROUNDS = 32;
constexpr int REAL_DIVIDE_ROUNDS = 48;

// The 16-round loop through the register C, after its first two lines
// (`load`: the constant or variable stored into C, then the loop).
void emit_word_multiply_through(const char* text, const char* load, int left_reg, int right_reg) {
  const char* left = word_register_name(left_reg);
  const char* c = word_register_name(right_reg);
  int n = label_counter;
  emit(text, load, c, left, left, n, c, c, n + 1, left, left, n + 1, n, left, c);
  label_counter += 2;
}

// -O: L := L * constant in the operation's width: 8-bit MUL for an 8-bit left
// operand and an 8-bit constant, otherwise the 16-bit loop through C (the
// left operand widened first). Reals take the general form.
bool emit_multiply_constant(int min_size, ExprNode* right, OperandRegisters& operands) {
  TypeCode constant = constant_type(right);
  int left_size = value_size_class(operands.left_type);
  int size = template_size(std::max({min_size, left_size, size_class(constant)}));
  if (size == 5) return false;
  widen_value(operands.left, operands.left_type, size);
  int n = label_counter;
  if (size == 4) {
    const char* left = word_register_name(operands.left);
    const char* c = word_register_name(register_top);
    emit(MULTIPLY_CONSTANT, static_cast<int>(right->value), c, left, left, n, c, c, n + 1, left,
         left, n + 1, n, left, c);
  } else {
    const char* left = byte_register_name(operands.left);
    emit(MULTIPLY_BYTE_CONSTANT, left, byte_immediate(right->value), left);
  }
  label_counter += 2;
  operands.size = size;
  operands.is_signed = value_is_signed(operands.left_type) || value_is_signed(constant);
  register_top = operands.left + 2;
  return true;
}

// -O: L := L * variable addressed directly (a variable of the left operand's
// size class only)
bool emit_multiply_memory(int min_size, ExprNode* right, OperandRegisters& operands) {
  int size = value_size_class(operands.left_type);
  SymbolIndex symbol = direct_operand(min_size, right, size);
  if (symbol == 0) return false;
  bool frame = (symbol_type(symbol) & TY_LOCAL) != 0;
  std::string offset = memory_operand_offset(symbol);
  const MemoryTemplates& forms = MULTIPLY_MEMORY_TEMPLATES;
  if (size == 4) {
    emit_word_multiply_through(frame ? forms.word_frame : forms.word_global, offset.c_str(),
                               operands.left, register_top);
  } else {
    const char* left = byte_register_name(operands.left);
    emit(frame ? forms.byte_frame : forms.byte_global, left, offset.c_str(), left);
    label_counter += 2;
  }
  operands.size = size;
  operands.is_signed = value_is_signed(operands.left_type) || value_is_signed(symbol_type(symbol));
  register_top = operands.left + 2;
  return true;
}

// BP := sign of the result; L := |L|; R := |R| (labels n, n+1)
void emit_real_magnitudes(const char* left, const char* right, int n) {
  emit(REAL_RESULT_SIGN, left, right);
  emit(REAL_NEGATE_IF_NEGATIVE, left, n, left, left, left, left, left, left, n);
  emit(REAL_NEGATE_IF_NEGATIVE, right, n + 1, right, right, right, right, right, right, n + 1);
}

// L := -L when the sign in BP is negative (label n)
void emit_real_sign(const char* left, int n) {
  emit(REAL_NEGATE_IF_NEGATIVE, "BP", n, left, left, left, left, left, left, n);
}

// L := L * R, reals: the middle 32 bits of the 64-bit two's-complement
// product, so that a negative product is rounded toward minus infinity
void emit_real_multiply(const OperandRegisters& operands) {
  const char* left = real_register_name(operands.left);
  const char* right = real_register_name(operands.right);
  int n = label_counter;
  label_counter += REAL_LOOP_LABELS;
  emit_real_magnitudes(left, right, n);
  emit(REAL_WORK_AREA, REAL_MULTIPLY_ROUNDS);
  emit(REAL_MULTIPLY_LOOP, n + 2, right, n + 3, left, left, left, n + 3, right, right, right, right,
       n + 2);
  emit(REAL_MULTIPLY_RESULT, left, right, left);
  emit("%s", REAL_DROP_WORK_AREA);
  emit(REAL_PRODUCT_SIGN, n + 4, right, left, left, left, left, left, left, left, left, n + 4);
}

// L := L / R, reals: (L * 65536) / R, truncated toward zero
void emit_real_divide(const OperandRegisters& operands) {
  const char* left = real_register_name(operands.left);
  const char* right = real_register_name(operands.right);
  int n = label_counter;
  label_counter += REAL_LOOP_LABELS;
  emit_real_magnitudes(left, right, n);
  emit(REAL_WORK_AREA, REAL_DIVIDE_ROUNDS);
  emit(REAL_DIVIDE_LOOP, n + 2, left, left, left, left, right, right, right, n + 3, right, right,
       right, left, n + 3, n + 2);
  emit("%s", REAL_DROP_WORK_AREA);
  emit_real_sign(left, n + 4);
}

}  // namespace

// L := L * R
TypeCode generate_multiply(int min_size, ExprNode* node) {
  OperandRegisters operands = generate_left_operand(node);
  if (optimise) {
    bool done = is_immediate_constant(node->right)
                    ? emit_multiply_constant(min_size, node->right, operands)
                    : emit_multiply_memory(min_size, node->right, operands);
    if (done) return operation_type(operands);
  }
  generate_right_operand(min_size, node, operands, true);
  int n = label_counter;
  if (operands.size == 5) {
    emit_real_multiply(operands);
  } else if (operands.size == 4) {
    const char* left = word_register_name(operands.left);
    const char* right = word_register_name(operands.right);
    emit(MULTIPLY_WORD, left, left, n, right, right, n + 1, left, left, n + 1, n, left, right);
    label_counter += 2;
  } else {
    const char* left = byte_register_name(operands.left);
    emit(MULTIPLY_BYTE, byte_register_name(operands.right), left, left);
    label_counter += 2;
  }
  register_top = operands.left + register_span(operands.size);
  return operation_type(operands);
}

namespace {

// L := L div R or L := L mod R, unsigned IDIV; the 8-bit quotient is stored
// as a word, the 8-bit remainder as a byte
void emit_unsigned_div_mod(bool is_div, const OperandRegisters& operands) {
  const DivisionTemplates& forms = is_div ? DIV_TEMPLATES : MOD_TEMPLATES;
  if (operands.size == 4) {
    const char* left = word_register_name(operands.left);
    emit(forms.word, left, word_register_name(operands.right), left);
    return;
  }
  const char* left8 = byte_register_name(operands.left);
  const char* result = is_div ? word_register_name(operands.left) : left8;
  emit(forms.byte, byte_register_name(operands.right), left8, result);
}

// L := L div R or L := L mod R, signed, truncated toward zero (labels n..n+2).
// 8-bit operands are first sign-extended: the result's low byte is the
// 8-bit result.
void emit_signed_div_mod(bool is_div, const OperandRegisters& operands) {
  if (operands.size != 4) {
    widen_value(operands.left, TY_SINT, 4);
    widen_value(operands.right, TY_SINT, 4);
  }
  const char* left = word_register_name(operands.left);
  const char* right = word_register_name(operands.right);
  int n = label_counter;
  label_counter += 3;
  if (is_div) {
    emit(PUSH_QUOTIENT_SIGN, left, right);
  } else {
    emit(PUSH_DIVIDEND_SIGN, left);
  }
  emit(WORD_ABSOLUTE, left, n, left, left, n);
  emit(WORD_ABSOLUTE, right, n + 1, right, right, n + 1);
  emit(is_div ? DIV_TEMPLATES.word : MOD_TEMPLATES.word, left, right, left);
  emit(APPLY_PUSHED_SIGN, n + 2, left, left, n + 2);
}

}  // namespace

// L := L div R or L := L mod R: unsigned, or signed when either operand is
TypeCode generate_div_mod(int min_size, ExprNode* node) {
  OperandRegisters operands = generate_left_operand(node);
  generate_right_operand(min_size, node, operands, true);
  // A real reaches here only as the result of `/`, which the type rules count as an integer.
  if (operands.size == 5) {
    report_error(node->op == OP_DIV ? "DIV did not expect type REAL" : "MOD did not expect type REAL");
  }
  if (operands.is_signed) {
    emit_signed_div_mod(node->op == OP_DIV, operands);
  } else {
    emit_unsigned_div_mod(node->op == OP_DIV, operands);
  }
  register_top = operands.left + 2;
  return operation_type(operands);
}

// L := L / R as reals; an integer right operand is made real first
TypeCode generate_divide(int min_size, ExprNode* node) {
  OperandRegisters operands = generate_left_operand(node);
  generate_right_operand(std::max(min_size, 5), node, operands, true);
  emit_real_divide(operands);
  register_top = operands.left + 4;
  return TY_SIGNED_REAL;
}

}  // namespace tav
