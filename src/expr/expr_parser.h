// The expression parser: one function per precedence level, building the
// tree into the node handed in and returning the subtree's TypeCode.
#pragma once

#include "expr/tree.h"
#include "symbols/symbols.h"

namespace tav {

// Factors and chained operators nested deeper than this stop the compilation
// with "error: expression too deeply nested".
constexpr int MAX_EXPRESSION_DEPTH = 1000;

TypeCode parse_expression(ExprNode* node);
TypeCode parse_term(TypeCode left_type, ExprNode* node);
TypeCode parse_simple_expression(TypeCode left_type, ExprNode* node);
TypeCode parse_relation(TypeCode left_type, ExprNode* node);
TypeCode parse_factor(ExprNode* node);
TypeCode parse_selector(SymbolIndex symbol, ExprNode* selector);
void parse_arguments(SymbolIndex routine, ExprNode* cell);
void parse_argument_tail(ExprNode* cell);

// Parser nesting depth back to 0 (a new compilation).
void reset_expr_parser();

}  // namespace tav
