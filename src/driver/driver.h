// The driver: command line, files, the compilation entry and exit statuses.
//
// run_tav11 is the whole program behind main(): banner, switches, usage,
// opening the files, compile(), closing. compile_source runs one compilation
// on text in memory (tests, fuzzing, benchmarks) with the same code path.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

namespace tav {

// Run-time settings, written only by the switch loop and compile().
extern int optimise;              // 1 = -O, 2 = -O2
extern std::uint16_t rom_address;    // -B, 0xFFFF = not given (0x2000)
extern std::uint16_t stack_address;  // -S, 0xFFFF = no stack set-up line
extern std::uint16_t data_address;   // -D, 0xFFFF = globals stay with the code

// Exit statuses of the process.
constexpr int STATUS_OK = 0;
constexpr int STATUS_COMPILE_ERROR = 1;
constexpr int STATUS_BAD_ARGUMENTS = 22;

// Puts every global of every subsystem back to its initial value, so that a
// process can run several compilations one after the other.
void reset_compiler();

// The compilation entry: stores the streams, fills in the default origin,
// writes the header line, reads the first token and parses the source.
// Throws CompileError on the first fatal error.
void compile(std::FILE* source, std::FILE* output);

// The program entry behind main(); returns the exit status.
int run_tav11(int argc, char** argv);

// One in-process compilation of `source` (as if read from a file) with the
// given switches; fills the output text, standard output and standard error
// as the command would write them, and returns the exit status.
struct CompileResult {
  int status = 0;
  std::string output;   // the assembly file
  std::string info;     // standard output written by the compilation itself (no banner)
  std::string errors;   // what it prints on standard error
};
CompileResult compile_source(const std::string& source, int optimise_level,
                             std::uint16_t rom = 0xFFFF, std::uint16_t stack = 0xFFFF,
                             std::uint16_t data = 0xFFFF);

}  // namespace tav
