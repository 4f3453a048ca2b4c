// Statements that the selector is known to give up on, found from the tree
// alone before any code is selected, so that they go to the default code
// without unwinding a SelectionGiveUp. Only trees whose selection cannot have
// done anything else first (labels, spill cells, calls, frame checks) are
// judged; the others are left to the selector.
#pragma once

#include "expr/tree.h"

namespace tav {

// Whether selecting `value` (its type already found) gives up: the first
// node the selector reaches that it does not handle is a signed or 8-bit
// division, or a shift it does not compile, on a path where nothing but
// constants, plain variables and operations with a constant right operand
// come before it.
bool value_gives_up(const ExprNode* value);

// Whether selecting `tree` (its type already found) does nothing but add
// records: a path as above that ends at a leaf or gives up. An element's
// index or a port's address selected before the value.
bool selected_quietly(const ExprNode* tree);

// Whether branching on `condition` (its type already found) gives up: a
// comparison with a constant right operand whose left one gives up.
bool condition_gives_up(const ExprNode* condition);

}  // namespace tav
