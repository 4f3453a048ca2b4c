// Error reports: each names the file and line and says what is wrong; all errors of a
// program are reported (up to the cap), and values are never cut down to fit silently.
#include <gtest/gtest.h>

#include <string>

#include "asm_test_util.h"

namespace hc11 {
namespace {

TEST(Diagnostics, EachErrorNamesFileLineAndCause) {
  const struct {
    const char* source;
    const char* diagnostics;
  } cases[] = {
      {" ORG $1000\n LDAA $0FFFF,X\n",
       "test.asm:2: error: indexed offset 65535 ($FFFF) out of range 0..255\n"},
      {" LDD 256,Y\n", "test.asm:1: error: indexed offset 256 ($100) out of range 0..255\n"},
      {" LDAA MISSING\n", "test.asm:1: error: undefined symbol 'MISSING'\n"},
      {"L1 NOP\nL1 NOP\n", "test.asm:2: error: duplicate label 'L1' (first defined at test.asm:1)\n"},
      {"X EQU 5\nX EQU 6\n", "test.asm:2: error: duplicate label 'X' (first defined at test.asm:1)\n"},
      {" FOO 5\n", "test.asm:1: error: unknown mnemonic 'FOO'\n"},
      {" LDAA #256\n", "test.asm:1: error: immediate value 256 ($100) out of range -128..255\n"},
      {" LDAA #-129\n", "test.asm:1: error: immediate value -129 out of range -128..255\n"},
      {" LDD #$10000\n", "test.asm:1: error: immediate value 65536 ($10000) out of range -32768..65535\n"},
      {" LDAA $10000\n", "test.asm:1: error: address 65536 ($10000) out of range 0..65535\n"},
      {" JMP -1\n", "test.asm:1: error: address -1 out of range 0..65535\n"},
      {" LDAA 5,Z\n", "test.asm:1: error: expected X or Y after ','\n"},
      {" LDAA 5X\n", "test.asm:1: error: malformed number '5X'\n"},
      {" LDAA 5)\n", "test.asm:1: error: unexpected ')' in operand\n"},
      {" STAA #5\n", "test.asm:1: error: STAA has no immediate mode\n"},
      {" BRA 5,X\n", "test.asm:1: error: BRA has no indexed X mode\n"},
      {" LDAA\n", "test.asm:1: error: missing operand for LDAA\n"},
      {" EQU 5\n", "test.asm:1: error: EQU needs a label\n"},
      {" FCC \"abc\n", "test.asm:1: error: FCC string has no closing \"\n"},
      {" FCB 256\n", "test.asm:1: error: byte value 256 ($100) out of range -128..255\n"},
      {" DW 70000\n", "test.asm:1: error: word value 70000 ($11170) out of range -32768..65535\n"},
      {" ORG $10000\n", "test.asm:1: error: origin 65536 ($10000) out of range 0..65535\n"},
      {" ORG $FFF0\n RMB $20\n", "test.asm:2: error: RMB count 32 ($20) out of range 0..16\n"},
      {" ORG $FFFF\n DW 1\n", "test.asm:2: error: code runs past the end of memory at $FFFF\n"},
      {" ORG $1000\n NOP\n ORG $1000\n NOP\n",
       "test.asm:4: error: output overlaps earlier output at $1000\n"},
      {" BSET $1000,$80\n", "test.asm:1: error: direct address 4096 ($1000) out of range 0..255\n"},
      {" BSET $10,$100\n", "test.asm:1: error: bit mask 256 ($100) out of range -128..255\n"},
      {" BSET $10\n", "test.asm:1: error: missing field in bit operand\n"},
      {" BSET #$10,$01\n", "test.asm:1: error: bit instructions take a direct or indexed address\n"},
      {" ORG $1000\n BRSET $10,$01,L\n RMB 200\nL NOP\n",
       "test.asm:2: error: branch offset 200 ($C8) out of range -128..127\n"},
      {"1ABC NOP\n", "test.asm:1: error: invalid label '1ABC'\n"},
  };
  for (const auto& c : cases) {
    AsmResult result = assemble_text(c.source);
    EXPECT_FALSE(result.ok) << c.source;
    EXPECT_EQ(result.diagnostics, c.diagnostics) << c.source;
  }
}

TEST(Diagnostics, EquRepeatedWithTheSameValueIsAccepted) {
  AsmResult result = assemble_text("X EQU 5\nX EQU 2+3\nL EQU *\nL EQU *\n NOP\n");
  EXPECT_TRUE(result.ok) << result.diagnostics;
}

TEST(Diagnostics, AllErrorsAreReportedInLineOrder) {
  AsmResult result = assemble_text(" LDAA #300\n NOP\n LDAA NOWHERE\n FOO\n");
  EXPECT_EQ(result.diagnostics,
            "test.asm:1: error: immediate value 300 ($12C) out of range -128..255\n"
            "test.asm:3: error: undefined symbol 'NOWHERE'\n"
            "test.asm:4: error: unknown mnemonic 'FOO'\n");
}

TEST(Diagnostics, ReportingStopsAtTheErrorCap) {
  std::string source;
  for (int i = 0; i < 60; ++i) source += " FOO\n";
  AsmResult result = assemble_text(source);
  int lines = 0;
  for (char c : result.diagnostics) lines += c == '\n';
  EXPECT_EQ(lines, 51);
  EXPECT_NE(result.diagnostics.find("test.asm:50: error: too many errors, stopping here\n"),
            std::string::npos);
}

TEST(Diagnostics, MissingFileIsReported) {
  AsmResult result = assemble_file("/nonexistent/dir/prog.asm", {});
  EXPECT_FALSE(result.ok);
  EXPECT_EQ(result.diagnostics, "/nonexistent/dir/prog.asm: error: cannot read file\n");
}

}  // namespace
}  // namespace hc11
