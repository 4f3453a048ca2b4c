// A number moved into an index register only to reach one address: `LDD
// #4100 / XGDX / LDAB N / STAB 0,X` (a port named by a constant, once the
// constant is read as its number) is `LDAB N / STAB 4100`. The address is
// the same, so a port sees the same accesses in the same order.
#include "backend/numeric_address.h"

#include <algorithm>
#include <cctype>

#include "backend/contents.h"
#include "backend/flag_scan.h"
#include "backend/list_scan.h"
#include "backend/live_records.h"
#include "backend/mnemonic_names.h"

namespace tav {

namespace {

constexpr std::size_t MOST_BETWEEN = 4;  // records between the exchange and the access


// The record at `at` reaches k + offset through the register the exchange at
// `at - 1` loaded: its index, or the list's size.
struct Use {
  std::size_t access = SIZE_MAX;
  unsigned d_written = 0;  // what of D the records up to the access set again
  unsigned flags_set = 0;
};

Use find_access(const InsnList& list, std::size_t from, unsigned reg, InsnMode mode, bool routine) {
  Use use;
  for (std::size_t j = from; j < list.size() && j < from + MOST_BETWEEN + 1; ++j) {
    const Insn& insn = list[j];
    const Effect* effect = effect_of(insn.mnemonic);
    if (insn.mode == MODE_LABEL || insn.mode == MODE_RAW || insn.mode == MODE_BRANCH || effect == nullptr) {
      break;
    }
    // What D held before (the old register) and the flags of the load must not be read.
    const unsigned reads = record_reads(insn, routine) & ~reg;
    if ((reads & REG_D_BITS & ~use.d_written) != 0) break;
    if ((effect->flags_read & ~use.flags_set & (FLAG_NZ | FLAG_V)) != 0) break;
    use.d_written |= record_writes(insn, routine) & REG_D_BITS;
    use.flags_set |= effect->flags_set;
    if (insn.mode == mode) {
      if ((record_writes(insn, routine) & reg) == 0) use.access = j;
      break;
    }
    if (((record_reads(insn, routine) | record_writes(insn, routine)) & reg) != 0 || insn.mnemonic == mn::JSR) break;
  }
  return use;
}

bool rewrite_at(InsnList& list, std::size_t at, const std::vector<unsigned>& after, bool routine) {
  const Insn& load = list[at];
  if (load.mnemonic != mn::LDD || load.mode != MODE_IMMEDIATE || !is_decimal(load.operand)) return false;
  const Mnemonic& exchange = list[at + 1].mnemonic;
  if (exchange != mn::XGDX && exchange != mn::XGDY) return false;
  const bool x = exchange == mn::XGDX;
  if (x && routine) return false;  // X is the frame pointer there
  const unsigned reg = x ? REG_X_BIT : REG_Y_BIT;
  const Use use = find_access(list, at + 2, reg, x ? MODE_INDEXED_X : MODE_INDEXED_Y, routine);
  if (use.access == SIZE_MAX) return false;
  // Neither the register nor what the exchange left in D is read afterwards.
  if ((after[use.access] & (reg | (REG_D_BITS & ~use.d_written))) != 0) return false;
  // The load's N, Z and V, where the records up to the access do not set them again.
  const unsigned load_flags = (FLAG_NZ | FLAG_V) & ~use.flags_set;
  if (load_flags != 0 && flags_may_be_read(list, use.access, load_flags)) return false;
  Insn& access = list[use.access];
  const long address = std::stol(load.operand) + access.offset;
  if (address < 0 || address > 0xFFFF) return false;
  access.mode = MODE_MEMORY;
  access.operand = std::to_string(address);
  access.offset = 0;
  remove_record(list[at]);
  remove_record(list[at + 1]);
  return true;
}

// Whether the list holds a number exchanged into an index register at all
// (most lists do not: the liveness is worked out only for those that do).
bool any_candidate(const InsnList& list) {
  for (std::size_t i = 0; i + 1 < list.size(); ++i) {
    const Insn& load = list[i];
    if (load.mnemonic == mn::LDD && load.mode == MODE_IMMEDIATE && is_decimal(load.operand) &&
        (list[i + 1].mnemonic == mn::XGDX || list[i + 1].mnemonic == mn::XGDY)) {
      return true;
    }
  }
  return false;
}

}  // namespace

void reach_numeric_addresses(InsnList& list, bool routine) {
  if (list.size() < 3 || !any_candidate(list)) return;
  const std::vector<unsigned> after = live_after_records(list, routine);
  bool any = false;
  for (std::size_t i = 0; i + 2 < list.size(); ++i) {
    if (rewrite_at(list, i, after, routine)) any = true;
  }
  if (any) {
    list.erase(std::remove_if(list.begin(), list.end(), [](const Insn& insn) { return is_removed(insn); }),
               list.end());
  }
}

}  // namespace tav
