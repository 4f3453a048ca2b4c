// Routine frames under -O2. X points at the lowest byte of the frame, so that
// every local, the result slot and every parameter lies 0..255 above it and is
// reached as "n,X". The saved BX, which no -O2 code changes, is pushed only
// when the body holds an _asm line or code of the default generator, and a
// routine without parameters, locals and result has no frame at all. The
// records hold offsets from the frame pointer of the default code; they are
// resolved when the routine ends and its layout is known.
#include <string>

#include "backend/backend.h"
#include "backend/insn.h"
#include "backend/operands.h"
#include "backend/peephole.h"
#include "codegen/access.h"
#include "codegen/generate.h"
#include "driver/output.h"

namespace tav {

namespace {

constexpr int SAVED_BYTES = 6;          // BX, X and the return address
constexpr int LONGEST_PUSHED_FRAME = 8; // frames reserved by PSHX, two bytes each
constexpr int LONGEST_DROPPED_FRAME = 6; // from here on X + size is cheaper than INS per byte

struct RoutineState {
  bool in_routine = false;
  SymbolIndex routine = 0;
  bool is_function = false;
  TypeCode result = 0;
  int frame_bytes = 0;  // locals and result slot, even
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

std::string epilogue() {
  if (!has_frame()) return " RTS\n";
  std::string text;
  if (state.frame_bytes >= LONGEST_DROPPED_FRAME) {
    text = " XGDX\n ADDD #" + std::to_string(state.frame_bytes) + "\n XGDX\n TXS\n";
  } else {
    for (int i = 0; i < state.frame_bytes; ++i) text += " INS\n";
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

void write_list(const std::string& head, const std::string& tail) {
  list_close();
  improve_list(insn_list);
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
  state.has_parameters = parameters != 0;
  list_open();
  use_x_for_addresses(false);
  reset_spill_cells();
  return true;
}

void backend_end_routine() {
  if (state.is_function) hand_over_result();
  list_close();
  std::string head = prologue();
  std::string tail = epilogue();
  write_list(head, tail);
  state = RoutineState{};
}

void backend_begin_main() {
  state = RoutineState{};
  list_open();
  use_x_for_addresses(true);
  reset_spill_cells();
}

void backend_end_main() {
  write_list("", "");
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
  emit_capture = nullptr;
}

}  // namespace tav
