// A whole program as the tav11 compiler writes it (compiler_style.asm, which includes
// the unit UNITNAME.A11 from beside it). The expected bytes were worked out by hand,
// line by line, from the CPU manual's opcode map; the addresses in the comments are the
// ones each line must land on.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "asm_test_util.h"

namespace hc11 {
namespace {

using Bytes = std::vector<uint8_t>;

const Bytes PROLOGUE = {
    0x8E, 0x01, 0xFF,  // 2000 LDS #$001FF
    0x7E, 0x20, 0x62,  // 2003 JMP ZMAIN
};

const Bytes UNIT_ROUTINE = {
    0x3C,              // 2007 ZUNITP: PSHX
    0x18, 0xDE, 0xF2,  // LDY BX
    0x18, 0x3C,        // PSHY
    0x30,              // TSX
    0x7C, 0x20, 0x06,  // INC UCOUNT (no direct form)
    0x35,              // TXS
    0x18, 0x38,        // PULY
    0x18, 0xDF, 0xF2,  // STY BX
    0x38,              // PULX
    0x39,              // RTS
};

const Bytes CONSTANT_MAX = {0x00, 0x0A};  // 2019 MAX: DW 10

const Bytes ROUTINES = {
    0x3C, 0x18, 0xDE, 0xF2, 0x18, 0x3C, 0x30,  // 2025 ZFOO: PSHX, LDY BX, PSHY, TSX
    0xDF, 0xF0, 0x30, 0x8F,                    // STX BP, TSX, XGDX
    0x83, 0x00, 0x04, 0x8F, 0x35, 0xDE, 0xF0,  // SUBD #$00004, XGDX, TXS, LDX BP
    0x86, 0x00, 0xDC, 0xF4, 0x88, 0xFF,        // LDAA #0, LDAD AX, EORA #$0FF
    0xDD, 0xF4, 0xDC, 0xF4, 0xD3, 0xF2,        // STAD AX, LDD AX, ADDD BX
    0x78, 0x00, 0xF5, 0x79, 0x00, 0xF4,        // ASL AX+1, ROL AX
    0x18, 0xCE, 0x20, 0x23,                    // LDY #T+6
    0x18, 0xA6, 0x00, 0xEC, 0x06,              // LDAA 0,Y, LDD NZP,X
    0x26, 0x03, 0x7E, 0x20, 0x57,              // 2052 BNE NLL3, JMP LL4
    0xC6, 0x06, 0x3A, 0x35,                    // 2057 LDAB #$006, ABX, TXS
    0x18, 0x38, 0x18, 0xDF, 0xF2, 0x38, 0x39,  // PULY, STY BX, PULX, RTS
    0xCC, 0x00, 0x05, 0xFD, 0x20, 0x1B,        // 2062 ZMAIN: LDD #5, STD COUNT
    0xBD, 0x20, 0x25, 0xBD, 0x20, 0x07, 0x39,  // JSR ZFOO, JSR ZUNITP, RTS
};

TEST(CompilerOutput, AssemblesTheCompilersFileWithItsUnit) {
  AsmResult result = assemble_file(HC11ASM_TEST_DIR "/compiler_style.asm", {});
  ASSERT_TRUE(result.ok) << result.diagnostics;
  const AsmImage& image = result.image;
  EXPECT_EQ(image_bytes(image, 0x2000, PROLOGUE.size()), PROLOGUE);
  EXPECT_EQ(image_bytes(image, 0x2007, UNIT_ROUTINE.size()), UNIT_ROUTINE);
  EXPECT_EQ(image_bytes(image, 0x2019, CONSTANT_MAX.size()), CONSTANT_MAX);
  EXPECT_EQ(image_bytes(image, 0x2025, ROUTINES.size()), ROUTINES);
  EXPECT_FALSE(image.emitted[0x2006]);  // UCOUNT RMB 1
  EXPECT_FALSE(image.emitted[0x201B]);  // COUNT RMB 2 and T RMB 8
  EXPECT_FALSE(image.emitted[0x2024]);
  EXPECT_EQ(image.code_bytes, PROLOGUE.size() + UNIT_ROUTINE.size() + CONSTANT_MAX.size() + ROUTINES.size());
  EXPECT_EQ(image.entry, 0x2000);
  EXPECT_EQ(result.symbols.at("ZMAIN"), 0x2062);
  EXPECT_EQ(result.symbols.at("IZFOO"), 0xFFFF);
  EXPECT_EQ(result.symbols.at("BL"), 0xF3);
}

}  // namespace
}  // namespace hc11
