// Disassembly and trace formatting; see disasm.h.
#include "disasm.h"

#include <algorithm>
#include <cstdio>

#include "opcodes.h"

namespace hc11sim {
namespace {

std::string hex(unsigned value, int digits) {
  char buffer[8];
  std::snprintf(buffer, sizeof buffer, "%0*X", digits, value & 0xFFFFu);
  return buffer;
}

uint8_t byte_at(const Memory& memory, uint16_t address, int offset) {
  return memory[static_cast<uint16_t>(address + offset)];
}

std::string branch_target(const Memory& memory, uint16_t next_pc, uint16_t at) {
  const auto offset = static_cast<int8_t>(memory[at]);
  return "$" + hex(static_cast<uint16_t>(next_pc + offset), 4);
}

// Operand text; `at` is the first operand byte.
std::string format_operand(const Memory& memory, Mode mode, uint16_t at, uint16_t next_pc) {
  const std::string b0 = "$" + hex(byte_at(memory, at, 0), 2);
  const std::string mask = "#$" + hex(byte_at(memory, at, 1), 2);
  const auto rr = static_cast<uint16_t>(at + 2);
  switch (mode) {
    case Mode::Illegal:
    case Mode::Inherent: return "";
    case Mode::Immediate8: return "#" + b0;
    case Mode::Immediate16:
      return "#$" + hex(byte_at(memory, at, 0) << 8 | byte_at(memory, at, 1), 4);
    case Mode::Direct: return b0;
    case Mode::Extended: return "$" + hex(byte_at(memory, at, 0) << 8 | byte_at(memory, at, 1), 4);
    case Mode::IndexedX: return b0 + ",X";
    case Mode::IndexedY: return b0 + ",Y";
    case Mode::Relative: return branch_target(memory, next_pc, at);
    case Mode::BitDirect: return b0 + "," + mask;
    case Mode::BitIndexedX: return b0 + ",X," + mask;
    case Mode::BitIndexedY: return b0 + ",Y," + mask;
    case Mode::BitBranchDirect: return b0 + "," + mask + "," + branch_target(memory, next_pc, rr);
    case Mode::BitBranchIndexedX:
      return b0 + ",X," + mask + "," + branch_target(memory, next_pc, rr);
    case Mode::BitBranchIndexedY:
      return b0 + ",Y," + mask + "," + branch_target(memory, next_pc, rr);
  }
  return "";
}

}  // namespace

std::string format_bytes(const Memory& memory, uint16_t address, int count) {
  std::string text;
  for (int i = 0; i < count; ++i) {
    if (i > 0) text += ' ';
    text += hex(byte_at(memory, address, i), 2);
  }
  return text;
}

std::string disassemble(const Memory& memory, uint16_t pc) {
  const Decoded decoded = decode(memory[pc], byte_at(memory, pc, 1));
  const auto next_pc = static_cast<uint16_t>(pc + decoded.length);
  const auto at = static_cast<uint16_t>(pc + decoded.prefix_length + 1);
  std::string text = format_bytes(memory, pc, decoded.length);
  text.resize(15, ' ');
  text += decoded.info->mnemonic;
  const std::string operand = format_operand(memory, decoded.info->mode, at, next_pc);
  if (!operand.empty()) text += " " + operand;
  return text;
}

std::string trace_line(uint16_t pc, const std::string& instruction_text, const Cpu& cpu) {
  std::string line = hex(pc, 4) + "  " + instruction_text;
  line.resize(std::max<std::size_t>(line.size() + 1, 42), ' ');
  line += "A=" + hex(cpu.a, 2) + " B=" + hex(cpu.b, 2) + " X=" + hex(cpu.x, 4) +
          " Y=" + hex(cpu.y, 4) + " SP=" + hex(cpu.sp, 4) + " CCR=";
  const char* names = "SXHINZVC";
  for (int i = 0; i < 8; ++i) line += (cpu.ccr & (0x80 >> i)) ? names[i] : '-';
  return line;
}

}  // namespace hc11sim
