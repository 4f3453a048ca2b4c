// A variable loaded, shifted or stepped and stored back is changed where it
// lies: `LDAB BIT / ASLB / STAB BIT` (7 bytes, 10 cycles) is `ASL BIT` (3
// bytes, 6 cycles). Only plain variables (a numeric address may be a port),
// and only where the accumulator's value and the flags are not read again:
// the memory forms set V from the shift and leave the accumulator alone.
#include "backend/memory_rules.h"

#include "backend/contents.h"
#include "backend/flag_scan.h"
#include "backend/list_scan.h"
#include "backend/peephole.h"

namespace tav {

namespace {

constexpr int MOST_OPERATIONS = 2;      // beyond two, the memory forms take more cycles
constexpr int MOST_BRANCHES = 3;        // conditional branches followed both ways

struct ByteForm {
  const char* accumulator;
  const char* memory;
};
constexpr ByteForm BYTE_FORMS[] = {{"ASLB", "ASL"}, {"LSRB", "LSR"}, {"ASRB", "ASR"}, {"INCB", "INC"},
                                   {"DECB", "DEC"}, {"COMB", "COM"}, {"NEGB", "NEG"}};

const char* memory_form(const Insn& insn) {
  if (insn.mode != MODE_INHERENT) return nullptr;
  for (const ByteForm& form : BYTE_FORMS) {
    if (insn.mnemonic == form.accumulator) return form.memory;
  }
  return nullptr;
}

bool same_place(const Insn& a, const Insn& b) {
  return a.mode == b.mode && a.operand == b.operand && a.offset == b.offset;
}

bool modify_byte(InsnList& list, std::size_t at) {
  const Insn& load = list[at];
  std::size_t store = at + 1;
  while (store < list.size() && store - at <= MOST_OPERATIONS && memory_form(list[store]) != nullptr) ++store;
  if (store == at + 1 || store >= list.size()) return false;
  const Insn& stored = list[store];
  if (stored.mnemonic != "STAB" || !same_place(load, stored)) return false;
  // N, Z and C come out as the accumulator forms leave them; V does not.
  if (flags_may_be_read(list, store, FLAG_V) || !registers_dead_after(list, store, REG_B_BIT, MOST_BRANCHES)) return false;
  for (std::size_t i = at + 1; i < store; ++i) {
    Insn& operation = list[i];
    operation.mnemonic = memory_form(operation);
    operation.mode = load.mode;
    operation.operand = load.operand;
    operation.offset = load.offset;
  }
  remove_record(list[store]);
  remove_record(list[at]);
  return true;
}

// `LDD m / ASLD / STD m`: the low byte shifted, its carry into the high one.
bool modify_word(InsnList& list, std::size_t at) {
  if (at + 2 >= list.size()) return false;
  const Insn& load = list[at];
  const Insn& shift = list[at + 1];
  const Insn& stored = list[at + 2];
  const bool left = shift.mnemonic == "ASLD";
  if ((!left && shift.mnemonic != "LSRD") || shift.mode != MODE_INHERENT) return false;
  if (stored.mnemonic != "STD" || !same_place(load, stored)) return false;
  // ROL / ROR set N and Z from one byte, V from the shift.
  if (flags_may_be_read(list, at + 2, FLAG_NZ | FLAG_V) || !registers_dead_after(list, at + 2, REG_D_BITS, MOST_BRANCHES)) {
    return false;
  }
  Insn high = load, low = load;
  if (low.mode == MODE_FRAME) low.offset += 1;
  else low.operand += "+1";
  Insn first = left ? low : high, second = left ? high : low;
  first.mnemonic = left ? "ASL" : "LSR";
  second.mnemonic = left ? "ROL" : "ROR";
  list[at] = first;
  list[at + 1] = second;
  remove_record(list[at + 2]);
  return true;
}

}  // namespace

bool modify_in_memory(InsnList& list, std::size_t at) {
  const Insn& load = list[at];
  if (!is_plain_place(load)) return false;
  if (load.mnemonic == "LDAB") return modify_byte(list, at);
  if (load.mnemonic == "LDD") return modify_word(list, at);
  return false;
}

}  // namespace tav
