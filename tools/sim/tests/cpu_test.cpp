// Instruction-level tests: each case gives a starting state, the instruction bytes, the expected
// state afterwards and the cycle count, with values worked out from the M68HC11 reference
// manual's operation and condition-code descriptions.
//
// States are written as "KEY=VALUE" words: A, B (hex byte), D, X, Y, SP, PC (hex word), CC (the
// set flags as letters from SXHINZVC, "-" for none) and Mhhhh=bb,bb,... (memory bytes from
// address hhhh). The expected state lists only what changes: every other register, flag and memory
// byte must keep its starting value, and PC defaults to the address after the instruction.
#include <gtest/gtest.h>

#include <cctype>
#include <cstdio>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "machine.h"

namespace hc11sim {
namespace {

constexpr uint16_t kCodeAddress = 0xC000;

uint8_t parse_flags(const std::string& letters) {
  const std::string names = "SXHINZVC";
  uint8_t ccr = 0;
  for (char c : letters) {
    const auto at = names.find(c);
    if (at != std::string::npos) ccr = static_cast<uint8_t>(ccr | (0x80 >> at));
  }
  return ccr;
}

// Applies "KEY=VALUE" words to a machine; a malformed word fails the test.
void apply_state(const std::string& state, Machine& m) {
  std::istringstream words(state);
  std::string word;
  while (words >> word) {
    const auto eq = word.find('=');
    ASSERT_NE(eq, std::string::npos) << word;
    const std::string key = word.substr(0, eq), value = word.substr(eq + 1);
    if (key == "CC") {
      m.cpu.ccr = parse_flags(value);
      continue;
    }
    if (key[0] == 'M') {
      auto address = static_cast<uint16_t>(std::stoul(key.substr(1), nullptr, 16));
      std::istringstream bytes(value);
      std::string byte;
      while (std::getline(bytes, byte, ','))
        m.memory[address++] = static_cast<uint8_t>(std::stoul(byte, nullptr, 16));
      continue;
    }
    const auto number = static_cast<uint16_t>(std::stoul(value, nullptr, 16));
    if (key == "A")
      m.cpu.a = static_cast<uint8_t>(number);
    else if (key == "B")
      m.cpu.b = static_cast<uint8_t>(number);
    else if (key == "D")
      set_reg_d(m.cpu, number);
    else if (key == "X")
      m.cpu.x = number;
    else if (key == "Y")
      m.cpu.y = number;
    else if (key == "SP")
      m.cpu.sp = number;
    else if (key == "PC")
      m.cpu.pc = number;
    else
      FAIL() << "unknown key " << key;
  }
}

std::string describe(const Cpu& c) {
  char text[96];
  std::snprintf(text, sizeof text, "A=%02X B=%02X X=%04X Y=%04X SP=%04X PC=%04X CC=%02X", c.a, c.b,
                c.x, c.y, c.sp, c.pc, c.ccr);
  return text;
}

// The first few addresses where two memories differ, as "addr: got/want" text.
std::string memory_differences(const Memory& got, const Memory& want) {
  std::string text;
  int shown = 0;
  for (std::size_t a = 0; a < got.size() && shown < 8; ++a) {
    if (got[a] == want[a]) continue;
    char line[40];
    std::snprintf(line, sizeof line, "%04zX: %02X/%02X ", a, got[a], want[a]);
    text += line;
    ++shown;
  }
  return text;
}

struct CpuCase {
  const char* name;
  const char* before;
  std::vector<uint8_t> code;
  const char* after;
  int cycles;
};

void PrintTo(const CpuCase& c, std::ostream* out) { *out << c.name; }

// Runs one case: the code sits at $C000 and every state starts from SP=7F00 with clear flags.
void run_case(const CpuCase& c) {
  auto machine = std::make_unique<Machine>();
  machine->cpu = Cpu{};
  machine->cpu.ccr = 0;
  machine->cpu.sp = 0x7F00;
  machine->cpu.pc = kCodeAddress;
  for (std::size_t i = 0; i < c.code.size(); ++i) machine->memory[kCodeAddress + i] = c.code[i];
  apply_state(c.before, *machine);

  auto expected = std::make_unique<Machine>(*machine);
  expected->cpu.pc = static_cast<uint16_t>(kCodeAddress + c.code.size());
  apply_state(c.after, *expected);

  ASSERT_EQ(step(*machine), StepResult::Executed);
  EXPECT_EQ(describe(machine->cpu), describe(expected->cpu));
  EXPECT_EQ(memory_differences(machine->memory, expected->memory), "");
  EXPECT_EQ(machine->cycles, static_cast<uint64_t>(c.cycles));
  EXPECT_EQ(machine->instructions, 1u);
}

class Instructions : public testing::TestWithParam<CpuCase> {};

TEST_P(Instructions, ExecuteAsTheManualDescribes) { run_case(GetParam()); }

std::string case_name(const testing::TestParamInfo<CpuCase>& info) {
  std::string name;
  for (const char* p = info.param.name; *p; ++p)
    name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
  return name;
}

// Loads, stores and logic: N and Z from the value, V cleared, C kept; every addressing mode.
const CpuCase kLoadStoreLogic[] = {
    {"LDAA_imm_negative", "CC=ZVC", {0x86, 0x80}, "A=80 CC=NC", 2},
    {"LDAB_dir_zero", "B=55 M0040=00 CC=N", {0xD6, 0x40}, "B=00 CC=Z", 3},
    {"LDAA_ext", "M2000=7F CC=V", {0xB6, 0x20, 0x00}, "A=7F CC=-", 4},
    {"LDAA_idx_x_unsigned_offset", "X=2000 M20FF=01", {0xA6, 0xFF}, "A=01", 4},
    {"LDAA_idx_x_wraps", "X=FFF0 M0010=42", {0xA6, 0x20}, "A=42", 4},
    {"LDAB_idx_y", "Y=2000 M2005=AA", {0x18, 0xE6, 0x05}, "B=AA CC=N", 5},
    {"STAA_ext", "A=00 M2000=55 CC=NVC", {0xB7, 0x20, 0x00}, "M2000=00 CC=ZC", 4},
    {"STAB_idx_y", "B=81 Y=2100", {0x18, 0xE7, 0x00}, "M2100=81 CC=N", 5},
    {"STAA_dir", "A=12", {0x97, 0xF0}, "M00F0=12", 3},
    {"ANDA_imm", "A=F3 CC=NZVC", {0x84, 0x0F}, "A=03 CC=C", 2},
    {"ORAB_dir", "B=0F M0041=F0", {0xDA, 0x41}, "B=FF CC=N", 3},
    {"EORA_idx_x", "A=FF X=2000 M2000=FF", {0xA8, 0x00}, "A=00 CC=Z", 4},
    {"BITA_imm_keeps_A", "A=7F", {0x85, 0x80}, "CC=Z", 2},
    {"BITB_ext", "B=81 M2000=80", {0xF5, 0x20, 0x00}, "CC=N", 4},
    {"LDD_imm", "", {0xCC, 0x80, 0x00}, "D=8000 CC=N", 3},
    {"LDX_ext_zero", "X=FFFF M2000=00,00", {0xFE, 0x20, 0x00}, "X=0000 CC=Z", 5},
    {"LDY_idx_x_page3", "X=2000 M2010=12,34", {0x1A, 0xEE, 0x10}, "Y=1234", 6},
    {"LDX_idx_y_page4", "Y=2000 M2000=AB,CD", {0xCD, 0xEE, 0x00}, "X=ABCD CC=N", 6},
    {"LDY_imm", "CC=Z", {0x18, 0xCE, 0x10, 0x00}, "Y=1000 CC=-", 4},
    {"LDS_imm", "", {0x8E, 0x12, 0x34}, "SP=1234", 3},
    {"LDS_idx_y", "Y=2000 M2000=01,02", {0x18, 0xAE, 0x00}, "SP=0102", 6},
    {"STD_dir", "D=1234", {0xDD, 0x40}, "M0040=12,34", 4},
    {"STY_idx_x_page3", "X=2000 Y=8001", {0x1A, 0xEF, 0x02}, "M2002=80,01 CC=N", 6},
    {"STX_idx_y_page4", "X=0000 Y=2100 M2100=FF,FF", {0xCD, 0xEF, 0x00}, "M2100=00,00 CC=Z", 6},
    {"STS_ext", "SP=7F00", {0xBF, 0x20, 0x00}, "M2000=7F,00", 5},
    {"STY_ext", "Y=0102", {0x18, 0xFF, 0x20, 0x00}, "M2000=01,02", 6},
};
INSTANTIATE_TEST_SUITE_P(LoadStoreLogic, Instructions, testing::ValuesIn(kLoadStoreLogic),
                         case_name);

// 8-bit addition and subtraction: half carry, overflow and carry edge cases.
const CpuCase kArithmetic8[] = {
    {"ADDA_signed_overflow_and_half_carry", "A=7F", {0x8B, 0x01}, "A=80 CC=HNV", 2},
    {"ADDA_carry_overflow_zero", "A=80", {0x8B, 0x80}, "A=00 CC=ZVC", 2},
    {"ADDB_half_carry_only", "B=01", {0xCB, 0x0F}, "B=10 CC=H", 2},
    {"ADCA_carry_in_wraps", "A=FF CC=C", {0x89, 0x00}, "A=00 CC=HZC", 2},
    {"ADCB_dir_carry_in", "B=10 M0040=20 CC=C", {0xD9, 0x40}, "B=31 CC=-", 3},
    {"ADDA_idx_y", "A=01 Y=2000 M2000=01 CC=HNZVC", {0x18, 0xAB, 0x00}, "A=02 CC=-", 5},
    {"SUBA_signed_overflow", "A=80", {0x80, 0x01}, "A=7F CC=V", 2},
    {"SUBA_borrow", "A=00", {0x80, 0x01}, "A=FF CC=NC", 2},
    {"SUBB_idx_x_keeps_H", "B=05 X=2000 M2000=05 CC=H", {0xE0, 0x00}, "B=00 CC=HZ", 4},
    {"SBCA_borrow_in", "A=00 CC=C", {0x82, 0x00}, "A=FF CC=NC", 2},
    {"SBCB_overflow_to_zero", "B=80 CC=C", {0xC2, 0x7F}, "B=00 CC=ZV", 2},
    {"CMPA_equal", "A=10", {0x81, 0x10}, "CC=Z", 2},
    {"CMPB_ext_lower", "B=01 M2000=02", {0xF1, 0x20, 0x00}, "CC=NC", 4},
    {"NEGA_most_negative", "A=80", {0x40}, "A=80 CC=NVC", 2},
    {"NEGA_zero_clears_carry", "A=00 CC=C", {0x40}, "A=00 CC=Z", 2},
    {"NEGB_one", "B=01", {0x50}, "B=FF CC=NC", 2},
    {"SBA", "A=03 B=05", {0x10}, "A=FE CC=NC", 2},
    {"CBA_equal", "A=05 B=05", {0x11}, "CC=Z", 2},
    {"ABA_half_carry", "A=08 B=08", {0x1B}, "A=10 CC=H", 2},
    {"ABA_overflow", "A=7F B=7F", {0x1B}, "A=FE CC=HNV", 2},
    {"INCA_overflow", "A=7F", {0x4C}, "A=80 CC=NV", 2},
    {"INCB_wrap_keeps_C", "B=FF CC=C", {0x5C}, "B=00 CC=ZC", 2},
    {"DECA_overflow", "A=80", {0x4A}, "A=7F CC=V", 2},
    {"DECB_to_zero_keeps_C", "B=01 CC=C", {0x5A}, "B=00 CC=ZC", 2},
};
INSTANTIATE_TEST_SUITE_P(Arithmetic8, Instructions, testing::ValuesIn(kArithmetic8), case_name);

// 16-bit arithmetic and compares, including the prefixed CPD/CPX/CPY forms.
const CpuCase kArithmetic16[] = {
    {"ADDD_imm_overflow", "D=7FFF", {0xC3, 0x00, 0x01}, "D=8000 CC=NV", 4},
    {"ADDD_idx_y_carry_keeps_H",
     "D=FFFF Y=2000 M2000=00,01 CC=H",
     {0x18, 0xE3, 0x00},
     "D=0000 CC=HZC",
     7},
    {"ADDD_ext", "D=1234 M2000=11,11", {0xF3, 0x20, 0x00}, "D=2345", 6},
    {"SUBD_dir_overflow", "D=8000 M0040=00,01", {0x93, 0x40}, "D=7FFF CC=V", 5},
    {"SUBD_imm_borrow", "D=0000", {0x83, 0x00, 0x01}, "D=FFFF CC=NC", 4},
    {"CPD_imm_equal", "D=1234", {0x1A, 0x83, 0x12, 0x34}, "CC=Z", 5},
    {"CPD_dir", "D=0100 M0040=00,FF", {0x1A, 0x93, 0x40}, "CC=-", 6},
    {"CPD_idx_x", "D=0001 X=2000 M2000=00,02", {0x1A, 0xA3, 0x00}, "CC=NC", 7},
    {"CPD_idx_y_page4", "D=0001 Y=2000 M2000=00,02", {0xCD, 0xA3, 0x00}, "CC=NC", 7},
    {"CPD_ext_overflow", "D=8000 M2000=00,01", {0x1A, 0xB3, 0x20, 0x00}, "CC=V", 7},
    {"CPX_imm_overflow_borrow", "X=7FFF", {0x8C, 0x80, 0x00}, "CC=NVC", 4},
    {"CPX_dir", "X=1234 M0040=12,34", {0x9C, 0x40}, "CC=Z", 5},
    {"CPX_idx_y_page4", "X=1234 Y=2000 M2000=12,34", {0xCD, 0xAC, 0x00}, "CC=Z", 7},
    {"CPY_imm", "Y=0000", {0x18, 0x8C, 0x00, 0x01}, "CC=NC", 5},
    {"CPY_dir", "Y=0002 M0040=00,01", {0x18, 0x9C, 0x40}, "CC=-", 6},
    {"CPY_idx_x_page3", "X=2000 Y=5555 M2000=55,55", {0x1A, 0xAC, 0x00}, "CC=Z", 7},
    {"CPY_ext", "Y=8000 M2000=80,01", {0x18, 0xBC, 0x20, 0x00}, "CC=NC", 7},
};
INSTANTIATE_TEST_SUITE_P(Arithmetic16, Instructions, testing::ValuesIn(kArithmetic16), case_name);

// Shifts, rotates, COM/TST/CLR on accumulators and memory: V = N xor C after shifts.
const CpuCase kShiftsAndUnary[] = {
    {"COMA", "A=00 CC=V", {0x43}, "A=FF CC=NC", 2},
    {"LSRA_to_zero", "A=01", {0x44}, "A=00 CC=ZVC", 2},
    {"LSRB", "B=80 CC=NZVC", {0x54}, "B=40 CC=-", 2},
    {"RORA_carry_in", "A=01 CC=C", {0x46}, "A=80 CC=NC", 2},
    {"ASRA_keeps_sign", "A=81", {0x47}, "A=C0 CC=NC", 2},
    {"ASLA_overflow", "A=40", {0x48}, "A=80 CC=NV", 2},
    {"ASLB_carry_out", "B=80", {0x58}, "B=00 CC=ZVC", 2},
    {"ROLA_carry_in_and_out", "A=80 CC=C", {0x49}, "A=01 CC=VC", 2},
    {"TSTA", "A=80 CC=VC", {0x4D}, "CC=N", 2},
    {"TSTB_zero", "B=00", {0x5D}, "CC=Z", 2},
    {"CLRA", "A=55 CC=NVC", {0x4F}, "A=00 CC=Z", 2},
    {"CLRB", "B=01", {0x5F}, "B=00 CC=Z", 2},
    {"NEG_ext", "M2000=01", {0x70, 0x20, 0x00}, "M2000=FF CC=NC", 6},
    {"COM_idx_x", "X=2000 M2000=0F", {0x63, 0x00}, "M2000=F0 CC=NC", 6},
    {"INC_idx_y_overflow", "Y=2000 M2000=7F", {0x18, 0x6C, 0x00}, "M2000=80 CC=NV", 7},
    {"DEC_ext_wrap", "M2000=00", {0x7A, 0x20, 0x00}, "M2000=FF CC=N", 6},
    {"ASL_idx_x", "X=2000 M2001=C1", {0x68, 0x01}, "M2001=82 CC=NC", 6},
    {"LSR_idx_y", "Y=2000 M2000=03", {0x18, 0x64, 0x00}, "M2000=01 CC=VC", 7},
    {"ROR_ext", "M2000=01", {0x76, 0x20, 0x00}, "M2000=00 CC=ZVC", 6},
    {"ROL_idx_x_carry_in", "X=2000 M2000=00 CC=C", {0x69, 0x00}, "M2000=01 CC=-", 6},
    {"ASR_idx_y", "Y=2000 M2000=80", {0x18, 0x67, 0x00}, "M2000=C0 CC=NV", 7},
    {"TST_ext_no_write", "M2000=00 CC=NVC", {0x7D, 0x20, 0x00}, "CC=Z", 6},
    {"CLR_idx_y", "Y=2000 M2000=AA CC=NC", {0x18, 0x6F, 0x00}, "M2000=00 CC=Z", 7},
    {"LSRD_to_zero", "D=0001", {0x04}, "D=0000 CC=ZVC", 3},
    {"LSRD", "D=8000 CC=NZVC", {0x04}, "D=4000 CC=-", 3},
    {"ASLD_carry_out", "D=8000", {0x05}, "D=0000 CC=ZVC", 3},
    {"ASLD_overflow", "D=4001", {0x05}, "D=8002 CC=NV", 3},
};
INSTANTIATE_TEST_SUITE_P(ShiftsAndUnary, Instructions, testing::ValuesIn(kShiftsAndUnary),
                         case_name);

// MUL, IDIV, FDIV (including divide by zero and FDIV overflow) and DAA.
const CpuCase kMultiplyDivideDecimal[] = {
    {"MUL_max", "A=FF B=FF CC=C", {0x3D}, "D=FE01 CC=-", 10},
    {"MUL_carry_is_bit7_of_B", "A=0C B=0C CC=Z", {0x3D}, "D=0090 CC=ZC", 10},
    {"IDIV", "D=0007 X=0002 CC=ZVC", {0x02}, "X=0003 D=0001 CC=-", 41},
    {"IDIV_zero_quotient", "D=0001 X=0002", {0x02}, "X=0000 D=0001 CC=Z", 41},
    {"IDIV_by_zero", "D=1234 X=0000", {0x02}, "X=FFFF CC=C", 41},
    {"FDIV_half", "D=0001 X=0002", {0x03}, "X=8000 D=0000", 41},
    {"FDIV_third", "D=0001 X=0003 CC=ZVC", {0x03}, "X=5555 D=0001 CC=-", 41},
    {"FDIV_overflow", "D=0002 X=0002", {0x03}, "X=FFFF CC=V", 41},
    {"FDIV_by_zero", "D=0000 X=0000", {0x03}, "X=FFFF CC=VC", 41},
    {"DAA_low_digit", "A=0A", {0x19}, "A=10", 2},
    {"DAA_both_digits_carry", "A=9A", {0x19}, "A=00 CC=ZC", 2},
    {"DAA_half_carry", "A=10 CC=H", {0x19}, "A=16 CC=H", 2},
    {"DAA_carry_in", "A=20 CC=C", {0x19}, "A=80 CC=NC", 2},
    {"DAA_valid_bcd_unchanged", "A=45 CC=N", {0x19}, "CC=-", 2},
};
INSTANTIATE_TEST_SUITE_P(MultiplyDivideDecimal, Instructions,
                         testing::ValuesIn(kMultiplyDivideDecimal), case_name);

// Register transfers, condition-code instructions and index/stack pointer arithmetic.
const CpuCase kTransfers[] = {
    {"NOP", "A=12 CC=NZ", {0x01}, "", 2},
    {"TAB", "A=80 B=00 CC=ZV", {0x16}, "B=80 CC=N", 2},
    {"TBA_zero", "A=55 B=00", {0x17}, "A=00 CC=Z", 2},
    {"TAP_cannot_set_X", "A=FF", {0x06}, "CC=SHINZVC", 2},
    {"TAP_clears_X", "A=00 CC=X", {0x06}, "CC=-", 2},
    {"TPA", "A=00 CC=SXHINZVC", {0x07}, "A=FF", 2},
    {"CLC", "CC=NZVC", {0x0C}, "CC=NZV", 2},
    {"SEC", "", {0x0D}, "CC=C", 2},
    {"CLV", "CC=V", {0x0A}, "CC=-", 2},
    {"SEV", "", {0x0B}, "CC=V", 2},
    {"CLI", "CC=I", {0x0E}, "CC=-", 2},
    {"SEI", "", {0x0F}, "CC=I", 2},
    {"XGDX", "D=1234 X=ABCD", {0x8F}, "D=ABCD X=1234", 3},
    {"XGDY", "D=1234 Y=ABCD", {0x18, 0x8F}, "D=ABCD Y=1234", 4},
    {"ABX_unsigned", "X=00FF B=FF CC=NZVC", {0x3A}, "X=01FE", 3},
    {"ABY", "Y=FFFF B=01", {0x18, 0x3A}, "Y=0000", 4},
    {"INX_wraps_sets_Z_only", "X=FFFF CC=NC", {0x08}, "X=0000 CC=NZC", 3},
    {"DEX_to_zero", "X=0001", {0x09}, "X=0000 CC=Z", 3},
    {"DEX_clears_Z", "X=0000 CC=Z", {0x09}, "X=FFFF CC=-", 3},
    {"INY", "Y=0041", {0x18, 0x08}, "Y=0042", 4},
    {"DEY", "Y=0001 CC=N", {0x18, 0x09}, "Y=0000 CC=NZ", 4},
    {"INS_no_flags", "SP=FFFF", {0x31}, "SP=0000", 3},
    {"DES", "SP=7F00", {0x34}, "SP=7EFF", 3},
    {"TSX", "SP=7EFF", {0x30}, "X=7F00", 3},
    {"TXS", "X=7F00", {0x35}, "SP=7EFF", 3},
    {"TSY", "SP=7EFF", {0x18, 0x30}, "Y=7F00", 4},
    {"TYS", "Y=7F00", {0x18, 0x35}, "SP=7EFF", 4},
};
INSTANTIATE_TEST_SUITE_P(Transfers, Instructions, testing::ValuesIn(kTransfers), case_name);

// Stack and control flow: pushes store at SP then decrement; JSR/BSR push the low byte first.
const CpuCase kStackAndFlow[] = {
    {"PSHA", "A=AB", {0x36}, "M7F00=AB SP=7EFF", 3},
    {"PSHB", "B=CD", {0x37}, "M7F00=CD SP=7EFF", 3},
    {"PULA_no_flags", "SP=7EFF M7F00=80", {0x32}, "A=80 SP=7F00", 4},
    {"PULB", "SP=7EFF M7F00=01", {0x33}, "B=01 SP=7F00", 4},
    {"PSHX", "X=1234", {0x3C}, "M7EFF=12,34 SP=7EFE", 4},
    {"PULX", "SP=7EFE M7EFF=12,34", {0x38}, "X=1234 SP=7F00", 5},
    {"PSHY", "Y=5678", {0x18, 0x3C}, "M7EFF=56,78 SP=7EFE", 5},
    {"PULY", "SP=7EFE M7EFF=56,78", {0x18, 0x38}, "Y=5678 SP=7F00", 6},
    {"JMP_ext", "", {0x7E, 0x20, 0x00}, "PC=2000", 3},
    {"JMP_idx_x", "X=2000", {0x6E, 0x10}, "PC=2010", 3},
    {"JMP_idx_y", "Y=3000", {0x18, 0x6E, 0x00}, "PC=3000", 4},
    {"JSR_dir", "", {0x9D, 0x40}, "PC=0040 M7EFF=C0,02 SP=7EFE", 5},
    {"JSR_ext", "", {0xBD, 0x20, 0x00}, "PC=2000 M7EFF=C0,03 SP=7EFE", 6},
    {"JSR_idx_x", "X=2000", {0xAD, 0x05}, "PC=2005 M7EFF=C0,02 SP=7EFE", 6},
    {"JSR_idx_y", "Y=2000", {0x18, 0xAD, 0x00}, "PC=2000 M7EFF=C0,03 SP=7EFE", 7},
    {"BSR_forward", "", {0x8D, 0x10}, "PC=C012 M7EFF=C0,02 SP=7EFE", 6},
    {"BSR_backward", "", {0x8D, 0xFE}, "PC=C000 M7EFF=C0,02 SP=7EFE", 6},
    {"RTS", "SP=7EFE M7EFF=C1,23", {0x39}, "PC=C123 SP=7F00", 5},
    {"RTI",
     "SP=7EF6 M7EF7=D5,22,11,33,44,55,66,C2,00 CC=X",
     {0x3B},
     "CC=SXIZC B=22 A=11 X=3344 Y=5566 PC=C200 SP=7EFF",
     12},
    {"RTI_cannot_set_X",
     "SP=7EF6 M7EF7=40,00,00,00,00,00,00,C0,00",
     {0x3B},
     "CC=- PC=C000 SP=7EFF",
     12},
};
INSTANTIATE_TEST_SUITE_P(StackAndFlow, Instructions, testing::ValuesIn(kStackAndFlow), case_name);

// Every conditional branch taken and not taken: 3 cycles either way, offset $10 reaches $C012.
const CpuCase kBranches[] = {
    {"BRA", "", {0x20, 0x10}, "PC=C012", 3},
    {"BRA_backward", "", {0x20, 0xFE}, "PC=C000", 3},
    {"BRN", "CC=NZVC", {0x21, 0x10}, "", 3},
    {"BHI_taken", "", {0x22, 0x10}, "PC=C012", 3},
    {"BHI_not_on_C", "CC=C", {0x22, 0x10}, "", 3},
    {"BHI_not_on_Z", "CC=Z", {0x22, 0x10}, "", 3},
    {"BLS_taken", "CC=Z", {0x23, 0x10}, "PC=C012", 3},
    {"BLS_not", "", {0x23, 0x10}, "", 3},
    {"BCC_taken", "CC=NZV", {0x24, 0x10}, "PC=C012", 3},
    {"BCC_not", "CC=C", {0x24, 0x10}, "", 3},
    {"BCS_taken", "CC=C", {0x25, 0x10}, "PC=C012", 3},
    {"BCS_not", "", {0x25, 0x10}, "", 3},
    {"BNE_taken", "", {0x26, 0x10}, "PC=C012", 3},
    {"BNE_not", "CC=Z", {0x26, 0x10}, "", 3},
    {"BEQ_taken", "CC=Z", {0x27, 0x10}, "PC=C012", 3},
    {"BEQ_not", "", {0x27, 0x10}, "", 3},
    {"BVC_taken", "", {0x28, 0x10}, "PC=C012", 3},
    {"BVC_not", "CC=V", {0x28, 0x10}, "", 3},
    {"BVS_taken", "CC=V", {0x29, 0x10}, "PC=C012", 3},
    {"BVS_not", "", {0x29, 0x10}, "", 3},
    {"BPL_taken", "", {0x2A, 0x10}, "PC=C012", 3},
    {"BPL_not", "CC=N", {0x2A, 0x10}, "", 3},
    {"BMI_taken", "CC=N", {0x2B, 0x10}, "PC=C012", 3},
    {"BMI_not", "", {0x2B, 0x10}, "", 3},
    {"BGE_taken_N_and_V", "CC=NV", {0x2C, 0x10}, "PC=C012", 3},
    {"BGE_not_N_only", "CC=N", {0x2C, 0x10}, "", 3},
    {"BLT_taken_V_only", "CC=V", {0x2D, 0x10}, "PC=C012", 3},
    {"BLT_not_N_and_V", "CC=NV", {0x2D, 0x10}, "", 3},
    {"BGT_taken", "", {0x2E, 0x10}, "PC=C012", 3},
    {"BGT_not_on_Z", "CC=Z", {0x2E, 0x10}, "", 3},
    {"BGT_not_on_N", "CC=N", {0x2E, 0x10}, "", 3},
    {"BLE_taken_on_Z", "CC=Z", {0x2F, 0x10}, "PC=C012", 3},
    {"BLE_taken_on_N", "CC=N", {0x2F, 0x10}, "PC=C012", 3},
    {"BLE_not_N_and_V", "CC=NV", {0x2F, 0x10}, "", 3},
};
INSTANTIATE_TEST_SUITE_P(Branches, Instructions, testing::ValuesIn(kBranches), case_name);

// BSET/BCLR set N and Z from the new byte; BRSET/BRCLR leave the flags and branch from the next PC.
const CpuCase kBitInstructions[] = {
    {"BSET_dir", "M0040=02 CC=V", {0x14, 0x40, 0x81}, "M0040=83 CC=N", 6},
    {"BSET_idx_x", "X=2000 M2000=00", {0x1C, 0x00, 0x01}, "M2000=01", 7},
    {"BSET_idx_y", "Y=2000 M2000=00", {0x18, 0x1C, 0x00, 0x80}, "M2000=80 CC=N", 8},
    {"BCLR_dir_to_zero", "M0040=AA", {0x15, 0x40, 0xFF}, "M0040=00 CC=Z", 6},
    {"BCLR_idx_x", "X=2000 M2000=FF", {0x1D, 0x00, 0x0F}, "M2000=F0 CC=N", 7},
    {"BCLR_idx_y", "Y=2000 M2001=03", {0x18, 0x1D, 0x01, 0x01}, "M2001=02", 8},
    {"BRSET_dir_taken", "M0040=81 CC=Z", {0x12, 0x40, 0x81, 0x10}, "PC=C014", 6},
    {"BRSET_dir_not_all_bits", "M0040=80", {0x12, 0x40, 0x81, 0x10}, "", 6},
    {"BRSET_empty_mask_taken", "M0040=00", {0x12, 0x40, 0x00, 0x10}, "PC=C014", 6},
    {"BRSET_idx_x_backward", "X=2000 M2000=01", {0x1E, 0x00, 0x01, 0xF0}, "PC=BFF4", 7},
    {"BRSET_idx_y", "Y=2000 M2000=FF", {0x18, 0x1E, 0x00, 0x01, 0x10}, "PC=C015", 8},
    {"BRCLR_dir_taken", "M0040=7E", {0x13, 0x40, 0x81, 0x10}, "PC=C014", 6},
    {"BRCLR_dir_not", "M0040=01", {0x13, 0x40, 0x81, 0x10}, "", 6},
    {"BRCLR_idx_x", "X=2000 M2000=00", {0x1F, 0x00, 0x01, 0x10}, "PC=C014", 7},
    {"BRCLR_idx_y_not", "Y=2000 M2000=01", {0x18, 0x1F, 0x00, 0x01, 0x10}, "", 8},
};
INSTANTIATE_TEST_SUITE_P(BitInstructions, Instructions, testing::ValuesIn(kBitInstructions),
                         case_name);

// A short BCD program: ADDA then DAA gives decimal sums with carry.
TEST(DecimalProgram, AddAndAdjustGivesBcdSum) {
  auto machine = std::make_unique<Machine>();
  const uint8_t code[] = {0x86, 0x58, 0x8B, 0x67, 0x19};  // LDAA #$58; ADDA #$67; DAA
  for (std::size_t i = 0; i < sizeof code; ++i) machine->memory[kCodeAddress + i] = code[i];
  machine->cpu.pc = kCodeAddress;
  for (int i = 0; i < 3; ++i) ASSERT_EQ(step(*machine), StepResult::Executed);
  EXPECT_EQ(machine->cpu.a, 0x25);  // 58 + 67 = 125 decimal
  EXPECT_TRUE(machine->cpu.ccr & kFlagC);
  EXPECT_EQ(machine->cycles, 6u);
}

// Halt and illegal opcodes are not executed: nothing changes.
TEST(StopInstructions, HaltAndIllegalLeaveTheMachineUntouched) {
  const std::vector<std::pair<std::vector<uint8_t>, StepResult>> cases = {
      {{0x00}, StepResult::Halt},          {{0x3E}, StepResult::Halt},
      {{0x3F}, StepResult::Halt},          {{0xCF}, StepResult::Halt},
      {{0x41}, StepResult::Illegal},       {{0x87}, StepResult::Illegal},
      {{0xC7}, StepResult::Illegal},       {{0x18, 0x00}, StepResult::Illegal},
      {{0x18, 0x86}, StepResult::Illegal}, {{0x1A, 0xCE}, StepResult::Illegal},
      {{0xCD, 0x83}, StepResult::Illegal},
  };
  for (const auto& [code, expected] : cases) {
    auto machine = std::make_unique<Machine>();
    for (std::size_t i = 0; i < code.size(); ++i) machine->memory[kCodeAddress + i] = code[i];
    machine->cpu.pc = kCodeAddress;
    machine->cpu.sp = 0x7F00;
    const Machine before = *machine;
    EXPECT_EQ(step(*machine), expected) << std::hex << int(code[0]);
    EXPECT_EQ(describe(machine->cpu), describe(before.cpu));
    EXPECT_TRUE(machine->memory == before.memory);
    EXPECT_EQ(machine->cycles, 0u);
    EXPECT_EQ(machine->instructions, 0u);
  }
}

}  // namespace
}  // namespace hc11sim
