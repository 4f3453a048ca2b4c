// Comparisons and conditions. A comparison subtracts its right operand from
// its left one in their common width and leaves the answer in the condition
// codes; a condition branches on them directly, and only a comparison whose
// value is stored or passed is turned into $FF / $00. `and`, `or` and `not`
// of comparisons branch without computing their booleans when the operand
// they would skip reads no port; any other condition is tested by the low
// byte of its value, as the default code tests it.
#include <algorithm>
#include <initializer_list>

#include "backend/insn.h"
#include "backend/operands.h"
#include "codegen/cases.h"
#include "codegen/registers.h"

namespace tav {

namespace {

// Branches taken when the relation holds, by op - OP_LT: <, <=, <>, =, >, >=.
constexpr Mnemonic SIGNED_BRANCHES[] = {"BLT", "BLE", "BNE", "BEQ", "BGT", "BGE"};
constexpr Mnemonic UNSIGNED_BRANCHES[] = {"BLO", "BLS", "BNE", "BEQ", "BHI", "BHS"};
// The relation that holds when the one at the same place does not.
constexpr std::uint16_t NEGATED[] = {OP_GE, OP_GT, OP_EQ, OP_NE, OP_LE, OP_LT};

bool is_comparison(const ExprNode* node) { return node->op >= OP_LT && node->op <= OP_GE; }

// A condition whose value is exactly $FF or $00, so that `and`, `or` and
// `not` of it may be decided by branches.
bool is_exact_boolean(const ExprNode* node) {
  if (is_comparison(node)) return true;
  if (node->op == OP_CONST && node->boolean_constant) return true;
  if (node->op == OP_NOT) return is_exact_boolean(node->left);
  if (node->op == OP_AND || node->op == OP_OR) {
    return is_exact_boolean(node->left) && is_exact_boolean(node->right);
  }
  return false;
}

// Sets the condition codes by L - R; returns whether the comparison is signed.
bool select_compare(ExprNode* node) {
  TypeCode left = selected_type(node->left);
  TypeCode right = selected_type(node->right);
  int size = std::max(vsc(left), vsc(right));
  bool is_signed = vsigned(left) || vsigned(right);
  Operand operand;
  Mnemonic subtract = size == 4 ? Mnemonic("SUBD") : Mnemonic("CMPB");
  if (direct_operand(node->right, size, operand)) {
    select_widened(node->left, size);
    add_sized_operand(subtract, operand);
    return is_signed;
  }
  const bool keep_order = must_keep_order(node->left, node->right);
  if (keep_order) {
    select_widened(node->left, size);
    Operand left_cell = spill(size);
    select_widened(node->right, size);
    Operand right_cell = spill(size);
    load_operand(left_cell, size);
    add_sized_operand(subtract, right_cell);
  } else {
    select_widened(node->right, size);
    Operand right_cell = spill(size);
    select_widened(node->left, size);
    add_sized_operand(subtract, right_cell);
  }
  release_spill();
  if (keep_order) release_spill();
  return is_signed;
}

// The last record added, when it is an instruction.
const Insn* last_instruction() {
  list_mark();
  if (insn_list.empty()) return nullptr;
  const Insn& last = insn_list.back();
  return last.mode == MODE_LABEL || last.mode == MODE_RAW ? nullptr : &last;
}

bool last_is(std::initializer_list<Mnemonic> mnemonics) {
  const Insn* last = last_instruction();
  if (last == nullptr) return false;
  for (Mnemonic mnemonic : mnemonics) {
    if (last->mnemonic == mnemonic) return true;
  }
  return false;
}

// Whether the bit test branches when the bits are 0.
bool zero_wanted(const ExprNode* node, bool when) { return (node->op == OP_EQ) == when; }

// The sign bit of the value in the accumulator decides: N as the last
// instruction that wrote the value's top byte left it, else TSTA or TSTB.
bool branch_on_sign_bit(int size, bool zero, int label) {
  const bool flags_set =
      size == 4 ? last_is({"LDD", "ADDD", "SUBD", "ASLD", "LSRD", "LDAA", "ANDA", "ORAA", "EORA",
                           "ADDA", "SUBA", "CLRA", "COMA", "NEGA", "TBA", "SBCA", "ADCA"})
                : last_is({"LDAB", "ADDB", "SUBB", "ANDB", "ORAB", "EORB", "ASLB", "LSRB", "ASRB",
                           "NEGB", "COMB", "INCB", "DECB", "TAB", "CLRB", "SBCB", "ADCB"});
  if (!flags_set) add_inherent(size == 4 ? "TSTA" : "TSTB");
  add_branch(zero ? "BPL" : "BMI", label);
  return true;
}

// (x and c) = 0 or <> 0 with a constant c whose set bits lie in one byte:
// BITA / BITB on that byte of x. Widening the `and` keeps it zero or not.
bool branch_on_bit_test(ExprNode* node, bool when, int label) {
  if (node->op != OP_EQ && node->op != OP_NE) return false;
  ExprNode* test = node->left;
  if (!is_constant(node->right) || node->right->boolean_constant || node->right->value != 0) {
    return false;
  }
  if (test->op != OP_BITAND || !is_constant(test->right) || test->right->boolean_constant) {
    return false;
  }
  int size = vsc(selected_type(test));
  int mask = test->right->value & (size == 4 ? 0xFFFF : 0xFF);
  if (test->right->op == OP_BYTECONST) mask &= 0xFF;
  if (size == 4 && (mask & 0xFF) != 0 && (mask & 0xFF00) != 0) return false;
  if (size != 3 && size != 4) return false;
  select_widened(test->left, size);
  if (mask == (size == 4 ? 0x8000 : 0x80)) return branch_on_sign_bit(size, zero_wanted(node, when), label);
  if ((mask & 0xFF00) != 0) {
    add_immediate("BITA", mask >> 8);
  } else {
    add_immediate("BITB", mask & 0xFF);
  }
  add_branch(zero_wanted(node, when) ? "BEQ" : "BNE", label);
  return true;
}

// The relation that holds when the one at the same place holds with its
// operands exchanged: a < b is b > a.
constexpr std::uint16_t MIRRORED[] = {OP_GT, OP_GE, OP_NE, OP_EQ, OP_LT, OP_LE};

bool is_zero_operand(const ExprNode* node, int size) {
  Operand operand;
  return is_constant(node) && direct_operand(node, size, operand) && operand.value == 0;
}

// Sets the condition codes for the relation `op` of the accumulator with 0:
// Z by the whole value, and for a signed relation N with V clear. Returns the
// branch that is taken when the relation holds.
Mnemonic test_against_zero(std::uint16_t op, int size, bool is_signed) {
  const bool equality = op == OP_EQ || op == OP_NE;
  if (size != 4) {
    const bool flags_set =
        equality ? last_is({"LDAB", "ADDB", "SUBB", "ANDB", "ORAB", "EORB", "ASLB", "LSRB", "ASRB",
                            "NEGB", "COMB", "INCB", "DECB", "TAB"})
                 : last_is({"LDAB", "ANDB", "ORAB", "EORB", "TAB"});
    if (!flags_set) add_inherent("TSTB");
  } else if (is_signed && (op == OP_LT || op == OP_GE) && !last_is({"LDD"})) {
    add_inherent("TSTA");
    return op == OP_LT ? "BMI" : "BPL";
  } else if (!(equality ? last_is({"LDD", "ADDD", "SUBD", "ASLD", "LSRD"}) : last_is({"LDD"}))) {
    add_immediate("SUBD", 0);
  }
  return (is_signed ? SIGNED_BRANCHES : UNSIGNED_BRANCHES)[op - OP_LT];
}

// A comparison with the constant 0 on either side: the value is tested by
// the flags its computation left where they serve, else by TSTB, TSTA or
// SUBD #0. An unsigned value is never below 0, so > becomes <> and <= =.
// A byte widened for the comparison is tested as the byte.
bool branch_on_zero(ExprNode* node, bool when, int label) {
  TypeCode left = selected_type(node->left);
  TypeCode right = selected_type(node->right);
  int size = std::max(vsc(left), vsc(right));
  bool is_signed = vsigned(left) || vsigned(right);
  std::uint16_t op = node->op;
  ExprNode* value = node->left;
  if (is_zero_operand(node->left, size) && !is_constant(node->right)) {
    value = node->right;
    op = MIRRORED[op - OP_LT];
  } else if (!is_zero_operand(node->right, size)) {
    return false;
  }
  if (!when) op = NEGATED[op - OP_LT];
  TypeCode type = selected_type(value);
  if (vsc(type) != 4) {
    size = 3;
    is_signed = vsigned(type);
  }
  if (!is_signed && (op == OP_GT || op == OP_LE)) op = op == OP_GT ? OP_NE : OP_EQ;
  if (!is_signed && (op == OP_LT || op == OP_GE)) {
    if (has_side_effects(value)) select_widened(value, size);
    if (op == OP_GE) add_branch("BRA", label);
    return true;
  }
  select_widened(value, size);
  add_branch(test_against_zero(op, size, is_signed), label);
  return true;
}

void branch_on_comparison(ExprNode* node, bool when, int label) {
  if (branch_on_bit_test(node, when, label)) return;
  if (branch_on_zero(node, when, label)) return;
  bool is_signed = select_compare(node);
  std::uint16_t op = when ? node->op : NEGATED[node->op - OP_LT];
  add_branch((is_signed ? SIGNED_BRANCHES : UNSIGNED_BRANCHES)[op - OP_LT], label);
}

}  // namespace

void select_branch(ExprNode* node, bool when, int label) {
  selected_type(node);
  if (is_comparison(node)) return branch_on_comparison(node, when, label);
  if (node->op == OP_CONST && node->boolean_constant) {
    if ((node->value != 0) == when) add_branch("BRA", label);
    return;
  }
  bool exact = is_exact_boolean(node);
  if (exact && node->op == OP_NOT) return select_branch(node->left, !when, label);
  bool skippable = exact && !has_side_effects(node->right);
  if (skippable && (node->op == OP_AND) != when) {
    // and, false wanted / or, true wanted: either operand decides alone
    select_branch(node->left, when, label);
    return select_branch(node->right, when, label);
  }
  if (skippable && (node->op == OP_AND || node->op == OP_OR)) {
    int past = label_counter++;
    select_branch(node->left, !when, past);
    select_branch(node->right, when, label);
    return add_label(past);
  }
  select_value(node);
  add_inherent("TSTB");
  add_branch(when ? "BNE" : "BEQ", label);
}

// B := $FF when the comparison holds, else $00
TypeCode select_comparison_value(ExprNode* node) {
  int holds = label_counter++;
  int done = label_counter++;
  branch_on_comparison(node, true, holds);
  add_inherent("CLRB");
  add_branch("BRA", done);
  add_label(holds);
  add_immediate("LDAB", 255);
  add_label(done);
  return TY_BOOLEAN;
}

}  // namespace tav
