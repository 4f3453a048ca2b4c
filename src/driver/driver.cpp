// The driver: banner, switches, usage, the two files, the compilation entry
// and the exit statuses; and compile_source, the same compilation on text in
// memory.
//
// Nothing here calls exit(): a fatal error anywhere throws CompileError, which
// run_tav11 and compile_source catch and turn into the status. Beyond the
// plain open-compile-close sequence the driver guards the user's files:
// - a source that is a directory is reported as a source that can't be opened;
// - the output must never be the source: when both names are the same path,
//   or stat finds the same device and inode, "error: output file %s is the
//   source file" is printed on standard output and the status is 22, before
//   the output is opened (which would truncate the source);
// - a failed write of the output (a full disk, a closed pipe), seen by
//   ferror or fclose, prints "error: can't write output file %s" on standard
//   output and makes the status 1, as for any failed compilation;
// - an exhausted heap is reported as "error: out of memory", status 1.
#include "driver/driver.h"

#include <sys/stat.h>

#include <cstdlib>
#include <cstring>
#include <new>

#include "codegen/registers.h"
#include "codegen/generate.h"
#include "backend/backend.h"
#include "backend/constants.h"
#include "backend/storage_sizes.h"
#include "codegen/register_use.h"
#include "driver/banner.h"
#include "driver/diagnostics.h"
#include "driver/output.h"
#include "driver/source_lines.h"
#include "expr/expr_parser.h"
#include "parser/program.h"
#include "parser/statements.h"
#include "scanner/reserved_words.h"
#include "scanner/scanner.h"
#include "symbols/symbols.h"

