// Interrupt recognition, stacking and WAI; see interrupts.h.
#include "interrupts.h"

#include "chip.h"
#include "machine.h"

namespace hc11sim {
namespace {

struct Source {
  uint8_t flags;  // flag register offset
  uint8_t mask;   // enable register offset
  uint8_t bit;
  uint16_t vector;
};

// The on-chip timer sources in their fixed priority, highest first; the SCI comes last.
constexpr Source kSources[] = {
    {kTflg2, kTmsk2, 0x40, kRtiVector},  // real-time interrupt
    {kTflg1, kTmsk1, 0x04, 0xFFEE},      // input capture 1
    {kTflg1, kTmsk1, 0x02, 0xFFEC},      // input capture 2
    {kTflg1, kTmsk1, 0x01, 0xFFEA},      // input capture 3
    {kTflg1, kTmsk1, 0x80, 0xFFE8},      // output compare 1
    {kTflg1, kTmsk1, 0x40, 0xFFE6},      // output compare 2
    {kTflg1, kTmsk1, 0x20, 0xFFE4},      // output compare 3
    {kTflg1, kTmsk1, 0x10, 0xFFE2},      // output compare 4
    {kTflg1, kTmsk1, 0x08, 0xFFE0},      // output compare 5
    {kTflg2, kTmsk2, 0x80, 0xFFDE},      // timer overflow
    {kTflg2, kTmsk2, 0x20, 0xFFDC},      // pulse accumulator overflow
    {kTflg2, kTmsk2, 0x10, 0xFFDA},      // pulse accumulator input edge
};

uint16_t vector_target(const Machine& machine, uint16_t vector) {
  return static_cast<uint16_t>(machine.memory[vector] << 8 | machine.memory[vector + 1]);
}

void stack_registers(Machine& machine) {
  const Cpu cpu = machine.cpu;
  push16(machine, cpu.pc);
  push16(machine, cpu.y);
  push16(machine, cpu.x);
  push8(machine, cpu.a);
  push8(machine, cpu.b);
  push8(machine, cpu.ccr);
}

void enter(Machine& machine, uint16_t vector) {
  machine.cpu.ccr |= kFlagI;
  machine.cpu.pc = vector_target(machine, vector);
}

void pass_time(Machine& machine, uint64_t cycles) {
  machine.cycles += cycles;
  chip_advance(machine, cycles);
}

}  // namespace

uint16_t pending_vector(const Machine& machine) {
  if (machine.cpu.ccr & kFlagI) return 0;
  const Chip& chip = machine.chip;
  for (const Source& s : kSources) {
    if (chip.regs[s.flags] & chip.regs[s.mask] & s.bit) return s.vector;
  }
  return sci_interrupt_pending(chip) ? kSciVector : 0;
}

InterruptStep service_interrupts(Machine& machine) {
  const uint16_t vector = pending_vector(machine);
  if (machine.waiting) {
    if (vector) {
      machine.waiting = false;
      enter(machine, vector);
      return InterruptStep::Serviced;
    }
    const uint64_t wake = chip_cycles_to_wake(machine);
    if (wake == 0 || (machine.cpu.ccr & kFlagI)) return InterruptStep::Stuck;
    pass_time(machine, wake);
    return InterruptStep::Waited;
  }
  if (!vector) return InterruptStep::None;
  stack_registers(machine);
  enter(machine, vector);
  pass_time(machine, kInterruptEntryCycles);
  return InterruptStep::Serviced;
}

void software_interrupt(Machine& machine) {
  stack_registers(machine);
  enter(machine, kSwiVector);
}

void wait_for_interrupt(Machine& machine) {
  stack_registers(machine);
  machine.waiting = true;
}

}  // namespace hc11sim
