// Option parsing and report formatting for hc11-sim; see cli.h. Options take their value either as
// the next argument or after '=' ("--sp 7000" or "--sp=7000"); -I also accepts "-Idir".
#include "cli.h"

#include <cctype>
#include <cstdio>
#include <cstdlib>

namespace hc11sim {
namespace {

// Parses an unsigned number of the given base in full; false on any stray character or overflow.
bool parse_unsigned(const std::string& text, int base, uint64_t limit, uint64_t& value) {
  if (text.empty() || text.size() > 20) return false;
  for (char c : text) {
    if (base == 16 ? !std::isxdigit(static_cast<unsigned char>(c))
                   : !std::isdigit(static_cast<unsigned char>(c))) {
      return false;
    }
  }
  value = std::strtoull(text.c_str(), nullptr, base);
  return value <= limit;
}

// Hex address with optional "$" or "0x" prefix.
bool parse_hex_address(std::string text, uint16_t& address) {
  if (!text.empty() && text[0] == '$')
    text.erase(0, 1);
  else if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X'))
    text.erase(0, 2);
  uint64_t value = 0;
  if (!parse_unsigned(text, 16, 0xFFFF, value)) return false;
  address = static_cast<uint16_t>(value);
  return true;
}

bool parse_range(const std::string& text, AddressRange& range) {
  const auto dash = text.find('-');
  if (dash == std::string::npos) return false;
  return parse_hex_address(text.substr(0, dash), range.low) &&
         parse_hex_address(text.substr(dash + 1), range.high) && range.low <= range.high;
}

bool parse_input_value(const std::string& token, uint16_t& value) {
  uint64_t magnitude = 0;
  if (token.size() > 2 && token[0] == '0' && (token[1] == 'x' || token[1] == 'X')) {
    if (!parse_unsigned(token.substr(2), 16, 0xFFFF, magnitude)) return false;
  } else if (token.size() > 1 && token[0] == '$') {
    if (!parse_unsigned(token.substr(1), 16, 0xFFFF, magnitude)) return false;
  } else if (token[0] == '-') {
    if (!parse_unsigned(token.substr(1), 10, 0x8000, magnitude)) return false;
    magnitude = (0x10000 - magnitude) & 0xFFFF;
  } else if (!parse_unsigned(token, 10, 0xFFFF, magnitude)) {
    return false;
  }
  value = static_cast<uint16_t>(magnitude);
  return true;
}

// Applies one option that takes a value; returns an error message or "".
std::string apply_option(const std::string& name, const std::string& value, CliOptions& options) {
  uint64_t number = 0;
  if (name == "--sp") {
    if (!parse_hex_address(value, options.stack_pointer)) return "bad --sp address: " + value;
  } else if (name == "--regs") {
    if (!parse_hex_address(value, options.regs_base) || (options.regs_base & 0x0FFF) != 0)
      return "bad --regs address (want a multiple of 1000 in hex): " + value;
    options.regs_given = true;
  } else if (name == "--listing") {
    options.listing = value;
  } else if (name == "--input-text") {
    options.input_text = value;
    options.has_input_text = true;
  } else if (name == "--out-ports" || name == "--in-ports" || name == "--dump") {
    AddressRange& range = name == "--out-ports"  ? options.out_ports
                          : name == "--in-ports" ? options.in_ports
                                                 : options.dump_range;
    if (!parse_range(value, range)) return "bad " + name + " range (want LO-HI in hex): " + value;
    if (name == "--dump") options.dump = true;
    if (name == "--out-ports") options.out_ports_given = true;
    if (name == "--in-ports") options.in_ports_given = true;
  } else if (name == "--input") {
    return parse_input_values(value, options.inputs);
  } else if (name == "--input-file") {
    options.input_file = value;
  } else if (name == "--max-steps") {
    if (!parse_unsigned(value, 10, UINT64_MAX, number)) return "bad --max-steps count: " + value;
    options.max_steps = number;
  } else {
    options.include_dirs.push_back(value);  // -I
  }
  return "";
}

bool takes_value(const std::string& name) {
  for (const char* option : {"--sp", "--regs", "--input-text", "--listing", "--out-ports", "--in-ports", "--input", "--input-file",
                             "--max-steps", "--dump", "-I"}) {
    if (name == option) return true;
  }
  return false;
}

// With `raw_bytes` every byte is one character (bytes from $80 up as \u0080-\u00ff), so that
// any byte the program sent survives as valid JSON.
std::string json_escape(const std::string& text, bool raw_bytes = false) {
  std::string out;
  for (char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    if (c == '"' || c == '\\') {
      out += '\\';
      out += c;
    } else if (byte < 0x20 || (raw_bytes && byte >= 0x80)) {
      char buffer[8];
      std::snprintf(buffer, sizeof buffer, "\\u%04x", byte);
      out += buffer;
    } else {
      out += c;
    }
  }
  return out;
}

std::string hex(unsigned value, int digits) {
  char buffer[8];
  std::snprintf(buffer, sizeof buffer, "%0*X", digits, value);
  return buffer;
}

}  // namespace

std::string parse_command_line(const std::vector<std::string>& args, CliOptions& options) {
  for (std::size_t i = 0; i < args.size(); ++i) {
    std::string name = args[i];
    std::string value;
    bool has_value = false;
    const auto equals = name.find('=');
    if (name.rfind("--", 0) == 0 && equals != std::string::npos) {
      value = name.substr(equals + 1);
      name.erase(equals);
      has_value = true;
    } else if (name.rfind("-I", 0) == 0 && name.size() > 2) {
      value = name.substr(2);
      name = "-I";
      has_value = true;
    }
    if (name == "--trace" || name == "--json" || name == "--help" || name == "-h" ||
        name == "--ports" || name == "--profile" || name == "--reset") {
      if (has_value) return name + " takes no value";
      if (name == "--trace")
        options.trace = true;
      else if (name == "--reset")
        options.reset = true;
      else if (name == "--ports")
        options.ports = true;
      else if (name == "--profile")
        options.profile = true;
      else if (name == "--json")
        options.json = true;
      else
        options.help = true;
    } else if (takes_value(name)) {
      if (!has_value && i + 1 >= args.size()) return name + " needs a value";
      const std::string error = apply_option(name, has_value ? value : args[++i], options);
      if (!error.empty()) return error;
    } else if (!name.empty() && name[0] == '-') {
      return "unknown option " + name;
    } else if (!options.program.empty()) {
      return "more than one program file given";
    } else {
      options.program = name;
    }
  }
  if (options.program.empty() && !options.help) return "no program file given";
  if (options.ports && options.regs_given) return "--ports and --regs exclude each other";
  return "";
}

bool uses_register_block(const CliOptions& options) {
  if (options.ports) return false;
  return options.regs_given || !(options.out_ports_given || options.in_ports_given);
}

AddressRange effective_out_ports(const CliOptions& options) {
  if (uses_register_block(options) && !options.out_ports_given) return kNoAddresses;
  return options.out_ports;
}

AddressRange effective_in_ports(const CliOptions& options) {
  if (uses_register_block(options) && !options.in_ports_given) return kNoAddresses;
  return options.in_ports;
}

std::string parse_input_values(const std::string& text, std::vector<uint16_t>& values) {
  std::string token;
  for (std::size_t i = 0; i <= text.size(); ++i) {
    const char c = i < text.size() ? text[i] : ' ';
    if (c != ',' && !std::isspace(static_cast<unsigned char>(c))) {
      token += c;
      continue;
    }
    if (token.empty()) continue;
    uint16_t value = 0;
    if (!parse_input_value(token, value)) return "bad input value: " + token;
    values.push_back(value);
    token.clear();
  }
  return "";
}

std::string usage_text() {
  return "usage: hc11-sim [--sp HEX] [--regs HEX | --ports] [--out-ports LO-HI] [--in-ports LO-HI]\n"
         "                [--input v1,v2,...] [--input-file F] [--input-text TEXT] [--max-steps N]\n"
         "                [--reset] [--trace] [--json] [--dump LO-HI] [--profile [--listing F]]\n"
         "                [-I DIR]... PROG.s19|PROG.asm\n"
         "\n"
         "Runs a 68HC11 program: S-record files (.s19 .s28 .s37 .srec .mot) are loaded, any other\n"
         "file is assembled (with the -I include directories). The program starts at its entry\n"
         "address as a subroutine: the sentinel return address $FFFE is pushed, and its final RTS\n"
         "back to $FFFE ends the run.\n"
         "\n"
         "The chip's 64 registers sit at $1000 as after reset: writes to ports A, B, C and D are\n"
         "logged, TCNT counts E cycles, the SCI sends to standard output (with --json, to\n"
         "\"serial\") and receives --input-text or standard input, and the timer, real-time and SCI\n"
         "interrupts, SWI and WAI go through the vectors at $FFC0-$FFFF of the loaded image.\n"
         "\n"
         "  --sp HEX         initial stack pointer before the sentinel push (default 7FFF)\n"
         "  --regs HEX       put the register block at this multiple of $1000 (as INIT does)\n"
         "  --ports          no register block: the invented port windows below instead, and\n"
         "                   STOP, WAI and SWI stop the run (also implied by --out-ports or\n"
         "                   --in-ports without --regs)\n"
         "  --out-ports L-H  writes into this hex window are logged (default 1000-10FF)\n"
         "  --in-ports L-H   reads from this hex window take input values (default 1000-10FF)\n"
         "  --input LIST     input values: decimal, -32768..65535, or 0x/$ hex, comma separated\n"
         "  --input-file F   more input values, separated by whitespace or commas\n"
         "  --input-text T   the bytes the SCI receives (default: standard input)\n"
         "  --max-steps N    stop after N instructions (default 10000000)\n"
         "  --reset          start as the chip does after reset: at the address in the reset\n"
         "                   vector $FFFE, nothing pushed, SP left for the program to set\n"
         "  --trace          print every executed instruction and the registers to stderr\n"
         "  --json           print one JSON object instead of the text report\n"
         "  --dump L-H       include the final memory bytes of this hex range\n"
         "  --profile        cycles and instructions per routine (the labels of the listing) and\n"
         "                   per source line quoted by tav11 -L, most cycles first\n"
         "  --listing F      the hc11-asm listing for --profile (default: PROG.lst beside an\n"
         "                   S-record file; an assembled PROG.asm brings its own)\n"
         "  -I DIR           include directory for assembling\n"
         "\n"
         "Exit status: 0 ok, 1 usage or file error, 2 assembly error, 3 illegal opcode,\n"
         "4 halt instruction (TEST, STOP, a WAI nothing can wake; STOP WAI SWI with --ports),\n"
         "5 step limit, 6 input exhausted.\n";
}

std::string format_json(const Report& report) {
  std::string out = "{\"status\": \"" + report.status + "\", \"ports\": [";
  const Machine* m = report.machine;
  if (m) {
    for (std::size_t i = 0; i < m->port_writes.size(); ++i) {
      const PortWrite& w = m->port_writes[i];
      out += (i ? ", [" : "[") + std::to_string(w.address) + ", " + std::to_string(w.width) + ", " +
             std::to_string(w.value) + "]";
    }
  }
  out += "], \"cycles\": " + std::to_string(m ? m->cycles : 0);
  out += ", \"instructions\": " + std::to_string(m ? m->instructions : 0);
  out += ", \"code_bytes\": " + std::to_string(report.code_bytes);
  out += ", \"message\": \"" + json_escape(report.message) + "\"";
  if (m) {
    const Cpu& c = m->cpu;
    out += ", \"pc\": " + std::to_string(c.pc) + ", \"registers\": {\"a\": " + std::to_string(c.a) +
           ", \"b\": " + std::to_string(c.b) + ", \"x\": " + std::to_string(c.x) +
           ", \"y\": " + std::to_string(c.y) + ", \"sp\": " + std::to_string(c.sp) +
           ", \"ccr\": " + std::to_string(c.ccr) + "}";
  }
  if (m && report.dump) {
    out += ", \"memory\": {\"start\": " + std::to_string(report.dump_range.low) + ", \"bytes\": [";
    for (unsigned a = report.dump_range.low; a <= report.dump_range.high; ++a) {
      out += (a == report.dump_range.low ? "" : ", ") + std::to_string(m->memory[a]);
    }
    out += "]}";
  }
  if (m && m->chip.enabled) out += ", \"serial\": \"" + json_escape(m->chip.sci.output, true) + "\"";
  if (report.profile) out += ", " + format_profile_json(*report.profile);
  return out + "}\n";
}

std::string format_human(const Report& report) {
  std::string out;
  const Machine* m = report.machine;
  if (m) {
    for (const PortWrite& w : m->port_writes) {
      out += "OUT $" + hex(w.address, 4) + " = " + std::to_string(w.value) + " (" +
             std::to_string(w.width) + ")\n";
    }
  }
  out += "status: " + report.status + " (" + report.message + ")\n";
  out += "cycles: " + std::to_string(m ? m->cycles : 0) + "\n";
  out += "instructions: " + std::to_string(m ? m->instructions : 0) + "\n";
  out += "code bytes: " + std::to_string(report.code_bytes) + "\n";
  if (m && report.dump) {
    for (unsigned a = report.dump_range.low; a <= report.dump_range.high; ++a) {
      const bool line_start = a == report.dump_range.low || a % 16 == 0;
      if (line_start) out += (a == report.dump_range.low ? "$" : "\n$") + hex(a, 4) + ":";
      out += " " + hex(m->memory[a], 2);
    }
    out += "\n";
  }
  if (report.profile) out += format_profile_human(*report.profile);
  return out;
}

}  // namespace hc11sim
