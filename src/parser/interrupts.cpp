// Interrupt routines. The CPU enters one with PC, Y, X, A, B and the CCR
// stacked, and RTI restores them; what else compiled code may change are the
// pseudo-registers. BP, BX, AX and DX are named by the templates themselves,
// so they are always saved; the cells above them only as far as the body
// and the routines it calls name them (all of them after an _asm line or a
// call into a unit). That set is known only after the body, so the body
// comes first under the routine's bare label name, and the entry, under its
// usual "Z" label, follows it: it saves the cells and jumps to the body,
// which drops its frame, restores the cells in reverse and ends in RTI.
// The vector word is written right at the entry, between an ORG to the
// vector and an ORG back to the entry label.
#include "parser/interrupts.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <set>

#include "codegen/register_use.h"
#include "codegen/registers.h"
#include "driver/diagnostics.h"
#include "driver/output.h"
#include "parser/routines.h"
#include "parser/templates_routine.h"
#include "parser/templates_statement.h"
#include "scanner/reserved_words.h"
#include "scanner/scanner.h"

namespace tav {

namespace {

constexpr const char* INTERRUPT_WORD = "interrupt";
constexpr const char* ENABLE_NAME = "enable";
constexpr const char* DISABLE_NAME = "disable";
constexpr std::uint16_t FIRST_VECTOR = 0xFFC0;
constexpr std::uint16_t LAST_VECTOR = 0xFFFC;

std::set<std::uint16_t> vectors_used;

bool has_lexeme(SymbolIndex symbol, const char* word) {
  return std::strcmp(symbol_entry(symbol).lexeme, word) == 0;
}

void check_vector(std::uint16_t vector) {
  if (vector < FIRST_VECTOR || vector > LAST_VECTOR || (vector & 1) != 0) {
    report_error("error: an interrupt vector is an even address from $FFC0 to $FFFC");
  }
  if (vectors_used.insert(vector).second) return;
  char message[64];
  std::snprintf(message, sizeof message, "error: interrupt vector $%04X is used twice",
                static_cast<unsigned>(vector));
  report_error(message);
}

// The highest cell to save: DX at least, since the templates name BP to DX.
int highest_saved_cell() { return std::max(REG_DX, registers_used_top()); }

}  // namespace

std::uint16_t parse_interrupt_clause(SymbolIndex routine, bool is_function) {
  const SymbolIndex word = static_cast<SymbolIndex>(token_value);
  if (current_token != TK_IDENT || !has_lexeme(word, INTERRUPT_WORD)) return NO_INTERRUPT_VECTOR;
  // The scanner has just entered the word as a name of the routine's scope.
  if (word == scope_last() && symbol_type(word) == 0) drop_newest_entry();
  if (is_function || symbol_entry(routine).param_types != nullptr) {
    report_error("error: an interrupt routine is a procedure without parameters");
  }
  expect(TK_IDENT);
  const std::uint16_t vector = static_cast<std::uint16_t>(token_value);
  expect(TK_NUM);
  check_vector(vector);
  expect(TK_SEMICOLON);
  mark_interrupt_routine(routine);
  return vector;
}

void compile_interrupt_code(SymbolIndex routine, std::uint16_t vector, std::uint16_t locals) {
  const char* body = label_name(routine);
  define_label(body);
  define_entry_label(routine);
  emit(INTERRUPT_BODY_LABEL, body);
  emit(INTERRUPT_FRAME);
  allocate_frame(locals);
  compile_body(routine);
  const int top = highest_saved_cell();
  emit(EPILOGUE_DROP_FRAME);
  for (int cell = top; cell >= REG_BP; cell -= 2) emit(INTERRUPT_RESTORE_CELL, word_register_name(cell));
  emit(INTERRUPT_RETURN);
  emit(INTERRUPT_ENTRY, body, static_cast<unsigned>(vector), body, body);
  for (int cell = REG_BP; cell <= top; cell += 2) emit(INTERRUPT_SAVE_CELL, word_register_name(cell));
  emit(INTERRUPT_TO_BODY, body);
}

bool is_interrupt_mask_name(SymbolIndex symbol) {
  return symbol_type(symbol) == 0 && (has_lexeme(symbol, ENABLE_NAME) || has_lexeme(symbol, DISABLE_NAME));
}

// Followed by what only a declared name may be followed by, the name is
// undefined, as any other.
void parse_interrupt_mask(SymbolIndex symbol) {
  const bool enable = has_lexeme(symbol, ENABLE_NAME);
  expect(TK_IDENT);
  if (current_token == TK_ASSIGN || current_token == TK_LBRACKET || current_token == TK_LPAREN) {
    std::fprintf(error_stream, UNDEFINED_NAME_LINE, qualified_name(symbol));
    report_error(MESSAGE_UNDEFINED_SYMBOL);
  }
  emit("%s", enable ? INTERRUPTS_ENABLE : INTERRUPTS_DISABLE);
}

void reset_interrupts() { vectors_used.clear(); }

}  // namespace tav
