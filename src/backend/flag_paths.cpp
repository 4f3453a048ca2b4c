// The condition codes each path after a record reads, followed over the
// branches of the list.
#include "backend/flag_paths.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "backend/contents.h"
#include "backend/list_scan.h"

namespace tav {

namespace {

// Finer than branch_flags, which joins N and Z: a search for N alone may pass a BEQ here.
// Mnemonics not listed, BGT and BLE among them, count as reading all four codes.
unsigned branch_reads(const Mnemonic& m) {
  if (m == "BRA" || m == "JMP") return 0;
  if (m == "BEQ" || m == "BNE") return CC_Z;
  if (m == "BMI" || m == "BPL") return CC_N;
  if (m == "BVS" || m == "BVC") return CC_V;
  if (m == "BLO" || m == "BHS" || m == "BCS" || m == "BCC") return CC_C;
  if (m == "BHI" || m == "BLS") return CC_C | CC_Z;
  if (m == "BGE" || m == "BLT") return CC_N | CC_V;
  return CC_N | CC_Z | CC_V | CC_C;
}

bool ends_flow(const Insn& insn) {
  const Mnemonic& m = insn.mnemonic;
  return insn.mode == MODE_INHERENT && (m == "RTS" || m == "RTI" || m == "SWI" || m == "WAI");
}
bool is_call(const Insn& insn) { return insn.mnemonic == "JSR" || insn.mnemonic == "BSR"; }

// INX, DEX, INY and DEY set Z only (the effect table leaves them out).
bool steps_index(const Insn& insn) {
  const Mnemonic& m = insn.mnemonic;
  return insn.mode == MODE_INHERENT && (m == "INX" || m == "DEX" || m == "INY" || m == "DEY");
}

}  // namespace

// FLAG_NZ widens to both bits, so an instruction that reads or sets the pair does so for N and for
// Z.
unsigned split_flags(unsigned flags) {
  return ((flags & FLAG_NZ) ? CC_N | CC_Z : 0u) | ((flags & FLAG_V) ? CC_V : 0u) |
         ((flags & FLAG_C) ? CC_C : 0u);
}

LabelIndex::LabelIndex(const InsnList& list) { build(list); }

// The vectors keep their room from one list to the next.
void LabelIndex::build(const InsnList& list) {
  lowest = 0;
  int highest = -1;
  for (const Insn& insn : list) {
    if (insn.mode != MODE_LABEL) continue;
    // The range is empty (0 to -1) only until the first label. A list without labels leaves both
    // vectors empty, and has() then refuses every number.
    if (highest < lowest) lowest = highest = insn.label;
    lowest = std::min(lowest, insn.label);
    highest = std::max(highest, insn.label);
  }
  // Labels 12 and 15 alone give four slots, with 13 and 14 left at SIZE_MAX.
  at.assign(static_cast<std::size_t>(highest - lowest + 1), SIZE_MAX);
  references.assign(at.size(), 0);
  for (std::size_t i = 0; i < list.size(); ++i) {
    const Insn& insn = list[i];
    if (insn.mode == MODE_LABEL) at[static_cast<std::size_t>(insn.label - lowest)] = i;
    if (insn.mode == MODE_BRANCH && has(insn.offset)) {
      ++references[static_cast<std::size_t>(insn.offset - lowest)];
    }
  }
}

bool flags_unread_from(const InsnList& list, const LabelIndex& labels, std::size_t from,
                       unsigned mask) {
  // Each entry is a record to go on from and the codes not yet set again on that path.
  std::vector<std::pair<std::size_t, unsigned>> paths{{from, mask}};
  // Shared by all paths and spent on inert records too. Visited records are not remembered, so
  // this is what ends the search in a loop that never sets the codes.
  int budget = 64;
  while (!paths.empty()) {
    std::size_t i = paths.back().first;
    unsigned need = paths.back().second;
    paths.pop_back();
    for (;; ++i) {
      if (i >= list.size()) break;  // the routine's end: nothing after it reads them
      if (--budget < 0) return false;
      const Insn& insn = list[i];
      if (is_inert(insn)) continue;
      if (insn.mode == MODE_RAW || is_call(insn) || ends_flow(insn)) return false;
      if (insn.mode == MODE_BRANCH) {
        if ((branch_reads(insn.mnemonic) & need) != 0) return false;
        paths.emplace_back(labels.find(insn.offset, list.size()), need);
        if (is_unconditional_jump(insn)) break;
        continue;
      }
      const Effect* effect = effect_of(insn.mnemonic);
      // Reads are tested before the sets are taken off, since ROLA or ADCA reads the old carry and
      // then replaces it.
      if (effect == nullptr || (split_flags(effect->flags_read) & need) != 0) return false;
      // With N and Z needed, INX leaves N; a BEQ after it is then harmless, and a following LDD
      // ends the path.
      need &= ~(split_flags(effect->flags_set) | (steps_index(insn) ? CC_Z : 0u));
      if (need == 0) break;
    }
  }
  return true;
}

}  // namespace tav
