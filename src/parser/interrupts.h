// Interrupt routines and the interrupt mask. A procedure heading followed by
// "interrupt" and a vector address is compiled as an interrupt routine whose
// address goes into that vector; "interrupt" is a word only there, and
// "enable" and "disable" are statements only where no declaration of those
// names is visible.
#pragma once

#include <cstdint>

#include "symbols/symbols.h"

namespace tav {

constexpr std::uint16_t NO_INTERRUPT_VECTOR = 0;

// interrupt-clause = "interrupt" NUM ";"   (after the heading's ";")
// Returns the vector, or NO_INTERRUPT_VECTOR when the clause is absent.
std::uint16_t parse_interrupt_clause(SymbolIndex routine, bool is_function);

// The body, its frame and the entry that saves the pseudo-registers; the
// caller brackets it with begin_register_use and end_register_use.
void compile_interrupt_code(SymbolIndex routine, std::uint16_t vector, std::uint16_t locals);

// mask-statement = "enable" | "disable"   (names without a declaration)
bool is_interrupt_mask_name(SymbolIndex symbol);
void parse_interrupt_mask(SymbolIndex symbol);

void reset_interrupts();  // a new compilation: no vector used

}  // namespace tav
