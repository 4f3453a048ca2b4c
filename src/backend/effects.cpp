// What each instruction the back end writes does to the registers and the
// condition codes, as one table. An instruction missing here is treated as
// one that may read and change anything.
#include <algorithm>
#include <cstdint>
#include <iterator>

#include "backend/contents.h"

namespace tav {

namespace {

constexpr unsigned A = REG_A_BIT, B = REG_B_BIT, D = REG_D_BITS, X = REG_X_BIT, Y = REG_Y_BIT;
constexpr unsigned NZV = FLAG_NZ | FLAG_V, ALL = FLAG_ALL, C = FLAG_C;

Effect EFFECTS[] = {
    {"LDAA", 0, A, 0, NZV},      {"LDAB", 0, B, 0, NZV},      {"LDD", 0, D, 0, NZV},
    {"LDX", 0, X, 0, NZV},       {"LDY", 0, Y, 0, NZV},       {"STAA", A, 0, 0, NZV, 'w'},
    {"STAB", B, 0, 0, NZV, 'w'}, {"STD", D, 0, 0, NZV, 'w'},  {"STX", X, 0, 0, NZV, 'w'},
    {"STY", Y, 0, 0, NZV, 'w'},  {"CLRA", 0, A, 0, ALL, 0},   {"CLRB", 0, B, 0, ALL, 0},
    {"CLR", 0, 0, 0, ALL, 'w'},  {"TAB", A, B, 0, NZV, 0},    {"TBA", B, A, 0, NZV, 0},
    {"TSTA", A, 0, 0, ALL, 0},   {"TSTB", B, 0, 0, ALL, 0},   {"TST", 0, 0, 0, ALL},
    {"XGDX", D | X, D | X, 0, 0, 0}, {"XGDY", D | Y, D | Y, 0, 0, 0},
    {"ASLD", D, D, 0, ALL, 0},   {"LSRD", D, D, 0, ALL, 0},   {"ASLA", A, A, 0, ALL, 0},
    {"ASLB", B, B, 0, ALL, 0},   {"LSRA", A, A, 0, ALL, 0},   {"LSRB", B, B, 0, ALL, 0},
    {"ASRA", A, A, 0, ALL, 0},   {"ASRB", B, B, 0, ALL, 0},   {"ROLA", A, A, C, ALL, 0},
    {"ROLB", B, B, C, ALL, 0},   {"RORA", A, A, C, ALL, 0},   {"RORB", B, B, C, ALL, 0},
    {"ADDD", D, D, 0, ALL},      {"SUBD", D, D, 0, ALL},      {"CPD", D, 0, 0, ALL},
    {"ADDA", A, A, 0, ALL},      {"ADDB", B, B, 0, ALL},      {"SUBA", A, A, 0, ALL},
    {"SUBB", B, B, 0, ALL},      {"ADCA", A, A, C, ALL},      {"ADCB", B, B, C, ALL},
    {"SBCA", A, A, C, ALL},      {"SBCB", B, B, C, ALL},      {"ANDA", A, A, 0, NZV},
    {"ANDB", B, B, 0, NZV},      {"ORAA", A, A, 0, NZV},      {"ORAB", B, B, 0, NZV},
    {"EORA", A, A, 0, NZV},      {"EORB", B, B, 0, NZV},      {"CMPA", A, 0, 0, ALL},
    {"CMPB", B, 0, 0, ALL},      {"BITA", A, 0, 0, NZV},      {"BITB", B, 0, 0, NZV},
    {"NEGA", A, A, 0, ALL, 0},   {"NEGB", B, B, 0, ALL, 0},   {"COMA", A, A, 0, ALL, 0},
    {"COMB", B, B, 0, ALL, 0},   {"INCA", A, A, 0, NZV, 0},   {"INCB", B, B, 0, NZV, 0},
    {"DECA", A, A, 0, NZV, 0},   {"DECB", B, B, 0, NZV, 0},   {"MUL", D, D, 0, C, 0},
    {"IDIV", D | X, D | X, 0, ALL, 0}, {"ABX", B | X, X, 0, 0, 0}, {"ABY", B | Y, Y, 0, 0, 0},
    {"ABA", D, A, 0, ALL, 0},    {"SBA", D, A, 0, ALL, 0},    {"CBA", D, 0, 0, ALL, 0},
    // INX, DEX, INY and DEY set Z (N stays): as "no flags", a flag scan
    // goes on past them (conservative); what tracks known flag values must
    // forget Z there (test_outcome.cpp).
    {"INX", X, X, 0, 0, 0},      {"DEX", X, X, 0, 0, 0},      {"INY", Y, Y, 0, 0, 0},
    {"DEY", Y, Y, 0, 0, 0},      {"CPX", X, 0, 0, ALL},       {"CPY", Y, 0, 0, ALL},
    {"PSHA", A, 0, 0, 0, 0},     {"PSHB", B, 0, 0, 0, 0},     {"PSHX", X, 0, 0, 0, 0},
    {"PSHY", Y, 0, 0, 0, 0},     {"PULA", 0, A, 0, 0, 0},     {"PULB", 0, B, 0, 0, 0},
    {"PULX", 0, X, 0, 0, 0},     {"PULY", 0, Y, 0, 0, 0},     {"INS", 0, 0, 0, 0, 0},
    {"DES", 0, 0, 0, 0, 0},      {"TSX", 0, X, 0, 0, 0},      {"TSY", 0, Y, 0, 0, 0},
    {"TXS", X, 0, 0, 0, 0},      {"TYS", Y, 0, 0, 0, 0},      {"INC", 0, 0, 0, NZV, 'm'},
    {"DEC", 0, 0, 0, NZV, 'm'},  {"ASL", 0, 0, 0, ALL, 'm'},  {"ASR", 0, 0, 0, ALL, 'm'},
    {"LSR", 0, 0, 0, ALL, 'm'},  {"ROL", 0, 0, C, ALL, 'm'},  {"ROR", 0, 0, C, ALL, 'm'},
    {"COM", 0, 0, 0, ALL, 'm'},  {"NEG", 0, 0, 0, ALL, 'm'},  {"BRA", 0, 0, 0, 0, 0},
    {"JMP", 0, 0, 0, 0, 0},      {"JSR", 0, D | Y, 0, ALL, 0},
};

struct Named {
  const char* mnemonic;
  EffectOp op;
};

constexpr Named OPS[] = {
    {"LDAA", OP_LDAA}, {"LDAB", OP_LDAB}, {"LDD", OP_LDD},   {"LDX", OP_LDX},   {"LDY", OP_LDY},
    {"STAA", OP_STAA}, {"STAB", OP_STAB}, {"STD", OP_STD},   {"STX", OP_STX},   {"STY", OP_STY},
    {"CLRA", OP_CLRA}, {"CLRB", OP_CLRB}, {"TAB", OP_TAB},   {"TBA", OP_TBA},   {"ASLD", OP_ASLD},
    {"ADDD", OP_ADDD}, {"XGDX", OP_XGDX}, {"XGDY", OP_XGDY}, {"INX", OP_INX},   {"DEX", OP_DEX},
    {"INY", OP_INY},   {"DEY", OP_DEY},   {"PSHA", OP_PSHA}, {"PSHB", OP_PSHB}, {"PSHX", OP_PSHX},
    {"PSHY", OP_PSHY}, {"PULA", OP_PULA}, {"PULB", OP_PULB}, {"PULX", OP_PULX}, {"PULY", OP_PULY},
    {"JSR", OP_JSR},   {"INS", OP_MOVE_STACK}, {"DES", OP_MOVE_STACK}, {"TXS", OP_MOVE_STACK},
    {"TYS", OP_MOVE_STACK},
};

}  // namespace

// Every mnemonic of the table by a hash of its code (open addressing over a
// power-of-two table at most half full), so that a lookup, done several
// times per record, is a multiplication and a comparison or two (inline,
// contents.h).
static_assert(2 * std::size(EFFECTS) <= EFFECT_SLOTS, "the effect table is too full");

// Zero until built (static storage): built at the first lookup, out of the
// lookup's own way.
EffectSlot effect_slots[EFFECT_SLOTS];
bool effect_slots_built = false;

void build_effect_slots() {
  for (Effect& effect : EFFECTS) {
    for (const Named& named : OPS) {
      if (effect.mnemonic == named.mnemonic) effect.op = named.op;
    }
    std::size_t at = effect_slot(effect.mnemonic.code);
    while (effect_slots[at].code != 0) at = (at + 1) & (EFFECT_SLOTS - 1);
    effect_slots[at].code = effect.mnemonic.code;
    effect_slots[at].effect = &effect;
  }
  effect_slots_built = true;
}

unsigned branch_flags(const Mnemonic& m) {
  if (m == "BRA" || m == "JMP") return 0;
  if (m == "BEQ" || m == "BNE" || m == "BMI" || m == "BPL") return FLAG_NZ;
  if (m == "BLO" || m == "BHS" || m == "BCS" || m == "BCC") return FLAG_C;
  if (m == "BVS" || m == "BVC") return FLAG_V;
  if (m == "BHI" || m == "BLS") return FLAG_C | FLAG_NZ;
  return FLAG_ALL;
}

unsigned record_reads(const Insn& insn, bool routine) {
  switch (insn.mode) {
    case MODE_LABEL: return 0;
    case MODE_RAW: return insn.operand.empty() ? 0u : static_cast<unsigned>(REG_ALL_BITS);
    case MODE_BRANCH: return 0;
    default: break;
  }
  const Effect* effect = effect_of(insn.mnemonic);
  if (effect == nullptr) return REG_ALL_BITS;
  unsigned reads = effect->reads;
  if (insn.mode == MODE_INDEXED_X || insn.mode == MODE_FRAME) reads |= REG_X_BIT;
  if (insn.mode == MODE_INDEXED_Y) reads |= REG_Y_BIT;
  (void)routine;
  return reads;
}

unsigned record_writes(const Insn& insn, bool routine) {
  if (insn.mode == MODE_LABEL || insn.mode == MODE_RAW || insn.mode == MODE_BRANCH) return 0;
  const Effect* effect = effect_of(insn.mnemonic);
  if (effect == nullptr) return 0;
  if (insn.mnemonic == "JSR" && !routine) return REG_D_BITS | REG_Y_BIT;
  return effect->writes;
}

}  // namespace tav
