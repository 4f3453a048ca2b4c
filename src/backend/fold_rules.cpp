// Arithmetic on a number just loaded, done by the compiler: `LDD #65535 /
// ADDD #2` is `LDD #1`. The tree folder does this for literals; these come
// from declared constants read as numbers (`limit - 1`, `size * 4`) once the
// whole file is known. Only where no branch or instruction reads the flags
// the arithmetic set (C and V differ from the load's).
#include "backend/fold_rules.h"

#include <algorithm>
#include <cctype>
#include <string>

#include "backend/contents.h"
#include "backend/flag_scan.h"
#include "backend/list_scan.h"

namespace tav {

namespace {

bool number_operand(const Insn& insn, long& value) {
  if (insn.mode != MODE_IMMEDIATE || !is_decimal(insn.operand)) return false;
  value = std::stol(insn.operand);
  return true;
}

// The operations folded, by accumulator: the inherent ones, then those with
// a number operand.
struct Folded {
  char accumulator;
  const char *shift_left, *shift_right, *add, *subtract, *and_, *or_, *xor_;
};
constexpr Folded FOLDED[] = {
    {'D', "ASLD", "LSRD", "ADDD", "SUBD", nullptr, nullptr, nullptr},
    {'B', "ASLB", "LSRB", "ADDB", "SUBB", "ANDB", "ORAB", "EORB"},
    {'A', "ASLA", "LSRA", "ADDA", "SUBA", "ANDA", "ORAA", "EORA"},
};

bool is(const Mnemonic& m, const char* name) { return name != nullptr && m == name; }

// The value after `op` applied to `value` in the accumulator `forms` names;
// false when the record is no such operation.
bool apply(const Insn& op, long& value, const Folded& forms) {
  const long mask = forms.accumulator == 'D' ? 0xFFFF : 0xFF;
  const Mnemonic& m = op.mnemonic;
  long operand = 0;
  if (op.mode == MODE_INHERENT) {
    if (is(m, forms.shift_left)) value <<= 1;
    else if (is(m, forms.shift_right)) value >>= 1;
    else return false;
  } else {
    if (!number_operand(op, operand)) return false;
    if (is(m, forms.add)) value += operand;
    else if (is(m, forms.subtract)) value -= operand;
    else if (is(m, forms.and_)) value &= operand;
    else if (is(m, forms.or_)) value |= operand;
    else if (is(m, forms.xor_)) value ^= operand;
    else return false;
  }
  value &= mask;
  return true;
}

// The accumulator a record loads with a number (CLRA, CLRB: 0), or null.
const Folded* loaded_number(const Insn& load, long& value) {
  const Mnemonic& m = load.mnemonic;
  value = 0;
  if (load.mode == MODE_INHERENT && (m == "CLRA" || m == "CLRB")) return &FOLDED[m == "CLRA" ? 2 : 1];
  if (!number_operand(load, value)) return nullptr;
  if (m == "LDD") return &FOLDED[0];
  if (m == "LDAB") return &FOLDED[1];
  if (m == "LDAA") return &FOLDED[2];
  return nullptr;
}

constexpr std::size_t DEAD_LOAD_REACH = 6;  // records looked at after a load

}  // namespace

bool dead_load(InsnList& list, std::size_t at) {
  const Insn& load = list[at];
  const unsigned loaded = load.mnemonic == "LDD" ? REG_D_BITS : load.mnemonic == "LDAB" ? REG_B_BIT : 0u;
  if (loaded == 0 || (load.mode != MODE_IMMEDIATE && !is_plain_place(load))) return false;
  unsigned flags_set = 0, written = 0;
  for (std::size_t i = at + 1; i < list.size() && i <= at + DEAD_LOAD_REACH; ++i) {
    const Insn& insn = list[i];
    if (is_removed(insn)) continue;
    const Effect* effect = effect_of(insn.mnemonic);
    if (insn.mode == MODE_LABEL || insn.mode == MODE_RAW || insn.mode == MODE_BRANCH || effect == nullptr ||
        insn.mnemonic == "JSR") {
      return false;
    }
    if ((record_reads(insn, false) & loaded & ~written) != 0) return false;
    if ((effect->flags_read & ~flags_set) != 0) return false;
    written |= record_writes(insn, false) & loaded;
    flags_set |= effect->flags_set;
    if (written == loaded && flags_set == FLAG_ALL) {
      remove_record(list[at]);
      return true;
    }
    if (written == loaded && (flags_set & (FLAG_NZ | FLAG_V)) == (FLAG_NZ | FLAG_V)) {
      remove_record(list[at]);  // the load leaves C alone: only N, Z and V are its own
      return true;
    }
  }
  return false;
}

bool fold_loaded_number(InsnList& list, std::size_t at) {
  Insn& load = list[at];
  long value = 0;
  const Folded* forms = loaded_number(load, value);
  if (forms == nullptr) return false;
  bool changed = false;
  // The load leaves C alone and clears V; the operations may set both.
  for (std::size_t next = at + 1; next < list.size(); ++next) {
    long folded = value;
    if (!apply(list[next], folded, *forms) || flags_may_be_read(list, next, FLAG_V | FLAG_C)) break;
    value = folded;
    remove_record(list[next]);
    changed = true;
  }
  if (!changed) return false;
  if (load.mode == MODE_INHERENT && value == 0) return true;  // still CLRA / CLRB
  const char* const LOADS[] = {"LDD", "LDAB", "LDAA"};
  load.mnemonic = LOADS[forms - FOLDED];
  load.mode = MODE_IMMEDIATE;
  load.operand = std::to_string(value);
  return true;
}

}  // namespace tav
