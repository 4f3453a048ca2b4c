// Memory places and immediates as the contents pass compares them. Named
// operands are a base name plus byte offsets ("A+4", "CX+1"); the
// direct-page cells are all one base, so that a store to AL is seen to change
// AX. Numeric addresses are no place: they may be ports.
#include <cctype>
#include <climits>
#include <cstdint>
#include <cstring>
#include <string>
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

// The interned names: their spellings by number, and the numbers by a hash
// of the spelling (open addressing, at most half full; 0 an empty slot,
// else the number plus one). Looked up for every memory operand the
// contents pass reads, so a name is hashed where it stands in the operand.
//
// Each thread has its own table, and a list's improvement starts it afresh
// (forget_interned_names), so that a name's number depends only on the list
// being improved, whichever thread improves it. "$cells" always is number 0.
struct NameTable {
  std::vector<std::string> spellings;
  std::vector<std::uint32_t> slots;
  NameTable() { clear(); }
  void clear();
};

NameTable& name_table() {
  thread_local NameTable table;
  return table;
}
std::vector<std::string>& spellings() { return name_table().spellings; }

// The generation of the remembered operand texts (below).
thread_local std::uint32_t memo_generation = 1;

std::uint64_t name_hash(const char* text, std::size_t length) {
  std::uint64_t hash = 0xCBF29CE484222325ull;  // FNV-1a
  for (std::size_t i = 0; i < length; ++i) {
    hash = (hash ^ static_cast<unsigned char>(text[i])) * 0x100000001B3ull;
  }
  return hash;
}

void grow_names(NameTable& table) {
  std::vector<std::uint32_t> slots(2 * table.slots.size(), 0);
  const std::size_t mask = slots.size() - 1;
  for (std::size_t id = 0; id < table.spellings.size(); ++id) {
    const std::string& name = table.spellings[id];
    std::size_t at = static_cast<std::size_t>(name_hash(name.data(), name.size())) & mask;
    while (slots[at] != 0) at = (at + 1) & mask;
    slots[at] = static_cast<std::uint32_t>(id + 1);
  }
  table.slots.swap(slots);
}

void NameTable::clear() {
  spellings.clear();
  slots.assign(64, 0);
  const std::size_t at = static_cast<std::size_t>(name_hash("$cells", 6)) & (slots.size() - 1);
  spellings.emplace_back("$cells");
  slots[at] = 1;
}

int intern_text(const char* text, std::size_t length) {
  NameTable& table = name_table();
  const std::size_t mask = table.slots.size() - 1;
  std::size_t at = static_cast<std::size_t>(name_hash(text, length)) & mask;
  for (; table.slots[at] != 0; at = (at + 1) & mask) {
    const std::string& name = table.spellings[table.slots[at] - 1];
    if (name.size() == length && std::memcmp(name.data(), text, length) == 0) {
      return static_cast<int>(table.slots[at] - 1);
    }
  }
  const int id = static_cast<int>(table.spellings.size());
  table.spellings.emplace_back(text, length);
  table.slots[at] = static_cast<std::uint32_t>(id + 1);
  if (2 * table.spellings.size() > table.slots.size()) grow_names(table);
  return id;
}

bool letter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
bool digit(char c) { return c >= '0' && c <= '9'; }
bool name_char(char c) { return letter(c) || digit(c) || c == '_'; }

// The direct-page cell a name is, or nullptr.
const Cell* cell_named(const char* name, std::size_t length) {
  const char first = name[0];
  if (length > 4 || (first != 'A' && first != 'B' && first != 'C' && first != 'D' && first != 'R')) {
    return nullptr;
  }
  for (const Cell& cell : CELLS) {
    std::size_t i = 0;
    while (i < length && cell.name[i] == name[i]) ++i;  // a cell name ends before a name character
    if (i == length && cell.name[length] == '\0') return &cell;
  }
  return nullptr;
}

// name[+-n]...: the name's length and the sum of the offsets.
bool split_name(const std::string& text, std::size_t& length, int& offset) {
  if (text.empty() || !(letter(text[0]) || text[0] == '_')) {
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
    while (i < text.size() && digit(text[i]) && number < 100000) {
      number = number * 10 + (text[i++] - '0');
    }
    if (i == digits) return false;
    offset += sign * number;
  }
  return true;
}

}  // namespace

int intern_name(const std::string& name) { return intern_text(name.data(), name.size()); }

void forget_interned_names() {
  name_table().clear();
  ++memo_generation;
}
int intern_piece(const char* text, std::size_t length) { return intern_text(text, length); }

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

thread_local const Insn* cached_first = nullptr;
thread_local std::vector<Parsed> cached;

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

