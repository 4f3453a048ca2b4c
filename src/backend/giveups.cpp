// The selector's order on a tree whose right operands are all constants: each
// node computes its left operand first (a constant right one is an immediate
// operand and needs no spill cell), so the first node it cannot compile is
// the first such node on the path of left operands.
#include "backend/giveups.h"

#include <algorithm>

#include "backend/operands.h"
#include "backend/select.h"
#include "codegen/cases.h"
#include "codegen/generate.h"
#include "symbols/symbols.h"

namespace tav {

namespace {

enum class Path { LEAF, GIVES_UP, UNKNOWN };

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

// A right operand that an operation of size class `size` reaches directly
// (an immediate or a variable of its width): nothing is selected for it.
bool is_direct_operand(const ExprNode* node, int size) {
  if (is_constant(node)) return true;  // never wider than the operation
  return node->op == OP_VAR && is_quiet_variable(node) && vsc(selected_type(node)) == size;
}

// Division and remainder: only unsigned 16-bit ones are compiled.
bool division_compiled(const ExprNode* node) {
  const TypeCode type = selected_type(node);
  return vsc(type) == 4 && !vsigned(type);
}

// Shifts: only by a constant count, not of a boolean.
bool shift_compiled(const ExprNode* node) {
  if (!is_constant(node->right) || node->right->boolean_constant) return false;
  return vsc(selected_type(node)) != 1;
}

Path follow(const ExprNode* node) {
  for (;;) {
    switch (node->op) {
      case OP_CONST:
      case OP_BYTECONST: return Path::LEAF;
      case OP_VAR: return is_quiet_variable(node) ? Path::LEAF : Path::UNKNOWN;
      case OP_CV_BOOL_BYTE:
      case OP_CV_BOOL_WORD:
      case OP_CV_BYTE_WORD:
      case OP_CHR:
      case OP_ORD:
      case OP_WRD: break;
      case OP_ADD:
      case OP_SUB:
      case OP_NOT:
        if (node->right != nullptr &&
            !is_direct_operand(node->right, vsc(selected_type(node)))) {
          return Path::UNKNOWN;
        }
        break;
      case OP_MUL:
      case OP_BITAND:
      case OP_BITOR:
      case OP_BITXOR:
        if (!is_direct_operand(node->right, vsc(selected_type(node)))) return Path::UNKNOWN;
        break;
      case OP_DIV:
      case OP_MOD:
        if (!division_compiled(node)) return Path::GIVES_UP;
        if (!is_direct_operand(node->right, 4)) return Path::UNKNOWN;
        break;
      case OP_SHL:
      case OP_SHR:
        if (!shift_compiled(node)) return Path::GIVES_UP;
        break;
      default: return Path::UNKNOWN;
    }
    if (node->left == nullptr) return Path::UNKNOWN;
    node = node->left;
  }
}

}  // namespace

bool value_gives_up(const ExprNode* value) { return follow(value) == Path::GIVES_UP; }

bool selected_quietly(const ExprNode* tree) { return follow(tree) != Path::UNKNOWN; }

bool condition_gives_up(const ExprNode* condition) {
  if (condition->op < OP_LT || condition->op > OP_GE) return false;
  const int size =
      std::max(vsc(selected_type(condition->left)), vsc(selected_type(condition->right)));
  if (!is_direct_operand(condition->right, size)) return false;
  // (x and c) = 0 tests bits of x without computing the `and`.
  if (condition->left->op == OP_BITAND) return false;
  return value_gives_up(condition->left);
}

}  // namespace tav
