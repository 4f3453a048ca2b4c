// Opcode tables for the four 68HC11 opcode pages.
//
// Each page is written as a sparse list of (opcode, entry) pairs in opcode order, exactly as the
// reference manual's instruction summary lists them, and expanded at compile time into a 256-entry
// array whose unlisted slots are illegal opcodes. Cycle counts are the manual's totals including
// prefix and operand fetches; they never depend on whether a branch is taken.
#include "opcodes.h"

#include <array>

namespace hc11sim {
namespace {

using M = Mode;
using R = Reg;

struct Entry {
  uint8_t opcode;
  OpInfo info;
};

constexpr OpInfo kIllegal = {"???", Op::Illegal, Reg::None, Mode::Illegal, 0};

template <std::size_t N>
constexpr std::array<OpInfo, 256> make_page(const Entry (&entries)[N]) {
  std::array<OpInfo, 256> page{};
  for (std::size_t i = 0; i < page.size(); ++i) page[i] = kIllegal;
  for (std::size_t i = 0; i < N; ++i) page[entries[i].opcode] = entries[i].info;
  return page;
}

constexpr Entry kPlainEntries[] = {
    {0x00, {"TEST", Op::Test, R::None, M::Inherent, 0}},
    {0x01, {"NOP", Op::Nop, R::None, M::Inherent, 2}},
    {0x02, {"IDIV", Op::Idiv, R::None, M::Inherent, 41}},
    {0x03, {"FDIV", Op::Fdiv, R::None, M::Inherent, 41}},
    {0x04, {"LSRD", Op::Lsrd, R::D, M::Inherent, 3}},
    {0x05, {"ASLD", Op::Asld, R::D, M::Inherent, 3}},
    {0x06, {"TAP", Op::Tap, R::None, M::Inherent, 2}},
    {0x07, {"TPA", Op::Tpa, R::None, M::Inherent, 2}},
    {0x08, {"INX", Op::Inx, R::X, M::Inherent, 3}},
    {0x09, {"DEX", Op::Dex, R::X, M::Inherent, 3}},
    {0x0A, {"CLV", Op::Clv, R::None, M::Inherent, 2}},
    {0x0B, {"SEV", Op::Sev, R::None, M::Inherent, 2}},
    {0x0C, {"CLC", Op::Clc, R::None, M::Inherent, 2}},
    {0x0D, {"SEC", Op::Sec, R::None, M::Inherent, 2}},
    {0x0E, {"CLI", Op::Cli, R::None, M::Inherent, 2}},
    {0x0F, {"SEI", Op::Sei, R::None, M::Inherent, 2}},
    {0x10, {"SBA", Op::Sba, R::None, M::Inherent, 2}},
    {0x11, {"CBA", Op::Cba, R::None, M::Inherent, 2}},
    {0x12, {"BRSET", Op::Brset, R::None, M::BitBranchDirect, 6}},
    {0x13, {"BRCLR", Op::Brclr, R::None, M::BitBranchDirect, 6}},
    {0x14, {"BSET", Op::Bset, R::None, M::BitDirect, 6}},
    {0x15, {"BCLR", Op::Bclr, R::None, M::BitDirect, 6}},
    {0x16, {"TAB", Op::Tab, R::None, M::Inherent, 2}},
    {0x17, {"TBA", Op::Tba, R::None, M::Inherent, 2}},
    {0x18, {"PAGE2", Op::Prefix, R::None, M::Inherent, 0}},
    {0x19, {"DAA", Op::Daa, R::None, M::Inherent, 2}},
    {0x1A, {"PAGE3", Op::Prefix, R::None, M::Inherent, 0}},
    {0x1B, {"ABA", Op::Aba, R::None, M::Inherent, 2}},
    {0x1C, {"BSET", Op::Bset, R::None, M::BitIndexedX, 7}},
    {0x1D, {"BCLR", Op::Bclr, R::None, M::BitIndexedX, 7}},
    {0x1E, {"BRSET", Op::Brset, R::None, M::BitBranchIndexedX, 7}},
    {0x1F, {"BRCLR", Op::Brclr, R::None, M::BitBranchIndexedX, 7}},
    {0x20, {"BRA", Op::Bra, R::None, M::Relative, 3}},
    {0x21, {"BRN", Op::Brn, R::None, M::Relative, 3}},
    {0x22, {"BHI", Op::Bhi, R::None, M::Relative, 3}},
    {0x23, {"BLS", Op::Bls, R::None, M::Relative, 3}},
    {0x24, {"BCC", Op::Bcc, R::None, M::Relative, 3}},
    {0x25, {"BCS", Op::Bcs, R::None, M::Relative, 3}},
    {0x26, {"BNE", Op::Bne, R::None, M::Relative, 3}},
    {0x27, {"BEQ", Op::Beq, R::None, M::Relative, 3}},
    {0x28, {"BVC", Op::Bvc, R::None, M::Relative, 3}},
    {0x29, {"BVS", Op::Bvs, R::None, M::Relative, 3}},
    {0x2A, {"BPL", Op::Bpl, R::None, M::Relative, 3}},
    {0x2B, {"BMI", Op::Bmi, R::None, M::Relative, 3}},
    {0x2C, {"BGE", Op::Bge, R::None, M::Relative, 3}},
    {0x2D, {"BLT", Op::Blt, R::None, M::Relative, 3}},
    {0x2E, {"BGT", Op::Bgt, R::None, M::Relative, 3}},
    {0x2F, {"BLE", Op::Ble, R::None, M::Relative, 3}},
    {0x30, {"TSX", Op::Tsx, R::X, M::Inherent, 3}},
    {0x31, {"INS", Op::Ins, R::S, M::Inherent, 3}},
    {0x32, {"PULA", Op::Pul, R::A, M::Inherent, 4}},
    {0x33, {"PULB", Op::Pul, R::B, M::Inherent, 4}},
    {0x34, {"DES", Op::Des, R::S, M::Inherent, 3}},
    {0x35, {"TXS", Op::Txs, R::X, M::Inherent, 3}},
    {0x36, {"PSHA", Op::Psh, R::A, M::Inherent, 3}},
    {0x37, {"PSHB", Op::Psh, R::B, M::Inherent, 3}},
    {0x38, {"PULX", Op::Pul, R::X, M::Inherent, 5}},
    {0x39, {"RTS", Op::Rts, R::None, M::Inherent, 5}},
    {0x3A, {"ABX", Op::Abx, R::X, M::Inherent, 3}},
    {0x3B, {"RTI", Op::Rti, R::None, M::Inherent, 12}},
    {0x3C, {"PSHX", Op::Psh, R::X, M::Inherent, 4}},
    {0x3D, {"MUL", Op::Mul, R::None, M::Inherent, 10}},
    {0x3E, {"WAI", Op::Wai, R::None, M::Inherent, 14}},
    {0x3F, {"SWI", Op::Swi, R::None, M::Inherent, 14}},
    {0x40, {"NEGA", Op::Neg, R::A, M::Inherent, 2}},
    {0x43, {"COMA", Op::Com, R::A, M::Inherent, 2}},
    {0x44, {"LSRA", Op::Lsr, R::A, M::Inherent, 2}},
    {0x46, {"RORA", Op::Ror, R::A, M::Inherent, 2}},
    {0x47, {"ASRA", Op::Asr, R::A, M::Inherent, 2}},
    {0x48, {"ASLA", Op::Asl, R::A, M::Inherent, 2}},
    {0x49, {"ROLA", Op::Rol, R::A, M::Inherent, 2}},
    {0x4A, {"DECA", Op::Dec, R::A, M::Inherent, 2}},
    {0x4C, {"INCA", Op::Inc, R::A, M::Inherent, 2}},
    {0x4D, {"TSTA", Op::Tst, R::A, M::Inherent, 2}},
    {0x4F, {"CLRA", Op::Clr, R::A, M::Inherent, 2}},
    {0x50, {"NEGB", Op::Neg, R::B, M::Inherent, 2}},
    {0x53, {"COMB", Op::Com, R::B, M::Inherent, 2}},
    {0x54, {"LSRB", Op::Lsr, R::B, M::Inherent, 2}},
    {0x56, {"RORB", Op::Ror, R::B, M::Inherent, 2}},
    {0x57, {"ASRB", Op::Asr, R::B, M::Inherent, 2}},
    {0x58, {"ASLB", Op::Asl, R::B, M::Inherent, 2}},
    {0x59, {"ROLB", Op::Rol, R::B, M::Inherent, 2}},
    {0x5A, {"DECB", Op::Dec, R::B, M::Inherent, 2}},
    {0x5C, {"INCB", Op::Inc, R::B, M::Inherent, 2}},
    {0x5D, {"TSTB", Op::Tst, R::B, M::Inherent, 2}},
    {0x5F, {"CLRB", Op::Clr, R::B, M::Inherent, 2}},
    {0x60, {"NEG", Op::Neg, R::None, M::IndexedX, 6}},
    {0x63, {"COM", Op::Com, R::None, M::IndexedX, 6}},
    {0x64, {"LSR", Op::Lsr, R::None, M::IndexedX, 6}},
    {0x66, {"ROR", Op::Ror, R::None, M::IndexedX, 6}},
    {0x67, {"ASR", Op::Asr, R::None, M::IndexedX, 6}},
    {0x68, {"ASL", Op::Asl, R::None, M::IndexedX, 6}},
    {0x69, {"ROL", Op::Rol, R::None, M::IndexedX, 6}},
    {0x6A, {"DEC", Op::Dec, R::None, M::IndexedX, 6}},
    {0x6C, {"INC", Op::Inc, R::None, M::IndexedX, 6}},
    {0x6D, {"TST", Op::Tst, R::None, M::IndexedX, 6}},
    {0x6E, {"JMP", Op::Jmp, R::None, M::IndexedX, 3}},
    {0x6F, {"CLR", Op::Clr, R::None, M::IndexedX, 6}},
    {0x70, {"NEG", Op::Neg, R::None, M::Extended, 6}},
    {0x73, {"COM", Op::Com, R::None, M::Extended, 6}},
    {0x74, {"LSR", Op::Lsr, R::None, M::Extended, 6}},
    {0x76, {"ROR", Op::Ror, R::None, M::Extended, 6}},
    {0x77, {"ASR", Op::Asr, R::None, M::Extended, 6}},
    {0x78, {"ASL", Op::Asl, R::None, M::Extended, 6}},
    {0x79, {"ROL", Op::Rol, R::None, M::Extended, 6}},
    {0x7A, {"DEC", Op::Dec, R::None, M::Extended, 6}},
    {0x7C, {"INC", Op::Inc, R::None, M::Extended, 6}},
    {0x7D, {"TST", Op::Tst, R::None, M::Extended, 6}},
    {0x7E, {"JMP", Op::Jmp, R::None, M::Extended, 3}},
    {0x7F, {"CLR", Op::Clr, R::None, M::Extended, 6}},
    {0x80, {"SUBA", Op::Sub8, R::A, M::Immediate8, 2}},
    {0x81, {"CMPA", Op::Cmp8, R::A, M::Immediate8, 2}},
    {0x82, {"SBCA", Op::Sbc8, R::A, M::Immediate8, 2}},
    {0x83, {"SUBD", Op::Sub16, R::D, M::Immediate16, 4}},
    {0x84, {"ANDA", Op::And8, R::A, M::Immediate8, 2}},
    {0x85, {"BITA", Op::Bit8, R::A, M::Immediate8, 2}},
    {0x86, {"LDAA", Op::Ld8, R::A, M::Immediate8, 2}},
    {0x88, {"EORA", Op::Eor8, R::A, M::Immediate8, 2}},
    {0x89, {"ADCA", Op::Adc8, R::A, M::Immediate8, 2}},
    {0x8A, {"ORAA", Op::Or8, R::A, M::Immediate8, 2}},
    {0x8B, {"ADDA", Op::Add8, R::A, M::Immediate8, 2}},
    {0x8C, {"CPX", Op::Cmp16, R::X, M::Immediate16, 4}},
    {0x8D, {"BSR", Op::Bsr, R::None, M::Relative, 6}},
    {0x8E, {"LDS", Op::Ld16, R::S, M::Immediate16, 3}},
    {0x8F, {"XGDX", Op::Xgd, R::X, M::Inherent, 3}},
    {0x90, {"SUBA", Op::Sub8, R::A, M::Direct, 3}},
    {0x91, {"CMPA", Op::Cmp8, R::A, M::Direct, 3}},
    {0x92, {"SBCA", Op::Sbc8, R::A, M::Direct, 3}},
    {0x93, {"SUBD", Op::Sub16, R::D, M::Direct, 5}},
    {0x94, {"ANDA", Op::And8, R::A, M::Direct, 3}},
    {0x95, {"BITA", Op::Bit8, R::A, M::Direct, 3}},
    {0x96, {"LDAA", Op::Ld8, R::A, M::Direct, 3}},
    {0x97, {"STAA", Op::St8, R::A, M::Direct, 3}},
    {0x98, {"EORA", Op::Eor8, R::A, M::Direct, 3}},
    {0x99, {"ADCA", Op::Adc8, R::A, M::Direct, 3}},
    {0x9A, {"ORAA", Op::Or8, R::A, M::Direct, 3}},
    {0x9B, {"ADDA", Op::Add8, R::A, M::Direct, 3}},
    {0x9C, {"CPX", Op::Cmp16, R::X, M::Direct, 5}},
    {0x9D, {"JSR", Op::Jsr, R::None, M::Direct, 5}},
    {0x9E, {"LDS", Op::Ld16, R::S, M::Direct, 4}},
    {0x9F, {"STS", Op::St16, R::S, M::Direct, 4}},
    {0xA0, {"SUBA", Op::Sub8, R::A, M::IndexedX, 4}},
    {0xA1, {"CMPA", Op::Cmp8, R::A, M::IndexedX, 4}},
    {0xA2, {"SBCA", Op::Sbc8, R::A, M::IndexedX, 4}},
    {0xA3, {"SUBD", Op::Sub16, R::D, M::IndexedX, 6}},
    {0xA4, {"ANDA", Op::And8, R::A, M::IndexedX, 4}},
    {0xA5, {"BITA", Op::Bit8, R::A, M::IndexedX, 4}},
    {0xA6, {"LDAA", Op::Ld8, R::A, M::IndexedX, 4}},
    {0xA7, {"STAA", Op::St8, R::A, M::IndexedX, 4}},
    {0xA8, {"EORA", Op::Eor8, R::A, M::IndexedX, 4}},
    {0xA9, {"ADCA", Op::Adc8, R::A, M::IndexedX, 4}},
    {0xAA, {"ORAA", Op::Or8, R::A, M::IndexedX, 4}},
    {0xAB, {"ADDA", Op::Add8, R::A, M::IndexedX, 4}},
    {0xAC, {"CPX", Op::Cmp16, R::X, M::IndexedX, 6}},
    {0xAD, {"JSR", Op::Jsr, R::None, M::IndexedX, 6}},
    {0xAE, {"LDS", Op::Ld16, R::S, M::IndexedX, 5}},
    {0xAF, {"STS", Op::St16, R::S, M::IndexedX, 5}},
    {0xB0, {"SUBA", Op::Sub8, R::A, M::Extended, 4}},
    {0xB1, {"CMPA", Op::Cmp8, R::A, M::Extended, 4}},
    {0xB2, {"SBCA", Op::Sbc8, R::A, M::Extended, 4}},
    {0xB3, {"SUBD", Op::Sub16, R::D, M::Extended, 6}},
    {0xB4, {"ANDA", Op::And8, R::A, M::Extended, 4}},
    {0xB5, {"BITA", Op::Bit8, R::A, M::Extended, 4}},
    {0xB6, {"LDAA", Op::Ld8, R::A, M::Extended, 4}},
    {0xB7, {"STAA", Op::St8, R::A, M::Extended, 4}},
    {0xB8, {"EORA", Op::Eor8, R::A, M::Extended, 4}},
    {0xB9, {"ADCA", Op::Adc8, R::A, M::Extended, 4}},
    {0xBA, {"ORAA", Op::Or8, R::A, M::Extended, 4}},
    {0xBB, {"ADDA", Op::Add8, R::A, M::Extended, 4}},
    {0xBC, {"CPX", Op::Cmp16, R::X, M::Extended, 6}},
    {0xBD, {"JSR", Op::Jsr, R::None, M::Extended, 6}},
    {0xBE, {"LDS", Op::Ld16, R::S, M::Extended, 5}},
    {0xBF, {"STS", Op::St16, R::S, M::Extended, 5}},
    {0xC0, {"SUBB", Op::Sub8, R::B, M::Immediate8, 2}},
    {0xC1, {"CMPB", Op::Cmp8, R::B, M::Immediate8, 2}},
    {0xC2, {"SBCB", Op::Sbc8, R::B, M::Immediate8, 2}},
    {0xC3, {"ADDD", Op::Add16, R::D, M::Immediate16, 4}},
    {0xC4, {"ANDB", Op::And8, R::B, M::Immediate8, 2}},
    {0xC5, {"BITB", Op::Bit8, R::B, M::Immediate8, 2}},
    {0xC6, {"LDAB", Op::Ld8, R::B, M::Immediate8, 2}},
    {0xC8, {"EORB", Op::Eor8, R::B, M::Immediate8, 2}},
    {0xC9, {"ADCB", Op::Adc8, R::B, M::Immediate8, 2}},
    {0xCA, {"ORAB", Op::Or8, R::B, M::Immediate8, 2}},
    {0xCB, {"ADDB", Op::Add8, R::B, M::Immediate8, 2}},
    {0xCC, {"LDD", Op::Ld16, R::D, M::Immediate16, 3}},
    {0xCD, {"PAGE4", Op::Prefix, R::None, M::Inherent, 0}},
    {0xCE, {"LDX", Op::Ld16, R::X, M::Immediate16, 3}},
    {0xCF, {"STOP", Op::Stop, R::None, M::Inherent, 2}},
    {0xD0, {"SUBB", Op::Sub8, R::B, M::Direct, 3}},
    {0xD1, {"CMPB", Op::Cmp8, R::B, M::Direct, 3}},
    {0xD2, {"SBCB", Op::Sbc8, R::B, M::Direct, 3}},
    {0xD3, {"ADDD", Op::Add16, R::D, M::Direct, 5}},
    {0xD4, {"ANDB", Op::And8, R::B, M::Direct, 3}},
    {0xD5, {"BITB", Op::Bit8, R::B, M::Direct, 3}},
    {0xD6, {"LDAB", Op::Ld8, R::B, M::Direct, 3}},
    {0xD7, {"STAB", Op::St8, R::B, M::Direct, 3}},
    {0xD8, {"EORB", Op::Eor8, R::B, M::Direct, 3}},
    {0xD9, {"ADCB", Op::Adc8, R::B, M::Direct, 3}},
    {0xDA, {"ORAB", Op::Or8, R::B, M::Direct, 3}},
    {0xDB, {"ADDB", Op::Add8, R::B, M::Direct, 3}},
    {0xDC, {"LDD", Op::Ld16, R::D, M::Direct, 4}},
    {0xDD, {"STD", Op::St16, R::D, M::Direct, 4}},
    {0xDE, {"LDX", Op::Ld16, R::X, M::Direct, 4}},
    {0xDF, {"STX", Op::St16, R::X, M::Direct, 4}},
    {0xE0, {"SUBB", Op::Sub8, R::B, M::IndexedX, 4}},
    {0xE1, {"CMPB", Op::Cmp8, R::B, M::IndexedX, 4}},
    {0xE2, {"SBCB", Op::Sbc8, R::B, M::IndexedX, 4}},
    {0xE3, {"ADDD", Op::Add16, R::D, M::IndexedX, 6}},
    {0xE4, {"ANDB", Op::And8, R::B, M::IndexedX, 4}},
    {0xE5, {"BITB", Op::Bit8, R::B, M::IndexedX, 4}},
    {0xE6, {"LDAB", Op::Ld8, R::B, M::IndexedX, 4}},
    {0xE7, {"STAB", Op::St8, R::B, M::IndexedX, 4}},
    {0xE8, {"EORB", Op::Eor8, R::B, M::IndexedX, 4}},
    {0xE9, {"ADCB", Op::Adc8, R::B, M::IndexedX, 4}},
    {0xEA, {"ORAB", Op::Or8, R::B, M::IndexedX, 4}},
    {0xEB, {"ADDB", Op::Add8, R::B, M::IndexedX, 4}},
    {0xEC, {"LDD", Op::Ld16, R::D, M::IndexedX, 5}},
    {0xED, {"STD", Op::St16, R::D, M::IndexedX, 5}},
    {0xEE, {"LDX", Op::Ld16, R::X, M::IndexedX, 5}},
    {0xEF, {"STX", Op::St16, R::X, M::IndexedX, 5}},
    {0xF0, {"SUBB", Op::Sub8, R::B, M::Extended, 4}},
    {0xF1, {"CMPB", Op::Cmp8, R::B, M::Extended, 4}},
    {0xF2, {"SBCB", Op::Sbc8, R::B, M::Extended, 4}},
    {0xF3, {"ADDD", Op::Add16, R::D, M::Extended, 6}},
    {0xF4, {"ANDB", Op::And8, R::B, M::Extended, 4}},
    {0xF5, {"BITB", Op::Bit8, R::B, M::Extended, 4}},
    {0xF6, {"LDAB", Op::Ld8, R::B, M::Extended, 4}},
    {0xF7, {"STAB", Op::St8, R::B, M::Extended, 4}},
    {0xF8, {"EORB", Op::Eor8, R::B, M::Extended, 4}},
    {0xF9, {"ADCB", Op::Adc8, R::B, M::Extended, 4}},
    {0xFA, {"ORAB", Op::Or8, R::B, M::Extended, 4}},
    {0xFB, {"ADDB", Op::Add8, R::B, M::Extended, 4}},
    {0xFC, {"LDD", Op::Ld16, R::D, M::Extended, 5}},
    {0xFD, {"STD", Op::St16, R::D, M::Extended, 5}},
    {0xFE, {"LDX", Op::Ld16, R::X, M::Extended, 5}},
    {0xFF, {"STX", Op::St16, R::X, M::Extended, 5}},
};

// Prefix $18: the Y forms of the X instructions.
constexpr Entry kPage2Entries[] = {
    {0x08, {"INY", Op::Inx, R::Y, M::Inherent, 4}},
    {0x09, {"DEY", Op::Dex, R::Y, M::Inherent, 4}},
    {0x1C, {"BSET", Op::Bset, R::None, M::BitIndexedY, 8}},
    {0x1D, {"BCLR", Op::Bclr, R::None, M::BitIndexedY, 8}},
    {0x1E, {"BRSET", Op::Brset, R::None, M::BitBranchIndexedY, 8}},
    {0x1F, {"BRCLR", Op::Brclr, R::None, M::BitBranchIndexedY, 8}},
    {0x30, {"TSY", Op::Tsx, R::Y, M::Inherent, 4}},
    {0x35, {"TYS", Op::Txs, R::Y, M::Inherent, 4}},
    {0x38, {"PULY", Op::Pul, R::Y, M::Inherent, 6}},
    {0x3A, {"ABY", Op::Abx, R::Y, M::Inherent, 4}},
    {0x3C, {"PSHY", Op::Psh, R::Y, M::Inherent, 5}},
    {0x60, {"NEG", Op::Neg, R::None, M::IndexedY, 7}},
    {0x63, {"COM", Op::Com, R::None, M::IndexedY, 7}},
    {0x64, {"LSR", Op::Lsr, R::None, M::IndexedY, 7}},
    {0x66, {"ROR", Op::Ror, R::None, M::IndexedY, 7}},
    {0x67, {"ASR", Op::Asr, R::None, M::IndexedY, 7}},
    {0x68, {"ASL", Op::Asl, R::None, M::IndexedY, 7}},
    {0x69, {"ROL", Op::Rol, R::None, M::IndexedY, 7}},
    {0x6A, {"DEC", Op::Dec, R::None, M::IndexedY, 7}},
    {0x6C, {"INC", Op::Inc, R::None, M::IndexedY, 7}},
    {0x6D, {"TST", Op::Tst, R::None, M::IndexedY, 7}},
    {0x6E, {"JMP", Op::Jmp, R::None, M::IndexedY, 4}},
    {0x6F, {"CLR", Op::Clr, R::None, M::IndexedY, 7}},
    {0x8C, {"CPY", Op::Cmp16, R::Y, M::Immediate16, 5}},
    {0x8F, {"XGDY", Op::Xgd, R::Y, M::Inherent, 4}},
    {0x9C, {"CPY", Op::Cmp16, R::Y, M::Direct, 6}},
    {0xA0, {"SUBA", Op::Sub8, R::A, M::IndexedY, 5}},
    {0xA1, {"CMPA", Op::Cmp8, R::A, M::IndexedY, 5}},
    {0xA2, {"SBCA", Op::Sbc8, R::A, M::IndexedY, 5}},
    {0xA3, {"SUBD", Op::Sub16, R::D, M::IndexedY, 7}},
    {0xA4, {"ANDA", Op::And8, R::A, M::IndexedY, 5}},
    {0xA5, {"BITA", Op::Bit8, R::A, M::IndexedY, 5}},
    {0xA6, {"LDAA", Op::Ld8, R::A, M::IndexedY, 5}},
    {0xA7, {"STAA", Op::St8, R::A, M::IndexedY, 5}},
    {0xA8, {"EORA", Op::Eor8, R::A, M::IndexedY, 5}},
    {0xA9, {"ADCA", Op::Adc8, R::A, M::IndexedY, 5}},
    {0xAA, {"ORAA", Op::Or8, R::A, M::IndexedY, 5}},
    {0xAB, {"ADDA", Op::Add8, R::A, M::IndexedY, 5}},
    {0xAC, {"CPY", Op::Cmp16, R::Y, M::IndexedY, 7}},
    {0xAD, {"JSR", Op::Jsr, R::None, M::IndexedY, 7}},
    {0xAE, {"LDS", Op::Ld16, R::S, M::IndexedY, 6}},
    {0xAF, {"STS", Op::St16, R::S, M::IndexedY, 6}},
    {0xBC, {"CPY", Op::Cmp16, R::Y, M::Extended, 7}},
    {0xCE, {"LDY", Op::Ld16, R::Y, M::Immediate16, 4}},
    {0xDE, {"LDY", Op::Ld16, R::Y, M::Direct, 5}},
    {0xDF, {"STY", Op::St16, R::Y, M::Direct, 5}},
    {0xE0, {"SUBB", Op::Sub8, R::B, M::IndexedY, 5}},
    {0xE1, {"CMPB", Op::Cmp8, R::B, M::IndexedY, 5}},
    {0xE2, {"SBCB", Op::Sbc8, R::B, M::IndexedY, 5}},
    {0xE3, {"ADDD", Op::Add16, R::D, M::IndexedY, 7}},
    {0xE4, {"ANDB", Op::And8, R::B, M::IndexedY, 5}},
    {0xE5, {"BITB", Op::Bit8, R::B, M::IndexedY, 5}},
    {0xE6, {"LDAB", Op::Ld8, R::B, M::IndexedY, 5}},
    {0xE7, {"STAB", Op::St8, R::B, M::IndexedY, 5}},
    {0xE8, {"EORB", Op::Eor8, R::B, M::IndexedY, 5}},
    {0xE9, {"ADCB", Op::Adc8, R::B, M::IndexedY, 5}},
    {0xEA, {"ORAB", Op::Or8, R::B, M::IndexedY, 5}},
    {0xEB, {"ADDB", Op::Add8, R::B, M::IndexedY, 5}},
    {0xEC, {"LDD", Op::Ld16, R::D, M::IndexedY, 6}},
    {0xED, {"STD", Op::St16, R::D, M::IndexedY, 6}},
    {0xEE, {"LDY", Op::Ld16, R::Y, M::IndexedY, 6}},
    {0xEF, {"STY", Op::St16, R::Y, M::IndexedY, 6}},
    {0xFE, {"LDY", Op::Ld16, R::Y, M::Extended, 6}},
    {0xFF, {"STY", Op::St16, R::Y, M::Extended, 6}},
};

// Prefix $1A: CPD, and the Y register with an X-indexed operand.
constexpr Entry kPage3Entries[] = {
    {0x83, {"CPD", Op::Cmp16, R::D, M::Immediate16, 5}},
    {0x93, {"CPD", Op::Cmp16, R::D, M::Direct, 6}},
    {0xA3, {"CPD", Op::Cmp16, R::D, M::IndexedX, 7}},
    {0xAC, {"CPY", Op::Cmp16, R::Y, M::IndexedX, 7}},
    {0xB3, {"CPD", Op::Cmp16, R::D, M::Extended, 7}},
    {0xEE, {"LDY", Op::Ld16, R::Y, M::IndexedX, 6}},
    {0xEF, {"STY", Op::St16, R::Y, M::IndexedX, 6}},
};

// Prefix $CD: Y-indexed CPD, and the X register with a Y-indexed operand.
constexpr Entry kPage4Entries[] = {
    {0xA3, {"CPD", Op::Cmp16, R::D, M::IndexedY, 7}},
    {0xAC, {"CPX", Op::Cmp16, R::X, M::IndexedY, 7}},
    {0xEE, {"LDX", Op::Ld16, R::X, M::IndexedY, 6}},
    {0xEF, {"STX", Op::St16, R::X, M::IndexedY, 6}},
};

constexpr std::array<OpInfo, 256> kPages[kPageCount] = {
    make_page(kPlainEntries), make_page(kPage2Entries), make_page(kPage3Entries),
    make_page(kPage4Entries)};

// Page index selected by a prefix byte, or 0 when the byte is no prefix.
int page_of_prefix(uint8_t byte) {
  for (int page = 1; page < kPageCount; ++page) {
    if (kPagePrefixes[page] == byte) return page;
  }
  return 0;
}

}  // namespace

int operand_length(Mode mode) {
  switch (mode) {
    case Mode::Illegal:
    case Mode::Inherent: return 0;
    case Mode::Immediate8:
    case Mode::Direct:
    case Mode::IndexedX:
    case Mode::IndexedY:
    case Mode::Relative: return 1;
    case Mode::Immediate16:
    case Mode::Extended:
    case Mode::BitDirect:
    case Mode::BitIndexedX:
    case Mode::BitIndexedY: return 2;
    case Mode::BitBranchDirect:
    case Mode::BitBranchIndexedX:
    case Mode::BitBranchIndexedY: return 3;
  }
  return 0;
}

Decoded decode(uint8_t first, uint8_t second) {
  const int page = page_of_prefix(first);
  const uint8_t opcode = page == 0 ? first : second;
  const OpInfo& info = kPages[page][opcode];
  const uint8_t prefix_length = page == 0 ? 0 : 1;
  const auto length = static_cast<uint8_t>(prefix_length + 1 + operand_length(info.mode));
  return {&info, static_cast<uint8_t>(page), opcode, prefix_length, length};
}

}  // namespace hc11sim
