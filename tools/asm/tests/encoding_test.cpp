// Instruction encoding through the whole assembler: the choice of direct or extended
// addressing, branch relaxation, bit instructions, data directives, the column-1 rule.
// Expected bytes are worked out by hand from the CPU manual's opcode map.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "asm_test_util.h"

namespace hc11 {
namespace {

using Bytes = std::vector<uint8_t>;

struct EncodingCase {
  const char* source;
  uint16_t address;
  Bytes bytes;
};

void expect_encodings(const std::vector<EncodingCase>& cases, const AsmOptions& options = {}) {
  for (const EncodingCase& c : cases) {
    AsmResult result = assemble_text(c.source, options);
    ASSERT_TRUE(result.ok) << c.source << "\n" << result.diagnostics;
    EXPECT_EQ(image_bytes(result.image, c.address, c.bytes.size()), c.bytes) << c.source;
  }
}

TEST(Encoding, DirectOnlyWhenKnownOnTheFirstPassAndBelow256) {
  expect_encodings({
      {"LOW EQU $42\n ORG $1000\n LDAA LOW\n", 0x1000, {0x96, 0x42}},
      {" ORG $1000\n LDAA LOW\nLOW EQU $42\n", 0x1000, {0xB6, 0x00, 0x42}},
      {"HIGH EQU $142\n ORG $1000\n LDAA HIGH\n", 0x1000, {0xB6, 0x01, 0x42}},
      {" ORG $1000\n STD $FF\n STD $100\n", 0x1000, {0xDD, 0xFF, 0xFD, 0x01, 0x00}},
      {" ORG $1000\n ASL $42\n", 0x1000, {0x78, 0x00, 0x42}},
      {"BX EQU $F2\n ORG $1000\n LDY BX\n STY BX\n", 0x1000, {0x18, 0xDE, 0xF2, 0x18, 0xDF, 0xF2}},
      {" ORG $1000\n JSR $20\n", 0x1000, {0x9D, 0x20}},
      {"AX EQU $F4\n ORG $1000\n LDAD AX\n STAD AX\n", 0x1000, {0xDC, 0xF4, 0xDD, 0xF4}},
      // A is defined before its use, but from B, which comes later: not known on pass 1.
      {"A EQU B\nB EQU $10\n ORG $1000\n LDAA A\n LDAA B\n", 0x1000, {0xB6, 0x00, 0x10, 0x96, 0x10}},
  });
}

TEST(Encoding, DirectOperandThatGrowsPast255BecomesExtended) {
  // LBL is $FF on the first pass; the relaxed BRA then moves it to $100.
  AsmResult result = assemble_text(" ORG $FD\n BRA FAR\nLBL NOP\n LDAA LBL\n ORG $1000\nFAR NOP\n");
  ASSERT_TRUE(result.ok) << result.diagnostics;
  EXPECT_EQ(image_bytes(result.image, 0xFD, 7), (Bytes{0x7E, 0x10, 0x00, 0x01, 0xB6, 0x01, 0x00}));
}

TEST(Encoding, ImmediatesTakeTheInstructionsSize) {
  expect_encodings({
      {" ORG $1000\n LDAA #-1\n LDD #-2\n LDX #$0FFFF\n",
       0x1000,
       {0x86, 0xFF, 0xCC, 0xFF, 0xFE, 0xCE, 0xFF, 0xFF}},
      {" ORG $1000\n LDS #$001FF\n CPD #5\n LDAB #'A\n",
       0x1000,
       {0x8E, 0x01, 0xFF, 0x1A, 0x83, 0x00, 0x05, 0xC6, 0x41}},
      {"T RMB 10\n ORG $1000\n LDY #T+6\n", 0x1000, {0x18, 0xCE, 0x00, 0x06}},
  });
}

TEST(Encoding, IndexedOperands) {
  expect_encodings({
      {" ORG $1000\n LDAA ,X\n LDAA 0,Y\n", 0x1000, {0xA6, 0x00, 0x18, 0xA6, 0x00}},
      {"NZP EQU $00006\n ORG $1000\n LDD NZP,X\n STD 255,y\n", 0x1000, {0xEC, 0x06, 0x18, 0xED, 0xFF}},
      {" ORG $1000\n LDY 4,X\n CPD 2,Y\n STX ,Y\n",
       0x1000,
       {0x1A, 0xEE, 0x04, 0xCD, 0xA3, 0x02, 0xCD, 0xEF, 0x00}},
  });
}

TEST(Encoding, BranchesWithinReachStayShort) {
  expect_encodings({
      {" ORG $1000\n BEQ L\n RMB 127\nL NOP\n", 0x1000, {0x27, 0x7F}},
      {" ORG $1000\nL NOP\n RMB 125\n BRA L\n", 0x107E, {0x20, 0x80}},
      {" ORG $1000\nL BRA L\n", 0x1000, {0x20, 0xFE}},
  });
}

TEST(Encoding, BranchesOutOfReachAreRelaxed) {
  expect_encodings({
      {" ORG $1000\n BEQ L\n RMB 128\nL NOP\n", 0x1000, {0x26, 0x03, 0x7E, 0x10, 0x85}},
      {" ORG $1000\nL NOP\n RMB 126\n BRA L\n", 0x107F, {0x7E, 0x10, 0x00}},
      {" ORG $1000\n BSR L\n RMB 200\nL RTS\n", 0x1000, {0xBD, 0x10, 0xCB}},
      {" ORG $1000\n BLO L\n RMB 200\nL RTS\n", 0x1000, {0x24, 0x03, 0x7E, 0x10, 0xCD}},
      // BNE grows first; that pushes L1 out of reach of BEQ on the next pass.
      {" ORG $1000\n BEQ L1\n BNE L2\n RMB 123\nL1 NOP\n RMB 127\nL2 NOP\n",
       0x1000,
       {0x26, 0x03, 0x7E, 0x10, 0x85, 0x27, 0x03, 0x7E, 0x11, 0x05}},
  });
}

TEST(Encoding, StrictBranchesReportInsteadOfRelaxing) {
  AsmOptions strict;
  strict.strict_branches = true;
  expect_encodings({{" ORG $1000\n BEQ L\n RMB 127\nL NOP\n", 0x1000, {0x27, 0x7F}}}, strict);
  AsmResult result = assemble_text(" ORG $1000\n BEQ L\n RMB 200\nL NOP\n", strict);
  EXPECT_FALSE(result.ok);
  EXPECT_EQ(result.diagnostics, "test.asm:2: error: branch offset 200 out of range -128..127\n");
}

TEST(Encoding, BitInstructionsInEveryOperandSpelling) {
  expect_encodings({
      {" ORG $1000\n BSET $10,$80\n BCLR $10 #$80\n", 0x1000, {0x14, 0x10, 0x80, 0x15, 0x10, 0x80}},
      {" ORG $1000\n BSET 4,X,$80\n BSET 4,X #$80\n BCLR 4,Y,$01\n",
       0x1000,
       {0x1C, 0x04, 0x80, 0x1C, 0x04, 0x80, 0x18, 0x1D, 0x04, 0x01}},
      {" ORG $1000\nL BRSET $10,$80,L\n BRCLR 3,X #$01 L\n",
       0x1000,
       {0x12, 0x10, 0x80, 0xFC, 0x1F, 0x03, 0x01, 0xF8}},
      {" ORG $1000\n BRSET 0,Y,$02,L\nL NOP\n", 0x1000, {0x18, 0x1E, 0x00, 0x02, 0x00}},
      {" ORG $1000\n BSET PORT,$80\nPORT EQU $30\n", 0x1000, {0x14, 0x30, 0x80}},
  });
}

TEST(Encoding, DataDirectives) {
  AsmResult result = assemble_text(
      " ORG $1000\n DW 10,-1,$1234\n FDB LBL\n FCB 1,'A,-1\n DB $80\n FCC \"Hi there\"\n"
      " FCC /a\"b/\n RMB 3\nLBL NOP\n END LBL\n");
  ASSERT_TRUE(result.ok) << result.diagnostics;
  EXPECT_EQ(image_bytes(result.image, 0x1000, 0x17),
            (Bytes{0x00, 0x0A, 0xFF, 0xFF, 0x12, 0x34, 0x10, 0x1A, 0x01, 0x41, 0xFF, 0x80,
                   'H',  'i',  ' ',  't',  'h',  'e',  'r',  'e',  'a',  '"',  'b'}));
  EXPECT_FALSE(result.image.emitted[0x1017]);
  EXPECT_TRUE(result.image.emitted[0x101A]);
  EXPECT_EQ(result.image.code_bytes, 24u);
  EXPECT_EQ(result.image.entry, 0x101A);
  EXPECT_EQ(result.symbols.at("LBL"), 0x101A);
}

TEST(Encoding, EntryDefaultsToTheFirstEmittedByteThenTheFirstOrigin) {
  EXPECT_EQ(assemble_text(" ORG $3000\n RMB 4\n NOP\n ORG $2000\n NOP\n").image.entry, 0x3004);
  EXPECT_EQ(assemble_text(" ORG $4000\nX RMB 2\n").image.entry, 0x4000);
}

TEST(Encoding, EndStopsTheAssembly) {
  AsmResult result = assemble_text(" ORG $1000\n NOP\n END\n NOP\n this is not looked at\n");
  ASSERT_TRUE(result.ok) << result.diagnostics;
  EXPECT_EQ(result.image.code_bytes, 1u);
}

TEST(Encoding, ColumnOneWordsThatNameOperations) {
  expect_encodings({
      {" ORG $1000\nLDAA #5\nNOP\nldab #6 comment\n", 0x1000, {0x86, 0x05, 0x01, 0xC6, 0x06}},
      {"ORG EQU 5\n ORG $1000\n LDAA #ORG\n", 0x1000, {0x86, 0x05}},
      {"TAB RMB 1\n ORG $1000\n LDAA TAB\n TAB\n", 0x1000, {0x96, 0x00, 0x16}},
      {"ORG $1000\nMAX: DW 10\nEND: NOP\nEND\n", 0x1000, {0x00, 0x0A, 0x01}},
      {"\torg $1000\r\nL1:\r\n\tbra L1 ; loop\r\n", 0x1000, {0x20, 0xFE}},
  });
}

TEST(Encoding, LabelOnOrgTakesTheNewOrigin) {
  AsmResult result = assemble_text(" ORG $100\nSTART ORG $1234\nHERE NOP\n");
  ASSERT_TRUE(result.ok) << result.diagnostics;
  EXPECT_EQ(result.symbols.at("START"), 0x1234);
  EXPECT_EQ(result.symbols.at("HERE"), 0x1234);
}

}  // namespace
}  // namespace hc11
