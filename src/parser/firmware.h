// Firmware that boots from ROM, switched on by -D: the globals of every file
// of the program reserved in a RAM area that the assembler lays out, the
// start-up that sets the stack pointer, the loop after the main program and
// the reset vector. Without -D none of these lines is written.
#pragma once

#include <cstdint>

namespace tav {

bool data_in_ram();  // -D was given

// Program frame, after the ORG line: the RAM area line (-D only) and the
// stack set-up (the -S value; under -D the top of the direct-page RAM below
// the pseudo-registers when -S is absent).
void write_data_area();
void write_stack_setup();

// After the main statements: RTS, or under -D a loop that stays there and
// the reset vector holding the origin.
void write_main_end();

// Counts the bytes of a global of this file; under -D stops when they no
// longer fit between the -D address and the end of the RAM area.
void count_global_bytes(std::uint16_t bytes);

void reset_firmware();  // a new compilation: no globals counted

}  // namespace tav
