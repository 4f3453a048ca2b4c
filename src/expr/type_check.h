// Type checking and promotion: unify_types reconciles two operand types and
// writes widening conversions into the tree; the operand checks report
// misused types; the first argument of a call is compared with the routine's
// first parameter.
#pragma once

#include "expr/tree.h"
#include "symbols/symbols.h"

namespace tav {

TypeCode unify_types(TypeCode left, TypeCode right, ExprNode* node);

// The type rule of unify_types alone (steps without the tree): the wider of
// the two reduced types with TY_SIGNED if either had it.
TypeCode combine_types(TypeCode left, TypeCode right);

// Operand checks of the multiplicative and additive operators; `op` is the
// node being built (its op may change to the bitwise form).
void check_left_operand(TypeCode left, ExprNode* node);
void check_right_operand(TypeCode right, ExprNode* node);

// "NOT did not expect type REAL" (a warning) for a real operand of not.
void check_not_operand(TypeCode operand);

// The conversion node kind that widens `narrow` to `wide` (both without
// TY_SIGNED and TY_LOCAL), or OP_EMPTY when the pair takes none.
NodeOp conversion_kind(TypeCode wide, TypeCode narrow);

// The first-argument check; `cell` is the OP_ARG cell whose left is the
// argument (a promotion may place a conversion there).
void check_first_argument(SymbolIndex routine, TypeCode argument, ExprNode* cell);

}  // namespace tav
