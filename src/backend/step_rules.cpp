// Words stepped by one through X. The rule needs what is live after each
// record, so it runs over the whole list once: the registers live at each
// label from the backward flow, then one walk from the end.
#include "backend/step_rules.h"

#include <algorithm>
#include <vector>

#include "backend/contents.h"
#include "backend/flag_paths.h"
#include "backend/list_scan.h"
#include "backend/mnemonic_names.h"

namespace tav {

namespace {

// +1 or -1 as the selector writes it after LDD m, or 0.
int step_of(const Insn& insn) {
  if (insn.mode != MODE_IMMEDIATE) return 0;
  const bool add = insn.mnemonic == mn::ADDD, sub = insn.mnemonic == mn::SUBD;
  if (!add && !sub) return 0;
  if (insn.operand == "1") return add ? 1 : -1;
  if (insn.operand == "65535") return add ? -1 : 1;
  return 0;
}

bool same_place(const Insn& a, const Insn& b) {
  return a.mode == b.mode && a.operand == b.operand && a.offset == b.offset;
}

// Whether the records before the store `at` are LDD m / the step, with m a
// named global (or cell). `reload`: a reload of m follows the store at once
// (no label between: nothing else reaches it).
int step_before(const InsnList& list, std::size_t at, bool& reload) {
  const Insn& store = list[at];
  reload = false;
  if (store.mnemonic != mn::STD || store.mode != MODE_MEMORY || !is_plain_place(store)) return 0;
  std::size_t next = at + 1;
  while (next < list.size() && is_inert(list[next])) ++next;
  if (next < list.size() && list[next].mnemonic == mn::LDD && same_place(list[next], store)) {
    if (next != at + 1) return 0;
    reload = true;
  }
  const std::size_t step = previous_record(list, at);
  if (step == at || step == 0) return 0;
  const std::size_t load = previous_record(list, step);
  if (load == step || list[load].mnemonic != mn::LDD || !same_place(list[load], store)) return 0;
  return step_of(list[step]);
}

void rewrite(InsnList& list, std::size_t store, int step) {
  const std::size_t add = previous_record(list, store);
  const std::size_t load = previous_record(list, add);
  list[load].mnemonic = "LDX";
  list[add] = record(step > 0 ? "INX" : "DEX", MODE_INHERENT);
  list[store].mnemonic = "STX";
}

struct Bounds {
  int lowest = 0, highest = -1;
};

Bounds label_bounds(const InsnList& list) {
  Bounds b;
  for (const Insn& insn : list) {
    if (insn.mode != MODE_LABEL) continue;
    if (b.highest < b.lowest) b.lowest = b.highest = insn.label;
    b.lowest = std::min(b.lowest, insn.label);
    b.highest = std::max(b.highest, insn.label);
  }
  return b;
}

// Whether some store ends a step the rule might rewrite (most lists have
// none: the liveness is worked out only for those that do).
bool any_step(const InsnList& list) {
  bool reload = false;
  for (std::size_t i = 0; i < list.size(); ++i) {
    if (step_before(list, i, reload) != 0) return true;
  }
  return false;
}

// The step whose store is record `at` (X and D's new value dead after it,
// `after_reload` what is live after a reload that follows) goes through X;
// a reload that only set the flags for a test goes too, as STX sets N and Z
// from the same word and clears V as the reload did.
bool step_word(InsnList& list, const LabelIndex& labels, std::size_t at, unsigned live_after,
               unsigned after_reload) {
  if ((live_after & (REG_X_BIT | REG_D_BITS)) != 0) return false;
  bool reload = false;
  const int step = step_before(list, at, reload);
  if (step == 0) return false;
  if (reload && ((after_reload & (REG_X_BIT | REG_D_BITS)) != 0 ||
                 !flags_unread_from(list, labels, at + 2, CC_C))) {
    return false;
  }
  if (!reload && !flags_unread_from(list, labels, at + 1, CC_C)) return false;
  rewrite(list, at, step);
  if (reload) remove_record(list[at + 1]);
  return true;
}

}  // namespace

bool word_step_in_x(InsnList& list, std::size_t at) {
  if (at != 0 || list.empty() || !addresses_in_x() || !any_step(list)) return false;
  const Bounds b = label_bounds(list);
  const std::size_t count = static_cast<std::size_t>(b.highest - b.lowest + 1);
  const std::vector<unsigned> live = live_at_labels(list, b.lowest, count, false);
  auto live_at = [&](int label) {
    const long slot = static_cast<long>(label) - b.lowest;
    if (slot < 0 || slot >= static_cast<long>(live.size())) return unsigned{REG_ALL_BITS};
    return live[static_cast<std::size_t>(slot)];
  };
  const LabelIndex labels(list);
  bool changed = false;
  unsigned now = 0;  // live after the record: the main program's end reads nothing
  unsigned after_next = 0;  // live after the record that follows it
  for (std::size_t i = list.size(); i-- > 0;) {
    const Insn& insn = list[i];
    const unsigned after = now;
    if (insn.mode == MODE_LABEL) {
      now = live_at(insn.label);
    } else if (insn.mode == MODE_BRANCH) {
      const unsigned target = live_at(insn.offset);
      now = is_unconditional_jump(insn) ? target : (now | target);
    } else {
      if (step_word(list, labels, i, now, after_next)) changed = true;
      now = live_before(list[i], now, false);
    }
    after_next = after;
  }
  return changed;
}

}  // namespace tav
