// Pseudo-registers: the register stack, the label counter and the names of
// the direct-page cells.
//
// Every cell the equate block defines (0x20-0x2E) has its names in two
// constant tables (registers.h), so a name stays valid for the whole
// compilation (longer than the 15 calls a template may rely on); a deeper
// register stack stops the compilation instead of printing an undefined name.
#include "codegen/registers.h"

#include "driver/diagnostics.h"

namespace tav {

int register_top = REG_BX;
int label_counter = 1;
int highest_register_named = 0;

void register_out_of_range(int number) {
  if (number > REG_LAST) report_error("error: expression too complex");
  internal_error("pseudo-register stack underflow");
}

void reset_registers() {
  register_top = REG_BX;
  label_counter = 1;
  highest_register_named = 0;
}

const char* real_register_name(int number) {
  check_register(number + 2);
  return word_register_name(number);
}

}  // namespace tav
