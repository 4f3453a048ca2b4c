// Reusing an element address: when D holds a computed address about to go
// into an address register (XGDX / XGDY) and an address register already
// holds the same linear form up to a constant, the computation is dropped
// and the records that use the new address reach it through the register
// that holds it, their offsets raised by the difference. When the new
// address is the lower one, the older computation is moved down to it
// instead (its base label lowered, its uses raised), so that no offset is
// negative. The rewrite is first tried on the records up to the end of the
// block: every use must stay within 0..255, nothing may read D, the
// condition codes or a register that no longer holds what it held, and
// where a register differs at the block's end it must be dead there and
// nothing may be known about it.
#include <algorithm>

#include "backend/contents.h"
#include "backend/values.h"

namespace tav {

namespace {

constexpr int HIGHEST_OFFSET = 255;

bool is_dead_record(const Insn& insn) { return insn.mode == MODE_RAW && insn.operand.empty(); }

// What register `intended` holds in the rewritten list: the register that
// holds it (0: none) and the difference to add to its offsets.
struct Held {
  unsigned in = 0;
  int delta = 0;
};

struct Pushed {
  bool word = false;
  Held held;
  unsigned reg = 0;   // the register pushed
  bool spoiled = false;  // a byte that no longer holds what it held
};

struct Trial {
  Held x{REG_X_BIT, 0};
  Held y{REG_Y_BIT, 0};
  unsigned spoiled = 0;  // accumulator bits that differ from what they held
  unsigned flags = 0;    // condition codes that differ
  std::vector<Pushed> stack;
  std::vector<std::pair<std::size_t, Insn>> edits;
  Held& of(unsigned reg) { return reg == REG_X_BIT ? x : y; }
};

bool clean(const Held& held, unsigned reg) { return held.in == reg && held.delta == 0; }

// Where a label is defined, by a scan kept small: labels are found through
// the live table's slots, so only their liveness is needed here.
unsigned live_into(const std::vector<unsigned>& live, int lowest, int label) {
  const long slot = static_cast<long>(label) - lowest;
  if (slot < 0 || slot >= static_cast<long>(live.size())) return REG_ALL_BITS;
  return live[static_cast<std::size_t>(slot)];
}

// The registers that may be read from the boundary record `at` on: the rest
// of its block read backwards from what is live where the block ends.
unsigned live_after(const InsnList& list, std::size_t at, const std::vector<unsigned>& live,
                    int lowest, bool routine) {
  std::size_t end = at;
  unsigned now = routine ? REG_X_BIT : 0u;  // the list's end: the epilogue follows
  for (; end < list.size(); ++end) {
    const Insn& insn = list[end];
    if (is_dead_record(insn)) continue;
    if (insn.mode == MODE_LABEL) {
      now = live_into(live, lowest, insn.label);
      break;
    }
    if (insn.mode == MODE_BRANCH && (insn.mnemonic == "BRA" || insn.mnemonic == "JMP")) {
      now = live_into(live, lowest, insn.offset);
      break;
    }
    if (insn.mode == MODE_RAW) {
      now = live_before(insn, 0, routine);
      break;
    }
  }
  for (std::size_t i = end; i-- > at;) {
    const Insn& insn = list[i];
    if (is_dead_record(insn)) continue;
    now = insn.mode == MODE_BRANCH ? now | live_into(live, lowest, insn.offset)
                                   : live_before(insn, now, routine);
  }
  return now;
}

// At a block's end: every register that differs must be dead and unknown.
bool boundary_ok(const Trial& trial, unsigned live, const State& original, bool joins) {
  unsigned differs = trial.spoiled;
  if (!clean(trial.x, REG_X_BIT)) differs |= REG_X_BIT;
  if (!clean(trial.y, REG_Y_BIT)) differs |= REG_Y_BIT;
  if (!trial.stack.empty()) return false;
  if (differs & live) return false;
  if (!joins) return true;  // the list's end or raw text: nothing carries on
  const State& s = original;
  if ((differs & REG_A_BIT) && (s.a.known() || s.d.known())) return false;
  if ((differs & REG_B_BIT) && (s.b.known() || s.d.known())) return false;
  if ((differs & REG_X_BIT) && s.x.known()) return false;
  return !((differs & REG_Y_BIT) && s.y.known());
}

// A use through an address register, redirected; false when out of reach.
bool redirect(Trial& trial, const Insn& insn, std::size_t at) {
  const unsigned reg = insn.mode == MODE_INDEXED_Y ? REG_Y_BIT : REG_X_BIT;
  const Held& held = trial.of(reg);
  if (held.in == 0) return false;
  if (held.in == reg && held.delta == 0) return true;
  const int offset = insn.offset + held.delta;
  if (offset < 0 || offset > HIGHEST_OFFSET) return false;
  Insn changed = insn;
  changed.offset = offset;
  changed.mode = held.in == REG_X_BIT ? MODE_INDEXED_X : MODE_INDEXED_Y;
  trial.edits.emplace_back(at, changed);
  return true;
}

// An address register the instruction writes: what held it elsewhere is lost.
void written_address(Trial& trial, unsigned reg) {
  Held& other = trial.of(reg == REG_X_BIT ? REG_Y_BIT : REG_X_BIT);
  if (other.in == reg) other = Held{};
  trial.of(reg) = Held{reg, 0};
}

// Pushes and pulls carry what the register held; true when `m` is one.
bool stack_step(Trial& trial, const Mnemonic& m, bool& ok) {
  ok = true;
  const char last = m.text().back();
  const unsigned reg = last == 'X' ? REG_X_BIT : last == 'Y' ? REG_Y_BIT
                       : last == 'A' ? REG_A_BIT : REG_B_BIT;
  const bool word = reg == REG_X_BIT || reg == REG_Y_BIT;
  if (m == "PSHX" || m == "PSHY" || m == "PSHA" || m == "PSHB") {
    trial.stack.push_back(Pushed{word, word ? trial.of(reg) : Held{}, reg, (trial.spoiled & reg) != 0});
    return true;
  }
  if (!(m == "PULX" || m == "PULY" || m == "PULA" || m == "PULB")) return false;
  if (trial.stack.empty()) {  // pushed before the rewrite: as it was
    if (word) written_address(trial, reg);
    trial.spoiled &= ~reg;
    return true;
  }
  const Pushed top = trial.stack.back();
  trial.stack.pop_back();
  if (top.word != word) return !(ok = false);
  if (!word) {
    trial.spoiled = top.spoiled ? (trial.spoiled | reg) : (trial.spoiled & ~reg);
    return true;
  }
  written_address(trial, reg);
  if (top.held.in != top.reg) trial.of(reg) = Held{};
  else trial.of(reg) = Held{reg, top.held.delta};
  return true;
}

// An exchange: what differed in D now differs in the register, and the
// other way round.
bool exchange_step(Trial& trial, const Mnemonic& m) {
  const unsigned reg = m == "XGDX" ? REG_X_BIT : REG_Y_BIT;
  const bool d_differs = (trial.spoiled & REG_D_BITS) != 0;
  const bool reg_differs = !clean(trial.of(reg), reg);
  written_address(trial, reg);
  if (d_differs) trial.of(reg) = Held{};
  trial.spoiled = reg_differs ? (trial.spoiled | REG_D_BITS) : (trial.spoiled & ~REG_D_BITS);
  return true;
}

bool moves_stack(const Mnemonic& m) {
  return m == "INS" || m == "DES" || m == "TSX" || m == "TSY" || m == "TXS" || m == "TYS";
}

// One record of the trial; false when the rewrite cannot stand.
bool trial_step(Trial& trial, const Insn& insn, std::size_t at, bool routine) {
  const Effect* effect = effect_of(insn.mnemonic);
  if (effect == nullptr) return false;
  if (effect->flags_read & trial.flags) return false;
  trial.flags &= ~effect->flags_set;
  if (insn.mode == MODE_INDEXED_X || insn.mode == MODE_INDEXED_Y) {
    if (!redirect(trial, insn, at)) return false;
  } else if (insn.mode == MODE_FRAME && !clean(trial.x, REG_X_BIT)) {
    return false;
  }
  bool ok = true;
  if (stack_step(trial, insn.mnemonic, ok)) return ok;
  if (insn.mnemonic == "XGDX" || insn.mnemonic == "XGDY") return exchange_step(trial, insn.mnemonic);
  if (moves_stack(insn.mnemonic) && !trial.stack.empty()) return false;
  if (effect->reads & trial.spoiled) return false;
  for (unsigned reg : {REG_X_BIT, REG_Y_BIT}) {
    if ((effect->reads & reg) && !clean(trial.of(reg), reg)) return false;
  }
  const unsigned writes = record_writes(insn, routine);
  trial.spoiled &= ~writes;
  for (unsigned reg : {REG_X_BIT, REG_Y_BIT}) {
    if (writes & reg) written_address(trial, reg);
  }
  return true;
}

struct Plan {
  unsigned holder = 0;   // the register that holds the address
  unsigned target = 0;   // the register the dropped computation loaded
  int delta = 0;         // new address = holder + delta (after any rebase)
  int lowered = 0;       // the holder's computation lowered by this (<= 0)
};

// The labels of the list being rewritten (set by reuse_address).
thread_local const Labels* current_labels = nullptr;

// Whether the first instruction that runs from `at` on may read the
// condition codes as the records before `at` left them (labels skipped; a
// jump or raw text counts as reading them).
bool flags_wanted_from(const InsnList& list, std::size_t at) {
  for (std::size_t i = at; i < list.size(); ++i) {
    const Insn& insn = list[i];
    if (is_dead_record(insn) || insn.mode == MODE_LABEL) continue;
    if (insn.mode == MODE_RAW) return true;
    if (insn.mode == MODE_BRANCH) return branch_flags(insn.mnemonic) != 0 || is_jump_mnemonic(insn.mnemonic);
    const Effect* effect = effect_of(insn.mnemonic);
    return effect == nullptr || effect->flags_read != 0;
  }
  return false;
}

// The same where a branch goes.
bool flags_wanted_at_label(const InsnList& list, int label) {
  if (current_labels == nullptr || !current_labels->defined(label)) return true;
  return flags_wanted_from(list, current_labels->place[current_labels->slot(label)]);
}

bool is_boundary(const Insn& insn) {
  return insn.mode == MODE_LABEL || insn.mode == MODE_RAW || insn.mode == MODE_BRANCH;
}

// At the record that ends the block (or the list's end).
bool trial_end(const InsnList& list, const Trial& trial, std::size_t i, const State& original,
               const std::vector<unsigned>& live, int lowest, bool routine) {
  if (i < list.size() && list[i].mode == MODE_BRANCH &&
      (branch_flags(list[i].mnemonic) & trial.flags)) {
    return false;
  }
  if (i < list.size() && trial.flags != 0) {
    const Insn& end = list[i];
    if (end.mode == MODE_RAW) return false;
    if (end.mode == MODE_BRANCH && flags_wanted_at_label(list, end.offset)) return false;
    const bool falls_on = end.mode != MODE_BRANCH || !is_jump_mnemonic(end.mnemonic);
    if (falls_on && flags_wanted_from(list, end.mode == MODE_BRANCH ? i + 1 : i)) return false;
  }
  const bool joins = i < list.size() && list[i].mode != MODE_RAW;
  return boundary_ok(trial, live_after(list, i, live, lowest, routine), original, joins);
}

// Runs the trial from `from` to the end of the block; the records from
// `skip` to `at` are the dropped computation.
bool run_trial(const InsnList& list, Trial& trial, std::size_t from, std::size_t skip,
               std::size_t at, const Plan& plan, const State& state,
               const std::vector<unsigned>& live, int lowest, bool routine) {
  for (std::size_t i = from; i < skip; ++i) {  // the uses of the lowered address
    if (is_boundary(list[i]) || !trial_step(trial, list[i], i, routine)) return false;
  }
  trial.of(plan.target) = Held{plan.holder, plan.delta};
  trial.spoiled |= REG_D_BITS;
  trial.flags = FLAG_ALL;
  State original = state;
  step(original, list, at, routine);
  for (std::size_t i = at + 1; i < list.size(); ++i) {
    if (is_dead_record(list[i])) continue;
    if (is_boundary(list[i])) return trial_end(list, trial, i, original, live, lowest, routine);
    if (!trial_step(trial, list[i], i, routine)) return false;
    step(original, list, i, routine);
  }
  return trial_end(list, trial, list.size(), original, live, lowest, routine);
}

bool lowerable(const InsnList& list, const Value& held, std::size_t skip) {
  if (held.base_at < 0 || held.made_at < 0 || static_cast<std::size_t>(held.made_at) >= skip) {
    return false;
  }
  const Insn& base = list[static_cast<std::size_t>(held.base_at)];
  bool number = false;
  int token = -1;
  int constant = 0;
  if (base.mnemonic != "ADDD" || base.mode != MODE_IMMEDIATE ||
      !immediate_of(base, number, token, constant)) {
    return false;
  }
  if (held.base_at + 1 != held.made_at) return false;  // the base is the last thing added
  for (std::size_t i = static_cast<std::size_t>(held.made_at) + 1; i < skip; ++i) {
    if (is_dead_record(list[i])) return false;  // an earlier rewrite relied on what it held
  }
  return true;
}

void commit(InsnList& list, const Trial& trial, std::size_t skip, std::size_t at,
            const Plan& plan, const Value& held) {
  for (const auto& edit : trial.edits) {
    list[edit.first] = edit.second;
    forget_operand(list[edit.first]);
  }
  if (plan.lowered != 0) {
    Insn& base = list[static_cast<std::size_t>(held.base_at)];
    bool number = false;
    int token = -1;
    int constant = 0;
    immediate_of(base, number, token, constant);
    base.operand = immediate_text(token, constant + plan.lowered);
    forget_operand(base);
  }
  for (std::size_t i = skip; i <= at; ++i) {
    list[i] = Insn{};
    list[i].mode = MODE_RAW;
  }
}

bool try_holder(InsnList& list, std::size_t at, State& state, unsigned holder,
                const std::vector<unsigned>& live, int lowest, bool routine) {
  const Value& held = register_value(state, holder);
  const Form& wanted = state.d.form;
  if (!held.has_form || !held.form.same_shape(wanted)) return false;
  Plan plan;
  plan.holder = holder;
  plan.target = list[at].mnemonic == "XGDX" ? REG_X_BIT : REG_Y_BIT;
  const int difference = signed16(wanted.constant - held.form.constant);
  const std::size_t skip = static_cast<std::size_t>(state.chain);
  Trial trial;
  std::size_t from = skip;
  if (difference < 0) {
    if (!lowerable(list, held, skip)) return false;
    plan.lowered = difference;
    trial.of(holder) = Held{holder, -difference};
    trial.flags = FLAG_ALL;
    from = static_cast<std::size_t>(held.made_at) + 1;
  } else {
    plan.delta = difference;
  }
  if (difference > HIGHEST_OFFSET || difference < -HIGHEST_OFFSET) return false;
  if (difference >= 0) from = skip;
  if (!run_trial(list, trial, from, skip, at, plan, state, live, lowest, routine)) return false;
  Value rebased = held;
  commit(list, trial, skip, at, plan, held);
  rebased.copies.clear();
  rebased.form.constant = wrap16(rebased.form.constant + plan.lowered);
  rebased.base_at = rebased.made_at = -1;
  if (plan.lowered != 0) {  // what was pushed or copied from the holder is lower now
    state.x = state.y = Value{};
    state.stack.clear();
    state.stack_word.clear();
  }
  register_value(state, holder) = rebased;
  state.a = state.b = state.d = Value{};
  state.chain = state.chain_base = -1;
  return true;
}

}  // namespace

bool reuse_address(InsnList& list, std::size_t at, State& state,
                   const std::vector<unsigned>& live_at_label, const Labels& labels, bool routine) {
  const int lowest_label = labels.lowest;
  const unsigned target = list[at].mnemonic == "XGDX" ? REG_X_BIT : REG_Y_BIT;
  if (routine && target == REG_X_BIT) return false;  // X is the frame pointer there
  current_labels = &labels;
  if (try_holder(list, at, state, target, live_at_label, lowest_label, routine)) return true;
  if (routine) return false;
  const unsigned other = target == REG_X_BIT ? REG_Y_BIT : REG_X_BIT;
  return try_holder(list, at, state, other, live_at_label, lowest_label, routine);
}

}  // namespace tav

