// Instruction templates of constants, addition, subtraction, negation, the
// bitwise and boolean operators and `not`, one constant text per template.
//
// L and R are the left and right operand registers (L8, R8 their byte
// names), A the single operand of a unary or -O form; fields are filled in
// the order noted. A real spans two registers, its bytes "%s".."%s+3" with
// the first register's name, high word first. Byte forms serve size classes
// 1 and 3, word forms 4, real forms 5.
#pragma once

#include "codegen/cases.h"

namespace tav {

// register := 16-bit constant (value, register)
constexpr const char* LOAD_CONSTANT = " LDD #%d\n STD %s\n";
// register := 8-bit constant (value, byte register)
constexpr const char* LOAD_BYTE_CONSTANT = " LDAA #%d\n STAA %s\n";

// L := L + R (byte: L8 R8 L8; word: L R L; real: L R L L R L L R L)
constexpr SizedTemplates ADD_TEMPLATES = {
    " LDAA %s\n ADDA %s\n STAA %s\n",
    " LDD %s\n ADDD %s\n STD %s\n",
    " LDD %s+2\n ADDD %s+2\n STD %s+2\n LDAB %s+1\n ADCB %s+1\n STAB %s+1\n"
    " LDAA %s\n ADCA %s\n STAA %s\n",
};

// L := L - R (byte: L8 R8 L8; word: L R L; real: L R L L R L L R L)
constexpr SizedTemplates SUBTRACT_TEMPLATES = {
    " LDAA %s\n SUBA %s\n STAA %s\n",
    " LDD %s\n SUBD %s\n STD %s\n",
    " LDD %s+2\n SUBD %s+2\n STD %s+2\n LDAB %s+1\n SBCB %s+1\n STAB %s+1\n"
    " LDAA %s\n SBCA %s\n STAA %s\n",
};

// A := A + variable
constexpr MemoryTemplates ADD_MEMORY_TEMPLATES = {
    " LDAA %s\n ADDA %s\n STAA %s\n",
    " LDAA %s\n ADDA %s,X\n STAA %s\n",
    " LDD %s\n ADDD %s\n STD %s\n",
    " LDD %s\n ADDD %s,X\n STD %s\n",
};

// A := A - variable
constexpr MemoryTemplates SUBTRACT_MEMORY_TEMPLATES = {
    " LDAA %s\n SUBA %s\n STAA %s\n",
    " LDAA %s\n SUBA %s,X\n STAA %s\n",
    " LDD %s\n SUBD %s\n STD %s\n",
    " LDD %s\n SUBD %s,X\n STD %s\n",
};

// -O: A := A + constant, 16-bit (A, value, A)
constexpr const char* ADD_IMMEDIATE = " LDD %s\n ADDD #%d\n STD %s\n";
// -O: A8 := A8 + constant, 8-bit (A8, low byte of the value, A8)
constexpr const char* ADD_BYTE_IMMEDIATE = " LDAA %s\n ADDA #%d\n STAA %s\n";

// A := 0 - A (byte: A8 A8; word: A A; real: A six times)
constexpr SizedTemplates NEGATE_TEMPLATES = {
    " LDAA #0\n SUBA %s\n STAA %s\n",
    " LDD #0\n SUBD %s\n STD %s\n",
    " LDD #0\n SUBD %s+2\n STD %s+2\n LDAB #0\n SBCB %s+1\n STAB %s+1\n"
    " LDAA #0\n SBCA %s\n STAA %s\n",
};

// L := L and R, bitwise (byte: L8 R8 L8; word: L R R L; real: L R R L L R R L)
constexpr SizedTemplates BITAND_TEMPLATES = {
    " LDAA %s\n ANDA %s\n STAA %s\n",
    " LDD %s\n ANDA %s\n ANDB %s+1\n STD %s\n",
    " LDD %s\n ANDA %s\n ANDB %s+1\n STD %s\n LDD %s+2\n ANDA %s+2\n ANDB %s+3\n STD %s+2\n",
};

// L := L or R, bitwise
constexpr SizedTemplates BITOR_TEMPLATES = {
    " LDAA %s\n ORAA %s\n STAA %s\n",
    " LDD %s\n ORAA %s\n ORAB %s+1\n STD %s\n",
    " LDD %s\n ORAA %s\n ORAB %s+1\n STD %s\n LDD %s+2\n ORAA %s+2\n ORAB %s+3\n STD %s+2\n",
};

// L := L xor R, bitwise
constexpr SizedTemplates BITXOR_TEMPLATES = {
    " LDAA %s\n EORA %s\n STAA %s\n",
    " LDD %s\n EORA %s\n EORB %s+1\n STD %s\n",
    " LDD %s\n EORA %s\n EORB %s+1\n STD %s\n LDD %s+2\n EORA %s+2\n EORB %s+3\n STD %s+2\n",
};

// L8 := L8 and R8, booleans ($00 / $FF) (L8, R8, L8)
constexpr const char* BOOLEAN_AND = " LDAA %s\n ANDA %s\n STAA %s\n";
// L8 := L8 or R8, booleans
constexpr const char* BOOLEAN_OR = " LDAA %s\n ORAA %s\n STAA %s\n";
// L8 := L8 xor R8, booleans
constexpr const char* BOOLEAN_XOR = " LDAA %s\n EORA %s\n STAA %s\n";

// A := not A, every bit (byte: A8 A8; word: A A; real: A A A A)
constexpr SizedTemplates NOT_TEMPLATES = {
    " LDAA %s\n EORA #$0FF\n STAA %s\n",
    " LDAD %s\n EORA #$0FF\n EORB #$0FF\n STAD %s\n",
    " LDAD %s\n EORA #$0FF\n EORB #$0FF\n STAD %s\n"
    " LDAD %s+2\n EORA #$0FF\n EORB #$0FF\n STAD %s+2\n",
};

}  // namespace tav
