// Constant folding under -O: rewrites an expression tree in place.
#pragma once

#include "expr/tree.h"

namespace tav {

void fold_expression(ExprNode* root);
void fold_node(ExprNode* node);

}  // namespace tav
