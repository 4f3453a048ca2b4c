// Tree evaluation: the entry a statement calls with a finished tree, the
// recursive dispatch to the template cases, variables, elements and calls.
#pragma once

#include "expr/tree.h"
#include "symbols/symbols.h"

namespace tav {

TypeCode generate_expression(ExprNode* root);
TypeCode generate_node(int min_size, ExprNode* node);
TypeCode generate_variable(SymbolIndex symbol, ExprNode* selector);
TypeCode generate_call(SymbolIndex routine, ExprNode* first_cell);
int push_arguments(int count, ExprNode* cell);

}  // namespace tav
