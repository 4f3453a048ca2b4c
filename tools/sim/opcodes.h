// Instruction decoding for the 68HC11.
//
// Each of the four opcode pages (plain, $18, $1A and $CD prefixed) is a constexpr table of 256
// entries giving the mnemonic, the operation, the register it works on, the addressing mode and the
// cycle count from the CPU reference manual. Decoding is a pure table look-up on the first two
// bytes of an instruction, so the executor, the tracer and the tests all share one source of truth
// for instruction lengths and timings.
#pragma once

#include <cstdint>

namespace hc11sim {

// Addressing modes; the suffix of the bit forms says which operand bytes follow the opcode.
enum class Mode : uint8_t {
  Illegal,
  Inherent,
  Immediate8,
  Immediate16,
  Direct,
  Extended,
  IndexedX,
  IndexedY,
  Relative,
  BitDirect,          // dd mm
  BitIndexedX,        // ff mm
  BitIndexedY,        // ff mm
  BitBranchDirect,    // dd mm rr
  BitBranchIndexedX,  // ff mm rr
  BitBranchIndexedY,  // ff mm rr
};

// Operations, grouped so that the executor dispatches on ranges ending at each group's last value.
enum class Op : uint8_t {
  Illegal,
  // 8-bit accumulator operations with a memory or immediate operand (register A or B).
  Ld8, St8, Add8, Adc8, Sub8, Sbc8, Cmp8, And8, Bit8, Eor8, Or8,
  // 16-bit register operations (D, X, Y or S).
  Ld16, St16, Add16, Sub16, Cmp16,
  // Unary operations on A, B (reg) or memory (Reg::None).
  Neg, Com, Lsr, Ror, Asr, Asl, Rol, Dec, Inc, Tst, Clr,
  // Relative branches, in opcode order $20-$2F.
  Bra, Brn, Bhi, Bls, Bcc, Bcs, Bne, Beq, Bvc, Bvs, Bpl, Bmi, Bge, Blt, Bgt, Ble,
  // Other control flow.
  Bsr, Jmp, Jsr, Rts, Rti,
  // Bit manipulation and bit-test branches.
  Bset, Bclr, Brset, Brclr,
  // Stack and index register operations (register A, B, X or Y).
  Psh, Pul, Ins, Des, Tsx, Txs, Inx, Dex, Abx, Xgd,
  // Remaining inherent operations.
  Nop, Idiv, Fdiv, Lsrd, Asld, Tap, Tpa, Clv, Sev, Clc, Sec, Cli, Sei,
  Sba, Cba, Tab, Tba, Daa, Aba, Mul,
  // Instructions that stop the simulation.
  Test, Wai, Swi, Stop,
  // Page prefix byte ($18, $1A, $CD) in the plain page.
  Prefix,
};

enum class Reg : uint8_t { None, A, B, D, X, Y, S };

struct OpInfo {
  const char* mnemonic;
  Op op;
  Reg reg;
  Mode mode;
  uint8_t cycles;
};

// Result of decoding: the table entry and where its operand bytes start.
struct Decoded {
  const OpInfo* info;
  uint8_t page;           // 0 = plain, 1 = $18, 2 = $1A, 3 = $CD
  uint8_t opcode;         // opcode byte after any prefix
  uint8_t prefix_length;  // 0 or 1
  uint8_t length;         // total instruction length in bytes
};

constexpr int kPageCount = 4;
constexpr uint8_t kPagePrefixes[kPageCount] = {0x00, 0x18, 0x1A, 0xCD};

// Number of operand bytes that follow the opcode for a mode.
int operand_length(Mode mode);

// Decodes the instruction whose first two bytes are given.
Decoded decode(uint8_t first, uint8_t second);

}  // namespace hc11sim
