// The expression parser: recursive descent with one function per precedence
// level (factor, term, simple expression, relation), building the tree into
// the node it is handed and returning the subtree's TypeCode.
//
// Before each operator level the caller's node is pushed down, so that an
// operator found there can take the tree built so far as its left operand
// while the caller's node stays the root; pull_up then undoes the push where
// the level added no operator. A level whose operator does not come next is
// not entered at all (level_opens). Types are reconciled at fixed points through unify_types,
// which also writes the conversion nodes; operand checks come from
// type_check. Factors and operator chains both recurse, so every call of
// parse_factor, parse_term and parse_simple_expression counts one level of
// expression_depth, and nesting beyond MAX_EXPRESSION_DEPTH stops the
// compilation instead of exhausting the stack.
#include "expr/expr_parser.h"

#include <cstring>

#include "codegen/generate.h"

#include "driver/diagnostics.h"
#include "expr/type_check.h"
#include "scanner/reserved_words.h"
#include "scanner/scanner.h"

namespace tav {

namespace {

constexpr const char* TOO_DEEP = "error: expression too deeply nested";
constexpr const char* UNDEFINED_SYMBOL = "error: undefined symbol";
constexpr const char* ROUTINE_UNEXPECTED = "error: function/procedure unexpected";
constexpr const char* EXPECTED_ARRAY = "error: expected array name";
constexpr const char* EXPECTED_ROUTINE = "error: expected function/procedure";
constexpr const char* EXPECTED_FUNCTION = "error: expected function";
constexpr const char* SYNTAX_ERROR = "syntax error";

int expression_depth = 0;

// One level of parser nesting for the lifetime of the object.
struct NestingLevel {
  NestingLevel() {
    if (++expression_depth > MAX_EXPRESSION_DEPTH) {
      --expression_depth;
      report_error(TOO_DEEP);
    }
  }
  ~NestingLevel() { --expression_depth; }
  NestingLevel(const NestingLevel&) = delete;
  NestingLevel& operator=(const NestingLevel&) = delete;
};

// Whether an operator of the level about to be parsed comes next. Where none
// does, that level's parse would return at once after counting its nesting
// level: the count is checked here instead, and the caller leaves out the
// push_down / pull_up around the level (they would undo each other).
bool level_opens(bool operator_next) {
  if (!operator_next && expression_depth >= MAX_EXPRESSION_DEPTH) report_error(TOO_DEEP);
  return operator_next;
}

// The result types of the conversion built-ins.
struct BuiltinResult {
  TokenCode keyword;
  TypeCode type;
};

constexpr BuiltinResult conversion_results[] = {
    {TK_CHR, TY_BYTE}, {TK_ORD, TY_INTEGER}, {TK_WRD, TY_WORD}};

bool is_multiplicative(TokenCode token) {
  return token == TK_STAR || token == TK_SLASH || token == TK_DIV || token == TK_MOD ||
         token == TK_AND || token == TK_SHL || token == TK_SHR;
}

bool is_additive(TokenCode token) {
  return token == TK_PLUS || token == TK_MINUS || token == TK_OR || token == TK_XOR;
}

bool is_relational(TokenCode token) { return token >= TK_LT && token <= TK_GE; }

void fill(ExprNode* node, std::uint16_t op, std::int16_t value, ExprNode* left,
          ExprNode* right) {
  *node = ExprNode{op, value, left, right};
}

// A unary node of the current token whose operand is a new left child.
ExprNode* fill_unary(ExprNode* node) {
  fill(node, current_token, token_value, nullptr, nullptr);
  node->left = new_node();
  return node->left;
}

// The right operand of an operator: a factor followed by the multiplicative
// level, entered with no left type.
TypeCode parse_right_term(ExprNode* operand) {
  const TypeCode factor_type = parse_factor(operand);
  if (!level_opens(is_multiplicative(current_token))) return factor_type;
  push_down(operand);
  const TypeCode term_type = parse_term(0, operand);
  const TypeCode type = unify_types(factor_type, term_type, operand);
  pull_up(operand);
  return type;
}

// The built-in boolean constants: names that mean true ($FF) and false ($00)
// where no declaration of the program gives them a meaning of their own.
struct BooleanName {
  const char* name;
  std::int16_t value;
};

constexpr BooleanName boolean_names[] = {{"true", -1}, {"false", 0}};

// Fills `node` with the boolean constant that the undeclared `symbol` names;
// false when the name is none of them.
bool fill_boolean_constant(SymbolIndex symbol, ExprNode* node) {
  for (const BooleanName& boolean : boolean_names) {
    if (std::strcmp(symbol_entry(symbol).lexeme, boolean.name) != 0) continue;
    fill(node, OP_CONST, boolean.value, nullptr, nullptr);
    node->boolean_constant = true;
    return true;
  }
  return false;
}

// factor = IDENT selector | "true" | "false"
TypeCode parse_identifier_factor(ExprNode* node) {
  const SymbolIndex symbol = static_cast<SymbolIndex>(token_value);
  if (symbol_type(symbol) == 0 && fill_boolean_constant(symbol, node)) {
    expect(TK_IDENT);
    return TY_BOOLEAN;
  }
  if (symbol_type(symbol) == 0) report_error(UNDEFINED_SYMBOL);
  fill(node, OP_VAR, token_value, nullptr, nullptr);
  node->left = new_node();
  expect(TK_IDENT);
  return parse_selector(symbol, node->left);
}

// factor = "-" factor; the negation of a bare literal (-7, -(7)) is a signed
// integer: its literal is marked signed, so that the generator and the folder
// see the same type the parser returns.
TypeCode parse_minus_factor(ExprNode* node) {
  ExprNode* operand = fill_unary(node);
  expect(TK_MINUS);
  const TypeCode type = parse_factor(operand);
  if (operand->op != OP_CONST) return type;
  operand->signed_constant = true;
  return TY_INTEGER;
}

// factor = "not" factor
TypeCode parse_not_factor(ExprNode* node) {
  ExprNode* operand = fill_unary(node);
  expect(TK_NOT);
  const TypeCode type = parse_factor(operand);
  check_not_operand(type);
  return type;
}

// factor = ( "inp" | "inpw" ) "(" expression ")"
TypeCode parse_port_input(ExprNode* node) {
  const TokenCode keyword = current_token;
  const TypeCode type = symbol_type(static_cast<SymbolIndex>(token_value));
  ExprNode* address = fill_unary(node);
  expect(keyword);
  expect(TK_LPAREN);
  parse_expression(address);
  expect(TK_RPAREN);
  return type;
}

// factor = ( "chr" | "ord" | "wrd" ) "(" expression ")"
TypeCode parse_conversion_builtin(ExprNode* node) {
  const TokenCode keyword = current_token;
  const TypeCode preset = symbol_type(static_cast<SymbolIndex>(token_value));
  ExprNode* argument = fill_unary(node);
  expect(keyword);
  expect(TK_LPAREN);
  const TypeCode argument_type = parse_expression(argument);
  expect(TK_RPAREN);
  combine_types(argument_type, preset);
  TypeCode result = 0;
  for (const BuiltinResult& builtin : conversion_results) {
    if (builtin.keyword == keyword) result = builtin.type;
  }
  return result;
}

}  // namespace

void reset_expr_parser() { expression_depth = 0; }

// expression = simple-expression [ relational-operator simple-expression ]
TypeCode parse_expression(ExprNode* node) {
  release_tree(node);
  *node = ExprNode{};
  TypeCode type = parse_factor(node);
  if (level_opens(is_multiplicative(current_token))) {
    push_down(node);
    const TypeCode found = parse_term(type, node);
    type = unify_types(type, found, node);
    pull_up(node);
  }
  if (level_opens(is_additive(current_token))) {
    push_down(node);
    const TypeCode found = parse_simple_expression(type, node);
    type = unify_types(type, found, node);
    pull_up(node);
  }
  if (is_relational(current_token)) {
    push_down(node);
    const TypeCode found = parse_relation(type, node);
    if (found != 0) type = found;
    pull_up(node);
  }
  return type;
}

// term = factor { multiplicative-operator factor }
TypeCode parse_term(TypeCode left_type, ExprNode* node) {
  NestingLevel level;
  const TokenCode op = current_token;
  if (!is_multiplicative(op)) return 0;
  node->op = op;
  check_left_operand(left_type, node);
  if (op == TK_SLASH && left_type != TY_REAL) left_type = unify_types(left_type, TY_REAL, node);
  node->value = token_value;
  node->right = new_node();
  expect(op);
  const TypeCode right_type = parse_factor(node->right);
  check_right_operand(right_type, node);
  if (!level_opens(is_multiplicative(current_token))) return right_type;
  push_down(node);
  const TypeCode further = parse_term(left_type, node);
  const TypeCode result = unify_types(right_type, further, node);
  pull_up(node);
  return result;
}

// simple-expression = term { additive-operator term }
TypeCode parse_simple_expression(TypeCode left_type, ExprNode* node) {
  NestingLevel level;
  const TokenCode op = current_token;
  if (!is_additive(op)) return 0;
  node->op = op;
  if (op == TK_OR || op == TK_XOR) check_left_operand(left_type, node);
  node->value = token_value;
  node->right = new_node();
  expect(op);
  const TypeCode right_type = parse_right_term(node->right);
  left_type = unify_types(left_type, right_type, node);
  if (!level_opens(is_additive(current_token))) return left_type;
  push_down(node);
  const TypeCode further = parse_simple_expression(left_type, node);
  left_type = unify_types(left_type, further, node);
  pull_up(node);
  return left_type;
}

// relation = relational-operator simple-expression
TypeCode parse_relation(TypeCode left_type, ExprNode* node) {
  const TokenCode op = current_token;
  if (!is_relational(op)) return left_type;
  node->op = op;
  node->value = token_value;
  node->right = new_node();
  expect(op);
  ExprNode* operand = node->right;
  TypeCode right_type = parse_right_term(operand);
  if (level_opens(is_additive(current_token))) {
    push_down(operand);
    const TypeCode further = parse_simple_expression(right_type, operand);
    right_type = unify_types(right_type, further, operand);
    pull_up(operand);
  }
  unify_types(left_type, right_type, node);
  return TY_BOOLEAN;
}

// factor = NUM | CHAR | IDENT selector | "(" expression ")" | "+" factor | "-" factor
//        | "not" factor | builtin "(" expression ")"
TypeCode parse_factor(ExprNode* node) {
  NestingLevel level;
  switch (current_token) {
    case TK_NUM:
      fill(node, OP_CONST, token_value, nullptr, nullptr);
      expect(TK_NUM);
      return TY_WORD;
    case TK_CHAR_LITERAL:
      // The literal of the character's code, typed char for the argument check.
      fill(node, OP_CONST, token_value, nullptr, nullptr);
      expect(TK_CHAR_LITERAL);
      return TY_BYTE;
    case TK_IDENT:
      return parse_identifier_factor(node);
    case TK_LPAREN: {
      expect(TK_LPAREN);
      const TypeCode type = parse_expression(node);
      expect(TK_RPAREN);
      return type;
    }
    case TK_PLUS:
      expect(TK_PLUS);
      return parse_factor(node);
    case TK_MINUS: return parse_minus_factor(node);
    case TK_NOT: return parse_not_factor(node);
    case TK_INP:
    case TK_INPW: return parse_port_input(node);
    case TK_CHR:
    case TK_ORD:
    case TK_WRD: return parse_conversion_builtin(node);
    default:
      print_expected("ID", token_name(current_token));
      report_error(SYNTAX_ERROR);
  }
}

// selector = "[" expression "]" | "(" argument-list ")" | nothing
TypeCode parse_selector(SymbolIndex symbol, ExprNode* selector) {
  const TypeCode type = symbol_type(symbol);
  if (current_token == TK_LBRACKET) {
    if (type & TY_ROUTINE) report_error(ROUTINE_UNEXPECTED);
    if (!(type & TY_ARRAY)) report_error(EXPECTED_ARRAY);
    fill(selector, OP_INDEX, token_value, new_node(), nullptr);
    expect(TK_LBRACKET);
    parse_expression(selector->left);
    expect(TK_RBRACKET);
    return static_cast<TypeCode>(type & ~TY_ARRAY);
  }
  if (current_token == TK_LPAREN) {
    if (!(type & TY_ROUTINE)) report_error(EXPECTED_ROUTINE);
    if (size_class(type) == 0) report_error(EXPECTED_FUNCTION);
    fill(selector, OP_CALL, token_value, new_node(), nullptr);
    expect(TK_LPAREN);
    parse_arguments(symbol, selector->left);
    return type;
  }
  fill(selector, OP_EMPTY, token_value, nullptr, nullptr);
  // Inside its own body a function's name is its result: a plain value.
  if (symbol == routine_being_compiled && (type & TY_ROUTINE) && size_class(type) != 0) {
    return static_cast<TypeCode>(type & ~TY_ROUTINE);
  }
  return type;
}

// argument-list = expression { "," expression } ")"
void parse_arguments(SymbolIndex routine, ExprNode* cell) {
  if (current_token == TK_RPAREN) {
    print_expected("ID", ")");
    expect(TK_RPAREN);
    return;
  }
  fill(cell, OP_ARG, token_value, new_node(), nullptr);
  cell->right = new_node();
  const TypeCode type = parse_expression(cell->left);
  check_first_argument(routine, type, cell);
  parse_argument_tail(cell->right);
  if (cell->right->op == OP_EMPTY) {
    free_node(cell->right);
    cell->right = nullptr;
  }
  expect(TK_RPAREN);
}

// argument-tail = { "," expression }
void parse_argument_tail(ExprNode* cell) {
  while (current_token == TK_COMMA) {
    fill(cell, OP_ARG, token_value, new_node(), nullptr);
    cell->right = new_node();
    expect(TK_COMMA);
    parse_expression(cell->left);
    cell = cell->right;
  }
}

}  // namespace tav
