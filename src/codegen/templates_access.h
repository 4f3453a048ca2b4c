// Instruction templates for reading variables, array elements and function
// results, and for passing arguments to routines.
//
// Each text is printed with one emit() call; %s fields are register names,
// symbol names or operand texts, filled in the order the comment lists. A
// "frame cell" is a variable addressed relative to the frame pointer X; when
// its offset does not fit the indexed mode (0..255), its address is first
// computed into Y and the cell is read as "0,Y".
#pragma once

namespace tav {

// ---- plain variables -------------------------------------------------------

// R8 := the byte at operand (operand, R8)
constexpr const char* LOAD_BYTE = " LDAA %s\n STAA %s\n";
// R := the word at operand (operand, R)
constexpr const char* LOAD_WORD = " LDD %s\n STD %s\n";
// R, R+2 := a global real, high word first (name, R, name, R+2)
constexpr const char* LOAD_REAL = " LDD %s\n STD %s\n LDD %s+2\n STD %s\n";
// R, R+2 := the real Y points at (R, R+2)
constexpr const char* LOAD_REAL_THROUGH_Y = " LDD 0,Y\n STD %s\n LDD 2,Y\n STD %s\n";
// R, R+2 := a real parameter's four-byte slot from X (name R name R+2)
constexpr const char* LOAD_REAL_FRAME = " LDD %s,X\n STD %s\n LDD %s+2,X\n STD %s\n";
// Y := X + offset, the address of a frame cell (offset text)
constexpr const char* FRAME_CELL_TO_Y = " STX BP\n LDD BP\n ADDD #%s\n XGDY\n";
// the operand that names the cell Y points at
constexpr const char* THROUGH_Y = "0,Y";

// ---- array base addresses --------------------------------------------------

// R := the address of a global array (name, R)
constexpr const char* GLOBAL_ADDRESS = " LDD #%s\n STD %s\n";
// R := X + offset, the address of a local array (name, R, R, R)
constexpr const char* FRAME_ADDRESS = " LDD #%s\n STX %s\n ADDD %s\n STD %s\n";

// ---- elements with a constant index (-O, global arrays) --------------------

// E8 := byte element at name + k (name, k, E8)
constexpr const char* CONSTANT_ELEMENT_BYTE = " LDY #%s+%d\n LDAA 0,Y\n STAA %s\n";
// E := word element at name + 2k (name, 2k, E)
constexpr const char* CONSTANT_ELEMENT_WORD = " LDY #%s+%d\n LDD 0,Y\n STD %s\n";
// E, E+2 := real element at name + 4k (name, 4k, E, E+2)
constexpr const char* CONSTANT_ELEMENT_REAL =
    " LDY #%s+%d\n LDD 0,Y\n STD %s\n LDD 2,Y\n STD %s\n";

// ---- elements with a computed index ----------------------------------------

// I := I * 2 (I, I)
constexpr const char* SCALE_INDEX_BY_2 = " ASL %s+1\n ROL %s\n";
// I := I * 4 (I, I, I, I)
constexpr const char* SCALE_INDEX_BY_4 = " ASL %s+1\n ROL %s\n ASL %s+1\n ROL %s\n";
// B := B + I, the element's address (B, I, B)
constexpr const char* ADD_INDEX = " LDD %s\n ADDD %s\n STD %s\n";
// B8 := the byte at address B (B, B8)
constexpr const char* ELEMENT_BYTE = " LDY %s\n LDAA 0,Y\n STAA %s\n";
// B := the word at address B (B, B)
constexpr const char* ELEMENT_WORD = " LDY %s\n LDD 0,Y\n STD %s\n";
// B, B+2 := the real at address B (B, B, B+2)
constexpr const char* ELEMENT_REAL = " LDY %s\n LDD 0,Y\n STD %s\n LDD 2,Y\n STD %s\n";

// ---- calls -----------------------------------------------------------------

// push the argument in R as one 16-bit word (R)
constexpr const char* PUSH_ARGUMENT = " LDY %s\n PSHY\n";
// call, then drop the argument bytes from the stack, X parked in BP (name, bytes)
constexpr const char* CALL_AND_CLEAN_UP =
    " JSR Z%s\n STX BP\n TSX\n LDAB #$%03X\n ABX\n TXS\n LDX BP\n";
// call a routine that takes no arguments (name)
constexpr const char* CALL_FUNCTION_WITHOUT_ARGUMENTS = " JSR Z%s\n";
// E8 := a one-byte function result (E8)
constexpr const char* TAKE_BYTE_RESULT = " LDAA AL\n STAA %s\n";
// E := a 16-bit function result (E)
constexpr const char* TAKE_WORD_RESULT = " LDD AX\n STD %s\n";
// E, E+2 := a real result, E below AX: high word first (E, E+2)
constexpr const char* TAKE_REAL_RESULT_DOWN = " LDD AX\n STD %s\n LDD DX\n STD %s\n";
// E, E+2 := a real result, E above AX: low word first (E+2, E)
constexpr const char* TAKE_REAL_RESULT_UP = " LDD DX\n STD %s\n LDD AX\n STD %s\n";
// save a live register across a call (R)
constexpr const char* SAVE_REGISTER = " LDY %s\n PSHY\n";
// restore it afterwards (R)
constexpr const char* RESTORE_REGISTER = " PULY\n STY %s\n";

}  // namespace tav
