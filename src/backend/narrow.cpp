// Values of which only the low byte is used (a byte stored, a byte written to
// a port). The low byte of a sum, difference, product, bitwise operation,
// negation, complement or left shift depends only on the low bytes of its
// operands, so such a tree is computed in B alone, each operand read by its
// low byte. Any other node is computed whole and its low byte taken.
#include "backend/insn.h"
#include "backend/operands.h"
#include "backend/products.h"
#include "codegen/cases.h"

namespace tav {

namespace {

bool narrowable(const ExprNode* node);

bool narrowable_operand(const ExprNode* node) {
  int size = vsc(selected_type(node));
  return (size == 3 || size == 4) && narrowable(node);
}

// w shr n for a word w and n from 8 to 15: its low byte is w's high byte
// shifted by n - 8.
bool high_byte_shift(const ExprNode* node) {
  if (!is_constant(node->right) || node->right->boolean_constant) return false;
  const int count = node->right->value & 0xFF;
  return count >= 8 && count <= 15 && vsc(selected_type(node->left)) == 4;
}

bool narrowable(const ExprNode* node) {
  Operand operand;
  switch (node->op) {
    case OP_CONST:
    case OP_BYTECONST: return !node->boolean_constant;
    case OP_VAR: return variable_operand(node, operand);
    case OP_ADD:
    case OP_SUB:
    case OP_NOT:
      if (node->right == nullptr) return narrowable_operand(node->left);
      return narrowable_operand(node->left) && narrowable_operand(node->right);
    case OP_MUL:
    case OP_BITAND:
    case OP_BITOR:
    case OP_BITXOR: return narrowable_operand(node->left) && narrowable_operand(node->right);
    case OP_SHL:
      return is_constant(node->right) && !node->right->boolean_constant &&
             narrowable_operand(node->left);
    case OP_SHR: return high_byte_shift(node);
    case OP_CV_BYTE_WORD:
    case OP_CHR:
    case OP_ORD:
    case OP_WRD: return narrowable_operand(node->left);
    default: return false;
  }
}

// The low byte of a narrowable leaf as an operand.
Operand low_byte_operand(const ExprNode* node) {
  Operand operand;
  if (is_constant(node)) {
    operand.kind = Operand::IMMEDIATE;
    operand.value = node->value & 0xFF;
    return operand;
  }
  variable_operand(node, operand);
  if (vsc(selected_type(node)) == 4) {
    if (operand.kind == Operand::MEMORY) operand.text += "+1";
    if (operand.kind == Operand::FRAME) operand.offset += 1;
  }
  return operand;
}

bool is_leaf_operand(const ExprNode* node) { return is_constant(node) || node->op == OP_VAR; }

Mnemonic byte_mnemonic(std::uint16_t op) {
  switch (op) {
    case OP_ADD: return "ADDB";
    case OP_SUB: return "SUBB";
    case OP_BITAND: return "ANDB";
    case OP_BITOR: return "ORAB";
    default: return "EORB";
  }
}

// B := B * the operand's low byte: a constant 2, 4 or 8 as shifts, else MUL.
void multiply_low_byte(const Operand& right) {
  const int shift = right.kind == Operand::IMMEDIATE ? power_of_two(right.value & 0xFF) : -1;
  if (shift >= 1 && shift <= 3) {
    for (int i = 0; i < shift; ++i) add_inherent("ASLB");
    return;
  }
  add_byte_operand("LDAA", right);
  add_inherent("MUL");
}

void select_low_binary(ExprNode* node) {
  Operand right;
  if (is_leaf_operand(node->right)) {
    select_low_byte(node->left);
    right = low_byte_operand(node->right);
  } else {
    if (must_keep_order(node->left, node->right)) give_up();
    select_low_byte(node->right);
    right = spill(3);
    select_low_byte(node->left);
    release_spill();
  }
  if (node->op == OP_MUL) return multiply_low_byte(right);
  add_byte_operand(byte_mnemonic(node->op), right);
}

// B := the low byte of w shr n (8 <= n <= 15): w's high byte, read alone
// from a variable, shifted right by n - 8.
void select_high_byte_shift(ExprNode* node) {
  Operand operand;
  if (variable_operand(node->left, operand)) {
    add_byte_operand("LDAB", operand);
  } else {
    select_value(node->left);
    add_inherent("TAB");
  }
  Mnemonic shift = vsigned(selected_type(node)) ? Mnemonic("ASRB") : Mnemonic("LSRB");
  for (int i = 8; i < (node->right->value & 0xFF); ++i) add_inherent(shift);
}

}  // namespace

void select_low_byte(ExprNode* node) {
  selected_type(node);
  if (!narrowable(node)) {
    select_value(node);
    return;
  }
  if (is_leaf_operand(node)) return add_byte_operand("LDAB", low_byte_operand(node));
  switch (node->op) {
    case OP_ADD:
    case OP_SUB:
    case OP_NOT:
      if (node->right != nullptr) return select_low_binary(node);
      select_low_byte(node->left);
      if (node->op == OP_SUB) add_inherent("NEGB");
      if (node->op == OP_NOT) add_inherent("COMB");
      return;
    case OP_SHL: {
      select_low_byte(node->left);
      int count = node->right->value & 0xFF;
      if (count >= 8) return add_inherent("CLRB");
      for (int i = 0; i < count; ++i) add_inherent("ASLB");
      return;
    }
    case OP_MUL:
    case OP_BITAND:
    case OP_BITOR:
    case OP_BITXOR: return select_low_binary(node);
    case OP_SHR: return select_high_byte_shift(node);
    default: select_low_byte(node->left);
  }
}

}  // namespace tav
