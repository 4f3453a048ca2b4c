// Declarations: constants, variables and type names, each written out as
// its storage line the moment it is read (a data word for a constant, an RMB
// reservation for a global, an EQU with the negated frame offset for a local
// of a routine). The names of one declaration are a run of consecutive new
// symbols at the end of the current scope, because the callers keep
// `declaring` on; scope_last() brackets that run.
//
// Sizes and offsets are 16-bit values, as every integer of the compiler.
#include "parser/declarations.h"

#include "backend/constants.h"
#include "backend/storage_sizes.h"
#include "driver/diagnostics.h"
#include "driver/output.h"
#include "parser/firmware.h"
#include "scanner/reserved_words.h"
#include "scanner/scanner.h"
#include "symbols/symbols.h"

namespace tav {

std::int16_t element_count = 1;

namespace {

// The storage lines of declarations.
constexpr const char* CONSTANT_LINE = "%s: DW %d\n";
constexpr const char* GLOBAL_LINE = "%s RMB %d\n";
constexpr const char* LOCAL_LINE = "%s EQU $%05X\n";

constexpr TypeCode CONSTANT_TYPE = TY_WORD;
constexpr std::uint16_t FRAME_KIND = TY_LOCAL;

// The storage of one declared name; an array [L..N] holds elements 0..N (no offset by L).
std::uint16_t storage_bytes(TypeCode type) {
  const std::uint16_t count = static_cast<std::uint16_t>(element_count);
  const std::uint16_t elements = (type & TY_ARRAY) ? static_cast<std::uint16_t>(count + 1) : count;
  return static_cast<std::uint16_t>(elements * size_class_bytes(size_class(type)));
}

// Writes the storage line of each symbol from `first` to `last`; returns the
// running frame offset (grown only for the locals of a routine).
std::uint16_t allocate(std::uint16_t kind, TypeCode type, SymbolIndex first, SymbolIndex last,
                       std::uint16_t offset) {
  for (SymbolIndex s = first; s <= last && s != 0; ++s) {
    const std::uint16_t bytes = storage_bytes(type);
    if (kind == FRAME_KIND) {
      offset = static_cast<std::uint16_t>(offset + bytes);
      const std::uint16_t negated = static_cast<std::uint16_t>(-offset);
      define_label(label_name(s));
      emit(LOCAL_LINE, label_name(s), static_cast<unsigned>(negated));
      set_frame_offset(s, static_cast<std::int16_t>(negated), false);
    } else {
      define_label(label_name(s));
      emit(GLOBAL_LINE, label_name(s), static_cast<int>(bytes));
      note_global_storage(label_name(s), bytes);
      count_global_bytes(bytes);
    }
  }
  return offset;
}

}  // namespace

// const-section = { "const" IDENT "=" ( NUM | CHAR ) ";" }
std::uint16_t parse_const_section(std::uint16_t kind, std::uint16_t offset) {
  while (current_token == TK_CONST) {
    expect(TK_CONST);
    const SymbolIndex symbol = scope_last();
    expect(TK_IDENT);
    expect(TK_EQ);
    set_symbol_type(symbol, static_cast<TypeCode>(kind | CONSTANT_TYPE));
    define_label(label_name(symbol));
    emit(CONSTANT_LINE, label_name(symbol), static_cast<int>(token_value));
    note_constant(label_name(symbol), symbol_entry(symbol).lexeme, static_cast<int>(token_value));
    expect(current_token == TK_CHAR_LITERAL ? TK_CHAR_LITERAL : TK_NUM);
    expect(TK_SEMICOLON);
  }
  return offset;
}

// var-section = { "var" IDENT { "," IDENT } ":" declared-type ";" }
std::uint16_t parse_var_section(std::uint16_t kind, std::uint16_t offset) {
  while (current_token == TK_VAR) {
    expect(TK_VAR);
    const SymbolIndex first = scope_last();
    expect(TK_IDENT);
    if (current_token == TK_COMMA) {
      expect(TK_COMMA);
      expect(TK_IDENT);
      parse_identifier_list_tail();
    }
    const SymbolIndex last = scope_last();
    expect(TK_COLON);
    const TypeCode type = parse_declared_type();
    for (SymbolIndex s = first; s <= last && s != 0; ++s) {
      set_symbol_type(s, static_cast<TypeCode>(kind | type));
    }
    offset = allocate(kind, type, first, last, offset);
    expect(TK_SEMICOLON);
  }
  return offset;
}

// identifier-list-tail = { "," IDENT }
void parse_identifier_list_tail() {
  while (current_token == TK_COMMA) {
    expect(TK_COMMA);
    expect(TK_IDENT);
  }
}

// type-name = "boolean" | "byte" | "char" | "sint" | "word" | "integer" | "real"
TypeCode parse_type_name() {
  TypeCode type = TY_NONE;
  switch (current_token) {
    case TK_BOOLEAN: type = TY_BOOLEAN; break;
    case TK_BYTE: type = TY_BYTE; break;
    case TK_CHAR: type = TY_BYTE; break;
    case TK_SINT: type = TY_SINT; break;
    case TK_WORD: type = TY_WORD; break;
    case TK_INTEGER: type = TY_INTEGER; break;
    case TK_REAL: type = TY_SIGNED_REAL; break;
    default:
      print_expected("type", token_name(current_token));
      report_error("syntax error");
  }
  expect(current_token);
  return type;
}

// declared-type = "array" "[" NUM ".." NUM "]" "of" type-name | type-name
TypeCode parse_declared_type() {
  if (current_token != TK_ARRAY) {
    element_count = 1;
    return parse_type_name();
  }
  expect(TK_ARRAY);
  expect(TK_LBRACKET);
  expect(TK_NUM);
  expect(TK_DOTDOT);
  element_count = token_value;
  expect(TK_NUM);
  expect(TK_RBRACKET);
  expect(TK_OF);
  return static_cast<TypeCode>(parse_type_name() | TY_ARRAY);
}

}  // namespace tav
