// Conversions: the widening nodes that type checking inserts, the built-ins
// chr, ord and wrd, and port input.
//
// Every conversion works in place on its operand's register. Widening a
// boolean masks it to 0 or 1, widening an 8-bit value clears its high byte,
// and a value that becomes real turns into the real's high word while the
// register above it, its low word, is set to zero (16.16 fixed point).
// The built-ins narrow by keeping the low byte and widen by zero or sign
// extension according to the operand's signedness.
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
  if (size >= 4 && (from == 1 || from == 3)) emit(CLEAR_HIGH_BYTE, word_register_name(reg));
  if (size == 5) emit(CLEAR_LOW_WORD, word_register_name(reg + 2));
}

namespace {

struct ConversionRule {
  TypeCode from;
  int to;
  TypeCode result;
};

// Indexed by op - OP_CV_BOOL_BYTE.
constexpr ConversionRule CONVERSION_RULES[] = {
    {TY_BOOLEAN, 3, TY_BYTE},            // OP_CV_BOOL_BYTE
    {TY_BOOLEAN, 4, TY_INTEGER},         // OP_CV_BOOL_WORD
    {TY_BOOLEAN, 5, TY_SIGNED_REAL},     // OP_CV_BOOL_REAL
    {TY_BYTE, 4, TY_INTEGER},            // OP_CV_BYTE_WORD
    {TY_BYTE, 5, TY_SIGNED_REAL},        // OP_CV_BYTE_REAL
    {TY_WORD, 5, TY_SIGNED_REAL},        // OP_CV_WORD_REAL
};
static_assert(sizeof(CONVERSION_RULES) / sizeof(CONVERSION_RULES[0]) ==
                  OP_CV_WORD_REAL - OP_CV_BOOL_BYTE + 1,
              "one rule per conversion node");

}  // namespace

// A := operand widened as the node's kind says
TypeCode generate_conversion(ExprNode* node) {
  const ConversionRule& rule = CONVERSION_RULES[node->op - OP_CV_BOOL_BYTE];
  int reg = register_top;
  TypeCode operand = generate_node(0, node->left);
  if (value_size_class(operand) == 5) {
    // Already real: a real stays as it is, anything narrower takes its high word.
    register_top = reg + register_span(rule.to == 5 ? 5 : 4);
    return rule.result;
  }
  widen_value(reg, rule.from, rule.to);
  register_top = reg + register_span(rule.to);
  return rule.result;
}

// A := chr / ord / wrd (operand): 8-bit, signed 16-bit, unsigned 16-bit
TypeCode generate_builtin_conversion(ExprNode* node) {
  int reg = register_top;
  TypeCode operand = generate_node(0, node->left);
  int size = template_size(value_size_class(operand));
  if (size == 5) {
    std::fputs(NON_ORDINAL_MESSAGE, info_stream);
    operand = TY_INTEGER;
    size = 4;
  }
  register_top = reg + 2;
  if (size == 1) emit(MASK_BOOLEAN, byte_register_name(reg), byte_register_name(reg));
  if (node->op != OP_CHR && size != 4) {
    if (size == 3 && (operand & TY_SIGNED)) {
      emit(SIGN_EXTEND_BYTE, byte_register_name(reg), word_register_name(reg));
    } else {
      emit(CLEAR_HIGH_BYTE, word_register_name(reg));
    }
  }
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
