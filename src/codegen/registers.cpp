// Pseudo-registers: the register stack, the label counter and the names of
// the direct-page cells.
//
// Names are written into a ring of 16 small buffers shared by both naming
// functions, so a template can collect all its names before it is printed
// (a name stays valid for the next 15 calls). Only the cells the equate block
// defines (0x20-0x2E) are ever named: a deeper register stack stops the
// compilation instead of printing an undefined name.
#include "codegen/registers.h"

#include <cstdio>

#include "driver/diagnostics.h"

namespace tav {

int register_top = REG_BX;
int label_counter = 1;

namespace {

constexpr int NAME_RING_SIZE = 16;
constexpr int NAME_BUFFER_BYTES = 8;

char name_ring[NAME_RING_SIZE][NAME_BUFFER_BYTES];
int ring_index = 0;

// Word names of 0x20..0x28; the cells above are named "R%02XH".
constexpr const char* WORD_NAMES[] = {"BP", "BX", "AX", "DX", "CX"};
// Byte names of 0x20..0x29 (even: low byte, odd: high byte).
constexpr const char* BYTE_NAMES[] = {"BP", "R21H", "BL", "BH", "AL", "AH", "DL", "DH", "CL", "CH"};

// Stops when `number` is not a cell of the equate block.
void check_register(int number) {
  if (number > REG_LAST) report_error("error: expression too complex");
  if (number < REG_BP) internal_error("pseudo-register stack underflow");
}

// The number as the two hexadecimal digits of a cell name (checked before).
unsigned char cell_digits(int number) { return static_cast<unsigned char>(number); }

char* next_buffer() {
  ring_index = (ring_index + 1) % NAME_RING_SIZE;
  return name_ring[ring_index];
}

}  // namespace

void reset_registers() {
  register_top = REG_BX;
  label_counter = 1;
  ring_index = 0;
}

const char* word_register_name(int number) {
  check_register(number);
  char* buffer = next_buffer();
  if (number <= REG_CX && number % 2 == 0) {
    std::snprintf(buffer, NAME_BUFFER_BYTES, "%s", WORD_NAMES[(number - REG_BP) / 2]);
  } else {
    std::snprintf(buffer, NAME_BUFFER_BYTES, "R%02XH", cell_digits(number));
  }
  return buffer;
}

// From 0x2A up an 8-bit value lies in the cell's second byte, as in BL..CL.
const char* byte_register_name(int number) {
  check_register(number);
  char* buffer = next_buffer();
  if (number <= REG_CX + 1) {
    std::snprintf(buffer, NAME_BUFFER_BYTES, "%s", BYTE_NAMES[number - REG_BP]);
  } else if (number % 2 == 0) {
    std::snprintf(buffer, NAME_BUFFER_BYTES, "R%02XH+1", cell_digits(number));
  } else {
    std::snprintf(buffer, NAME_BUFFER_BYTES, "R%02XH", cell_digits(number));
  }
  return buffer;
}

const char* real_register_name(int number) {
  check_register(number + 2);
  return word_register_name(number);
}

}  // namespace tav
