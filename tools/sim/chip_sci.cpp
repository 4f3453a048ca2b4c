// The serial communications interface (SCI); see chip.h.
//
// Transmitter: a byte written to SCDR with TE set waits in the transmit data register (TDRE and
// TC clear) and moves to the shifter as soon as it is idle, which sets TDRE again; the byte is
// sent (appended to the output) at that moment, and TC is set once the shifter has sent its
// last byte and nothing waits. Receiver: with RE set, the input bytes arrive one character time
// apart; RDRF is set while one waits in SCDR, and reading SCDR takes it and clears RDRF. Bytes
// wait for the program to read them, so the receiver never overruns. A character takes 10 bit
// times (11 with M set in SCCR1); a bit takes 16 x prescaler (SCP1:SCP0 = 1, 3, 4, 13) x 2^SCR
// E cycles, from the BAUD register.
#include <istream>
#include <ostream>

#include "chip.h"
#include "machine.h"

namespace hc11sim {
namespace {

constexpr uint8_t kBaudPrescales[4] = {1, 3, 4, 13};
constexpr uint8_t kNineBitData = 0x10;  // M of SCCR1

uint64_t character_cycles(const Chip& chip) {
  const uint8_t baud = chip.regs[kBaud];
  const uint64_t bit = 16u * kBaudPrescales[(baud >> 4) & 0x03] << (baud & 0x07);
  return bit * ((chip.regs[kSccr1] & kNineBitData) ? 11 : 10);
}

void send(Sci& sci, uint8_t byte) {
  sci.output += static_cast<char>(byte);
  if (!sci.echo) return;
  sci.echo->put(static_cast<char>(byte));
  if (byte == '\n') sci.echo->flush();
}

void start_shift_if_idle(Machine& machine) {
  Chip& chip = machine.chip;
  Sci& sci = chip.sci;
  if (sci.shifting || !sci.tdr_full) return;
  send(sci, sci.tdr);
  sci.tdr_full = false;
  sci.shifting = true;
  sci.shift_done = machine.cycles + character_cycles(chip);
  chip.regs[kScsr] |= kTdre;
}

bool has_input(Sci& sci) {
  if (sci.next_input < sci.input.size()) return true;
  return sci.input_stream && sci.input_stream->peek() != std::char_traits<char>::eof();
}

uint8_t take_input(Sci& sci) {
  if (sci.next_input < sci.input.size()) return static_cast<uint8_t>(sci.input[sci.next_input++]);
  return static_cast<uint8_t>(sci.input_stream->get());
}

// With the receiver on and SCDR empty, the next input byte starts arriving now.
void schedule_receive(Machine& machine) {
  Chip& chip = machine.chip;
  Sci& sci = chip.sci;
  if (!(chip.regs[kSccr2] & kRe) || (chip.regs[kScsr] & kRdrf) || sci.receive_at) return;
  if (has_input(sci)) sci.receive_at = machine.cycles + character_cycles(chip);
}

void advance_transmitter(Machine& machine) {
  Chip& chip = machine.chip;
  Sci& sci = chip.sci;
  if (!sci.shifting || machine.cycles < sci.shift_done) return;
  sci.shifting = false;
  if (sci.tdr_full)
    start_shift_if_idle(machine);
  else
    chip.regs[kScsr] |= kTc;
}

void advance_receiver(Machine& machine) {
  Chip& chip = machine.chip;
  Sci& sci = chip.sci;
  if (!sci.receive_at || machine.cycles < sci.receive_at) return;
  sci.receive_at = 0;
  if (!(chip.regs[kSccr2] & kRe)) return;
  sci.rdr = take_input(sci);
  chip.regs[kScsr] |= kRdrf;
}

uint64_t until(const Machine& machine, uint64_t when) {
  return when > machine.cycles ? when - machine.cycles : 1;
}

}  // namespace

uint8_t sci_read(Machine& machine, uint8_t offset) {
  Chip& chip = machine.chip;
  if (offset != kScdr) return chip.regs[offset];
  chip.regs[kScsr] &= static_cast<uint8_t>(~kRdrf);
  schedule_receive(machine);
  return chip.sci.rdr;
}

void sci_write(Machine& machine, uint8_t offset, uint8_t value) {
  Chip& chip = machine.chip;
  if (offset == kSccr2) {
    chip.regs[kSccr2] = value;
    schedule_receive(machine);
    return;
  }
  if (!(chip.regs[kSccr2] & kTe)) return;  // SCDR with the transmitter off
  chip.sci.tdr = value;
  chip.sci.tdr_full = true;
  chip.regs[kScsr] &= static_cast<uint8_t>(~(kTdre | kTc));
  start_shift_if_idle(machine);
}

void sci_advance(Machine& machine) {
  advance_transmitter(machine);
  advance_receiver(machine);
  schedule_receive(machine);
}

uint64_t sci_cycles_to_wake(const Machine& machine) {
  const Chip& chip = machine.chip;
  const Sci& sci = chip.sci;
  const uint8_t control = chip.regs[kSccr2];
  uint64_t best = 0;
  if ((control & (kTie | kTcie)) && sci.shifting) best = until(machine, sci.shift_done);
  if ((control & kRie) && sci.receive_at) {
    const uint64_t receive = until(machine, sci.receive_at);
    if (best == 0 || receive < best) best = receive;
  }
  return best;
}

bool sci_interrupt_pending(const Chip& chip) {
  const uint8_t control = chip.regs[kSccr2];
  const uint8_t status = chip.regs[kScsr];
  return ((control & kTie) && (status & kTdre)) || ((control & kTcie) && (status & kTc)) ||
         ((control & kRie) && (status & kRdrf));
}

void sci_flush(Machine& machine) {
  Sci& sci = machine.chip.sci;
  if (sci.tdr_full) send(sci, sci.tdr);
  sci.tdr_full = false;
  if (sci.echo) sci.echo->flush();
}

}  // namespace hc11sim
