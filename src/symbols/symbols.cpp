// The symbol table and the lexemes array.
//
// A fixed array of entries whose scopes are contiguous runs of indexes:
// scope_top[L] is the last entry of level L, the entries of level L follow
// those of level L-1. A search answers exactly as a linear scan from the
// newest entry of its range backwards with an exact string comparison would
// (inner declarations hide outer ones), but goes through a hash index over
// the same entries: each bucket chains the indexes of the entries whose
// names hash to it, newest first. A new entry always has the highest visible
// index, so the visible entries of a chain are in descending index order:
// the first entry of the chain that lies in the searched range and has the
// name is the answer, and the walk stops below the range. insert links the
// new entry at the front of its chain; close_scope unlinks the closed
// entries, so chains hold only what is visible and stay short. Names are
// copied once into the fixed lexemes array and never reclaimed. The
// parameter-type arrays that freeze_parameters builds live in a pool owned
// by this file and are freed by reset_symbols. The assembler names of
// entries are built in names.cpp.
#include "symbols/symbols.h"

#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "driver/diagnostics.h"

namespace tav {

int scope_level = 0;
SymbolIndex scope_top[MAX_SCOPE_LEVELS];
int last_lexeme_char = -1;

SymbolEntry symbol_table[MAX_SYMBOLS];

void symbol_index_out_of_range() { internal_error("symbol index out of range"); }

namespace {

char lexemes[MAX_LEXEME_BYTES];
std::vector<std::unique_ptr<TypeCode[]>> parameter_type_pool;
std::uint64_t insertions = 0;  // not reset: serials stay unique across compilations
std::uint64_t operator_version = 1;  // not reset either, for the same reason

bool is_identifier_start(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_';
}

// The first index of the entries of `level` (its run ends at scope_top[level]).
SymbolIndex first_index_of_level(int level) {
  return level == 0 ? 1 : scope_top[level - 1] + 1;
}

constexpr int HASH_BUCKETS = 4096;  // a power of two, four buckets per entry

SymbolIndex bucket_head[HASH_BUCKETS];    // the highest indexed entry of each chain, 0 = none
// What the index keeps of each entry, side by side so that a search step
// reads one record.
struct IndexedName {
  std::uint64_t head;    // the head of the entry's name (see NameKey)
  std::uint32_t hash;    // its hash
  std::uint32_t length;  // its length
  SymbolIndex next;      // the next lower entry of the same chain, 0 = end
  bool indexed;          // linked into a chain
};
IndexedName indexed_names[MAX_SYMBOLS];

// The head of a name that may be shorter than eight bytes in storage.
std::uint64_t name_head(const char* name, std::uint32_t length) {
  char padded[NAME_HEAD_BYTES] = {};
  std::memcpy(padded, name, length < NAME_HEAD_BYTES ? length : NAME_HEAD_BYTES);
  return padded_name_head(padded, length);
}

NameKey key_of(const char* name) {
  NameKey key{name, 0, NAME_HASH_START, 0};
  for (const unsigned char* p = reinterpret_cast<const unsigned char*>(name); *p != 0; ++p) {
    key.hash = name_hash_step(key.hash, *p);
    ++key.length;
  }
  key.head = name_head(name, key.length);
  return key;
}

// Whether the bytes after the head agree, for a name longer than its head.
__attribute__((noinline)) bool same_tail(SymbolIndex index, const NameKey& key) {
  return std::memcmp(symbol_table[index].lexeme + NAME_HEAD_BYTES, key.name + NAME_HEAD_BYTES,
                     key.length - NAME_HEAD_BYTES) == 0;
}

// Whether entry `index` has the key's name: most names are settled by their
// hash, length and head.
bool has_name(const IndexedName& entry, SymbolIndex index, const NameKey& key) {
  if (entry.hash != key.hash || entry.length != key.length || entry.head != key.head) {
    return false;
  }
  return key.length <= NAME_HEAD_BYTES || same_tail(index, key);
}

SymbolIndex& bucket_of(std::uint32_t hash) {
  return bucket_head[(hash ^ (hash >> 16)) & (HASH_BUCKETS - 1)];
}

void unindex_entry(SymbolIndex index) {
  SymbolIndex* link = &bucket_of(indexed_names[index].hash);
  while (*link != 0 && *link != index) link = &indexed_names[*link].next;
  if (*link == index) *link = indexed_names[index].next;
  indexed_names[index].indexed = false;
}

// Links entry `index`, the highest visible index, at the front of its chain.
// An index still linked under an earlier name (scope_top lowered without
// close_scope) is unlinked first, so that each entry is linked once.
void index_entry(SymbolIndex index, const NameKey& key) {
  if (indexed_names[index].indexed) unindex_entry(index);
  SymbolIndex& head = bucket_of(key.hash);
  indexed_names[index] = IndexedName{key.head, key.hash, key.length, head, true};
  head = index;
}

void clear_index() {
  std::memset(bucket_head, 0, sizeof bucket_head);
  for (IndexedName& entry : indexed_names) entry = IndexedName{};
}

// The highest index from `from` down to `down_to` whose entry has the name.
SymbolIndex search_down(const NameKey& key, SymbolIndex from, SymbolIndex down_to) {
#ifdef TAV_LINEAR_SYMBOL_SEARCH
  // The search before the index, built only by the benchmarks to measure
  // what the index saves.
  for (SymbolIndex i = from; i != 0 && i >= down_to; --i) {
    if (std::strcmp(symbol_table[i].lexeme, key.name) == 0) return i;
  }
  return 0;
#endif
  for (SymbolIndex i = bucket_of(key.hash); i != 0 && i >= down_to; i = indexed_names[i].next) {
    if (i <= from && has_name(indexed_names[i], i, key)) return i;
  }
  return 0;
}

// Index 0 (none) may be read, and reads as an empty entry; it is never written.
bool valid_index(SymbolIndex index) { return index < MAX_SYMBOLS; }

}  // namespace

void reset_symbols() {
  for (SymbolEntry& entry : symbol_table) {
    entry = SymbolEntry{};
    entry.lexeme = "";
  }
  for (SymbolIndex& top : scope_top) top = 0;
  std::memset(lexemes, 0, sizeof lexemes);
  scope_level = 0;
  last_lexeme_char = -1;
  parameter_type_pool.clear();
  clear_index();
  ++operator_version;
}

SymbolIndex lookup(const NameKey& key) { return search_down(key, scope_top[scope_level], 1); }

SymbolIndex lookup_current_scope(const NameKey& key) {
  return search_down(key, scope_top[scope_level], first_index_of_level(scope_level));
}

SymbolIndex lookup_declaring(const NameKey& key) {
  const SymbolIndex found =
      search_down(key, scope_top[scope_level], first_index_of_level(scope_level));
  return found ? found : search_down(key, scope_top[0], 1);
}

SymbolIndex lookup(const char* name) { return lookup(key_of(name)); }
SymbolIndex lookup_current_scope(const char* name) { return lookup_current_scope(key_of(name)); }
SymbolIndex lookup_declaring(const char* name) { return lookup_declaring(key_of(name)); }
SymbolIndex insert(TokenCode token, const char* name) { return insert(token, key_of(name)); }

SymbolIndex insert(TokenCode token, const NameKey& key) {
  const char* name = key.name;
  const int length = static_cast<int>(key.length);
  if (scope_top[scope_level] + 1 >= MAX_SYMBOLS) report_error("symbol table full");
  if (last_lexeme_char + length + 1 >= MAX_LEXEME_BYTES) report_error("lexemes array full");
  const SymbolIndex index = ++scope_top[scope_level];
  char* place = lexemes + (last_lexeme_char + 1);
  std::memcpy(place, name, length + 1);
  last_lexeme_char += length + 1;
  SymbolEntry& entry = symbol_table[index];
  entry = SymbolEntry{};
  entry.lexeme = place;
  entry.token = token;
  entry.owner = scope_level >= 2 ? scope_top[scope_level - 1] : 0;
  entry.serial = ++insertions;
  if (!is_identifier_start(name[0])) ++operator_version;
  index_entry(index, key);
  return index;
}

void open_scope() {
  if (scope_level + 1 >= MAX_SCOPE_LEVELS) report_error("error: routines nested too deeply");
  ++scope_level;
  scope_top[scope_level] = scope_top[scope_level - 1];
}

void close_scope() {
  if (scope_level == 0) internal_error("scope level 0 closed");
  // Highest first: each closed entry is then at the front of its chain.
  for (SymbolIndex i = scope_top[scope_level]; i > scope_top[scope_level - 1]; --i) {
    if (indexed_names[i].indexed) unindex_entry(i);
  }
  scope_top[scope_level] = 0;
  --scope_level;
  ++operator_version;
}

std::uint64_t operator_entries_version() { return operator_version; }

SymbolIndex scope_last() { return scope_top[scope_level]; }

void drop_newest_entry() {
  const SymbolIndex index = scope_top[scope_level];
  if (index == 0 || index < first_index_of_level(scope_level)) return;
  if (indexed_names[index].indexed) unindex_entry(index);
  symbol_table[index] = SymbolEntry{};
  symbol_table[index].lexeme = "";
  --scope_top[scope_level];
}

void set_symbol_type(SymbolIndex index, TypeCode type) {
  if (!valid_index(index)) symbol_index_out_of_range();
  SymbolEntry& entry = symbol_table[index];
  if (index != 0 && (entry.type == 0 || entry.type == TY_ROUTINE)) entry.type = type;
}

void set_frame_offset(SymbolIndex index, std::int16_t offset, bool is_parameter) {
  if (!valid_index(index)) symbol_index_out_of_range();
  if (index == 0) return;
  symbol_table[index].frame_offset = offset;
  symbol_table[index].is_parameter = is_parameter;
}

void append_parameter(SymbolIndex routine, SymbolIndex param) {
  if (!valid_index(routine) || !valid_index(param)) symbol_index_out_of_range();
  if (routine == 0 || param == 0 || symbol_table[routine].type != TY_ROUTINE) return;
  SymbolIndex last = routine;
  // A bounded walk: a parameter already in the chain is not linked twice.
  for (int steps = 0; symbol_table[last].param_link != 0 && steps < MAX_SYMBOLS; ++steps) {
    last = symbol_table[last].param_link;
    if (last == param) return;
  }
  symbol_table[last].param_link = param;
}

void freeze_parameters(SymbolIndex routine) {
  if (!valid_index(routine)) symbol_index_out_of_range();
  SymbolEntry& entry = symbol_table[routine];
  if (routine == 0 || (entry.type & TY_ROUTINE) == 0) return;
  std::vector<SymbolIndex> chain;
  for (SymbolIndex p = entry.param_link; p != 0 && chain.size() < MAX_SYMBOLS;
       p = symbol_table[p].param_link) {
    chain.push_back(p);
  }
  std::unique_ptr<TypeCode[]> types(new TypeCode[chain.size() + 1]());
  for (std::size_t i = 0; i < chain.size(); ++i) types[i] = symbol_table[chain[i]].type;
  entry.param_types = types.get();
  entry.param_link = 0;
  parameter_type_pool.push_back(std::move(types));
}

TypeCode first_parameter_type(SymbolIndex routine) {
  const SymbolEntry& entry = symbol_entry(routine);
  if ((entry.type & TY_ROUTINE) == 0 || entry.param_types == nullptr) return 0;
  return entry.param_types[0];
}

}  // namespace tav
