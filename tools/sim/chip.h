// The 68HC11's on-chip register block: the 64 control registers that sit at $1000 after reset.
//
// When the block is enabled the bus sends every data access inside it here instead of to memory.
// Modelled are the parallel ports A, B, C and D (writes are logged like port-window writes), the
// free-running timer (TCNT with its prescaler, five output compares, overflow), the real-time
// interrupt, the SCI transmitter and receiver, and INIT, which moves the block during the first
// 64 cycles. Every other register is plain storage that reads back what was written.
//
// Time passes only through chip_advance(), called after each instruction with its cycle count,
// so a flag is raised at the end of the instruction during which its event happens and is seen
// by the interrupt check before the next one. Timer and real-time-interrupt flags are cleared by
// writing 1 to them; RDRF is cleared by reading SCDR, TDRE and TC by writing it.
#pragma once

#include <array>
#include <cstdint>
#include <iosfwd>
#include <string>

namespace hc11sim {

struct Machine;

// Register offsets inside the block.
enum ChipRegister : uint8_t {
  kPortA = 0x00,
  kPortC = 0x03,
  kPortB = 0x04,
  kPortD = 0x08,
  kPortE = 0x0A,
  kTcntHigh = 0x0E,
  kTcntLow = 0x0F,
  kToc1 = 0x16,  // TOC1..TOC5: 16-bit, at $16, $18, $1A, $1C, $1E
  kTmsk1 = 0x22,
  kTflg1 = 0x23,
  kTmsk2 = 0x24,
  kTflg2 = 0x25,
  kPactl = 0x26,
  kBaud = 0x2B,
  kSccr1 = 0x2C,
  kSccr2 = 0x2D,
  kScsr = 0x2E,
  kScdr = 0x2F,
  kOption = 0x39,
  kInit = 0x3D,
};

constexpr int kChipRegisterCount = 64;
constexpr uint16_t kDefaultRegisterBase = 0x1000;
// Time-protected bits (timer prescaler, INIT) may be written only this long after reset.
constexpr uint64_t kProtectedWindowCycles = 64;

// Bits of TFLG2/TMSK2, SCCR2 and SCSR.
constexpr uint8_t kTof = 0x80;
constexpr uint8_t kRtif = 0x40;
constexpr uint8_t kTie = 0x80;
constexpr uint8_t kTcie = 0x40;
constexpr uint8_t kRie = 0x20;
constexpr uint8_t kTe = 0x08;
constexpr uint8_t kRe = 0x04;
constexpr uint8_t kTdre = 0x80;
constexpr uint8_t kTc = 0x40;
constexpr uint8_t kRdrf = 0x20;

struct Sci {
  bool tdr_full = false;  // a byte waits in the transmit data register
  uint8_t tdr = 0;
  bool shifting = false;  // the transmit shifter is sending a byte
  uint64_t shift_done = 0;
  uint8_t rdr = 0;
  uint64_t receive_at = 0;  // when the next received byte lands; 0 = nothing under way
  std::string output;             // every byte transmitted
  std::ostream* echo = nullptr;   // also written here as it is sent, when set
  std::string input;              // bytes still to receive
  std::size_t next_input = 0;
  std::istream* input_stream = nullptr;  // read once input is used up, when set
};

struct Chip {
  bool enabled = false;
  uint16_t base = kDefaultRegisterBase;
  std::array<uint8_t, kChipRegisterCount> regs{};
  uint16_t tcnt = 0;
  uint32_t prescale_count = 0;  // E cycles since TCNT last counted
  uint32_t rti_count = 0;       // E cycles since the last real-time interrupt
  Sci sci;
};

// Enables the block at `base` with the registers' reset values.
void chip_reset(Chip& chip, uint16_t base);

inline bool chip_owns(const Chip& chip, uint16_t address) {
  return chip.enabled && static_cast<uint16_t>(address - chip.base) < kChipRegisterCount;
}

// Register reads and writes; the address is inside the block.
uint8_t chip_read(Machine& machine, uint16_t address);
void chip_write(Machine& machine, uint16_t address, uint8_t value);
// True for the parallel port registers, whose writes are logged.
bool chip_is_port(const Chip& chip, uint16_t address);

// Lets `cycles` E cycles pass for the timer, the real-time interrupt and the SCI.
void chip_advance(Machine& machine, uint64_t cycles);
// E cycles until the next event that raises an enabled interrupt flag; 0 when none will.
uint64_t chip_cycles_to_wake(const Machine& machine);

// Timer and SCI parts of the above (chip_timer.cpp, chip_sci.cpp).
uint16_t timer_prescale(const Chip& chip);
void timer_advance(Chip& chip, uint64_t cycles);
uint64_t timer_cycles_to_wake(const Chip& chip);
uint8_t sci_read(Machine& machine, uint8_t offset);
void sci_write(Machine& machine, uint8_t offset, uint8_t value);
void sci_advance(Machine& machine);
uint64_t sci_cycles_to_wake(const Machine& machine);
bool sci_interrupt_pending(const Chip& chip);
// Sends a byte still waiting in the transmit data register (the run has ended).
void sci_flush(Machine& machine);

}  // namespace hc11sim
