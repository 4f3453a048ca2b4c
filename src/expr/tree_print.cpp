// A readable text form of an expression tree, for tests and debugging:
// every node is its kind's name, constants add their value, a variable adds
// its name, and children follow in parentheses, left before right. A signed
// or boolean OP_CONST adds " signed" or " boolean" after its value. A plain
// variable (an OP_EMPTY selector) prints as "OP_VAR x" alone; other selectors
// print as the variable's only child, e.g. "OP_VAR a(OP_INDEX(OP_CONST 1))".
// An absent left child beside a present right child prints as "null".
// The printer recurses; it serves tests on trees of modest depth.
#include <string>

#include "expr/tree.h"
#include "symbols/symbols.h"

namespace tav {

namespace {

struct NodeName {
  std::uint16_t op;
  const char* name;
};

constexpr NodeName node_names[] = {
    {OP_EMPTY, "OP_EMPTY"},           {OP_CONST, "OP_CONST"},
    {OP_BYTECONST, "OP_BYTECONST"},   {OP_VAR, "OP_VAR"},
    {OP_CV_BOOL_BYTE, "OP_CV_BOOL_BYTE"}, {OP_CV_BOOL_WORD, "OP_CV_BOOL_WORD"},
    {OP_CV_BOOL_REAL, "OP_CV_BOOL_REAL"}, {OP_CV_BYTE_WORD, "OP_CV_BYTE_WORD"},
    {OP_CV_BYTE_REAL, "OP_CV_BYTE_REAL"}, {OP_CV_WORD_REAL, "OP_CV_WORD_REAL"},
    {OP_SHL, "OP_SHL"},               {OP_SHR, "OP_SHR"},
    {OP_INDEX, "OP_INDEX"},           {OP_CALL, "OP_CALL"},
    {OP_MUL, "OP_MUL"},               {OP_ADD, "OP_ADD"},
    {OP_ARG, "OP_ARG"},               {OP_SUB, "OP_SUB"},
    {OP_DIVIDE, "OP_DIVIDE"},         {OP_LT, "OP_LT"},
    {OP_LE, "OP_LE"},                 {OP_NE, "OP_NE"},
    {OP_EQ, "OP_EQ"},                 {OP_GT, "OP_GT"},
    {OP_GE, "OP_GE"},                 {OP_AND, "OP_AND"},
    {OP_BITAND, "OP_BITAND"},         {OP_BITOR, "OP_BITOR"},
    {OP_BITXOR, "OP_BITXOR"},         {OP_CHR, "OP_CHR"},
    {OP_DIV, "OP_DIV"},               {OP_INP, "OP_INP"},
    {OP_INPW, "OP_INPW"},             {OP_MOD, "OP_MOD"},
    {OP_NOT, "OP_NOT"},               {OP_OR, "OP_OR"},
    {OP_ORD, "OP_ORD"},               {OP_WRD, "OP_WRD"},
    {OP_XOR, "OP_XOR"},
};

std::string op_name(std::uint16_t op) {
  for (const NodeName& entry : node_names) {
    if (entry.op == op) return entry.name;
  }
  return "OP_?" + std::to_string(op);
}

// The symbol's name when the index is a visible entry, else "#index".
std::string symbol_text(std::int16_t value) {
  const int index = static_cast<std::uint16_t>(value);
  if (index >= 1 && index <= scope_top[scope_level]) {
    const char* name = symbol_entry(static_cast<SymbolIndex>(index)).lexeme;
    if (name != nullptr) return name;
  }
  return "#" + std::to_string(index);
}

bool is_plain_selector(const ExprNode* selector) {
  return selector != nullptr && selector->op == OP_EMPTY && selector->left == nullptr &&
         selector->right == nullptr;
}

}  // namespace

std::string tree_to_string(const ExprNode* node) {
  if (node == nullptr) return "null";
  std::string text = op_name(node->op);
  if (node->op == OP_CONST || node->op == OP_BYTECONST) {
    text += " " + std::to_string(node->value);
    if (node->signed_constant) text += " signed";
    if (node->boolean_constant) text += " boolean";
  } else if (node->op == OP_VAR) {
    text += " " + symbol_text(node->value);
    if (is_plain_selector(node->left) && node->right == nullptr) return text;
  }
  if (node->left == nullptr && node->right == nullptr) return text;
  text += "(" + tree_to_string(node->left);
  if (node->right != nullptr) text += ", " + tree_to_string(node->right);
  return text + ")";
}

}  // namespace tav
