// Routine frames under -O2. X points at the lowest byte of the frame, so that
// every local, the result slot and every parameter lies 0..255 above it and is
// reached as "n,X". The saved BX, which no -O2 code changes, is pushed only
// when the body holds an _asm line or code of the default generator, and a
// routine without parameters, locals and result has no frame at all. The
// records hold offsets from the frame pointer of the default code; they are
// resolved when the routine ends and its layout is known. Before that, the
// routine's ends are rewritten (tails.h): results straight into AX, the
// result slot dropped when nothing reads it, self tail calls as jumps.
#include <string>
#include <unordered_set>

#include "backend/backend.h"
#include "backend/clear_words.h"
#include "backend/insn.h"
#include "backend/operands.h"
#include "backend/peephole.h"
#include "backend/routine_summaries.h"
#include "backend/tails.h"
#include "codegen/access.h"
#include "codegen/generate.h"
#include "codegen/registers.h"
#include "driver/output.h"

namespace tav {

namespace {

constexpr int SAVED_BYTES = 6;          // BX, X and the return address
constexpr int LONGEST_PUSHED_FRAME = 8; // frames reserved by PSHX, two bytes each
constexpr int LONGEST_PULLED_FRAME = 8;  // frames dropped by PULX, two bytes each

struct RoutineState {
  bool in_routine = false;
  SymbolIndex routine = 0;
  bool is_function = false;
  TypeCode result = 0;
  int frame_bytes = 0;  // locals and result slot, even
  int locals_bytes = 0; // the locals alone
  bool has_parameters = false;
  bool save_bx = false;
};

RoutineState state;

bool has_frame() { return state.has_parameters || state.frame_bytes != 0 || state.save_bx; }

// A default offset as an offset from the -O2 frame pointer.
int resolve(int offset) {
  if (offset < 0) return offset + state.frame_bytes;
  return offset + state.frame_bytes - (state.save_bx ? 0 : 2);
}

std::string prologue() {
  if (!state.in_routine || !has_frame()) return "";
  std::string text = " PSHX\n";
  if (state.save_bx) text += " LDY BX\n PSHY\n";
  if (state.frame_bytes > LONGEST_PUSHED_FRAME) {
    return text + " TSX\n XGDX\n SUBD #" + std::to_string(state.frame_bytes) +
           "\n XGDX\n TXS\n";
  }
  for (int i = 0; i < state.frame_bytes; i += 2) text += " PSHX\n";
  return text + " TSX\n";
}

// The bytes prologue() writes.
int prologue_bytes() {
  if (!state.in_routine || !has_frame()) return 0;
  int bytes = 1 + (state.save_bx ? 5 : 0);
  if (state.frame_bytes > LONGEST_PUSHED_FRAME) return bytes + 7;
  return bytes + state.frame_bytes / 2 + 1;
}

// The frame is dropped by PULX into X, which the last PULX restores.
std::string epilogue() {
  if (!has_frame()) return " RTS\n";
  std::string text;
  if (state.frame_bytes > LONGEST_PULLED_FRAME) {
    text = " XGDX\n ADDD #" + std::to_string(state.frame_bytes) + "\n XGDX\n TXS\n";
  } else {
    for (int i = 0; i < state.frame_bytes; i += 2) text += " PULX\n";
  }
  if (state.save_bx) text += " PULY\n STY BX\n";
  return text + " PULX\n RTS\n";
}

// The result slot into AX (AL; AX and DX for a real).
void hand_over_result() {
  int slot = symbol_entry(state.routine).frame_offset;
  int size = size_class(state.result);
  if (size == 1 || size == 3) {
    add_frame("LDAB", slot);
    add_memory("STAB", "AL");
    return;
  }
  add_frame("LDD", slot);
  add_memory("STD", "AX");
  if (size == 5) {
    add_frame("LDD", slot + 2);
    add_memory("STD", "DX");
  }
}

// What the rewrites of the routine's ends were told; `rewritten` when they ran.
struct Ends {
  bool rewritten = false;
  RoutineEnds routine;
};

Ends ends;
// The entry names of the routines compiled so far whose returns leave a word
// result in D as well as in AX (their callers need no LDD AX).
std::unordered_set<std::string> routines_keeping_d;
InsnList quick_exit;  // written before the prologue

int quick_exit_bytes() {
  int bytes = 0;
  for (const Insn& insn : quick_exit) bytes += insn_size_bound(insn);
  return bytes;
}

// The frame as the improved body needs it (no code of unknown effect
// stands in it): the result slot and unread locals left out, a quick exit
// before the frame, D keeping the result across self calls, BSR.
void shape_frame() {
  if (drop_result_slot(insn_list, ends.routine)) state.frame_bytes = (state.locals_bytes + 1) & ~1;
  state.frame_bytes = drop_unread_locals(insn_list, state.frame_bytes);
  if (has_frame()) {
    const int prologue_label = label_counter++;
    quick_exit = take_quick_exit(insn_list, ends.routine, prologue_label);
    if (quick_exit.empty()) label_counter = prologue_label;
  }
  if (state.frame_bytes <= LONGEST_PULLED_FRAME &&
      returns_result_in_d(insn_list, quick_exit, ends.routine)) {
    routines_keeping_d.insert(ends.routine.entry);
  }
  shorten_self_calls(insn_list, ends.routine.entry, quick_exit_bytes() + prologue_bytes());
}

// After the list is improved: the frame shaped, the labels of the rewrites
// that nothing names removed.
void finish_routine_list() {
  quick_exit.clear();
  if (state.in_routine && ends.rewritten && !state.save_bx) shape_frame();
  drop_result_loads(insn_list, routines_keeping_d);
  if (!state.in_routine || !ends.rewritten) return;
  const RoutineEnds& routine = ends.routine;
  const int kept = drop_unnamed_labels(insn_list, {routine.body, routine.hand_over, routine.done});
  // Numbers that nothing kept, taken last, are given back: the labels of the
  // code after this routine keep their numbers.
  const int taken = 1 + (routine.hand_over != 0 ? 1 : 0) + (routine.body != 0 ? 1 : 0);
  if (kept == 0 && label_counter == routine.done + taken) label_counter = routine.done;
}

void write_list() {
  list_close();
  improve_list(insn_list);
  finish_routine_list();
  clear_words_in_two(insn_list);
  if (state.in_routine) summarize_routine(std::string("Z") + label_name(state.routine), insn_list, quick_exit);
  const std::string head = prologue();
  const std::string tail = state.in_routine ? epilogue() : "";
  for (const Insn& insn : quick_exit) emit_insn(insn);
  quick_exit.clear();
  if (!head.empty()) emit("%s", head.c_str());
  for (Insn& insn : insn_list) {
    if (insn.mode == MODE_FRAME || insn.mode == MODE_FRAME_IMMEDIATE) {
      insn.offset = resolve(insn.offset);
    }
    emit_insn(insn);
  }
  if (!tail.empty()) emit("%s", tail.c_str());
  insn_list.clear();
}

// The bytes the parameters' slots take: four for a real, two for any other.
int parameter_bytes(SymbolIndex routine) {
  const TypeCode* parameter = symbol_entry(routine).param_types;
  int bytes = 0;
  for (; parameter != nullptr && *parameter != 0; ++parameter) {
    bytes += (size_class(*parameter) == TY_REAL && !(*parameter & TY_ARRAY)) ? 4 : 2;
  }
  return bytes;
}

// What the rewrites of the routine's ends need.
RoutineEnds routine_ends() {
  RoutineEnds ends;
  ends.entry = std::string("Z") + label_name(state.routine);
  const int size = size_class(state.result);
  if (state.is_function && size != TY_REAL) {
    ends.result_slot = symbol_entry(state.routine).frame_offset;
    ends.result_size = size;
  }
  const TypeCode* parameter = symbol_entry(state.routine).param_types;
  for (; parameter != nullptr && *parameter != 0; ++parameter) {
    ++ends.parameter_count;
    if (size_class(*parameter) == TY_REAL && !(*parameter & TY_ARRAY)) ends.real_parameters = true;
  }
  return ends;
}

// The routine's end: the result's copy into AX between the labels the
// rewrites aim at, unless code of unknown effect (an _asm line, the default
// generator's) holds to the frame as it stands.
void end_routine_list() {
  ends = Ends{};
  const bool rewritable = !state.is_function || size_class(state.result) != TY_REAL;
  if (!rewritable) {
    if (state.is_function) hand_over_result();
    return list_close();
  }
  ends.routine = routine_ends();
  ends.routine.opaque = state.save_bx;
  if (state.is_function) hand_over_result();
  list_close();
  const std::size_t hand_over_records = state.is_function ? 2 : 0;  // a load and a store
  const std::size_t hand_over_at = insn_list.size() - hand_over_records;
  ends.rewritten = rewrite_routine_ends(insn_list, ends.routine, hand_over_at);
}

}  // namespace

bool backend_begin_routine(SymbolIndex routine, bool is_function, TypeCode result,
                           unsigned frame_bytes) {
  int frame = static_cast<int>((frame_bytes + 1) & ~1u);
  int parameters = parameter_bytes(routine);
  if (frame + SAVED_BYTES + parameters > MAX_INDEXED_OFFSET) return false;
  state = RoutineState{};
  state.in_routine = true;
  state.routine = routine;
  state.is_function = is_function;
  state.result = result;
  state.frame_bytes = frame;
  state.locals_bytes = static_cast<int>(frame_bytes) -
                       (is_function ? size_class_bytes(size_class(result)) : 0);
  state.has_parameters = parameters != 0;
  list_open();
  use_x_for_addresses(false);
  reset_spill_cells();
  return true;
}

void backend_end_routine() {
  end_routine_list();
  write_list();
  state = RoutineState{};
}

void backend_begin_main() {
  state = RoutineState{};
  list_open();
  use_x_for_addresses(true);
  reset_spill_cells();
}

void backend_end_main() {
  write_list();
  state = RoutineState{};
}

bool backend_active() { return list_is_open(); }

void backend_note_asm() { state.save_bx = true; }

void backend_fallback_begin() {
  state.save_bx = true;
  if (!state.in_routine || state.frame_bytes == 0) return;
  add_inherent("PSHX");
  add_inherent("XGDX");
  add_frame_immediate("ADDD", 0);
  add_inherent("XGDX");
}

void backend_fallback_end() {
  list_mark();
  if (state.in_routine && state.frame_bytes != 0) add_inherent("PULX");
}

void reset_backend() {
  if (list_is_open()) list_close();
  insn_list.clear();
  state = RoutineState{};
  ends = Ends{};
  quick_exit.clear();
  routines_keeping_d.clear();
  reset_routine_summaries();
  emit_capture = nullptr;
}

}  // namespace tav
