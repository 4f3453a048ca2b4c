// Token codes. Operators and reserved words are symbol-table entries of
// scope level 0 (see reserved_words.h); their codes double as the op codes
// of expression tree nodes, so every value here is fixed.
#pragma once

#include <cstdint>

namespace tav {

using TokenCode = std::uint16_t;

enum Token : TokenCode {
  TK_EOF = 0x80,
  TK_NUM = 0x82,
  TK_CHAR_LITERAL = 0x83,  // a character between quotes: its code in token_value
  TK_IDENT = 0x84,
  TK_SHL = 0x9E,
  TK_SHR = 0x9F,
  TK_LBRACKET = 0xA0,
  TK_RBRACKET = 0xA1,
  TK_LPAREN = 0xA2,
  TK_RPAREN = 0xA3,
  TK_STAR = 0xA4,
  TK_PLUS = 0xA5,
  TK_COMMA = 0xA6,
  TK_MINUS = 0xA7,
  TK_PERIOD = 0xA8,
  TK_DOTDOT = 0xA9,
  TK_SLASH = 0xAA,
  TK_COLON = 0xAB,
  TK_ASSIGN = 0xAC,
  TK_SEMICOLON = 0xAD,
  TK_LT = 0xAE,
  TK_LE = 0xAF,
  TK_NE = 0xB0,
  TK_EQ = 0xB1,
  TK_GT = 0xB2,
  TK_GE = 0xB3,
  TK_AND = 0xB4,
  TK_ARRAY = 0xB5,
  TK_BEGIN = 0xB7,
  TK_BOOLEAN = 0xBB,
  TK_BYTE = 0xBC,
  TK_CHAR = 0xBD,
  TK_CHR = 0xBE,
  TK_CONST = 0xBF,
  TK_DIV = 0xC0,
  TK_DO = 0xC1,
  TK_ELSE = 0xC3,
  TK_END = 0xC4,
  TK_FUNCTION = 0xC6,
  TK_IF = 0xC8,
  TK_IMPLEMENTATION = 0xC9,
  TK_INP = 0xCA,
  TK_INPW = 0xCB,
  TK_INTEGER = 0xCC,
  TK_INTERFACE = 0xCD,
  TK_MOD = 0xCF,
  TK_NOT = 0xD0,
  TK_OF = 0xD1,
  TK_OR = 0xD2,
  TK_ORD = 0xD3,
  TK_OUTP = 0xD4,
  TK_OUTPW = 0xD5,
  TK_PROCEDURE = 0xD6,
  TK_PROGRAM = 0xD7,
  TK_REAL = 0xD8,
  TK_REPEAT = 0xD9,
  TK_SINT = 0xDD,
  TK_THEN = 0xDF,
  TK_UNIT = 0xE0,
  TK_UNTIL = 0xE2,
  TK_USES = 0xE3,
  TK_VAR = 0xE4,
  TK_WHILE = 0xE7,
  TK_WORD = 0xE8,
  TK_WRD = 0xE9,
  TK_XOR = 0xEA,
  TK_ASM = 0xEB,
};

}  // namespace tav
