// Public interface of the 68HC11 assembler library.
//
// The assembler reads Motorola-style source text (what the tav11 compiler writes, plus
// hand-written inline assembly), pulls in INCL/INCLUDE files, and assembles in as many
// passes as it takes for every address to settle. It returns the 64 KiB memory image, a
// listing and the symbol table; errors are collected as "FILE:LINE: error: MESSAGE" lines.
// Nothing is written to disk here: the output formats are made from the image by
// to_srecords and to_binary, and the hc11-asm command writes the files.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace hc11 {

struct AsmOptions {
  std::vector<std::string> include_dirs;
  bool strict_branches = false;  // out-of-range branch is an error instead of being relaxed
};

struct AsmImage {
  std::vector<uint8_t> memory;  // 65536 bytes, 0 where nothing was emitted
  std::vector<bool> emitted;    // 65536 flags: byte was emitted by code or data
  uint16_t entry = 0;           // END operand, else first emitted address
  std::size_t code_bytes = 0;   // number of bytes emitted (code and data, not RMB)
};

struct AsmResult {
  bool ok = false;
  std::string diagnostics;  // "FILE:LINE: error: ...\n" lines
  AsmImage image;
  std::string listing;
  std::map<std::string, uint16_t> symbols;
};

AsmResult assemble_file(const std::string& path, const AsmOptions& options);
AsmResult assemble_source(const std::string& text, const std::string& file_name, const AsmOptions& options);

// Motorola S-records: S0 with the header text, S1 records of at most bytes_per_record
// (1..252) contiguous bytes, and S9 with the entry address. Throws std::invalid_argument
// for a record length outside 1..252.
std::string to_srecords(const AsmImage& image, const std::string& header, int bytes_per_record = 16);

// The bytes from the lowest to the highest emitted address, gaps filled with $FF; empty
// when nothing was emitted. base_address, when given, receives the lowest address.
std::vector<uint8_t> to_binary(const AsmImage& image, uint16_t* base_address = nullptr);

}  // namespace hc11
