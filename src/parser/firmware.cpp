// Firmware that boots from ROM. The program's output opens the RAM area with
// a RAM line right after its ORG; from there on the assembler places every
// RMB, the program's and those of the units it includes, one after the other
// in that area, so separately compiled units never overlap. The area ends
// below the pseudo-registers when it starts in the direct page, else at the
// end of memory; the assembler stops a layout that runs past it, and the
// compiler stops a file whose own globals already do.
#include "parser/firmware.h"

#include <cstdio>

#include "driver/diagnostics.h"
#include "driver/driver.h"
#include "driver/output.h"

namespace tav {

namespace {

constexpr std::uint16_t NOT_GIVEN = 0xFFFF;
constexpr std::uint16_t PSEUDO_REGISTERS_FIRST = 0xF0;
constexpr std::uint16_t PSEUDO_REGISTERS_LAST = 0xFF;
constexpr std::uint16_t DIRECT_PAGE_RAM_LAST = PSEUDO_REGISTERS_FIRST - 1;
constexpr std::uint16_t MEMORY_LAST = 0xFFFF;
constexpr std::uint16_t RESET_VECTOR = 0xFFFE;

constexpr const char* DATA_AREA_LINE = " RAM $%04X,$%04X\n";
constexpr const char* STACK_LINE = " LDS #$%05X\n";
constexpr const char* MAIN_RETURN = " RTS\n";
// A ROM program has nowhere to return to: it stays here, waiting for
// interrupts and serving them.
constexpr const char* MAIN_STAY = " WAI\n BRA *-1\n";
constexpr const char* VECTOR_LINES = " ORG $%04X\n DW $%04X\n";

unsigned long global_bytes = 0;  // this file's globals so far

// The last byte the variables may use.
std::uint16_t data_area_last() {
  return data_address <= DIRECT_PAGE_RAM_LAST ? DIRECT_PAGE_RAM_LAST : MEMORY_LAST;
}

// A -D address on the pseudo-registers leaves no room for any variable.
void check_data_address() {
  if (data_address < PSEUDO_REGISTERS_FIRST || data_address > PSEUDO_REGISTERS_LAST) return;
  char message[96];
  std::snprintf(message, sizeof message,
                "error: -D:%04X puts the variables on the pseudo-registers $F0-$FF", data_address);
  report_error(message);
}

}  // namespace

bool data_in_ram() { return data_address != NOT_GIVEN; }

void write_data_area() {
  if (!data_in_ram()) return;
  check_data_address();
  emit(DATA_AREA_LINE, static_cast<unsigned>(data_address), static_cast<unsigned>(data_area_last()));
}

void write_stack_setup() {
  if (stack_address != NOT_GIVEN) {
    emit(STACK_LINE, static_cast<unsigned>(stack_address));
  } else if (data_in_ram()) {
    emit(STACK_LINE, static_cast<unsigned>(DIRECT_PAGE_RAM_LAST));
  }
}

void write_main_end() {
  if (!data_in_ram()) {
    emit("%s", MAIN_RETURN);
    return;
  }
  emit("%s", MAIN_STAY);
  emit(VECTOR_LINES, static_cast<unsigned>(RESET_VECTOR), static_cast<unsigned>(rom_address));
}

void count_global_bytes(std::uint16_t bytes) {
  global_bytes += bytes;
  if (!data_in_ram()) return;
  check_data_address();
  if (data_address + global_bytes <= data_area_last() + 1ul) return;
  char message[128];
  std::snprintf(message, sizeof message,
                "error: the variables need %lu bytes from $%04X, past $%04X", global_bytes,
                static_cast<unsigned>(data_address), static_cast<unsigned>(data_area_last()));
  report_error(message);
}

void reset_firmware() { global_bytes = 0; }

}  // namespace tav
