// Instruction templates of the conversions and of port input, one constant
// text per template.
//
// A widened value stays in its register: a boolean is first masked to 0 or
// 1, an 8-bit value gets its high byte cleared (unsigned) or filled with its
// sign (signed), and a value that becomes real is the real's high word, its
// low word (the register above) set to zero.
#pragma once

namespace tav {

// A8 := A8 and 1, a boolean as 0 or 1 (A8, A8)
constexpr const char* MASK_BOOLEAN = " LDAA %s\n ANDA #1\n STAA %s\n";
// high byte of A := 0 (A)
constexpr const char* CLEAR_HIGH_BYTE = " LDAA #0\n STAA %s\n";
// high byte of A := sign of its low byte, $FF or $00: ASLA moves the sign
// into C, which LDAA keeps and SBCA turns into 0 - C (A, A)
constexpr const char* SIGN_EXTEND_BYTE = " LDAA %s+1\n ASLA\n LDAA #0\n SBCA #0\n STAA %s\n";
// low word of a real := 0 (the register above the high word)
constexpr const char* CLEAR_LOW_WORD = " LDD #0\n STD %s\n";
// to := from, one register (from, to)
constexpr const char* COPY_REGISTER = " LDD %s\n STD %s\n";

// The message for a real operand of chr, ord or wrd (on standard output).
constexpr const char* NON_ORDINAL_MESSAGE = "error: can't convert non ordinal to ordinal\n";

// A8 := the byte at port address A (A, A8)
constexpr const char* PORT_INPUT_BYTE = " LDY %s\n LDAA 0,Y\n STAA %s\n";
// A := the word at port address A (A, A)
constexpr const char* PORT_INPUT_WORD = " LDY %s\n LDD 0,Y\n STD %s\n";

}  // namespace tav
