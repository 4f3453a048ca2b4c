// The facts a BEQ or BNE adds on its equal way: the variable a compared
// register held equals the constant it was compared with (or 0 after a
// load). A flag loop's
// test that branches back while `moving = 1` thus tells the loop's head
// that the flag is 1.
#include "backend/branch_facts.h"

#include "backend/values.h"

namespace tav {

namespace {

struct CompareForm {
  Mnemonic mnemonic;
  unsigned reg;
  int width;
};

const CompareForm COMPARES[] = {
    {"SUBD", REG_D_BITS, 2}, {"CPD", REG_D_BITS, 2}, {"CMPB", REG_B_BIT, 1}, {"CMPA", REG_A_BIT, 1},
    {"SUBB", REG_B_BIT, 1},  {"CPX", REG_X_BIT, 2},  {"CPY", REG_Y_BIT, 2},
};

// Loads and tests: Z is set when the value is 0.
const CompareForm LOADS[] = {
    {"LDD", REG_D_BITS, 2},  {"LDAB", REG_B_BIT, 1}, {"LDAA", REG_A_BIT, 1},
    {"TSTB", REG_B_BIT, 1},  {"TSTA", REG_A_BIT, 1},
};

const Value& held(const State& state, unsigned reg) {
  switch (reg) {
    case REG_A_BIT: return state.a;
    case REG_B_BIT: return state.b;
    case REG_X_BIT: return state.x;
    case REG_Y_BIT: return state.y;
    default: return state.d;
  }
}

bool immediate_number(const Insn& insn, int& value) {
  bool number = false;
  int token = -1;
  return insn.mode == MODE_IMMEDIATE && immediate_of(insn, number, token, value) && number;
}

bool note_load(CompareFacts& facts, const State& state, const Insn& insn) {
  for (const CompareForm& form : LOADS) {
    if (form.mnemonic != insn.mnemonic) continue;
    Place place;
    if (insn.mode == MODE_INHERENT) {
      facts.places = held(state, form.reg).copies;
    } else if (place_of(insn, place)) {
      facts.places.push_back(place);
    } else {
      return false;
    }
    facts.valid = !facts.places.empty();
    facts.width = form.width;
    facts.reg = form.reg;
    return true;
  }
  return false;
}

}  // namespace

void note_compare(CompareFacts& facts, const State& state, const InsnList& list, std::size_t at) {
  facts.valid = false;
  // Only the flags of a record right before a BEQ or BNE are looked at.
  if (at + 1 >= list.size() || list[at + 1].mode != MODE_BRANCH) return;
  const Mnemonic& next = list[at + 1].mnemonic;
  if (next != "BEQ" && next != "BNE") return;
  facts = CompareFacts{};
  const Insn& insn = list[at];
  if (insn.mode == MODE_LABEL || insn.mode == MODE_BRANCH || insn.mode == MODE_RAW) return;
  if (note_load(facts, state, insn)) return;
  for (const CompareForm& form : COMPARES) {
    if (form.mnemonic != insn.mnemonic) continue;
    int value = 0;
    const PlaceSet& places = held(state, form.reg).copies;
    if (!immediate_number(insn, value) || places.empty()) return;
    facts.valid = true;
    facts.places = places;
    facts.width = form.width;
    facts.constant = form.width == 1 ? value & 0xFF : wrap16(value);
    facts.reg = form.reg;
    return;
  }
}

void refine_branch(const CompareFacts& facts, const Insn& branch, State& taken, State& fall) {
  if (!facts.valid || (branch.mnemonic != "BEQ" && branch.mnemonic != "BNE")) return;
  State& equal = branch.mnemonic == "BEQ" ? taken : fall;
  for (const Place& place : facts.places) learn_memory(equal.memory, place, facts.width, facts.constant);
}

}  // namespace tav
