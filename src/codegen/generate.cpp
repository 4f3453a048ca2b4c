// Tree evaluation: the entry that statements call, and generate_node, which
// sends each node to the case function of its family (cases.h) or, for an
// OP_VAR leaf, to generate_variable. Every case generates its own operands
// through generate_node, so the walk is depth-first, left operand first.
// Nothing here keeps state between nodes except routine_being_compiled,
// which tells variable loads whose frame X points at.
#include "codegen/generate.h"

#include "codegen/access.h"
#include "codegen/cases.h"
#include "codegen/registers.h"
#include "driver/diagnostics.h"
#include "scanner/reserved_words.h"

namespace tav {

SymbolIndex routine_being_compiled = 0;

void reset_generator() { routine_being_compiled = 0; }

void check_frame_access(SymbolIndex symbol) {
  TypeCode type = symbol_type(symbol);
  bool foreign_local = (type & TY_LOCAL) && symbol_entry(symbol).owner != routine_being_compiled;
  bool foreign_result = (type & TY_ROUTINE) && symbol != routine_being_compiled;
  if (foreign_local || foreign_result) {
    report_error("error: variable of an enclosing routine is not reachable");
  }
}

TypeCode generate_expression(ExprNode* root) { return generate_node(0, root); }

// A node kind that has no code: the generator's one syntax error.
[[noreturn]] static void reject_node(ExprNode* node) {
  print_expected("ID", token_name(node->op));
  report_error("syntax error");
}

static TypeCode generate_leaf_variable(ExprNode* node) {
  SymbolIndex symbol = static_cast<SymbolIndex>(node->value);
  if (symbol_type(symbol) == 0) report_error("error: undefined symbol");
  return generate_variable(symbol, node->left);
}

static TypeCode dispatch_node(int min_size, ExprNode* node) {
  switch (node->op) {
    case OP_CONST:
    case OP_BYTECONST: return generate_constant(node);
    case OP_VAR: return generate_leaf_variable(node);
    case OP_CV_BOOL_BYTE:
    case OP_CV_BOOL_WORD:
    case OP_CV_BOOL_REAL:
    case OP_CV_BYTE_WORD:
    case OP_CV_BYTE_REAL:
    case OP_CV_WORD_REAL: return generate_conversion(node);
    case OP_SHL:
    case OP_SHR: return generate_shift(min_size, node);
    case OP_MUL: return generate_multiply(min_size, node);
    case OP_ADD: return generate_add(min_size, node);
    case OP_SUB: return generate_subtract(min_size, node);
    case OP_DIVIDE: return generate_divide(min_size, node);
    case OP_LT:
    case OP_LE:
    case OP_NE:
    case OP_EQ:
    case OP_GT:
    case OP_GE: return generate_comparison(min_size, node);
    case OP_AND:
    case OP_OR:
    case OP_XOR: return generate_boolean(node);
    case OP_BITAND:
    case OP_BITOR:
    case OP_BITXOR: return generate_bitwise(min_size, node);
    case OP_DIV:
    case OP_MOD: return generate_div_mod(min_size, node);
    case OP_INP:
    case OP_INPW: return generate_port_input(node);
    case OP_NOT: return generate_not(min_size, node);
    case OP_CHR:
    case OP_ORD:
    case OP_WRD: return generate_builtin_conversion(node);
    default: reject_node(node);
  }
}

// Debug builds: a node leaves exactly the registers its type occupies, two
// words above its first register for a real, one word for any other value.
static void check_registers_held(int first, TypeCode type) {
#ifndef NDEBUG
  if (register_top != first + register_span(value_size_class(type))) {
    internal_error("registers held disagree with the value's type");
  }
#else
  (void)first;
  (void)type;
#endif
}

TypeCode generate_node(int min_size, ExprNode* node) {
  if (node == nullptr) internal_error("missing expression operand");
  int first = register_top;
  TypeCode type = dispatch_node(min_size, node);
  check_registers_held(first, type);
  return type;
}

}  // namespace tav
