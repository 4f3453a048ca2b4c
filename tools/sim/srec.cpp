// S-record parser; see srec.h. Each line is decoded into bytes first (count, address, data,
// checksum), then checked and applied, so a bad line never leaves a partial record in memory.
#include "srec.h"

#include <algorithm>
#include <cctype>
#include <sstream>
#include <vector>

namespace hc11sim {
namespace {

int hex_digit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  const char upper = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  if (upper >= 'A' && upper <= 'F') return upper - 'A' + 10;
  return -1;
}

// Decodes the hex pairs after "Sn"; false on an odd length or a non-hex character.
bool decode_hex(const std::string& text, std::vector<uint8_t>& bytes) {
  if (text.size() % 2 != 0) return false;
  for (std::size_t i = 0; i < text.size(); i += 2) {
    const int high = hex_digit(text[i]);
    const int low = hex_digit(text[i + 1]);
    if (high < 0 || low < 0) return false;
    bytes.push_back(static_cast<uint8_t>(high << 4 | low));
  }
  return true;
}

// Address width in bytes of a record type, or 0 for an unknown type.
int address_width(char type) {
  switch (type) {
    case '0':
    case '1':
    case '5':
    case '9': return 2;
    case '2':
    case '6':
    case '8': return 3;
    case '3':
    case '7': return 4;
    default: return 0;
  }
}

struct Record {
  char type;
  uint32_t address;
  std::vector<uint8_t> data;
};

// Parses one non-empty line into a record; returns an error text or "".
std::string parse_record(const std::string& line, Record& record) {
  if (line.size() < 4 || line[0] != 'S') return "not an S-record";
  record.type = line[1];
  const int width = address_width(record.type);
  if (width == 0) return std::string("unknown record type S") + record.type;
  std::vector<uint8_t> bytes;
  if (!decode_hex(line.substr(2), bytes)) return "invalid hex digits";
  if (bytes.empty() || bytes[0] + 1u != bytes.size()) return "byte count does not match the line";
  if (bytes[0] < width + 1) return "record too short for its address";
  unsigned sum = 0;
  for (std::size_t i = 0; i + 1 < bytes.size(); ++i) sum += bytes[i];
  if (static_cast<uint8_t>(~sum) != bytes.back()) return "checksum mismatch";
  record.address = 0;
  for (int i = 0; i < width; ++i) record.address = record.address << 8 | bytes[1 + i];
  record.data.assign(bytes.begin() + 1 + width, bytes.end() - 1);
  return "";
}

std::string trim(const std::string& line) {
  const auto first = line.find_first_not_of(" \t\r\n");
  if (first == std::string::npos) return "";
  const auto last = line.find_last_not_of(" \t\r\n");
  return line.substr(first, last - first + 1);
}

}  // namespace

SrecLoad load_srecords(const std::string& text, Memory& memory) {
  SrecLoad load;
  std::vector<bool> written(memory.size(), false);
  bool have_entry = false, have_data = false;
  std::istringstream lines(text);
  std::string line;
  for (int number = 1; std::getline(lines, line); ++number) {
    line = trim(line);
    if (line.empty()) continue;
    Record record;
    std::string error = parse_record(line, record);
    const bool is_data = record.type >= '1' && record.type <= '3';
    if (error.empty() && record.address + std::max<std::size_t>(record.data.size(), 1) > 0x10000) {
      error = "address beyond $FFFF";
    }
    if (!error.empty()) {
      load.error = "line " + std::to_string(number) + ": " + error;
      return load;
    }
    if (is_data) {
      if (!have_data && !have_entry) load.entry = static_cast<uint16_t>(record.address);
      have_data = true;
      for (std::size_t i = 0; i < record.data.size(); ++i) {
        memory[record.address + i] = record.data[i];
        written[record.address + i] = true;
      }
    } else if (record.type >= '7') {
      load.entry = static_cast<uint16_t>(record.address);
      have_entry = true;
    }
  }
  if (!have_data) {
    load.error = "no data records";
    return load;
  }
  load.bytes_loaded = static_cast<std::size_t>(std::count(written.begin(), written.end(), true));
  load.ok = true;
  return load;
}

bool is_srecord_file_name(const std::string& path) {
  std::string lower;
  for (char c : path) lower += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  for (const char* ext : {".s19", ".s28", ".s37", ".srec", ".mot"}) {
    const std::string suffix = ext;
    if (lower.size() >= suffix.size() &&
        lower.compare(lower.size() - suffix.size(), suffix.size(), suffix) == 0) {
      return true;
    }
  }
  return false;
}

}  // namespace hc11sim
