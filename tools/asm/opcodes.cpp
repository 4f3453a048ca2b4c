// The instruction table, in the order of the CPU manual's instruction summary, one row per
// mnemonic and addressing mode: prefix, opcode and cycles as the manual lists them. Lookup
// upper-cases the name, maps an alternative name to its canonical one, and scans for the
// first row of that mnemonic; its forms are the adjacent rows.
#include "opcodes.h"

#include <cctype>
#include <cstring>
#include <string>

namespace hc11 {
namespace {

constexpr AddressMode INH = MODE_INH, IM8 = MODE_IMM8, IM16 = MODE_IMM16, DIR = MODE_DIR,
                      EXT = MODE_EXT, IDX = MODE_IDX, IDY = MODE_IDY, REL = MODE_REL,
                      BDIR = MODE_BIT_DIR, BIDX = MODE_BIT_IDX, BIDY = MODE_BIT_IDY,
                      RDIR = MODE_BRBIT_DIR, RIDX = MODE_BRBIT_IDX, RIDY = MODE_BRBIT_IDY;

constexpr OpcodeEntry OPCODES[] = {
    {"ABA", INH, 0, 0x1B, 2},
    {"ABX", INH, 0, 0x3A, 3},
    {"ABY", INH, 0x18, 0x3A, 4},
    {"ADCA", IM8, 0, 0x89, 2}, {"ADCA", DIR, 0, 0x99, 3}, {"ADCA", EXT, 0, 0xB9, 4},
    {"ADCA", IDX, 0, 0xA9, 4}, {"ADCA", IDY, 0x18, 0xA9, 5},
    {"ADCB", IM8, 0, 0xC9, 2}, {"ADCB", DIR, 0, 0xD9, 3}, {"ADCB", EXT, 0, 0xF9, 4},
    {"ADCB", IDX, 0, 0xE9, 4}, {"ADCB", IDY, 0x18, 0xE9, 5},
    {"ADDA", IM8, 0, 0x8B, 2}, {"ADDA", DIR, 0, 0x9B, 3}, {"ADDA", EXT, 0, 0xBB, 4},
    {"ADDA", IDX, 0, 0xAB, 4}, {"ADDA", IDY, 0x18, 0xAB, 5},
    {"ADDB", IM8, 0, 0xCB, 2}, {"ADDB", DIR, 0, 0xDB, 3}, {"ADDB", EXT, 0, 0xFB, 4},
    {"ADDB", IDX, 0, 0xEB, 4}, {"ADDB", IDY, 0x18, 0xEB, 5},
    {"ADDD", IM16, 0, 0xC3, 4}, {"ADDD", DIR, 0, 0xD3, 5}, {"ADDD", EXT, 0, 0xF3, 6},
    {"ADDD", IDX, 0, 0xE3, 6}, {"ADDD", IDY, 0x18, 0xE3, 7},
    {"ANDA", IM8, 0, 0x84, 2}, {"ANDA", DIR, 0, 0x94, 3}, {"ANDA", EXT, 0, 0xB4, 4},
    {"ANDA", IDX, 0, 0xA4, 4}, {"ANDA", IDY, 0x18, 0xA4, 5},
    {"ANDB", IM8, 0, 0xC4, 2}, {"ANDB", DIR, 0, 0xD4, 3}, {"ANDB", EXT, 0, 0xF4, 4},
    {"ANDB", IDX, 0, 0xE4, 4}, {"ANDB", IDY, 0x18, 0xE4, 5},
    {"ASL", EXT, 0, 0x78, 6}, {"ASL", IDX, 0, 0x68, 6}, {"ASL", IDY, 0x18, 0x68, 7},
    {"ASLA", INH, 0, 0x48, 2},
    {"ASLB", INH, 0, 0x58, 2},
    {"ASLD", INH, 0, 0x05, 3},
    {"ASR", EXT, 0, 0x77, 6}, {"ASR", IDX, 0, 0x67, 6}, {"ASR", IDY, 0x18, 0x67, 7},
    {"ASRA", INH, 0, 0x47, 2},
    {"ASRB", INH, 0, 0x57, 2},
    {"BCC", REL, 0, 0x24, 3},
    {"BCLR", BDIR, 0, 0x15, 6}, {"BCLR", BIDX, 0, 0x1D, 7}, {"BCLR", BIDY, 0x18, 0x1D, 8},
    {"BCS", REL, 0, 0x25, 3},
    {"BEQ", REL, 0, 0x27, 3},
    {"BGE", REL, 0, 0x2C, 3},
    {"BGT", REL, 0, 0x2E, 3},
    {"BHI", REL, 0, 0x22, 3},
    {"BITA", IM8, 0, 0x85, 2}, {"BITA", DIR, 0, 0x95, 3}, {"BITA", EXT, 0, 0xB5, 4},
    {"BITA", IDX, 0, 0xA5, 4}, {"BITA", IDY, 0x18, 0xA5, 5},
    {"BITB", IM8, 0, 0xC5, 2}, {"BITB", DIR, 0, 0xD5, 3}, {"BITB", EXT, 0, 0xF5, 4},
    {"BITB", IDX, 0, 0xE5, 4}, {"BITB", IDY, 0x18, 0xE5, 5},
    {"BLE", REL, 0, 0x2F, 3},
    {"BLS", REL, 0, 0x23, 3},
    {"BLT", REL, 0, 0x2D, 3},
    {"BMI", REL, 0, 0x2B, 3},
    {"BNE", REL, 0, 0x26, 3},
    {"BPL", REL, 0, 0x2A, 3},
    {"BRA", REL, 0, 0x20, 3},
    {"BRCLR", RDIR, 0, 0x13, 6}, {"BRCLR", RIDX, 0, 0x1F, 7}, {"BRCLR", RIDY, 0x18, 0x1F, 8},
    {"BRN", REL, 0, 0x21, 3},
    {"BRSET", RDIR, 0, 0x12, 6}, {"BRSET", RIDX, 0, 0x1E, 7}, {"BRSET", RIDY, 0x18, 0x1E, 8},
    {"BSET", BDIR, 0, 0x14, 6}, {"BSET", BIDX, 0, 0x1C, 7}, {"BSET", BIDY, 0x18, 0x1C, 8},
    {"BSR", REL, 0, 0x8D, 6},
    {"BVC", REL, 0, 0x28, 3},
    {"BVS", REL, 0, 0x29, 3},
    {"CBA", INH, 0, 0x11, 2},
    {"CLC", INH, 0, 0x0C, 2},
    {"CLI", INH, 0, 0x0E, 2},
    {"CLR", EXT, 0, 0x7F, 6}, {"CLR", IDX, 0, 0x6F, 6}, {"CLR", IDY, 0x18, 0x6F, 7},
    {"CLRA", INH, 0, 0x4F, 2},
    {"CLRB", INH, 0, 0x5F, 2},
    {"CLV", INH, 0, 0x0A, 2},
    {"CMPA", IM8, 0, 0x81, 2}, {"CMPA", DIR, 0, 0x91, 3}, {"CMPA", EXT, 0, 0xB1, 4},
    {"CMPA", IDX, 0, 0xA1, 4}, {"CMPA", IDY, 0x18, 0xA1, 5},
    {"CMPB", IM8, 0, 0xC1, 2}, {"CMPB", DIR, 0, 0xD1, 3}, {"CMPB", EXT, 0, 0xF1, 4},
    {"CMPB", IDX, 0, 0xE1, 4}, {"CMPB", IDY, 0x18, 0xE1, 5},
    {"COM", EXT, 0, 0x73, 6}, {"COM", IDX, 0, 0x63, 6}, {"COM", IDY, 0x18, 0x63, 7},
    {"COMA", INH, 0, 0x43, 2},
    {"COMB", INH, 0, 0x53, 2},
    {"CPD", IM16, 0x1A, 0x83, 5}, {"CPD", DIR, 0x1A, 0x93, 6}, {"CPD", EXT, 0x1A, 0xB3, 7},
    {"CPD", IDX, 0x1A, 0xA3, 7}, {"CPD", IDY, 0xCD, 0xA3, 7},
    {"CPX", IM16, 0, 0x8C, 4}, {"CPX", DIR, 0, 0x9C, 5}, {"CPX", EXT, 0, 0xBC, 6},
    {"CPX", IDX, 0, 0xAC, 6}, {"CPX", IDY, 0xCD, 0xAC, 7},
    {"CPY", IM16, 0x18, 0x8C, 5}, {"CPY", DIR, 0x18, 0x9C, 6}, {"CPY", EXT, 0x18, 0xBC, 7},
    {"CPY", IDX, 0x1A, 0xAC, 7}, {"CPY", IDY, 0x18, 0xAC, 7},
    {"DAA", INH, 0, 0x19, 2},
    {"DEC", EXT, 0, 0x7A, 6}, {"DEC", IDX, 0, 0x6A, 6}, {"DEC", IDY, 0x18, 0x6A, 7},
    {"DECA", INH, 0, 0x4A, 2},
    {"DECB", INH, 0, 0x5A, 2},
    {"DES", INH, 0, 0x34, 3},
    {"DEX", INH, 0, 0x09, 3},
    {"DEY", INH, 0x18, 0x09, 4},
    {"EORA", IM8, 0, 0x88, 2}, {"EORA", DIR, 0, 0x98, 3}, {"EORA", EXT, 0, 0xB8, 4},
    {"EORA", IDX, 0, 0xA8, 4}, {"EORA", IDY, 0x18, 0xA8, 5},
    {"EORB", IM8, 0, 0xC8, 2}, {"EORB", DIR, 0, 0xD8, 3}, {"EORB", EXT, 0, 0xF8, 4},
    {"EORB", IDX, 0, 0xE8, 4}, {"EORB", IDY, 0x18, 0xE8, 5},
    {"FDIV", INH, 0, 0x03, 41},
    {"IDIV", INH, 0, 0x02, 41},
    {"INC", EXT, 0, 0x7C, 6}, {"INC", IDX, 0, 0x6C, 6}, {"INC", IDY, 0x18, 0x6C, 7},
    {"INCA", INH, 0, 0x4C, 2},
    {"INCB", INH, 0, 0x5C, 2},
    {"INS", INH, 0, 0x31, 3},
    {"INX", INH, 0, 0x08, 3},
    {"INY", INH, 0x18, 0x08, 4},
    {"JMP", EXT, 0, 0x7E, 3}, {"JMP", IDX, 0, 0x6E, 3}, {"JMP", IDY, 0x18, 0x6E, 4},
    {"JSR", DIR, 0, 0x9D, 5}, {"JSR", EXT, 0, 0xBD, 6}, {"JSR", IDX, 0, 0xAD, 6},
    {"JSR", IDY, 0x18, 0xAD, 7},
    {"LDAA", IM8, 0, 0x86, 2}, {"LDAA", DIR, 0, 0x96, 3}, {"LDAA", EXT, 0, 0xB6, 4},
    {"LDAA", IDX, 0, 0xA6, 4}, {"LDAA", IDY, 0x18, 0xA6, 5},
    {"LDAB", IM8, 0, 0xC6, 2}, {"LDAB", DIR, 0, 0xD6, 3}, {"LDAB", EXT, 0, 0xF6, 4},
    {"LDAB", IDX, 0, 0xE6, 4}, {"LDAB", IDY, 0x18, 0xE6, 5},
    {"LDD", IM16, 0, 0xCC, 3}, {"LDD", DIR, 0, 0xDC, 4}, {"LDD", EXT, 0, 0xFC, 5},
    {"LDD", IDX, 0, 0xEC, 5}, {"LDD", IDY, 0x18, 0xEC, 6},
    {"LDS", IM16, 0, 0x8E, 3}, {"LDS", DIR, 0, 0x9E, 4}, {"LDS", EXT, 0, 0xBE, 5},
    {"LDS", IDX, 0, 0xAE, 5}, {"LDS", IDY, 0x18, 0xAE, 6},
    {"LDX", IM16, 0, 0xCE, 3}, {"LDX", DIR, 0, 0xDE, 4}, {"LDX", EXT, 0, 0xFE, 5},
    {"LDX", IDX, 0, 0xEE, 5}, {"LDX", IDY, 0xCD, 0xEE, 6},
    {"LDY", IM16, 0x18, 0xCE, 4}, {"LDY", DIR, 0x18, 0xDE, 5}, {"LDY", EXT, 0x18, 0xFE, 6},
    {"LDY", IDX, 0x1A, 0xEE, 6}, {"LDY", IDY, 0x18, 0xEE, 6},
    {"LSR", EXT, 0, 0x74, 6}, {"LSR", IDX, 0, 0x64, 6}, {"LSR", IDY, 0x18, 0x64, 7},
    {"LSRA", INH, 0, 0x44, 2},
    {"LSRB", INH, 0, 0x54, 2},
    {"LSRD", INH, 0, 0x04, 3},
    {"MUL", INH, 0, 0x3D, 10},
    {"NEG", EXT, 0, 0x70, 6}, {"NEG", IDX, 0, 0x60, 6}, {"NEG", IDY, 0x18, 0x60, 7},
    {"NEGA", INH, 0, 0x40, 2},
    {"NEGB", INH, 0, 0x50, 2},
    {"NOP", INH, 0, 0x01, 2},
    {"ORAA", IM8, 0, 0x8A, 2}, {"ORAA", DIR, 0, 0x9A, 3}, {"ORAA", EXT, 0, 0xBA, 4},
    {"ORAA", IDX, 0, 0xAA, 4}, {"ORAA", IDY, 0x18, 0xAA, 5},
    {"ORAB", IM8, 0, 0xCA, 2}, {"ORAB", DIR, 0, 0xDA, 3}, {"ORAB", EXT, 0, 0xFA, 4},
    {"ORAB", IDX, 0, 0xEA, 4}, {"ORAB", IDY, 0x18, 0xEA, 5},
    {"PSHA", INH, 0, 0x36, 3},
    {"PSHB", INH, 0, 0x37, 3},
    {"PSHX", INH, 0, 0x3C, 4},
    {"PSHY", INH, 0x18, 0x3C, 5},
    {"PULA", INH, 0, 0x32, 4},
    {"PULB", INH, 0, 0x33, 4},
    {"PULX", INH, 0, 0x38, 5},
    {"PULY", INH, 0x18, 0x38, 6},
    {"ROL", EXT, 0, 0x79, 6}, {"ROL", IDX, 0, 0x69, 6}, {"ROL", IDY, 0x18, 0x69, 7},
    {"ROLA", INH, 0, 0x49, 2},
    {"ROLB", INH, 0, 0x59, 2},
    {"ROR", EXT, 0, 0x76, 6}, {"ROR", IDX, 0, 0x66, 6}, {"ROR", IDY, 0x18, 0x66, 7},
    {"RORA", INH, 0, 0x46, 2},
    {"RORB", INH, 0, 0x56, 2},
    {"RTI", INH, 0, 0x3B, 12},
    {"RTS", INH, 0, 0x39, 5},
    {"SBA", INH, 0, 0x10, 2},
    {"SBCA", IM8, 0, 0x82, 2}, {"SBCA", DIR, 0, 0x92, 3}, {"SBCA", EXT, 0, 0xB2, 4},
    {"SBCA", IDX, 0, 0xA2, 4}, {"SBCA", IDY, 0x18, 0xA2, 5},
    {"SBCB", IM8, 0, 0xC2, 2}, {"SBCB", DIR, 0, 0xD2, 3}, {"SBCB", EXT, 0, 0xF2, 4},
    {"SBCB", IDX, 0, 0xE2, 4}, {"SBCB", IDY, 0x18, 0xE2, 5},
    {"SEC", INH, 0, 0x0D, 2},
    {"SEI", INH, 0, 0x0F, 2},
    {"SEV", INH, 0, 0x0B, 2},
    {"STAA", DIR, 0, 0x97, 3}, {"STAA", EXT, 0, 0xB7, 4}, {"STAA", IDX, 0, 0xA7, 4},
    {"STAA", IDY, 0x18, 0xA7, 5},
    {"STAB", DIR, 0, 0xD7, 3}, {"STAB", EXT, 0, 0xF7, 4}, {"STAB", IDX, 0, 0xE7, 4},
    {"STAB", IDY, 0x18, 0xE7, 5},
    {"STD", DIR, 0, 0xDD, 4}, {"STD", EXT, 0, 0xFD, 5}, {"STD", IDX, 0, 0xED, 5},
    {"STD", IDY, 0x18, 0xED, 6},
    {"STOP", INH, 0, 0xCF, 2},
    {"STS", DIR, 0, 0x9F, 4}, {"STS", EXT, 0, 0xBF, 5}, {"STS", IDX, 0, 0xAF, 5},
    {"STS", IDY, 0x18, 0xAF, 6},
    {"STX", DIR, 0, 0xDF, 4}, {"STX", EXT, 0, 0xFF, 5}, {"STX", IDX, 0, 0xEF, 5},
    {"STX", IDY, 0xCD, 0xEF, 6},
    {"STY", DIR, 0x18, 0xDF, 5}, {"STY", EXT, 0x18, 0xFF, 6}, {"STY", IDX, 0x1A, 0xEF, 6},
    {"STY", IDY, 0x18, 0xEF, 6},
    {"SUBA", IM8, 0, 0x80, 2}, {"SUBA", DIR, 0, 0x90, 3}, {"SUBA", EXT, 0, 0xB0, 4},
    {"SUBA", IDX, 0, 0xA0, 4}, {"SUBA", IDY, 0x18, 0xA0, 5},
    {"SUBB", IM8, 0, 0xC0, 2}, {"SUBB", DIR, 0, 0xD0, 3}, {"SUBB", EXT, 0, 0xF0, 4},
    {"SUBB", IDX, 0, 0xE0, 4}, {"SUBB", IDY, 0x18, 0xE0, 5},
    {"SUBD", IM16, 0, 0x83, 4}, {"SUBD", DIR, 0, 0x93, 5}, {"SUBD", EXT, 0, 0xB3, 6},
    {"SUBD", IDX, 0, 0xA3, 6}, {"SUBD", IDY, 0x18, 0xA3, 7},
    {"SWI", INH, 0, 0x3F, 14},
    {"TAB", INH, 0, 0x16, 2},
    {"TAP", INH, 0, 0x06, 2},
    {"TBA", INH, 0, 0x17, 2},
    {"TEST", INH, 0, 0x00, 0},
    {"TPA", INH, 0, 0x07, 2},
    {"TST", EXT, 0, 0x7D, 6}, {"TST", IDX, 0, 0x6D, 6}, {"TST", IDY, 0x18, 0x6D, 7},
    {"TSTA", INH, 0, 0x4D, 2},
    {"TSTB", INH, 0, 0x5D, 2},
    {"TSX", INH, 0, 0x30, 3},
    {"TSY", INH, 0x18, 0x30, 4},
    {"TXS", INH, 0, 0x35, 3},
    {"TYS", INH, 0x18, 0x35, 4},
    {"WAI", INH, 0, 0x3E, 14},
    {"XGDX", INH, 0, 0x8F, 3},
    {"XGDY", INH, 0x18, 0x8F, 4},
};

struct Alias {
  const char* name;
  const char* canonical;
};

constexpr Alias ALIASES[] = {
    {"LDAD", "LDD"},  {"STAD", "STD"},  {"LSL", "ASL"}, {"LSLA", "ASLA"},
    {"LSLB", "ASLB"}, {"LSLD", "ASLD"}, {"BHS", "BCC"}, {"BLO", "BCS"},
};

constexpr int OPERAND_LENGTHS[] = {0, 1, 2, 1, 2, 1, 1, 1, 2, 2, 2, 3, 3, 3};
static_assert(sizeof(OPERAND_LENGTHS) / sizeof(OPERAND_LENGTHS[0]) == MODE_COUNT,
              "one operand length per addressing mode");

std::string canonical_name(std::string_view mnemonic) {
  std::string upper;
  for (char c : mnemonic) upper += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  for (const Alias& alias : ALIASES) {
    if (upper == alias.name) return alias.canonical;
  }
  return upper;
}

}  // namespace

InstructionForms find_instruction(std::string_view mnemonic) {
  std::string name = canonical_name(mnemonic);
  InstructionForms forms;
  for (const OpcodeEntry& entry : OPCODES) {
    bool same = name == entry.mnemonic;
    if (same && !forms.begin) forms.begin = &entry;
    if (!same && forms.begin) {
      forms.end = &entry;
      return forms;
    }
  }
  if (forms.begin) forms.end = opcode_table_end();
  return forms;
}

const OpcodeEntry* find_form(const InstructionForms& forms, AddressMode mode) {
  for (const OpcodeEntry* entry = forms.begin; entry != forms.end; ++entry) {
    if (entry->mode == mode) return entry;
  }
  return nullptr;
}

int operand_length(AddressMode mode) { return OPERAND_LENGTHS[mode]; }

int instruction_length(const OpcodeEntry& entry) {
  return (entry.prefix ? 2 : 1) + operand_length(entry.mode);
}

const OpcodeEntry* opcode_table_begin() { return OPCODES; }
const OpcodeEntry* opcode_table_end() { return OPCODES + sizeof(OPCODES) / sizeof(OPCODES[0]); }

}  // namespace hc11
