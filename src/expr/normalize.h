// Literal widths after parsing: the pass that gives every decimal literal the
// width its neighbour calls for, once the whole tree is known.
#pragma once

#include "expr/tree.h"

namespace tav {

// Rewrites the parsed tree in place, bottom-up: at every binary operator a
// plain decimal literal beside an 8-bit operand becomes an 8-bit constant when
// its value fits 0..255 and a word constant otherwise; beside a 16-bit or real
// operand it is a word constant. The integer widenings the parser placed on
// the operands are rebuilt to match. Returns the type the generator will give
// the tree (size class with TY_SIGNED).
TypeCode normalize_expression(ExprNode* root);

// The same for each argument expression of a call, from its first cell.
void normalize_call_arguments(ExprNode* cell);

}  // namespace tav
