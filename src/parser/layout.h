// The place of the globals' storage in a program's output. Normally an entry
// jump at the origin leads over the storage lines (and the routines) to the
// main program. Under -O2, when no routine and no included unit lies between
// them, the main program starts at the origin itself: the storage lines are
// held back while the declarations are read and written after the main
// program's end, or, where they take no bytes (the RAM of firmware), before
// it, and the jump is left out.
#pragma once

namespace tav {

// Writes the entry jump, or starts holding the storage lines back.
void begin_storage(bool may_hold);
// The declarations are read: when a routine follows (or nothing may move),
// the entry jump and the storage lines are written now, as without -O2.
void end_storage(bool routines_follow);
// After the main program: the storage lines still held back.
void write_held_storage();
void reset_layout();

}  // namespace tav
