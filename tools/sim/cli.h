// Command-line handling of hc11-sim: option parsing, input value lists and the result report
// (human text or one JSON object). Kept apart from main() so that the parsing and the output
// format can be unit tested without running the executable.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "machine.h"
#include "profile.h"
#include "run.h"

namespace hc11sim {

struct CliOptions {
  uint16_t stack_pointer = kDefaultStackPointer;
  // The invented port windows replace the register block with --ports, or with --out-ports or
  // --in-ports when --regs is not given; beside the block they apply outside it.
  bool ports = false;
  bool regs_given = false;
  uint16_t regs_base = kDefaultRegisterBase;  // --regs
  AddressRange out_ports;
  AddressRange in_ports;
  bool out_ports_given = false;
  bool in_ports_given = false;
  bool has_input_text = false;
  std::string input_text;  // --input-text: bytes for the SCI receiver (else standard input)
  std::vector<uint16_t> inputs;  // from --input, in order
  std::string input_file;        // --input-file, read by main and appended to inputs
  uint64_t max_steps = kDefaultMaxSteps;
  bool trace = false;
  bool reset = false;  // --reset: start at the reset vector's address, as the chip does
  bool profile = false;  // --profile
  std::string listing;   // --listing: the listing that names routines for the profile
  bool json = false;
  bool help = false;
  bool dump = false;
  AddressRange dump_range;
  std::vector<std::string> include_dirs;
  std::string program;
};

// Parses the arguments after the program name; returns "" on success or an error message.
std::string parse_command_line(const std::vector<std::string>& args, CliOptions& options);

// Whether the run uses the register block, and the windows it then uses.
bool uses_register_block(const CliOptions& options);
AddressRange effective_out_ports(const CliOptions& options);
AddressRange effective_in_ports(const CliOptions& options);

// Parses values separated by commas and/or whitespace: decimal (-32768..65535), 0x or $ hex.
std::string parse_input_values(const std::string& text, std::vector<uint16_t>& values);

std::string usage_text();

struct Report {
  std::string status;  // "ok", "halt", "illegal", "timeout", "input" or "asm-error"
  std::string message;
  const Machine* machine = nullptr;  // null when nothing ran (asm-error)
  std::size_t code_bytes = 0;
  bool dump = false;
  AddressRange dump_range;
  const ProfileReport* profile = nullptr;  // with --profile
};

// One line holding one JSON object, numbers in decimal:
//   {"status": S, "ports": [[address, width, value], ...], "cycles": N, "instructions": N,
//    "code_bytes": N, "message": TEXT, "pc": N, "registers": {"a", "b", "x", "y", "sp", "ccr"},
//    "memory": {"start": N, "bytes": [...]}, "serial": TEXT}
// "pc" and "registers" are left out when nothing ran, "memory" unless a dump range was given,
// "serial" (the bytes the SCI sent) unless the register block was in use, "profile" (see
// profile.h) unless --profile was given.
std::string format_json(const Report& report);

// "OUT $hhhh = value (width)" per port write, then status, cycles, instructions, code bytes and
// the dump as hex lines of up to 16 bytes.
std::string format_human(const Report& report);

}  // namespace hc11sim
