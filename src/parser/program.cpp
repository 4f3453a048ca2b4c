// The top of the recursive-descent parser: the optional interface or unit
// heading with its uses list, then a unit's implementation part or a program,
// and the frame of the output file around what the other parsers write.
//
// Only the include lines of a uses list are collected (in a growing string,
// so a uses list of any length fits) and written at the start of the main
// part; everything else is written the moment it is recognised.
#include "parser/program.h"

#include <string>

#include "backend/backend.h"
#include "backend/storage_sizes.h"
#include "codegen/register_use.h"
#include "driver/diagnostics.h"
#include "driver/driver.h"
#include "driver/output.h"
#include "parser/declarations.h"
#include "parser/firmware.h"
#include "parser/interrupts.h"
#include "parser/layout.h"
#include "parser/routines.h"
#include "parser/statements.h"
#include "scanner/reserved_words.h"
#include "scanner/scanner.h"
#include "symbols/symbols.h"

namespace tav {

namespace {

// The frame of a program's output file, in the order it is written.
constexpr const char* REGISTER_EQUATES =
    "BP EQU $F0\n"
    "BX EQU $F2\n"
    "BL EQU BX+1\n"
    "BH EQU BX\n"
    "AX EQU $F4\n"
    "AL EQU AX+1\n"
    "AH EQU AX\n"
    "DX EQU $F6\n"
    "DL EQU DX+1\n"
    "DH EQU DX\n"
    "CX EQU $F8\n"
    "CL EQU CX+1\n"
    "CH EQU CX\n"
    "R28H EQU CX\n"
    "R2AH EQU $FA\n"
    "R2CH EQU $FC\n"
    "R2EH EQU $FE\n";
constexpr const char* ORIGIN_LINE = " ORG $%04X\n";
constexpr const char* INCLUDE_LINE = "\nINCL %s.A11\n";
constexpr const char* MAIN_LABEL = "*\nZMAIN EQU *\n";
constexpr const char* END_DIRECTIVE = "*\n END\n";

std::string include_lines;

// Appends the include line of the unit named by `unit`.
void add_include_line(SymbolIndex unit) {
  const char* name = qualified_name(unit);
  const int length = std::snprintf(nullptr, 0, INCLUDE_LINE, name);
  std::string line(static_cast<std::size_t>(length) + 1, '\0');
  std::snprintf(&line[0], line.size(), INCLUDE_LINE, name);
  line.resize(static_cast<std::size_t>(length));
  include_lines += line;
}

// uses-clause = "uses" IDENT { "," IDENT } ";"
void parse_uses_clause() {
  expect(TK_USES);
  const SymbolIndex unit = scope_last();
  expect(TK_IDENT);
  add_include_line(unit);
  parse_uses_tail();
  expect(TK_SEMICOLON);
}

void write_include_lines() {
  if (!include_lines.empty()) emit("%s", include_lines.c_str());
}

// interface-heading = "interface" ";" "unit" IDENT [ uses-clause ] routine-headings "end" ";"
void parse_interface_heading() {
  note_unit_use();
  expect(TK_INTERFACE);
  expect(TK_SEMICOLON);
  expect(TK_UNIT);
  expect(TK_IDENT);
  if (current_token == TK_USES) parse_uses_clause();
  parse_routine_headings();
  expect(TK_END);
  expect(TK_SEMICOLON);
}

// unit-heading = "unit" IDENT "interface" ";" [ uses-clause ] routine-headings
void parse_unit_heading() {
  note_unit_use();
  expect(TK_UNIT);
  expect(TK_IDENT);
  expect(TK_INTERFACE);
  expect(TK_SEMICOLON);
  if (current_token == TK_USES) parse_uses_clause();
  parse_routine_headings();
}

// implementation-part = "implementation" [ "of" IDENT ] ";" const-section var-section
//                       routine-section "."
void parse_implementation_part() {
  write_include_lines();
  declaring = 1;
  expect(TK_IMPLEMENTATION);
  if (current_token == TK_OF) {
    expect(TK_OF);
    expect(TK_IDENT);
  }
  expect(TK_SEMICOLON);
  parse_const_section(0, 0);
  parse_var_section(0, 0);
  parse_routine_section();
  declaring = 0;
  expect(TK_PERIOD);
}

void write_program_prologue() {
  emit("%s", REGISTER_EQUATES);
  emit(ORIGIN_LINE, rom_address);
  note_globals_start(data_in_ram() ? data_address : rom_address);
  write_data_area();
  write_stack_setup();
  begin_storage(optimise == 2 && include_lines.empty());
  write_include_lines();
}

// program-heading = "program" IDENT "(" IDENT { "," IDENT } ")" ";"
void parse_program_heading() {
  declaring = 1;
  expect(TK_PROGRAM);
  expect(TK_IDENT);
  expect(TK_LPAREN);
  expect(TK_IDENT);
  if (current_token == TK_COMMA) {
    expect(TK_COMMA);
    expect(TK_IDENT);
    parse_identifier_list_tail();
  }
  expect(TK_RPAREN);
  expect(TK_SEMICOLON);
}

// The main block's statements and its "end".
void parse_main_statements() {
  if (current_token != TK_END) {
    parse_statement();
    if (current_token == TK_SEMICOLON) {
      expect(TK_SEMICOLON);
      parse_statement();
      parse_statement_list_tail();
    }
  }
  expect(TK_END);
}

// main-block = "begin" [ statement { ";" statement } ] "end" "."
void parse_main_block() {
  declaring = 0;
  expect(TK_BEGIN);
  emit("%s", MAIN_LABEL);
  if (optimise == 2) backend_begin_main();
  try {
    parse_main_statements();
  } catch (...) {
    reset_backend();
    throw;
  }
  if (optimise == 2) backend_end_main();
  write_main_end();
  write_held_storage();
  expect(TK_PERIOD);
  emit("%s", END_DIRECTIVE);
}

// program-part = program-heading const-section var-section routine-section main-block
void parse_program_part() {
  write_program_prologue();
  parse_program_heading();
  parse_const_section(0, 0);
  parse_var_section(0, 0);
  end_storage(current_token != TK_BEGIN);
  parse_routine_section();
  parse_main_block();
}

}  // namespace

void reset_program_parser() {
  include_lines.clear();
  reset_layout();
  element_count = 1;
  reset_firmware();
  reset_interrupts();
}

// source = [ interface-heading | unit-heading ] ( implementation-part | program-part )
void parse_source() {
  if (current_token == TK_INTERFACE) {
    parse_interface_heading();
  } else if (current_token == TK_UNIT) {
    parse_unit_heading();
  }
  parse_program_or_implementation();
}

// uses-tail = { "," IDENT }
void parse_uses_tail() {
  while (current_token == TK_COMMA) {
    expect(TK_COMMA);
    const SymbolIndex unit = scope_last();
    expect(TK_IDENT);
    add_include_line(unit);
  }
}

// main-part = implementation-part | program-part
void parse_program_or_implementation() {
  if (current_token == TK_IMPLEMENTATION) {
    parse_implementation_part();
  } else if (current_token == TK_PROGRAM) {
    parse_program_part();
  } else {
    print_expected(token_name(TK_PROGRAM), token_name(current_token));
    report_error("syntax error");
  }
}

}  // namespace tav
