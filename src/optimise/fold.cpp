// Constant folding under -O: computes constant subexpressions, removes the
// identities x + 0, x - 0, x * 1, x div 1, x * 0 and x mod 1, turns
// multiplication, div and mod by small powers of two into shifts and masks,
// moves constants to the right of commutative operators and gathers the
// constants of chained additions and multiplications.
//
// Folding never changes what the expression computes: no rewrite moves,
// swaps or drops an operand that reads a port or calls a function, except the
// identities x * 0 and x mod 1, which drop a left operand that reads a port
// (but keep one that calls a function); constants are
// computed in the width and signedness of their operation (fold_values), an
// identity drops an operand only when the rest keeps the node's type, a
// negation is absorbed and operands are regrouped only when no narrower
// partial result would wrap where the original operation does not, and
// div and mod become shr and a mask only for unsigned operands. A `/` of
// two constants is left alone: its quotient is a real.
//
// Every rule first folds the node's operands and then looks at the node; a
// rule that asks for "again" folds the same node once more. The walk keeps an
// explicit task stack instead of recursing, so a tree of any depth folds
// without exhausting the C++ stack: a node's operands are folded as tasks
// above the node's own rule task, and "again" pushes the node back. The root
// keeps its address; nodes a rule drops are freed at once.
#include "optimise/fold.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <new>
#include <utility>
#include <vector>

#include "driver/diagnostics.h"
#include "optimise/fold_values.h"
#include "scanner/reserved_words.h"
#include "symbols/symbols.h"

