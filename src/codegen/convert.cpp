// Conversions: the widening nodes that type checking inserts, the built-ins
// chr, ord and wrd, and port input.
//
// Every conversion works in place on its operand's register, from the width
// the operand's generation returned. Widening a boolean masks it to 0 or 1,
// widening an 8-bit value zero- or sign-extends it by its signedness, and a
// value that becomes real turns into the real's high word while the register
// above it, its low word, is set to zero (16.16 fixed point). A conversion
// keeps its operand's signedness. The built-ins narrow by keeping the low
// byte and widen the same way.
#include <cstdio>

#include "codegen/access.h"
#include "codegen/cases.h"
#include "codegen/generate.h"
#include "codegen/registers.h"
#include "codegen/templates_convert.h"
#include "driver/diagnostics.h"
#include "driver/output.h"

namespace tav {

void widen_value(int reg, TypeCode type, int size) {
  int from = value_size_class(type);
  if (from >= size) return;
  if (from == 1) emit(MASK_BOOLEAN, byte_register_name(reg), byte_register_name(reg));
  if (size >= 4 && from == 3 && value_is_signed(type)) {
    emit(SIGN_EXTEND_BYTE, word_register_name(reg), word_register_name(reg));
  } else if (size >= 4 && (from == 1 || from == 3)) {
    emit(CLEAR_HIGH_BYTE, word_register_name(reg));
  }
  if (size == 5) emit(CLEAR_LOW_WORD, word_register_name(reg + 2));
}

namespace {

// The size class each conversion node widens to, indexed by op - OP_CV_BOOL_BYTE.
constexpr int CONVERSION_TARGETS[] = {
    3,  // OP_CV_BOOL_BYTE
    4,  // OP_CV_BOOL_WORD
    5,  // OP_CV_BOOL_REAL
    4,  // OP_CV_BYTE_WORD
    5,  // OP_CV_BYTE_REAL
    5,  // OP_CV_WORD_REAL
};
static_assert(sizeof(CONVERSION_TARGETS) / sizeof(CONVERSION_TARGETS[0]) ==
                  OP_CV_WORD_REAL - OP_CV_BOOL_BYTE + 1,
              "one target per conversion node");

}  // namespace

// A := operand widened to the node's size class from the width the operand
// really has (the type rules may have widened it already, or placed the node
// above a wider value). An operand at least as wide stays as it is, except
// that a real becoming an integer keeps its integer part, the high word.
TypeCode generate_conversion(ExprNode* node) {
  int target = CONVERSION_TARGETS[node->op - OP_CV_BOOL_BYTE];
  int reg = register_top;
  TypeCode operand = generate_node(0, node->left);
  int from = value_size_class(operand);
  if (from == 5 && target < 5) {
    register_top = reg + 2;
    return TY_INTEGER;
  }
  if (from >= target) return value_type(from, value_is_signed(operand));
  widen_value(reg, operand, target);
  register_top = reg + register_span(target);
  return value_type(target, value_is_signed(operand));
}

// A := chr / ord / wrd (operand): 8-bit, signed 16-bit, unsigned 16-bit.
// A real operand is used by its integer part, its high word.
TypeCode generate_builtin_conversion(ExprNode* node) {
  int reg = register_top;
  TypeCode operand = generate_node(0, node->left);
  if (template_size(value_size_class(operand)) == 5) {
    std::fputs(NON_ORDINAL_MESSAGE, info_stream);
    operand = TY_INTEGER;
  }
  register_top = reg + 2;
  widen_value(reg, operand, node->op == OP_CHR ? 3 : 4);
  if (node->op == OP_CHR) return TY_BYTE;
  return node->op == OP_ORD ? TY_INTEGER : TY_WORD;
}

// A := the byte (inp) or word (inpw) at the port address A
TypeCode generate_port_input(ExprNode* node) {
  int reg = register_top;
  TypeCode address = generate_node(0, node->left);
  int size = value_size_class(address);
  if (size == 1 || size == 3) widen_value(reg, address, 4);
  register_top = reg + 2;  // a real address is used by its integer part, the high word
  if (node->op == OP_INP) {
    emit(PORT_INPUT_BYTE, word_register_name(reg), byte_register_name(reg));
    return TY_BYTE;
  }
  emit(PORT_INPUT_WORD, word_register_name(reg), word_register_name(reg));
  return TY_WORD;
}

}  // namespace tav
