// hc11-sim: runs a 68HC11 program from an S-record or assembly file and reports its port writes
// and what it sent on the serial port.
//
// The program is loaded (S-records directly, anything else through the assembler library when the
// build has it), started as a subroutine with a sentinel return address on the stack, and run
// until it stops. The report goes to stdout as text or, with --json, as one JSON object; errors,
// assembler diagnostics and --trace output go to stderr.
//
// Exit status: 0 ok, 1 usage or file error, 2 assembly error, 3 illegal opcode,
// 4 halt instruction (TEST, STOP, a WAI nothing can wake; with --ports also WAI and SWI),
// 5 step limit, 6 input exhausted.
#include <fstream>
#include <iostream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "cli.h"
#include "machine.h"
#include "run.h"
#include "srec.h"

#ifdef HC11SIM_WITH_ASSEMBLER
#include "hc11asm.h"
#endif

namespace {

using namespace hc11sim;

constexpr int kExitOk = 0;
constexpr int kExitUsage = 1;
constexpr int kExitAsmError = 2;

int exit_code(RunStatus status) {
  switch (status) {
    case RunStatus::Ok: return 0;
    case RunStatus::Illegal: return 3;
    case RunStatus::Halt: return 4;
    case RunStatus::Timeout: return 5;
    case RunStatus::Input: return 6;
  }
  return kExitUsage;
}

bool read_file(const std::string& path, std::string& text) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  std::ostringstream buffer;
  buffer << in.rdbuf();
  text = buffer.str();
  return true;
}

struct Loaded {
  bool ok = false;
  bool asm_error = false;
  uint16_t entry = 0;
  std::size_t code_bytes = 0;
  std::string listing;  // of an assembled program
};

Loaded load_srecord_program(const std::string& path, const std::string& text, Machine& machine) {
  const SrecLoad load = load_srecords(text, machine.memory);
  if (!load.ok) {
    std::cerr << "hc11-sim: " << path << ": " << load.error << "\n";
    return {};
  }
  return {true, false, load.entry, load.bytes_loaded, ""};
}

Loaded assemble_program(const CliOptions& options, Machine& machine) {
#ifdef HC11SIM_WITH_ASSEMBLER
  hc11::AsmOptions asm_options;
  asm_options.include_dirs = options.include_dirs;
  const hc11::AsmResult result = hc11::assemble_file(options.program, asm_options);
  if (!result.ok) {
    std::cerr << result.diagnostics;
    Loaded failed;
    failed.asm_error = true;
    return failed;
  }
  for (std::size_t a = 0; a < machine.memory.size() && a < result.image.memory.size(); ++a) {
    machine.memory[a] = result.image.memory[a];
  }
  return {true, false, result.image.entry, result.image.code_bytes, result.listing};
#else
  (void)machine;
  std::cerr << "hc11-sim: " << options.program
            << ": this build has no assembler; give an S-record file (.s19)\n";
  return {};
#endif
}

Loaded load_program(const CliOptions& options, Machine& machine) {
  std::string text;
  if (!read_file(options.program, text)) {
    std::cerr << "hc11-sim: cannot read " << options.program << "\n";
    return {};
  }
  if (is_srecord_file_name(options.program)) {
    return load_srecord_program(options.program, text, machine);
  }
  return assemble_program(options, machine);
}

void print_report(const CliOptions& options, const Report& report) {
  // The serial text went to standard output as it was sent: the report starts a line of its own.
  const std::string* serial = report.machine ? &report.machine->chip.sci.output : nullptr;
  if (!options.json && serial && !serial->empty() && serial->back() != '\n') std::cout << '\n';
  std::cout << (options.json ? format_json(report) : format_human(report));
}

// The listing that names the routines for --profile: --listing, the assembler's own, or
// PROG.lst beside an S-record file; false when there is none.
bool profile_listing(const CliOptions& options, const Loaded& loaded, std::string& listing) {
  if (!options.listing.empty()) {
    if (read_file(options.listing, listing)) return true;
    std::cerr << "hc11-sim: cannot read listing " << options.listing << "\n";
    return false;
  }
  if (!loaded.listing.empty()) {
    listing = loaded.listing;
    return true;
  }
  const std::string& program = options.program;
  const std::size_t dot = program.find_last_of('.');
  const std::size_t slash = program.find_last_of('/');
  const std::string stem =
      dot == std::string::npos || (slash != std::string::npos && dot < slash) ? program
                                                                              : program.substr(0, dot);
  return read_file(stem + ".lst", listing);
}

ProfileReport summarise(const CliOptions& options, const Loaded& loaded, const Profile& profile) {
  std::string listing;
  if (!profile_listing(options, loaded, listing)) return summarise_profile(profile, nullptr);
  const ListingMap map = parse_listing(listing);
  return summarise_profile(profile, &map);
}

// The port windows, the register block and where the SCI sends and receives.
void configure_machine(const CliOptions& options, Machine& machine) {
  machine.out_ports = effective_out_ports(options);
  machine.in_ports = effective_in_ports(options);
  machine.inputs = options.inputs;
  if (!uses_register_block(options)) return;
  chip_reset(machine.chip, options.regs_base);
  Sci& sci = machine.chip.sci;
  if (!options.json) sci.echo = &std::cout;
  if (options.has_input_text)
    sci.input = options.input_text;
  else
    sci.input_stream = &std::cin;
}

// Parses the command line and the input file; returns false after printing an error.
bool prepare_options(int argc, char** argv, CliOptions& options) {
  const std::vector<std::string> args(argv + 1, argv + argc);
  std::string error = parse_command_line(args, options);
  if (error.empty() && !options.input_file.empty()) {
    std::string text;
    if (!read_file(options.input_file, text))
      error = "cannot read " + options.input_file;
    else
      error = parse_input_values(text, options.inputs);
  }
  if (error.empty()) return true;
  std::cerr << "hc11-sim: " << error << "\n" << usage_text();
  return false;
}

}  // namespace

int main(int argc, char** argv) {
  CliOptions options;
  if (!prepare_options(argc, argv, options)) return kExitUsage;
  if (options.help) {
    std::cout << usage_text();
    return kExitOk;
  }
  auto machine = std::make_unique<Machine>();
  const Loaded loaded = load_program(options, *machine);
  if (loaded.asm_error) {
    Report report;
    report.status = "asm-error";
    report.message = "assembly of " + options.program + " failed";
    print_report(options, report);
    return kExitAsmError;
  }
  if (!loaded.ok) return kExitUsage;

  configure_machine(options, *machine);
  if (options.reset)
    start_from_reset(*machine);
  else
    start_program(*machine, loaded.entry, options.stack_pointer);
  RunOptions run_options;
  run_options.max_steps = options.max_steps;
  run_options.trace = options.trace ? &std::cerr : nullptr;
  std::unique_ptr<Profile> profile = options.profile ? std::make_unique<Profile>() : nullptr;
  run_options.profile = profile.get();
  const RunResult result = run(*machine, run_options);
  if (machine->chip.enabled) sci_flush(*machine);
  ProfileReport profile_report;
  if (profile) profile_report = summarise(options, loaded, *profile);

  Report report;
  report.status = status_name(result.status);
  report.message = result.message;
  report.machine = machine.get();
  report.code_bytes = loaded.code_bytes;
  report.dump = options.dump;
  report.dump_range = options.dump_range;
  report.profile = profile ? &profile_report : nullptr;
  print_report(options, report);
  return exit_code(result.status);
}
