// Parameter lists. Every parameter takes one slot above the return address:
// four bytes for a real, two for any other type (an array parameter holds the
// array's address). The caller pushes the arguments in source order, so the
// last parameter of the whole list lies lowest, at X + 6. The groups
// after the first are read recursively and placed from the innermost (last)
// group outwards; the equate lines therefore appear from the last group to
// the first, each group's names in source order. The recursion is bounded by
// the symbol table, since every group declares at least one name.
#include <cstdint>

#include "driver/output.h"
#include "parser/declarations.h"
#include "parser/routines.h"
#include "parser/templates_routine.h"
#include "scanner/reserved_words.h"
#include "scanner/scanner.h"

namespace tav {

namespace {

constexpr std::uint16_t FIRST_PARAMETER_OFFSET = 6;  // above saved BX, X and the return address
constexpr std::uint16_t PARAMETER_SLOT_BYTES = 2;
constexpr std::uint16_t REAL_SLOT_BYTES = 4;

// The names of one group: consecutive symbols of the routine's scope.
struct ParameterGroup {
  SymbolIndex first;
  SymbolIndex last;
};

// parameter-group = IDENT { "," IDENT } ":" declared-type
ParameterGroup parse_parameter_group(SymbolIndex routine) {
  ParameterGroup group;
  group.first = scope_last();
  expect(TK_IDENT);
  if (current_token == TK_COMMA) {
    expect(TK_COMMA);
    expect(TK_IDENT);
    parse_identifier_list_tail();
  }
  group.last = scope_last();
  expect(TK_COLON);
  TypeCode type = parse_declared_type();
  for (SymbolIndex s = group.first; s <= group.last; ++s) {
    set_symbol_type(s, type | TY_LOCAL);
    append_parameter(routine, s);
  }
  return group;
}

// The bytes of one slot for a parameter of `type`.
std::uint16_t slot_bytes(TypeCode type) {
  bool real = !(type & TY_ARRAY) && size_class(type) == TY_REAL;
  return real ? REAL_SLOT_BYTES : PARAMETER_SLOT_BYTES;
}

// Gives the group's names their slots from `offset` up, the last name lowest,
// writes their equates in source order and returns the next free offset.
std::uint16_t place_parameter_group(ParameterGroup group, std::uint16_t offset) {
  const std::uint16_t bytes = slot_bytes(symbol_type(group.first));
  for (SymbolIndex s = group.first; s <= group.last; ++s) {
    std::uint16_t slot = offset + bytes * (group.last - s);
    set_frame_offset(s, static_cast<std::int16_t>(slot), true);
    define_label(label_name(s));
    emit(FRAME_EQUATE, label_name(s), static_cast<unsigned>(slot));
  }
  return offset + bytes * (group.last - group.first + 1);
}

}  // namespace

// parameter-list = [ "(" parameter-group { ";" parameter-group } ")" ]
void parse_parameter_list(SymbolIndex routine) {
  if (current_token != TK_LPAREN) return;
  expect(TK_LPAREN);
  ParameterGroup first_group = parse_parameter_group(routine);
  std::uint16_t offset = parse_parameter_groups(routine, FIRST_PARAMETER_OFFSET);
  freeze_parameters(routine);
  place_parameter_group(first_group, offset);
  expect(TK_RPAREN);
}

// parameter-groups = { ";" parameter-group }
std::uint16_t parse_parameter_groups(SymbolIndex routine, std::uint16_t offset) {
  if (current_token != TK_SEMICOLON) return offset;
  expect(TK_SEMICOLON);
  ParameterGroup group = parse_parameter_group(routine);
  std::uint16_t placed = parse_parameter_groups(routine, offset);
  return place_parameter_group(group, placed);
}

}  // namespace tav
