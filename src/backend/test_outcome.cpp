// The outcome of a test on one path: the records of the test are followed
// from what holds on that path, the condition codes computed as the CPU sets
// them (N, Z, V and C of a load, a compare, a subtraction, an addition, a
// test), and the branch that ends the test is decided when the flags it
// reads are known. Only records without effects beyond the registers and
// the condition codes are followed: no write, no call, no read that may be
// a port's (an address register may point anywhere).
#include "backend/test_outcome.h"

#include "backend/list_scan.h"
#include "backend/values.h"

namespace tav {

namespace {

constexpr int MOST_TEST_RECORDS = 4;  // records of a test before its branch
constexpr int UNREAD_LOOK = 12;       // records looked at for a read of what a test wrote

struct Flags {
  unsigned known = 0;
  bool n = false, z = false, v = false, c = false;
};

// How a record sets the flags from a register: 's' subtracts its operand
// (compares too), 'a' adds it, 't' tests the register, 'l' loads it (N and
// Z by the value, V clear, C kept), 'c' clears it.
struct FlagRule {
  Mnemonic mnemonic;
  unsigned reg;
  int width;
  char kind;
};

const FlagRule FLAG_RULES[] = {
    {"SUBD", REG_D_BITS, 2, 's'}, {"CPD", REG_D_BITS, 2, 's'},  {"CPX", REG_X_BIT, 2, 's'},
    {"CPY", REG_Y_BIT, 2, 's'},   {"SUBA", REG_A_BIT, 1, 's'},  {"SUBB", REG_B_BIT, 1, 's'},
    {"CMPA", REG_A_BIT, 1, 's'},  {"CMPB", REG_B_BIT, 1, 's'},  {"ADDD", REG_D_BITS, 2, 'a'},
    {"ADDA", REG_A_BIT, 1, 'a'},  {"ADDB", REG_B_BIT, 1, 'a'},  {"TSTA", REG_A_BIT, 1, 't'},
    {"TSTB", REG_B_BIT, 1, 't'},  {"LDD", REG_D_BITS, 2, 'l'},  {"LDX", REG_X_BIT, 2, 'l'},
    {"LDY", REG_Y_BIT, 2, 'l'},   {"LDAA", REG_A_BIT, 1, 'l'},  {"LDAB", REG_B_BIT, 1, 'l'},
    {"TAB", REG_B_BIT, 1, 'l'},   {"TBA", REG_A_BIT, 1, 'l'},   {"CLRA", REG_A_BIT, 1, 'c'},
    {"CLRB", REG_B_BIT, 1, 'c'},
};

const FlagRule* flag_rule(const Mnemonic& m) {
  for (const FlagRule& rule : FLAG_RULES) {
    if (rule.mnemonic == m) return &rule;
  }
  return nullptr;
}

// The constant an operand reads: an immediate number or memory known to hold one.
bool operand_value(const State& state, const Insn& insn, int width, int& value) {
  if (insn.mode == MODE_IMMEDIATE) {
    bool number = false;
    int token = -1;
    int constant = 0;
    if (!immediate_of(insn, number, token, constant) || !number) return false;
    value = width == 1 ? constant & 0xFF : wrap16(constant);
    return true;
  }
  Place place;
  return place_of(insn, place) && known_memory(state.memory, place, width, value);
}

void set_value_flags(Flags& flags, int value, int width) {
  const int sign = width == 1 ? 0x80 : 0x8000;
  const int mask = width == 1 ? 0xFF : 0xFFFF;
  flags.n = (value & sign) != 0;
  flags.z = (value & mask) == 0;
  flags.v = false;
  flags.known |= FLAG_NZ | FLAG_V;
}

// r - m or r + m at `width` bytes, as the CPU sets N, Z, V and C.
void set_arithmetic_flags(Flags& flags, int r, int m, int width, bool subtract) {
  const int sign = width == 1 ? 0x80 : 0x8000;
  const int mask = width == 1 ? 0xFF : 0xFFFF;
  r &= mask;
  m &= mask;
  const int result = (subtract ? r - m : r + m) & mask;
  flags.n = (result & sign) != 0;
  flags.z = result == 0;
  flags.v = subtract ? ((r ^ m) & (r ^ result) & sign) != 0 : (~(r ^ m) & (r ^ result) & sign) != 0;
  flags.c = subtract ? r < m : r + m > mask;
  flags.known = FLAG_ALL;
}

const Value& value_in(const State& state, unsigned reg) {
  switch (reg) {
    case REG_A_BIT: return state.a;
    case REG_B_BIT: return state.b;
    case REG_X_BIT: return state.x;
    case REG_Y_BIT: return state.y;
    default: return state.d;
  }
}

// The flags a record sets from what held before it (compares, tests).
void flags_before_step(Flags& flags, const FlagRule* rule, const State& state, const Insn& insn,
                       const Effect& effect) {
  flags.known &= ~effect.flags_set;
  // The index steps change Z, though the effect table lists no flags for them.
  const Mnemonic& m = insn.mnemonic;
  if (m == "INX" || m == "DEX" || m == "INY" || m == "DEY") flags.known &= ~FLAG_NZ;
  if (rule == nullptr) return;
  const Value& reg = value_in(state, rule->reg);
  int operand = 0;
  if (rule->kind == 'c' || (rule->kind == 't' && reg.is_const)) {
    set_value_flags(flags, rule->kind == 'c' ? 0 : reg.constant, rule->width);
    flags.c = false;
    flags.known = FLAG_ALL;
  } else if ((rule->kind == 's' || rule->kind == 'a') && reg.is_const &&
             operand_value(state, insn, rule->width, operand)) {
    set_arithmetic_flags(flags, reg.constant, operand, rule->width, rule->kind == 's');
  }
}

// A record the test may skip: it changes nothing but registers and flags
// and reads no memory that may be a port.
bool skippable(const Insn& insn, const Effect*& effect) {
  if (insn.mode == MODE_RAW || insn.mode == MODE_LABEL || insn.mode == MODE_BRANCH) return false;
  effect = effect_of(insn.mnemonic);
  if (effect == nullptr) return false;
  const EffectOp op = effect->op;
  if (op == OP_JSR || op == OP_MOVE_STACK || (op >= OP_PSHA && op <= OP_PULY)) return false;
  const bool memory = insn.mode != MODE_INHERENT && insn.mode != MODE_IMMEDIATE &&
                      insn.mode != MODE_FRAME_IMMEDIATE;
  return !memory || (effect->memory == 'r' && is_plain_place(insn));
}

bool decide_branch(const Mnemonic& m, const Flags& f, bool& taken) {
  const unsigned needs = branch_flags(m);
  if ((f.known & needs) != needs) return false;
  const bool lt = f.n != f.v;
  if (m == "BEQ" || m == "BNE") taken = f.z == (m == "BEQ");
  else if (m == "BLO" || m == "BCS") taken = f.c;
  else if (m == "BHS" || m == "BCC") taken = !f.c;
  else if (m == "BHI") taken = !f.c && !f.z;
  else if (m == "BLS") taken = f.c || f.z;
  else if (m == "BMI" || m == "BPL") taken = f.n == (m == "BMI");
  else if (m == "BVS" || m == "BVC") taken = f.v == (m == "BVS");
  else if (m == "BLT") taken = lt;
  else if (m == "BGE") taken = !lt;
  else if (m == "BGT") taken = !f.z && !lt;
  else if (m == "BLE") taken = f.z || lt;
  else return false;
  return true;
}

}  // namespace

std::size_t test_start(const InsnList& list, std::size_t at) {
  while (at < list.size() && (list[at].mode == MODE_LABEL || is_removed(list[at]))) ++at;
  return at;
}

bool is_test_at(const InsnList& list, std::size_t at) {
  std::size_t i = test_start(list, at);
  for (int records = 0; i < list.size(); ++i) {
    const Insn& insn = list[i];
    if (is_removed(insn)) continue;
    if (insn.mode == MODE_BRANCH) return records > 0 && !is_unconditional_jump(insn);
    const Effect* effect = nullptr;
    if (records == MOST_TEST_RECORDS || !skippable(insn, effect)) return false;
    ++records;
  }
  return false;
}

TestOutcome test_outcome(const InsnList& list, std::size_t at, State state, bool routine) {
  TestOutcome outcome;
  Flags flags;
  std::size_t i = test_start(list, at);
  outcome.first = i;
  for (int records = 0; i < list.size(); ++i) {
    const Insn& insn = list[i];
    if (is_removed(insn)) continue;
    if (insn.mode == MODE_BRANCH) {
      if (is_unconditional_jump(insn) || !decide_branch(insn.mnemonic, flags, outcome.taken)) break;
      outcome.decided = true;
      outcome.branch = i;
      break;
    }
    const Effect* effect = nullptr;
    if (records == MOST_TEST_RECORDS || !skippable(insn, effect)) break;
    const FlagRule* rule = flag_rule(insn.mnemonic);
    flags_before_step(flags, rule, state, insn, *effect);
    step(state, list, i, routine);
    const Value& loaded = value_in(state, rule != nullptr ? rule->reg : 0);
    if (rule != nullptr && rule->kind == 'l' && loaded.is_const) {
      set_value_flags(flags, loaded.constant, rule->width);
    }
    outcome.writes |= record_writes(insn, routine);
    ++records;
  }
  return outcome;
}

namespace {

// What the end of the list reads: a routine's epilogue the frame pointer.
bool end_reads(unsigned regs, bool routine) { return routine && (regs & REG_X_BIT) != 0; }

bool unread_from(const InsnList& list, const Labels& labels, std::size_t at, unsigned regs,
                 unsigned flags, bool routine, int depth) {
  int looked = 0;
  for (std::size_t i = at; i < list.size(); ++i) {
    const Insn& insn = list[i];
    if (insn.mode == MODE_LABEL || is_removed(insn)) continue;
    if (++looked > UNREAD_LOOK) return false;
    // The return at the end of the main program reads nothing; other text may read anything.
    if (insn.mode == MODE_RAW) return !routine && insn.operand == " RTS\n";
    if (insn.mode == MODE_BRANCH) {
      // Both ways on: the branch's label (a few levels deep) and the next record.
      if ((branch_flags(insn.mnemonic) & flags) != 0 || depth == 0 || !labels.defined(insn.offset)) {
        return false;
      }
      const std::size_t target = labels.place[labels.slot(insn.offset)];
      if (!unread_from(list, labels, target, regs, flags, routine, depth - 1)) return false;
      if (is_unconditional_jump(insn)) return true;
      continue;
    }
    const Effect* effect = effect_of(insn.mnemonic);
    if (effect == nullptr || (effect->flags_read & flags) != 0 ||
        (record_reads(insn, routine) & regs) != 0) {
      return false;
    }
    regs &= ~record_writes(insn, routine);
    flags &= ~effect->flags_set;
    if (regs == 0 && flags == 0) return true;
  }
  return !end_reads(regs, routine);
}

}  // namespace

bool unread_at(const InsnList& list, const Labels& labels, std::size_t at, unsigned regs,
               bool routine) {
  return unread_from(list, labels, at, regs, FLAG_ALL, routine, 2);
}

}  // namespace tav
