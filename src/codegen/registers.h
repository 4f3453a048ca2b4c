// Pseudo-registers: eight 16-bit cells at $F0-$FF treated as registers,
// handed out as a stack by register_top; and label_counter, the one source
// of the LL%d / NLL%d label numbers of the whole output.
#pragma once

#include <cstdint>

namespace tav {

constexpr int REG_BP = 0x20;
constexpr int REG_BX = 0x22;
constexpr int REG_AX = 0x24;
constexpr int REG_DX = 0x26;
constexpr int REG_CX = 0x28;
constexpr int REG_LAST = 0x2E;  // R2EH, the last cell the equates define

extern int register_top;   // next free pseudo-register number
extern int label_counter;  // next free label number

void reset_registers();  // register_top = BX, label_counter = 1

// Names of the cells the equate block defines (constant texts); a number
// above R2EH stops with "error: expression too complex".
const char* word_register_name(int number);
const char* byte_register_name(int number);

// The word name of a real's first register (a real fills `number` and
// number + 2, written "%s" .. "%s+3"); stops when the second is not a cell.
const char* real_register_name(int number);

}  // namespace tav
