// Statements and control flow, each written out as 68HC11 code before the
// next one is read.
#pragma once

#include "expr/tree.h"
#include "symbols/symbols.h"

namespace tav {

void parse_statement();
void parse_statement_list_tail();
void parse_identifier_statement(SymbolIndex symbol);

// The statements between "begin" and "end" (the caller expects the "end").
void parse_statement_list();

// parse_expression, normalize_expression and fold_expression under -O.
void parse_tree(ExprNode* root);

// parse_tree, then generate_expression; returns
// the type of the generated value (TY_SIGNED set for a signed value).
TypeCode compile_expression(ExprNode* root);

// Makes the value of type `value` in register `reg` (reg and reg + 2 for a
// real) a value of size class `target`: an 8-bit one becomes 16 bits,
// sign-extended when it is signed or boolean ($FF true becomes -1) and
// zero-extended otherwise; a 16-bit one becomes a real's high word with a zero
// low word. A narrower target needs nothing: it takes the low byte, or a
// real's integer part, which lies in `reg`.
void fit_value(int reg, TypeCode value, int target);

// An index or a port address in `reg` as 16 bits: an 8-bit value gets a
// zero high byte; a real is used by its integer part, already in `reg`.
void widen_to_address(int reg, TypeCode value);

// The default code of a port output whose trees are parsed, for -O2.
void emit_port_output_fallback(ExprNode* address, ExprNode* value, bool word_write);

void reset_statement_parser();  // nesting depth back to 0, no labels recorded

// A statement's root: clear_root frees the tree below it before the next
// expression of the same statement; discard_root frees the tree and the root.
void clear_root(ExprNode* root);
void discard_root(ExprNode* root);

}  // namespace tav
