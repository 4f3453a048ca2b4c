// Invariants of the instruction table and a sample of cycle counts from the CPU manual.
// The opcodes themselves are checked against the GNU assembler by gnu_crosscheck.py.
#include "opcodes.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <utility>

namespace hc11 {
namespace {

TEST(Opcodes, EachPrefixAndOpcodeBelongsToOneRow) {
  std::set<std::pair<int, int>> seen;
  for (const OpcodeEntry* entry = opcode_table_begin(); entry != opcode_table_end(); ++entry) {
    EXPECT_TRUE(seen.insert({entry->prefix, entry->opcode}).second)
        << entry->mnemonic << " repeats " << int(entry->prefix) << "/" << int(entry->opcode);
  }
}

TEST(Opcodes, LookupFindsEveryRowOfAMnemonic) {
  for (const OpcodeEntry* entry = opcode_table_begin(); entry != opcode_table_end(); ++entry) {
    InstructionForms forms = find_instruction(entry->mnemonic);
    EXPECT_EQ(find_form(forms, entry->mode), entry) << entry->mnemonic;
  }
}

TEST(Opcodes, NamesAreCaseInsensitiveAndAliasesResolve) {
  const struct {
    const char* name;
    const char* canonical;
  } cases[] = {
      {"ldaa", "LDAA"}, {"LDAD", "LDD"},  {"stad", "STD"}, {"LSL", "ASL"}, {"LSLA", "ASLA"},
      {"LSLB", "ASLB"}, {"lsld", "ASLD"}, {"BHS", "BCC"},  {"BLO", "BCS"}, {"Test", "TEST"},
  };
  for (const auto& c : cases) {
    InstructionForms forms = find_instruction(c.name);
    ASSERT_NE(forms.begin, nullptr) << c.name;
    EXPECT_STREQ(forms.begin->mnemonic, c.canonical) << c.name;
  }
  EXPECT_EQ(find_instruction("LDZ").begin, nullptr);
  EXPECT_EQ(find_instruction("").begin, nullptr);
}

TEST(Opcodes, CyclesAndLengthsMatchTheManual) {
  const struct {
    const char* name;
    AddressMode mode;
    int cycles;
    int length;
  } cases[] = {
      {"LDAA", MODE_IMM8, 2, 2},    {"LDAA", MODE_IDY, 5, 3},        {"LDD", MODE_EXT, 5, 3},
      {"LDY", MODE_IMM16, 4, 4},    {"LDY", MODE_IDX, 6, 3},         {"CPD", MODE_IDY, 7, 3},
      {"CPY", MODE_IDX, 7, 3},      {"CPX", MODE_IMM16, 4, 3},       {"ADDD", MODE_DIR, 5, 2},
      {"ASL", MODE_IDY, 7, 3},      {"JSR", MODE_DIR, 5, 2},         {"JMP", MODE_EXT, 3, 3},
      {"BSR", MODE_REL, 6, 2},      {"BEQ", MODE_REL, 3, 2},         {"BSET", MODE_BIT_DIR, 6, 3},
      {"BCLR", MODE_BIT_IDY, 8, 4}, {"BRSET", MODE_BRBIT_IDX, 7, 4}, {"BRCLR", MODE_BRBIT_IDY, 8, 5},
      {"MUL", MODE_INH, 10, 1},     {"IDIV", MODE_INH, 41, 1},       {"RTI", MODE_INH, 12, 1},
      {"SWI", MODE_INH, 14, 1},     {"PULY", MODE_INH, 6, 2},        {"PSHX", MODE_INH, 4, 1},
      {"XGDY", MODE_INH, 4, 2},     {"STY", MODE_IDX, 6, 3},         {"STX", MODE_IDY, 6, 3},
  };
  for (const auto& c : cases) {
    const OpcodeEntry* entry = find_form(find_instruction(c.name), c.mode);
    ASSERT_NE(entry, nullptr) << c.name;
    EXPECT_EQ(entry->cycles, c.cycles) << c.name;
    EXPECT_EQ(instruction_length(*entry), c.length) << c.name;
  }
}

}  // namespace
}  // namespace hc11
