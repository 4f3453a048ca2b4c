// Listing text from the rows of the reporting pass. Row layout, by columns:
//   line number (5) | address or =value (5) | bytes "XX " x5 (15) | cycles (3) | source
// A header line names the source file whenever it changes (includes).
#include "listing.h"

#include <algorithm>
#include <cstdio>

namespace hc11 {
namespace {

std::string format_bytes(const std::vector<uint8_t>& bytes, std::size_t first) {
  std::string text;
  for (std::size_t i = first; i < bytes.size() && i < first + LISTING_BYTES_PER_ROW; ++i) {
    char hex[4];
    std::snprintf(hex, sizeof hex, "%02X ", bytes[i]);
    text += hex;
  }
  text.resize(3 * LISTING_BYTES_PER_ROW, ' ');
  return text;
}

std::string address_field(const ListingRow& row) {
  char text[16] = "     ";
  if (row.has_value) std::snprintf(text, sizeof text, "=%04X", static_cast<unsigned>(row.value & 0xFFFF));
  if (row.has_address) std::snprintf(text, sizeof text, "%04X ", row.address);
  return text;
}

std::string cycles_field(const ListingRow& row) {
  char text[16] = "   ";
  if (row.cycles == 0) std::snprintf(text, sizeof text, "  *");
  if (row.cycles > 0) std::snprintf(text, sizeof text, "%3d", row.cycles);
  return text;
}

// Appends one listing line without trailing blanks.
void append_line(std::string& out, std::string line) {
  line.erase(line.find_last_not_of(' ') + 1);
  out += line + "\n";
}

void append_row(std::string& out, const Statement& statement, const ListingRow& row) {
  char number[16];
  std::snprintf(number, sizeof number, "%5d", statement.line);
  append_line(out, std::string(number) + " " + address_field(row) + " " + format_bytes(row.bytes, 0) +
                       cycles_field(row) + "  " + statement.text);
  for (std::size_t first = LISTING_BYTES_PER_ROW; first < row.bytes.size(); first += LISTING_BYTES_PER_ROW) {
    char address[16];
    std::snprintf(address, sizeof address, "%04X ", static_cast<unsigned>((row.address + first) & 0xFFFF));
    append_line(out, "      " + std::string(address) + " " + format_bytes(row.bytes, first));
  }
  for (const std::string& error : row.errors) out += "***** error: " + error + "\n";
}

void append_symbols(std::string& out, const std::vector<std::pair<std::string, uint16_t>>& symbols) {
  std::size_t width = 8;
  for (const auto& symbol : symbols) width = std::max(width, symbol.first.size());
  for (const auto& [name, value] : symbols) {
    char hex[8];
    std::snprintf(hex, sizeof hex, "$%04X", value);
    out += name + std::string(width + 2 - name.size(), ' ') + hex + "\n";
  }
}

}  // namespace

std::string format_listing(const std::vector<Statement>& statements, const std::vector<ListingRow>& rows,
                           const std::map<std::string, uint16_t>& symbols) {
  std::string out;
  const std::string* file = nullptr;
  for (const ListingRow& row : rows) {
    const Statement& statement = statements[row.statement];
    if (!file || *file != statement.file) out += "==== " + statement.file + "\n";
    file = &statement.file;
    append_row(out, statement, row);
  }
  std::vector<std::pair<std::string, uint16_t>> sorted(symbols.begin(), symbols.end());
  out += "\nSymbols by name:\n";
  append_symbols(out, sorted);
  std::stable_sort(sorted.begin(), sorted.end(),
                   [](const auto& a, const auto& b) { return a.second < b.second; });
  out += "\nSymbols by value:\n";
  append_symbols(out, sorted);
  return out;
}

}  // namespace hc11
