// TEMPORARY development stubs: weak definitions of every compiler interface, linked after tavcore so
// that a subsystem can be tested before its neighbours exist. Deleted before the first commit.
#include <cstdio>
#include <string>
#include "driver/diagnostics.h"
#include "driver/output.h"
#include "driver/driver.h"
#include "scanner/reserved_words.h"
#include "scanner/scanner.h"
#include "symbols/symbols.h"
#include "expr/tree.h"
#include "expr/expr_parser.h"
#include "expr/type_check.h"
#include "optimise/fold.h"
#include "codegen/registers.h"
#include "codegen/generate.h"
#include "parser/program.h"
#include "parser/declarations.h"
#include "parser/routines.h"
#include "parser/statements.h"
#define W __attribute__((weak))
#define MISSING(name) do { std::fprintf(stderr, "devstub: %s not built yet\n", name); throw tav::CompileError{99}; } while (0)
namespace tav {
W std::FILE* error_stream = stderr;
W std::FILE* info_stream = stdout;
W void report_error(const char* m) { std::fprintf(error_stream, "line %d: %s\n", (int)line_number, m); throw CompileError{1}; }
W void report_warning(const char* m) { std::fprintf(error_stream, "line %d: %s\n", (int)line_number, m); }
W void print_expected(const char* e, const char* f) { std::fprintf(error_stream, "error: expected %s but found %s\n", e, f); }
W void internal_error(const char* w) { std::fprintf(error_stream, "internal compiler error: %s\n", w); throw CompileError{1}; }
W std::FILE* out_file = nullptr;
W std::FILE* in_file = nullptr;
W void emit(const char*, ...) { MISSING("emit"); }
W int optimise = 0;
W std::uint16_t rom_address = 0xFFFF;
W std::uint16_t stack_address = 0xFFFF;
W void reset_compiler() { MISSING("reset_compiler"); }
W void compile(std::FILE*, std::FILE*) { MISSING("compile"); }
W int run_tav11(int, char**) { MISSING("run_tav11"); }
W CompileResult compile_source(const std::string&, bool, std::uint16_t, std::uint16_t) { MISSING("compile_source"); }
W void preload_reserved_words() { MISSING("preload_reserved_words"); }
W const char* token_name(TokenCode) { MISSING("token_name"); }
W void expect(TokenCode) { MISSING("expect"); }
W TokenCode current_token = 0;
W std::int16_t token_value = -1;
W std::uint16_t line_number = 0;
W int declaring = 1;
W char line_buffer[LINE_BUFFER_SIZE];
W void init_scanner() { MISSING("init_scanner"); }
W void reset_scanner() { MISSING("reset_scanner"); }
W TokenCode scan_token(std::FILE*) { MISSING("scan_token"); }
W char* read_raw_line(std::FILE*) { MISSING("read_raw_line"); }
W int scope_level = 0;
W SymbolIndex scope_top[MAX_SCOPE_LEVELS];
W int last_lexeme_char = -1;
W void reset_symbols() { MISSING("reset_symbols"); }
W const SymbolEntry& symbol_entry(SymbolIndex) { MISSING("symbol_entry"); }
W SymbolIndex lookup(const char*) { MISSING("lookup"); }
W SymbolIndex lookup_current_scope(const char*) { MISSING("lookup_current_scope"); }
W SymbolIndex lookup_declaring(const char*) { MISSING("lookup_declaring"); }
W SymbolIndex insert(TokenCode, const char*) { MISSING("insert"); }
W void open_scope() { MISSING("open_scope"); }
W void close_scope() { MISSING("close_scope"); }
W SymbolIndex scope_last() { MISSING("scope_last"); }
W TypeCode symbol_type(SymbolIndex) { MISSING("symbol_type"); }
W void set_symbol_type(SymbolIndex, TypeCode) { MISSING("set_symbol_type"); }
W void set_frame_offset(SymbolIndex, std::int16_t, bool) { MISSING("set_frame_offset"); }
W const char* qualified_name(SymbolIndex) { MISSING("qualified_name"); }
W const char* label_name(SymbolIndex) { MISSING("label_name"); }
W void append_parameter(SymbolIndex, SymbolIndex) { MISSING("append_parameter"); }
W void freeze_parameters(SymbolIndex) { MISSING("freeze_parameters"); }
W TypeCode first_parameter_type(SymbolIndex) { MISSING("first_parameter_type"); }
W ExprNode* new_node() { MISSING("new_node"); }
W void free_node(ExprNode*) { MISSING("free_node"); }
W void push_down(ExprNode*) { MISSING("push_down"); }
W void pull_up(ExprNode*) { MISSING("pull_up"); }
W void release_tree(ExprNode*) { MISSING("release_tree"); }
W long live_node_count() { MISSING("live_node_count"); }
W TypeCode parse_expression(ExprNode*) { MISSING("parse_expression"); }
W TypeCode parse_term(TypeCode, ExprNode*) { MISSING("parse_term"); }
W TypeCode parse_simple_expression(TypeCode, ExprNode*) { MISSING("parse_simple_expression"); }
W TypeCode parse_relation(TypeCode, ExprNode*) { MISSING("parse_relation"); }
W TypeCode parse_factor(ExprNode*) { MISSING("parse_factor"); }
W TypeCode parse_selector(SymbolIndex, ExprNode*) { MISSING("parse_selector"); }
W void parse_arguments(SymbolIndex, ExprNode*) { MISSING("parse_arguments"); }
W void parse_argument_tail(ExprNode*) { MISSING("parse_argument_tail"); }
W void reset_expr_parser() { MISSING("reset_expr_parser"); }
W TypeCode unify_types(TypeCode, TypeCode, ExprNode*) { MISSING("unify_types"); }
W TypeCode combine_types(TypeCode, TypeCode) { MISSING("combine_types"); }
W void check_left_operand(TypeCode, ExprNode*) { MISSING("check_left_operand"); }
W void check_right_operand(TypeCode, ExprNode*) { MISSING("check_right_operand"); }
W void check_first_argument(SymbolIndex, TypeCode, ExprNode*) { MISSING("check_first_argument"); }
W void fold_expression(ExprNode*) { MISSING("fold_expression"); }
W void fold_node(ExprNode*) { MISSING("fold_node"); }
W void fold_arguments(ExprNode*) { MISSING("fold_arguments"); }
W int register_top = 0x22;
W int label_counter = 1;
W void reset_registers() { MISSING("reset_registers"); }
W const char* word_register_name(int) { MISSING("word_register_name"); }
W const char* byte_register_name(int) { MISSING("byte_register_name"); }
W TypeCode generate_expression(ExprNode*) { MISSING("generate_expression"); }
W TypeCode generate_node(int, ExprNode*) { MISSING("generate_node"); }
W TypeCode generate_variable(SymbolIndex, ExprNode*) { MISSING("generate_variable"); }
W TypeCode generate_call(SymbolIndex, ExprNode*) { MISSING("generate_call"); }
W int push_arguments(int, ExprNode*) { MISSING("push_arguments"); }
W void parse_source() { MISSING("parse_source"); }
W void parse_uses_tail() { MISSING("parse_uses_tail"); }
W void parse_program_or_implementation() { MISSING("parse_program_or_implementation"); }
W void reset_program_parser() { MISSING("reset_program_parser"); }
W std::int16_t element_count = 1;
W std::uint16_t parse_const_section(std::uint16_t, std::uint16_t) { MISSING("parse_const_section"); }
W std::uint16_t parse_var_section(std::uint16_t, std::uint16_t) { MISSING("parse_var_section"); }
W void parse_identifier_list_tail() { MISSING("parse_identifier_list_tail"); }
W TypeCode parse_type_name() { MISSING("parse_type_name"); }
W TypeCode parse_declared_type() { MISSING("parse_declared_type"); }
W void parse_routine_section() { MISSING("parse_routine_section"); }
W void parse_routine_headings() { MISSING("parse_routine_headings"); }
W void parse_parameter_list(SymbolIndex) { MISSING("parse_parameter_list"); }
W std::uint16_t parse_parameter_groups(SymbolIndex, std::uint16_t) { MISSING("parse_parameter_groups"); }
W void parse_statement() { MISSING("parse_statement"); }
W void parse_statement_list_tail() { MISSING("parse_statement_list_tail"); }
W void parse_identifier_statement(SymbolIndex) { MISSING("parse_identifier_statement"); }
W void compile_expression(ExprNode*) { MISSING("compile_expression"); }
W void reset_statement_parser() { MISSING("reset_statement_parser"); }
}