namespace tav {

int optimise = 0;
std::uint16_t rom_address = 0xFFFF;
std::uint16_t stack_address = 0xFFFF;
std::uint16_t data_address = 0xFFFF;

namespace {

constexpr std::uint16_t NOT_GIVEN = 0xFFFF;
constexpr std::uint16_t DEFAULT_ROM_ADDRESS = 0x2000;

constexpr const char* HEADER_LINE = "*TAV11 Output\n";
constexpr const char* UNRECOGNIZED_SWITCH = "warning: unrecognized switch -%c\n";
constexpr const char* USAGE_TEXT =
    "format:  TAV?? [options] infile.pas outfile.asm\n"
    "\t-B:#### Binary address of ROM - in hex\n"
    "\t-D:#### Address of the variables in RAM - in hex (firmware for ROM)\n"
    "\t-L Source lines as comments\n"
    "\t-O Optimize\n"
    "\t-O2 Optimize with the register code generator\n"
    "\t-S:#### Address to initialize SP to - in hex\n";
constexpr const char* CANT_OPEN_SOURCE = "error: can't open Pascal source file %s\n";
constexpr const char* CANT_OPEN_OUTPUT = "error: can't open output file %s\n";
constexpr const char* OUTPUT_IS_SOURCE = "error: output file %s is the source file\n";
constexpr const char* CANT_WRITE_OUTPUT = "error: can't write output file %s\n";
// $FFFF doubles as "no -D" inside the compiler, and no variable fits there anyway: the byte
// belongs to the reset vector.
constexpr const char* DATA_AT_RESET_VECTOR =
    "error: -D:FFFF puts the variables on the reset vector\n";

bool data_switch_at_reset_vector = false;

int hex_digit_value(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

// The value of a "-X:hhhh" switch as the scan "%*c%*c:%X" reads it: two
// characters skipped, a ':', then hexadecimal digits, of which only the last
// four count. Without the ':' or without a digit the setting keeps `previous`.
std::uint16_t switch_value(const char* argument, std::uint16_t previous) {
  if (argument[2] != ':' || hex_digit_value(argument[3]) < 0) return previous;
  unsigned value = 0;
  for (const char* p = argument + 3; hex_digit_value(*p) >= 0; ++p) {
    value = ((value << 4) | static_cast<unsigned>(hex_digit_value(*p))) & 0xFFFFu;
  }
  return static_cast<std::uint16_t>(value);
}

void apply_switch(const char* argument) {
  switch (argument[1]) {
    case 'B': rom_address = switch_value(argument, rom_address); break;
    case 'S': stack_address = switch_value(argument, stack_address); break;
    case 'D':
      data_address = switch_value(argument, data_address);
      data_switch_at_reset_vector = switch_value(argument, 0) == NOT_GIVEN;
      break;
    case 'O': optimise = std::strcmp(argument + 2, "2") == 0 ? 2 : 1; break;
    case 'L': source_lines = 1; break;
    default: std::fprintf(info_stream, UNRECOGNIZED_SWITCH, argument[1]); break;
  }
}

// A switch begins with '-' or '/'. An argument that begins with '/' and
// holds a further '/' is an absolute path (/home/me/prog.pas), not a switch:
// on this system file names may start with '/', and no switch contains one.
bool is_switch(const char* argument) {
  if (argument[0] == '-') return true;
  return argument[0] == '/' && std::strchr(argument + 1, '/') == nullptr;
}

// Reads the switches that precede the file names (while an argument besides
// the program name remains); returns the index of the first file name in argv.
int read_switches(int argc, char** argv) {
  int first = 1;
  while (first < argc && is_switch(argv[first])) {
    apply_switch(argv[first]);
    ++first;
  }
  return first;
}

bool is_directory(const char* path) {
  struct stat info;
  return stat(path, &info) == 0 && S_ISDIR(info.st_mode);
}

bool same_file(const char* source_path, const char* output_path) {
  if (std::strcmp(source_path, output_path) == 0) return true;
  struct stat source_info;
  struct stat output_info;
  return stat(source_path, &source_info) == 0 && stat(output_path, &output_info) == 0 &&
         source_info.st_dev == output_info.st_dev && source_info.st_ino == output_info.st_ino;
}

// The status of one compilation of the open streams.
int run_compilation(std::FILE* source, std::FILE* output) {
  try {
    compile(source, output);
    return STATUS_OK;
  } catch (const CompileError& error) {
    return error.status;
  }
}

int compile_files(const char* source_path, const char* output_path) {
  std::FILE* source = is_directory(source_path) ? nullptr : std::fopen(source_path, "r");
  if (source == nullptr) {
    std::fprintf(info_stream, CANT_OPEN_SOURCE, source_path);
    return STATUS_BAD_ARGUMENTS;
  }
  if (same_file(source_path, output_path)) {
    std::fprintf(info_stream, OUTPUT_IS_SOURCE, output_path);
    std::fclose(source);
    return STATUS_BAD_ARGUMENTS;
  }
  std::FILE* output = std::fopen(output_path, "w");
  if (output == nullptr) {
    std::fprintf(info_stream, CANT_OPEN_OUTPUT, output_path);
    std::fclose(source);
    return STATUS_BAD_ARGUMENTS;
  }
  init_scanner();
  int status = run_compilation(source, output);
  const bool write_failed = std::ferror(output) != 0;
  if (std::fclose(output) != 0 || write_failed) {
    std::fprintf(info_stream, CANT_WRITE_OUTPUT, output_path);
    status = STATUS_COMPILE_ERROR;
  }
  std::fclose(source);
  in_file = nullptr;
  out_file = nullptr;
  return status;
}

// A stream that collects what is written to it in memory.
struct MemoryStream {
  char* data = nullptr;
  std::size_t size = 0;
  std::FILE* stream = nullptr;
};

void open_memory(MemoryStream& memory) {
  memory.stream = open_memstream(&memory.data, &memory.size);
  if (memory.stream == nullptr) throw std::bad_alloc();
}

std::string close_memory(MemoryStream& memory) {
  if (memory.stream) std::fclose(memory.stream);
  std::string text = memory.data ? std::string(memory.data, memory.size) : std::string();
  std::free(memory.data);
  memory = MemoryStream{};
  return text;
}

// The source text as a readable stream: in memory, or a temporary file when
// the C library cannot read from memory.
std::FILE* open_source_text(std::string& text) {
  std::FILE* stream = fmemopen(text.empty() ? nullptr : &text[0], text.size(), "r");
  if (stream == nullptr) {
    stream = std::tmpfile();
    if (stream == nullptr) throw std::bad_alloc();
    std::fwrite(text.data(), 1, text.size(), stream);
    std::rewind(stream);
  }
  return stream;
}

// One compilation of `input` into `output` with the given settings.
int compile_with_settings(std::FILE* input, std::FILE* output, int optimise_level,
                          std::uint16_t rom, std::uint16_t stack, std::uint16_t data) {
  try {
    reset_compiler();
    optimise = optimise_level;
    rom_address = rom;
    stack_address = stack;
    data_address = data;
    preload_reserved_words();
    init_scanner();
    return run_compilation(input, output);
  } catch (const CompileError& error) {
    return error.status;
  } catch (const std::bad_alloc&) {
    report_warning("error: out of memory");
    return STATUS_COMPILE_ERROR;
  }
}

int run_command(int argc, char** argv) {
  std::fputs(BANNER_TEXT, info_stream);
  data_switch_at_reset_vector = false;
  const int first = read_switches(argc, argv);
  if (argc - first + 1 != 3) {
    std::fputs(USAGE_TEXT, info_stream);
    return STATUS_BAD_ARGUMENTS;
  }
  if (data_switch_at_reset_vector) {
    std::fputs(DATA_AT_RESET_VECTOR, info_stream);
    return STATUS_BAD_ARGUMENTS;
  }
  preload_reserved_words();
  return compile_files(argv[first], argv[first + 1]);
}

}  // namespace

void reset_compiler() {
  reset_symbols();
  reset_scanner();
  reset_program_parser();
  reset_expr_parser();
  reset_statement_parser();
  reset_registers();
  reset_generator();
  reset_backend();
  reset_constants();
  reset_storage_sizes();
  reset_register_use();
  reset_label_names();
  discard_output();
  optimise = 0;
  source_lines = 0;
  rom_address = NOT_GIVEN;
  stack_address = NOT_GIVEN;
  data_address = NOT_GIVEN;
  in_file = nullptr;
  out_file = nullptr;
}

namespace {

// Writes the buffered output when a compilation ends, however it ends.
struct OutputFlush {
  OutputFlush() = default;
  OutputFlush(const OutputFlush&) = delete;
  OutputFlush& operator=(const OutputFlush&) = delete;
  ~OutputFlush() { flush_output(); }
};

// Waits for the back end's workers when a compilation ends, however it ends.
struct JobsWait {
  JobsWait() = default;
  JobsWait(const JobsWait&) = delete;
  JobsWait& operator=(const JobsWait&) = delete;
  ~JobsWait() { backend_wait(); }
};

}  // namespace

void compile(std::FILE* source, std::FILE* output) {
  in_file = source;
  out_file = output;
  discard_output();
  const OutputFlush flush_at_end;
  const JobsWait wait_at_end;  // before the flush: the output waits for the jobs' text
  const SourceLineCopy lines(in_file);
  if (optimise == 2) note_source_text(source_copy_text());
  if (rom_address == NOT_GIVEN) rom_address = DEFAULT_ROM_ADDRESS;
  emit("%s", HEADER_LINE);
  try {
    current_token = scan_token(in_file);
    parse_source();
    backend_finish();
  } catch (const std::bad_alloc&) {
    report_error("error: out of memory");
  }
}

int run_tav11(int argc, char** argv) {
  error_stream = stderr;
  info_stream = stdout;
  try {
    reset_compiler();
    return run_command(argc, argv);
  } catch (const CompileError& error) {
    return error.status;
  } catch (const std::bad_alloc&) {
    report_warning("error: out of memory");
    return STATUS_COMPILE_ERROR;
  }
}

CompileResult compile_source(const std::string& source, int optimise_level, std::uint16_t rom,
                             std::uint16_t stack, std::uint16_t data) {
  std::FILE* const saved_error_stream = error_stream;
  std::FILE* const saved_info_stream = info_stream;
  std::string text = source;
  MemoryStream output, errors, info;
  open_memory(output);
  open_memory(errors);
  open_memory(info);
  std::FILE* input = open_source_text(text);
  error_stream = errors.stream;
  info_stream = info.stream;
  CompileResult result;
  result.status = compile_with_settings(input, output.stream, optimise_level, rom, stack, data);
  error_stream = saved_error_stream;
  info_stream = saved_info_stream;
  in_file = nullptr;
  out_file = nullptr;
  std::fclose(input);
  result.output = close_memory(output);
  result.errors = close_memory(errors);
  result.info = close_memory(info);
  return result;
}

}  // namespace tav
