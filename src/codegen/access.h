// Helpers shared by variable loading (variables.cpp) and calls (calls.cpp):
// a function called inside an expression, and the reading of a frame cell
// whose offset may or may not fit the CPU's indexed mode.
#pragma once

#include <string>

#include "expr/tree.h"
#include "symbols/symbols.h"

namespace tav {

// The largest offset the indexed mode "n,X" encodes.
constexpr int MAX_INDEXED_OFFSET = 255;

// The most arguments one call can pass, and the most bytes they may fill
// (four-byte real slots count twice): the byte count must fit "LDAB #".
constexpr int MAX_ARGUMENTS = 127;
constexpr int MAX_ARGUMENT_BYTES = 2 * MAX_ARGUMENTS;

// The size class of a generated value as it lies in registers: an array
// name stands for its address, a 16-bit value.
constexpr int value_size_class(TypeCode type) {
  return (type & TY_ARRAY) ? TY_WORD : size_class(type);
}

// Registers a generated value fills: two for a real, one for anything else.
constexpr int value_registers(TypeCode type) { return value_size_class(type) == 5 ? 2 : 1; }

// Whether a generated value is signed: a real always is, an address never.
constexpr bool value_is_signed(TypeCode type) {
  if (value_size_class(type) == 5) return true;
  return !(type & TY_ARRAY) && (type & TY_SIGNED) != 0;
}

// The type a case returns for a value of size class `size`: the class, with
// TY_SIGNED for a signed value (a real is always signed, a boolean never).
constexpr TypeCode value_type(int size, bool is_signed) {
  if (size == 5) return TY_SIGNED_REAL;
  if (size == 1 || !is_signed) return static_cast<TypeCode>(size);
  return static_cast<TypeCode>(size | TY_SIGNED);
}

// A function called inside an expression: `first_cell` is the first argument
// cell, or null / an OP_EMPTY cell when there are no arguments. The value ends
// in the register register_top designated on entry (two for a real), which
// stays allocated. Returns the function's type.
TypeCode generate_function_call(SymbolIndex function, ExprNode* first_cell);

// The operand text of the frame cell `offset_text` (an EQU'd offset from X,
// e.g. "NZP" or "CZP+1") whose numeric offset is `offset`: "TEXT,X" when the
// offset fits the indexed mode; otherwise the cell's address is computed into
// Y first and the text is "0,Y".
std::string frame_cell_operand(const std::string& offset_text, int offset);

}  // namespace tav
