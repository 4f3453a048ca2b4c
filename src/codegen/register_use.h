// Which pseudo-registers each routine may change, for the interrupt
// routines that must save them: the cells its body names, the cells of every
// routine it calls, and all of them for code the compiler cannot see (an
// _asm line, a routine of a unit). Also which routines are interrupt
// routines, which no code may call.
#pragma once

#include "symbols/symbols.h"

namespace tav {

// Around the code of `routine`: it starts with no cell named; its end
// records the highest cell named since then as the routine's own.
void begin_register_use(SymbolIndex routine);
void end_register_use(SymbolIndex routine);

// An _asm line in the body being compiled may change any cell.
void note_unknown_register_use();

// At every call: the callee's cells count for the caller (all of them when
// nothing was recorded for it); an interrupt routine stops the compilation.
void note_call(SymbolIndex routine);

void mark_interrupt_routine(SymbolIndex routine);
// Whether this compilation has declared an interrupt routine so far.
bool any_interrupt_routine();

// The compilation names a unit (an interface or unit heading): code that it
// cannot see, an interrupt routine or an _asm line of the unit among it, may
// run while the program's loops do.
void note_unit_use();
bool any_unit_used();

// The highest cell the body just compiled, or its callees, may change.
int registers_used_top();

void reset_register_use();  // a new compilation

}  // namespace tav
