// libFuzzer target: the simulator on the input as a memory image.
//
// The bytes are loaded at the usual code origin $2000 and started there like
// a compiled program (stack at the default top, sentinel return address),
// with three port input values, and run for a small number of steps. When
// the first byte is odd every step is also traced, which runs the
// disassembler over whatever the program executes. Each input runs twice:
// with the port windows, and on the register block (timer, SCI with three
// bytes to receive, interrupts through whatever the vectors hold), with the
// profiler counting when bit 1 of the first byte is set. Checks: the run stops by itself within the step limit,
// and a run that ended "ok" is at the sentinel.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <sstream>

#include "machine.h"
#include "run.h"

namespace {

constexpr std::uint16_t LOAD_ORIGIN = 0x2000;
constexpr std::uint64_t STEP_LIMIT = 4000;
constexpr std::uint64_t TRACED_STEP_LIMIT = 500;

[[noreturn]] void fail(const char* what) {
  std::fprintf(stderr, "fuzz_sim: %s\n", what);
  std::abort();
}

void run_once(const std::uint8_t* data, std::size_t size, bool on_chip) {
  auto machine = std::make_unique<hc11sim::Machine>();
  if (size > 0) std::memcpy(machine->memory.data() + LOAD_ORIGIN, data, size);
  machine->inputs = {0x0001, 0x8000, 0xFFFF};
  if (on_chip) {
    hc11sim::chip_reset(machine->chip, hc11sim::kDefaultRegisterBase);
    machine->chip.sci.input = "ab\n";
    machine->in_ports = machine->out_ports = hc11sim::kNoAddresses;
  }
  hc11sim::start_program(*machine, LOAD_ORIGIN, hc11sim::kDefaultStackPointer);
  const bool traced = size > 0 && (data[0] & 1) != 0;
  std::ostringstream trace;
  hc11sim::RunOptions options;
  options.max_steps = traced ? TRACED_STEP_LIMIT : STEP_LIMIT;
  options.trace = traced ? &trace : nullptr;
  // The profile's tables are large: counted only for inputs whose first byte has bit 1 set.
  const bool profiled = on_chip && size > 0 && (data[0] & 2) != 0;
  std::unique_ptr<hc11sim::Profile> profile = profiled ? std::make_unique<hc11sim::Profile>() : nullptr;
  options.profile = profile.get();
  const hc11sim::RunResult result = hc11sim::run(*machine, options);
  if (machine->instructions > options.max_steps) fail("more instructions than the step limit");
  if (result.status == hc11sim::RunStatus::Ok && result.pc != hc11sim::kSentinelAddress) {
    fail("an ok run that did not end at the sentinel");
  }
  if (result.message.empty()) fail("a run without a stop message");
  if (on_chip) hc11sim::sci_flush(*machine);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::size_t room = 0x10000 - LOAD_ORIGIN;
  if (size > room) size = room;
  run_once(data, size, false);
  run_once(data, size, true);
  return 0;
}
