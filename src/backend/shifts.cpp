// Shifts by a constant count, unrolled in the operation's width: a count of
// the width or more leaves 0 (or the sign of an arithmetic shift), 8 moves a
// whole byte, and each further step is one shift instruction.
#include <algorithm>

#include "backend/insn.h"
#include "backend/operands.h"
#include "codegen/cases.h"

namespace tav {

namespace {

void repeat(Mnemonic mnemonic, int count) {
  for (int i = 0; i < count; ++i) add_inherent(mnemonic);
}

// A := the sign of A, $FF or $00
void fill_a_with_sign() {
  add_inherent("ASLA");
  add_immediate("LDAA", 0);
  add_immediate("SBCA", 0);
}

void shift_byte(int op, bool arithmetic, int count) {
  if (op == OP_SHL) return count >= 8 ? add_inherent("CLRB") : repeat("ASLB", count);
  if (arithmetic) return repeat("ASRB", std::min(count, 7));
  count >= 8 ? add_inherent("CLRB") : repeat("LSRB", count);
}

}  // namespace

void shift_word_arithmetic(int count) {
  if (count >= 8) {
    add_inherent("TAB");
    fill_a_with_sign();
    if (count >= 16) add_inherent("TAB");
    return repeat("ASRB", std::min(count, 16) == 16 ? 0 : count - 8);
  }
  for (int i = 0; i < count; ++i) {
    add_inherent("ASRA");
    add_inherent("RORB");
  }
}

void shift_word_left(int count) {
  if (count >= 16) return add_immediate("LDD", 0);
  if (count >= 8) {
    add_inherent("TBA");
    add_inherent("CLRB");
    return repeat("ASLA", count - 8);
  }
  repeat("ASLD", count);
}

void shift_word_right(int count) {
  if (count >= 16) return add_immediate("LDD", 0);
  if (count >= 8) {
    add_inherent("TAB");
    add_inherent("CLRA");
    return repeat("LSRB", count - 8);
  }
  repeat("LSRD", count);
}

bool shift_selected(const ExprNode* node, TypeCode type) {
  return is_constant(node->right) && !node->right->boolean_constant && vsc(type) != 1;
}

// D or B := L shl / shr c, c the constant count's low byte
TypeCode select_shift(ExprNode* node, TypeCode type) {
  if (!shift_selected(node, type)) give_up();
  int size = vsc(type);
  int count = node->right->value & 0xFF;
  select_widened(node->left, size);
  bool arithmetic = node->op == OP_SHR && vsigned(type);
  if (count == 0) return type;
  if (size != 4) {
    shift_byte(node->op, arithmetic, count);
  } else if (node->op == OP_SHL) {
    shift_word_left(count);
  } else if (arithmetic) {
    shift_word_arithmetic(count);
  } else {
    shift_word_right(count);
  }
  return type;
}

}  // namespace tav
