// Register block dispatch: reset values, reads and writes by offset, INIT, and the passing of
// time for the block as a whole; see chip.h. The timer and the SCI keep their own files.
#include "chip.h"

#include "machine.h"

namespace hc11sim {
namespace {

constexpr uint8_t kTimePrescaleBits = 0x03;  // PR1:PR0 of TMSK2

struct ResetValue {
  uint8_t offset;
  uint8_t value;
};

// Registers whose reset value is not zero (TOC1-TOC5 are $FFFF).
constexpr ResetValue kResetValues[] = {
    {0x16, 0xFF}, {0x17, 0xFF}, {0x18, 0xFF}, {0x19, 0xFF}, {0x1A, 0xFF}, {0x1B, 0xFF},
    {0x1C, 0xFF}, {0x1D, 0xFF}, {0x1E, 0xFF}, {0x1F, 0xFF}, {kScsr, kTdre | kTc},
    {kOption, 0x10},
};

uint8_t offset_of(const Chip& chip, uint16_t address) {
  return static_cast<uint8_t>(address - chip.base);
}

bool in_protected_window(const Machine& machine) {
  return machine.cycles < kProtectedWindowCycles;
}

// TMSK2: the prescaler bits change only in the protected window.
void write_tmsk2(Machine& machine, uint8_t value) {
  uint8_t& reg = machine.chip.regs[kTmsk2];
  const uint8_t keep = in_protected_window(machine) ? 0 : kTimePrescaleBits;
  reg = static_cast<uint8_t>((reg & keep) | (value & ~keep));
}

// INIT: the block moves to the 4 KiB page in bits 3-0, once, in the protected window.
void write_init(Machine& machine, uint8_t value) {
  if (!in_protected_window(machine)) return;
  Chip& chip = machine.chip;
  chip.regs[kInit] = value;
  chip.base = static_cast<uint16_t>((value & 0x0F) << 12);
}

}  // namespace

void chip_reset(Chip& chip, uint16_t base) {
  chip = Chip{};
  chip.enabled = true;
  chip.base = base;
  for (const ResetValue& r : kResetValues) chip.regs[r.offset] = r.value;
  chip.regs[kInit] = static_cast<uint8_t>(base >> 12);
}

bool chip_is_port(const Chip& chip, uint16_t address) {
  const uint8_t offset = offset_of(chip, address);
  return offset == kPortA || offset == kPortB || offset == kPortC || offset == kPortD;
}

uint8_t chip_read(Machine& machine, uint16_t address) {
  Chip& chip = machine.chip;
  const uint8_t offset = offset_of(chip, address);
  switch (offset) {
    case kTcntHigh: return static_cast<uint8_t>(chip.tcnt >> 8);
    case kTcntLow: return static_cast<uint8_t>(chip.tcnt);
    case kScsr:
    case kScdr: return sci_read(machine, offset);
    default: return chip.regs[offset];
  }
}

void chip_write(Machine& machine, uint16_t address, uint8_t value) {
  Chip& chip = machine.chip;
  const uint8_t offset = offset_of(chip, address);
  switch (offset) {
    case kPortE:
    case kTcntHigh:
    case kTcntLow:
    case kScsr: break;  // read-only
    case kTflg1:
    case kTflg2: chip.regs[offset] = static_cast<uint8_t>(chip.regs[offset] & ~value); break;
    case kTmsk2: write_tmsk2(machine, value); break;
    case kInit: write_init(machine, value); break;
    case kSccr2:
    case kScdr: sci_write(machine, offset, value); break;
    default: chip.regs[offset] = value; break;
  }
}

void chip_advance(Machine& machine, uint64_t cycles) {
  timer_advance(machine.chip, cycles);
  sci_advance(machine);
}

uint64_t chip_cycles_to_wake(const Machine& machine) {
  const uint64_t timer = timer_cycles_to_wake(machine.chip);
  const uint64_t sci = sci_cycles_to_wake(machine);
  if (timer == 0) return sci;
  if (sci == 0) return timer;
  return timer < sci ? timer : sci;
}

}  // namespace hc11sim
