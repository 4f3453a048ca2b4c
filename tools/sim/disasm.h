// Text forms of instructions and register states for --trace and stop messages.
//
// The disassembler uses the same opcode tables as the executor, so what a trace shows is exactly
// what was decoded. Operands are written in Motorola style with $ hex numbers: #$12 immediate,
// $12 direct, $1234 extended, $12,X indexed, and branch targets as absolute addresses.
#pragma once

#include <cstdint>
#include <string>

#include "machine.h"

namespace hc11sim {

// Hex bytes separated by spaces, e.g. "18 CE 10 00".
std::string format_bytes(const Memory& memory, uint16_t address, int count);

// Bytes and assembly text of the instruction at pc, e.g. "18 CE 10 00   LDY #$1000".
std::string disassemble(const Memory& memory, uint16_t pc);

// One trace line: address, instruction text and the registers after it.
std::string trace_line(uint16_t pc, const std::string& instruction_text, const Cpu& cpu);

}  // namespace hc11sim
