// Statements and control flow, each written out as 68HC11 code before the
// next one is read.
#pragma once

#include "expr/tree.h"
#include "symbols/symbols.h"

namespace tav {

void parse_statement();
void parse_statement_list_tail();
void parse_identifier_statement(SymbolIndex symbol);

// The statements between "begin" and "end" (the caller expects the "end").
void parse_statement_list();

// parse_expression, fold_expression under -O, generate_expression.
void compile_expression(ExprNode* root);

void reset_statement_parser();  // nesting depth back to 0

// A statement's root: clear_root frees the tree below it before the next
// expression of the same statement; discard_root frees the tree and the root.
void clear_root(ExprNode* root);
void discard_root(ExprNode* root);

}  // namespace tav
