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

// Word names of 0x20..0x2E; odd numbers (never asked for) are named like
// the cells above CX.
inline constexpr const char* WORD_REGISTER_NAMES[] = {
    "BP", "R21H", "BX", "R23H", "AX", "R25H", "DX", "R27H",
    "CX", "R29H", "R2AH", "R2BH", "R2CH", "R2DH", "R2EH"};
// Byte names of 0x20..0x2E (even: low byte, odd: high byte). From 0x2A up an
// 8-bit value lies in the cell's second byte, as in BL..CL.
inline constexpr const char* BYTE_REGISTER_NAMES[] = {
    "BP", "R21H", "BL", "BH", "AL", "AH", "DL", "DH",
    "CL", "CH", "R2AH+1", "R2BH", "R2CH+1", "R2DH", "R2EH+1"};
static_assert(sizeof WORD_REGISTER_NAMES / sizeof *WORD_REGISTER_NAMES == REG_LAST - REG_BP + 1);
static_assert(sizeof BYTE_REGISTER_NAMES / sizeof *BYTE_REGISTER_NAMES == REG_LAST - REG_BP + 1);

// Stops: "error: expression too complex" above R2EH, an internal error below BP.
[[noreturn]] void register_out_of_range(int number);

// Names of the cells the equate block defines (constant texts, valid for the
// whole compilation); asked for at every operand, so inline.
inline const char* word_register_name(int number) {
  if (number > REG_LAST || number < REG_BP) register_out_of_range(number);
  return WORD_REGISTER_NAMES[number - REG_BP];
}
inline const char* byte_register_name(int number) {
  if (number > REG_LAST || number < REG_BP) register_out_of_range(number);
  return BYTE_REGISTER_NAMES[number - REG_BP];
}

// The word name of a real's first register (a real fills `number` and
// number + 2, written "%s" .. "%s+3"); stops when the second is not a cell.
const char* real_register_name(int number);

}  // namespace tav
