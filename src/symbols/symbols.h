// The symbol table and the lexemes array.
//
// One fixed array of entries in which scopes are contiguous runs of indexes
// (scope_top[L] is the last entry of level L), searched from the newest entry
// backwards, so inner declarations hide outer ones. Names are stored once in
// the fixed lexemes array. Entries are always addressed by a 16-bit index,
// 0 meaning none.
#pragma once

#include <cstdint>
#include <cstring>

#include "expr/type_codes.h"
#include "scanner/tokens.h"

namespace tav {

constexpr int MAX_SYMBOLS = 1024;         // index 0 unused: 1..1023 hold entries
constexpr int MAX_LEXEME_BYTES = 16384;
constexpr int MAX_SCOPE_LEVELS = 20;      // levels 0..19

using SymbolIndex = std::uint16_t;

struct SymbolEntry {
  const char* lexeme;        // NUL-terminated, inside the lexemes array
  TokenCode token;           // reserved code, or TK_IDENT
  TypeCode type;             // 0 = no type yet
  SymbolIndex owner;         // routine whose scope holds the entry; 0 at levels 0, 1
  SymbolIndex param_link;    // parameter chain while a list is read (0 ends it)
  const TypeCode* param_types;  // after freeze_parameters: types, then a 0
  // Frame variables only (TY_LOCAL): the byte offset from the frame pointer X
  // that the EQU line gives the name (negative for locals and a function's
  // result slot, 6 and up for parameters), and whether it is a parameter.
  std::int16_t frame_offset;
  bool is_parameter;
  // Which insertion made the entry: never the same for two insertions while
  // the process lives, so what is derived from an entry can be cached by it.
  std::uint64_t serial;
};

// Records the frame placement of a local, parameter or result slot.
void set_frame_offset(SymbolIndex index, std::int16_t offset, bool is_parameter);

extern int scope_level;
extern SymbolIndex scope_top[MAX_SCOPE_LEVELS];
extern int last_lexeme_char;

// Back to the initial, empty state (no reserved words).
void reset_symbols();

// The entries, read through symbol_entry (written only by this subsystem).
extern SymbolEntry symbol_table[MAX_SYMBOLS];
[[noreturn]] void symbol_index_out_of_range();

// Read on every use of a name, so inline; index 0 (none) reads as an empty
// entry.
inline const SymbolEntry& symbol_entry(SymbolIndex index) {
  if (index >= MAX_SYMBOLS) symbol_index_out_of_range();
  return symbol_table[index];
}

SymbolIndex lookup(const char* name);

// The hash the table files a name under (FNV-1a over its bytes), open to the
// scanner so that it hashes a name while it reads it.
constexpr std::uint32_t NAME_HASH_START = 2166136261u;
constexpr std::uint32_t name_hash_step(std::uint32_t hash, unsigned char byte) {
  return (hash ^ byte) * 16777619u;
}

// A NUL-terminated name with its length and hash, and its first eight bytes
// as one number (zero beyond the name), which settles most comparisons.
struct NameKey {
  const char* name;
  std::uint32_t length;
  std::uint32_t hash;
  std::uint64_t head;
};

constexpr int NAME_HEAD_BYTES = 8;

// The head of a name of `length` bytes at `name`, from which eight bytes may
// be read whatever its length (a name in a 256-byte line buffer).
inline std::uint64_t padded_name_head(const char* name, std::uint32_t length) {
  std::uint64_t head = 0;
#if defined(__BYTE_ORDER__) && __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__
  std::memcpy(&head, name, NAME_HEAD_BYTES);
  if (length < NAME_HEAD_BYTES) head &= (std::uint64_t{1} << (8 * length)) - 1;
#else
  for (std::uint32_t i = 0; i < length && i < NAME_HEAD_BYTES; ++i) {
    head |= std::uint64_t{static_cast<unsigned char>(name[i])} << (8 * i);
  }
#endif
  return head;
}

// The searches below, for a name whose hash and length are known.
SymbolIndex lookup(const NameKey& key);
SymbolIndex lookup_current_scope(const NameKey& key);
SymbolIndex lookup_declaring(const NameKey& key);
SymbolIndex insert(TokenCode token, const NameKey& key);

// Changes whenever an entry whose lexeme is not an identifier (an operator)
// may have appeared or disappeared: what lookup() finds for an operator
// stays the same while this number does.
std::uint64_t operator_entries_version();
SymbolIndex lookup_current_scope(const char* name);
SymbolIndex lookup_declaring(const char* name);
SymbolIndex insert(TokenCode token, const char* name);
void open_scope();
void close_scope();
SymbolIndex scope_last();
// Takes back the newest entry of the current scope (none: nothing): a name
// just read that is a word of the language in its position. Its lexeme
// bytes are not reclaimed.
void drop_newest_entry();

inline TypeCode symbol_type(SymbolIndex index) { return symbol_entry(index).type; }
void set_symbol_type(SymbolIndex index, TypeCode type);

// name@owner@owner... ; valid until the next call.
const char* qualified_name(SymbolIndex index);
// The qualified name with '@' replaced by 'Z' and letters upper-cased; a
// "_" is appended when that equals a name the compiler defines itself (BP ..
// R2EH, MAIN, ZMAIN, LL<digits>, NLL<digits>). Made once per entry and kept
// while the entry lives.
const char* label_name(SymbolIndex index);

// Records an assembler label written for a user name (a constant, variable,
// parameter, result slot or routine entry); a label recorded before in this
// compilation stops with "error: assembler name %s is already defined".
void define_label(const char* label);
// Forgets the recorded labels (a new compilation).
void reset_label_names();

void append_parameter(SymbolIndex routine, SymbolIndex param);
void freeze_parameters(SymbolIndex routine);
TypeCode first_parameter_type(SymbolIndex routine);

}  // namespace tav
