// Statements and control flow. Each statement is translated the moment it is
// read: its expressions are built into one root node, compiled into the
// pseudo-registers from BX up, and followed at once by the statement's own
// instructions (a branch on BL, a port write). Labels come in pairs from
// label_counter, which the code generator shares, so every number is used by
// one construct only. A statement owns its root for its whole run and frees it
// also when a compile error unwinds through it; the nesting depth is counted
// so that no input can recurse without bound.
#include "parser/statements.h"

#include <cstring>

#include "codegen/access.h"
#include "codegen/cases.h"
#include "codegen/generate.h"
#include "codegen/register_use.h"
#include "codegen/registers.h"
#include "codegen/templates_convert.h"
#include "driver/diagnostics.h"
#include "driver/driver.h"
#include "driver/output.h"
#include "driver/source_lines.h"
#include "expr/expr_parser.h"
#include "expr/normalize.h"
#include "optimise/fold.h"
#include "parser/interrupts.h"
#include "parser/templates_statement.h"
#include "scanner/reserved_words.h"
#include "scanner/scanner.h"

namespace tav {

namespace {

constexpr int MAX_STATEMENT_DEPTH = 1000;

int statement_depth = 0;
int last_quoted_line = 0;

// -L: the line where a statement begins, quoted once before the first code
// of that line. A compound statement writes no code of its own; its
// statements quote their lines.
void quote_source_line() {
  if (!source_lines || current_token == TK_BEGIN || line_number == last_quoted_line) return;
  last_quoted_line = line_number;
  emit(SOURCE_LINE_COMMENT, static_cast<int>(line_number),
       quoted_source_line(line_number).c_str());
}

// Tests the condition in BL and jumps to LL<label> when it is false; the
// long form reaches a label beyond the 8-bit branch range.
void emit_branch_if_false(int label, bool long_form) {
  if (long_form) {
    emit(BRANCH_IF_FALSE_LONG, label, label, label);
  } else {
    emit(BRANCH_IF_FALSE_SHORT, label);
  }
}

// identifier-statement = IDENT ( selector-statement )
void parse_identifier_start() {
  register_top = REG_BX;
  SymbolIndex symbol = static_cast<SymbolIndex>(token_value);
  if (is_interrupt_mask_name(symbol)) {
    parse_interrupt_mask(symbol);
    return;
  }
  if (symbol_type(symbol) == 0) {
    std::fprintf(error_stream, UNDEFINED_NAME_LINE, qualified_name(symbol));
    report_error(MESSAGE_UNDEFINED_SYMBOL);
  }
  expect(TK_IDENT);
  parse_identifier_statement(symbol);
}

// compound-statement = "begin" statement-list "end"
void parse_compound_statement() {
  expect(TK_BEGIN);
  parse_statement_list();
  expect(TK_END);
}

// if-statement = "if" expression "then" statement [ "else" statement ]
void parse_if_statement(ExprNode* root) {
  register_top = REG_BX;
  int label = label_counter;
  label_counter += 2;
  expect(TK_IF);
  compile_expression(root);
  expect(TK_THEN);
  emit_branch_if_false(label, current_token == TK_BEGIN);
  register_top -= 2;
  parse_statement();
  if (current_token != TK_ELSE) {
    emit(LABEL_DEFINITION, label);
    return;
  }
  expect(TK_ELSE);
  emit(JUMP_TO_LABEL, label + 1);
  emit(LABEL_DEFINITION, label);
  parse_statement();
  emit(LABEL_DEFINITION, label + 1);
}

// while-statement = "while" expression "do" statement
void parse_while_statement(ExprNode* root) {
  int label = label_counter;
  label_counter += 2;
  expect(TK_WHILE);
  emit(LABEL_DEFINITION, label);
  register_top = REG_BX;
  compile_expression(root);
  expect(TK_DO);
  emit_branch_if_false(label + 1, current_token == TK_BEGIN);
  register_top -= 2;
  parse_statement();
  emit(JUMP_TO_LABEL, label);
  emit(LABEL_DEFINITION, label + 1);
}

// repeat-statement = "repeat" statement { ";" statement } "until" expression
void parse_repeat_statement(ExprNode* root) {
  int label = label_counter;
  label_counter += 2;
  expect(TK_REPEAT);
  emit(LABEL_DEFINITION, label);
  bool body_is_compound = current_token == TK_BEGIN;
  parse_statement();
  if (current_token == TK_SEMICOLON) {
    expect(TK_SEMICOLON);
    parse_statement();
    parse_statement_list_tail();
  }
  expect(TK_UNTIL);
  register_top = REG_BX;
  compile_expression(root);
  emit_branch_if_false(label, body_is_compound);
  register_top -= 2;
}

// port-output = ( "outp" | "outpw" ) "(" expression "," expression ")"
// The address is used as 16 bits; outpw widens an 8-bit value, outp writes
// the low byte. Of a real only the integer part (its first register) is used.
void parse_port_output(ExprNode* root) {
  bool word_write = current_token == TK_OUTPW;
  register_top = REG_BX;
  expect(current_token);
  expect(TK_LPAREN);
  const int address_register = register_top;
  widen_to_address(address_register, compile_expression(root));
  register_top = address_register + 2;
  clear_root(root);
  expect(TK_COMMA);
  const int value_register = register_top;
  const TypeCode value = compile_expression(root);
  if (word_write) fit_value(value_register, value, TY_WORD);
  register_top = value_register + 2;
  if (word_write) {
    emit(PORT_WORD_WRITE, word_register_name(register_top - 2),
         word_register_name(register_top - 4));
  } else {
    emit(PORT_BYTE_WRITE, byte_register_name(register_top - 2),
         word_register_name(register_top - 4));
  }
  expect(TK_RPAREN);
  register_top -= 4;
}

// asm-statement = "_asm" rest-of-line
// The character after _asm is dropped; the rest of the line, its newline
// included, is copied unchanged. A text that lacks its newline (a line cut
// after 255 characters, a NUL byte, the end of the source) gets one, so that
// the next instruction starts a line of its own. The next token is read
// here, not by expect.
void parse_asm_statement() {
  register_top = REG_BX;
  note_unknown_register_use();
  const char* line = read_raw_line(in_file);
  const std::size_t length = std::strlen(line);
  if (length != 0) emit(ASM_LINE_TEXT, line + 1);
  if (length > 1 && line[length - 1] != '\n') emit(ASM_LINE_END);
  current_token = scan_token(in_file);
}

// Chooses the statement by its first token; the root serves its expressions.
void dispatch_statement(ExprNode* root) {
  switch (current_token) {
    case TK_IDENT: parse_identifier_start(); break;
    case TK_BEGIN: parse_compound_statement(); break;
    case TK_IF: parse_if_statement(root); break;
    case TK_WHILE: parse_while_statement(root); break;
    case TK_REPEAT: parse_repeat_statement(root); break;
    case TK_OUTP:
    case TK_OUTPW: parse_port_output(root); break;
    case TK_ASM: parse_asm_statement(); break;
    default:
      print_expected(EXPECTED_STATEMENT, token_name(current_token));
      report_error(MESSAGE_SYNTAX_ERROR);
  }
}

}  // namespace

// statement = identifier-statement | compound-statement | if-statement
//           | while-statement | repeat-statement | port-output | asm-statement
void parse_statement() {
  if (statement_depth >= MAX_STATEMENT_DEPTH) report_error(MESSAGE_TOO_DEEP);
  ExprNode* root = new_node();
  ++statement_depth;
  try {
    quote_source_line();
    dispatch_statement(root);
  } catch (...) {
    discard_root(root);
    --statement_depth;
    throw;
  }
  discard_root(root);
  --statement_depth;
}

// statement-list-tail = { ";" statement }
void parse_statement_list_tail() {
  while (current_token == TK_SEMICOLON) {
    expect(TK_SEMICOLON);
    parse_statement();
  }
}

// statement-list = [ statement { ";" statement } ]
void parse_statement_list() {
  if (current_token == TK_END) return;
  parse_statement();
  if (current_token == TK_SEMICOLON) {
    expect(TK_SEMICOLON);
    parse_statement();
    parse_statement_list_tail();
  }
}

TypeCode compile_expression(ExprNode* root) {
  parse_expression(root);
  normalize_expression(root);
  if (optimise) fold_expression(root);
  return generate_expression(root);
}

// A boolean or a signed byte is sign-extended, so that true becomes $FFFF as
// a folded true is; every other widening is the generator's.
void fit_value(int reg, TypeCode value, int target) {
  if (target < TY_WORD) return;  // an 8-bit target takes the low byte as it is
  const int size = value_size_class(value);
  if (size == TY_BOOLEAN || (size == TY_BYTE && (value & TY_SIGNED))) {
    emit(WIDEN_SIGNED_BYTE, byte_register_name(reg), word_register_name(reg));
    widen_value(reg, TY_WORD, target);
    return;
  }
  widen_value(reg, static_cast<TypeCode>(size), target);
}

void widen_to_address(int reg, TypeCode value) {
  const int size = value_size_class(value);
  if (size == TY_BOOLEAN || size == TY_BYTE) emit(CLEAR_HIGH_BYTE, word_register_name(reg));
}

void clear_root(ExprNode* root) {
  release_tree(root);
  *root = ExprNode{};
}

void discard_root(ExprNode* root) {
  release_tree(root);
  free_node(root);
}

// The labels recorded for user names belong to one compilation, like the
// nesting depth.
void reset_statement_parser() {
  statement_depth = 0;
  last_quoted_line = 0;
  reset_label_names();
}

}  // namespace tav
