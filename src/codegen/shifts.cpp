// Template cases of `shl` and `shr`.
//
// The general form generates the value and then the count and prints a loop
// that shifts one bit per round until the count's byte reaches zero (the
// count is tested after the first step). Under -O a constant count is not
// generated: counts 1 to 8 become unrolled 16-bit steps, 9 to 15 a loop with
// the count loaded as a constant, and 0 (also 16, only the low four bits
// count) nothing at all. Reals always take the general form.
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

// L := L shl / shr count, one loop on the label n
void emit_shift_loop(bool left_shift, int size, int value_reg, int count_reg) {
  const SizedTemplates& forms = left_shift ? SHIFT_LEFT_LOOP : SHIFT_RIGHT_LOOP;
  const char* text = sized_template(forms, size);
  const char* value = value_register_name(value_reg, size);
  const char* count = byte_register_name(count_reg);
  int n = label_counter;
  if (size == 5) {
    emit(text, n, value, value, value, value, count, n);
  } else if (size == 4) {
    emit(text, n, value, value, count, n);
  } else {
    emit(text, n, value, count, n);
  }
  label_counter += 1;
}

// -O: A := A shl / shr constant on the whole 16-bit register. A shr of an
// 8-bit value first clears the high byte, which would otherwise shift into it.
// Returns the size class, or 0 when a real leaves the case to the general form.
int emit_constant_shift(bool left_shift, int min_size, ExprNode* count_node,
                         const OperandRegisters& operands) {
  int size = template_size(std::max({min_size, value_size_class(operands.left_type), 4}));
  if (size == 5) return 0;
  if (!left_shift) widen_value(operands.left, operands.left_type, 4);
  int count = (count_node->value & 0xFF) & 0x0F;
  const char* name = word_register_name(operands.left);
  if (count <= LONGEST_UNROLLED_SHIFT) {
    for (int step = 0; step < count; ++step) {
      emit(left_shift ? SHIFT_LEFT_STEP : SHIFT_RIGHT_STEP, name, name);
    }
  } else {
    int count_reg = register_top;
    emit(SHIFT_COUNT, count, word_register_name(count_reg));
    register_top += 2;
    emit_shift_loop(left_shift, 4, operands.left, count_reg);
    register_top -= 2;
  }
  register_top = operands.left + 2;
  return size;
}

}  // namespace

// L := L shl R or L := L shr R
TypeCode generate_shift(int min_size, ExprNode* node) {
  bool left_shift = node->op == OP_SHL;
  OperandRegisters operands = generate_left_operand(node);
  if (optimise && is_constant(node->right)) {
    int size = emit_constant_shift(left_shift, min_size, node->right, operands);
    if (size != 0) return size;
  }
  generate_right_operand(min_size, node, operands, false);
  emit_shift_loop(left_shift, operands.size, operands.left, operands.right);
  register_top = operands.left + register_span(operands.size);
  return operands.size;
}

}  // namespace tav
