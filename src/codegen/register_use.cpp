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
std::uint64_t routine_being_counted = 0;  // serial of the routine whose code is compiled
bool unit_used = false;

std::uint64_t serial_of(SymbolIndex routine) { return symbol_entry(routine).serial; }

}  // namespace

void begin_register_use(SymbolIndex routine) {
  highest_register_named = 0;
  routine_being_counted = serial_of(routine);
}

void end_register_use(SymbolIndex routine) {
  routine_top[serial_of(routine)] = highest_register_named;
  routine_being_counted = 0;
}

void note_unknown_register_use() { highest_register_named = REG_LAST; }

// A routine calling itself adds nothing: its own cells are being counted.
// Any other routine without a record may change any cell.
void note_call(SymbolIndex routine) {
  const std::uint64_t serial = serial_of(routine);
  if (interrupt_routines.count(serial) != 0) {
    report_error("error: an interrupt routine can't be called");
  }
  if (serial == routine_being_counted) return;
  const auto found = routine_top.find(serial);
  const int top = found != routine_top.end() ? found->second : REG_LAST;
  if (top > highest_register_named) highest_register_named = top;
}

void mark_interrupt_routine(SymbolIndex routine) { interrupt_routines.insert(serial_of(routine)); }

bool any_interrupt_routine() { return !interrupt_routines.empty(); }

void note_unit_use() { unit_used = true; }

bool any_unit_used() { return unit_used; }

int registers_used_top() { return highest_register_named; }

void reset_register_use() {
  routine_top.clear();
  interrupt_routines.clear();
  unit_used = false;
  highest_register_named = 0;
  routine_being_counted = 0;
}

}  // namespace tav
