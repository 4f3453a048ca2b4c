// What memory is known to hold, beside what the registers hold: a constant
// stored into a word or byte of plain memory is remembered until a write
// that may overlap it, a call or text the list does not follow. The loop
// tests read it (a limit set once before a loop is a constant in its test),
// and the jumps into those tests are decided by it.
#include "backend/contents.h"

#include <string>

#include "backend/values.h"
#include "driver/driver.h"

namespace tav {

namespace {

using Entry = KnownMemory::Entry;

bool overlaps(const Entry& entry, const Place& place, int width) {
  return entry.place.kind == place.kind && entry.place.base == place.base &&
         entry.place.offset < place.offset + width && place.offset < entry.place.offset + entry.width;
}

bool same_entry(const Entry& a, const Entry& b) {
  return a.place == b.place && a.width == b.width && a.constant == b.constant;
}

bool holds_entry(const KnownMemory& memory, const Entry& entry) {
  for (int i = 0; i < memory.count; ++i) {
    if (same_entry(memory.slot[i], entry)) return true;
  }
  return false;
}

template <typename Drop>
void drop_entries(KnownMemory& memory, Drop drop) {
  int kept = 0;
  for (int i = 0; i < memory.count; ++i) {
    if (!drop(memory.slot[i])) memory.slot[kept++] = memory.slot[i];
  }
  memory.count = kept;
}

thread_local bool carry_globals = false;  // set for each list (improve_list)

// The instructions that have an immediate form, with the width they read.
struct ImmediateForm {
  Mnemonic mnemonic;
  int width;
};
const ImmediateForm IMMEDIATE_FORMS[] = {
    {"LDD", 2},  {"LDX", 2},  {"LDY", 2},  {"ADDD", 2}, {"SUBD", 2}, {"CPD", 2},  {"CPX", 2},
    {"CPY", 2},  {"LDAA", 1}, {"LDAB", 1}, {"ADDA", 1}, {"ADDB", 1}, {"SUBA", 1}, {"SUBB", 1},
    {"CMPA", 1}, {"CMPB", 1}, {"ANDA", 1}, {"ANDB", 1}, {"ORAA", 1}, {"ORAB", 1}, {"EORA", 1},
    {"EORB", 1}, {"ADCA", 1}, {"ADCB", 1}, {"SBCA", 1}, {"SBCB", 1}, {"BITA", 1}, {"BITB", 1},
};

int immediate_width(const Mnemonic& m) {
  for (const ImmediateForm& form : IMMEDIATE_FORMS) {
    if (form.mnemonic == m) return form.width;
  }
  return 0;
}

// A byte operand is never longer as an immediate; a word one is a byte
// longer than a direct-page or frame operand, so only an extended global
// (the globals beyond the direct page) becomes one.
bool immediate_pays(const Insn& insn, const Place& place, int width) {
  if (width == 1) return true;
  if (insn.mode != MODE_MEMORY || place.base == intern_name("$cells")) return false;
  return data_address == 0xFFFF ? rom_address >= 0x100 : data_address >= 0x100;
}

}  // namespace

void forget_memory_at(KnownMemory& memory, const Place& place, int width) {
  drop_entries(memory, [&](const Entry& entry) { return overlaps(entry, place, width); });
}

void learn_memory(KnownMemory& memory, const Place& place, int width, int constant) {
  forget_memory_at(memory, place, width);
  if (memory.count == KnownMemory::SLOTS) return;
  const int mask = width == 1 ? 0xFF : 0xFFFF;
  memory.slot[memory.count++] = Entry{place, width, constant & mask};
}

void forget_shared_known(KnownMemory& memory) {
  const int cells = intern_name("$cells");
  drop_entries(memory, [cells](const Entry& entry) {
    return entry.place.kind == 'M' && entry.place.base != cells;
  });
}

bool known_memory(const KnownMemory& memory, const Place& place, int width, int& constant) {
  for (int i = 0; i < memory.count; ++i) {
    const Entry& entry = memory.slot[i];
    if (entry.place.kind != place.kind || entry.place.base != place.base) continue;
    if (entry.place.offset == place.offset && entry.width == width) {
      constant = entry.constant;
      return true;
    }
    if (width == 1 && entry.width == 2 && place.offset == entry.place.offset) {
      constant = (entry.constant >> 8) & 0xFF;
      return true;
    }
    if (width == 1 && entry.width == 2 && place.offset == entry.place.offset + 1) {
      constant = entry.constant & 0xFF;
      return true;
    }
  }
  return false;
}

KnownMemory meet_memory(const KnownMemory& a, const KnownMemory& b) {
  KnownMemory both;
  for (int i = 0; i < a.count; ++i) {
    if (holds_entry(b, a.slot[i])) both.slot[both.count++] = a.slot[i];
  }
  return both;
}

bool same_memory(const KnownMemory& a, const KnownMemory& b) {
  if (a.count != b.count) return false;
  for (int i = 0; i < a.count; ++i) {
    if (!holds_entry(b, a.slot[i])) return false;
  }
  return true;
}

bool immediate_instead(InsnList& list, std::size_t at, State& state, bool routine) {
  Insn& insn = list[at];
  if ((insn.mode != MODE_MEMORY && insn.mode != MODE_FRAME) || state.memory.count == 0) return false;
  Place place;
  if (!place_of(insn, place)) return false;
  const int width = immediate_width(insn.mnemonic);
  int constant = 0;
  if (width == 0 || !known_memory(state.memory, place, width, constant) ||
      !immediate_pays(insn, place, width)) {
    return false;
  }
  step(state, list, at, routine);  // as the memory operand: a load keeps its copy
  forget_operand(insn);
  insn.mode = MODE_IMMEDIATE;
  insn.operand = std::to_string(constant);
  insn.offset = 0;
  return true;
}

void carry_globals_around_loops(bool carry) { carry_globals = carry; }
bool globals_carried_around_loops() { return carry_globals; }

}  // namespace tav
