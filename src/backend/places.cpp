// Memory places and immediates as the contents pass compares them. Named
// operands are a base name plus byte offsets ("A+4", "CX+1"); the
// direct-page cells are all one base, so that a store to AL is seen to change
// AX. Numeric addresses are no place: they may be ports.
#include <cctype>
#include <cstring>
#include <string>
#include <unordered_map>
#include <vector>

#include "backend/values.h"

namespace tav {

namespace {

struct Cell {
  const char* name;
  int address;
};

// The direct-page cells every output defines, at their addresses.
constexpr Cell CELLS[] = {{"BP", 0xF0},  {"BX", 0xF2},   {"BL", 0xF3},   {"BH", 0xF2},
                          {"AX", 0xF4},  {"AL", 0xF5},   {"AH", 0xF4},   {"DX", 0xF6},
                          {"DL", 0xF7},  {"DH", 0xF6},   {"CX", 0xF8},   {"CL", 0xF9},
                          {"CH", 0xF8},  {"R28H", 0xF8}, {"R2AH", 0xFA}, {"R2CH", 0xFC},
                          {"R2EH", 0xFE}};

std::unordered_map<std::string, int>& names() {
  static std::unordered_map<std::string, int> table;
  return table;
}
std::vector<std::string>& spellings() {
  static std::vector<std::string> table;
  return table;
}

bool name_char(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_';
}

// The direct-page cell a name is, or nullptr.
const Cell* cell_named(const char* name, std::size_t length) {
  if (length > 4 || std::strchr("ABCDR", name[0]) == nullptr) return nullptr;
  for (const Cell& cell : CELLS) {
    if (std::strlen(cell.name) == length && std::memcmp(cell.name, name, length) == 0) return &cell;
  }
  return nullptr;
}

// name[+-n]...: the name's length and the sum of the offsets.
bool split_name(const std::string& text, std::size_t& length, int& offset) {
  if (text.empty() || !(std::isalpha(static_cast<unsigned char>(text[0])) || text[0] == '_')) {
    return false;
  }
  length = 0;
  while (length < text.size() && name_char(text[length])) ++length;
  offset = 0;
  for (std::size_t i = length; i < text.size();) {
    if (text[i] != '+' && text[i] != '-') return false;
    const int sign = text[i] == '-' ? -1 : 1;
    std::size_t digits = ++i;
    int number = 0;
    while (i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])) && number < 100000) {
      number = number * 10 + (text[i++] - '0');
    }
    if (i == digits) return false;
    offset += sign * number;
  }
  return true;
}

}  // namespace

int intern_name(const std::string& name) {
  auto found = names().find(name);
  if (found != names().end()) return found->second;
  const int id = static_cast<int>(spellings().size());
  names().emplace(name, id);
  spellings().push_back(name);
  return id;
}

namespace {

// What the operands of the list being improved were found to be, by record.
struct Parsed {
  char place = 0;  // 0 not looked at, 'y' a place, 'n' none
  Place where;
  char immediate = 0;
  bool number = false;
  int token = -1;
  int constant = 0;
};

const Insn* cached_first = nullptr;
std::vector<Parsed> cached;

Parsed* parsed_for(const Insn& insn) {
  if (cached_first == nullptr || &insn < cached_first || &insn >= cached_first + cached.size()) {
    return nullptr;
  }
  return &cached[static_cast<std::size_t>(&insn - cached_first)];
}

bool parse_place(const Insn& insn, Place& place);

}  // namespace

void cache_operands(const InsnList* list) {
  cached_first = list == nullptr || list->empty() ? nullptr : list->data();
  cached.assign(cached_first == nullptr ? 0 : list->size(), Parsed{});
}

void forget_operand(const Insn& insn) {
  if (Parsed* parsed = parsed_for(insn)) *parsed = Parsed{};
}

bool place_of(const Insn& insn, Place& place) {
  if (insn.mode == MODE_FRAME) {
    place = Place{'F', 0, insn.offset};
    return true;
  }
  if (insn.mode != MODE_MEMORY) return false;
  Parsed* parsed = parsed_for(insn);
  if (parsed == nullptr) return parse_place(insn, place);
  if (parsed->place == 0) parsed->place = parse_place(insn, parsed->where) ? 'y' : 'n';
  place = parsed->where;
  return parsed->place == 'y';
}

bool immediate_of(const Insn& insn, bool& is_number, int& token, int& constant) {
  Parsed* parsed = parsed_for(insn);
  if (parsed == nullptr) return parse_immediate(insn.operand, is_number, token, constant);
  if (parsed->immediate == 0) {
    parsed->immediate =
        parse_immediate(insn.operand, parsed->number, parsed->token, parsed->constant) ? 'y' : 'n';
  }
  is_number = parsed->number;
  token = parsed->token;
  constant = parsed->constant;
  return parsed->immediate == 'y';
}

namespace {

bool parse_place(const Insn& insn, Place& place) {
  std::size_t length = 0;
  int offset = 0;
  if (!split_name(insn.operand, length, offset)) return false;
  if (const Cell* cell = cell_named(insn.operand.data(), length)) {
    static const int cells = intern_name("$cells");
    place = Place{'M', cells, cell->address + offset};
    return true;
  }
  static std::string name;
  name.assign(insn.operand, 0, length);
  place = Place{'M', intern_name(name), offset};
  return true;
}

}  // namespace

bool parse_immediate(const std::string& text, bool& is_number, int& token, int& constant) {
  if (!text.empty() && std::isdigit(static_cast<unsigned char>(text[0]))) {
    std::size_t used = 0;
    long number = 0;
    try {
      number = std::stol(text, &used);
    } catch (...) {
      return false;
    }
    if (used != text.size()) return false;
    is_number = true;
    token = -1;
    constant = wrap16(static_cast<int>(number & 0xFFFF));
    return true;
  }
  std::size_t length = 0;
  int offset = 0;
  if (!split_name(text, length, offset)) return false;
  is_number = false;
  token = intern_name(text.substr(0, length));
  constant = wrap16(offset);
  return true;
}

std::string immediate_text(int token, int constant) {
  if (token < 0) return std::to_string(wrap16(constant));
  const int offset = signed16(constant);
  const std::string& name = spellings()[static_cast<std::size_t>(token)];
  if (offset == 0) return name;
  return name + (offset > 0 ? "+" : "-") + std::to_string(offset > 0 ? offset : -offset);
}

}  // namespace tav
