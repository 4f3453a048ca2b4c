// Values into the accumulators: leaves, elements, conversions and the
// arithmetic and logical operators. An operation reaches its right operand
// directly when it is a constant or a variable of the operation's width;
// otherwise the operand that is computed first waits in a spill cell. The
// left operand is computed first unless only one side can read a port.
#include <algorithm>

#include "backend/insn.h"
#include "backend/operands.h"
#include "codegen/cases.h"
#include "codegen/generate.h"

namespace tav {

Pair select_pair(ExprNode* node, int size, bool commutes) {
  Pair pair;
  if (direct_operand(node->right, size, pair.right)) {
    select_widened(node->left, size);
    return pair;
  }
  const bool keep_order = must_keep_order(node->left, node->right);
  if (commutes && !keep_order && direct_operand(node->left, size, pair.right)) {
    select_widened(node->right, size);
    return pair;
  }
  if (!keep_order) {
    select_widened(node->right, size);
    pair.right = spill(size);
    pair.spills = 1;
    select_widened(node->left, size);
    return pair;
  }
  select_widened(node->left, size);
  Operand left = spill(size);
  select_widened(node->right, size);
  pair.right = spill(size);
  pair.spills = 2;
  load_operand(left, size);
  return pair;
}

void end_pair(const Pair& pair) {
  for (int i = 0; i < pair.spills; ++i) release_spill();
}

namespace {

// D or B := L op R for + - (one instruction each width)
TypeCode select_additive(ExprNode* node, TypeCode type) {
  int size = vsc(type);
  bool add = node->op == OP_ADD;
  Pair pair = select_pair(node, size, add);
  Mnemonic mnemonic = size == 4 ? (add ? "ADDD" : "SUBD") : (add ? "ADDB" : "SUBB");
  add_sized_operand(mnemonic, pair.right);
  end_pair(pair);
  return type;
}

// One half of a 16-bit logical operation; with a constant, and with $FF and
// or / xor with 0 change nothing, and with 0 clears the byte.
void bitwise_half(std::uint16_t op, Mnemonic mnemonic, const Operand& right, int half) {
  if (right.kind == Operand::IMMEDIATE) {
    int byte = half ? (right.value & 0xFF) : ((right.value >> 8) & 0xFF);
    if (op == OP_BITAND && byte == 0xFF) return;
    if (op != OP_BITAND && byte == 0) return;
    if (op == OP_BITAND && byte == 0) return add_inherent(half ? "CLRB" : "CLRA");
  }
  add_operand(mnemonic, right, half);
}

// D or B := L and/or/xor R, bitwise (a word in two halves)
TypeCode select_bitwise(ExprNode* node, TypeCode type) {
  int size = vsc(type);
  Pair pair = select_pair(node, size, true);
  Mnemonic high = node->op == OP_BITAND ? "ANDA" : node->op == OP_BITOR ? "ORAA" : "EORA";
  Mnemonic low = node->op == OP_BITAND ? "ANDB" : node->op == OP_BITOR ? "ORAB" : "EORB";
  if (size == 4) {
    bitwise_half(node->op, high, pair.right, 0);
    bitwise_half(node->op, low, pair.right, 1);
  } else {
    add_byte_operand(low, pair.right);
  }
  end_pair(pair);
  return type;
}

// B := L8 and/or/xor R8, booleans as the low bytes of their values
TypeCode select_boolean(ExprNode* node) {
  TypeCode right_type = selected_type(node->right);
  Mnemonic mnemonic = node->op == OP_AND ? "ANDB" : node->op == OP_OR ? "ORAB" : "EORB";
  Operand right;
  if (vsc(right_type) != 4 && direct_operand(node->right, vsc(right_type), right)) {
    select_value(node->left);
    add_byte_operand(mnemonic, right);
    return TY_BOOLEAN;
  }
  if (must_keep_order(node->left, node->right)) give_up();
  select_value(node->right);
  Operand cell = spill(3);
  select_value(node->left);
  add_byte_operand(mnemonic, cell);
  release_spill();
  return TY_BOOLEAN;
}

// D or B := -operand, not operand
TypeCode select_unary(ExprNode* node, TypeCode type) {
  TypeCode operand = select_value(node->left);
  if (node->op == OP_ADD) return operand;
  bool word = vsc(type) == 4;
  if (node->op == OP_NOT) {
    if (word) add_inherent("COMA");
    add_inherent("COMB");
    return type;
  }
  if (word) {
    add_inherent("NEGA");
    add_inherent("NEGB");
    add_immediate("SBCA", 0);
  } else {
    add_inherent("NEGB");
  }
  return type;
}

}  // namespace

TypeCode select_shift(ExprNode* node, TypeCode type);
TypeCode select_multiply(ExprNode* node, TypeCode type);
TypeCode select_div_mod(ExprNode* node, TypeCode type);
TypeCode select_comparison_value(ExprNode* node);
TypeCode select_variable(ExprNode* node);
TypeCode select_builtin(ExprNode* node, TypeCode type);

void select_widened(ExprNode* node, int size) { widen_accumulator(select_value(node), size); }

TypeCode select_value(ExprNode* node) {
  TypeCode type = selected_type(node);
  switch (node->op) {
    case OP_CONST:
    case OP_BYTECONST: {
      Operand constant;
      direct_operand(node, vsc(type), constant);
      load_operand(constant, vsc(type));
      return type;
    }
    case OP_VAR: return select_variable(node);
    case OP_ADD:
    case OP_SUB:
      if (node->right == nullptr) return select_unary(node, type);
      return select_additive(node, type);
    case OP_NOT: return select_unary(node, type);
    case OP_BITAND:
    case OP_BITOR:
    case OP_BITXOR: return select_bitwise(node, type);
    case OP_AND:
    case OP_OR:
    case OP_XOR: return select_boolean(node);
    case OP_MUL: return select_multiply(node, type);
    case OP_DIV:
    case OP_MOD: return select_div_mod(node, type);
    case OP_SHL:
    case OP_SHR: return select_shift(node, type);
    case OP_LT:
    case OP_LE:
    case OP_NE:
    case OP_EQ:
    case OP_GT:
    case OP_GE: return select_comparison_value(node);
    default: return select_builtin(node, type);
  }
}

}  // namespace tav
