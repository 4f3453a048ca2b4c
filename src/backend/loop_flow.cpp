// Labels, their references and the registers live at them, for the loop rewrites.
#include "backend/loop_flow.h"

#include <algorithm>
#include <cstdint>

#include "backend/list_scan.h"

namespace tav {

// Indexes a routine's labels in one pass and answers liveness questions from that index. Place,
// reference count and live registers share one slot number, the label minus the lowest label.
// Liveness is computed on the first query and kept in the LoopFlow, so a caller that changes the
// list needs a new LoopFlow before asking again.
LoopFlow loop_flow(const InsnList& list, bool main_program) {
  LoopFlow flow;
  flow.main_program = main_program;
  Labels& labels = flow.labels;
  int highest = -1;
  bool any = false;
  for (const Insn& insn : list) {
    if (insn.mode != MODE_LABEL) continue;
    labels.lowest = any ? std::min(labels.lowest, insn.label) : insn.label;
    highest = any ? std::max(highest, insn.label) : insn.label;
    any = true;
  }
  // Gaps in the numbering get slots too: labels 12 and 15 give four, and those of 13 and 14 keep
  // SIZE_MAX as their place.
  const std::size_t count = any ? static_cast<std::size_t>(highest - labels.lowest + 1) : 0;
  labels.place.assign(count, SIZE_MAX);
  labels.from_raw.assign(count, 0);
  flow.refs.assign(count, 0);
  // One walk: a branch is counted wherever its label's number lies in the
  // range (the counts are asked for labels the list defines only).
  const auto in_range = [&](int label) {
    return label >= labels.lowest && static_cast<std::size_t>(label - labels.lowest) < count;
  };
  for (std::size_t i = 0; i < list.size(); ++i) {
    const Insn& insn = list[i];
    if (insn.mode == MODE_LABEL) labels.place[labels.slot(insn.label)] = i;
    if (insn.mode == MODE_BRANCH && in_range(insn.offset)) ++flow.refs[labels.slot(insn.offset)];
  }
  return flow;
}

unsigned live_at_label(const InsnList& list, LoopFlow& flow, int label) {
  // A label the list does not define counts as needing every register, the cautious answer.
  if (!flow.labels.defined(label)) return REG_ALL_BITS;
  if (flow.live.empty()) {
    flow.live = live_at_labels(list, flow.labels.lowest, flow.labels.place.size(), !flow.main_program);
  }
  return flow.live[flow.labels.slot(label)];
}

// The straight line up to the next label or jump, then what is live there.
bool live_after(const InsnList& list, LoopFlow& flow, std::size_t at, unsigned regs) {
  std::size_t end = at + 1;
  unsigned live = flow.main_program ? 0u : static_cast<unsigned>(REG_X_BIT);  // the list's end
  for (; end < list.size(); ++end) {
    const Insn& insn = list[end];
    if (insn.mode == MODE_LABEL) {
      live = live_at_label(list, flow, insn.label);
      break;
    }
    if (is_unconditional_jump(insn)) {
      live = live_at_label(list, flow, insn.offset);
      break;
    }
  }
  // Backwards from the record before `end` down to at + 1, so record `at` itself is left out. A
  // conditional branch adds its target's needs to those of the fall-through.
  for (std::size_t i = end; i-- > at + 1;) {
    const Insn& insn = list[i];
    if (insn.mode == MODE_BRANCH) {
      live |= live_at_label(list, flow, insn.offset);
      continue;
    }
    live = live_before(insn, live, !flow.main_program);
  }
  return (live & regs) != 0;
}

int branch_after_compare(const Mnemonic& m, unsigned v, unsigned k, int bits) {
  const unsigned mask = bits == 8 ? 0xFFu : 0xFFFFu, sign = bits == 8 ? 0x80u : 0x8000u;
  v &= mask;
  k &= mask;
  const unsigned diff = (v - k) & mask;
  const bool c = v < k, z = v == k, n = (diff & sign) != 0;
  // Overflow flips the sign of the difference: for 8 bits, 0x80 - 0x01 gives 0x7F with n clear and
  // ov set, so `less` holds (-128 < 1).
  const bool ov = ((v ^ k) & (v ^ diff) & sign) != 0;
  const bool less = n != ov;
  static const char* const NAMES[] = {"BLO", "BCS", "BHS", "BCC", "BEQ", "BNE",
                                      "BLS", "BHI", "BLT", "BGE", "BLE", "BGT"};
  // Must stay in the order of NAMES, as both are read with the same index.
  const bool results[] = {c, c, !c, !c, z, !z, c || z, !(c || z), less, !less, z || less, !(z || less)};
  for (std::size_t i = 0; i < sizeof NAMES / sizeof *NAMES; ++i) {
    if (m == NAMES[i]) return results[i] ? 1 : 0;
  }
  return -1;
}

}  // namespace tav
