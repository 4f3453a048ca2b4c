// The folder's view of types and constant values: the type the code
// generator gives each subtree, the value of a constant leaf as the generator
// widens it, and the arithmetic of constants in the width and signedness of
// their operation, so that a folded tree computes what the unfolded one does.
#pragma once

#include <cstdint>

#include "expr/tree.h"

namespace tav {

// Size class (1 boolean, 3 byte, 4 word, 5 real) with TY_SIGNED, as the code
// generator returns it for the subtree: a variable's type, a constant's kind
// and flag, a conversion's target with its operand's signedness, an operator
// signed when either operand is, comparisons and boolean operators unsigned
// booleans.
TypeCode subtree_type(const ExprNode* node);
bool subtree_is_signed(const ExprNode* node);

// The type subtree_type gives a binary operator that combines its operands'
// types (every one but `/`, the comparisons and the boolean operators) whose
// operands have these types: the wider class, signed when either is.
TypeCode operation_type(TypeCode left, TypeCode right);

// A value computed by the folder and the type of the constant that holds it.
struct FoldedValue {
  std::int32_t value;
  TypeCode type;
};

// The constant's bits widened to size class `size` (1, 3 or 4) as the
// generator widens them: a boolean masked to 0 or 1, a byte zero-extended.
std::uint32_t widened_constant(const ExprNode* constant, int size);

// The constant's bits in its own width: a byte's or boolean's low byte, a
// word's 16 bits.
std::uint32_t constant_bits(const ExprNode* constant);

// Both operands of the binary node are constants: its value. Stops with
// "divide by zero detected" for a zero divisor of div or mod.
FoldedValue fold_constant_operands(const ExprNode* node);

// The unary minus or not whose operand is a constant: its value.
FoldedValue fold_constant_operand(const ExprNode* node);

// The node becomes the constant leaf holding `folded` (its children are
// freed): a boolean constant for size class 1, an OP_BYTECONST for 3, an
// OP_CONST with its signedness for 4.
void make_typed_constant(ExprNode* node, FoldedValue folded);

// The constant `constant` takes the value `value` in size class `size`
// (3 or 4) keeping its kind: the bits are wrapped to that width.
void set_constant_value(ExprNode* constant, std::int32_t value, int size);

}  // namespace tav
