// The register contents over a routine's control flow: an iterative forward
// data flow over the labels and branches (what holds at a label is what
// holds on every path into it), with a bounded number of rounds, and then
// one walk that drops loads and stores of what a register and a place
// already hold and reuses element addresses.
#include <algorithm>
#include <cctype>
#include <string>

#include "backend/contents.h"
#include "backend/threading.h"
#include "backend/values.h"

namespace tav {

namespace {

void kill_record(InsnList& list, std::size_t at) {
  list[at] = Insn{};
  list[at].mode = MODE_RAW;
}

bool is_dead(const Insn& insn) { return insn.mode == MODE_RAW && insn.operand.empty(); }

// Labels that raw text names ("LLn"): reached from code the list does not
// follow, so nothing is known at them.
void note_raw_references(const InsnList& list, Labels& labels) {
  labels.from_raw.assign(labels.place.size(), 0);
  for (const Insn& insn : list) {
    if (insn.mode != MODE_RAW) continue;
    const std::string& text = insn.operand;
    for (std::size_t at = text.find("LL"); at != std::string::npos; at = text.find("LL", at + 2)) {
      long label = 0;
      std::size_t end = at + 2;
      while (end < text.size() && std::isdigit(static_cast<unsigned char>(text[end])) && label < 1000000000L) {
        label = label * 10 + (text[end++] - '0');
      }
      if (end == at + 2 || label < labels.lowest) continue;
      const long slot = label - labels.lowest;
      if (slot < static_cast<long>(labels.from_raw.size())) labels.from_raw[static_cast<std::size_t>(slot)] = 1;
    }
  }
}

Labels find_labels(const InsnList& list) {
  Labels labels;
  place_labels_and_targets(list, labels);
  note_raw_references(list, labels);
  return labels;
}


// The state a label starts with: the paths that fall and branch into it.
// While the rounds settle, a label no path has reached yet stays unreached;
// in the last walk nothing is known there.
void enter_label(State& state, bool falls_in, const State& forward, const State& backward,
                 bool last_walk) {
  if (!falls_in) state = State{};
  meet_into(state, forward);
  meet_into(state, backward);
  if (!state.reached && last_walk) state = unknown_state();
  start_at_label(state);
}

// What the walk carries: the states branched forward to each label in this
// walk, and what holds at each label on every path (settled beforehand when
// the list branches back up; else unreached).
struct Flow {
  const Labels* labels = nullptr;
  std::vector<State> forward;
  std::vector<State> backward;
};

void pass_branch(Flow& flow, const Insn& branch, std::size_t at, const State& state) {
  if (!flow.labels->defined(branch.offset)) return;
  const std::size_t slot = flow.labels->slot(branch.offset);
  if (flow.labels->place[slot] <= at) return;  // a branch back: settled beforehand
  meet_into(flow.forward[slot], state);
}

// The rewrites of one record; true when it was dropped or changed.
struct Rewriter {
  const Labels* labels = nullptr;
  std::vector<unsigned> live;  // found when first needed
  bool live_found = false;
  int lowest = 0;
  bool routine = false;
  bool block_reused = false;
  FallJumps falls;  // paths falling into decided tests
};

// A constant the register holds that the memory is known to hold too.
thread_local const KnownMemory* known_now = nullptr;
bool holds_known(const Value& value, const Place& place, int width) {
  int constant = 0;
  return value.is_const && known_now != nullptr &&
         known_memory(*known_now, place, width, constant) && constant == value.constant;
}

bool holds(const Value& value, const Insn& load, int width) {
  if (load.mode == MODE_IMMEDIATE) {
    bool number = false;
    int token = -1;
    int constant = 0;
    if (!immediate_of(load, number, token, constant)) return false;
    if (number) return value.is_const && value.constant == (width == 1 ? constant & 0xFF : constant);
    return width == 2 && value.has_form && !value.form.has_index && value.form.token == token &&
           value.form.constant == constant;
  }
  Place place;
  if (!place_of(load, place)) return false;
  return value.copies.contains(place) || holds_known(value, place, width);
}

// The register a load or store moves, and whether it is a load.
unsigned moved_register(EffectOp op, bool& load) {
  load = op == OP_LDD || op == OP_LDAA || op == OP_LDAB || op == OP_LDX || op == OP_LDY;
  switch (op) {
    case OP_LDD: case OP_STD: return REG_D_BITS;
    case OP_LDAA: case OP_STAA: return REG_A_BIT;
    case OP_LDAB: case OP_STAB: return REG_B_BIT;
    case OP_LDX: case OP_STX: return REG_X_BIT;
    case OP_LDY: case OP_STY: return REG_Y_BIT;
    default: return 0;
  }
}

bool drop_redundant(InsnList& list, std::size_t at, State& state, EffectOp op) {
  const Insn& insn = list[at];
  bool load = false;
  const unsigned reg = moved_register(op, load);
  if (reg == 0 || insn.mode == MODE_INHERENT) return false;
  if (!load && insn.mode == MODE_IMMEDIATE) return false;
  const int width = reg == REG_A_BIT || reg == REG_B_BIT ? 1 : 2;
  const Value& value = register_value(state, reg);
  if (!value.known()) return false;  // holds nothing in particular
  known_now = &state.memory;
  const bool same = holds(value, insn, width);
  known_now = nullptr;
  if (!same || flags_read_after(list, at)) return false;
  if (load && (reg == REG_D_BITS || reg == REG_B_BIT)) {
    state.chain = static_cast<int>(at);
    state.chain_base = -1;
  } else {
    state.chain = state.chain_base = -1;
  }
  kill_record(list, at);
  return true;
}

// LDAA of what B holds becomes TBA, LDAB of what A holds TAB: the same
// value and condition codes from one byte instead of two or three.
bool transfer_instead(InsnList& list, std::size_t at, State& state, EffectOp op, bool routine) {
  Insn& insn = list[at];
  const bool high = op == OP_LDAA;
  if ((!high && op != OP_LDAB) || insn.mode == MODE_INHERENT) return false;
  const Value& other = high ? state.b : state.a;
  if (!other.known() || !holds(other, insn, 1)) return false;
  insn = Insn{};
  insn.mnemonic = high ? "TBA" : "TAB";
  insn.mode = MODE_INHERENT;
  forget_operand(insn);
  step(state, list, at, routine);
  return true;
}

bool rewrite(InsnList& list, std::size_t at, State& state, Rewriter& rewriter) {
  const Effect* effect = effect_of(list[at].mnemonic);
  if (effect == nullptr || list[at].mode == MODE_RAW) return false;
  const EffectOp op = effect->op;
  if (drop_redundant(list, at, state, op)) return true;
  if (transfer_instead(list, at, state, op, rewriter.routine)) return true;
  // (only a memory or frame operand, and only while memory is known to hold a constant)
  const InsnMode mode = list[at].mode;
  if ((mode == MODE_MEMORY || mode == MODE_FRAME) && state.memory.count != 0 &&
      immediate_instead(list, at, state, rewriter.routine)) {
    return true;
  }
  if ((op != OP_XGDX && op != OP_XGDY) || rewriter.block_reused || state.chain < 0 ||
      !state.d.has_form || !state.d.form.has_index) {
    return false;
  }
  if (!rewriter.live_found) {
    rewriter.live = live_at_labels(list, rewriter.lowest, rewriter.labels->place.size(), rewriter.routine);
    rewriter.live_found = true;
  }
  if (!reuse_address(list, at, state, rewriter.live, *rewriter.labels, rewriter.routine)) {
    return false;
  }
  rewriter.block_reused = true;
  return true;
}

bool run_start(const InsnList& list, std::size_t at) {
  while (at > 0 && is_dead(list[at - 1])) --at;
  return at == 0 || list[at - 1].mode != MODE_LABEL;
}

// A path falling into a test that it decides goes to the outcome instead:
// what it holds is carried there (if the walk has yet to get there).
bool fall_to_outcome(const InsnList& list, Flow& flow, std::size_t at, const State& state,
                     Rewriter& rewriter) {
  const int label = thread_fall(list, at, state, *flow.labels, rewriter.routine, rewriter.falls);
  if (label < 0) return false;
  Insn jump;
  jump.mode = MODE_BRANCH;
  jump.offset = label;
  pass_branch(flow, jump, at, state);
  return true;
}

// One walk over the list; with a rewriter, the rewrites are made on the way.
bool walk(InsnList& list, Flow& flow, Rewriter* rewriter, bool routine) {
  bool changed = false;
  const std::size_t labels = flow.backward.size();
  flow.forward.assign(labels, State{});
  State state = unknown_state();
  bool falls_in = true;
  for (std::size_t i = 0; i < list.size(); ++i) {
    const Insn& insn = list[i];
    if (insn.mode == MODE_LABEL) {
      const std::size_t slot = flow.labels->slot(insn.label);
      if (flow.labels->from_raw[slot]) {  // a path from raw text: nothing known
        state = unknown_state();
        falls_in = true;
      }
      if (rewriter != nullptr && falls_in && run_start(list, i) && fall_to_outcome(list, flow, i, state, *rewriter)) {
        falls_in = false;  // the path goes past the test
      }
      enter_label(state, falls_in, flow.forward[slot], flow.backward[slot], rewriter != nullptr);
      if (rewriter != nullptr) rewriter->block_reused = false;
      falls_in = true;
      continue;
    }
    if (is_dead(insn)) continue;
    if (insn.mode == MODE_BRANCH) {
      if (rewriter != nullptr && thread_branch(list, i, state, *flow.labels, routine)) changed = true;
      pass_branch(flow, insn, i, state);
      falls_in = !is_jump_mnemonic(insn.mnemonic);
      if (rewriter != nullptr && !falls_in) rewriter->block_reused = false;
      continue;
    }
    if (rewriter != nullptr && rewrite(list, i, state, *rewriter)) {
      changed = true;
      continue;
    }
    step(state, list, i, routine);
    if (insn.mode == MODE_RAW && rewriter != nullptr) rewriter->block_reused = false;
    falls_in = true;
  }
  return changed;
}

// Whether a branch goes back up to a label (the list has a loop).
bool branches_back(const InsnList& list, const Labels& labels) {
  for (std::size_t i = 0; i < list.size(); ++i) {
    const Insn& insn = list[i];
    if (insn.mode == MODE_BRANCH && labels.defined(insn.offset) &&
        labels.place[labels.slot(insn.offset)] < i) {
      return true;
    }
  }
  return false;
}

}  // namespace

Labels list_labels(const InsnList& list) { return find_labels(list); }

void place_labels_and_targets(const InsnList& list, Labels& labels) {
  labels.lowest = 0;
  int highest = -1;
  for (const Insn& insn : list) {
    if (insn.mode != MODE_LABEL && insn.mode != MODE_BRANCH) continue;
    const int label = insn.mode == MODE_LABEL ? insn.label : insn.offset;
    if (highest < labels.lowest) labels.lowest = highest = label;
    labels.lowest = std::min(labels.lowest, label);
    highest = std::max(highest, label);
  }
  labels.place.assign(static_cast<std::size_t>(highest - labels.lowest + 1), SIZE_MAX);
  for (std::size_t i = 0; i < list.size(); ++i) {
    if (list[i].mode == MODE_LABEL) labels.place[labels.slot(list[i].label)] = i;
  }
}

bool flags_read_after(const InsnList& list, std::size_t at) {
  for (std::size_t i = at + 1; i < list.size(); ++i) {
    const Insn& next = list[i];
    if (is_dead(next)) continue;
    if (next.mode == MODE_LABEL || next.mode == MODE_RAW) return true;
    if (next.mode == MODE_BRANCH) return branch_flags(next.mnemonic) != 0;
    const Effect* effect = effect_of(next.mnemonic);
    return effect == nullptr || effect->flags_read != 0;
  }
  return false;
}

bool register_contents(InsnList& list, std::size_t at) {
  if (at != 0 || list.empty()) return false;
  const bool routine = !addresses_in_x();
  const Labels labels = find_labels(list);
  Flow flow;
  flow.labels = &labels;
  cache_operands(&list);
  if (branches_back(list, labels)) {
    flow.backward = label_states(list, labels, routine);
  } else {
    flow.backward.assign(labels.place.size(), State{});
  }
  Rewriter rewriter;
  rewriter.labels = &labels;
  rewriter.lowest = labels.lowest;
  rewriter.routine = routine;
  bool changed = walk(list, flow, &rewriter, routine);
  cache_operands(nullptr);
  if (finish_threading(list, labels, rewriter.falls)) changed = true;
  return changed;
}

}  // namespace tav
