// Template cases of the six comparisons.
//
// Both operands are generated into registers and the boolean result ($FF or
// $00) is left in the byte name of the left operand's register. Byte and
// word comparisons choose a signed or an unsigned template: signed when
// either operand returned a signed type (a negated literal is signed, a plain
// decimal literal is not). Reals are always compared as signed four-byte
// values.
#include "codegen/cases.h"
#include "codegen/registers.h"
#include "codegen/templates_compare.h"
#include "driver/output.h"

namespace tav {

namespace {

// L8 := L relation R, one or two bytes
void emit_integer_comparison(const ComparisonTemplates& forms, const OperandRegisters& operands) {
  bool word = operands.size == 4;
  bool is_signed = operands.is_signed;
  const char* text = is_signed ? (word ? forms.signed_word : forms.signed_byte)
                               : (word ? forms.unsigned_word : forms.unsigned_byte);
  const char* left = value_register_name(operands.left, operands.size);
  const char* right = value_register_name(operands.right, operands.size);
  const char* result = byte_register_name(operands.left);
  int n = label_counter;
  switch (is_signed ? forms.signed_shape : forms.unsigned_shape) {
    case SHAPE_SPREAD:
      emit(text, left, right, result, result, result);
      return;
    case SHAPE_BRANCH:
      emit(text, left, right, n, n + 1, n, n + 1, result);
      label_counter += 2;
      return;
    case SHAPE_EQUAL:
      emit(text, left, right, n, n + 1, n, result);
      label_counter += 2;
      return;
  }
}

// L8 := L relation R, four-byte signed values
void emit_real_comparison(const ComparisonTemplates& forms, const OperandRegisters& operands) {
  const char* left = real_register_name(operands.left);
  const char* right = real_register_name(operands.right);
  const char* result = byte_register_name(operands.left);
  int n = label_counter;
  if (forms.signed_shape == SHAPE_EQUAL) {
    emit(forms.real, left, right, n, left, right, n, n + 1, n, n + 1, result);
  } else {
    const char* minuend = forms.swapped ? right : left;
    const char* subtrahend = forms.swapped ? left : right;
    emit(forms.real, minuend, subtrahend, minuend, subtrahend, subtrahend, n, n + 1, n, n + 1,
         result);
  }
  label_counter += 2;
}

}  // namespace

// L8 := L < R, L <= R, L <> R, L = R, L > R or L >= R
TypeCode generate_comparison(int min_size, ExprNode* node) {
  const ComparisonTemplates& forms = COMPARISON_TEMPLATES[node->op - OP_LT];
  OperandRegisters operands = generate_left_operand(node);
  generate_right_operand(min_size, node, operands, true);
  if (operands.size == 5) {
    emit_real_comparison(forms, operands);
  } else {
    emit_integer_comparison(forms, operands);
  }
  register_top = operands.left + 2;
  return TY_BOOLEAN;
}

}  // namespace tav
