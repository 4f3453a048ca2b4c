// A recursive-descent expression reader that evaluates while it reads; each grammar rule
// is one function. Unknown values propagate (known = false) instead of failing, so that
// the early passes can size instructions before all symbols exist.
#include "expression.h"

#include <cctype>
#include <string>

#include "asm_error.h"

namespace hc11 {
namespace {

constexpr int64_t MAX_MAGNITUDE = int64_t(1) << 32;
constexpr int MAX_EXPRESSION_NESTING = 64;

// Guards the recursion of parentheses and unary signs.
struct NestingGuard {
  explicit NestingGuard(Cursor& cursor) : cursor(cursor) {
    if (++cursor.nesting > MAX_EXPRESSION_NESTING) {
      throw AsmError{"expression nested deeper than " + std::to_string(MAX_EXPRESSION_NESTING) + " levels"};
    }
  }
  ~NestingGuard() { --cursor.nesting; }
  Cursor& cursor;
};

ExprValue parse_or(Cursor& cursor, const ExprContext& context);

bool is_digit_of(char c, int radix) {
  if (radix == 16) return std::isxdigit(static_cast<unsigned char>(c)) != 0;
  return c >= '0' && c < static_cast<char>('0' + radix);
}

int digit_value(char c) {
  return std::isdigit(static_cast<unsigned char>(c)) ? c - '0'
                                                     : std::toupper(static_cast<unsigned char>(c)) - 'A' + 10;
}

int64_t checked_value(int64_t value) {
  if (value > MAX_MAGNITUDE || value < -MAX_MAGNITUDE) {
    throw AsmError{"expression value out of range: " + std::to_string(value)};
  }
  return value;
}

ExprValue combine(const ExprValue& left, const ExprValue& right, int64_t value) {
  return {checked_value(value), left.known && right.known, left.settled && right.settled};
}

// number -> ('$' hex | '%' binary | '@' octal) digits | decimal digits
ExprValue parse_number(Cursor& cursor) {
  char prefix = peek(cursor);
  int radix = prefix == '$' ? 16 : prefix == '%' ? 2 : prefix == '@' ? 8 : 10;
  std::size_t start = cursor.pos;
  if (radix != 10) ++cursor.pos;
  std::size_t digits = cursor.pos;
  int64_t value = 0;
  while (is_digit_of(peek(cursor), radix)) {
    value = value * radix + digit_value(peek(cursor));
    if (value >= MAX_MAGNITUDE) throw AsmError{"number too large"};
    ++cursor.pos;
  }
  if (cursor.pos == digits || std::isalnum(static_cast<unsigned char>(peek(cursor)))) {
    while (std::isalnum(static_cast<unsigned char>(peek(cursor)))) ++cursor.pos;
    throw AsmError{"malformed number '" + std::string(cursor.text.substr(start, cursor.pos - start)) + "'"};
  }
  return {value, true, true};
}

// character -> "'" any-character [ "'" ]
ExprValue parse_character(Cursor& cursor) {
  ++cursor.pos;
  if (cursor.pos >= cursor.text.size()) throw AsmError{"missing character after '"};
  auto value = static_cast<unsigned char>(cursor.text[cursor.pos++]);
  if (peek(cursor) == '\'') ++cursor.pos;
  return {value, true, true};
}

// symbol -> letter-or-underscore { letter | digit | '_' | '.' }
ExprValue parse_symbol(Cursor& cursor, const ExprContext& context) {
  std::size_t start = cursor.pos;
  while (is_symbol_char(peek(cursor))) ++cursor.pos;
  std::string name(cursor.text.substr(start, cursor.pos - start));
  bool this_pass = false;
  const SymbolDefinition* definition =
      lookup_symbol(*context.symbols, scoped_name(name, context.scope), &this_pass);
  if (definition) return {definition->value, true, this_pass && definition->settled};
  if (context.undefined) context.undefined->push_back(name);
  return {0, false, false};
}

// primary -> number | character | symbol | '*' | '(' expression ')'
ExprValue parse_primary(Cursor& cursor, const ExprContext& context) {
  char c = peek(cursor);
  if (c == '(') {
    NestingGuard guard(cursor);
    ++cursor.pos;
    ExprValue inner = parse_or(cursor, context);
    if (peek(cursor) != ')') throw AsmError{"missing ')' in expression"};
    ++cursor.pos;
    return inner;
  }
  if (c == '*') {
    ++cursor.pos;
    return {context.location, true, true};
  }
  if (c == '\'') return parse_character(cursor);
  if (std::isdigit(static_cast<unsigned char>(c)) || c == '$' || c == '%' || c == '@') {
    return parse_number(cursor);
  }
  if (is_symbol_start(c)) return parse_symbol(cursor, context);
  if (at_field_end(cursor)) throw AsmError{"missing operand"};
  throw AsmError{std::string("unexpected '") + c + "' in expression"};
}

// unary -> ('-' | '+') unary | primary
ExprValue parse_unary(Cursor& cursor, const ExprContext& context) {
  char c = peek(cursor);
  if (c != '-' && c != '+') return parse_primary(cursor, context);
  NestingGuard guard(cursor);
  ++cursor.pos;
  ExprValue operand = parse_unary(cursor, context);
  if (c == '-') operand.value = -operand.value;
  return operand;
}

// product -> unary { ('*' | '/') unary }
ExprValue parse_product(Cursor& cursor, const ExprContext& context) {
  ExprValue left = parse_unary(cursor, context);
  for (char op = peek(cursor); op == '*' || op == '/'; op = peek(cursor)) {
    ++cursor.pos;
    ExprValue right = parse_unary(cursor, context);
    if (op == '*') {
      int64_t product = 0;
      if (__builtin_mul_overflow(left.value, right.value, &product)) {
        throw AsmError{"expression value out of range"};
      }
      left = combine(left, right, product);
    } else if (!right.known) {
      left = combine(left, right, 0);
    } else {
      if (right.value == 0) throw AsmError{"division by zero"};
      left = combine(left, right, left.value / right.value);
    }
  }
  return left;
}

// sum -> product { ('+' | '-') product }
ExprValue parse_sum(Cursor& cursor, const ExprContext& context) {
  ExprValue left = parse_product(cursor, context);
  for (char op = peek(cursor); op == '+' || op == '-'; op = peek(cursor)) {
    ++cursor.pos;
    ExprValue right = parse_product(cursor, context);
    left = combine(left, right, op == '+' ? left.value + right.value : left.value - right.value);
  }
  return left;
}

// and-term -> sum { '&' sum }
ExprValue parse_and(Cursor& cursor, const ExprContext& context) {
  ExprValue left = parse_sum(cursor, context);
  while (peek(cursor) == '&') {
    ++cursor.pos;
    ExprValue right = parse_sum(cursor, context);
    left = combine(left, right, left.value & right.value);
  }
  return left;
}

// or-term -> and-term { '|' and-term }
ExprValue parse_or(Cursor& cursor, const ExprContext& context) {
  ExprValue left = parse_and(cursor, context);
  while (peek(cursor) == '|') {
    ++cursor.pos;
    ExprValue right = parse_and(cursor, context);
    left = combine(left, right, left.value | right.value);
  }
  return left;
}

}  // namespace

char peek(const Cursor& cursor, std::size_t ahead) {
  std::size_t at = cursor.pos + ahead;
  return at < cursor.text.size() ? cursor.text[at] : '\0';
}

bool at_field_end(const Cursor& cursor) {
  char c = peek(cursor);
  return c == '\0' || c == ' ' || c == '\t' || c == ';';
}

ExprValue parse_expression(Cursor& cursor, const ExprContext& context) { return parse_or(cursor, context); }

bool is_symbol_start(char c) { return std::isalpha(static_cast<unsigned char>(c)) || c == '_'; }

bool is_symbol_char(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '.'; }

}  // namespace hc11
