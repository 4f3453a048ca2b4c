// Run control: starting a program and stepping it until it stops.
//
// A program is started like a subroutine: the stack pointer is set, a sentinel return address is
// pushed, and PC is set to the entry. The run ends with status "ok" as soon as PC reaches the
// sentinel (the program's final RTS), or with a distinct status on an illegal opcode, a halt
// instruction (TEST, STOP; WAI and SWI without the register block; a WAI that nothing can wake),
// the step limit, or a port read with no input left. Illegal and halt instructions are not
// executed: they leave PC at their own address and add no cycles.
#pragma once

#include <cstdint>
#include <iosfwd>
#include <string>

#include "machine.h"
#include "profile.h"

namespace hc11sim {

// Return address pushed before the run; $FFFE holds the reset vector, never code.
constexpr uint16_t kSentinelAddress = 0xFFFE;
// Default stack top: the top of the lower 32 KiB, clear of the $00F0-$00FF pseudo-registers.
constexpr uint16_t kDefaultStackPointer = 0x7FFF;
constexpr uint64_t kDefaultMaxSteps = 10'000'000;

enum class RunStatus { Ok, Halt, Illegal, Timeout, Input };

struct RunOptions {
  uint64_t max_steps = kDefaultMaxSteps;
  std::ostream* trace = nullptr;  // one line per executed instruction when set
  Profile* profile = nullptr;     // counts cycles and instructions per address when set
};

struct RunResult {
  RunStatus status = RunStatus::Ok;
  uint16_t pc = 0;      // where the run stopped
  std::string message;  // human description of why it stopped
};

// Sets SP, pushes the sentinel return address and sets PC to the entry.
void start_program(Machine& machine, uint16_t entry, uint16_t stack_pointer);

// As after reset: PC from the reset vector at $FFFE, nothing pushed (the program sets SP; a
// final RTS then returns to wherever the stack points).
void start_from_reset(Machine& machine);

// Steps the machine until it stops.
RunResult run(Machine& machine, const RunOptions& options);

// "ok", "halt", "illegal", "timeout" or "input".
const char* status_name(RunStatus status);

}  // namespace hc11sim