namespace tav {

namespace {

constexpr const char* DIVIDE_BY_ZERO = "divide by zero detected";
constexpr const char* SYNTAX_ERROR = "syntax error";
constexpr const char* OUT_OF_MEMORY = "error: out of memory";

constexpr int MAX_MULTIPLY_SHIFT = 7;  // x * 128 is the largest multiplication made a shift
constexpr int MAX_DIV_SHIFT = 8;       // x div 256 is the largest div made a shift
constexpr int MAX_MOD_SHIFT = 7;       // x mod 128 is the largest mod made a mask

constexpr int BYTE_CLASS = 3;
constexpr int WORD_CLASS = 4;
constexpr int REAL_CLASS = 5;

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

constexpr FoldKind kind_of_op(std::uint16_t op) {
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

// The kind of every op below 256 (every node kind lies below), so that the
// walk, which asks for it two or three times per node, asks a table.
constexpr std::size_t KIND_TABLE_OPS = 256;

struct KindTable {
  std::uint8_t of_op[KIND_TABLE_OPS] = {};
  constexpr KindTable() {
    for (std::size_t op = 0; op < KIND_TABLE_OPS; ++op) {
      of_op[op] = static_cast<std::uint8_t>(kind_of_op(static_cast<std::uint16_t>(op)));
    }
  }
};
constexpr KindTable KIND_TABLE;

FoldKind fold_kind(std::uint16_t op) {
  return op < KIND_TABLE_OPS ? static_cast<FoldKind>(KIND_TABLE.of_op[op]) : FOLD_UNKNOWN;
}

// --- the recurring actions ----------------------------------------------------

// The node becomes the constant its constant operand(s) compute.
void fold_to_constant(ExprNode* node) {
  const bool binary = node->right != nullptr;
  make_typed_constant(node, binary ? fold_constant_operands(node) : fold_constant_operand(node));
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

// A constant that the identities and strength reductions may read as a
// number: a byte or word constant (a folded boolean widens by masking).
bool is_numeric_constant(const ExprNode* node) {
  return is_constant(node) && !node->boolean_constant;
}

// The right operand is a numeric constant of value `value`.
bool right_constant_is(const ExprNode* node, std::uint32_t value) {
  return is_numeric_constant(node->right) && constant_bits(node->right) == value;
}

bool is_unary_minus(const ExprNode* node) {
  return node != nullptr && node->op == OP_SUB && node->right == nullptr;
}

// A binary node of `op` whose `right` (or `left`) child is a word constant.
bool has_const_right(const ExprNode* node, std::uint16_t op) {
  return node != nullptr && node->op == op && node->right != nullptr &&
         node->right->op == OP_CONST && !node->right->boolean_constant;
}

bool has_const_left(const ExprNode* node, std::uint16_t op) {
  return node != nullptr && node->op == op && node->left != nullptr &&
         node->left->op == OP_CONST && !node->left->boolean_constant;
}

// k when value is 2 to the k with 1 <= k <= max_shift, else 0.
int power_of_two_shift(std::uint32_t value, int max_shift) {
  for (int shift = 1; shift <= max_shift; ++shift) {
    if (value == (1u << shift)) return shift;
  }
  return 0;
}

// The rules below ask for the types of binary arithmetic nodes (+, -, *,
// div), whose type is operation_type of their operands' types: computing it
// from those saves walking each operand's subtree again for the node.

// Whether the node's left operand alone has the node's type, so that an
// identity may drop the right operand without changing width or signedness.
bool left_keeps_type(const ExprNode* node) {
  const TypeCode left = subtree_type(node->left);
  return left == operation_type(left, subtree_type(node->right));
}

// Set while fold_expression_keeping_reads runs.
bool keep_effects = false;

// Whether evaluating the tree reads a port (inp, inpw) or calls a function:
// it must then be evaluated even where its value does not matter.
bool has_effects(const ExprNode* node) {
  if (node == nullptr) return false;
  if (node->op == OP_INP || node->op == OP_INPW || node->op == OP_CALL) return true;
  if (node->op == OP_VAR && (symbol_type(static_cast<SymbolIndex>(node->value)) & TY_ROUTINE)) {
    return true;
  }
  return has_effects(node->left) || has_effects(node->right);
}

// The node becomes 0 in its own type (x * 0, x mod 1); false for a boolean
// or real operation, and for a signed 8-bit one, whose type no constant leaf
// holds (a byte constant is unsigned), and when x reads a port: those keep
// their form.
bool make_zero(ExprNode* node) {
  if (keep_effects && has_effects(node->left)) return false;
  const TypeCode type = subtree_type(node);
  if (size_class(type) != BYTE_CLASS && size_class(type) != WORD_CLASS) return false;
  if (size_class(type) == BYTE_CLASS && (type & TY_SIGNED)) return false;
  make_typed_constant(node, {0, type});
  return true;
}

// The word constant takes the value of `inner` combined with the constant
// `outer` (a chain of additions or multiplications); a signed part makes it
// signed.
void merge_constants(ExprNode* inner, const ExprNode* outer, std::uint16_t op) {
  const std::uint32_t left = constant_bits(inner);
  const std::uint32_t right = widened_constant(outer, WORD_CLASS);
  set_constant_value(inner, static_cast<std::int32_t>(op == OP_ADD ? left + right : left * right),
                     WORD_CLASS);
  inner->signed_constant = inner->signed_constant || outer->signed_constant;
}

// The size classes of a binary arithmetic node's operands and of the node's
// operation, each operand walked once.
struct Widths {
  int left;
  int right;
  int node;
};

Widths binary_widths(const ExprNode* node) {
  const TypeCode left = subtree_type(node->left);
  const TypeCode right = subtree_type(node->right);
  return {size_class(left), size_class(right), size_class(operation_type(left, right))};
}

// Whether an operand has the width of the node's operation: it is then
// not widened there, so it may change places or drop its negation.
bool left_has_node_width(const ExprNode* node) {
  const Widths widths = binary_widths(node);
  return widths.left == widths.node;
}

bool right_has_node_width(const ExprNode* node) {
  const Widths widths = binary_widths(node);
  return widths.right == widths.node;
}

bool both_have_node_width(const ExprNode* node) {
  const Widths widths = binary_widths(node);
  return widths.left == widths.node && widths.right == widths.node;
}

// Whether `a op b`, regrouped, still has the node's width (a narrower
// partial result would wrap where the node's operation does not); the node
// is (a op c) op b.
bool pair_has_node_width(const ExprNode* a, const ExprNode* b, const ExprNode* node) {
  const TypeCode a_type = subtree_type(a);
  const TypeCode b_type = subtree_type(b);
  const TypeCode left_type = operation_type(a_type, subtree_type(node->left->right));
  const int pair = std::max(size_class(a_type), size_class(b_type));
  return pair == size_class(operation_type(left_type, b_type));
}

// Whether the node itself calls a function: an argument list, or a
// function's name alone (a call everywhere but in its own body, where
// reading its result is harmless to treat alike).
bool is_call(const ExprNode* node) {
  if (node->op != OP_VAR) return false;
  const TypeCode type = symbol_type(static_cast<SymbolIndex>(node->value));
  return (type & TY_ROUTINE) && size_class(type) != 0;
}

bool does_more_than_compute(const ExprNode* node) {
  return node->op == OP_INP || node->op == OP_INPW || is_call(node);
}

// Whether some node of the subtree passes `test`. The walk keeps its own
// stack, like the folder's.
bool any_node(const ExprNode* root, bool (*test)(const ExprNode*)) {
  std::vector<const ExprNode*> pending{root};
  while (!pending.empty()) {
    const ExprNode* node = pending.back();
    pending.pop_back();
    if (node == nullptr) continue;
    if (test(node)) return true;
    pending.push_back(node->left);
    pending.push_back(node->right);
  }
  return false;
}

// Whether evaluating the subtree does more than compute a value: it reads a
// port (the next input) or calls a function, which may write variables and
// ports its neighbours read. Such an operand keeps its place in the order of
// evaluation; only x * 0 and x mod 1 drop one, and only one without a call.
bool has_side_effect(const ExprNode* root) { return any_node(root, does_more_than_compute); }

bool holds_call(const ExprNode* root) { return any_node(root, is_call); }

// Whether two operands may trade places in the order of evaluation.
bool may_swap(const ExprNode* a, const ExprNode* b) {
  return !has_side_effect(a) && !has_side_effect(b);
}

// The operand of a unary minus; the minus node itself is freed.
ExprNode* unwrap_minus(ExprNode* minus) {
  ExprNode* operand = minus->left;
  free_node(minus);
  return operand;
}

// --- the rules; each returns true when the node is to be folded again -------

bool fold_logic(ExprNode* node) {
  if (both_constant(node)) {
    fold_to_constant(node);
    return true;
  }
  if (only_left_constant(node)) {
    swap_operands(node);
    return true;
  }
  return false;
}

bool fold_comparison(ExprNode* node) {
  if (both_constant(node)) {
    fold_to_constant(node);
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
  fold_to_constant(node);
  return true;
}

// x * 0, x * 1 and x * 2^k with a constant right operand; x * 0 keeps an x
// that calls a function, so that the call is still made.
bool fold_multiply_by_constant(ExprNode* node) {
  if (right_constant_is(node, 0)) return !holds_call(node->left) && make_zero(node);
  if (right_constant_is(node, 1)) {
    if (!left_keeps_type(node)) return false;
    take_left(node);
    return true;
  }
  if (!is_numeric_constant(node->right)) return false;
  const int shift = power_of_two_shift(constant_bits(node->right), MAX_MULTIPLY_SHIFT);
  if (shift == 0) return false;
  node->op = OP_SHL;
  node->right->value = static_cast<std::int16_t>(shift);
  return true;
}

// Gathers the constants of a chain of one operator (op is OP_MUL or OP_ADD):
// (x op c1) op c2 becomes x op (c1 op c2), (x op c) op y becomes (x op y) op c,
// and (c1 lead x) op c2 becomes (c1 op c2) lead x, where lead is the operator
// whose left constant may take the right one (* for a product, - for a sum).
bool fold_constant_chain(ExprNode* node, std::uint16_t op, std::uint16_t lead) {
  ExprNode* left = node->left;
  const bool right_constant = is_numeric_constant(node->right);
  if (has_const_right(left, op) && right_constant) {
    merge_constants(left->right, node->right, op);
    take_left(node);
    return true;
  }
  if (has_const_right(left, op) && !is_constant(node->right) &&
      pair_has_node_width(left->left, node->right, node)) {
    std::swap(left->right, node->right);
    return true;
  }
  if (has_const_left(left, lead) && right_constant) {
    merge_constants(left->left, node->right, op);
    take_left(node);
    return true;
  }
  return false;
}

// Whether the left operand is a product with a word constant on either side:
// only then may a chain of products gather its constants.
bool left_is_constant_product(const ExprNode* node) {
  return has_const_right(node->left, OP_MUL) || has_const_left(node->left, OP_MUL);
}

// (x * c1) * c2, (x * c) * y and (c1 * x) * c2; not for a real product, which
// rounds at every step and widens each constant on its own (c1 * c2 would
// wrap at 16 bits first). The shape is checked before the type, which takes
// a walk of the whole subtree.
bool fold_multiply_chain(ExprNode* node) {
  if (!left_is_constant_product(node)) return false;
  if (size_class(subtree_type(node)) == REAL_CLASS) return false;
  return fold_constant_chain(node, OP_MUL, OP_MUL);
}

bool fold_multiply(ExprNode* node) {
  if (both_constant(node)) {
    fold_to_constant(node);
    return true;
  }
  if (only_left_constant(node)) {
    swap_operands(node);
    return true;
  }
  if (is_constant(node->right) && fold_multiply_by_constant(node)) return true;
  return fold_multiply_chain(node);
}

// A variable without selector: it takes one register, or two for a real.
bool is_plain_variable(const ExprNode* node) {
  return node != nullptr && node->op == OP_VAR && node->left != nullptr &&
         node->left->op == OP_EMPTY;
}

// x + (-y) and (-x) + y, when the negation has the addition's width: a
// narrower one wraps before it is widened. (-x) + y becomes y - x only when
// neither x nor y has a side effect, since y is then evaluated first, and
// only for a plain variable x: a larger x evaluated after y would need one
// more register than the unfolded form.
bool fold_add_minus(ExprNode* node) {
  if (is_unary_minus(node->right) && right_has_node_width(node)) {
    node->op = OP_SUB;
    node->right = unwrap_minus(node->right);
    return true;
  }
  if (is_unary_minus(node->left) && left_has_node_width(node) &&
      is_plain_variable(node->left->left) && may_swap(node->left, node->right)) {
    node->op = OP_SUB;
    node->left = unwrap_minus(node->left);
    swap_operands(node);
    return true;
  }
  return false;
}

// (x + c1) + c2, (x + c) + y and (c1 - x) + c2.
bool fold_add_chain(ExprNode* node) { return fold_constant_chain(node, OP_ADD, OP_SUB); }

// (x + y) + (a + b) becomes ((x + y) + b) + a, which evaluates b before a;
// not folded again.
void rotate_added_sum(ExprNode* node) {
  ExprNode* sum = node->right;
  node->right = sum->left;
  sum->left = node->left;
  node->left = sum;
}

bool fold_add(ExprNode* node) {
  if (both_constant(node)) {
    fold_to_constant(node);
    return true;
  }
  if (only_left_constant(node)) {
    swap_operands(node);
    return true;
  }
  if (right_constant_is(node, 0) && left_keeps_type(node)) {
    take_left(node);
    return true;
  }
  if (fold_add_minus(node) || fold_add_chain(node)) return true;
  const ExprNode* right = node->right;
  if (node->left->op == OP_ADD && (right->op == OP_ADD || right->op == OP_SUB) &&
      both_have_node_width(node) &&
      may_swap(right->left, right->right)) {
    rotate_added_sum(node);
  }
  return false;
}

// x - c becomes x + (-c), the constant in the subtraction's own width.
bool subtract_as_addition(ExprNode* node) {
  ExprNode* constant = node->right;
  if (!is_numeric_constant(constant)) return false;
  const int size = constant->op == OP_CONST ? WORD_CLASS : size_class(subtree_type(node));
  if (size != BYTE_CLASS && size != WORD_CLASS) return false;
  node->op = OP_ADD;
  set_constant_value(constant, -static_cast<std::int32_t>(widened_constant(constant, size)), size);
  return true;
}

bool fold_subtract(ExprNode* node) {
  if (node->right == nullptr) {
    if (is_constant(node->left)) fold_to_constant(node);
    return false;
  }
  if (both_constant(node)) {
    fold_to_constant(node);
    return true;
  }
  if (right_constant_is(node, 0)) {
    if (!left_keeps_type(node)) return false;
    take_left(node);
    return true;
  }
  if (is_constant(node->right)) return subtract_as_addition(node);
  if (is_unary_minus(node->right) && right_has_node_width(node)) {
    node->op = OP_ADD;
    node->right = unwrap_minus(node->right);
    return true;
  }
  return false;
}

// x div 1 and x div 2^k; the shift only for an unsigned division, since a
// signed div truncates toward zero where shr rounds down.
bool fold_div_by_constant(ExprNode* node) {
  if (right_constant_is(node, 1)) {
    if (!left_keeps_type(node)) return false;
    take_left(node);
    return true;
  }
  const int shift = power_of_two_shift(constant_bits(node->right), MAX_DIV_SHIFT);
  if (shift == 0 || subtree_is_signed(node)) return false;
  node->op = OP_SHR;
  node->right->value = static_cast<std::int16_t>(shift);
  return true;
}

// x mod 1 and x mod 2^k; the mask only for an unsigned remainder, since a
// signed one has the dividend's sign. Like x * 0, x mod 1 keeps a call.
bool fold_mod_by_constant(ExprNode* node) {
  if (right_constant_is(node, 1)) return !holds_call(node->left) && make_zero(node);
  const int shift = power_of_two_shift(constant_bits(node->right), MAX_MOD_SHIFT);
  if (shift == 0 || subtree_is_signed(node)) return false;
  node->op = OP_BITAND;
  node->right->value = static_cast<std::int16_t>((1 << shift) - 1);
  return true;
}

bool fold_division(ExprNode* node) {
  if (node->op == OP_DIVIDE) {
    // The quotient of / is a real, which no constant leaf holds.
    if (both_constant(node) && constant_bits(node->right) == 0) report_error(DIVIDE_BY_ZERO);
    return false;
  }
  if (both_constant(node)) {
    fold_to_constant(node);
    return true;
  }
  if (!is_constant(node->right)) return false;
  if (constant_bits(node->right) == 0) report_error(DIVIDE_BY_ZERO);
  if (!is_numeric_constant(node->right)) return false;
  return node->op == OP_DIV ? fold_div_by_constant(node) : fold_mod_by_constant(node);
}

bool fold_complement(ExprNode* node) {
  if (is_constant(node->left)) fold_to_constant(node);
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

// The task stack: a plain array that grows by doubling. Pushing is the
// walk's most frequent step, so its common case is a store and an increment.
struct FoldTasks {
  std::vector<FoldTask> slots;  // its size is the stack's capacity
  std::size_t count = 0;
};

constexpr std::size_t FIRST_TASK_SLOTS = 64;

__attribute__((noinline)) void grow_tasks(FoldTasks& tasks) {
  tasks.slots.resize(std::max(FIRST_TASK_SLOTS, 2 * tasks.slots.size()));
}

void push_task(FoldTasks& tasks, ExprNode* node, FoldStep step) {
  if (tasks.count == tasks.slots.size()) grow_tasks(tasks);
  tasks.slots[tasks.count++] = {node, step};
}

// A variable whose selector holds no expression to fold: a plain name
// (the parser gives it an empty selector node) or no selector at all.
bool selector_is_empty(const ExprNode* variable) {
  const ExprNode* selector = variable->left;
  if (selector == nullptr) return true;
  if (selector->op == OP_INDEX) return selector->left == nullptr;
  return selector->op != OP_CALL;
}

// A constant or a plain variable: folding it does nothing (no operands, no
// rule), so it gets no task. Half the nodes of a tree are such leaves.
bool folds_to_itself(const ExprNode* node) {
  const FoldKind kind = fold_kind(node->op);
  return kind == FOLD_LEAF || (kind == FOLD_VARIABLE && selector_is_empty(node));
}

void push_fold(FoldTasks& tasks, ExprNode* node) {
  if (!folds_to_itself(node)) push_task(tasks, node, FOLD_OPERANDS);
}

// The argument expressions of a call, first to last, as folding tasks that
// come off the stack in that order.
void push_argument_tasks(FoldTasks& tasks, ExprNode* cell) {
  const std::size_t first = tasks.count;
  for (; cell != nullptr && cell->op == OP_ARG; cell = cell->right) {
    push_fold(tasks, cell->left);
  }
  std::reverse(tasks.slots.begin() + static_cast<long>(first),
               tasks.slots.begin() + static_cast<long>(tasks.count));
}

// The subtrees to fold before the node's own rule, left on top of right.
void push_operand_tasks(FoldTasks& tasks, ExprNode* node, FoldKind kind) {
  if (kind == FOLD_UNKNOWN || kind == FOLD_LEAF) return;
  if (kind == FOLD_VARIABLE) {
    ExprNode* selector = node->left;
    if (selector == nullptr) return;
    if (selector->op == OP_INDEX && selector->left != nullptr) push_fold(tasks, selector->left);
    if (selector->op == OP_CALL) push_argument_tasks(tasks, selector->left);
    return;
  }
  if (node->right != nullptr) push_fold(tasks, node->right);
  if (node->left != nullptr) push_fold(tasks, node->left);
}

// Whether the node's rule may change it: a variable and the operators with
// one operand of their own (conversions, inp, chr, ...) have none, so their
// task ends once their operands are on the stack.
bool has_rule(FoldKind kind) { return kind != FOLD_VARIABLE && kind != FOLD_OPERAND_ONLY; }

// The top task changes in place: FOLD_OPERANDS becomes the node's rule task
// below its operands' tasks, and a rule that asks for "again" turns its task
// back into FOLD_OPERANDS.
void fold_with_tasks(FoldTasks& tasks) {
  while (tasks.count != 0) {
    FoldTask& top = tasks.slots[tasks.count - 1];
    ExprNode* node = top.node;
    if (top.step == FOLD_OPERANDS) {
      const FoldKind kind = fold_kind(node->op);
      if (has_rule(kind)) {
        top.step = APPLY_RULE;
      } else {
        --tasks.count;
      }
      push_operand_tasks(tasks, node, kind);
    } else if (apply_rule(node)) {
      top.step = FOLD_OPERANDS;
    } else {
      --tasks.count;
    }
  }
}

}  // namespace

void fold_expression(ExprNode* root) { fold_node(root); }

void fold_expression_keeping_reads(ExprNode* root) {
  keep_effects = true;
  try {
    fold_node(root);
  } catch (...) {
    keep_effects = false;
    throw;
  }
  keep_effects = false;
}

namespace {

// Task stacks of finished folds, kept for the next ones (a rule may fold a
// subtree while its own fold runs, so each fold takes a stack of its own).
std::vector<FoldTasks> spare_task_stacks;

}  // namespace

void fold_node(ExprNode* node) {
  if (node == nullptr) return;
  try {
    FoldTasks tasks;
    if (!spare_task_stacks.empty()) {
      tasks.slots.swap(spare_task_stacks.back().slots);
      spare_task_stacks.pop_back();
    }
    push_task(tasks, node, FOLD_OPERANDS);
    fold_with_tasks(tasks);
    spare_task_stacks.push_back(std::move(tasks));
  } catch (const std::bad_alloc&) {
    report_error(OUT_OF_MEMORY);
  }
}

}  // namespace tav
