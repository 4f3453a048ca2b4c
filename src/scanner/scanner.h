// The scanner: source characters in, token codes out, one token of
// look-ahead in current_token. Identifiers and operators are resolved in the
// symbol table at the moment they are read, under the parser's `declaring`.
#pragma once

#include <cstdint>
#include <cstdio>

#include "scanner/tokens.h"

namespace tav {

constexpr int LINE_BUFFER_SIZE = 256;

// A source byte from 0x80 to 0xFF is returned as this base plus the byte, a
// code that no token and no parser rule uses (the byte itself could collide
// with TK_EOF, TK_NUM, TK_IDENT or a reserved word).
constexpr TokenCode HIGH_BYTE_TOKEN_BASE = 0x100;

extern TokenCode current_token;   // the look-ahead token
extern std::int16_t token_value;  // number value, symbol index, or -1
extern std::uint16_t line_number; // source line being read, from 1
extern int declaring;             // 1 while the parser reads declarations
extern char line_buffer[LINE_BUFFER_SIZE];

// line_number = 0 (called once both files are open).
void init_scanner();

// Every scanner global back to its initial value (a new compilation).
void reset_scanner();

// The next token of `stream`; sets token_value.
TokenCode scan_token(std::FILE* stream);

// The rest of the current line (up to and including its newline, at most
// 255 characters) in line_buffer; counts the line.
char* read_raw_line(std::FILE* stream);

}  // namespace tav
