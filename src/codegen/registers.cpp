// Pseudo-registers: the register stack, the label counter and the names of
// the direct-page cells.
//
// Every cell the equate block defines (0x20-0x2E) has its names in two
// constant tables, so a name stays valid for the whole compilation (longer
// than the 15 calls a template may rely on); a deeper register stack stops
// the compilation instead of printing an undefined name.
#include "codegen/registers.h"

#include "driver/diagnostics.h"

namespace tav {

int register_top = REG_BX;
int label_counter = 1;

namespace {

// Word names of 0x20..0x2E; odd numbers (never asked for) are named like
// the cells above CX.
constexpr const char* WORD_NAMES[] = {"BP",   "R21H", "BX",   "R23H", "AX",
                                      "R25H", "DX",   "R27H", "CX",   "R29H",
                                      "R2AH", "R2BH", "R2CH", "R2DH", "R2EH"};
// Byte names of 0x20..0x2E (even: low byte, odd: high byte). From 0x2A up an
// 8-bit value lies in the cell's second byte, as in BL..CL.
constexpr const char* BYTE_NAMES[] = {"BP",     "R21H", "BL",     "BH",   "AL",
                                      "AH",     "DL",   "DH",     "CL",   "CH",
                                      "R2AH+1", "R2BH", "R2CH+1", "R2DH", "R2EH+1"};
static_assert(sizeof WORD_NAMES / sizeof *WORD_NAMES == REG_LAST - REG_BP + 1);
static_assert(sizeof BYTE_NAMES / sizeof *BYTE_NAMES == REG_LAST - REG_BP + 1);

// Stops when `number` is not a cell of the equate block.
void check_register(int number) {
  if (number > REG_LAST) report_error("error: expression too complex");
  if (number < REG_BP) internal_error("pseudo-register stack underflow");
}

}  // namespace

void reset_registers() {
  register_top = REG_BX;
  label_counter = 1;
}

const char* word_register_name(int number) {
  check_register(number);
  return WORD_NAMES[number - REG_BP];
}

const char* byte_register_name(int number) {
  check_register(number);
  return BYTE_NAMES[number - REG_BP];
}

const char* real_register_name(int number) {
  check_register(number + 2);
  return word_register_name(number);
}

}  // namespace tav
