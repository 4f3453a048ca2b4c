// Constant folding under -O: rewrites an expression tree in place.
#pragma once

#include "expr/tree.h"

namespace tav {

void fold_expression(ExprNode* root);
// The same folding, except that x * 0 and x mod 1 keep x when it reads a port
// or calls a function, so that the read still happens (-O2).
void fold_expression_keeping_reads(ExprNode* root);
void fold_node(ExprNode* node);

}  // namespace tav
