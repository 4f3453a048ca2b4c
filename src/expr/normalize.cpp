// Literal widths, decided once the tree is complete.
//
// The parser reconciles types while the tree is still growing, so some of its
// decisions about literals rest on types that later change (a literal narrowed
// after its neighbour was already widened, the first operands of a chain never
// compared at all). This pass walks the finished tree bottom-up, computing each
// subtree's type by the generator's rules (a variable's declared type, a
// constant's kind, a conversion's target, an operator the wider operand's width
// and signed when either operand is), and at every binary operator decides its
// plain literals afresh from the other operand: 8-bit beside an 8-bit operand
// when the value fits 0..255, a word otherwise. The integer widenings on the
// operands (boolean or byte to byte or word) are then rebuilt for the width the
// operation really has; the generator widens any operand at its operation, so
// these nodes only keep the code in the shape the parser gives it. Real
// conversions and everything below a unary operator stay as they are. The walk
// recurses; the parser's nesting limit bounds the depth of the trees it gets.
#include "expr/normalize.h"

#include <algorithm>

#include "expr/type_check.h"
#include "symbols/symbols.h"

namespace tav {

namespace {

constexpr int BOOLEAN_CLASS = 1;
constexpr int BYTE_CLASS = 3;
constexpr int WORD_CLASS = 4;
constexpr int REAL_CLASS = 5;
constexpr int BYTE_LITERAL_MAX = 255;

TypeCode value_type_of(int size, bool is_signed) {
  if (size == REAL_CLASS) return TY_SIGNED_REAL;
  if (size == BOOLEAN_CLASS || !is_signed) return static_cast<TypeCode>(size);
  return static_cast<TypeCode>(size | TY_SIGNED);
}

bool is_signed_type(TypeCode type) { return (type & TY_SIGNED) != 0; }
bool is_eight_bit(TypeCode type) {
  return size_class(type) == BOOLEAN_CLASS || size_class(type) == BYTE_CLASS;
}

// A decimal literal as written: free to take the width its neighbour needs.
bool is_plain_literal(const ExprNode* node) {
  return is_constant(node) && !node->signed_constant && !node->boolean_constant;
}

bool is_integer_conversion(const ExprNode* node) {
  return node != nullptr && (node->op == OP_CV_BOOL_BYTE || node->op == OP_CV_BOOL_WORD ||
                             node->op == OP_CV_BYTE_WORD);
}

enum OperatorFamily { FAMILY_OPERATION, FAMILY_SHIFT, FAMILY_COMPARISON, FAMILY_OTHER };

OperatorFamily operator_family(std::uint16_t op) {
  switch (op) {
    case OP_ADD: case OP_SUB: case OP_MUL: case OP_DIV: case OP_MOD:
    case OP_BITAND: case OP_BITOR: case OP_BITXOR:
      return FAMILY_OPERATION;
    case OP_SHL: case OP_SHR: return FAMILY_SHIFT;
    case OP_LT: case OP_LE: case OP_NE: case OP_EQ: case OP_GT: case OP_GE:
      return FAMILY_COMPARISON;
    default: return FAMILY_OTHER;
  }
}

TypeCode normalize_node(ExprNode* node);

TypeCode constant_type(const ExprNode* node) {
  if (node->op == OP_BYTECONST) return TY_BYTE;
  if (node->boolean_constant) return TY_BOOLEAN;
  return node->signed_constant ? TY_INTEGER : TY_WORD;
}

// A variable's own type: its symbol's, or an unsigned word for an array
// name alone (its address).
TypeCode symbol_value_type(TypeCode type) {
  if (type & TY_ARRAY) return TY_WORD;
  return value_type_of(size_class(type), is_signed_type(type));
}

// A variable named without index or arguments (the parser gives it an empty
// selector node).
bool is_plain_variable(const ExprNode* node) {
  return node->op == OP_VAR && node->left != nullptr && node->left->op == OP_EMPTY;
}

// normalize_node for an operator's operand: a constant or a plain variable,
// which make up most operands and have nothing to normalize, is typed
// without the call.
TypeCode normalize_operand(ExprNode* node) {
  if (node == nullptr) return TY_NONE;
  if (is_constant(node)) return constant_type(node);
  if (is_plain_variable(node)) {
    return symbol_value_type(symbol_type(static_cast<SymbolIndex>(node->value)));
  }
  return normalize_node(node);
}

// A variable, array element or function call: its symbol's type (an array
// name alone is its address, an unsigned word); the index and the arguments
// are normalized as expressions of their own.
TypeCode variable_type(ExprNode* node) {
  TypeCode type = symbol_type(static_cast<SymbolIndex>(node->value));
  ExprNode* selector = node->left;
  if (selector != nullptr && selector->op == OP_INDEX) {
    normalize_node(selector->left);
    type &= static_cast<TypeCode>(~TY_ARRAY);
  }
  if (selector != nullptr && selector->op == OP_CALL) normalize_call_arguments(selector->left);
  return symbol_value_type(type);
}

int conversion_target(std::uint16_t op) {
  switch (op) {
    case OP_CV_BOOL_BYTE: return BYTE_CLASS;
    case OP_CV_BOOL_WORD: case OP_CV_BYTE_WORD: return WORD_CLASS;
    default: return REAL_CLASS;
  }
}

// The conversion node gives way to its operand, which takes its place.
TypeCode drop_conversion(ExprNode* node, TypeCode operand) {
  ExprNode* child = node->left;
  *node = *child;
  free_node(child);
  return operand;
}

// A conversion widens to its target and keeps its operand's signedness. An
// integer widening above a real operand is dropped: the parser counts the
// result of `/` as an integer, so it may place one above a quotient (or a
// chain of real operations after one), where it would cut the real down to
// its integer part; the operator above widens the real operand itself.
TypeCode conversion_type(ExprNode* node) {
  const TypeCode operand = normalize_node(node->left);
  const int target = conversion_target(node->op);
  if (size_class(operand) == REAL_CLASS && target < REAL_CLASS) {
    return drop_conversion(node, operand);
  }
  return value_type_of(std::max(target, size_class(operand)), is_signed_type(operand));
}

// not and unary minus keep their operand's width; a negated literal is signed.
TypeCode unary_type(ExprNode* node) {
  const TypeCode operand = normalize_node(node->left);
  const bool negated_literal = node->op == OP_SUB && node->left != nullptr &&
                               node->left->op == OP_CONST;
  return value_type_of(size_class(operand), is_signed_type(operand) || negated_literal);
}

// Removes the integer widenings stacked above the operand at *link; true
// when there was one. Most operands have none, so that case returns at once.
bool strip_integer_conversion(ExprNode** link) {
  if (!is_integer_conversion(*link)) return false;
  do {
    ExprNode* conversion = *link;
    *link = conversion->left;
    free_node(conversion);
  } while (is_integer_conversion(*link));
  return true;
}

// Widens the operand at *link of type `operand` to size class `size` (byte
// or word) with the parser's conversion node.
void widen_operand(ExprNode** link, TypeCode operand, int size) {
  if (size_class(operand) >= size || size > WORD_CLASS) return;
  const NodeOp kind = conversion_kind(static_cast<TypeCode>(size),
                                      static_cast<TypeCode>(size_class(operand)));
  if (kind == OP_EMPTY) return;
  ExprNode* conversion = new_node();
  conversion->op = kind;
  conversion->left = *link;
  *link = conversion;
}

// The literal beside an operand of type `other`: a byte constant when the
// other side is 8-bit and the value fits, else a word constant. A shift count
// beside an 8-bit value is used by its low byte and so is always a byte.
TypeCode adapt_literal(ExprNode* literal, TypeCode other, bool other_is_literal, bool is_count) {
  const auto bits = static_cast<std::uint16_t>(literal->value);
  const bool beside_byte = !other_is_literal && is_eight_bit(other);
  if (beside_byte && (bits <= BYTE_LITERAL_MAX || is_count)) {
    literal->op = OP_BYTECONST;
    literal->value = static_cast<std::int16_t>(bits & BYTE_LITERAL_MAX);
    return TY_BYTE;
  }
  literal->op = OP_CONST;
  return TY_WORD;
}

// Gives the operator's plain literals their widths; the operand types follow.
void adapt_literals(ExprNode* node, bool is_shift, TypeCode& left, TypeCode& right) {
  const bool left_literal = is_plain_literal(node->left);
  const bool right_literal = is_plain_literal(node->right);
  if (left_literal) left = adapt_literal(node->left, right, right_literal, false);
  if (right_literal) right = adapt_literal(node->right, left, left_literal, is_shift);
}

// A binary operator: operands first, then its literals, then the widenings of
// its operands to the operation's width. A shift count never widens the value
// beyond a word, and keeps a widening only where the parser gave it one.
TypeCode normalize_binary(ExprNode* node, OperatorFamily family) {
  const bool is_shift = family == FAMILY_SHIFT;
  strip_integer_conversion(&node->left);
  const bool count_was_widened = strip_integer_conversion(&node->right);
  TypeCode left = normalize_operand(node->left);
  TypeCode right = normalize_operand(node->right);
  adapt_literals(node, is_shift, left, right);
  const int right_size = is_shift ? std::min(size_class(right), WORD_CLASS) : size_class(right);
  const int size = std::max(size_class(left), right_size);
  widen_operand(&node->left, left, size);
  if (!is_shift || count_was_widened) widen_operand(&node->right, right, size);
  if (family == FAMILY_COMPARISON) return TY_BOOLEAN;
  return value_type_of(size, is_signed_type(left) || is_signed_type(right));
}

// chr, ord, wrd, inp, inpw, `/` and the boolean operators: fixed result types.
TypeCode fixed_result_type(ExprNode* node) {
  normalize_node(node->left);
  normalize_node(node->right);
  switch (node->op) {
    case OP_CHR: case OP_INP: return TY_BYTE;
    case OP_ORD: return TY_INTEGER;
    case OP_WRD: case OP_INPW: return TY_WORD;
    case OP_DIVIDE: return TY_SIGNED_REAL;
    default: return TY_BOOLEAN;
  }
}

TypeCode normalize_node(ExprNode* node) {
  if (node == nullptr) return TY_NONE;
  switch (node->op) {
    case OP_EMPTY: return TY_NONE;
    case OP_CONST: case OP_BYTECONST: return constant_type(node);
    case OP_VAR: return variable_type(node);
    case OP_CV_BOOL_BYTE: case OP_CV_BOOL_WORD: case OP_CV_BOOL_REAL: case OP_CV_BYTE_WORD:
    case OP_CV_BYTE_REAL: case OP_CV_WORD_REAL:
      return conversion_type(node);
    case OP_NOT: return unary_type(node);
    default: break;
  }
  const OperatorFamily family = operator_family(node->op);
  if (family == FAMILY_OTHER) return fixed_result_type(node);
  if (node->right == nullptr) return unary_type(node);
  return normalize_binary(node, family);
}

}  // namespace

TypeCode normalize_expression(ExprNode* root) { return normalize_node(root); }

void normalize_call_arguments(ExprNode* cell) {
  for (; cell != nullptr && cell->op == OP_ARG; cell = cell->right) normalize_node(cell->left);
}

}  // namespace tav
