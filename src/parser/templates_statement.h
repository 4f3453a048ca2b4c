// The instruction templates and messages of the statements, kept together so
// that each can be compared line by line with the 68HC11 instruction set.
// Every template is printed with one emit() call. At the start of a statement
// register_top is BX, so the fixed names below are the statement's registers:
// BX holds a condition or a target address, AX (AL) the value to store and DX
// the low word of a real value.
#pragma once

namespace tav {

// Labels and jumps; label numbers come from label_counter.
constexpr const char* LABEL_DEFINITION = "LL%d EQU *\n";
constexpr const char* JUMP_TO_LABEL = " JMP LL%d\n";

// Conditional branch on the condition's low byte BL, taken when it is false.
constexpr const char* BRANCH_IF_FALSE_SHORT = " LDAA BL\n CMPA #0\n BEQ LL%d\n";
constexpr const char* BRANCH_IF_FALSE_LONG =
    " LDAA BL\n CMPA #0\n BNE NLL%d\n JMP LL%d\nNLL%d EQU *\n";

// Port output: value register, address register.
constexpr const char* PORT_BYTE_WRITE = " LDAA %s\n LDY %s\n STAA 0,Y\n";
constexpr const char* PORT_WORD_WRITE = " LDD %s\n LDY %s\n STD 0,Y\n";

// Sign extension of a stored value's low byte into its high byte (R8, R);
// the other widenings are the code generator's.
constexpr const char* WIDEN_SIGNED_BYTE = " LDAA %s\n ASLA\n LDAA #0\n SBCA #0\n STAA %s\n";

// -L: a statement's source line, by number, before the statement's code.
constexpr const char* SOURCE_LINE_COMMENT = "* %d: %s\n";

// The rest of an _asm line, copied unchanged, and the line end it may lack.
constexpr const char* ASM_LINE_TEXT = "%s";
constexpr const char* ASM_LINE_END = "\n";

// Procedure call without arguments.
constexpr const char* CALL_WITHOUT_ARGUMENTS = " JSR Z%s\n";

// Target address into BX: a global, a frame variable (its name is its offset
// from X), the value byte of a one-byte parameter (the low byte of its
// two-byte slot), and the address held in an array parameter's slot (read
// through the indexed mode, or computed when the offset passes 255).
constexpr const char* ADDRESS_ABSOLUTE = " LDD #%s\n STD BX\n";
constexpr const char* ADDRESS_FRAME = " LDD #%s\n STX BX\n ADDD BX\n STD BX\n";
constexpr const char* ADDRESS_FRAME_LOW_BYTE = " LDD #%s+1\n STX BX\n ADDD BX\n STD BX\n";
constexpr const char* ADDRESS_FROM_SLOT = " LDD %s,X\n STD BX\n";
constexpr const char* ADDRESS_FROM_FAR_SLOT =
    " STX BP\n LDD BP\n ADDD #%s\n XGDY\n LDD 0,Y\n STD BX\n";

// Element address: scale the index register, then add it to the base.
constexpr const char* INDEX_DOUBLE = " ASL %s+1\n ROL %s\n";
constexpr const char* INDEX_QUADRUPLE = " ASL %s+1\n ROL %s\n ASL %s+1\n ROL %s\n";
constexpr const char* INDEX_ADD = " LDD %s\n ADDD %s\n STD %s\n";

// Stores of the value in AX (AL, or AX and DX) through the address in BX.
constexpr const char* STORE_BYTE = " LDAA AL\n LDY BX\n STAA 0,Y\n";
constexpr const char* STORE_WORD = " LDD AX\n LDY BX\n STD 0,Y\n";
constexpr const char* STORE_REAL = " LDY BX\n LDD AX\n STD 0,Y\n LDD DX\n STD 2,Y\n";

// Diagnostics of the statement parser.
constexpr const char* UNDEFINED_NAME_LINE = "error: %s undefined\n";
constexpr const char* EXPECTED_STATEMENT = "statement";
constexpr const char* MESSAGE_SYNTAX_ERROR = "syntax error";
constexpr const char* MESSAGE_UNDEFINED_SYMBOL = "error: undefined symbol";
constexpr const char* MESSAGE_ROUTINE_UNEXPECTED = "error: function/procedure unexpected";
constexpr const char* MESSAGE_EXPECTED_ROUTINE = "error: expected function/procedure";
constexpr const char* MESSAGE_EXPECTED_FUNCTION = "error: expected function";
constexpr const char* MESSAGE_MISSING_ARGUMENTS = "error: missing arguments";
constexpr const char* MESSAGE_TOO_DEEP = "error: statements too deeply nested";

}  // namespace tav
