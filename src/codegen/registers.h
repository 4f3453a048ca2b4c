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
// The highest pseudo-register named since the current routine body began
// (0: none), which tells an interrupt routine what it must save.
extern int highest_register_named;

void reset_registers();  // register_top = BX, label_counter = 1

// Every register name lies in this one text (NUL-separated, then a stride
// of NULs), so that emit() can tell a register name from other operands:
// it lives as long as the program and is passed on by address.
inline constexpr char REGISTER_NAME_TEXT[] =
    "BP\0R21H\0BX\0R23H\0AX\0R25H\0DX\0R27H\0CX\0R29H\0R2AH\0R2BH\0R2CH\0R2DH\0R2EH\0"
    "BL\0BH\0AL\0AH\0DL\0DH\0CL\0CH\0R2AH+1\0R2CH+1\0R2EH+1\0"
    "\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0";

// The n-th name of REGISTER_NAME_TEXT.
constexpr const char* register_name_at(int n) {
  const char* p = REGISTER_NAME_TEXT;
  for (; n > 0; --n) {
    while (*p != '\0') ++p;
    ++p;
  }
  return p;
}

// Word names of 0x20..0x2E; odd numbers (never asked for) are named like
// the cells above CX.
inline constexpr const char* WORD_REGISTER_NAMES[] = {
    register_name_at(0),  register_name_at(1),  register_name_at(2),  register_name_at(3),
    register_name_at(4),  register_name_at(5),  register_name_at(6),  register_name_at(7),
    register_name_at(8),  register_name_at(9),  register_name_at(10), register_name_at(11),
    register_name_at(12), register_name_at(13), register_name_at(14)};
// Byte names of 0x20..0x2E (even: low byte, odd: high byte). From 0x2A up an
// 8-bit value lies in the cell's second byte, as in BL..CL.
inline constexpr const char* BYTE_REGISTER_NAMES[] = {
    register_name_at(0),  register_name_at(1),  register_name_at(15), register_name_at(16),
    register_name_at(17), register_name_at(18), register_name_at(19), register_name_at(20),
    register_name_at(21), register_name_at(22), register_name_at(23), register_name_at(11),
    register_name_at(24), register_name_at(13), register_name_at(25)};
static_assert(sizeof WORD_REGISTER_NAMES / sizeof *WORD_REGISTER_NAMES == REG_LAST - REG_BP + 1);
static_assert(sizeof BYTE_REGISTER_NAMES / sizeof *BYTE_REGISTER_NAMES == REG_LAST - REG_BP + 1);
static_assert(WORD_REGISTER_NAMES[14][3] == 'H' && BYTE_REGISTER_NAMES[14][5] == '1' &&
              BYTE_REGISTER_NAMES[9][1] == 'H' && register_name_at(26)[0] == '\0');

// Stops: "error: expression too complex" above R2EH, an internal error below BP.
[[noreturn]] void register_out_of_range(int number);

inline void check_register(int number) {
  if (number > REG_LAST || number < REG_BP) register_out_of_range(number);
  if (number > highest_register_named) highest_register_named = number;
}

// Names of the cells the equate block defines (constant texts, valid for the
// whole compilation); asked for at every operand, so inline.
inline const char* word_register_name(int number) {
  check_register(number);
  return WORD_REGISTER_NAMES[number - REG_BP];
}
inline const char* byte_register_name(int number) {
  check_register(number);
  return BYTE_REGISTER_NAMES[number - REG_BP];
}

// The word name of a real's first register (a real fills `number` and
// number + 2, written "%s" .. "%s+3"); stops when the second is not a cell.
const char* real_register_name(int number);

}  // namespace tav
