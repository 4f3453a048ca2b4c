// The timer's arithmetic on the register block: when an output compare, the overflow and the
// real-time interrupt raise their flags, and how far a WAI has to sleep for the next one.
#include "chip.h"

#include <gtest/gtest.h>

namespace hc11sim {
namespace {

Chip timer_at(uint16_t tcnt, uint8_t prescale_bits, uint32_t prescale_count) {
  Chip chip;
  chip_reset(chip, kDefaultRegisterBase);
  chip.tcnt = tcnt;
  chip.regs[kTmsk2] = prescale_bits;
  chip.prescale_count = prescale_count;
  return chip;
}

void set_toc(Chip& chip, int n, uint16_t value) {
  chip.regs[kToc1 + 2 * n] = static_cast<uint8_t>(value >> 8);
  chip.regs[kToc1 + 2 * n + 1] = static_cast<uint8_t>(value);
}

TEST(Timer, OutputCompareFlagWhenTcntReachesTheCompareValue) {
  struct Case {
    uint16_t tcnt;
    uint8_t prescale_bits;  // 0..3: divide by 1, 4, 8, 16
    uint32_t prescale_count;
    uint16_t toc;
    uint64_t cycles;
    bool flag;
    uint16_t tcnt_after;
  };
  const Case cases[] = {
      {100, 0, 0, 105, 4, false, 104},     // one count short
      {100, 0, 0, 105, 5, true, 105},      // lands on it
      {100, 0, 0, 100, 10, false, 110},    // already there: the next match is a full turn away
      {0xFFFE, 0, 0, 0x0001, 3, true, 1},  // across the wrap
      {0xFFFE, 0, 0, 0x0001, 2, false, 0},
      {10, 2, 7, 11, 1, true, 11},         // by 8: the 8th cycle of a count
      {10, 2, 6, 11, 1, false, 10},
      {10, 3, 0, 12, 31, false, 11},       // by 16
      {5, 0, 0, 5, 70000, true, static_cast<uint16_t>(5 + 70000)},  // more than a turn
  };
  for (const Case& c : cases) {
    Chip chip = timer_at(c.tcnt, c.prescale_bits, c.prescale_count);
    for (int n = 0; n < 5; ++n) set_toc(chip, n, c.tcnt);  // the others: a full turn away
    set_toc(chip, 1, c.toc);
    timer_advance(chip, c.cycles);
    EXPECT_EQ((chip.regs[kTflg1] & 0x40) != 0, c.flag) << c.tcnt << " +" << c.cycles;
    if (c.cycles < 0x10000) {
      EXPECT_EQ(chip.regs[kTflg1] & ~0x40, 0) << "only OC2F: " << c.tcnt << " +" << c.cycles;
    }
    EXPECT_EQ(chip.tcnt, c.tcnt_after) << c.tcnt << " +" << c.cycles;
  }
}

TEST(Timer, OverflowAndRealTimeInterruptFlags) {
  Chip chip = timer_at(0xFFF0, 0, 0);
  timer_advance(chip, 15);
  EXPECT_EQ(chip.regs[kTflg2] & kTof, 0);
  timer_advance(chip, 1);
  EXPECT_EQ(chip.regs[kTflg2] & kTof, kTof);
  for (uint8_t rate = 0; rate < 4; ++rate) {
    Chip rti = timer_at(0, 0, 0);
    rti.regs[kPactl] = rate;
    const uint64_t period = uint64_t{8192} << rate;
    timer_advance(rti, period - 1);
    EXPECT_EQ(rti.regs[kTflg2] & kRtif, 0) << int(rate);
    timer_advance(rti, 1);
    EXPECT_EQ(rti.regs[kTflg2] & kRtif, kRtif) << int(rate);
  }
}

TEST(Timer, CyclesToTheNextEnabledEvent) {
  Chip chip = timer_at(1000, 1, 3);  // by 4, 3 cycles into a count
  EXPECT_EQ(timer_cycles_to_wake(chip), 0u);  // nothing enabled
  set_toc(chip, 0, 1010);
  chip.regs[kTmsk1] = 0x80;  // OC1I
  EXPECT_EQ(timer_cycles_to_wake(chip), 10u * 4 - 3);
  chip.regs[kTmsk2] |= kRtif;  // RTII: 8192 cycles from reset, none counted yet
  EXPECT_EQ(timer_cycles_to_wake(chip), 37u);
  chip.regs[kTmsk1] = 0;
  EXPECT_EQ(timer_cycles_to_wake(chip), 8192u);
  Chip woken = chip;
  timer_advance(woken, timer_cycles_to_wake(chip));
  EXPECT_EQ(woken.regs[kTflg2] & kRtif, kRtif);
}

}  // namespace
}  // namespace hc11sim
