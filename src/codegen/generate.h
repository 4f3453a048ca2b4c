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
// Pushes the arguments of `cell` and the cells after it, `count` bytes having
// been pushed before; each argument is fitted to its parameter's type:
// `parameter` points at the type of `cell`'s parameter in the routine's list
// ended by 0, or is null. Returns the bytes pushed in all.
int push_arguments(int count, ExprNode* cell, const TypeCode* parameter);

}  // namespace tav

namespace tav {

// The routine (procedure or function) whose body is being compiled, 0 in the
// main program: its frame is the one X points at, and inside a function its
// own name reads its result slot. Set by the routine parser around each body.
extern SymbolIndex routine_being_compiled;

// Stops with "error: variable of an enclosing routine is not reachable" when
// `symbol` lives in a frame other than the one X points at: a local or
// parameter owned by another routine, or the result slot of a function other
// than routine_being_compiled. Globals always pass. Used for loads and stores.
void check_frame_access(SymbolIndex symbol);

// routine_being_compiled back to 0 (a new compilation).
void reset_generator();

}  // namespace tav
