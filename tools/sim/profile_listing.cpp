// Reading an hc11-asm listing for the profiler; see profile.h. A listing row is laid out in
// columns: line number (0-4), address or "=value" (6-10), bytes (12-26), cycles (27-29) and the
// source text from column 32.
#include <algorithm>
#include <cctype>
#include <cstdlib>

#include "profile.h"

namespace hc11sim {
namespace {

constexpr std::size_t kAddressColumn = 6;
constexpr std::size_t kCyclesColumn = 27;
constexpr std::size_t kTextColumn = 32;

struct Row {
  bool has_address = false;
  bool is_equ_value = false;
  uint16_t address = 0;  // or the EQU value
  bool instruction = false;
  std::string text;
};

bool parse_row(const std::string& line, Row& row) {
  if (line.size() < kAddressColumn || !std::isdigit(static_cast<unsigned char>(line[4])))
    return false;
  const std::string field = line.substr(kAddressColumn, 5);
  const std::size_t hex_at = field[0] == '=' ? 1 : 0;
  char* end = nullptr;
  const unsigned long value = std::strtoul(field.c_str() + hex_at, &end, 16);
  row.has_address = end != field.c_str() + hex_at && field[0] != ' ';
  row.is_equ_value = hex_at == 1;
  row.address = static_cast<uint16_t>(value);
  row.instruction = line.size() > kCyclesColumn + 2 &&
                    line.compare(kCyclesColumn, 3, "   ") != 0;
  row.text = line.size() > kTextColumn ? line.substr(kTextColumn) : std::string();
  return true;
}

bool is_local_label(const std::string& name) {
  std::size_t i = name.rfind("LL", 0) == 0 ? 2 : name.rfind("NLL", 0) == 0 ? 3 : 0;
  if (i == 0 || i == name.size()) return false;
  for (; i < name.size(); ++i) {
    if (!std::isdigit(static_cast<unsigned char>(name[i]))) return false;
  }
  return true;
}

// The label a row defines at an instruction or with "EQU *", or "".
std::string code_label(const Row& row) {
  const std::string& text = row.text;
  if (text.empty() || std::isspace(static_cast<unsigned char>(text[0])) || text[0] == '*' ||
      text[0] == ';')
    return "";
  std::string name = text.substr(0, text.find_first_of(" \t"));
  std::string rest = text.substr(name.size());
  rest.erase(0, rest.find_first_not_of(" \t"));
  if (!name.empty() && name.back() == ':') name.pop_back();
  const bool equ_here = (rest.rfind("EQU", 0) == 0 || rest.rfind("equ", 0) == 0) &&
                        rest.find('*') != std::string::npos && row.is_equ_value;
  if (!(row.instruction && row.has_address) && !equ_here) return "";
  return name;
}

// "* 12: text" as the -L comment of a source line.
bool quoted_line(const std::string& text, unsigned& number, std::string& quoted) {
  if (text.size() < 4 || text[0] != '*' || text[1] != ' ') return false;
  std::size_t i = 2;
  while (i < text.size() && std::isdigit(static_cast<unsigned char>(text[i]))) ++i;
  if (i == 2 || text.compare(i, 1, ":") != 0) return false;
  number = static_cast<unsigned>(std::strtoul(text.c_str() + 2, nullptr, 10));
  quoted = text.size() > i + 2 ? text.substr(i + 2) : std::string();
  return true;
}

}  // namespace

ListingMap parse_listing(const std::string& listing) {
  ListingMap map;
  std::string file;
  int current = -1;
  std::size_t start = 0;
  while (start < listing.size()) {
    std::size_t end = listing.find('\n', start);
    if (end == std::string::npos) end = listing.size();
    const std::string line = listing.substr(start, end - start);
    start = end + 1;
    if (line.rfind("Symbols by", 0) == 0) break;
    if (line.rfind("==== ", 0) == 0) {
      file = line.substr(5);
      current = -1;
      continue;
    }
    Row row;
    if (!parse_row(line, row)) continue;
    unsigned number = 0;
    std::string quoted;
    const std::string label = code_label(row);
    if (!label.empty() && !is_local_label(label)) {
      map.labels.emplace_back(row.address, label);
      if (row.is_equ_value) current = -1;  // a routine's entry: its prologue is no statement's
    } else if (quoted_line(row.text, number, quoted)) {
      map.lines.push_back({file, number, quoted});
      current = static_cast<int>(map.lines.size()) - 1;
    }
    if (row.instruction && row.has_address && current >= 0) map.line_at[row.address] = current;
  }
  std::stable_sort(map.labels.begin(), map.labels.end(),
                   [](const auto& a, const auto& b) { return a.first < b.first; });
  return map;
}

}  // namespace hc11sim
