// The simulated 68HC11 machine: registers, a flat 64 KiB big-endian memory, port windows and,
// when enabled, the on-chip register block (chip.h) with its interrupts (interrupts.h).
//
// Data accesses go through read/write functions that watch two address windows: writes into the
// output window are logged (a 16-bit store is one entry of width 2), and reads from the input
// window consume values from an input list instead of memory (a 16-bit load takes one whole value).
// A 16-bit access belongs to a window when its first address does; stack pushes and pulls are
// data accesses too. Instruction fetches read memory directly and never touch the ports. step()
// decodes one instruction with the opcode tables and executes it; the instruction's table entry
// provides its cycle count. With the register block enabled, accesses inside it go to the
// registers instead of memory (writes to the parallel ports are logged like window writes), time
// is handed to the block after each instruction, and SWI, WAI and STOP (with S clear) behave as
// on the chip instead of stopping the run.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "chip.h"

namespace hc11sim {

constexpr uint8_t kFlagS = 0x80;
constexpr uint8_t kFlagX = 0x40;
constexpr uint8_t kFlagH = 0x20;
constexpr uint8_t kFlagI = 0x10;
constexpr uint8_t kFlagN = 0x08;
constexpr uint8_t kFlagZ = 0x04;
constexpr uint8_t kFlagV = 0x02;
constexpr uint8_t kFlagC = 0x01;

// Condition codes at start: X and I masked as after reset, S clear so that STOP is enabled.
constexpr uint8_t kInitialCcr = kFlagX | kFlagI;

struct Cpu {
  uint8_t a = 0;
  uint8_t b = 0;
  uint8_t ccr = kInitialCcr;
  uint16_t x = 0;
  uint16_t y = 0;
  uint16_t sp = 0;
  uint16_t pc = 0;
};

inline uint16_t reg_d(const Cpu& cpu) { return static_cast<uint16_t>(cpu.a << 8 | cpu.b); }
inline void set_reg_d(Cpu& cpu, uint16_t value) {
  cpu.a = static_cast<uint8_t>(value >> 8);
  cpu.b = static_cast<uint8_t>(value);
}

// Inclusive address range.
struct AddressRange {
  uint16_t low = 0x1000;
  uint16_t high = 0x10FF;
};

// A range that holds no address.
constexpr AddressRange kNoAddresses{1, 0};

inline bool in_range(const AddressRange& range, uint16_t address) {
  return address >= range.low && address <= range.high;
}

struct PortWrite {
  uint16_t address;
  uint8_t width;  // 1 or 2 bytes
  uint16_t value;
};

using Memory = std::array<uint8_t, 65536>;

struct Machine {
  Cpu cpu;
  Memory memory{};
  AddressRange out_ports;
  AddressRange in_ports;
  std::vector<PortWrite> port_writes;
  std::vector<uint16_t> inputs;
  std::size_t next_input = 0;
  bool input_exhausted = false;  // set by a port read with no value left; later writes are dropped
  uint64_t cycles = 0;
  uint64_t instructions = 0;
  Chip chip;             // the register block; off unless chip_reset() enabled it
  bool waiting = false;  // after WAI, until an interrupt
};

// Port-aware data accesses; addresses wrap around at $FFFF.
uint8_t read8(Machine& machine, uint16_t address);
uint16_t read16(Machine& machine, uint16_t address);
void write8(Machine& machine, uint16_t address, uint8_t value);
void write16(Machine& machine, uint16_t address, uint16_t value);

// Pushes a 16-bit value the way JSR does (low byte first, at the higher address).
void push16(Machine& machine, uint16_t value);
void push8(Machine& machine, uint8_t value);

enum class StepResult { Executed, Illegal, Halt, InputExhausted };

// Executes the instruction at PC, or with the register block enabled first services a pending
// interrupt or lets a WAI wait (which counts no instruction). On Illegal and Halt nothing changes; on InputExhausted the
// registers, counters and memory are left as they were before the instruction.
StepResult step(Machine& machine);

}  // namespace hc11sim
