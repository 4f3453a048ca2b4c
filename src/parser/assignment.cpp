// The statements that begin with an identifier: assignment, element
// assignment and procedure call. An assignment first puts the target's
// address into BX (absolute for globals and constants, X plus the name's
// offset for frame variables and a function's result slot), then compiles the
// value into AX (AX and DX for a real) and stores it through Y. The stored
// width follows the target's size class, and the value is made to fit it
// first: an 8-bit value is widened for a wider target, a 16-bit one becomes a
// real's high word; a narrower target takes the low byte or a real's integer
// part. Values of the target's own width are stored as they are.
#include "backend/backend.h"
#include "backend/constants.h"
#include "codegen/generate.h"
#include "codegen/register_use.h"
#include "codegen/registers.h"
#include "driver/diagnostics.h"
#include "driver/output.h"
#include "expr/expr_parser.h"
#include "expr/normalize.h"
#include "parser/statements.h"
#include "parser/templates_statement.h"
#include "scanner/reserved_words.h"
#include "scanner/scanner.h"

namespace tav {

namespace {

constexpr int MAX_INDEXED_OFFSET = 255;  // the indexed mode's unsigned 8-bit offset

bool is_one_byte(TypeCode type) {
  int size = size_class(type);
  return size == 1 || size == 3;
}

// An array parameter's slot holds the array's address: load it into BX.
void emit_slot_address(SymbolIndex symbol) {
  const SymbolEntry& entry = symbol_entry(symbol);
  const char* name = label_name(symbol);
  if (entry.frame_offset >= 0 && entry.frame_offset <= MAX_INDEXED_OFFSET) {
    emit(ADDRESS_FROM_SLOT, name);
  } else {
    emit(ADDRESS_FROM_FAR_SLOT, name);
  }
}

// The address of the target's first byte into BX.
void emit_target_address(SymbolIndex symbol) {
  TypeCode type = symbol_type(symbol);
  if ((type & (TY_LOCAL | TY_ROUTINE)) == 0) {
    emit(ADDRESS_ABSOLUTE, label_name(symbol));
    return;
  }
  check_frame_access(symbol);
  bool parameter = symbol_entry(symbol).is_parameter;
  if (parameter && (type & TY_ARRAY)) {
    emit_slot_address(symbol);
  } else if (parameter && is_one_byte(type)) {
    emit(ADDRESS_FRAME_LOW_BYTE, label_name(symbol));
  } else {
    emit(ADDRESS_FRAME, label_name(symbol));
  }
}

// The size class a plain assignment stores: the target's own (a real
// parameter's slot holds the whole real).
int assignment_size(SymbolIndex symbol) { return size_class(symbol_type(symbol)); }

// The value after ":=" into AX, fitted to the target's size class and stored
// through the address in BX.
void store_generated(int target, int value_register, TypeCode value) {
  fit_value(value_register, value, target);
  switch (target) {
    case TY_REAL: emit(STORE_REAL); break;
    case TY_WORD: emit(STORE_WORD); break;
    default: emit(STORE_BYTE); break;
  }
  register_top = value_register - 2;
}

void compile_store(int target, ExprNode* root) {
  const int value_register = register_top;
  store_generated(target, value_register, compile_expression(root));
}

// Scales the index in the top register by the element size and adds it to
// the base address below it.
void emit_element_offset(TypeCode type) {
  const char* index = word_register_name(register_top - 2);
  if (size_class(type) == TY_WORD) emit(INDEX_DOUBLE, index, index);
  if (size_class(type) == TY_REAL) emit(INDEX_QUADRUPLE, index, index, index, index);
  emit(INDEX_ADD, word_register_name(register_top - 4), word_register_name(register_top - 2),
       word_register_name(register_top - 4));
}

// The target's frame is checked where the default code checks it, before the
// value is read, so that a message names the same line.
void check_target(SymbolIndex symbol) {
  if (symbol_type(symbol) & (TY_LOCAL | TY_ROUTINE)) check_frame_access(symbol);
}

// The default code of an element assignment whose trees are parsed.
void emit_element_fallback(SymbolIndex symbol, ExprNode* index, ExprNode* value) {
  backend_fallback_begin();
  register_top = REG_BX;
  emit_target_address(symbol);
  register_top = REG_AX;
  widen_to_address(REG_AX, generate_expression(index));
  register_top = REG_DX;
  emit_element_offset(symbol_type(symbol));
  register_top = REG_AX;
  const TypeCode type = generate_expression(value);
  store_generated(size_class(symbol_type(symbol)), REG_AX, type);
  register_top = REG_BX;
  backend_fallback_end();
}

// The element assignment's two trees for the -O2 back end.
void parse_element_assignment_o2(SymbolIndex symbol, ExprNode* root) {
  check_target(symbol);
  expect(TK_LBRACKET);
  parse_tree(root);
  expect(TK_RBRACKET);
  expect(TK_ASSIGN);
  ExprNode* value = new_node();
  try {
    parse_tree(value);
    if (!backend_assign_element(symbol, root, value)) emit_element_fallback(symbol, root, value);
  } catch (...) {
    discard_root(value);
    throw;
  }
  discard_root(value);
}

// element-assignment = IDENT "[" expression "]" ":=" expression
void parse_element_assignment(SymbolIndex symbol, ExprNode* root) {
  note_assigned(symbol);
  TypeCode type = symbol_type(symbol);
  if (type & TY_ROUTINE) report_error(MESSAGE_ROUTINE_UNEXPECTED);
  if (backend_active()) return parse_element_assignment_o2(symbol, root);
  emit_target_address(symbol);
  register_top += 2;
  expect(TK_LBRACKET);
  const int index_register = register_top;
  widen_to_address(index_register, compile_expression(root));
  register_top = index_register + 2;
  clear_root(root);
  expect(TK_RBRACKET);
  emit_element_offset(type);
  register_top -= 2;
  expect(TK_ASSIGN);
  compile_store(size_class(type), root);
}

// The assignment's value for the -O2 back end, or the default code inside its
// fallback frame.
void parse_assignment_o2(SymbolIndex symbol, ExprNode* root) {
  check_target(symbol);
  expect(TK_ASSIGN);
  parse_tree(root);
  if (backend_assign(symbol, assignment_size(symbol), root)) return;
  backend_fallback_begin();
  register_top = REG_BX;
  emit_target_address(symbol);
  register_top = REG_AX;
  const TypeCode value = generate_expression(root);
  store_generated(assignment_size(symbol), REG_AX, value);
  register_top = REG_BX;
  backend_fallback_end();
}

// assignment = IDENT ":=" expression
void parse_assignment(SymbolIndex symbol, ExprNode* root) {
  note_assigned(symbol);
  TypeCode type = symbol_type(symbol);
  if (size_class(type) == 0) report_error(MESSAGE_EXPECTED_FUNCTION);
  if (backend_active()) return parse_assignment_o2(symbol, root);
  emit_target_address(symbol);
  register_top += 2;
  expect(TK_ASSIGN);
  compile_store(assignment_size(symbol), root);
}

// call-with-arguments = IDENT "(" expression { "," expression } ")"
// Empty parentheses have been reported by parse_arguments; a routine without
// parameters is then called all the same.
void parse_call_with_arguments(SymbolIndex symbol, ExprNode* root) {
  if ((symbol_type(symbol) & TY_ROUTINE) == 0) report_error(MESSAGE_EXPECTED_ROUTINE);
  expect(TK_LPAREN);
  parse_arguments(symbol, root);
  normalize_call_arguments(root);
  if (root->op == OP_ARG && backend_active()) {
    backend_call(symbol, root);
    register_top = REG_BX;
    return;
  }
  if (root->op == OP_ARG) {
    generate_call(symbol, root);
    register_top = REG_BX;
    return;
  }
  if (first_parameter_type(symbol) != 0) report_error(MESSAGE_MISSING_ARGUMENTS);
  note_call(symbol);
  if (backend_active()) return backend_call(symbol, nullptr);
  emit(CALL_WITHOUT_ARGUMENTS, label_name(symbol));
}

// call-without-arguments = IDENT
// A routine that takes parameters cannot be called without its arguments.
void parse_call_without_arguments(SymbolIndex symbol) {
  if ((symbol_type(symbol) & TY_ROUTINE) == 0) report_error(MESSAGE_EXPECTED_ROUTINE);
  if (first_parameter_type(symbol) != 0) report_error(MESSAGE_MISSING_ARGUMENTS);
  note_call(symbol);
  if (backend_active()) return backend_call(symbol, nullptr);
  emit(CALL_WITHOUT_ARGUMENTS, label_name(symbol));
}

// Chooses the statement by the token after the identifier.
void dispatch_identifier_statement(SymbolIndex symbol, ExprNode* root) {
  switch (current_token) {
    case TK_LBRACKET: parse_element_assignment(symbol, root); break;
    case TK_LPAREN: parse_call_with_arguments(symbol, root); break;
    case TK_ASSIGN: parse_assignment(symbol, root); break;
    default: parse_call_without_arguments(symbol); break;
  }
}

}  // namespace

// selector-statement = "[" expression "]" ":=" expression | ":=" expression
//                    | "(" expression { "," expression } ")" | nothing
void parse_identifier_statement(SymbolIndex symbol) {
  ExprNode* root = new_node();
  try {
    dispatch_identifier_statement(symbol, root);
  } catch (...) {
    discard_root(root);
    throw;
  }
  discard_root(root);
}

}  // namespace tav
