// Motorola S-record loading into the simulator's 64 KiB memory.
//
// S1/S2/S3 records carry data, S7/S8/S9 the entry address; S0 headers and S5/S6 counts are checked
// and otherwise ignored. Every record's checksum is verified and any malformed line or address
// beyond $FFFF rejects the whole file with a message naming the line.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "machine.h"

namespace hc11sim {

struct SrecLoad {
  bool ok = false;
  std::string error;             // "line N: ..." when !ok
  uint16_t entry = 0;            // S7/S8/S9 address, else the first data record's address
  std::size_t bytes_loaded = 0;  // distinct memory addresses written
};

SrecLoad load_srecords(const std::string& text, Memory& memory);

// True for file names ending in .s19, .s28, .s37, .srec or .mot (case-insensitive).
bool is_srecord_file_name(const std::string& path);

}  // namespace hc11sim
