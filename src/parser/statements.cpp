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

#include "backend/backend.h"
#include "backend/constants.h"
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

// A label and a jump of a statement, into the -O2 list when one is open.
void emit_label(int label) {
  if (backend_active()) return backend_label(label);
  emit(LABEL_DEFINITION, label);
}

void emit_jump(int label) {
  if (backend_active()) return backend_jump(label);
  emit(JUMP_TO_LABEL, label);
}

// The condition of if, while and until, then the token `closing` (none for
// until), with a branch to LL<label> when the condition is false; the long
// form is taken when `long_form` or, after `closing`, a compound statement
// follows.
void compile_condition(ExprNode* root, int label, int closing, bool long_form) {
  if (backend_active()) {
    parse_tree(root);
    backend_branch_if_false(root, label);
    register_top = REG_BX + 2;  // where the default code leaves the condition
    if (closing != 0) expect(static_cast<TokenCode>(closing));
    return;
  }
  compile_expression(root);
  if (closing != 0) expect(static_cast<TokenCode>(closing));
  emit_branch_if_false(label, long_form || (closing != 0 && current_token == TK_BEGIN));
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
  compile_condition(root, label, TK_THEN, false);
  register_top -= 2;
  parse_statement();
  if (current_token != TK_ELSE) {
    emit_label(label);
    return;
  }
  expect(TK_ELSE);
  emit_jump(label + 1);
  emit_label(label);
  parse_statement();
  emit_label(label + 1);
}

// -O2: the test is placed after the body, so that a round takes one branch;
// a condition the selector does not compile keeps the test in front.
void parse_while_o2(ExprNode* root, int label) {
  parse_tree(root);
  expect(TK_DO);
  if (!backend_branch_selectable(root)) {
    emit_label(label);
    backend_branch_if_false(root, label + 1);
    register_top = REG_BX;
    parse_statement();
    emit_jump(label);
    return emit_label(label + 1);
  }
  const int body = label_counter++;
  backend_jump(label);
  backend_label(body);
  parse_statement();
  backend_label(label);
  backend_branch_if_true(root, body);
  backend_label(label + 1);
}

// while-statement = "while" expression "do" statement
void parse_while_statement(ExprNode* root) {
  int label = label_counter;
  label_counter += 2;
  expect(TK_WHILE);
  if (backend_active()) return parse_while_o2(root, label);
  emit_label(label);
  register_top = REG_BX;
  compile_condition(root, label + 1, TK_DO, false);
  register_top -= 2;
  parse_statement();
  emit_jump(label);
  emit_label(label + 1);
}

// repeat-statement = "repeat" statement { ";" statement } "until" expression
void parse_repeat_statement(ExprNode* root) {
  int label = label_counter;
  label_counter += 2;
  expect(TK_REPEAT);
  emit_label(label);
  bool body_is_compound = current_token == TK_BEGIN;
  parse_statement();
  if (current_token == TK_SEMICOLON) {
    expect(TK_SEMICOLON);
    parse_statement();
    parse_statement_list_tail();
  }
  expect(TK_UNTIL);
  register_top = REG_BX;
  compile_condition(root, label, 0, body_is_compound);
  register_top -= 2;
}

void parse_port_output_o2(ExprNode* root, bool word_write);

// port-output = ( "outp" | "outpw" ) "(" expression "," expression ")"
// The address is used as 16 bits; outpw widens an 8-bit value, outp writes
// the low byte. Of a real only the integer part (its first register) is used.
void parse_port_output(ExprNode* root) {
  bool word_write = current_token == TK_OUTPW;
  register_top = REG_BX;
  expect(current_token);
  expect(TK_LPAREN);
  if (backend_active()) return parse_port_output_o2(root, word_write);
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

// The port output's two expressions for the -O2 back end, or the default
// code inside its fallback frame.
void parse_port_output_o2(ExprNode* root, bool word_write) {
  parse_tree(root);
  expect(TK_COMMA);
  ExprNode* value = new_node();
  try {
    parse_tree(value);
    expect(TK_RPAREN);
    if (!backend_port_output(word_write, root, value)) emit_port_output_fallback(root, value, word_write);
  } catch (...) {
    discard_root(value);
    throw;
  }
  discard_root(value);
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
  note_asm_line();
  if (backend_active()) backend_note_asm();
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

void parse_tree(ExprNode* root) {
  parse_expression(root);
  normalize_expression(root);
  if (optimise == 2) {
    fold_expression_keeping_reads(root);
  } else if (optimise) {
    fold_expression(root);
  }
}

TypeCode compile_expression(ExprNode* root) {
  parse_tree(root);
  return generate_expression(root);
}

void emit_port_output_fallback(ExprNode* address, ExprNode* value, bool word_write) {
  backend_fallback_begin();
  register_top = REG_BX;
  widen_to_address(REG_BX, generate_expression(address));
  register_top = REG_AX;
  const TypeCode type = generate_expression(value);
  if (word_write) fit_value(REG_AX, type, TY_WORD);
  if (word_write) {
    emit(PORT_WORD_WRITE, word_register_name(REG_AX), word_register_name(REG_BX));
  } else {
    emit(PORT_BYTE_WRITE, byte_register_name(REG_AX), word_register_name(REG_BX));
  }
  register_top = REG_BX;
  backend_fallback_end();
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
