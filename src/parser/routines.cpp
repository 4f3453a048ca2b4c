// Procedures and functions. A routine is written in source order as it is
// read: a "*" line, the equates of its parameters and locals, the complete
// code of its nested routines, then its own label, prologue, result slot
// equate, frame allocation, body, result hand-over and epilogue. Each routine
// has its own symbol scope, opened right after its name has been entered in
// the enclosing scope, so its name stays visible (and callable) after the
// scope closes. Names are declared while `declaring` is on; it is switched off
// before the token that precedes the body. Interface headings declare the
// routine and its parameter equates only; the routine's entry label is
// defined by the unit that implements it, and is recorded here all the same,
// because that unit's code is included into the same assembly.
#include <cstdint>
#include <string>

#include "backend/backend.h"
#include "codegen/generate.h"
#include "codegen/register_use.h"
#include "codegen/registers.h"
#include "driver/driver.h"
#include "driver/output.h"
#include "parser/declarations.h"
#include "parser/interrupts.h"
#include "parser/routines.h"
#include "parser/statements.h"
#include "parser/templates_routine.h"
#include "scanner/reserved_words.h"
#include "scanner/scanner.h"

namespace tav {

namespace {

// result-type = ":" type-name
TypeCode parse_result_type(SymbolIndex routine) {
  expect(TK_COLON);
  TypeCode result = parse_type_name();
  set_symbol_type(routine, result | TY_ROUTINE);
  return result;
}

// The result slot lies right below the locals; its name is the function's.
std::uint16_t declare_result_slot(SymbolIndex function, TypeCode result, std::uint16_t locals) {
  std::uint16_t bytes = static_cast<std::uint16_t>(size_class_bytes(size_class(result)));
  std::uint16_t slot = static_cast<std::uint16_t>(-(locals + bytes));
  define_label(label_name(function));
  emit(FRAME_EQUATE, label_name(function), static_cast<unsigned>(slot));
  set_frame_offset(function, static_cast<std::int16_t>(slot), false);
  return bytes;
}

// Copies the result slot into AX (AL for one byte; AX and DX for a real).
// register_top is set back to BX first: a body normally ends there, but a
// real-valued store, condition or index can leave it elsewhere.
void emit_result_hand_over(SymbolIndex function, TypeCode result) {
  register_top = REG_BX;
  register_top += 2;
  const char* slot = label_name(function);
  switch (size_class(result)) {
    case TY_REAL:
      emit(RESULT_REAL, slot, word_register_name(register_top),
           word_register_name(register_top + 2));
      break;
    case TY_WORD: emit(RESULT_WORD, slot, word_register_name(register_top)); break;
    default: emit(RESULT_BYTE, slot, byte_register_name(register_top)); break;
  }
  register_top -= 2;
}

// -O2: the label and result slot, then the body into the back end's list,
// which writes the prologue and epilogue the body needs; a frame too large
// for offsets from X takes the default code.
void compile_routine_code_o2(SymbolIndex routine, bool is_function, TypeCode result,
                             std::uint16_t locals) {
  define_entry_label(routine);
  emit(ROUTINE_LABEL, label_name(routine));
  std::uint16_t result_bytes = is_function ? declare_result_slot(routine, result, locals) : 0;
  const unsigned frame = static_cast<unsigned>(locals + result_bytes);
  if (backend_begin_routine(routine, is_function, result, frame)) {
    try {
      compile_body(routine);
    } catch (...) {
      reset_backend();
      throw;
    }
    return backend_end_routine();
  }
  emit(ROUTINE_PROLOGUE);
  allocate_frame(static_cast<std::uint16_t>(frame));
  compile_body(routine);
  if (is_function) emit_result_hand_over(routine, result);
  emit(EPILOGUE_DROP_FRAME);
  emit(EPILOGUE_RETURN);
}

// The label, prologue, frame, body and epilogue of a routine whose heading,
// locals and nested routines have been read.
void compile_routine_code(SymbolIndex routine, bool is_function, TypeCode result,
                          std::uint16_t locals) {
  if (optimise == 2) return compile_routine_code_o2(routine, is_function, result, locals);
  define_entry_label(routine);
  emit(ROUTINE_LABEL, label_name(routine));
  emit(ROUTINE_PROLOGUE);
  std::uint16_t result_bytes = is_function ? declare_result_slot(routine, result, locals) : 0;
  allocate_frame(static_cast<std::uint16_t>(locals + result_bytes));
  compile_body(routine);
  if (is_function) emit_result_hand_over(routine, result);
  emit(EPILOGUE_DROP_FRAME);
  emit(EPILOGUE_RETURN);
}

// routine-declaration = ( "procedure" | "function" ) IDENT [ parameter-list ]
//                       [ result-type ] ";" [ interrupt-clause ] var-section
//                       routine-section body
void parse_routine_declaration() {
  bool is_function = current_token == TK_FUNCTION;
  declaring = 1;
  expect(current_token);
  open_scope();
  SymbolIndex routine = scope_last();
  expect(TK_IDENT);
  set_symbol_type(routine, TY_ROUTINE);
  emit(ROUTINE_SEPARATOR);
  parse_parameter_list(routine);
  TypeCode result = is_function ? parse_result_type(routine) : 0;
  expect(TK_SEMICOLON);
  const std::uint16_t vector = parse_interrupt_clause(routine, is_function);
  std::uint16_t locals = parse_var_section(TY_LOCAL, 0);
  parse_routine_section();
  declaring = 0;
  expect(TK_BEGIN);
  begin_register_use(routine);
  if (vector != NO_INTERRUPT_VECTOR) {
    compile_interrupt_code(routine, vector, locals);
  } else {
    compile_routine_code(routine, is_function, result, locals);
  }
  end_register_use(routine);
  close_scope();
}

// routine-heading = ( "procedure" | "function" ) IDENT [ parameter-list ]
//                   [ result-type ] ";"
void parse_routine_heading() {
  bool is_function = current_token == TK_FUNCTION;
  expect(current_token);
  open_scope();
  declaring = 1;
  SymbolIndex routine = scope_last();
  expect(TK_IDENT);
  set_symbol_type(routine, TY_ROUTINE);
  parse_parameter_list(routine);
  if (is_function) parse_result_type(routine);
  define_entry_label(routine);
  expect(TK_SEMICOLON);
  close_scope();
}

bool at_routine_keyword() {
  return current_token == TK_FUNCTION || current_token == TK_PROCEDURE;
}

}  // namespace

// Records the routine's entry label, "Z" followed by its label name.
void define_entry_label(SymbolIndex routine) {
  define_label((std::string(ENTRY_LABEL_PREFIX) + label_name(routine)).c_str());
}

// Reserves the locals and the result slot, rounded up to an even size.
void allocate_frame(std::uint16_t bytes) {
  std::uint16_t frame_size = static_cast<std::uint16_t>((bytes + 1) & ~1u);
  if (frame_size != 0) emit(FRAME_ALLOCATION, static_cast<unsigned>(frame_size));
}

// body = "begin" statement-list "end" ";"   (the "begin" is already read)
// The frame X points at is the routine's own while its body is compiled; the
// enclosing value comes back also when an error unwinds through the body.
void compile_body(SymbolIndex routine) {
  SymbolIndex enclosing = routine_being_compiled;
  routine_being_compiled = routine;
  try {
    parse_statement_list();
    expect(TK_END);
    expect(TK_SEMICOLON);
  } catch (...) {
    routine_being_compiled = enclosing;
    throw;
  }
  routine_being_compiled = enclosing;
}

// routine-section = { routine-declaration }
void parse_routine_section() {
  while (at_routine_keyword()) parse_routine_declaration();
}

// routine-headings = { routine-heading }
void parse_routine_headings() {
  while (at_routine_keyword()) parse_routine_heading();
}

}  // namespace tav
