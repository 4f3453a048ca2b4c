// Operand expressions: numbers ($hex, %binary, @octal, decimal, 'c' characters), symbols,
// the location counter `*`, the operators | & + - * / with the usual precedence (| lowest,
// then &, then + -, then * /), unary minus and plus, and parentheses. An expression never
// contains blanks: a blank ends the operand field, and what follows is a comment.
//
// Values are 64-bit integers limited to 32 bits of magnitude; whoever places a value in
// the code checks its range there, so that an error can name the value. A symbol that is
// not defined (yet) gives an unknown value, and its name is collected for the caller.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "symbols.h"

namespace hc11 {

// A read position in the operand text.
struct Cursor {
  std::string_view text;
  std::size_t pos = 0;
  int nesting = 0;  // open parentheses and signs while an expression is read
};

char peek(const Cursor& cursor, std::size_t ahead = 0);  // '\0' past the end
bool at_field_end(const Cursor& cursor);                 // end, blank, or ';' comment

struct ExprContext {
  const SymbolTable* symbols = nullptr;
  int64_t location = 0;                           // the value of `*`
  std::vector<std::string>* undefined = nullptr;  // receives names not defined in any pass
  int scope = 0;                                  // of the file the expression stands in
};

struct ExprValue {
  int64_t value = 0;
  bool known = true;    // false for a symbol not defined yet (value 0)
  bool settled = true;  // only symbols defined earlier in this pass took part
};

// expression -> or-term
ExprValue parse_expression(Cursor& cursor, const ExprContext& context);

bool is_symbol_start(char c);
bool is_symbol_char(char c);

}  // namespace hc11
