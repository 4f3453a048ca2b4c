// The selector's order, followed on the trees it compiles without labels,
// and only on trees without calls and port reads (whose order of evaluation
// the selector keeps): an operation reaches a direct right operand (an
// immediate or a variable of its width) without selecting it; otherwise the
// right operand is selected first and waits in the next spill cell (or the
// left one, when it is direct and the operation commutes, is left for last).
// A tree with any other node is UNKNOWN, and so is one that would run out of
// spill cells (the 8-bit path of a byte value may spill less).
#include "backend/giveups.h"

#include <algorithm>

#include "backend/operands.h"
#include "backend/select.h"
#include "codegen/cases.h"
#include "codegen/generate.h"
#include "symbols/symbols.h"

namespace tav {

namespace {

// A variable read as a plain operand: a global, a local or parameter of the
// routine being compiled, or its own result.
bool is_quiet_variable(const ExprNode* node) {
  if (node->left == nullptr || node->left->op != OP_EMPTY) return false;
  const SymbolIndex symbol = static_cast<SymbolIndex>(node->value);
  const TypeCode type = symbol_type(symbol);
  if (type == 0 || (type & TY_ARRAY)) return false;
  if (type & TY_ROUTINE) return symbol == routine_being_compiled;
  if (type & TY_LOCAL) return symbol_entry(symbol).owner == routine_being_compiled;
  return true;
}

// An operand that an operation of size class `size` reaches directly.
bool is_direct_operand(const ExprNode* node, int size) {
  if (is_constant(node)) return vsc(selected_type(node)) <= size;
  return node->op == OP_VAR && is_quiet_variable(node) && vsc(selected_type(node)) == size;
}

bool is_own_array(SymbolIndex array) {
  const TypeCode type = symbol_type(array);
  if (!(type & TY_ARRAY) || (type & TY_ROUTINE)) return false;
  return !(type & TY_LOCAL) || symbol_entry(array).owner == routine_being_compiled;
}

class Follower {
 public:
  Foresight::Outcome value(const ExprNode* node, int depth);
  Foresight::Outcome pair(const ExprNode* node, int size, bool commutes, int depth);
  int cells = 0;

 private:
  Foresight::Outcome element(const ExprNode* node, int depth);
  Foresight::Outcome operation(const ExprNode* node, int depth);
  // The cell at `depth` taken: false when there is none (UNKNOWN).
  bool take_cell(int depth) {
    if (depth >= spill_cell_count()) return false;
    cells = std::max(cells, depth + 1);
    return true;
  }
};

// An element read: a constant index of a global array reaches it by name;
// any other index is selected for its address.
Foresight::Outcome Follower::element(const ExprNode* node, int depth) {
  const SymbolIndex array = static_cast<SymbolIndex>(node->value);
  const ExprNode* index = node->left->left;
  if (!is_own_array(array) || size_class(symbol_type(array)) == 5) return Foresight::UNKNOWN;
  if (!(symbol_type(array) & TY_LOCAL) && is_immediate_constant(index)) {
    return Foresight::COMPLETES;
  }
  return value(index, depth);  // a constant part stripped is an immediate: the same cells
}

Foresight::Outcome Follower::value(const ExprNode* node, int depth) {
  switch (node->op) {
    case OP_CONST:
    case OP_BYTECONST: return Foresight::COMPLETES;
    case OP_VAR:
      // A variable without a type the selector handles (a real) gives up
      // at its type: thrown, and so UNKNOWN.
      selected_type(node);
      if (is_quiet_variable(node)) return Foresight::COMPLETES;
      if (node->left != nullptr && node->left->op == OP_INDEX) return element(node, depth);
      return Foresight::UNKNOWN;
    case OP_CV_BOOL_BYTE:
    case OP_CV_BOOL_WORD:
    case OP_CV_BYTE_WORD:
    case OP_CHR:
    case OP_ORD:
    case OP_WRD: return node->left == nullptr ? Foresight::UNKNOWN : value(node->left, depth);
    default: return operation(node, depth);
  }
}

Foresight::Outcome Follower::operation(const ExprNode* node, int depth) {
  const int size = vsc(selected_type(node));
  switch (node->op) {
    case OP_ADD:
    case OP_SUB:
    case OP_NOT:
      if (node->right == nullptr) return value(node->left, depth);
      return pair(node, size, node->op == OP_ADD, depth);
    case OP_BITAND:
    case OP_BITOR:
    case OP_BITXOR: return pair(node, size, true, depth);
    case OP_MUL: {
      const Foresight::Outcome operands = pair(node, size, true, depth);
      if (operands != Foresight::COMPLETES || size != 4) return operands;
      // The word product: the left operand and the sum in the next two cells,
      // above what the pair holds.
      const int held = is_direct_operand(node->right, size) || is_direct_operand(node->left, size)
                           ? depth
                           : depth + 1;
      return take_cell(held) && take_cell(held + 1) ? Foresight::COMPLETES : Foresight::UNKNOWN;
    }
    case OP_DIV:
    case OP_MOD:
      if (!division_selected(node, selected_type(node))) return Foresight::GIVES_UP;
      return pair(node, 4, false, depth);
    case OP_SHL:
    case OP_SHR:
      if (!shift_selected(node, selected_type(node))) return Foresight::GIVES_UP;
      return value(node->left, depth);
    default: return Foresight::UNKNOWN;
  }
}

Foresight::Outcome Follower::pair(const ExprNode* node, int size, bool commutes, int depth) {
  if (node->left == nullptr || node->right == nullptr) return Foresight::UNKNOWN;
  if (is_direct_operand(node->right, size)) return value(node->left, depth);
  if (commutes && is_direct_operand(node->left, size)) return value(node->right, depth);
  const Foresight::Outcome right = value(node->right, depth);
  if (right != Foresight::COMPLETES) return right;
  if (!take_cell(depth)) return Foresight::UNKNOWN;
  return value(node->left, depth + 1);
}

// The follower's outcome; UNKNOWN where a node has no type (an index is
// typed only when it is selected), which leaves the tree to the selector.
template <typename Follow>
Foresight follow(Follow run) {
  Foresight foresight;
  Follower follower;
  try {
    foresight.outcome = run(follower);
  } catch (const SelectionGiveUp&) {
    return Foresight{};
  }
  foresight.cells = follower.cells;
  return foresight;
}

}  // namespace

Foresight foresee_value(const ExprNode* value) {
  // A call or a port read anywhere may put a left operand first, and the
  // follower stops at the first node that gives up.
  if (has_side_effects(value)) return Foresight{};
  Foresight foresight = follow([&](Follower& follower) { return follower.value(value, 0); });
  foresight.quiet = true;
  return foresight;
}

Foresight foresee_condition(const ExprNode* condition) {
  Foresight foresight;
  if (condition->op < OP_LT || condition->op > OP_GE) return foresight;
  // (x and c) = 0 tests bits of x without computing the `and`.
  if (condition->left->op == OP_BITAND || has_side_effects(condition)) return foresight;
  const int size =
      std::max(vsc(selected_type(condition->left)), vsc(selected_type(condition->right)));
  foresight = follow([&](Follower& follower) { return follower.pair(condition, size, false, 0); });
  foresight.quiet = true;
  return foresight;
}

}  // namespace tav