bool parse_place_text(const std::string& text, Place& place) {
  std::size_t length = 0;
  int offset = 0;
  if (!split_name(text, length, offset)) return false;
  if (const Cell* cell = cell_named(text.data(), length)) {
    static const int cells = intern_name("$cells");
    place = Place{'M', cells, cell->address + offset};
    return true;
  }
  place = Place{'M', intern_text(text.data(), length), offset};
  return true;
}

// What short operand texts (at most eight characters: the cells, most
// globals) were found to be, by their characters as one number: the same
// text is parsed once per compilation rather than once per record and
// routine. An interned name keeps its number until the names are forgotten,
// which forgets the remembered texts too (a slot of an older generation is
// empty).

struct PlaceMemo {
  std::uint32_t generation = 0;
  std::uint64_t text = 0;
  std::size_t length = 0;  // 0: empty slot
  bool is_place = false;
  Place place;
};
constexpr std::size_t PLACE_MEMO_SLOTS = 4096;
thread_local PlaceMemo place_memo[PLACE_MEMO_SLOTS];

std::size_t memo_slot(std::uint64_t packed) {
  return static_cast<std::size_t>((packed * 0x9E3779B97F4A7C15ull) >> 52) & (PLACE_MEMO_SLOTS - 1);
}

bool parse_place(const Insn& insn, Place& place) {
  const std::string& text = insn.operand;
  if (text.empty() || text.size() > 8) return parse_place_text(text, place);
  std::uint64_t packed = 0;
  std::memcpy(&packed, text.data(), text.size());
  PlaceMemo& memo = place_memo[memo_slot(packed)];
  if (memo.generation != memo_generation || memo.length != text.size() || memo.text != packed) {
    memo.generation = memo_generation;
    memo.text = packed;
    memo.length = text.size();
    memo.is_place = parse_place_text(text, memo.place);
  }
  if (memo.is_place) place = memo.place;
  return memo.is_place;
}

}  // namespace

namespace {

bool parse_immediate_text(const std::string& text, bool& is_number, int& token, int& constant);

// The same for immediates: a short text's number, or its label and offset.
struct ImmediateMemo {
  std::uint32_t generation = 0;
  std::uint64_t text = 0;
  std::size_t length = 0;  // 0: empty slot
  bool parsed = false;
  bool is_number = false;
  int token = -1;
  int constant = 0;
};
thread_local ImmediateMemo immediate_memo[PLACE_MEMO_SLOTS];

}  // namespace

bool parse_immediate(const std::string& text, bool& is_number, int& token, int& constant) {
  if (text.empty() || text.size() > 8) return parse_immediate_text(text, is_number, token, constant);
  std::uint64_t packed = 0;
  std::memcpy(&packed, text.data(), text.size());
  ImmediateMemo& memo = immediate_memo[memo_slot(packed)];
  if (memo.generation != memo_generation || memo.length != text.size() || memo.text != packed) {
    memo.generation = memo_generation;
    memo.text = packed;
    memo.length = text.size();
    memo.parsed = parse_immediate_text(text, memo.is_number, memo.token, memo.constant);
  }
  if (!memo.parsed) return false;
  is_number = memo.is_number;
  token = memo.token;
  constant = memo.constant;
  return true;
}

namespace {

bool parse_immediate_text(const std::string& text, bool& is_number, int& token, int& constant) {
  if (!text.empty() && std::isdigit(static_cast<unsigned char>(text[0]))) {
    // Decimal digits only, as a long (more is no number the rules know).
    unsigned long number = 0;
    for (const char c : text) {
      if (!std::isdigit(static_cast<unsigned char>(c))) return false;
      const unsigned long digit = static_cast<unsigned long>(c - '0');
      if (number > (static_cast<unsigned long>(LONG_MAX) - digit) / 10) return false;
      number = number * 10 + digit;
    }
    is_number = true;
    token = -1;
    constant = wrap16(static_cast<int>(number & 0xFFFF));
    return true;
  }
  std::size_t length = 0;
  int offset = 0;
  if (!split_name(text, length, offset)) return false;
  is_number = false;
  token = intern_text(text.data(), length);
  constant = wrap16(offset);
  return true;
}

}  // namespace

std::string immediate_text(int token, int constant) {
  if (token < 0) return std::to_string(wrap16(constant));
  const int offset = signed16(constant);
  const std::string& name = spellings()[static_cast<std::size_t>(token)];
  if (offset == 0) return name;
  return name + (offset > 0 ? "+" : "-") + std::to_string(offset > 0 ? offset : -offset);
}

}  // namespace tav