namespace tav {

// PSHX / PSHY ... PULX / PULY with nothing between that changes the
// register or touches what was pushed: both are dropped.
bool unneeded_push(InsnList& list, std::size_t at) {
  static const Mnemonic PSHX("PSHX"), PSHY("PSHY");
  const Mnemonic& push = list[at].mnemonic;
  if (push != PSHX && push != PSHY) return false;
  const unsigned reg = push == PSHX ? REG_X_BIT : REG_Y_BIT;
  const Mnemonic pull = reg == REG_X_BIT ? "PULX" : "PULY";
  int depth = 0;
  for (std::size_t i = at + 1; i < list.size(); ++i) {
    const Insn& insn = list[i];
    if (is_dead_record(insn)) continue;
    if (is_boundary(insn)) return false;
    const Mnemonic& m = insn.mnemonic;
    if (depth == 0 && m == pull) {
      list[at] = Insn{};
      list[at].mode = MODE_RAW;
      list[i] = Insn{};
      list[i].mode = MODE_RAW;
      return true;
    }
    const Effect* effect = effect_of(m);
    if (effect == nullptr || moves_stack(m) || m == "JSR" ||
        (record_writes(insn, false) & reg) != 0) {
      return false;
    }
    if (m.starts_with("PS")) ++depth;
    if (m.starts_with("PU") && --depth < 0) return false;
  }
  return false;
}

}  // namespace tav
