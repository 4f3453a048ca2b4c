// libFuzzer target: one whole compilation of the input, in-process.
//
// The first byte holds the switches (bit 0: -O, bit 1: -S:1FF, bit 2: -B:0,
// bit 3: -D:0000, bit 4: -O2),
// the remaining bytes are the Pascal source. The compilation runs through
// tav::compile_source, so the output file and both message streams go to
// memory. Besides the sanitizers, the target checks what every compilation
// must keep: status 0 or 1, the header line first in the output, a
// "line N: ..." line on the error stream after a failure, a compiled program
// ending with its RTS and END lines (firmware: its stay loop, reset vector
// and END), no expression node left allocated, and
// the same result when the same source is compiled again (no state leaks
// from one compilation into the next).
#include <cctype>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "driver/driver.h"
#include "expr/tree.h"

namespace {

constexpr std::uint8_t SWITCH_OPTIMISE = 0x01;
constexpr std::uint8_t SWITCH_STACK = 0x02;
constexpr std::uint8_t SWITCH_ORIGIN_ZERO = 0x04;
constexpr std::uint8_t SWITCH_DATA_IN_RAM = 0x08;
constexpr std::uint8_t SWITCH_OPTIMISE_2 = 0x10;  // -O2 (over bit 0)
constexpr std::uint16_t NOT_GIVEN = 0xFFFF;
constexpr const char* HEADER_LINE = "*TAV11 Output\n";
// A program's output, unlike a unit's, goes on with the register equates.
constexpr const char* PROGRAM_START = "*TAV11 Output\nBP EQU $F0\n";
constexpr const char* PROGRAM_ENDING = "\n RTS\n*\n END\n";
constexpr const char* FIRMWARE_ENDING = "\n WAI\n BRA *-1\n ORG $FFFE\n DW $";

[[noreturn]] void fail(const char* what, const tav::CompileResult& result) {
  std::fprintf(stderr, "fuzz_compile: %s (status %d)\n--- errors:\n%s--- info:\n%s\n", what,
               result.status, result.errors.c_str(), result.info.c_str());
  std::abort();
}

// True when some line of `text` has the form "line <digits>: <message>".
bool has_located_message(const std::string& text) {
  for (std::size_t start = 0; start < text.size();) {
    std::size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    std::size_t pos = start + 5;
    if (text.compare(start, 5, "line ") == 0 && pos < end && std::isdigit(text[pos] & 0xFF)) {
      while (pos < end && std::isdigit(text[pos] & 0xFF)) ++pos;
      if (text.compare(pos, 2, ": ") == 0 && pos + 2 < end) return true;
    }
    start = end + 1;
  }
  return false;
}

bool ends_with(const std::string& text, const std::string& ending) {
  return text.size() >= ending.size() && text.compare(text.size() - ending.size(), ending.size(), ending) == 0;
}

// A line of storage: "NAME RMB n" or a constant "NAME: DW n".
bool is_storage_line(const std::string& line) {
  const std::size_t blank = line.find(' ');
  if (blank == 0 || blank == std::string::npos) return false;
  return line.compare(blank, 5, " RMB ") == 0 || line.compare(blank, 4, " DW ") == 0;
}

// A program ends with its RTS and END; under -O2 a main program at the
// origin has its storage between them.
bool ends_with_return(const std::string& output) {
  if (ends_with(output, PROGRAM_ENDING)) return true;
  const std::string end_lines = "\n*\n END\n";
  const std::size_t ret = output.rfind("\n RTS\n");
  if (ret == std::string::npos || !ends_with(output, end_lines)) return false;
  const std::size_t last = output.size() - end_lines.size() + 1;
  for (std::size_t start = ret + 6; start < last;) {
    const std::size_t end = output.find('\n', start);
    if (!is_storage_line(output.substr(start, end - start))) return false;
    start = end + 1;
  }
  return true;
}

// A firmware program ends in its stay loop and the reset vector, then END.
bool ends_like_a_program(const std::string& output, bool firmware) {
  if (!firmware) return ends_with_return(output);
  const std::string end_lines = "\n*\n END\n";  // after the four digits of the origin
  const std::size_t loop = output.rfind(FIRMWARE_ENDING);
  return loop != std::string::npos && ends_with(output, end_lines) &&
         loop + std::strlen(FIRMWARE_ENDING) + 4 + end_lines.size() == output.size();
}

void check_result(const tav::CompileResult& result, bool firmware) {
  if (result.status != tav::STATUS_OK && result.status != tav::STATUS_COMPILE_ERROR) {
    fail("status is neither 0 nor 1", result);
  }
  if (result.output.compare(0, std::strlen(HEADER_LINE), HEADER_LINE) != 0) {
    fail("output does not start with the header line", result);
  }
  if (result.status == tav::STATUS_COMPILE_ERROR && !has_located_message(result.errors)) {
    fail("failed compilation without a \"line N: ...\" message", result);
  }
  const bool compiled_program = result.status == tav::STATUS_OK &&
                                result.output.compare(0, std::strlen(PROGRAM_START), PROGRAM_START) == 0;
  if (compiled_program && !ends_like_a_program(result.output, firmware)) {
    fail("a compiled program does not end with its RTS (or stay loop) and END lines", result);
  }
  if (tav::live_node_count() != 0) fail("expression nodes left allocated", result);
}

bool same_result(const tav::CompileResult& a, const tav::CompileResult& b) {
  return a.status == b.status && a.output == b.output && a.info == b.info && a.errors == b.errors;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const int optimise = (data[0] & SWITCH_OPTIMISE_2) ? 2 : (data[0] & SWITCH_OPTIMISE) ? 1 : 0;
  const std::uint16_t stack = (data[0] & SWITCH_STACK) ? 0x1FF : NOT_GIVEN;
  const std::uint16_t rom = (data[0] & SWITCH_ORIGIN_ZERO) ? 0 : NOT_GIVEN;
  const bool firmware = (data[0] & SWITCH_DATA_IN_RAM) != 0;
  const std::uint16_t ram = firmware ? 0x0000 : NOT_GIVEN;
  const std::string source(reinterpret_cast<const char*>(data + 1), size - 1);
  const tav::CompileResult first = tav::compile_source(source, optimise, rom, stack, ram);
  check_result(first, firmware);
  const tav::CompileResult second = tav::compile_source(source, optimise, rom, stack, ram);
  if (!same_result(first, second)) fail("a second compilation of the same source differs", second);
  return 0;
}
