// What the selector's parts share: operands an instruction can name directly
// (a constant, a variable, a spill cell), the variables' places, the spill
// cells and the accumulator widenings.
#pragma once

#include <string>

#include "backend/insn.h"
#include "backend/select.h"

namespace tav {

struct Operand {
  enum Kind { IMMEDIATE, MEMORY, FRAME } kind = IMMEDIATE;
  int value = 0;      // IMMEDIATE
  std::string text;   // MEMORY
  int offset = 0;     // FRAME: offset from the default frame pointer
};

[[noreturn]] void give_up();

// One instruction on a word operand's byte `half` (0 high, 1 low), as the
// 16-bit logical operations need, or on a byte operand.
void add_operand(Mnemonic mnemonic, const Operand& operand, int half);
void add_byte_operand(Mnemonic mnemonic, const Operand& operand);
// An instruction on the whole operand: "LDD", "ADDD", "SUBD" or an 8-bit one.
void add_sized_operand(Mnemonic mnemonic, const Operand& operand);

// A plain scalar variable (global or of this routine's frame), or the
// function's own result slot; false for anything else.
bool variable_operand(const ExprNode* node, Operand& operand);
// A constant or a variable of exactly size class `size` (needing no
// widening), as an operand of a `size` operation.
bool direct_operand(const ExprNode* node, int size, Operand& operand);

// A spill cell: the accumulator stored into the next free cell.
Operand spill(int size);
void release_spill();
Operand reserve_cell();  // a spill cell, nothing stored into it yet
int spills_live();  // spill cells in use
// The number of spill cells there are, and the first `count` of them named
// as spill() names them (what a selection that used them leaves behind in
// the routine's register use).
int spill_cell_count();
void name_spill_cells(int count);

// B or D widened from `from` to size class `size` as the generator widens
// operands: a boolean masked to 0 or 1, a byte zero- or sign-extended.
void widen_accumulator(TypeCode from, int size);
void sign_extend_b();

// A global array's element at a constant index as a named operand (an
// element inside the array's storage; false for one outside it).
bool constant_element(SymbolIndex array, const ExprNode* index, Operand& operand);
bool is_named_element(SymbolIndex array, const ExprNode* index);

// Loads the operand into B or D.
void load_operand(const Operand& operand, int size);

// The two operands of a binary operation of size class `size`: on return the
// left one is in the accumulator and `right` names the right one (a spill
// cell when it had to be computed). `commutes` lets a direct left operand
// stand for the right one.
struct Pair {
  Operand right;
  int spills = 0;  // spill cells the pair holds until end_pair
};
Pair select_pair(ExprNode* node, int size, bool commutes);
void end_pair(const Pair& pair);

// D shifted by a constant count (16 or more leaves 0).
void shift_word_left(int count);
void shift_word_right(int count);
void shift_word_arithmetic(int count);  // shifts in the sign

constexpr int vsc(TypeCode type) { return (type & TY_ARRAY) ? TY_WORD : size_class(type); }
constexpr bool vsigned(TypeCode type) {
  return !(type & TY_ARRAY) && vsc(type) != 5 && (type & TY_SIGNED) != 0;
}
constexpr TypeCode vtype(int size, bool is_signed) {
  return (size == 1 || !is_signed) ? static_cast<TypeCode>(size)
                                   : static_cast<TypeCode>(size | TY_SIGNED);
}

}  // namespace tav
