// A variable loaded, shifted or stepped and stored back is changed where it
// lies: `LDAB BIT / ASLB / STAB BIT` (7 bytes, 10 cycles) is `ASL BIT` (3
// bytes, 6 cycles). Only plain variables (a numeric address may be a port),
// and only where the accumulator's value and the flags are not read again:
// the memory forms set V from the shift and leave the accumulator alone.
#include "backend/memory_rules.h"

#include <algorithm>
#include <memory>
#include <vector>

#include "backend/contents.h"
#include "backend/flag_paths.h"
#include "backend/flag_scan.h"
#include "backend/list_scan.h"
#include "backend/mnemonic_names.h"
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

namespace tav {

namespace {

constexpr std::size_t RELOAD_REACH = 8;  // records between the step and the reload

// The place of the word whose low byte `low` names (m+1 or n+1,F), as a load of it.
bool word_of_low_byte(const Insn& low, Insn& word) {
  word = low;
  if (low.mode == MODE_FRAME) {
    word.offset -= 1;
    return true;
  }
  const std::size_t n = low.operand.size();
  if (low.mode != MODE_MEMORY || n < 3 || low.operand.compare(n - 2, 2, "+1") != 0) return false;
  word.operand.resize(n - 2);
  return is_plain_place(word);
}

// The reload of the stepped word after `from`, past records that leave D, the
// word's memory and every label alone; or the list's size.
std::size_t reload_after(const InsnList& list, std::size_t from, const Insn& word,
                         const LabelIndex& labels) {
  for (std::size_t i = from; i < list.size() && i < from + RELOAD_REACH; ++i) {
    const Insn& insn = list[i];
    if (insn.mode == MODE_LABEL) {
      if (labels.references_of(insn.label) != 0) return list.size();
      continue;
    }
    if (insn.mnemonic == "LDD" && same_place(insn, word)) return i;
    const Effect* effect = effect_of(insn.mnemonic);
    if (insn.mode == MODE_RAW || insn.mode == MODE_BRANCH || effect == nullptr || effect->memory != 0 ||
        ((record_reads(insn, true) | record_writes(insn, true)) & REG_D_BITS) != 0) {
      return list.size();
    }
  }
  return list.size();
}

// In the main program, where X is read by nothing after the step: `LDX m /
// INX / STX m` (7 bytes instead of 8; a few cycles more where no carry
// reaches the high byte). The flags differ, so none may be read after it.
bool step_through_x(InsnList& list, std::size_t at, const Insn& word) {
  if (!addresses_in_x() || word.mode != MODE_MEMORY) return false;
  if (flags_may_be_read(list, at + 3, FLAG_ALL) || !registers_dead_after(list, at + 3, REG_X_BIT, 3)) {
    return false;
  }
  Insn load = word, step = record("INX", MODE_INHERENT), store = word;
  load.mnemonic = "LDX";
  store.mnemonic = "STX";
  list[at] = load;
  list[at + 1] = step;
  list[at + 2] = store;
  remove_record(list[at + 3]);
  return true;
}

}  // namespace

void step_words_before_reload(InsnList& list) {
  // Branch counts go stale as steps are rewritten; a rewritten step's own BNE
  // was its label's only branch, and that label goes with it. The index is
  // made at the first step found (most lists have none), before any rewrite.
  std::unique_ptr<LabelIndex> index;
  bool any = false;
  for (std::size_t at = 0; at + 4 < list.size(); ++at) {
    const Insn& low = list[at];
    const Insn& branch = list[at + 1];
    const Insn& high = list[at + 2];
    const Insn& label = list[at + 3];
    Insn word;
    if (low.mnemonic != mn::INC || !word_of_low_byte(low, word)) continue;
    if (branch.mnemonic != mn::BNE || branch.mode != MODE_BRANCH || label.mode != MODE_LABEL ||
        label.label != branch.offset) {
      continue;
    }
    if (!index) index = std::make_unique<LabelIndex>(list);
    const LabelIndex& labels = *index;
    if (labels.references_of(label.label) != 1) continue;
    if (high.mnemonic != mn::INC || !same_place(high, word)) continue;
    const std::size_t reload = reload_after(list, at + 4, word, labels);
    // The flags the reload set are read by nothing but what sets them again.
    if (reload == list.size() || flags_may_be_read(list, reload, FLAG_ALL)) {
      if (step_through_x(list, at, word)) any = true;
      continue;
    }
    Insn load = word, add = word, store = word;
    load.mnemonic = "LDD";
    add = record("ADDD", MODE_IMMEDIATE);
    add.operand = "1";
    store.mnemonic = "STD";
    list[at] = load;
    list[at + 1] = add;
    list[at + 2] = store;
    remove_record(list[at + 3]);
    remove_record(list[reload]);
    any = true;
  }
  if (any) list.erase(std::remove_if(list.begin(), list.end(), [](const Insn& i) { return is_removed(i); }), list.end());
}

}  // namespace tav
