// The templates of routine frames, kept together so that each can be compared
// line by line with the 68HC11 instruction set. The frame pointer X is the
// address of the last byte the prologue pushed: caller's BX at X+0, caller's
// X at X+2, the return address at X+4, the arguments from X+6 up, the locals
// and a function's result slot below X.
#pragma once

namespace tav {

// A line holding one asterisk, before a routine's equates.
constexpr const char* ROUTINE_SEPARATOR = "*\n";

// A parameter, local or result slot: its name equals its offset from X.
constexpr const char* FRAME_EQUATE = "%s EQU $%05X\n";

// Entry label and prologue: save X and BX, point X at the frame. The entry
// label is the routine's label name after ENTRY_LABEL_PREFIX.
constexpr const char* ENTRY_LABEL_PREFIX = "Z";
constexpr const char* ROUTINE_LABEL = "*\nZ%s EQU *\n";
constexpr const char* ROUTINE_PROLOGUE = " PSHX\n LDY BX\n PSHY\n TSX\n";

// Lowers the stack pointer by the frame size, leaving X at the frame base.
constexpr const char* FRAME_ALLOCATION =
    " STX BP\n TSX\n XGDX\n SUBD #$%05X\n XGDX\n TXS\n LDX BP\n";

// Result hand-over. The slot lies below X, out of reach of the indexed mode's
// 0..255 offset, so its address X + slot is computed into Y first.
constexpr const char* RESULT_BYTE =
    " STX BP\n LDD BP\n ADDD #%s\n XGDY\n LDAA 0,Y\n STAA %s\n";
constexpr const char* RESULT_WORD =
    " STX BP\n LDD BP\n ADDD #%s\n XGDY\n LDD 0,Y\n STD %s\n";
constexpr const char* RESULT_REAL =
    " STX BP\n LDD BP\n ADDD #%s\n XGDY\n LDD 0,Y\n STD %s\n LDD 2,Y\n STD %s\n";

// Epilogue: drop the frame, restore BX and X, return.
constexpr const char* EPILOGUE_DROP_FRAME = " TXS\n";
constexpr const char* EPILOGUE_RETURN = " PULY\n STY BX\n PULX\n RTS\n";

// Interrupt routines. The CPU stacks PC, Y, X, A, B and the CCR before it
// enters through the vector, and RTI takes them back; the entry saves the
// pseudo-registers the body may change, which are known only once the body
// is compiled, so the entry follows the body and jumps back to it. The
// vector word is written in place with an ORG to the vector and an ORG back.
constexpr const char* INTERRUPT_BODY_LABEL = "*\n%s EQU *\n";
constexpr const char* INTERRUPT_FRAME = " TSX\n";
constexpr const char* INTERRUPT_RESTORE_CELL = " PULA\n PULB\n STD %s\n";
constexpr const char* INTERRUPT_RETURN = " RTI\n";
constexpr const char* INTERRUPT_ENTRY = "*\nZ%s EQU *\n ORG $%04X\n DW Z%s\n ORG Z%s\n";
constexpr const char* INTERRUPT_SAVE_CELL = " LDD %s\n PSHB\n PSHA\n";
constexpr const char* INTERRUPT_TO_BODY = " JMP %s\n";

// The interrupt mask built-ins.
constexpr const char* INTERRUPTS_ENABLE = " CLI\n";
constexpr const char* INTERRUPTS_DISABLE = " SEI\n";

}  // namespace tav
