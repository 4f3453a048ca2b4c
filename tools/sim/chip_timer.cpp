// The main timer and the real-time interrupt; see chip.h.
//
// TCNT counts E cycles divided by the prescaler (1, 4, 8 or 16, by PR1:PR0 of TMSK2). An output
// compare flag OCnF (TFLG1 bits 7-3) is set when TCNT reaches TOCn, TOF (TFLG2 bit 7) when TCNT
// passes $FFFF. The real-time interrupt sets RTIF (TFLG2 bit 6) every 2^13, 2^14, 2^15 or 2^16
// E cycles (RTR1:RTR0 of PACTL). Time is handed over in pieces, so each check asks whether the
// event falls inside the piece that has just passed.
#include "chip.h"

namespace hc11sim {
namespace {

constexpr int kOutputCompares = 5;
constexpr uint16_t kPrescales[4] = {1, 4, 8, 16};
constexpr uint32_t kRtiBasePeriod = 1u << 13;

uint16_t toc(const Chip& chip, int n) {
  const int offset = kToc1 + 2 * n;
  return static_cast<uint16_t>(chip.regs[offset] << 8 | chip.regs[offset + 1]);
}

// Output compare n's bit in TFLG1 and TMSK1.
uint8_t oc_bit(int n) { return static_cast<uint8_t>(0x80 >> n); }

// Timer counts from the present TCNT until it next equals `value` (1..65536).
uint32_t ticks_until(const Chip& chip, uint16_t value) {
  return static_cast<uint32_t>(static_cast<uint16_t>(value - chip.tcnt - 1)) + 1;
}

uint32_t rti_period(const Chip& chip) { return kRtiBasePeriod << (chip.regs[kPactl] & 0x03); }

// E cycles until the timer has counted `ticks` more times.
uint64_t ticks_to_cycles(const Chip& chip, uint64_t ticks) {
  return ticks * timer_prescale(chip) - chip.prescale_count;
}

void count_ticks(Chip& chip, uint64_t ticks) {
  if (ticks == 0) return;
  for (int n = 0; n < kOutputCompares; ++n) {
    if (ticks >= ticks_until(chip, toc(chip, n))) chip.regs[kTflg1] |= oc_bit(n);
  }
  if (chip.tcnt + ticks > 0xFFFF) chip.regs[kTflg2] |= kTof;
  chip.tcnt = static_cast<uint16_t>(chip.tcnt + ticks);
}

void count_rti(Chip& chip, uint64_t cycles) {
  const uint32_t period = rti_period(chip);
  const uint64_t total = chip.rti_count + cycles;
  if (total >= period) chip.regs[kTflg2] |= kRtif;
  chip.rti_count = static_cast<uint32_t>(total % period);
}

}  // namespace

uint16_t timer_prescale(const Chip& chip) { return kPrescales[chip.regs[kTmsk2] & 0x03]; }

void timer_advance(Chip& chip, uint64_t cycles) {
  const uint64_t counted = chip.prescale_count + cycles;
  const uint16_t prescale = timer_prescale(chip);
  chip.prescale_count = static_cast<uint32_t>(counted % prescale);
  count_ticks(chip, counted / prescale);
  count_rti(chip, cycles);
}

uint64_t timer_cycles_to_wake(const Chip& chip) {
  uint64_t best = 0;
  const auto consider = [&best](uint64_t cycles) {
    if (cycles > 0 && (best == 0 || cycles < best)) best = cycles;
  };
  if (chip.regs[kTmsk2] & kRtif) consider(rti_period(chip) - chip.rti_count);
  if (chip.regs[kTmsk2] & kTof) consider(ticks_to_cycles(chip, 0x10000u - chip.tcnt));
  for (int n = 0; n < kOutputCompares; ++n) {
    if (chip.regs[kTmsk1] & oc_bit(n))
      consider(ticks_to_cycles(chip, ticks_until(chip, toc(chip, n))));
  }
  return best;
}

}  // namespace hc11sim
