// Statements that the selector is known to give up on, found from the tree
// alone before any code is selected, so that they go to the default code
// without unwinding a SelectionGiveUp. Only trees whose selection would have
// left nothing behind but records and named spill cells are judged (no
// labels, calls, ports or frame checks); the others are left to the selector.
#pragma once

#include "expr/tree.h"

namespace tav {

// What selecting a tree would come to, and the spill cells it would have
// named by then.
struct Foresight {
  enum Outcome { COMPLETES, GIVES_UP, UNKNOWN };
  Outcome outcome = UNKNOWN;
  int cells = 0;
  bool quiet = false;  // the tree was found to have no side effects
};

// A value (its type already found) selected into B or D as a statement's
// value, an element's index or a port's address is: the first node it
// cannot compile is a signed or 8-bit division or a shift it does not
// compile.
Foresight foresee_value(const ExprNode* value);

// A branch on a comparison (its type already found).
Foresight foresee_condition(const ExprNode* condition);

}  // namespace tav
