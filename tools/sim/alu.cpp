// ALU operations and flag rules; see alu.h. Carry and overflow use the reference manual's bit
// formulas (for example C = A7&M7 | M7&~R7 | ~R7&A7 for addition) rather than wider arithmetic,
// which keeps each flag visibly tied to its documented definition.
#include "alu.h"

namespace hc11sim {
namespace {

bool bit(unsigned value, unsigned mask) { return (value & mask) != 0; }

// Shifts and rotates set V = N xor C after the operation.
uint8_t set_shift_flags(Cpu& cpu, uint8_t result, bool carry) {
  set_flag(cpu, kFlagN, result & 0x80);
  set_flag(cpu, kFlagZ, result == 0);
  set_flag(cpu, kFlagC, carry);
  set_flag(cpu, kFlagV, bit(result, 0x80) != carry);
  return result;
}

uint8_t shift8(Cpu& cpu, Op op, uint8_t value) {
  const unsigned carry_in = flag(cpu, kFlagC) ? 1 : 0;
  switch (op) {
    case Op::Lsr: return set_shift_flags(cpu, static_cast<uint8_t>(value >> 1), value & 1);
    case Op::Asr:
      return set_shift_flags(cpu, static_cast<uint8_t>((value >> 1) | (value & 0x80)), value & 1);
    case Op::Ror:
      return set_shift_flags(cpu, static_cast<uint8_t>((value >> 1) | (carry_in << 7)), value & 1);
    case Op::Asl: return set_shift_flags(cpu, static_cast<uint8_t>(value << 1), value & 0x80);
    default:  // Rol
      return set_shift_flags(cpu, static_cast<uint8_t>((value << 1) | carry_in), value & 0x80);
  }
}

}  // namespace

void set_flag(Cpu& cpu, uint8_t flag_bit, bool on) {
  cpu.ccr = static_cast<uint8_t>(on ? cpu.ccr | flag_bit : cpu.ccr & ~flag_bit);
}

bool flag(const Cpu& cpu, uint8_t flag_bit) { return (cpu.ccr & flag_bit) != 0; }

void set_nz8_v0(Cpu& cpu, uint8_t result) {
  set_flag(cpu, kFlagN, result & 0x80);
  set_flag(cpu, kFlagZ, result == 0);
  set_flag(cpu, kFlagV, false);
}

void set_nz16_v0(Cpu& cpu, uint16_t result) {
  set_flag(cpu, kFlagN, result & 0x8000);
  set_flag(cpu, kFlagZ, result == 0);
  set_flag(cpu, kFlagV, false);
}

void load_ccr(Cpu& cpu, uint8_t value) {
  const bool x_was_set = flag(cpu, kFlagX);
  cpu.ccr = value;
  if (!x_was_set) set_flag(cpu, kFlagX, false);
}

uint8_t add8(Cpu& cpu, uint8_t a, uint8_t m, bool carry_in) {
  const auto r = static_cast<uint8_t>(a + m + (carry_in ? 1 : 0));
  const unsigned carries = (a & m) | (m & ~r) | (~r & a);
  set_flag(cpu, kFlagH, carries & 0x08);
  set_flag(cpu, kFlagN, r & 0x80);
  set_flag(cpu, kFlagZ, r == 0);
  set_flag(cpu, kFlagV, ((a & m & ~r) | (~a & ~m & r)) & 0x80);
  set_flag(cpu, kFlagC, carries & 0x80);
  return r;
}

uint8_t sub8(Cpu& cpu, uint8_t a, uint8_t m, bool borrow_in) {
  const auto r = static_cast<uint8_t>(a - m - (borrow_in ? 1 : 0));
  set_flag(cpu, kFlagN, r & 0x80);
  set_flag(cpu, kFlagZ, r == 0);
  set_flag(cpu, kFlagV, ((a & ~m & ~r) | (~a & m & r)) & 0x80);
  set_flag(cpu, kFlagC, ((~a & m) | (m & r) | (r & ~a)) & 0x80);
  return r;
}

uint16_t add16(Cpu& cpu, uint16_t a, uint16_t m) {
  const auto r = static_cast<uint16_t>(a + m);
  set_flag(cpu, kFlagN, r & 0x8000);
  set_flag(cpu, kFlagZ, r == 0);
  set_flag(cpu, kFlagV, ((a & m & ~r) | (~a & ~m & r)) & 0x8000);
  set_flag(cpu, kFlagC, ((a & m) | (m & ~r) | (~r & a)) & 0x8000);
  return r;
}

uint16_t sub16(Cpu& cpu, uint16_t a, uint16_t m) {
  const auto r = static_cast<uint16_t>(a - m);
  set_flag(cpu, kFlagN, r & 0x8000);
  set_flag(cpu, kFlagZ, r == 0);
  set_flag(cpu, kFlagV, ((a & ~m & ~r) | (~a & m & r)) & 0x8000);
  set_flag(cpu, kFlagC, ((~a & m) | (m & r) | (r & ~a)) & 0x8000);
  return r;
}

uint8_t unary8(Cpu& cpu, Op op, uint8_t value) {
  switch (op) {
    case Op::Neg: return sub8(cpu, 0, value, false);
    case Op::Com: {
      const auto r = static_cast<uint8_t>(~value);
      set_nz8_v0(cpu, r);
      set_flag(cpu, kFlagC, true);
      return r;
    }
    case Op::Dec: {
      const auto r = static_cast<uint8_t>(value - 1);
      set_nz8_v0(cpu, r);
      set_flag(cpu, kFlagV, value == 0x80);
      return r;
    }
    case Op::Inc: {
      const auto r = static_cast<uint8_t>(value + 1);
      set_nz8_v0(cpu, r);
      set_flag(cpu, kFlagV, value == 0x7F);
      return r;
    }
    case Op::Tst:
    case Op::Clr: {
      const uint8_t r = op == Op::Clr ? 0 : value;
      set_nz8_v0(cpu, r);
      set_flag(cpu, kFlagC, false);
      return r;
    }
    default: return shift8(cpu, op, value);
  }
}

void shift_d(Cpu& cpu, Op op) {
  const uint16_t d = reg_d(cpu);
  const bool carry = op == Op::Lsrd ? bit(d, 0x0001) : bit(d, 0x8000);
  const auto r = static_cast<uint16_t>(op == Op::Lsrd ? d >> 1 : d << 1);
  set_reg_d(cpu, r);
  set_flag(cpu, kFlagN, r & 0x8000);
  set_flag(cpu, kFlagZ, r == 0);
  set_flag(cpu, kFlagC, carry);
  set_flag(cpu, kFlagV, bit(r, 0x8000) != carry);
}

// Adds $06 and/or $60 as the manual's DAA table prescribes; V is left unchanged (undefined).
void decimal_adjust(Cpu& cpu) {
  const uint8_t a = cpu.a;
  const unsigned low = a & 0x0F;
  const unsigned high = a >> 4;
  unsigned correction = 0;
  if (flag(cpu, kFlagH) || low > 9) correction |= 0x06;
  const bool carry = flag(cpu, kFlagC) || high > 9 || (high >= 9 && low > 9);
  if (carry) correction |= 0x60;
  cpu.a = static_cast<uint8_t>(a + correction);
  set_flag(cpu, kFlagN, cpu.a & 0x80);
  set_flag(cpu, kFlagZ, cpu.a == 0);
  set_flag(cpu, kFlagC, carry);
}

void multiply(Cpu& cpu) {
  set_reg_d(cpu, static_cast<uint16_t>(cpu.a * cpu.b));
  set_flag(cpu, kFlagC, cpu.b & 0x80);
}

// Division by zero leaves D unchanged and sets the quotient to $FFFF with C set.
void integer_divide(Cpu& cpu) {
  const uint16_t dividend = reg_d(cpu);
  const uint16_t divisor = cpu.x;
  if (divisor == 0) {
    cpu.x = 0xFFFF;
  } else {
    cpu.x = static_cast<uint16_t>(dividend / divisor);
    set_reg_d(cpu, static_cast<uint16_t>(dividend % divisor));
  }
  set_flag(cpu, kFlagZ, cpu.x == 0);
  set_flag(cpu, kFlagV, false);
  set_flag(cpu, kFlagC, divisor == 0);
}

// Overflow (divisor <= dividend, which includes divide by zero) gives quotient $FFFF, D unchanged.
void fractional_divide(Cpu& cpu) {
  const uint16_t dividend = reg_d(cpu);
  const uint16_t divisor = cpu.x;
  const bool overflow = divisor <= dividend;
  if (overflow) {
    cpu.x = 0xFFFF;
  } else {
    const uint32_t numerator = static_cast<uint32_t>(dividend) << 16;
    cpu.x = static_cast<uint16_t>(numerator / divisor);
    set_reg_d(cpu, static_cast<uint16_t>(numerator % divisor));
  }
  set_flag(cpu, kFlagZ, cpu.x == 0);
  set_flag(cpu, kFlagV, overflow);
  set_flag(cpu, kFlagC, divisor == 0);
}

bool branch_condition(const Cpu& cpu, Op op) {
  const bool n = flag(cpu, kFlagN), z = flag(cpu, kFlagZ);
  const bool v = flag(cpu, kFlagV), c = flag(cpu, kFlagC);
  switch (op) {
    case Op::Bra: return true;
    case Op::Brn: return false;
    case Op::Bhi: return !(c || z);
    case Op::Bls: return c || z;
    case Op::Bcc: return !c;
    case Op::Bcs: return c;
    case Op::Bne: return !z;
    case Op::Beq: return z;
    case Op::Bvc: return !v;
    case Op::Bvs: return v;
    case Op::Bpl: return !n;
    case Op::Bmi: return n;
    case Op::Bge: return n == v;
    case Op::Blt: return n != v;
    case Op::Bgt: return !z && n == v;
    default: return z || n != v;  // Ble
  }
}

}  // namespace hc11sim
