// Template cases of `shl` and `shr`.
//
// The value is shifted in the operation's width S: the wider of the value's
// and the count's size classes (a real count counts as a word), the value
// widened to it first. `shr` is arithmetic when the operation is signed
// (either operand is), logical otherwise. Only the count's low byte counts.
//
// The general form generates the value and then the count and prints a loop
// that shifts one bit per round until the count's byte reaches zero; the loop
// tests the count after the first step, so a count that may be zero (any but
// a non-zero constant) is tested before it. Under -O a constant count c is
// not generated: 1 to 8 become unrolled steps, 9 to 15 a loop with the count
// loaded as a constant, 16 and more the shifted-out result, 0 nothing.
// Reals always take the general form.
#include <algorithm>

#include "codegen/access.h"
#include "codegen/cases.h"
#include "codegen/registers.h"
#include "codegen/templates_shift.h"
#include "driver/driver.h"
#include "driver/output.h"

namespace tav {

namespace {

constexpr int LONGEST_UNROLLED_SHIFT = 8;
constexpr int FIRST_SHIFTED_OUT_COUNT = 16;

enum ShiftKind { SHIFT_LEFT, SHIFT_LOGICAL_RIGHT, SHIFT_ARITHMETIC_RIGHT };

ShiftKind shift_kind(const ExprNode* node, bool is_signed) {
  if (node->op == OP_SHL) return SHIFT_LEFT;
  return is_signed ? SHIFT_ARITHMETIC_RIGHT : SHIFT_LOGICAL_RIGHT;
}

const SizedTemplates& loop_templates(ShiftKind kind) {
  if (kind == SHIFT_LEFT) return SHIFT_LEFT_LOOP;
  return kind == SHIFT_LOGICAL_RIGHT ? SHIFT_RIGHT_LOOP : SHIFT_ARITHMETIC_RIGHT_LOOP;
}

const SizedTemplates& step_templates(ShiftKind kind) {
  if (kind == SHIFT_LEFT) return SHIFT_LEFT_STEP;
  return kind == SHIFT_LOGICAL_RIGHT ? SHIFT_RIGHT_STEP : SHIFT_ARITHMETIC_RIGHT_STEP;
}

// A constant count whose low byte is not zero: the loop needs no zero test.
bool is_nonzero_constant_count(const ExprNode* count) {
  return is_immediate_constant(count) && (count->value & 0xFF) != 0;
}

// L := L shifted R8 times, one loop on the label n; with `test_zero` a zero
// count skips it (label n + 1)
void emit_shift_loop(ShiftKind kind, int size, int value_reg, int count_reg, bool test_zero) {
  const char* text = sized_template(loop_templates(kind), size);
  const char* value = value_register_name(value_reg, size);
  const char* count = byte_register_name(count_reg);
  int n = label_counter;
  label_counter += test_zero ? 2 : 1;
  if (test_zero) emit(SHIFT_ZERO_COUNT_TEST, count, n + 1);
  if (size == 5) {
    emit(text, n, value, value, value, value, count, n);
  } else if (size == 4) {
    emit(text, n, value, value, count, n);
  } else {
    emit(text, n, value, count, n);
  }
  if (test_zero) emit(SHIFT_LOOP_END, n + 1);
}

// -O: A := A shifted by the constant `count` (its low byte), 8- or 16-bit
void emit_constant_steps(ShiftKind kind, int size, int reg, int count) {
  const char* name = value_register_name(reg, size);
  if (count >= FIRST_SHIFTED_OUT_COUNT) {
    const SizedTemplates& forms =
        kind == SHIFT_ARITHMETIC_RIGHT ? SHIFTED_OUT_TO_SIGN : SHIFTED_OUT;
    emit(sized_template(forms, size), name, name);
  } else if (count <= LONGEST_UNROLLED_SHIFT) {
    const char* step = sized_template(step_templates(kind), size);
    for (int done = 0; done < count; ++done) emit(step, name, name);
  } else {
    emit(SHIFT_COUNT, count, word_register_name(register_top));
    emit_shift_loop(kind, size, reg, register_top, false);
  }
}

// -O: A := A shl / shr constant in the operation's width; false for a real,
// which is left to the general form.
bool emit_constant_shift(int min_size, ExprNode* node, OperandRegisters& operands) {
  TypeCode count_type = constant_type(node->right);
  int left_size = value_size_class(operands.left_type);
  int size = template_size(std::max({min_size, left_size, size_class(count_type)}));
  if (size == 5) return false;
  widen_value(operands.left, operands.left_type, size);
  operands.size = size;
  operands.is_signed = value_is_signed(operands.left_type) || value_is_signed(count_type);
  emit_constant_steps(shift_kind(node, operands.is_signed), size, operands.left,
                      node->right->value & 0xFF);
  register_top = operands.left + 2;
  return true;
}

}  // namespace

// L := L shl R or L := L shr R
TypeCode generate_shift(int min_size, ExprNode* node) {
  OperandRegisters operands = generate_left_operand(node);
  bool immediate = optimise && is_immediate_constant(node->right);
  if (immediate && emit_constant_shift(min_size, node, operands)) {
    return operation_type(operands);
  }
  generate_right_operand(min_size, node, operands, false);
  emit_shift_loop(shift_kind(node, operands.is_signed), operands.size, operands.left,
                  operands.right, !is_nonzero_constant_count(node->right));
  register_top = operands.left + register_span(operands.size);
  return operation_type(operands);
}

}  // namespace tav
