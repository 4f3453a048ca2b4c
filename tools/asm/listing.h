// The listing: per source line the line number, the address (or "=value" for EQU), up to
// five bytes, the instruction's cycle count and the source text; longer data continues
// on rows of its own; errors follow their line. Then the symbols sorted by name and again
// sorted by value.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "statement.h"

namespace hc11 {

constexpr int LISTING_BYTES_PER_ROW = 5;

struct ListingRow {
  std::size_t statement = 0;
  bool has_address = false;
  uint16_t address = 0;
  bool has_value = false;  // EQU
  int64_t value = 0;
  std::vector<uint8_t> bytes;
  int cycles = -1;  // -1: not an instruction
  std::vector<std::string> errors;
};

std::string format_listing(const std::vector<Statement>& statements, const std::vector<ListingRow>& rows,
                           const std::map<std::string, uint16_t>& symbols);

}  // namespace hc11
