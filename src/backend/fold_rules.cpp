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
#include "backend/list_scan.h"

namespace tav {

namespace {

bool number_operand(const Insn& insn, long& value) {
  if (insn.mode != MODE_IMMEDIATE || insn.operand.empty() || insn.operand.size() > 5) return false;
  for (char c : insn.operand) {
    if (!std::isdigit(static_cast<unsigned char>(c))) return false;
  }
  value = std::stol(insn.operand);
  return true;
}

// The value after `op` applied to `value` (of `bits` bits); false when the
// record is no such operation.
bool apply(const Insn& op, long& value, int bits) {
  const long mask = bits == 16 ? 0xFFFF : 0xFF;
  const Mnemonic& m = op.mnemonic;
  long operand = 0;
  const bool inherent = op.mode == MODE_INHERENT;
  if (!inherent && !number_operand(op, operand)) return false;
  if (bits == 16 && inherent && m == "ASLD") value <<= 1;
  else if (bits == 16 && inherent && m == "LSRD") value >>= 1;
  else if (bits == 16 && !inherent && m == "ADDD") value += operand;
  else if (bits == 16 && !inherent && m == "SUBD") value -= operand;
  else if (bits == 8 && inherent && m == "ASLB") value <<= 1;
  else if (bits == 8 && inherent && m == "LSRB") value >>= 1;
  else if (bits == 8 && !inherent && m == "ADDB") value += operand;
  else if (bits == 8 && !inherent && m == "SUBB") value -= operand;
  else if (bits == 8 && !inherent && m == "ANDB") value &= operand;
  else if (bits == 8 && !inherent && m == "ORAB") value |= operand;
  else if (bits == 8 && !inherent && m == "EORB") value ^= operand;
  else return false;
  value &= mask;
  return true;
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
  const int bits = load.mnemonic == "LDD" ? 16 : load.mnemonic == "LDAB" ? 8 : 0;
  long value = 0;
  if (bits == 0 || !number_operand(load, value)) return false;
  bool changed = false;
  for (std::size_t next = at + 1; next < list.size() && !flags_read_after(list, next); ++next) {
    if (!apply(list[next], value, bits)) break;
    remove_record(list[next]);
    load.operand = std::to_string(value);
    changed = true;
  }
  return changed;
}

}  // namespace tav
