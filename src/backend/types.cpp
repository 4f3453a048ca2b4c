// The types the default generator gives each node, computed before any code
// is selected, so that an operation knows its width and signedness from its
// operands. Only what the selector handles has a type here.
#include <algorithm>
#include <cstddef>
#include <cstdint>

#include "backend/insn.h"
#include "backend/operands.h"
#include "codegen/cases.h"
#include "codegen/generate.h"

namespace tav {

namespace {

TypeCode variable_type(const ExprNode* node) {
  SymbolIndex symbol = static_cast<SymbolIndex>(node->value);
  TypeCode type = symbol_type(symbol);
  if (type == 0) give_up();
  int kind = node->left != nullptr ? node->left->op : int{OP_EMPTY};
  if (kind == OP_INDEX) {
    if (!(type & TY_ARRAY) || (type & TY_ROUTINE)) give_up();
    return type & ~TY_ARRAY;
  }
  if (kind == OP_CALL && !(type & TY_ROUTINE)) give_up();
  if ((type & TY_ROUTINE) && size_class(type) == 0) give_up();
  return type;
}

TypeCode binary_type(const ExprNode* node) {
  TypeCode left = selected_type(node->left);
  TypeCode right = selected_type(node->right);
  return vtype(std::max(vsc(left), vsc(right)), vsigned(left) || vsigned(right));
}

TypeCode unary_type(const ExprNode* node) {
  if (node->right != nullptr) return binary_type(node);
  TypeCode operand = selected_type(node->left);
  if (node->op == OP_ADD) return operand;
  if (node->op == OP_NOT) return vtype(vsc(operand), vsigned(operand));
  return vtype(vsc(operand), vsigned(operand) || node->left->op == OP_CONST);
}

TypeCode shift_type(const ExprNode* node) {
  TypeCode left = selected_type(node->left);
  TypeCode right = selected_type(node->right);
  int size = std::max(vsc(left), std::min(vsc(right), int{TY_WORD}));
  return vtype(size, vsigned(left) || vsigned(right));
}

TypeCode conversion_type(const ExprNode* node) {
  int target = node->op == OP_CV_BOOL_BYTE ? 3 : 4;
  TypeCode operand = selected_type(node->left);
  return vtype(std::max(vsc(operand), target), vsigned(operand));
}

TypeCode builtin_type(const ExprNode* node) {
  selected_type(node->left);
  switch (node->op) {
    case OP_CHR:
    case OP_INP: return TY_BYTE;
    case OP_ORD: return TY_INTEGER;
    default: return TY_WORD;
  }
}

TypeCode node_type(const ExprNode* node) {
  switch (node->op) {
    case OP_CONST:
    case OP_BYTECONST: return constant_type(node);
    case OP_VAR: return variable_type(node);
    case OP_CV_BOOL_BYTE:
    case OP_CV_BOOL_WORD:
    case OP_CV_BYTE_WORD: return conversion_type(node);
    case OP_ADD:
    case OP_SUB:
    case OP_NOT: return unary_type(node);
    case OP_MUL:
    case OP_DIV:
    case OP_MOD:
    case OP_BITAND:
    case OP_BITOR:
    case OP_BITXOR: return binary_type(node);
    case OP_SHL:
    case OP_SHR: return shift_type(node);
    case OP_AND:
    case OP_OR:
    case OP_XOR:
    case OP_LT:
    case OP_LE:
    case OP_NE:
    case OP_EQ:
    case OP_GT:
    case OP_GE:
      binary_type(node);
      return TY_BOOLEAN;
    case OP_INP:
    case OP_INPW:
    case OP_CHR:
    case OP_ORD:
    case OP_WRD: return builtin_type(node);
    default: give_up();
  }
}

}  // namespace

// The round of the statement being selected: the selector asks for a node's
// type at every level of a tree, so each node keeps the type found for it in
// this round (its trees may reuse the freed nodes of the last statement, which
// carry an older round). Only types that were found are kept: a node without
// one gives the statement up.
std::uint32_t selected_type_round = 1;

namespace {

TypeCode found_type(const ExprNode* node) {
  TypeCode type = node_type(node);
  int size = vsc(type);
  if (size != 1 && size != 3 && size != 4) give_up();
  return type;
}

}  // namespace

namespace {
bool quiet_statement = false;  // see assume_quiet_statement
}  // namespace

void forget_selected_types() {
  if (++selected_type_round == 0) selected_type_round = 1;  // 0 is the round of a new node
  quiet_statement = false;
}

void assume_quiet_statement() { quiet_statement = true; }
void end_quiet_statement() { quiet_statement = false; }

TypeCode find_selected_type(const ExprNode* node) {
  if (node == nullptr) give_up();
  const TypeCode type = found_type(node);
  node->known_type = type;
  node->type_round = selected_type_round;
  return type;
}

static bool has_call(const ExprNode* node) {
  if (node == nullptr) return false;
  if (node->op == OP_VAR) {
    SymbolIndex symbol = static_cast<SymbolIndex>(node->value);
    bool call = (symbol_type(symbol) & TY_ROUTINE) && symbol != routine_being_compiled;
    if (call || (node->left != nullptr && node->left->op == OP_CALL)) return true;
  }
  return has_call(node->left) || has_call(node->right);
}

// A tree that calls a routine has side effects, so a tree without side
// effects is not walked again for calls.
bool must_keep_order(const ExprNode* left, const ExprNode* right) {
  if (quiet_statement) return false;
  const bool left_effects = has_side_effects(left);
  const bool right_effects = has_side_effects(right);
  if (left_effects && right_effects) return true;
  return (left_effects && has_call(left)) || (right_effects && has_call(right));
}

static bool walk_side_effects(const ExprNode* node) {
  if (node == nullptr) return false;
  if (node->op == OP_INP || node->op == OP_INPW) return true;
  if (node->op == OP_VAR) {
    TypeCode type = symbol_type(static_cast<SymbolIndex>(node->value));
    bool call = (type & TY_ROUTINE) && static_cast<SymbolIndex>(node->value) != routine_being_compiled;
    if (call || (node->left != nullptr && node->left->op == OP_CALL)) return true;
  }
  return walk_side_effects(node->left) || walk_side_effects(node->right);
}

bool has_side_effects(const ExprNode* node) { return !quiet_statement && walk_side_effects(node); }

// An element of a global array at a constant index, read by name.
static bool is_constant_element(const ExprNode* node) {
  if (node->op != OP_VAR || node->left == nullptr || node->left->op != OP_INDEX) return false;
  return is_named_element(static_cast<SymbolIndex>(node->value), node->left->left);
}

bool uses_y(const ExprNode* node) {
  if (node == nullptr) return false;
  if (is_constant_element(node)) return false;
  if (node->op == OP_INP || node->op == OP_INPW || node->op == OP_INDEX) return true;
  // IDIV takes X: where X is the address register, a quotient needs it free.
  if ((node->op == OP_DIV || node->op == OP_MOD) && addresses_in_x()) return true;
  if (node->op == OP_VAR && (symbol_type(static_cast<SymbolIndex>(node->value)) & TY_ROUTINE)) {
    return true;
  }
  return uses_y(node->left) || uses_y(node->right);
}

}  // namespace tav
