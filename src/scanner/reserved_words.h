// The reserved-word table, its preloading into the symbol table, and the two
// token primitives of the parser: expect() and token_name().
#pragma once

#include "scanner/tokens.h"
#include "expr/type_codes.h"

namespace tav {

struct ReservedWord {
  const char* spelling;
  TokenCode code;
  TypeCode preset_type;
};

constexpr int RESERVED_WORD_COUNT = 63;

// The 63 operators and reserved words in table order, then a record whose
// code is 0. Entry i (from 0) becomes symbol index i + 1.
extern const ReservedWord reserved_word_table[RESERVED_WORD_COUNT + 1];

// Enters the table as scope level 0 and opens scope level 1.
void preload_reserved_words();

// The spelling of the reserved entry carrying `code`, or "ID".
const char* token_name(TokenCode code);

// Reads the next token if current_token is `code`; otherwise writes
// "error: expected %s but found %s" and reports "syntax error".
void expect(TokenCode code);

}  // namespace tav
