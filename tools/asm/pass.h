// One pass over the statements. Every pass assembles the whole program into a fresh
// image, defining each symbol anew; the decisions that change an instruction's size
// (extended instead of direct addressing, a relaxed branch) are kept per statement from
// pass to pass and only ever grow an instruction, so the passes converge. Errors are
// recorded only in the final, reporting pass, when every symbol has its last value.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "expression.h"
#include "hc11asm.h"
#include "listing.h"
#include "statement.h"
#include "symbols.h"

namespace hc11 {

constexpr int MAX_ERRORS = 50;

// Size decisions of one statement, carried from pass to pass.
struct StatementState {
  bool mode_decided = false;  // direct or extended was chosen
  bool extended = false;
  bool relaxed = false;  // the branch became a jump
};

// The RAM area a RAM directive opened: from then on every RMB reserves its bytes here,
// from `start` up to `last` at most, instead of at the location counter.
struct RamArea {
  bool active = false;
  int64_t start = 0;
  int64_t last = 0;
  int64_t location = 0;  // the next free byte
  std::size_t statement = 0;
};

struct PassState {
  PassState(const std::vector<Statement>& statements, std::vector<StatementState>& states,
            SymbolTable& symbols, const AsmOptions& options, bool reporting)
      : statements(statements), states(states), symbols(symbols), options(options), reporting(reporting) {}

  const std::vector<Statement>& statements;
  std::vector<StatementState>& states;
  SymbolTable& symbols;
  const AsmOptions& options;
  bool reporting;
  int64_t location = 0;
  bool changed = false;  // a size decision changed in this pass
  bool ended = false;    // END was reached
  AsmImage image;
  std::optional<uint16_t> end_operand, first_byte, first_origin;
  RamArea ram;
  ListingRow row;                              // the statement being assembled
  std::vector<std::string> undefined_symbols;  // names the statement used but nobody defines
  std::vector<ListingRow> rows;                // reporting pass only
  std::string diagnostics;
  int error_count = 0;
};

void run_pass(PassState& pass);

ExprContext expression_context(PassState& pass);
void emit_bytes(PassState& pass, const std::vector<uint8_t>& bytes);
void define_label(PassState& pass, const std::string& name, int64_t value, bool settled);
void report_error(PassState& pass, const std::string& message);

// Reports an error unless value lies in low..high (what names the value) and returns
// whether it does. Callers go on either way, so an instruction keeps its size.
bool check_range(PassState& pass, const ExprValue& value, int64_t low, int64_t high, const std::string& what);
bool check_address(PassState& pass, const ExprValue& value);
std::string describe_value(int64_t value);

}  // namespace hc11
