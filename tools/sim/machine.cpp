// Data bus and instruction execution for the 68HC11.
//
// step() decodes the instruction at PC with the opcode tables, gathers its operand (immediate
// value, effective address, bit mask and branch target) in one place, sets PC to the next
// instruction and then dispatches on the operation group. Flag computations follow the boolean
// formulas of the CPU reference manual so that carry, overflow and half carry match the hardware
// bit for bit.
#include "machine.h"

#include "alu.h"
#include "interrupts.h"
#include "opcodes.h"

namespace hc11sim {

// ---- Bus -------------------------------------------------------------------------------------

namespace {

// Takes the next input value, or flags exhaustion and returns 0.
bool next_input(Machine& machine, uint16_t& value) {
  if (machine.next_input >= machine.inputs.size()) {
    machine.input_exhausted = true;
    return false;
  }
  value = machine.inputs[machine.next_input++];
  return true;
}

uint16_t memory_word(const Machine& machine, uint16_t address) {
  return static_cast<uint16_t>(machine.memory[address] << 8 |
                               machine.memory[static_cast<uint16_t>(address + 1)]);
}

}  // namespace

namespace {

bool touches_chip(const Machine& machine, uint16_t address) {
  return chip_owns(machine.chip, address) ||
         chip_owns(machine.chip, static_cast<uint16_t>(address + 1));
}

// A byte into memory or a register, without logging.
void store8(Machine& machine, uint16_t address, uint8_t value) {
  if (chip_owns(machine.chip, address))
    chip_write(machine, address, value);
  else
    machine.memory[address] = value;
}

// Writes starting at a port register, or in the output window elsewhere, are logged.
bool logged(const Machine& machine, uint16_t address) {
  if (chip_owns(machine.chip, address)) return chip_is_port(machine.chip, address);
  return in_range(machine.out_ports, address);
}

}  // namespace

uint8_t read8(Machine& machine, uint16_t address) {
  if (chip_owns(machine.chip, address)) return chip_read(machine, address);
  if (!in_range(machine.in_ports, address)) return machine.memory[address];
  uint16_t value = 0;
  next_input(machine, value);
  return static_cast<uint8_t>(value);
}

uint16_t read16(Machine& machine, uint16_t address) {
  if (!in_range(machine.in_ports, address)) {
    if (!touches_chip(machine, address)) return memory_word(machine, address);
    const uint8_t high = read8(machine, address);
    return static_cast<uint16_t>(high << 8 | read8(machine, static_cast<uint16_t>(address + 1)));
  }
  uint16_t value = 0;
  next_input(machine, value);
  return value;
}

void write8(Machine& machine, uint16_t address, uint8_t value) {
  if (machine.input_exhausted) return;
  store8(machine, address, value);
  if (logged(machine, address)) machine.port_writes.push_back({address, 1, value});
}

void write16(Machine& machine, uint16_t address, uint16_t value) {
  if (machine.input_exhausted) return;
  store8(machine, address, static_cast<uint8_t>(value >> 8));
  store8(machine, static_cast<uint16_t>(address + 1), static_cast<uint8_t>(value));
  if (logged(machine, address)) machine.port_writes.push_back({address, 2, value});
}

void push16(Machine& machine, uint16_t value) {
  write16(machine, static_cast<uint16_t>(machine.cpu.sp - 1), value);
  machine.cpu.sp = static_cast<uint16_t>(machine.cpu.sp - 2);
}

void push8(Machine& machine, uint8_t value) {
  write8(machine, machine.cpu.sp, value);
  machine.cpu.sp = static_cast<uint16_t>(machine.cpu.sp - 1);
}

namespace {

uint16_t pull16(Machine& machine) {
  const uint16_t value = read16(machine, static_cast<uint16_t>(machine.cpu.sp + 1));
  machine.cpu.sp = static_cast<uint16_t>(machine.cpu.sp + 2);
  return value;
}

uint8_t pull8(Machine& machine) {
  machine.cpu.sp = static_cast<uint16_t>(machine.cpu.sp + 1);
  return read8(machine, machine.cpu.sp);
}

// ---- Operands --------------------------------------------------------------------------------

struct Instruction {
  const OpInfo* info;
  uint16_t value;    // immediate operand
  uint16_t address;  // effective address of a memory operand
  uint8_t mask;      // bit mask of BSET/BCLR/BRSET/BRCLR
  uint16_t target;   // branch target
};

uint16_t relative_target(uint16_t next_pc, uint8_t offset) {
  return static_cast<uint16_t>(next_pc + static_cast<int8_t>(offset));
}

// Operand bytes are at `at`; indexed offsets are unsigned.
Instruction gather_operand(const Machine& machine, const Decoded& decoded, uint16_t at,
                           uint16_t next_pc) {
  const Cpu& cpu = machine.cpu;
  const auto byte = [&](int i) { return machine.memory[static_cast<uint16_t>(at + i)]; };
  Instruction ins{decoded.info, 0, 0, 0, 0};
  switch (decoded.info->mode) {
    case Mode::Immediate8: ins.value = byte(0); break;
    case Mode::Immediate16: ins.value = memory_word(machine, at); break;
    case Mode::Direct: ins.address = byte(0); break;
    case Mode::Extended: ins.address = memory_word(machine, at); break;
    case Mode::IndexedX: ins.address = static_cast<uint16_t>(cpu.x + byte(0)); break;
    case Mode::IndexedY: ins.address = static_cast<uint16_t>(cpu.y + byte(0)); break;
    case Mode::Relative: ins.target = relative_target(next_pc, byte(0)); break;
    case Mode::BitDirect:
    case Mode::BitBranchDirect: ins.address = byte(0); break;
    case Mode::BitIndexedX:
    case Mode::BitBranchIndexedX: ins.address = static_cast<uint16_t>(cpu.x + byte(0)); break;
    case Mode::BitIndexedY:
    case Mode::BitBranchIndexedY: ins.address = static_cast<uint16_t>(cpu.y + byte(0)); break;
    case Mode::Illegal:
    case Mode::Inherent: break;
  }
  const Mode mode = decoded.info->mode;
  if (mode >= Mode::BitDirect) ins.mask = byte(1);
  if (mode >= Mode::BitBranchDirect) ins.target = relative_target(next_pc, byte(2));
  return ins;
}

uint8_t operand8(Machine& machine, const Instruction& ins) {
  if (ins.info->mode == Mode::Immediate8) return static_cast<uint8_t>(ins.value);
  return read8(machine, ins.address);
}

uint16_t operand16(Machine& machine, const Instruction& ins) {
  if (ins.info->mode == Mode::Immediate16) return ins.value;
  return read16(machine, ins.address);
}

// ---- Registers and flags ---------------------------------------------------------------------

uint8_t& accumulator(Cpu& cpu, Reg reg) { return reg == Reg::B ? cpu.b : cpu.a; }

uint16_t get16(const Cpu& cpu, Reg reg) {
  switch (reg) {
    case Reg::X: return cpu.x;
    case Reg::Y: return cpu.y;
    case Reg::S: return cpu.sp;
    default: return reg_d(cpu);
  }
}

void set16(Cpu& cpu, Reg reg, uint16_t value) {
  switch (reg) {
    case Reg::X: cpu.x = value; break;
    case Reg::Y: cpu.y = value; break;
    case Reg::S: cpu.sp = value; break;
    default: set_reg_d(cpu, value); break;
  }
}

}  // namespace

// ---- Execution by operation group ------------------------------------------------------------

namespace {

void exec_accumulator(Machine& machine, const Instruction& ins) {
  Cpu& cpu = machine.cpu;
  uint8_t& acc = accumulator(cpu, ins.info->reg);
  if (ins.info->op == Op::St8) {
    write8(machine, ins.address, acc);
    set_nz8_v0(cpu, acc);
    return;
  }
  const uint8_t m = operand8(machine, ins);
  switch (ins.info->op) {
    case Op::Ld8:
      acc = m;
      set_nz8_v0(cpu, acc);
      break;
    case Op::Add8: acc = add8(cpu, acc, m, false); break;
    case Op::Adc8: acc = add8(cpu, acc, m, flag(cpu, kFlagC)); break;
    case Op::Sub8: acc = sub8(cpu, acc, m, false); break;
    case Op::Sbc8: acc = sub8(cpu, acc, m, flag(cpu, kFlagC)); break;
    case Op::Cmp8: sub8(cpu, acc, m, false); break;
    case Op::And8:
      acc &= m;
      set_nz8_v0(cpu, acc);
      break;
    case Op::Bit8: set_nz8_v0(cpu, static_cast<uint8_t>(acc & m)); break;
    case Op::Eor8:
      acc ^= m;
      set_nz8_v0(cpu, acc);
      break;
    default:  // Or8
      acc |= m;
      set_nz8_v0(cpu, acc);
      break;
  }
}

void exec_word(Machine& machine, const Instruction& ins) {
  Cpu& cpu = machine.cpu;
  const Reg reg = ins.info->reg;
  const uint16_t value = get16(cpu, reg);
  if (ins.info->op == Op::St16) {
    write16(machine, ins.address, value);
    set_nz16_v0(cpu, value);
    return;
  }
  const uint16_t m = operand16(machine, ins);
  switch (ins.info->op) {
    case Op::Ld16:
      set16(cpu, reg, m);
      set_nz16_v0(cpu, m);
      break;
    case Op::Add16: set16(cpu, reg, add16(cpu, value, m)); break;
    case Op::Sub16: set16(cpu, reg, sub16(cpu, value, m)); break;
    default: sub16(cpu, value, m); break;  // Cmp16
  }
}

// CLR does not read its operand and TST does not write it back.
void exec_unary(Machine& machine, const Instruction& ins) {
  const Op op = ins.info->op;
  if (ins.info->reg != Reg::None) {
    uint8_t& acc = accumulator(machine.cpu, ins.info->reg);
    acc = unary8(machine.cpu, op, acc);
    return;
  }
  const uint8_t value = op == Op::Clr ? 0 : read8(machine, ins.address);
  const uint8_t result = unary8(machine.cpu, op, value);
  if (op != Op::Tst) write8(machine, ins.address, result);
}

void exec_flow(Machine& machine, const Instruction& ins) {
  Cpu& cpu = machine.cpu;
  const Op op = ins.info->op;
  switch (op) {
    case Op::Bsr:
      push16(machine, cpu.pc);
      cpu.pc = ins.target;
      break;
    case Op::Jmp: cpu.pc = ins.address; break;
    case Op::Jsr:
      push16(machine, cpu.pc);
      cpu.pc = ins.address;
      break;
    case Op::Rts: cpu.pc = pull16(machine); break;
    case Op::Rti:
      load_ccr(cpu, pull8(machine));
      cpu.b = pull8(machine);
      cpu.a = pull8(machine);
      cpu.x = pull16(machine);
      cpu.y = pull16(machine);
      cpu.pc = pull16(machine);
      break;
    default:
      if (branch_condition(cpu, op)) cpu.pc = ins.target;
      break;
  }
}

void exec_bits(Machine& machine, const Instruction& ins) {
  const uint8_t value = read8(machine, ins.address);
  switch (ins.info->op) {
    case Op::Bset:
    case Op::Bclr: {
      const bool set = ins.info->op == Op::Bset;
      const auto result = static_cast<uint8_t>(set ? value | ins.mask : value & ~ins.mask);
      write8(machine, ins.address, result);
      set_nz8_v0(machine.cpu, result);
      break;
    }
    case Op::Brset:
      if ((~value & ins.mask) == 0) machine.cpu.pc = ins.target;
      break;
    default:  // Brclr
      if ((value & ins.mask) == 0) machine.cpu.pc = ins.target;
      break;
  }
}

void exec_push_pull(Machine& machine, Op op, Reg reg) {
  Cpu& cpu = machine.cpu;
  const bool wide = reg == Reg::X || reg == Reg::Y;
  if (op == Op::Psh) {
    if (wide)
      push16(machine, get16(cpu, reg));
    else
      push8(machine, accumulator(cpu, reg));
  } else if (wide) {
    set16(cpu, reg, pull16(machine));
  } else {
    accumulator(cpu, reg) = pull8(machine);
  }
}

// Stack pointer and index register transfers; reg names X or Y.
void exec_index(Machine& machine, const Instruction& ins) {
  Cpu& cpu = machine.cpu;
  const Reg reg = ins.info->reg;
  const uint16_t index = get16(cpu, reg);
  switch (ins.info->op) {
    case Op::Ins: ++cpu.sp; break;
    case Op::Des: --cpu.sp; break;
    case Op::Tsx: set16(cpu, reg, static_cast<uint16_t>(cpu.sp + 1)); break;
    case Op::Txs: cpu.sp = static_cast<uint16_t>(index - 1); break;
    case Op::Inx:
    case Op::Dex: {
      const auto result = static_cast<uint16_t>(ins.info->op == Op::Inx ? index + 1 : index - 1);
      set16(cpu, reg, result);
      set_flag(cpu, kFlagZ, result == 0);
      break;
    }
    case Op::Abx: set16(cpu, reg, static_cast<uint16_t>(index + cpu.b)); break;
    case Op::Xgd:
      set16(cpu, reg, reg_d(cpu));
      set_reg_d(cpu, index);
      break;
    default: exec_push_pull(machine, ins.info->op, reg); break;
  }
}

void exec_inherent(Cpu& cpu, Op op) {
  switch (op) {
    case Op::Idiv: integer_divide(cpu); break;
    case Op::Fdiv: fractional_divide(cpu); break;
    case Op::Lsrd:
    case Op::Asld: shift_d(cpu, op); break;
    case Op::Tap: load_ccr(cpu, cpu.a); break;
    case Op::Tpa: cpu.a = cpu.ccr; break;
    case Op::Clv: set_flag(cpu, kFlagV, false); break;
    case Op::Sev: set_flag(cpu, kFlagV, true); break;
    case Op::Clc: set_flag(cpu, kFlagC, false); break;
    case Op::Sec: set_flag(cpu, kFlagC, true); break;
    case Op::Cli: set_flag(cpu, kFlagI, false); break;
    case Op::Sei: set_flag(cpu, kFlagI, true); break;
    case Op::Sba: cpu.a = sub8(cpu, cpu.a, cpu.b, false); break;
    case Op::Cba: sub8(cpu, cpu.a, cpu.b, false); break;
    case Op::Tab:
      cpu.b = cpu.a;
      set_nz8_v0(cpu, cpu.b);
      break;
    case Op::Tba:
      cpu.a = cpu.b;
      set_nz8_v0(cpu, cpu.a);
      break;
    case Op::Daa: decimal_adjust(cpu); break;
    case Op::Aba: cpu.a = add8(cpu, cpu.a, cpu.b, false); break;
    case Op::Mul: multiply(cpu); break;
    default: break;  // Nop
  }
}

void execute(Machine& machine, const Instruction& ins) {
  const Op op = ins.info->op;
  if (op <= Op::Or8)
    exec_accumulator(machine, ins);
  else if (op <= Op::Cmp16)
    exec_word(machine, ins);
  else if (op <= Op::Clr)
    exec_unary(machine, ins);
  else if (op <= Op::Rti)
    exec_flow(machine, ins);
  else if (op <= Op::Brclr)
    exec_bits(machine, ins);
  else if (op <= Op::Xgd)
    exec_index(machine, ins);
  else
    exec_inherent(machine.cpu, op);
}

}  // namespace

namespace {

// SWI, WAI and STOP on the chip; false when the instruction stops the run instead (STOP with
// S clear stops the clock, and nothing here restarts it).
bool exec_chip_halt_group(Machine& machine, Op op) {
  switch (op) {
    case Op::Swi: software_interrupt(machine); return true;
    case Op::Wai: wait_for_interrupt(machine); return true;
    case Op::Stop: return (machine.cpu.ccr & kFlagS) != 0;  // disabled: a no-op
    default: return false;
  }
}

void count_instruction(Machine& machine, uint8_t cycles) {
  machine.cycles += cycles;
  ++machine.instructions;
  if (machine.chip.enabled) chip_advance(machine, cycles);
}

}  // namespace

StepResult step(Machine& machine) {
  machine.input_exhausted = false;
  if (machine.chip.enabled) {
    const InterruptStep interrupt = service_interrupts(machine);
    if (interrupt == InterruptStep::Stuck) return StepResult::Halt;
    if (interrupt != InterruptStep::None) return StepResult::Executed;
  }
  const Cpu saved = machine.cpu;
  const uint16_t pc = machine.cpu.pc;
  const Decoded decoded = decode(machine.memory[pc], machine.memory[static_cast<uint16_t>(pc + 1)]);
  const Op op = decoded.info->op;
  if (op == Op::Illegal) return StepResult::Illegal;
  const auto next_pc = static_cast<uint16_t>(pc + decoded.length);
  if (op >= Op::Test) {
    if (!machine.chip.enabled) return StepResult::Halt;
    machine.cpu.pc = next_pc;
    if (!exec_chip_halt_group(machine, op)) {
      machine.cpu = saved;
      return StepResult::Halt;
    }
    count_instruction(machine, decoded.info->cycles);
    return StepResult::Executed;
  }
  const Instruction ins = gather_operand(
      machine, decoded, static_cast<uint16_t>(pc + decoded.prefix_length + 1), next_pc);
  machine.cpu.pc = next_pc;
  execute(machine, ins);
  if (machine.input_exhausted) {
    machine.cpu = saved;
    return StepResult::InputExhausted;
  }
  count_instruction(machine, decoded.info->cycles);
  return StepResult::Executed;
}

}  // namespace hc11sim
