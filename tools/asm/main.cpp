// hc11-asm: assembles one source file into Motorola S-records, and optionally a listing
// and a raw binary.
//   hc11-asm [-I DIR]... [-o OUT.s19] [-l OUT.lst] [-b OUT.bin] [--srec-len N]
//            [--strict-branches] IN.asm
// Exit status 0 on success, 1 on assembly errors, 2 on usage or file errors. Outputs are
// written under temporary names and renamed only when all are complete; after assembly
// errors no output is written and earlier outputs of the same names are removed, so no
// stale or partial file can pass for the result.
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include "hc11asm.h"
#include "source.h"

namespace {

namespace fs = std::filesystem;

constexpr int EXIT_ASSEMBLY_ERRORS = 1;
constexpr int EXIT_USAGE = 2;
constexpr int MAX_SREC_LENGTH = 32;

const char* const USAGE =
    "usage: hc11-asm [-I DIR]... [-o OUT.s19] [-l OUT.lst] [-b OUT.bin] [--srec-len N]\n"
    "                [--strict-branches] IN.asm\n";

struct CommandLine {
  hc11::AsmOptions options;
  std::string input;
  std::string srec_path;
  std::string listing_path;
  std::string binary_path;
  int srec_length = 16;
  bool help = false;
};

struct UsageError {
  std::string message;
};

struct OutputFile {
  std::string path;
  std::string contents;
};

bool parse_length(const std::string& text, int& length) {
  if (text.empty() || text.size() > 3 || text.find_first_not_of("0123456789") != std::string::npos) {
    return false;
  }
  length = std::stoi(text);
  return length >= 1 && length <= MAX_SREC_LENGTH;
}

// Takes the value of an option given as "-o VALUE", "-oVALUE" or "--name=VALUE".
bool option_value(int argc, char** argv, int& i, const std::string& name, std::string& value) {
  std::string arg = argv[i];
  if (arg == name) {
    if (i + 1 >= argc) throw UsageError{"missing value after " + name};
    value = argv[++i];
    return true;
  }
  std::string joined = name.size() == 2 ? name : name + "=";
  if (arg.size() <= joined.size() || arg.compare(0, joined.size(), joined) != 0) return false;
  value = arg.substr(joined.size());
  return true;
}

// Throws UsageError.
CommandLine parse_command_line(int argc, char** argv) {
  CommandLine command;
  for (int i = 1; i < argc; ++i) {
    std::string arg = argv[i], value;
    if (option_value(argc, argv, i, "-I", value)) {
      command.options.include_dirs.push_back(value);
    } else if (option_value(argc, argv, i, "-o", command.srec_path) ||
               option_value(argc, argv, i, "-l", command.listing_path) ||
               option_value(argc, argv, i, "-b", command.binary_path)) {
    } else if (option_value(argc, argv, i, "--srec-len", value)) {
      if (!parse_length(value, command.srec_length)) {
        throw UsageError{"--srec-len takes a number from 1 to 32"};
      }
    } else if (arg == "--help") {
      command.help = true;
    } else if (arg == "--strict-branches") {
      command.options.strict_branches = true;
    } else if (arg.size() > 1 && arg[0] == '-') {
      throw UsageError{"unknown option " + arg};
    } else if (!command.input.empty()) {
      throw UsageError{"more than one input file"};
    } else {
      command.input = arg;
    }
  }
  if (command.help) return command;
  if (command.input.empty()) throw UsageError{"no input file"};
  if (command.srec_path.empty()) {
    command.srec_path = fs::path(command.input).replace_extension(".s19").string();
  }
  for (const std::string* path : {&command.srec_path, &command.listing_path, &command.binary_path}) {
    if (*path == command.input) throw UsageError{"output " + *path + " would overwrite the input"};
  }
  return command;
}

bool write_file(const std::string& path, const std::string& contents) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << contents;
  out.close();
  return static_cast<bool>(out);
}

// Writes every file under a temporary name first, then renames them all.
bool write_outputs(const std::vector<OutputFile>& files) {
  bool ok = true;
  for (const OutputFile& file : files) {
    if (ok && !write_file(file.path + ".tmp", file.contents)) {
      std::cerr << "hc11-asm: cannot write " << file.path << "\n";
      ok = false;
    }
  }
  for (const OutputFile& file : files) {
    std::error_code error;
    if (ok) fs::rename(file.path + ".tmp", file.path, error);
    if (error) std::cerr << "hc11-asm: cannot write " << file.path << ": " << error.message() << "\n";
    ok = ok && !error;
    if (!ok) fs::remove(file.path + ".tmp", error);
  }
  return ok;
}

std::vector<OutputFile> outputs(const CommandLine& command, const hc11::AsmResult& result) {
  std::string header = fs::path(command.srec_path).filename().string();
  std::vector<OutputFile> files{
      {command.srec_path, hc11::to_srecords(result.image, header, command.srec_length)}};
  if (!command.listing_path.empty()) files.push_back({command.listing_path, result.listing});
  if (!command.binary_path.empty()) {
    std::vector<uint8_t> bytes = hc11::to_binary(result.image);
    files.push_back({command.binary_path, std::string(bytes.begin(), bytes.end())});
  }
  return files;
}

void remove_outputs(const CommandLine& command) {
  for (const std::string* path : {&command.srec_path, &command.listing_path, &command.binary_path}) {
    std::error_code error;
    if (!path->empty()) fs::remove(*path, error);
  }
}

}  // namespace

int main(int argc, char** argv) {
  CommandLine command;
  try {
    command = parse_command_line(argc, argv);
  } catch (const UsageError& error) {
    std::cerr << "hc11-asm: " << error.message << "\n" << USAGE;
    return EXIT_USAGE;
  }
  if (command.help) {
    std::cout << USAGE;
    return 0;
  }
  std::string text;
  std::error_code error;
  if (!fs::is_regular_file(command.input, error) || !hc11::read_text_file(command.input, text)) {
    std::cerr << "hc11-asm: cannot read " << command.input << "\n";
    return EXIT_USAGE;
  }
  hc11::AsmResult result = hc11::assemble_source(text, command.input, command.options);
  std::cerr << result.diagnostics;
  if (!result.ok) {
    remove_outputs(command);
    return EXIT_ASSEMBLY_ERRORS;
  }
  return write_outputs(outputs(command, result)) ? 0 : EXIT_USAGE;
}
