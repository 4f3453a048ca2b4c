// The assembler's entry points. The program is loaded once (includes resolved), then
// passes run until a pass changes no size decision and reproduces every symbol value of
// the pass before; a last, reporting pass then produces the image, the listing and the
// errors with every symbol at its final value.
#include "hc11asm.h"
#include "pass.h"
#include "source.h"

namespace hc11 {
namespace {

constexpr int MAX_PASSES = 32;

// Runs one pass; returns true when its results repeat those of the pass before.
bool run_sizing_pass(const std::vector<Statement>& statements, std::vector<StatementState>& states,
                     SymbolTable& symbols, const AsmOptions& options) {
  begin_symbol_pass(symbols);
  PassState pass(statements, states, symbols, options, false);
  run_pass(pass);
  return !pass.changed && symbols_repeat_previous_pass(symbols);
}

}  // namespace

AsmResult assemble_source(const std::string& text, const std::string& file_name, const AsmOptions& options) {
  std::vector<Statement> statements = load_program(text, file_name, options);
  std::vector<StatementState> states(statements.size());
  SymbolTable symbols;
  run_sizing_pass(statements, states, symbols, options);
  bool settled = false;
  for (int pass = 2; pass <= MAX_PASSES && !settled; ++pass) {
    settled = run_sizing_pass(statements, states, symbols, options);
  }
  begin_symbol_pass(symbols);
  PassState final_pass(statements, states, symbols, options, true);
  run_pass(final_pass);
  AsmResult result;
  result.diagnostics = std::move(final_pass.diagnostics);
  if (!settled) {
    result.diagnostics +=
        file_name + ": error: addresses did not settle after " + std::to_string(MAX_PASSES) + " passes\n";
  }
  result.ok = result.diagnostics.empty();
  result.image = std::move(final_pass.image);
  result.symbols = symbol_values(symbols);
  result.listing = format_listing(statements, final_pass.rows, result.symbols);
  return result;
}

AsmResult assemble_file(const std::string& path, const AsmOptions& options) {
  std::string text;
  if (!read_text_file(path, text)) {
    AsmResult result;
    result.diagnostics = path + ": error: cannot read file\n";
    return result;
  }
  return assemble_source(text, path, options);
}

}  // namespace hc11
