// The -O2 code selector: an expression tree into the accumulators, B for an
// 8-bit value and D for a 16-bit one, with X kept as the frame pointer (in
// the main program X is the address register, elsewhere Y) and direct-page
// cells as spill slots when an operand cannot be reached as a constant or a
// variable. The values and types are the default generator's: the same
// widenings at the same operators, so that the same program computes the
// same results. A node the selector does not handle (reals, signed or 8-bit
// division, shifts by a variable, a call while a spilled operand waits)
// throws SelectionGiveUp; the statement then drops what it added and uses the
// default generator for that expression.
#pragma once

#include <cstdint>

#include "expr/tree.h"
#include "symbols/symbols.h"

namespace tav {

struct SelectionGiveUp {};

// The round of the statement being selected (types.cpp): a node whose
// type_round equals it keeps its type in known_type.
extern std::uint32_t selected_type_round;
// The type of a node not yet typed in this round (throws where not handled).
TypeCode find_selected_type(const ExprNode* node);
// The type the default generator gives `node` (throws for what is not handled).
// The selector asks at every level of a tree, so the type kept on the node is
// read here without a call.
inline TypeCode selected_type(const ExprNode* node) {
  if (node != nullptr && node->type_round == selected_type_round) return node->known_type;
  return find_selected_type(node);
}
// The types found so far belong to the statement that ends (call before
// selecting a new statement's trees).
void forget_selected_types();

// The statement being selected is known to have no side effects in any tree
// it selects (all of them lie inside one tree without any): has_side_effects
// and must_keep_order answer false without walking. Until the next
// forget_selected_types() or end_quiet_statement().
void assume_quiet_statement();
void end_quiet_statement();

// `node` into B or D; returns its type.
TypeCode select_value(ExprNode* node);
// `node` into D (size class 4) or B (1, 3), widened as the generator widens
// an operand of an operation of that size class.
void select_widened(ExprNode* node, int size);
// Whether a division or remainder of `type`, and a shift `node` of `type`,
// are selected; where not, the selector gives up there before it selects the
// operands (the known give-ups of giveups.h rely on both).
bool division_selected(const ExprNode* node, TypeCode type);
bool shift_selected(const ExprNode* node, TypeCode type);
// B := the low byte of the node's value, computed at 8 bits where the low
// byte depends only on the operands' low bytes.
void select_low_byte(ExprNode* node);
// The low byte of B widened for a 16-bit destination as a stored value is:
// a boolean or signed byte sign-extended, an unsigned byte zero-extended.
void widen_for_store(TypeCode value, int target);
// The value of an argument fitted to its parameter's two-byte slot, in D.
void fit_for_parameter(TypeCode value, TypeCode parameter);

// Branches to `label` when the condition's truth equals `when`.
void select_branch(ExprNode* node, bool when, int label);

// A routine call with its arguments pushed and dropped again; a function's
// result is left in B or D. Returns the routine's type.
TypeCode select_call(SymbolIndex routine, ExprNode* first_cell);

// Whether the tree reads a port or calls a routine (its place in the order
// of evaluation matters).
bool has_side_effects(const ExprNode* node);
// Whether `right` may not be computed before `left`: both read ports (their
// order is the program's), or either calls a routine (which may change what
// the other reads).
bool must_keep_order(const ExprNode* left, const ExprNode* right);
// Whether selecting the tree may change Y (or, where X is the address
// register, needs X for a division).
bool uses_y(const ExprNode* node);

// The address of an element into Y (the index selected first). An element
// that is read takes its index widened as an operand; one that is stored
// takes an 8-bit index zero-extended, as statements widen addresses.
void select_element_address(SymbolIndex array, ExprNode* index, bool stored);
// a[v + c] := a[v + d] for a global array, a word variable v and constants c,
// d (either may be 0): the address of the lower element once, both reached
// from it. False (nothing added) for any other element assignment.
bool select_element_copy(SymbolIndex array, ExprNode* index, ExprNode* value);
// D := an address (a port's, a stored element's index): an 8-bit value
// zero-extended.
void select_address(ExprNode* node);

// The spill cells back to none in use (a new statement).
void reset_spill_cells();

}  // namespace tav
