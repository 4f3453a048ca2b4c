// The statement loop of a pass and the services the statement kinds share: emitting
// bytes at the location counter, defining labels, range checks and error reports.
#include "pass.h"

#include <cstdio>
#include <set>

#include "asm_error.h"
#include "directives.h"
#include "instructions.h"

namespace hc11 {
namespace {

constexpr std::size_t MEMORY_SIZE = 0x10000;

std::string where(const Statement& statement) {
  return statement.file + ":" + std::to_string(statement.line);
}

std::string hex4(std::size_t value) {
  char text[8];
  std::snprintf(text, sizeof text, "$%04X", static_cast<unsigned>(value));
  return text;
}

void assemble_statement(PassState& pass, std::size_t index) {
  const Statement& statement = pass.statements[index];
  if (!statement.error.empty()) throw AsmError{statement.error};
  const bool reserves_in_ram = statement.directive == DIRECTIVE_RMB && pass.ram.active;
  bool label_is_location =
      statement.directive != DIRECTIVE_EQU && statement.directive != DIRECTIVE_ORG && !reserves_in_ram;
  if (!statement.label.empty() && label_is_location) define_label(pass, statement.label, pass.location, true);
  if (statement.directive != DIRECTIVE_NONE) {
    run_directive(statement, pass);
  } else if (statement.instruction.begin) {
    run_instruction(statement, pass.states[index], pass);
  } else if (!statement.operation.empty()) {
    throw AsmError{"unknown mnemonic '" + statement.operation + "'"};
  }
}

// Each name once per statement.
void report_undefined_symbols(PassState& pass) {
  std::set<std::string> reported;
  for (const std::string& name : pass.undefined_symbols) {
    if (reported.insert(name).second) report_error(pass, "undefined symbol '" + name + "'");
  }
}

uint16_t entry_address(const PassState& pass) {
  if (pass.end_operand) return *pass.end_operand;
  if (pass.first_byte) return *pass.first_byte;
  return pass.first_origin.value_or(0);
}

// The RAM area holds no code or data bytes: an emitted byte inside the reserved part
// is reported at the RAM directive.
void check_ram_overlap(PassState& pass) {
  const RamArea& ram = pass.ram;
  if (!ram.active) return;
  for (int64_t address = ram.start; address < ram.location; ++address) {
    if (!pass.image.emitted[static_cast<std::size_t>(address)]) continue;
    pass.row = ListingRow{};
    pass.row.statement = ram.statement;
    report_error(pass, "variables in RAM " + hex4(static_cast<std::size_t>(ram.start)) + "-" +
                           hex4(static_cast<std::size_t>(ram.location - 1)) + " overlap output at " +
                           hex4(static_cast<std::size_t>(address)));
    return;
  }
}

}  // namespace

void run_pass(PassState& pass) {
  pass.image.memory.assign(MEMORY_SIZE, 0);
  pass.image.emitted.assign(MEMORY_SIZE, false);
  for (std::size_t index = 0; index < pass.statements.size() && !pass.ended; ++index) {
    const Statement& statement = pass.statements[index];
    pass.row = ListingRow{};
    pass.row.statement = index;
    pass.row.has_address = !statement.label.empty() || !statement.operation.empty();
    pass.row.address = static_cast<uint16_t>(pass.location);
    pass.undefined_symbols.clear();
    try {
      assemble_statement(pass, index);
    } catch (const AsmError& error) {
      report_error(pass, error.message);
    }
    report_undefined_symbols(pass);
    if (pass.reporting) pass.rows.push_back(std::move(pass.row));
  }
  check_ram_overlap(pass);
  pass.image.entry = entry_address(pass);
}

ExprContext expression_context(PassState& pass) {
  return {&pass.symbols, pass.location, &pass.undefined_symbols,
          pass.statements[pass.row.statement].scope};
}

void emit_bytes(PassState& pass, const std::vector<uint8_t>& bytes) {
  std::optional<std::size_t> overlap;
  for (uint8_t byte : bytes) {
    if (pass.location >= static_cast<int64_t>(MEMORY_SIZE))
      throw AsmError{"code runs past the end of memory at $FFFF"};
    auto address = static_cast<std::size_t>(pass.location++);
    if (pass.image.emitted[address] && !overlap) overlap = address;
    if (!pass.image.emitted[address]) ++pass.image.code_bytes;
    pass.image.memory[address] = byte;
    pass.image.emitted[address] = true;
    if (!pass.first_byte) pass.first_byte = static_cast<uint16_t>(address);
    pass.row.bytes.push_back(byte);
  }
  if (overlap) report_error(pass, "output overlaps earlier output at " + hex4(*overlap));
}

void define_label(PassState& pass, const std::string& name, int64_t value, bool settled) {
  const int scope = pass.statements[pass.row.statement].scope;
  const SymbolDefinition* earlier =
      define_symbol(pass.symbols, scoped_name(name, scope), {value, settled, pass.row.statement});
  if (earlier) {
    report_error(pass, "duplicate label '" + name + "' (first defined at " +
                           where(pass.statements[earlier->statement]) + ")");
  }
}

void report_error(PassState& pass, const std::string& message) {
  if (!pass.reporting || pass.error_count >= MAX_ERRORS) return;
  const Statement& statement = pass.statements[pass.row.statement];
  pass.row.errors.push_back(message);
  pass.diagnostics += where(statement) + ": error: " + message + "\n";
  if (++pass.error_count == MAX_ERRORS) {
    pass.diagnostics += where(statement) + ": error: too many errors, stopping here\n";
    pass.ended = true;
  }
}

bool check_range(PassState& pass, const ExprValue& value, int64_t low, int64_t high,
                 const std::string& what) {
  if (!value.known || (value.value >= low && value.value <= high)) return true;
  report_error(pass, what + " " + describe_value(value.value) + " out of range " + std::to_string(low) +
                         ".." + std::to_string(high));
  return false;
}

bool check_address(PassState& pass, const ExprValue& value) {
  return check_range(pass, value, 0, 0xFFFF, "address");
}

std::string describe_value(int64_t value) {
  if (value < 0) return std::to_string(value);
  char hex[24];
  std::snprintf(hex, sizeof hex, " ($%llX)", static_cast<unsigned long long>(value));
  return std::to_string(value) + hex;
}

}  // namespace hc11
