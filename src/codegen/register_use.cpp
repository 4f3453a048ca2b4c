// Pseudo-register use per routine. Every name of a cell goes through
// check_register, which keeps the highest one named in
// highest_register_named; the routine parser brackets each body, and each
// call adds the callee's recorded top. Bodies never nest in time (a nested
// routine is compiled completely before its enclosing routine's body), so
// one running value serves. Entries are kept by the symbol's serial, which
// no later insertion reuses, so a closed scope's index cannot leak a stale
// value into a new routine.
#include "codegen/register_use.h"

#include <cstdint>
#include <unordered_map>
#include <unordered_set>

#include "codegen/registers.h"
#include "driver/diagnostics.h"

namespace tav {

namespace {

std::unordered_map<std::uint64_t, int> routine_top;  // by serial
std::unordered_set<std::uint64_t> interrupt_routines;

std::uint64_t serial_of(SymbolIndex routine) { return symbol_entry(routine).serial; }

}  // namespace

void begin_register_use() { highest_register_named = 0; }

void end_register_use(SymbolIndex routine) {
  routine_top[serial_of(routine)] = highest_register_named;
}

void record_unknown_register_use(SymbolIndex routine) { routine_top[serial_of(routine)] = REG_LAST; }

void note_unknown_register_use() { highest_register_named = REG_LAST; }

// A routine calling itself adds nothing: its own cells are being counted.
void note_call(SymbolIndex routine) {
  if (interrupt_routines.count(serial_of(routine)) != 0) {
    report_error("error: an interrupt routine can't be called");
  }
  const auto found = routine_top.find(serial_of(routine));
  if (found != routine_top.end() && found->second > highest_register_named) {
    highest_register_named = found->second;
  }
}

void mark_interrupt_routine(SymbolIndex routine) { interrupt_routines.insert(serial_of(routine)); }

int registers_used_top() { return highest_register_named; }

void reset_register_use() {
  routine_top.clear();
  interrupt_routines.clear();
  highest_register_named = 0;
}

}  // namespace tav
