// The RAM area: after a RAM directive every RMB reserves its bytes there, one after the
// other across included files, while code and data go on at the location counter; the
// area's end, a second area and an overlap with emitted bytes are errors.
#include <gtest/gtest.h>

#include <string>

#include "asm_test_util.h"

namespace hc11 {
namespace {

TEST(RamArea, ReservationsFollowEachOtherAndLeaveTheCodeInPlace) {
  AsmResult result = assemble_text(
      " ORG $E000\n RAM $0010,$00EF\nA RMB 2\n LDD A\nB RMB 1\n STAA B\nC RMB 0\nD RMB 3\n"
      " ORG $FFFE\n DW $E000\n");
  ASSERT_TRUE(result.ok) << result.diagnostics;
  EXPECT_EQ(result.symbols["A"], 0x10);
  EXPECT_EQ(result.symbols["B"], 0x12);
  EXPECT_EQ(result.symbols["C"], 0x13);
  EXPECT_EQ(result.symbols["D"], 0x13);
  // Known at once, so the variables in the direct page get direct addressing.
  EXPECT_EQ(image_bytes(result.image, 0xE000, 4), (std::vector<uint8_t>{0xDC, 0x10, 0x97, 0x12}));
  EXPECT_EQ(result.image.code_bytes, 6u);
  EXPECT_FALSE(result.image.emitted[0x10]);
}

TEST(RamArea, WithoutTheDirectiveRmbStaysAtTheLocationCounter) {
  AsmResult result = assemble_text(" ORG $2000\nA RMB 2\nB NOP\n");
  ASSERT_TRUE(result.ok) << result.diagnostics;
  EXPECT_EQ(result.symbols["A"], 0x2000);
  EXPECT_EQ(result.symbols["B"], 0x2002);
}

TEST(RamArea, AnAreaWithoutALastAddressReachesTheEndOfMemory) {
  AsmResult result = assemble_text(" ORG $E000\n RAM $FF00\nA RMB $100\nB RMB 0\n");
  ASSERT_TRUE(result.ok) << result.diagnostics;
  EXPECT_EQ(result.symbols["B"], 0x10000 & 0xFFFF);
}

TEST(RamArea, Errors) {
  const struct {
    const char* source;
    const char* diagnostics;
  } cases[] = {
      {" RAM $00E0,$00EF\nA RMB 10\nB RMB 7\n",
       "test.asm:3: error: variables in RAM run past $00EF (RAM area $00E0-$00EF)\n"},
      {" RAM $FFF0\nA RMB 17\n", "test.asm:2: error: variables in RAM run past $FFFF (RAM area $FFF0-$FFFF)\n"},
      {" ORG $2000\n RAM $2002\nA RMB 4\n NOP\n LDAA A\n",
       "test.asm:2: error: variables in RAM $2002-$2005 overlap output at $2002\n"},
      {" RAM $2000\n RAM $3000\n", "test.asm:2: error: RAM area already opened at $2000\n"},
      {" RAM $20,$10\n", "test.asm:1: error: RAM area ends before it starts\n"},
      {" RAM LATER\nLATER EQU 5\n", "test.asm:1: error: RAM needs addresses known at this line\n"},
      {" RAM 1,2,3\n", "test.asm:1: error: RAM takes a start address and a last address\n"},
      {" RAM $10000\n", "test.asm:1: error: address 65536 ($10000) out of range 0..65535\n"},
  };
  for (const auto& c : cases) {
    AsmResult result = assemble_text(c.source);
    EXPECT_FALSE(result.ok) << c.source;
    EXPECT_EQ(result.diagnostics, c.diagnostics) << c.source;
  }
}

}  // namespace
}  // namespace hc11
