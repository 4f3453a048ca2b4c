// Run loop with the stop conditions described in run.h; tracing formats each instruction before
// it executes (its bytes may be changed by the instruction itself) and prints it with the
// registers after.
#include "run.h"

#include <ostream>
#include <sstream>

#include "disasm.h"
#include "interrupts.h"
#include "opcodes.h"

namespace hc11sim {
namespace {

std::string hex4(uint16_t value) {
  std::ostringstream out;
  out << '$' << std::hex << std::uppercase;
  out.width(4);
  out.fill('0');
  out << value;
  return out.str();
}

RunResult stop_result(const Machine& machine, RunStatus status, uint64_t max_steps) {
  const uint16_t pc = machine.cpu.pc;
  const Decoded decoded = decode(machine.memory[pc], machine.memory[static_cast<uint16_t>(pc + 1)]);
  RunResult result{status, pc, ""};
  switch (status) {
    case RunStatus::Ok: result.message = "returned to the sentinel address"; break;
    case RunStatus::Halt:
      if (machine.waiting) {
        result.message = "WAI at " + hex4(static_cast<uint16_t>(pc - 1)) +
                         " waits for an interrupt that cannot come";
        break;
      }
      result.message =
          std::string("halt instruction ") + decoded.info->mnemonic + " at " + hex4(pc);
      break;
    case RunStatus::Illegal:
      result.message =
          "illegal opcode " + format_bytes(machine.memory, pc, decoded.length) + " at " + hex4(pc);
      break;
    case RunStatus::Timeout:
      result.message = "step limit of " + std::to_string(max_steps) + " reached at " + hex4(pc);
      break;
    case RunStatus::Input: result.message = "input exhausted by the read at " + hex4(pc); break;
  }
  return result;
}

}  // namespace

void start_program(Machine& machine, uint16_t entry, uint16_t stack_pointer) {
  // Written straight to memory: the sentinel is not a program write and must not reach the port
  // log.
  machine.memory[stack_pointer] = static_cast<uint8_t>(kSentinelAddress);
  machine.memory[static_cast<uint16_t>(stack_pointer - 1)] =
      static_cast<uint8_t>(kSentinelAddress >> 8);
  machine.cpu.sp = static_cast<uint16_t>(stack_pointer - 2);
  machine.cpu.pc = entry;
}

void start_from_reset(Machine& machine) {
  machine.cpu.pc = static_cast<uint16_t>(machine.memory[kSentinelAddress] << 8 |
                                         machine.memory[kSentinelAddress + 1]);
}

RunResult run(Machine& machine, const RunOptions& options) {
  for (uint64_t steps = 0;; ++steps) {
    if (machine.cpu.pc == kSentinelAddress) return stop_result(machine, RunStatus::Ok, 0);
    if (steps >= options.max_steps) {
      return stop_result(machine, RunStatus::Timeout, options.max_steps);
    }
    const uint16_t pc = machine.cpu.pc;
    const bool interrupt = machine.chip.enabled && (machine.waiting || pending_vector(machine));
    const std::string text =
        !options.trace ? std::string() : interrupt ? "(interrupt)" : disassemble(machine.memory, pc);
    const uint64_t cycles = machine.cycles, instructions = machine.instructions;
    switch (step(machine)) {
      case StepResult::Executed:
        if (options.profile)
          profile_step(*options.profile, pc, machine.cycles - cycles,
                       machine.instructions - instructions);
        break;
      case StepResult::Illegal: return stop_result(machine, RunStatus::Illegal, 0);
      case StepResult::Halt: return stop_result(machine, RunStatus::Halt, 0);
      case StepResult::InputExhausted: return stop_result(machine, RunStatus::Input, 0);
    }
    if (options.trace) *options.trace << trace_line(pc, text, machine.cpu) << '\n';
  }
}

const char* status_name(RunStatus status) {
  switch (status) {
    case RunStatus::Ok: return "ok";
    case RunStatus::Halt: return "halt";
    case RunStatus::Illegal: return "illegal";
    case RunStatus::Timeout: return "timeout";
    case RunStatus::Input: return "input";
  }
  return "?";
}

}  // namespace hc11sim
