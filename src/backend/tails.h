// Rewrites of a routine's ends under -O2, on its finished list before the
// peephole pass: a result that is stored where nothing else runs before the
// routine returns goes straight to AX (and the result slot is dropped when
// nothing reads it any more), and a routine that calls itself as the last
// thing it does stores the arguments into its own parameter slots and jumps
// back to the start of its body. After the peephole pass the frame is shaped
// (frame_shape.cpp, quick_exit.cpp) and calls of the routine itself that its
// entry is within reach of become BSR. call_rules.cpp holds the peephole
// rules that these shapes call for.
#pragma once

#include <initializer_list>
#include <string>
#include <unordered_set>

#include "backend/insn.h"

namespace tav {

// What the rewrites know of the routine being finished. Offsets are those of
// the default frame (as the records hold them).
struct RoutineEnds {
  std::string entry;         // the name that calls of the routine use ("ZFIB")
  int result_slot = 0;       // a function's result slot
  int result_size = 0;       // its size class: 1, 3 or 4; 0 for a procedure
  int parameter_count = 0;   // two-byte slots, the first one highest
  bool real_parameters = false;  // a four-byte slot: no call is rewritten
  bool opaque = false;       // code of unknown effect: only results go to AX
  // Labels that the rewrite puts into the list (0: none):
  int body = 0;              // before the body's first record
  int hand_over = 0;         // before the result's copy into AX
  int done = 0;              // before the epilogue
};

// The list ends with the copy of a function's result slot into AX, from
// `hand_over_at` on. Returns whether it was rewritten. Where the routine
// holds code of unknown effect (raw records, or `opaque`), only results go
// to AX: the frame stays as it is.
bool rewrite_routine_ends(InsnList& list, RoutineEnds& ends, std::size_t hand_over_at);

// After the peephole pass: the copy of the result into AX is removed when no
// path reaches it any more; returns true when no record reads or writes the
// result slot then.
bool drop_result_slot(InsnList& list, const RoutineEnds& ends);

// After the peephole pass: a test at the body's start whose quick path reads
// only parameters and returns is taken before the frame is built. Returns
// the records to write before the prologue, which starts at
// `prologue_label` (none when the body does not start so), and removes the
// test and its quick path from the list.
InsnList take_quick_exit(InsnList& list, const RoutineEnds& ends, int prologue_label);

// After the peephole pass, where the epilogue leaves D as it is: whether
// every return of a word function comes straight from STD AX (the list's and
// those of `quick`), so that D holds the result after a call of it.
bool returns_result_in_d(const InsnList& list, const InsnList& quick, const RoutineEnds& ends);

// The LDD AX after a call of one of `callees` (entry names of routines whose
// returns leave the result in D) is dropped.
void drop_result_loads(InsnList& list, const std::unordered_set<std::string>& callees);

// JSR of the routine itself becomes BSR where the entry, `prologue_bytes`
// before the list's first record, is surely within reach.
void shorten_self_calls(InsnList& list, const std::string& entry, int prologue_bytes);

// The labels of `labels` that no branch names are removed (they cost no
// bytes, only lines).
void drop_unnamed_labels(InsnList& list, std::initializer_list<int> labels);

// After the peephole pass: stores into locals that nothing reads are
// removed (no frame address is taken); returns the frame's size then, the
// locals that no record reaches any more left out at its bottom.
int drop_unread_locals(InsnList& list, int frame_bytes);

// A peephole rule: STD m / LDD n / ADDD m becomes STD m / ADDD n (and the
// byte forms of ADDB, ANDB, ORAB, EORB): the operation commutes.
bool commuted_operand(InsnList& list, std::size_t at);

// A peephole rule: LDD m / SUBD n / Bcc / LDD m becomes LDD m / CPD n / Bcc,
// D keeping the value that the fall-through path loads again.
bool compare_keeping_d(InsnList& list, std::size_t at);

}  // namespace tav
