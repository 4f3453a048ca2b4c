// The -O2 back end as the parser sees it: a routine (or the main program) is
// opened, its statements hand their parsed trees over, and at its end the
// instruction list is handed to a job that improves it and writes it with the
// prologue and epilogue the body turned out to need (on a worker thread, in
// its place in the output). A statement the selector cannot compile is
// compiled by the default generator between backend_fallback_begin and
// backend_fallback_end, with X pointing where that code expects the frame.
#pragma once

#include "expr/tree.h"
#include "symbols/symbols.h"

namespace tav {

// Opens a routine's list; false when its frame is too large for offsets
// from X, and the routine is then compiled by the default generator.
bool backend_begin_routine(SymbolIndex routine, bool is_function, TypeCode result,
                           unsigned frame_bytes);
void backend_end_routine();
void backend_begin_main();
void backend_end_main();
bool backend_active();  // a list is open: statements go to the back end

// Statements; false: not handled, nothing added (use the default code).
bool backend_assign(SymbolIndex target, int size, ExprNode* value);
bool backend_assign_element(SymbolIndex array, ExprNode* index, ExprNode* value);
bool backend_port_output(bool word, ExprNode* address, ExprNode* value);
void backend_call(SymbolIndex routine, ExprNode* first_cell);
// Branches to `label` when the condition is false.
void backend_branch_if_false(ExprNode* condition, int label);
// Whether the selector compiles the condition (nothing is added).
bool backend_branch_selectable(ExprNode* condition);
// Branches to `label` when a selectable condition is true.
void backend_branch_if_true(ExprNode* condition, int label);
void backend_label(int label);
void backend_jump(int label);
void backend_note_asm();

void backend_fallback_begin();
void backend_fallback_end();

// The end of the compilation: waits until every routine's list is improved
// and written; a list whose improvement failed ends the compilation here,
// with its messages.
void backend_finish();
// Waits for the lists handed over, whatever the compilation's outcome (a
// compilation that stops at an error still writes the routines before it).
void backend_wait();

void reset_backend();

}  // namespace tav
