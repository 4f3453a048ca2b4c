// Motorola S-records from a memory image: S0 header, S1 data in runs of contiguous bytes
// (a gap or the record length starts a new record), S9 with the entry address. Each
// record's checksum is the ones' complement of the low byte of the sum of its count,
// address and data bytes.
#include <cstdio>
#include <stdexcept>

#include "hc11asm.h"

namespace hc11 {
namespace {

constexpr int MAX_RECORD_DATA = 252;  // the count byte covers 2 address bytes, data, checksum
constexpr std::size_t MEMORY_SIZE = 0x10000;

std::string format_record(char type, uint16_t address, const uint8_t* data, std::size_t length) {
  unsigned count = static_cast<unsigned>(length) + 3;
  unsigned sum = count + (address >> 8) + (address & 0xFF);
  char hex[16];
  std::snprintf(hex, sizeof hex, "S%c%02X%04X", type, count, address);
  std::string record = hex;
  for (std::size_t i = 0; i < length; ++i) {
    std::snprintf(hex, sizeof hex, "%02X", data[i]);
    record += hex;
    sum += data[i];
  }
  std::snprintf(hex, sizeof hex, "%02X\n", ~sum & 0xFF);
  return record + hex;
}

bool is_emitted(const AsmImage& image, std::size_t address) {
  return address < image.emitted.size() && address < image.memory.size() && image.emitted[address];
}

}  // namespace

std::string to_srecords(const AsmImage& image, const std::string& header, int bytes_per_record) {
  if (bytes_per_record < 1 || bytes_per_record > MAX_RECORD_DATA) {
    throw std::invalid_argument("S-record length must be 1.." + std::to_string(MAX_RECORD_DATA));
  }
  std::string text = header.substr(0, MAX_RECORD_DATA);
  std::string out = format_record('0', 0, reinterpret_cast<const uint8_t*>(text.data()), text.size());
  std::size_t address = 0;
  while (address < MEMORY_SIZE) {
    if (!is_emitted(image, address)) {
      ++address;
      continue;
    }
    std::size_t length = 0;
    while (length < static_cast<std::size_t>(bytes_per_record) && is_emitted(image, address + length))
      ++length;
    out += format_record('1', static_cast<uint16_t>(address), &image.memory[address], length);
    address += length;
  }
  return out + format_record('9', image.entry, nullptr, 0);
}

}  // namespace hc11
