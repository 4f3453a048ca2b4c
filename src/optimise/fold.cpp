// Constant folding under -O: computes constant subexpressions, removes the
// identities x + 0, x - 0, x * 1, x div 1, x * 0 and x mod 1, turns
// multiplication, div and mod by small powers of two into shifts and masks,
// moves constants to the right of commutative operators and gathers the
// constants of chained additions and multiplications.
//
// Every rule first folds the node's operands and then looks at the node; a
// rule that asks for "again" folds the same node once more. The walk keeps an
// explicit task stack instead of recursing, so a tree of any depth folds
// without exhausting the C++ stack: a node's operands are folded as tasks
// above the node's own rule task, and "again" pushes the node back. The root
// keeps its address; nodes a rule drops are freed at once. Values are 16-bit
// two's complement, computed in 32 bits and wrapped, so no host arithmetic
// overflows (-32768 div -1 gives -32768, -32768 mod -1 gives 0).
#include "optimise/fold.h"

#include <algorithm>
#include <cstdint>
#include <new>
#include <utility>
#include <vector>

#include "driver/diagnostics.h"
#include "scanner/reserved_words.h"

namespace tav {

namespace {

constexpr const char* DIVIDE_BY_ZERO = "divide by zero detected";
constexpr const char* SYNTAX_ERROR = "syntax error";
constexpr const char* OUT_OF_MEMORY = "error: out of memory";

constexpr int MAX_MULTIPLY_SHIFT = 7;  // x * 128 is the largest multiplication made a shift
constexpr int MAX_DIV_SHIFT = 8;       // x div 256 is the largest div made a shift
constexpr int MAX_MOD_SHIFT = 7;       // x mod 128 is the largest mod made a mask

enum FoldKind {
  FOLD_LOGIC,
  FOLD_COMPARISON,
  FOLD_SHIFT,
  FOLD_MULTIPLY,
  FOLD_ADD,
  FOLD_SUBTRACT,
  FOLD_DIVISION,
  FOLD_COMPLEMENT,
  FOLD_OPERAND_ONLY,
  FOLD_LEAF,
  FOLD_VARIABLE,
  FOLD_UNKNOWN,
};

FoldKind fold_kind(std::uint16_t op) {
  switch (op) {
    case OP_AND: case OP_OR: case OP_XOR: case OP_BITAND: case OP_BITOR: case OP_BITXOR:
      return FOLD_LOGIC;
    case OP_LT: case OP_LE: case OP_NE: case OP_EQ: case OP_GT: case OP_GE:
      return FOLD_COMPARISON;
    case OP_SHL: case OP_SHR: return FOLD_SHIFT;
    case OP_MUL: return FOLD_MULTIPLY;
    case OP_ADD: return FOLD_ADD;
    case OP_SUB: return FOLD_SUBTRACT;
    case OP_DIVIDE: case OP_DIV: case OP_MOD: return FOLD_DIVISION;
    case OP_NOT: return FOLD_COMPLEMENT;
    case OP_CV_BOOL_BYTE: case OP_CV_BOOL_WORD: case OP_CV_BOOL_REAL: case OP_CV_BYTE_WORD:
    case OP_CV_BYTE_REAL: case OP_CV_WORD_REAL: case OP_INP: case OP_INPW: case OP_CHR:
    case OP_ORD: case OP_WRD:
      return FOLD_OPERAND_ONLY;
    case OP_CONST: case OP_BYTECONST: return FOLD_LEAF;
    case OP_VAR: return FOLD_VARIABLE;
    default: return FOLD_UNKNOWN;
  }
}

std::int16_t wrap16(std::int32_t value) {
  return static_cast<std::int16_t>(static_cast<std::uint16_t>(value));
}

// --- the three recurring actions -------------------------------------------

void make_constant(ExprNode* node, std::int32_t value) {
  release_tree(node);
  node->op = OP_CONST;
  node->value = wrap16(value);
}

void swap_operands(ExprNode* node) { std::swap(node->left, node->right); }

void take_left(ExprNode* node) {
  ExprNode* left = node->left;
  ExprNode* right = node->right;
  node->left = nullptr;
  node->right = nullptr;
  if (right != nullptr) {
    release_tree(right);
    free_node(right);
  }
  *node = *left;
  free_node(left);
}

// --- tests on operands ------------------------------------------------------

bool both_constant(const ExprNode* node) {
  return is_constant(node->left) && is_constant(node->right);
}

bool only_left_constant(const ExprNode* node) {
  return is_constant(node->left) && !is_constant(node->right);
}

bool is_unary_minus(const ExprNode* node) {
  return node != nullptr && node->op == OP_SUB && node->right == nullptr;
}

// A binary node of `op` whose `right` (or `left`) child is an OP_CONST.
bool has_const_right(const ExprNode* node, std::uint16_t op) {
  return node != nullptr && node->op == op && node->right != nullptr &&
         node->right->op == OP_CONST;
}

bool has_const_left(const ExprNode* node, std::uint16_t op) {
  return node != nullptr && node->op == op && node->left != nullptr &&
         node->left->op == OP_CONST;
}

// k when value is 2 to the k with 1 <= k <= max_shift, else 0.
int power_of_two_shift(std::int16_t value, int max_shift) {
  for (int shift = 1; shift <= max_shift; ++shift) {
    if (value == (1 << shift)) return shift;
  }
  return 0;
}

// The operand of a unary minus; the minus node itself is freed.
ExprNode* unwrap_minus(ExprNode* minus) {
  ExprNode* operand = minus->left;
  free_node(minus);
  return operand;
}

// --- the rules; each returns true when the node is to be folded again -------

std::int32_t logic_value(std::uint16_t op, std::int32_t left, std::int32_t right) {
  switch (op) {
    case OP_AND: return left != 0 && right != 0;
    case OP_OR: return left != 0 || right != 0;
    case OP_XOR: return (left != 0) != (right != 0);
    case OP_BITAND: return left & right;
    case OP_BITOR: return left | right;
    default: return left ^ right;
  }
}

bool fold_logic(ExprNode* node) {
  if (both_constant(node)) {
    make_constant(node, logic_value(node->op, node->left->value, node->right->value));
    return true;
  }
  if (only_left_constant(node)) {
    swap_operands(node);
    return true;
  }
  return false;
}

bool comparison_holds(std::uint16_t op, std::int16_t left, std::int16_t right) {
  switch (op) {
    case OP_LT: return left < right;
    case OP_LE: return left <= right;
    case OP_NE: return left != right;
    case OP_EQ: return left == right;
    case OP_GT: return left > right;
    default: return left >= right;
  }
}

bool fold_comparison(ExprNode* node) {
  if (both_constant(node)) {
    make_constant(node, comparison_holds(node->op, node->left->value, node->right->value));
    return true;
  }
  if ((node->op == OP_EQ || node->op == OP_NE) && only_left_constant(node)) {
    swap_operands(node);
    return true;
  }
  return false;
}

bool fold_shift(ExprNode* node) {
  if (!both_constant(node)) return false;
  const int count = node->right->value & 0x1F;
  const std::int32_t left = node->left->value;
  if (node->op == OP_SHL) {
    const std::uint32_t bits = static_cast<std::uint16_t>(left);
    make_constant(node, static_cast<std::int32_t>((bits << count) & 0xFFFFu));
  } else {
    make_constant(node, left >> count);
  }
  return true;
}

// x * 0, x * 1 and x * 2^k with a constant right operand.
bool fold_multiply_by_constant(ExprNode* node) {
  const std::int16_t factor = node->right->value;
  if (factor == 0) {
    make_constant(node, 0);
    return true;
  }
  if (factor == 1) {
    take_left(node);
    return true;
  }
  const int shift = power_of_two_shift(factor, MAX_MULTIPLY_SHIFT);
  if (shift == 0) return false;
  node->op = OP_SHL;
  node->right->value = static_cast<std::int16_t>(shift);
  return true;
}

// (x * c1) * c2, (x * c) * y and (c1 * x) * c2.
bool fold_multiply_chain(ExprNode* node) {
  ExprNode* left = node->left;
  const bool right_constant = is_constant(node->right);
  if (has_const_right(left, OP_MUL) && right_constant) {
    left->right->value = wrap16(left->right->value * node->right->value);
    take_left(node);
    return true;
  }
  if (has_const_right(left, OP_MUL)) {
    std::swap(left->right, node->right);
    return true;
  }
  if (has_const_left(left, OP_MUL) && right_constant) {
    left->left->value = wrap16(left->left->value * node->right->value);
    take_left(node);
    return true;
  }
  return false;
}

bool fold_multiply(ExprNode* node) {
  if (both_constant(node)) {
    make_constant(node, node->left->value * node->right->value);
    return true;
  }
  if (only_left_constant(node)) {
    swap_operands(node);
    return true;
  }
  if (is_constant(node->right) && fold_multiply_by_constant(node)) return true;
  return fold_multiply_chain(node);
}

// x + (-y) and (-x) + y.
bool fold_add_minus(ExprNode* node) {
  if (is_unary_minus(node->right)) {
    node->op = OP_SUB;
    node->right = unwrap_minus(node->right);
    return true;
  }
  if (is_unary_minus(node->left)) {
    node->op = OP_SUB;
    node->left = unwrap_minus(node->left);
    swap_operands(node);
    return true;
  }
  return false;
}

// (x + c1) + c2, (x + c) + y and (c1 - x) + c2.
bool fold_add_chain(ExprNode* node) {
  ExprNode* left = node->left;
  const bool right_constant = is_constant(node->right);
  if (has_const_right(left, OP_ADD) && right_constant) {
    left->right->value = wrap16(left->right->value + node->right->value);
    take_left(node);
    return true;
  }
  if (has_const_right(left, OP_ADD)) {
    std::swap(left->right, node->right);
    return true;
  }
  if (has_const_left(left, OP_SUB) && right_constant) {
    left->left->value = wrap16(left->left->value + node->right->value);
    take_left(node);
    return true;
  }
  return false;
}

// (x + y) + (a + b) becomes ((x + y) + b) + a; not folded again.
void rotate_added_sum(ExprNode* node) {
  ExprNode* sum = node->right;
  node->right = sum->left;
  sum->left = node->left;
  node->left = sum;
}

bool fold_add(ExprNode* node) {
  if (both_constant(node)) {
    make_constant(node, node->left->value + node->right->value);
    return true;
  }
  if (only_left_constant(node)) {
    swap_operands(node);
    return true;
  }
  if (is_constant(node->right) && node->right->value == 0) {
    take_left(node);
    return true;
  }
  if (fold_add_minus(node) || fold_add_chain(node)) return true;
  const ExprNode* right = node->right;
  if (node->left->op == OP_ADD && (right->op == OP_ADD || right->op == OP_SUB)) {
    rotate_added_sum(node);
  }
  return false;
}

bool fold_negation(ExprNode* node) {
  if (is_constant(node->left)) make_constant(node, -static_cast<std::int32_t>(node->left->value));
  return false;
}

bool fold_subtract(ExprNode* node) {
  if (node->right == nullptr) return fold_negation(node);
  if (both_constant(node)) {
    make_constant(node, node->left->value - node->right->value);
    return true;
  }
  if (is_constant(node->right)) {
    if (node->right->value == 0) {
      take_left(node);
    } else {
      node->op = OP_ADD;
      node->right->value = wrap16(-static_cast<std::int32_t>(node->right->value));
    }
    return true;
  }
  if (is_unary_minus(node->right)) {
    node->op = OP_ADD;
    node->right = unwrap_minus(node->right);
    return true;
  }
  return false;
}

// x div 1, x div 2^k, x mod 1 and x mod 2^k with a constant right operand.
bool fold_division_by_constant(ExprNode* node) {
  const std::int16_t divisor = node->right->value;
  if (divisor == 0) report_error(DIVIDE_BY_ZERO);
  if (node->op == OP_DIV) {
    if (divisor == 1) {
      take_left(node);
      return true;
    }
    const int shift = power_of_two_shift(divisor, MAX_DIV_SHIFT);
    if (shift == 0) return false;
    node->op = OP_SHR;
    node->right->value = static_cast<std::int16_t>(shift);
    return true;
  }
  if (divisor == 1) {
    make_constant(node, 0);
    return true;
  }
  const int shift = power_of_two_shift(divisor, MAX_MOD_SHIFT);
  if (shift == 0) return false;
  node->op = OP_BITAND;
  node->right->value = static_cast<std::int16_t>((1 << shift) - 1);
  return true;
}

bool fold_division(ExprNode* node) {
  if (both_constant(node)) {
    const std::int32_t dividend = node->left->value;
    const std::int32_t divisor = node->right->value;
    if (divisor == 0) report_error(DIVIDE_BY_ZERO);
    make_constant(node, node->op == OP_MOD ? dividend % divisor : dividend / divisor);
    return true;
  }
  if (node->op == OP_DIVIDE || !is_constant(node->right)) return false;
  return fold_division_by_constant(node);
}

bool fold_complement(ExprNode* node) {
  if (is_constant(node->left)) make_constant(node, ~static_cast<std::int32_t>(node->left->value));
  return false;
}

[[noreturn]] void reject_unknown_node(const ExprNode* node) {
  print_expected("ID", token_name(node->op));
  report_error(SYNTAX_ERROR);
}

bool apply_rule(ExprNode* node) {
  switch (fold_kind(node->op)) {
    case FOLD_LOGIC: return fold_logic(node);
    case FOLD_COMPARISON: return fold_comparison(node);
    case FOLD_SHIFT: return fold_shift(node);
    case FOLD_MULTIPLY: return fold_multiply(node);
    case FOLD_ADD: return fold_add(node);
    case FOLD_SUBTRACT: return fold_subtract(node);
    case FOLD_DIVISION: return fold_division(node);
    case FOLD_COMPLEMENT: return fold_complement(node);
    case FOLD_OPERAND_ONLY: case FOLD_LEAF: case FOLD_VARIABLE: return false;
    case FOLD_UNKNOWN: break;
  }
  reject_unknown_node(node);
}

// --- the walk -----------------------------------------------------------------

enum FoldStep { FOLD_OPERANDS, APPLY_RULE };

struct FoldTask {
  ExprNode* node;
  FoldStep step;
};

using FoldTasks = std::vector<FoldTask>;

// The argument expressions of a call, first to last, as folding tasks that
// come off the stack in that order.
void push_argument_tasks(FoldTasks& tasks, ExprNode* cell) {
  const std::size_t first = tasks.size();
  for (; cell != nullptr && cell->op == OP_ARG; cell = cell->right) {
    tasks.push_back({cell->left, FOLD_OPERANDS});
  }
  std::reverse(tasks.begin() + static_cast<long>(first), tasks.end());
}

// The subtrees to fold before the node's own rule, left on top of right.
void push_operand_tasks(FoldTasks& tasks, ExprNode* node) {
  const FoldKind kind = fold_kind(node->op);
  if (kind == FOLD_UNKNOWN || kind == FOLD_LEAF) return;
  if (kind == FOLD_VARIABLE) {
    ExprNode* selector = node->left;
    if (selector == nullptr) return;
    if (selector->op == OP_INDEX && selector->left != nullptr) {
      tasks.push_back({selector->left, FOLD_OPERANDS});
    }
    if (selector->op == OP_CALL) push_argument_tasks(tasks, selector->left);
    return;
  }
  if (node->right != nullptr) tasks.push_back({node->right, FOLD_OPERANDS});
  if (node->left != nullptr) tasks.push_back({node->left, FOLD_OPERANDS});
}

void fold_with_tasks(FoldTasks& tasks) {
  while (!tasks.empty()) {
    const FoldTask task = tasks.back();
    tasks.pop_back();
    if (task.step == FOLD_OPERANDS) {
      tasks.push_back({task.node, APPLY_RULE});
      push_operand_tasks(tasks, task.node);
    } else if (apply_rule(task.node)) {
      tasks.push_back({task.node, FOLD_OPERANDS});
    }
  }
}

}  // namespace

void fold_expression(ExprNode* root) { fold_node(root); }

void fold_node(ExprNode* node) {
  if (node == nullptr) return;
  try {
    FoldTasks tasks{{node, FOLD_OPERANDS}};
    fold_with_tasks(tasks);
  } catch (const std::bad_alloc&) {
    report_error(OUT_OF_MEMORY);
  }
}

void fold_arguments(ExprNode* cell) {
  for (; cell != nullptr && cell->op == OP_ARG; cell = cell->right) fold_node(cell->left);
}

}  // namespace tav
