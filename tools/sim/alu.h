// Arithmetic and condition-code rules of the 68HC11 ALU.
//
// Every function computes a result and updates exactly the flags the CPU reference manual lists
// for that operation, using the manual's boolean formulas on the operand and result bits. They
// work on the Cpu registers only and never touch memory, so the executor can apply them to
// accumulators and memory operands alike.
#pragma once

#include <cstdint>

#include "machine.h"
#include "opcodes.h"

namespace hc11sim {

void set_flag(Cpu& cpu, uint8_t flag_bit, bool on);
bool flag(const Cpu& cpu, uint8_t flag_bit);

// N and Z from the result, V cleared: loads, stores, logic, TAB/TBA, BSET/BCLR.
void set_nz8_v0(Cpu& cpu, uint8_t result);
void set_nz16_v0(Cpu& cpu, uint16_t result);

// Loads the CCR as TAP and RTI do: the X bit can be cleared but never set by software.
void load_ccr(Cpu& cpu, uint8_t value);

// a + m + carry_in; sets H N Z V C.
uint8_t add8(Cpu& cpu, uint8_t a, uint8_t m, bool carry_in);
// a - m - borrow_in; sets N Z V C.
uint8_t sub8(Cpu& cpu, uint8_t a, uint8_t m, bool borrow_in);
// 16-bit a + m and a - m; set N Z V C.
uint16_t add16(Cpu& cpu, uint16_t a, uint16_t m);
uint16_t sub16(Cpu& cpu, uint16_t a, uint16_t m);

// NEG COM LSR ROR ASR ASL ROL DEC INC TST CLR on one byte; returns the new value.
uint8_t unary8(Cpu& cpu, Op op, uint8_t value);

// Shifts of D: LSRD and ASLD.
void shift_d(Cpu& cpu, Op op);

// Decimal adjust of A after a BCD addition.
void decimal_adjust(Cpu& cpu);

void multiply(Cpu& cpu);           // MUL: D = A * B
void integer_divide(Cpu& cpu);     // IDIV: X = D / X, D = D % X
void fractional_divide(Cpu& cpu);  // FDIV: X = (D << 16) / X, D = remainder

// Branch condition of a relative branch (Op::Bra .. Op::Ble).
bool branch_condition(const Cpu& cpu, Op op);

}  // namespace hc11sim
