// Types and constant arithmetic of the folder.
//
// A folded constant must compute what the code generator would have computed
// at run time, so the folder models the generator's view of a subtree: its
// size class and signedness (subtree_type), the width of each operation (the
// wider operand's class), how a narrower constant is widened to it (a boolean
// masked to 0 or 1, a byte zero-extended), and the arithmetic of that width:
// 8-bit operations wrap at 8 bits, comparisons, div, mod and shr are signed
// only when an operand is signed, shift counts are the count's low byte, and
// booleans are -1 / 0 like the run-time $FF / $00. Values are carried as the
// bit pattern of their width in 32-bit integers, so no host arithmetic
// overflows.
#include "optimise/fold_values.h"

#include <algorithm>

#include "driver/diagnostics.h"
#include "symbols/symbols.h"

namespace tav {

namespace {

constexpr const char* DIVIDE_BY_ZERO = "divide by zero detected";

constexpr int BOOLEAN_CLASS = 1;
constexpr int BYTE_CLASS = 3;
constexpr int WORD_CLASS = 4;
constexpr int REAL_CLASS = 5;

constexpr int bit_width(int size) { return size == WORD_CLASS ? 16 : 8; }
constexpr std::uint32_t width_mask(int size) { return size == WORD_CLASS ? 0xFFFFu : 0xFFu; }

// The generator's type word for a value of size class `size`: a real is
// always signed, a boolean never.
TypeCode value_type_of(int size, bool is_signed) {
  if (size == REAL_CLASS) return TY_SIGNED_REAL;
  if (size == BOOLEAN_CLASS || !is_signed) return static_cast<TypeCode>(size);
  return static_cast<TypeCode>(size | TY_SIGNED);
}

bool type_is_signed(TypeCode type) { return (type & TY_SIGNED) != 0; }

// The type of an operation on operands of these two types.
TypeCode combined_type(TypeCode left, TypeCode right) {
  const int size = std::max(size_class(left), size_class(right));
  return value_type_of(size, type_is_signed(left) || type_is_signed(right));
}

TypeCode constant_leaf_type(const ExprNode* constant) {
  if (constant->op == OP_BYTECONST) return TY_BYTE;
  if (constant->boolean_constant) return TY_BOOLEAN;
  return constant->signed_constant ? TY_INTEGER : TY_WORD;
}

// A variable, array element or function call: its symbol's type; an array
// name alone stands for its address, an unsigned word.
TypeCode variable_type(const ExprNode* node) {
  TypeCode type = symbol_type(static_cast<SymbolIndex>(node->value));
  const ExprNode* selector = node->left;
  if (selector != nullptr && selector->op == OP_INDEX) type &= static_cast<TypeCode>(~TY_ARRAY);
  if (type & TY_ARRAY) return TY_WORD;
  return value_type_of(size_class(type), type_is_signed(type));
}

TypeCode conversion_target(std::uint16_t op) {
  switch (op) {
    case OP_CV_BOOL_BYTE: return BYTE_CLASS;
    case OP_CV_BOOL_WORD: case OP_CV_BYTE_WORD: return WORD_CLASS;
    default: return REAL_CLASS;
  }
}

// A conversion keeps its operand's signedness and is never narrower than it.
TypeCode conversion_type(const ExprNode* node) {
  const TypeCode operand = subtree_type(node->left);
  const int size = std::max<int>(conversion_target(node->op), size_class(operand));
  return value_type_of(size, type_is_signed(operand));
}

TypeCode unary_type(const ExprNode* node) {
  const TypeCode operand = subtree_type(node->left);
  const bool negated_literal = node->op == OP_SUB && node->left != nullptr &&
                               node->left->op == OP_CONST;
  return value_type_of(size_class(operand), type_is_signed(operand) || negated_literal);
}

// Interprets the bits of a value of size class `size`.
std::int32_t as_number(std::uint32_t bits, int size, bool is_signed) {
  bits &= width_mask(size);
  if (!is_signed) return static_cast<std::int32_t>(bits);
  const std::uint32_t sign = 1u << (bit_width(size) - 1);
  return static_cast<std::int32_t>(bits ^ sign) - static_cast<std::int32_t>(sign);
}

std::uint32_t low_byte(const ExprNode* constant) {
  return static_cast<std::uint16_t>(constant->value) & 0xFFu;
}

bool comparison_holds(std::uint16_t op, std::int32_t left, std::int32_t right) {
  switch (op) {
    case OP_LT: return left < right;
    case OP_LE: return left <= right;
    case OP_NE: return left != right;
    case OP_EQ: return left == right;
    case OP_GT: return left > right;
    default: return left >= right;
  }
}

// The boolean operators work on the low bytes as they are, like the
// generator's ANDA / ORAA / EORA: on booleans, -1 when the relation holds.
FoldedValue fold_boolean(const ExprNode* node) {
  const std::uint32_t left = low_byte(node->left);
  const std::uint32_t right = low_byte(node->right);
  std::uint32_t bits = left ^ right;
  if (node->op == OP_AND) bits = left & right;
  if (node->op == OP_OR) bits = left | right;
  return {static_cast<std::int32_t>(bits), TY_BOOLEAN};
}

FoldedValue fold_comparison(const ExprNode* node) {
  const TypeCode type = combined_type(constant_leaf_type(node->left),
                                      constant_leaf_type(node->right));
  const int size = size_class(type);
  const bool is_signed = type_is_signed(type);
  const std::int32_t left = as_number(widened_constant(node->left, size), size, is_signed);
  const std::int32_t right = as_number(widened_constant(node->right, size), size, is_signed);
  return {comparison_holds(node->op, left, right) ? -1 : 0, TY_BOOLEAN};
}

// shl and shr by the count's low byte; a count of the width or more leaves
// 0, or the sign in every bit for an arithmetic shr of a negative value.
std::int32_t shifted(std::uint16_t op, std::uint32_t bits, int size, bool arithmetic,
                     std::uint32_t count) {
  const std::uint32_t width = static_cast<std::uint32_t>(bit_width(size));
  if (op == OP_SHL) return count >= width ? 0 : static_cast<std::int32_t>(bits << count);
  if (!arithmetic) return count >= width ? 0 : static_cast<std::int32_t>(bits >> count);
  const std::int32_t number = as_number(bits, size, true);
  if (number >= 0) return count >= width ? 0 : number >> count;
  return count >= width ? -1 : ~(~number >> count);
}

FoldedValue fold_shift(const ExprNode* node) {
  const TypeCode left_type = constant_leaf_type(node->left);
  const TypeCode type = combined_type(left_type, constant_leaf_type(node->right));
  const int size = size_class(type);
  const std::uint32_t bits = widened_constant(node->left, size);
  return {shifted(node->op, bits, size, type_is_signed(left_type), low_byte(node->right)), type};
}

// div and mod truncate toward zero; the remainder has the dividend's sign.
std::int32_t divided(std::uint16_t op, std::int32_t dividend, std::int32_t divisor) {
  if (divisor == 0) report_error(DIVIDE_BY_ZERO);
  return op == OP_MOD ? dividend % divisor : dividend / divisor;
}

FoldedValue fold_arithmetic(const ExprNode* node) {
  const TypeCode type = combined_type(constant_leaf_type(node->left),
                                      constant_leaf_type(node->right));
  const int size = size_class(type);
  const std::uint32_t left = widened_constant(node->left, size);
  const std::uint32_t right = widened_constant(node->right, size);
  const bool is_signed = type_is_signed(type);
  std::uint32_t bits = 0;
  switch (node->op) {
    case OP_ADD: bits = left + right; break;
    case OP_SUB: bits = left - right; break;
    case OP_MUL: bits = left * right; break;
    case OP_BITAND: bits = left & right; break;
    case OP_BITOR: bits = left | right; break;
    case OP_BITXOR: bits = left ^ right; break;
    default:
      bits = static_cast<std::uint32_t>(divided(node->op, as_number(left, size, is_signed),
                                                as_number(right, size, is_signed)));
  }
  return {static_cast<std::int32_t>(bits & width_mask(size)), type};
}

}  // namespace

TypeCode subtree_type(const ExprNode* node) {
  if (node == nullptr) return TY_NONE;
  switch (node->op) {
    case OP_CONST: case OP_BYTECONST: return constant_leaf_type(node);
    case OP_VAR: return variable_type(node);
    case OP_CV_BOOL_BYTE: case OP_CV_BOOL_WORD: case OP_CV_BOOL_REAL: case OP_CV_BYTE_WORD:
    case OP_CV_BYTE_REAL: case OP_CV_WORD_REAL:
      return conversion_type(node);
    case OP_CHR: case OP_INP: return TY_BYTE;
    case OP_ORD: return TY_INTEGER;
    case OP_WRD: case OP_INPW: return TY_WORD;
    case OP_DIVIDE: return TY_SIGNED_REAL;
    case OP_LT: case OP_LE: case OP_NE: case OP_EQ: case OP_GT: case OP_GE:
    case OP_AND: case OP_OR: case OP_XOR:
      return TY_BOOLEAN;
    default: break;
  }
  if (node->right == nullptr) return unary_type(node);
  return combined_type(subtree_type(node->left), subtree_type(node->right));
}

bool subtree_is_signed(const ExprNode* node) { return type_is_signed(subtree_type(node)); }

TypeCode operation_type(TypeCode left, TypeCode right) { return combined_type(left, right); }

std::uint32_t widened_constant(const ExprNode* constant, int size) {
  const std::uint32_t bits = static_cast<std::uint16_t>(constant->value);
  const int from = size_class(constant_leaf_type(constant));
  if (from == BOOLEAN_CLASS) return size == BOOLEAN_CLASS ? bits & 0xFFu : bits & 1u;
  if (from == BYTE_CLASS) return bits & 0xFFu;
  return bits & width_mask(size);
}

std::uint32_t constant_bits(const ExprNode* constant) {
  return widened_constant(constant, size_class(constant_leaf_type(constant)));
}

FoldedValue fold_constant_operands(const ExprNode* node) {
  switch (node->op) {
    case OP_AND: case OP_OR: case OP_XOR: return fold_boolean(node);
    case OP_LT: case OP_LE: case OP_NE: case OP_EQ: case OP_GT: case OP_GE:
      return fold_comparison(node);
    case OP_SHL: case OP_SHR: return fold_shift(node);
    default: return fold_arithmetic(node);
  }
}

FoldedValue fold_constant_operand(const ExprNode* node) {
  const TypeCode type = constant_leaf_type(node->left);
  const std::uint32_t bits = widened_constant(node->left, size_class(type));
  const std::uint32_t result = node->op == OP_NOT ? ~bits : 0u - bits;
  return {static_cast<std::int32_t>(result & width_mask(size_class(type))), type};
}

void make_typed_constant(ExprNode* node, FoldedValue folded) {
  release_tree(node);
  const int size = size_class(folded.type);
  const std::uint32_t bits = static_cast<std::uint32_t>(folded.value) & width_mask(size);
  *node = ExprNode{};
  node->op = size == BYTE_CLASS ? OP_BYTECONST : OP_CONST;
  node->value = static_cast<std::int16_t>(as_number(bits, size, size != BYTE_CLASS));
  node->signed_constant = size == WORD_CLASS && type_is_signed(folded.type);
  node->boolean_constant = size == BOOLEAN_CLASS;
}

void set_constant_value(ExprNode* constant, std::int32_t value, int size) {
  const std::uint32_t bits = static_cast<std::uint32_t>(value) & width_mask(size);
  if (size == BYTE_CLASS) {
    constant->op = OP_BYTECONST;
    constant->value = static_cast<std::int16_t>(bits);
    return;
  }
  constant->op = OP_CONST;
  constant->value = static_cast<std::int16_t>(as_number(bits, size, true));
}

}  // namespace tav
