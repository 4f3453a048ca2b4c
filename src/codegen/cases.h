// The template cases of generate_node, one function per family of node
// kinds, and the operand helpers they share with variable loading.
// Each case generates its operands (left first) through generate_node,
// prints one template and leaves register_top as its family states.
#pragma once

#include <string>

#include "expr/tree.h"
#include "symbols/symbols.h"

namespace tav {

// Arithmetic, logic and shifts.
TypeCode generate_constant(ExprNode* node);                 // OP_CONST, OP_BYTECONST
TypeCode generate_add(int min_size, ExprNode* node);        // OP_ADD
TypeCode generate_subtract(int min_size, ExprNode* node);   // OP_SUB, binary or unary minus
TypeCode generate_bitwise(int min_size, ExprNode* node);    // OP_BITAND, OP_BITOR, OP_BITXOR
TypeCode generate_boolean(ExprNode* node);                  // OP_AND, OP_OR, OP_XOR
TypeCode generate_not(int min_size, ExprNode* node);        // OP_NOT
TypeCode generate_shift(int min_size, ExprNode* node);      // OP_SHL, OP_SHR

// Comparisons, multiply, divide, conversions, port input.
TypeCode generate_comparison(int min_size, ExprNode* node); // OP_LT .. OP_GE
TypeCode generate_multiply(int min_size, ExprNode* node);   // OP_MUL
TypeCode generate_div_mod(int min_size, ExprNode* node);    // OP_DIV, OP_MOD
TypeCode generate_divide(int min_size, ExprNode* node);     // OP_DIVIDE
TypeCode generate_conversion(ExprNode* node);               // OP_CV_*
TypeCode generate_builtin_conversion(ExprNode* node);       // OP_CHR, OP_ORD, OP_WRD
TypeCode generate_port_input(ExprNode* node);               // OP_INP, OP_INPW

// The size class that picks a template: 1, 3, 4 or 5; anything else stops
// with "error: undefined type".
int template_size(int size);

// A plain variable (OP_VAR with an OP_EMPTY selector) that an instruction can
// address directly: a global, or a frame variable whose offset the indexed
// mode can encode (0..255 from X).
bool is_memory_operand(const ExprNode* node);
// The operand text of such a variable: "NAME", or "NAME,X" for a frame
// variable ("NAME+1,X" for a one-byte parameter, whose value is the low byte
// of its two-byte slot).
std::string memory_operand(SymbolIndex symbol);

// Helpers shared by the template cases.

// One operation's templates by size class: 1 and 3 (byte), 4 (word), 5 (real).
struct SizedTemplates {
  const char* byte;
  const char* word;
  const char* real;
};
const char* sized_template(const SizedTemplates& forms, int size);

// The -O forms of one operation whose right operand is a plain variable
// addressed directly: by size class and by global / frame variable.
struct MemoryTemplates {
  const char* byte_global;
  const char* byte_frame;
  const char* word_global;
  const char* word_frame;
};

// Register numbers a value of size class `size` occupies: 4 for a real, else 2.
constexpr int register_span(int size) { return size == 5 ? 4 : 2; }

// The name a template prints for a value of size class `size` in `reg`: the
// byte name for 1 and 3, the word name for 4 and 5.
const char* value_register_name(int reg, int size);

// An immediate of an 8-bit instruction: the constant's low byte.
int byte_immediate(int value);

// The operands of a binary operator: their first registers, the types their
// generation returned, the template's size class S and whether the operation
// is signed (either operand is).
struct OperandRegisters {
  int left;
  int right;
  TypeCode left_type;
  TypeCode right_type;
  int size;
  bool is_signed;
};

// The type a binary case returns: S, with TY_SIGNED for a signed operation.
TypeCode operation_type(const OperandRegisters& operands);

// The type a constant leaf has: 3 for OP_BYTECONST, 4 for an OP_CONST, 0x0C
// for a signed one (a negated literal), 1 for a folded boolean (-1 or 0).
TypeCode constant_type(const ExprNode* constant);

// -O: a constant that an instruction may take as its immediate operand: any
// but a folded boolean, a $FF / $00 value that is widened to 1 / 0 like any
// boolean and so takes the general forms.
bool is_immediate_constant(const ExprNode* node);

// Generates the left operand into the register register_top designates.
OperandRegisters generate_left_operand(ExprNode* node);
// Generates the right operand after it and sets S, the larger size class of
// the two (and min_size), and the signedness. A narrower left operand is
// widened to S; so is a narrower right operand when `widen_right` (every
// operator but the shifts, whose count is used by its low byte and never
// makes the operation real).
void generate_right_operand(int min_size, ExprNode* node, OperandRegisters& operands,
                            bool widen_right);

// Widens the value in `reg`, of the class and signedness `type` gives, to size
// class `size`: a boolean is masked to 0 or 1, an 8-bit value zero- or
// sign-extended, and a value that becomes real is the real's high word with
// the register above as its zero low word.
void widen_value(int reg, TypeCode type, int size);

// The offset text of a memory operand without its ",X": "NAME", or "NAME+1"
// for a one-byte parameter.
std::string memory_operand_offset(SymbolIndex symbol);

// -O: the symbol of a right operand that an instruction can address directly
// next to a left operand of size class `size` (a memory operand of that same
// class), or 0; stops for a frame variable of another routine.
SymbolIndex direct_operand(int min_size, const ExprNode* right, int size);

}  // namespace tav
