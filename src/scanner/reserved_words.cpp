// The reserved-word table and the parser's two token primitives.
//
// Operators and reserved words are not recognised by a keyword switch: the
// table below is entered into the symbol table as scope level 0 before the
// source is read, and the scanner finds them with the ordinary lookup. Their
// order fixes their symbol indexes (entry i is index i + 1).
#include "scanner/reserved_words.h"

#include "driver/diagnostics.h"
#include "driver/output.h"
#include "scanner/scanner.h"
#include "symbols/symbols.h"

namespace tav {

const ReservedWord reserved_word_table[RESERVED_WORD_COUNT + 1] = {
    {"[", TK_LBRACKET, 0},       {"]", TK_RBRACKET, 0},
    {"(", TK_LPAREN, 0},         {")", TK_RPAREN, 0},
    {"*", TK_STAR, 0},           {"+", TK_PLUS, 0},
    {",", TK_COMMA, 0},          {"-", TK_MINUS, 0},
    {".", TK_PERIOD, 0},         {"..", TK_DOTDOT, 0},
    {"/", TK_SLASH, 0},          {":", TK_COLON, 0},
    {":=", TK_ASSIGN, 0},        {";", TK_SEMICOLON, 0},
    {"<", TK_LT, 0},             {"<=", TK_LE, 0},
    {"<>", TK_NE, 0},            {"=", TK_EQ, 0},
    {">", TK_GT, 0},             {">=", TK_GE, 0},
    {"and", TK_AND, 0},          {"array", TK_ARRAY, 0},
    {"begin", TK_BEGIN, 0},      {"boolean", TK_BOOLEAN, 0},
    {"byte", TK_BYTE, 0},        {"char", TK_CHAR, 0},
    {"chr", TK_CHR, TY_BYTE},    {"const", TK_CONST, 0},
    {"div", TK_DIV, 0},          {"do", TK_DO, 0},
    {"else", TK_ELSE, 0},        {"end", TK_END, 0},
    {"function", TK_FUNCTION, 0}, {"if", TK_IF, 0},
    {"implementation", TK_IMPLEMENTATION, 0},
    {"inp", TK_INP, TY_BYTE},    {"inpw", TK_INPW, TY_WORD},
    {"integer", TK_INTEGER, 0},  {"interface", TK_INTERFACE, 0},
    {"mod", TK_MOD, 0},          {"not", TK_NOT, 0},
    {"of", TK_OF, 0},            {"or", TK_OR, 0},
    {"ord", TK_ORD, TY_WORD},    {"outp", TK_OUTP, 0},
    {"outpw", TK_OUTPW, 0},      {"procedure", TK_PROCEDURE, 0},
    {"program", TK_PROGRAM, 0},  {"real", TK_REAL, 0},
    {"repeat", TK_REPEAT, 0},    {"shl", TK_SHL, 0},
    {"shr", TK_SHR, 0},          {"sint", TK_SINT, 0},
    {"then", TK_THEN, 0},        {"unit", TK_UNIT, 0},
    {"until", TK_UNTIL, 0},      {"uses", TK_USES, 0},
    {"var", TK_VAR, 0},          {"while", TK_WHILE, 0},
    {"word", TK_WORD, 0},        {"wrd", TK_WRD, TY_BYTE},
    {"xor", TK_XOR, 0},          {"_asm", TK_ASM, 0},
    {nullptr, 0, 0},
};

void preload_reserved_words() {
  scope_top[0] = 0;
  for (const ReservedWord* word = reserved_word_table; word->code != 0; ++word) {
    const SymbolIndex index = insert(word->code, word->spelling);
    set_symbol_type(index, word->preset_type);
  }
  open_scope();
}

const char* token_name(TokenCode code) {
  for (SymbolIndex i = scope_top[0]; i >= 1; --i) {
    if (symbol_entry(i).token == code) return symbol_entry(i).lexeme;
  }
  return "ID";
}

namespace {

// Out of expect's way, so that its common case (the token is there) is a
// compare and a call.
[[noreturn]] __attribute__((noinline, cold)) void report_unexpected(TokenCode code) {
  print_expected(token_name(code), token_name(current_token));
  report_error("syntax error");
}

}  // namespace

void expect(TokenCode code) {
  if (current_token != code) report_unexpected(code);
  current_token = scan_token(in_file);
}

}  // namespace tav
