// Type checking and promotion.
//
// unify_types decides the type of a binary combination and writes the one
// widening it needs into the tree as a conversion node placed between the
// operator and the narrower operand; the only narrowing is the retyping of a
// word constant whose value fits 0..255 as a byte constant (a larger one
// leaves the 8-bit operand to widen instead). Which operators complain about
// boolean or real operands, and how loudly, is one table (operand_rules);
// which conversion widens which type is another (conversion_rows). The argument
// check compares a call's first argument with the routine's first parameter
// and widens a narrower argument with the same conversions.
#include "expr/type_check.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>

#include "driver/diagnostics.h"
#include "scanner/tokens.h"

namespace tav {

namespace {

constexpr const char* ROUTINE_UNEXPECTED = "error: function/procedure unexpected";
constexpr const char* NOT_REAL_WARNING = "NOT did not expect type REAL";
constexpr const char* ARGUMENT_WARNING = "error: expected different argument type";
constexpr const char* ARGUMENT_TYPES_LINE = "arg type expected %02X and arg type found %02X\n";
constexpr const char* PROMOTION_LINE = "doing type promotion\n";

constexpr int BOOLEAN_CLASS = 1;
constexpr int REAL_CLASS = 5;

// What an operator says about a boolean or a real operand.
struct OperandRule {
  TokenCode op;                // the operator as its node is first filled
  NodeOp bitwise_form;         // the op it becomes unless the operand is boolean
  const char* boolean_warning; // nullptr: a boolean operand is accepted
  const char* real_message;    // nullptr: a real operand is accepted
  bool real_is_fatal;
  bool checks_right;           // whether the right operand is checked too
};

constexpr OperandRule operand_rules[] = {
    {TK_SHL, OP_EMPTY, "SHL did not expect type BOOLEAN", "SHL did not expect type REAL", true, true},
    {TK_SHR, OP_EMPTY, "SHR did not expect type BOOLEAN", "SHR did not expect type REAL", true, true},
    {TK_STAR, OP_EMPTY, "* did not expect type BOOLEAN", nullptr, false, true},
    {TK_SLASH, OP_EMPTY, "/ did not expect type BOOLEAN", nullptr, false, true},
    {TK_DIV, OP_EMPTY, "DIV did not expect type BOOLEAN", "DIV did not expect type REAL", true, true},
    {TK_MOD, OP_EMPTY, "MOD did not expect type BOOLEAN", "MOD did not expect type REAL", true, true},
    {TK_AND, OP_BITAND, nullptr, "AND did not expect type REAL", true, true},
    {TK_OR, OP_BITOR, nullptr, "OR did not expect type REAL", false, false},
    {TK_XOR, OP_BITXOR, nullptr, "XOR did not expect type REAL", false, false},
};

constexpr int RULE_COUNT = sizeof operand_rules / sizeof *operand_rules;
constexpr int NO_RULE = RULE_COUNT;
constexpr std::size_t RULE_TABLE_OPS = 256;  // node ops and operator tokens lie below

// The first rule of each op below RULE_TABLE_OPS (as the operator's token or
// its bitwise form), so that each operand check is one look-up.
struct RuleIndex {
  std::uint8_t of_op[RULE_TABLE_OPS] = {};
  constexpr RuleIndex() {
    for (std::size_t op = 0; op < RULE_TABLE_OPS; ++op) {
      of_op[op] = NO_RULE;
      for (int i = RULE_COUNT - 1; i >= 0; --i) {
        const OperandRule& rule = operand_rules[i];
        if (rule.op == op || (rule.bitwise_form != OP_EMPTY && rule.bitwise_form == op)) {
          of_op[op] = static_cast<std::uint8_t>(i);
        }
      }
    }
  }
};
constexpr RuleIndex RULE_INDEX;

// The rule of the operator being built; its op may already be the bitwise form.
const OperandRule* find_operand_rule(std::uint16_t op) {
  if (op < RULE_TABLE_OPS) {
    const int found = RULE_INDEX.of_op[op];
    return found == NO_RULE ? nullptr : &operand_rules[found];
  }
  for (const OperandRule& rule : operand_rules) {
    if (rule.op == op || (rule.bitwise_form != OP_EMPTY && rule.bitwise_form == op)) return &rule;
  }
  return nullptr;
}

void apply_operand_rule(const OperandRule& rule, TypeCode type, ExprNode* node) {
  const int size = size_class(type);
  if (rule.bitwise_form != OP_EMPTY && size != BOOLEAN_CLASS) node->op = rule.bitwise_form;
  if (size == BOOLEAN_CLASS && rule.boolean_warning != nullptr) {
    report_warning(rule.boolean_warning);
  }
  if (size == REAL_CLASS && rule.real_message != nullptr) {
    if (rule.real_is_fatal) report_error(rule.real_message);
    report_warning(rule.real_message);
  }
}

// Which conversion widens `narrow` to `wide`; a wide of TY_ARRAY stands for
// every array type.
struct ConversionRow {
  TypeCode wide;
  TypeCode narrow;
  NodeOp kind;
};

constexpr ConversionRow conversion_rows[] = {
    {TY_REAL, TY_WORD, OP_CV_WORD_REAL},    {TY_REAL, TY_BYTE, OP_CV_BYTE_REAL},
    {TY_REAL, TY_BOOLEAN, OP_CV_BOOL_REAL}, {TY_ARRAY, TY_BYTE, OP_CV_BYTE_WORD},
    {TY_ARRAY, TY_BOOLEAN, OP_CV_BOOL_WORD}, {TY_WORD, TY_BYTE, OP_CV_BYTE_WORD},
    {TY_WORD, TY_BOOLEAN, OP_CV_BOOL_WORD}, {TY_BYTE, TY_BOOLEAN, OP_CV_BOOL_BYTE},
};

bool wide_matches(TypeCode row_wide, TypeCode wide) {
  return row_wide == TY_ARRAY ? (wide & TY_ARRAY) != 0 : wide == row_wide;
}

// Places a conversion node of `kind` between *link and the subtree it points to.
void insert_conversion(ExprNode** link, NodeOp kind) {
  ExprNode* conversion = new_node();
  conversion->op = kind;
  conversion->left = *link;
  *link = conversion;
}

// Widens the child at *link from `narrow` to `wide`; false when no conversion
// exists for the pair (then nothing is converted at all).
bool convert_child(ExprNode** link, TypeCode narrow, TypeCode wide) {
  const NodeOp kind = conversion_kind(wide, narrow);
  if (kind == OP_EMPTY) return false;
  if (*link != nullptr) insert_conversion(link, kind);
  return true;
}

constexpr int BYTE_CONSTANT_MAX = 255;

// A decimal literal whose value fits a byte: it may be retyped as a byte constant.
bool narrows_to_byte(const ExprNode* child) {
  return child != nullptr && child->op == OP_CONST && !child->signed_constant &&
         static_cast<std::uint16_t>(child->value) <= BYTE_CONSTANT_MAX;
}

// Retypes a word constant facing a narrower operand as a byte constant.
void narrow_constants(TypeCode& left, TypeCode& right, ExprNode* node) {
  if (narrows_to_byte(node->left) && right < left) {
    node->left->op = OP_BYTECONST;
    left = TY_BYTE;
  }
  if (narrows_to_byte(node->right) && right > left) {
    node->right->op = OP_BYTECONST;
    right = TY_BYTE;
  }
}

constexpr TypeCode reduced(TypeCode type) {
  return static_cast<TypeCode>(type & ~(TY_SIGNED | TY_LOCAL));
}

// A procedure has no value to be an operand; a function's call is an operand
// of its result type.
TypeCode operand_value(TypeCode type) {
  if (!(type & TY_ROUTINE)) return type;
  if (size_class(type) == 0) report_error(ROUTINE_UNEXPECTED);
  return static_cast<TypeCode>(type & ~TY_ROUTINE);
}

}  // namespace

NodeOp conversion_kind(TypeCode wide, TypeCode narrow) {
  for (const ConversionRow& row : conversion_rows) {
    if (wide_matches(row.wide, wide) && row.narrow == narrow) return row.kind;
  }
  return OP_EMPTY;
}

TypeCode combine_types(TypeCode left, TypeCode right) {
  if (left == 0) return right;
  if (right == 0) return left;
  left = operand_value(left);
  right = operand_value(right);
  const TypeCode sign = (left | right) & TY_SIGNED;
  const TypeCode left_reduced = reduced(left);
  const TypeCode right_reduced = reduced(right);
  const TypeCode wide = left_reduced > right_reduced ? left_reduced : right_reduced;
  return static_cast<TypeCode>(sign | wide);
}

TypeCode unify_types(TypeCode left, TypeCode right, ExprNode* node) {
  if (left == 0) return right;
  if (right == 0) return left;
  left = operand_value(left);
  right = operand_value(right);
  const TypeCode sign = (left | right) & TY_SIGNED;
  left = reduced(left);
  right = reduced(right);
  if (left != right) narrow_constants(left, right, node);
  const TypeCode wide = left > right ? left : right;
  const TypeCode result = static_cast<TypeCode>(sign | wide);
  if (left != wide && !convert_child(&node->left, left, wide)) return result;
  if (right != wide) convert_child(&node->right, right, wide);
  return result;
}

void check_left_operand(TypeCode left, ExprNode* node) {
  const OperandRule* rule = find_operand_rule(node->op);
  if (rule != nullptr) apply_operand_rule(*rule, left, node);
}

void check_right_operand(TypeCode right, ExprNode* node) {
  const OperandRule* rule = find_operand_rule(node->op);
  if (rule != nullptr && rule->checks_right) apply_operand_rule(*rule, right, node);
}

void check_not_operand(TypeCode operand) {
  if (size_class(operand) == REAL_CLASS) report_warning(NOT_REAL_WARNING);
}

void check_first_argument(SymbolIndex routine, TypeCode argument, ExprNode* cell) {
  const TypeCode found = static_cast<TypeCode>(argument & ~TY_LOCAL);
  const TypeCode expected = static_cast<TypeCode>(first_parameter_type(routine) & ~TY_LOCAL);
  if (found == expected) return;
  const bool other_bits_differ = ((found ^ expected) & ~TY_SIZE_MASK) != 0;
  if (size_class(expected) < size_class(found) || other_bits_differ) {
    std::fprintf(info_stream, ARGUMENT_TYPES_LINE, expected, found);
    report_warning(ARGUMENT_WARNING);
    return;
  }
  std::fprintf(info_stream, "%s", PROMOTION_LINE);
  const NodeOp kind = conversion_kind(reduced(expected), reduced(found));
  if (kind != OP_EMPTY && cell->left != nullptr) insert_conversion(&cell->left, kind);
}

}  // namespace tav
