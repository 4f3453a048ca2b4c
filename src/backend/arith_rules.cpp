// Peephole rules of the arithmetic and comparison code.
#include "backend/arith_rules.h"

#include <unordered_map>

namespace tav {

namespace {

// Conditional branches that read N, Z and V only: after a store, which sets
// N and Z by the value and clears V, they branch as after a compare with 0.
bool reads_no_carry(const Insn& insn) {
  static const char* const BRANCHES[] = {"BEQ", "BNE", "BMI", "BPL", "BLT", "BGE", "BGT", "BLE"};
  if (insn.mode != MODE_BRANCH) return false;
  for (const char* branch : BRANCHES) {
    if (insn.mnemonic == branch) return true;
  }
  return false;
}

bool is_zero_compare(const Insn& insn, bool word) {
  if (!word && insn.mnemonic == "TSTB" && insn.mode == MODE_INHERENT) return true;
  return insn.mnemonic == (word ? "SUBD" : "CMPB") && insn.mode == MODE_IMMEDIATE &&
         insn.operand == "0";
}

// A named global or cell, or a frame variable: memory that is not a port.
bool is_named_memory(const Insn& insn) {
  if (insn.mode == MODE_FRAME) return true;
  if (insn.mode != MODE_MEMORY || insn.operand.empty()) return false;
  const char first = insn.operand[0];
  return (first >= 'A' && first <= 'Z') || (first >= 'a' && first <= 'z') || first == '_';
}

// Whether `byte` names byte `half` (0 high, 1 low) of the word `word` names.
bool names_byte_of(const Insn& byte, const Insn& word, int half) {
  if (byte.mode != word.mode) return false;
  if (byte.mode == MODE_FRAME) return byte.offset == word.offset + half;
  return byte.operand == (half ? word.operand + "+1" : word.operand);
}

bool is_conditional_branch(const Insn& insn) {
  return insn.mode == MODE_BRANCH && insn.mnemonic != "BRA" && insn.mnemonic != "JMP";
}

// Whether the record at `at` loads the same word as `load` and sets no flags
// that a branch reads.
bool reloads(const InsnList& list, std::size_t at, const Insn& load) {
  if (at >= list.size() || list[at].mnemonic != "LDD") return false;
  const Insn& again = list[at];
  if (again.mode != load.mode || again.operand != load.operand || again.offset != load.offset) {
    return false;
  }
  return at + 1 >= list.size() || !is_conditional_branch(list[at + 1]);
}

}  // namespace

bool keep_compared_word(InsnList& list, std::size_t at) {
  if (at != 0) return false;
  std::unordered_map<int, std::size_t> first_after;  // label: the first record after its labels
  for (std::size_t i = list.size(); i-- > 0;) {
    if (list[i].mode != MODE_LABEL) continue;
    const bool next_is_label = i + 1 < list.size() && list[i + 1].mode == MODE_LABEL;
    first_after[list[i].label] = next_is_label ? first_after[list[i + 1].label] : i + 1;
  }
  bool changed = false;
  for (std::size_t i = 0; i + 2 < list.size(); ++i) {
    const Insn& load = list[i];
    if (load.mnemonic != "LDD" || !is_named_memory(load) || list[i + 1].mnemonic != "SUBD" ||
        !is_conditional_branch(list[i + 2])) {
      continue;
    }
    const auto target = first_after.find(list[i + 2].offset);
    const bool forward = target != first_after.end() && target->second > i;
    if (reloads(list, i + 3, load) || (forward && reloads(list, target->second, load))) {
      list[i + 1].mnemonic = "CPD";
      changed = true;
    }
  }
  return changed;
}

bool byte_of_held_word(InsnList& list, std::size_t at) {
  if (at + 1 >= list.size()) return false;
  const Insn& word = list[at];
  Insn& load = list[at + 1];
  if ((word.mnemonic != "STD" && word.mnemonic != "LDD") || !is_named_memory(word) ||
      load.mnemonic != "LDAB") {
    return false;
  }
  if (names_byte_of(load, word, 0)) {
    load = Insn{};
    load.mnemonic = "TAB";
    return true;
  }
  const bool flags_read = at + 2 < list.size() && is_conditional_branch(list[at + 2]);
  if (!names_byte_of(load, word, 1) || flags_read) return false;
  load = Insn{};
  load.mode = MODE_RAW;
  return true;
}

bool compare_zero_after_store(InsnList& list, std::size_t at) {
  if (at + 2 >= list.size()) return false;
  const Insn& store = list[at];
  const bool word = store.mnemonic == "STD";
  if (!word && store.mnemonic != "STAB") return false;
  const Insn& branch = list[at + 2];
  // TSTA tests the sign of D as the store does, but its Z is A's alone.
  const bool sign_test = word && list[at + 1].mnemonic == "TSTA" &&
                         (branch.mnemonic == "BMI" || branch.mnemonic == "BPL" ||
                          branch.mnemonic == "BLT" || branch.mnemonic == "BGE");
  if (!(sign_test || is_zero_compare(list[at + 1], word)) || !reads_no_carry(branch)) return false;
  list[at + 1] = Insn{};
  list[at + 1].mode = MODE_RAW;
  return true;
}

}  // namespace tav
