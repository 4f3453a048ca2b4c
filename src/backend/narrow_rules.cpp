// A shorter register for a value that nothing else needs: the low byte of a
// word loaded alone into A, and a word moved through D instead of Y, whose
// instructions carry a prefix byte.
#include "backend/narrow_rules.h"

#include "backend/contents.h"
#include "backend/list_scan.h"

namespace tav {

namespace {

constexpr int PATHS = 3;  // conditional branches followed both ways

// The same place one byte higher, for a plain variable or an indexed element.
bool low_byte_place(const Insn& word, Insn& low) {
  low = word;
  if (word.mode == MODE_FRAME || word.mode == MODE_INDEXED_X || word.mode == MODE_INDEXED_Y) {
    low.offset += 1;
    return low.offset <= 255 || word.mode == MODE_FRAME;
  }
  if (!is_plain_place(word)) return false;
  low.operand += "+1";
  return true;
}

}  // namespace

bool low_byte_into_a(InsnList& list, std::size_t at) {
  if (at + 1 >= list.size()) return false;
  const Insn& load = list[at];
  if (load.mnemonic != "LDD" || !is_record(list[at + 1], "TBA", MODE_INHERENT)) return false;
  Insn low;
  if (!low_byte_place(load, low)) return false;
  // TBA sets N and Z from the byte as LDAA does, and V to 0 as LDAA does.
  if (!registers_dead_after(list, at + 1, REG_B_BIT, PATHS)) return false;
  low.mnemonic = "LDAA";
  list[at] = low;
  remove_record(list[at + 1]);
  return true;
}

bool store_through_d(InsnList& list, std::size_t at) {
  if (at + 1 >= list.size()) return false;
  const Insn& load = list[at];
  Insn& store = list[at + 1];
  if (load.mnemonic != "LDY" || store.mnemonic != "STY") return false;
  if (load.mode != MODE_IMMEDIATE && !is_plain_place(load)) return false;
  if (store.mode != MODE_MEMORY && store.mode != MODE_FRAME) return false;
  if (!registers_dead_after(list, at + 1, REG_Y_BIT | REG_D_BITS, PATHS)) return false;
  list[at].mnemonic = "LDD";
  store.mnemonic = "STD";
  return true;
}

}  // namespace tav
