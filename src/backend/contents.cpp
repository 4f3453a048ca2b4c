// The register contents after each instruction: the transfer of one record
// and the meet of two paths. What a store through an address register, a
// call, raw text or a numeric address may change is forgotten.
#include "backend/contents.h"

#include <algorithm>
#include <utility>

#include "backend/values.h"

namespace tav {

namespace {

// Two places match only if kind, base and offset all agree here, so a copy at offset 0 does not
// vouch for one at offset 1. The joining of A and B into D and the meeting of paths both rest on
// this test.
bool has_copy(const Value& value, const Place& place) { return value.copies.contains(place); }

// Half-open ranges on one base: a byte at offset 1 is touched by a word stored at offset 0 (1 <
// 0+2 and 0 < 1+1), a byte at offset 2 is not (2 < 2 fails). Places of different kind or base
// count as apart.
bool overlaps(const Place& a, int a_width, const Place& b, int b_width) {
  return a.kind == b.kind && a.base == b.base && a.offset < b.offset + b_width &&
         b.offset < a.offset + a_width;
}

// A constant survives, since a register keeps its number when the memory it came from changes.
// Copies go when the written bytes touch them, and a form goes when its index variable does,
// because the form is stated in terms of what that variable holds now.
void forget_place(Value& value, int width, const Place& place, int place_width) {
  value.copies.remove_if(
      [&](const Place& copy) { return overlaps(copy, width, place, place_width); });
  const Form& form = value.form;
  // The index is one byte wide when it was zero-extended from B, otherwise a word, so a store next
  // to a byte index leaves the form standing.
  if (value.has_form && form.has_index &&
      overlaps(form.index, form.byte_index ? 1 : 2, place, place_width)) {
    value.has_form = false;
  }
}

// Used when the written place cannot be named: whatever was stated through memory goes, while
// constants and forms without an index (a label plus a number) remain true.
void forget_memory(Value& value) {
  value.copies.clear();
  if (value.has_form && value.form.has_index) value.has_form = false;
}

// Every register and pushed value, with its width.
template <typename Visit>
void each_value(State& state, Visit visit) {
  visit(state.a, 1);
  visit(state.b, 1);
  visit(state.d, 2);
  visit(state.x, 2);
  visit(state.y, 2);
  // The width of a pushed value comes from the parallel `stack_word`, so both vectors must change
  // together.
  for (std::size_t i = 0; i < state.stack.size(); ++i) visit(state.stack[i], state.stack_word[i] ? 2 : 1);
}

// `reached` is carried over because the path still runs through here. Were it lost, a later meet
// would take the other path's facts whole, as if this path did not exist.
void forget_all(State& state) {
  const bool reached = state.reached;
  state = State{};
  state.reached = reached;
}

// A value nothing is known of, written over `value` field by field (this
// runs at every register change). The places beyond the copies' count and
// the form of a value without one are never read; where a form is then
// given, it starts from Form{}.
void clear_value(Value& value) {
  value.is_const = false;
  value.constant = 0;
  value.copies.count = 0;
  value.has_form = false;
  value.base_at = value.made_at = -1;
}

// The byte `half` (0 high, 1 low) of a word, written over `byte` (which is
// not `word`): the registers' values are rewritten in place rather than
// built aside and copied, since this runs at every accumulator change. The
// word's copies are distinct, so are their bytes: they are copied as they
// stand.
void assign_byte_of(Value& byte, const Value& word, int half) {
  clear_value(byte);
  if (word.is_const) {
    byte.is_const = true;
    // A word 0x1234 gives 0x12 for A and 0x34 for B.
    byte.constant = half == 0 ? (word.constant >> 8) & 0xFF : word.constant & 0xFF;
  }
  const int count = word.copies.count;
  for (int i = 0; i < count; ++i) {
    const Place& copy = word.copies.slot[i];
    // The high byte lies at the lower address: a word copied at offset 4 gives A a copy at 4 and B
    // a copy at 5.
    byte.copies.slot[i] = Place{copy.kind, copy.base, copy.offset + half};
  }
  byte.copies.count = count;
}

// D from what A and B hold, written over `word` (which is neither).
void assign_word_of(Value& word, const Value& a, const Value& b) {
  clear_value(word);
  if (a.is_const && b.is_const) {
    word.is_const = true;
    // Both bytes must already lie in 0..255, as nothing is masked here: 0x12 and 0x34 give 0x1234.
    word.constant = (a.constant << 8) | b.constant;
  }
  if (!b.copies.empty()) {
    for (const Place& copy : a.copies) {
      // D equals a word in memory only if A holds the byte at some place and B the byte right
      // after it; A at 4 with B at 5 makes D a copy of the word at 4, while B at 6 makes nothing.
      if (has_copy(b, Place{copy.kind, copy.base, copy.offset + 1})) word.copies.push_back(copy);
    }
  }
  // With A zero, D is the byte in B widened to a word, so it can serve as an index. This is how
  // LDAB followed by CLRA becomes a form that ASLD and ADDD go on building.
  if (a.is_const && a.constant == 0 && !b.copies.empty()) {
    word.has_form = true;
    word.form = Form{};
    word.form.has_index = true;
    word.form.index = b.copies.front();
    word.form.byte_index = true;
  }
}

// D is the source here and A and B are derived from it; `byte_changed` works the other way round.
// A writer of any of the three must end in one of the two, or the views disagree. The address test
// lets a caller that has already filled `state.d` in place pass it without a self-copy.
void set_d(State& state, const Value& value) {
  if (&value != &state.d) state.d = value;
  assign_byte_of(state.a, state.d, 0);
  assign_byte_of(state.b, state.d, 1);
}
// D, and so A and B, forgotten.
void clear_d(State& state) {
  clear_value(state.d);
  clear_value(state.a);
  clear_value(state.b);
}
// A or B changed in place: D follows.
void byte_changed(State& state) { assign_word_of(state.d, state.a, state.b); }
// D is rebuilt from the two bytes, so a scaled form or label it had is lost even if the other byte
// is unchanged.
void set_byte(State& state, Value& byte, const Value& value) {
  if (&value != &byte) byte = value;
  byte_changed(state);
}
// A or B forgotten.
void clear_byte(State& state, Value& byte) {
  clear_value(byte);
  byte_changed(state);
}

// The value an immediate, memory or frame operand loads (a constant where
// the memory is known to hold one), written over `value` (which is no part
// of `state`'s memory).
void load_into(Value& value, const Insn& insn, int width, const State& state) {
  clear_value(value);
  if (insn.mode == MODE_IMMEDIATE) {
    bool number = false;
    int token = -1;
    int constant = 0;
    if (!immediate_of(insn, number, token, constant)) return;
    if (number) {
      value.is_const = true;
      // The mask keeps a byte constant in the range that `assign_word_of` needs when it joins the
      // halves.
      value.constant = width == 1 ? constant & 0xFF : constant;
    } else if (width == 2) {
      value.has_form = true;
      value.form = Form{};
      value.form.token = token;
      value.form.constant = constant;
    }
    return;
  }
  Place place;
  // An operand whose place cannot be named leaves the value cleared: neither copy nor constant.
  if (!place_of(insn, place)) return;
  value.copies.slot[0] = place;
  value.copies.count = 1;
  // The value may be a constant and a copy at once; both facts stay useful, and a later store to
  // the place removes only the copy.
  value.is_const = state.memory.count != 0 && known_memory(state.memory, place, width, value.constant);
}

// D as index * scale (+ label + constant): the form it has or makes.
bool form_of(const Value& d, Form& form) {
  // An existing form is preferred, as it says more than a copy. Otherwise the first copy becomes a
  // plain index. False means that D is at best a constant, which callers handle themselves.
  if (d.has_form) {
    form = d.form;
    return true;
  }
  if (d.copies.empty()) return false;
  form = Form{};
  form.has_index = true;
  form.index = d.copies.front();
  return true;
}

// The result starts from an empty Value: doubled, D no longer equals the memory it was loaded
// from, so its copies must not carry over.
Value shifted_left(const Value& d) {
  Value value;
  if (d.is_const) {
    value.is_const = true;
    value.constant = wrap16(d.constant << 1);
  }
  Form form;
  // A form holds its label once, so twice a label cannot be expressed and the form is dropped. The
  // limit on the scale keeps the doubled one below 0x8000. Index*2+6 becomes index*4+12.
  if (form_of(d, form) && form.token < 0 && form.has_index && form.scale < 0x4000) {
    form.scale *= 2;
    form.constant = wrap16(form.constant << 1);
    value.has_form = true;
    value.form = form;
  }
  return value;
}

// Only an immediate operand is followed; adding from memory leaves D unknown. For example D =
// index*2+4 with a label plus 6 added becomes label + index*2 + 10.
Value added(const Value& d, const Insn& insn) {
  Value value;
  bool number = false;
  int token = -1;
  int constant = 0;
  if (insn.mode != MODE_IMMEDIATE || !immediate_of(insn, number, token, constant)) {
    return value;
  }
  Form form;
  if (!form_of(d, form)) {
    if (!d.is_const) return value;
    form.constant = d.constant;  // a constant address: label plus a number
  }
  // A form has room for one label, so a sum of two is given up.
  if (token >= 0 && form.token >= 0) return value;
  // Constant and form are set side by side: 5 plus 3 is known both as the number 8 and, if D had
  // no copies, as a form without index whose constant is 8.
  if (d.is_const && number) {
    value.is_const = true;
    value.constant = wrap16(d.constant + constant);
  }
  if (token >= 0) form.token = token;
  form.constant = wrap16(form.constant + constant);
  value.has_form = true;
  value.form = form;
  return value;
}

// Copies are dropped, since the register has moved away from the stored value. Unlike `added`,
// this makes no form out of a plain copy: X loaded from a variable and then incremented is
// unknown.
Value stepped(const Value& v, int by) {
  Value value;
  if (v.is_const) {
    value.is_const = true;
    value.constant = wrap16(v.constant + by);
  }
  if (v.has_form) {
    value.has_form = true;
    value.form = v.form;
    value.form.constant = wrap16(v.form.constant + by);
  }
  return value;
}

}  // namespace

// Any other mask, REG_D_BITS among them, yields D. The reference points into `state`: writing A, B
// or D through it does not bring the other two into line.
Value& register_value(State& state, unsigned reg) {
  switch (reg) {
    case REG_A_BIT: return state.a;
    case REG_B_BIT: return state.b;
    case REG_X_BIT: return state.x;
    case REG_Y_BIT: return state.y;
    default: return state.d;
  }
}

// Copies are compared as sets, whatever their order. Equal counts and one-way containment suffice
// because the copies in a value are distinct. `base_at` and `made_at` take no part.
bool Value::operator==(const Value& other) const {
  if (is_const != other.is_const || (is_const && constant != other.constant)) return false;
  if (has_form != other.has_form) return false;
  if (has_form && !(form.same_shape(other.form) && form.constant == other.form.constant)) return false;
  if (copies.size() != other.copies.size()) return false;
  for (const Place& copy : copies) {
    if (!has_copy(other, copy)) return false;
  }
  return true;
}

// The pushed values and the chain positions are left out, so states that differ only there count
// as equal.
bool State::operator==(const State& other) const {
  return reached == other.reached && a == other.a && b == other.b && d == other.d &&
         x == other.x && y == other.y && same_memory(memory, other.memory);
}

namespace {

// A fact stays only if it holds on both paths: copies {p, q} met with {q, r} leave {q}, and
// constants 3 and 4 leave none.
Value meet_values(const Value& a, const Value& b) {
  Value both;
  both.is_const = a.is_const && b.is_const && a.constant == b.constant;
  both.constant = both.is_const ? a.constant : 0;
  for (const Place& copy : a.copies) {
    if (has_copy(b, copy)) both.copies.push_back(copy);
  }
  both.has_form = a.has_form && b.has_form && a.form.same_shape(b.form) &&
                  a.form.constant == b.form.constant;
  if (both.has_form) both.form = a.form;
  return both;
}

}  // namespace

// An unreached state adds no path, so the other comes back whole, with its stack and chain. When
// both are reached, the result starts from a fresh State and takes over neither stack nor chain.
State meet(const State& a, const State& b) {
  if (!a.reached) return b;
  if (!b.reached) return a;
  State both;
  both.reached = true;
  both.a = meet_values(a.a, b.a);
  both.b = meet_values(a.b, b.b);
  both.d = meet_values(a.d, b.d);
  both.x = meet_values(a.x, b.x);
  both.y = meet_values(a.y, b.y);
  both.memory = meet_memory(a.memory, b.memory);
  return both;
}

namespace {

// a := meet_values(a, b), in place: the same value, without building it aside.
void meet_value_into(Value& a, const Value& b) {
  a.is_const = a.is_const && b.is_const && a.constant == b.constant;
  if (!a.is_const) a.constant = 0;
  a.copies.remove_if([&](const Place& copy) { return !has_copy(b, copy); });
  a.has_form = a.has_form && b.has_form && a.form.same_shape(b.form) &&
               a.form.constant == b.form.constant;
  // Reset to match `meet_values`, which leaves a default form in a value without one.
  if (!a.has_form) a.form = Form{};
  a.base_at = a.made_at = -1;
}

// Whether meet_values(a, b) == a.
bool meet_keeps_value(const Value& a, const Value& b) {
  if (a.is_const && !(b.is_const && b.constant == a.constant)) return false;
  const bool same_form = b.has_form && a.form.same_shape(b.form) && a.form.constant == b.form.constant;
  if (a.has_form && !same_form) return false;
  // Only a's facts are checked; whatever b knows beyond them would not enter the meet anyway.
  for (const Place& copy : a.copies) {
    if (!has_copy(b, copy)) return false;
  }
  return true;
}

}  // namespace

void meet_into(State& a, const State& b) {
  if (!a.reached) {
    // The first path to arrive is taken as it stands, pushed values and chain included.
    a = b;
    return;
  }
  if (!b.reached) return;
  meet_value_into(a.a, b.a);
  meet_value_into(a.b, b.b);
  meet_value_into(a.d, b.d);
  meet_value_into(a.x, b.x);
  meet_value_into(a.y, b.y);
  a.memory = meet_memory(a.memory, b.memory);
  // Two paths may have pushed different things, so nothing is claimed about the stack past this
  // point, just as in `meet`.
  a.stack.clear();
  a.stack_word.clear();
  a.chain = a.chain_base = -1;
}

// Answers whether meeting b would leave a as it is, without changing a. An unreached a would
// become b, so it is kept only if b is unreached too. Stack and chain are not looked at.
bool meet_keeps(const State& a, const State& b) {
  if (!a.reached) return !b.reached && a == b;
  if (!b.reached) return true;
  return meet_keeps_value(a.a, b.a) && meet_keeps_value(a.b, b.b) && meet_keeps_value(a.d, b.d) &&
         meet_keeps_value(a.x, b.x) && meet_keeps_value(a.y, b.y) &&
         same_memory(meet_memory(a.memory, b.memory), a.memory);
}

namespace {

int store_width(EffectOp op) { return op == OP_STD || op == OP_STX || op == OP_STY ? 2 : 1; }

// What a memory write by `insn` may change is forgotten.
void write_memory(State& state, const Insn& insn, EffectOp op) {
  // If the place cannot be named the write may have hit anything, so each memory fact goes, in the
  // registers as well as in `state.memory`.
  Place place;
  if (!place_of(insn, place)) {
    each_value(state, [](Value& value, int) { forget_memory(value); });
    state.memory.count = 0;
    return;
  }
  const int width = store_width(op);
  if (state.memory.count != 0) forget_memory_at(state.memory, place, width);
  each_value(state, [&](Value& value, int value_width) {
    forget_place(value, value_width, place, width);
  });
}

// A constant stored is what that memory holds from now on.
void learn_stored_constant(State& state, const Place& place, EffectOp op) {
  const unsigned reg = op == OP_STD ? REG_D_BITS : op == OP_STAA ? REG_A_BIT :
                       op == OP_STAB ? REG_B_BIT : op == OP_STX ? REG_X_BIT : REG_Y_BIT;
  const Value& value = register_value(state, reg);
  if (value.is_const) learn_memory(state.memory, place, store_width(op), value.constant);
}

// Must run after `write_memory` for the same instruction: that call has removed the copies
// overlapping this place, so the ones added here are new and the lists stay distinct. Run the
// other way round, the fresh facts would be wiped at once.
void learn_store(State& state, const Insn& insn, EffectOp op) {
  Place place;
  if (!place_of(insn, place)) return;
  learn_stored_constant(state, place, op);
  if (op == OP_STD) {
    // The three views are updated by hand rather than through `set_d`, so D keeps its form and
    // each byte keeps its own copies.
    state.d.copies.push_back(place);
    state.a.copies.push_back(place);
    state.b.copies.push_back(Place{place.kind, place.base, place.offset + 1});
  } else if (op == OP_STAA || op == OP_STAB) {
    (op == OP_STAA ? state.a : state.b).copies.push_back(place);
    // Rebuilding D lets two byte stores add up: after STAA at offset 0 and STAB at offset 1, D is
    // found to be a copy of the word at 0.
    byte_changed(state);
  } else {
    register_value(state, op == OP_STX ? REG_X_BIT : REG_Y_BIT).copies.push_back(place);
  }
}

// At sixteen entries the oldest is dropped. That only loses knowledge: pulling past the remaining
// ones finds the stack empty and yields an unknown value.
void push(State& state, const Value& value, bool word) {
  constexpr std::size_t DEEPEST = 16;
  if (state.stack.size() >= DEEPEST) {
    state.stack.erase(state.stack.begin());
    state.stack_word.erase(state.stack_word.begin());
  }
  state.stack.push_back(value);
  state.stack_word.push_back(word ? 1 : 0);
}

// A byte pulled where a word was pushed, or the reverse, means the entries no longer line up with
// the real stack, so all of them go and not just the top one.
Value pull(State& state, bool word) {
  if (state.stack.empty() || (state.stack_word.back() != 0) != word) {
    state.stack.clear();
    state.stack_word.clear();
    return Value{};
  }
  Value value = std::move(state.stack.back());
  state.stack.pop_back();
  state.stack_word.pop_back();
  return value;
}

// The accumulators' own instructions that keep what is known; false when
// the record is none of them.
bool step_accumulators(State& state, const Insn& insn, EffectOp op, std::size_t at) {
  switch (op) {
    case OP_LDD:
      load_into(state.d, insn, 2, state);
      // D was loaded in place, so this call only derives A and B from it.
      set_d(state, state.d);
      // `chain` is the position of the load that D's value started from, `chain_base` that of the
      // last addition to it, or -1. LDAB x, CLRA, ASLD, ADDD #t at 0 to 3 leaves chain 0 and
      // chain_base 3.
      state.chain = static_cast<int>(at);
      state.chain_base = -1;
      return true;
    case OP_LDAB:
    case OP_LDAA:
      load_into(op == OP_LDAB ? state.b : state.a, insn, 1, state);
      byte_changed(state);
      if (op == OP_LDAB) state.chain = static_cast<int>(at);
      state.chain_base = -1;
      return true;
    case OP_CLRA:
    case OP_CLRB: {
      Value& zero = op == OP_CLRA ? state.a : state.b;
      clear_value(zero);
      zero.is_const = true;
      byte_changed(state);
      return true;
    }
    case OP_TAB:
    case OP_TBA: {
      set_byte(state, op == OP_TAB ? state.b : state.a, op == OP_TAB ? state.a : state.b);
      return true;
    }
    case OP_ASLD: set_d(state, shifted_left(state.d)); return true;
    case OP_ADDD:
      set_d(state, added(state.d, insn));
      // Set for any ADDD, but `step` clears it again unless the operand is immediate.
      state.chain_base = static_cast<int>(at);
      return true;
    default: return false;
  }
}

// The shift is defined only for values below 64, which the assertion on OP_MOVE_STACK guards.
constexpr std::uint64_t op_bit(EffectOp op) { return std::uint64_t{1} << op; }
constexpr std::uint64_t CHAIN_OPS = op_bit(OP_LDD) | op_bit(OP_LDAB) | op_bit(OP_CLRA) | op_bit(OP_ASLD);
static_assert(OP_MOVE_STACK < 64, "the instructions followed fit a mask");

// These instructions may continue an address computation in D without breaking the chain. ADDD
// counts only with an immediate operand, since otherwise the result is unknown.
bool chain_op(const Insn& insn, EffectOp op) {
  return (op_bit(op) & CHAIN_OPS) != 0 || (op == OP_ADDD && insn.mode == MODE_IMMEDIATE);
}

// The address register takes D's value along with where it was made: `base_at` is the addition,
// `made_at` this exchange. The value going back to D loses such marks, and `set_d` then derives A
// and B from it.
void exchange(State& state, Value& other, std::size_t at) {
  Value was = std::move(other);
  other = std::move(state.d);
  other.base_at = state.chain_base;
  other.made_at = static_cast<int>(at);
  was.base_at = was.made_at = -1;
  set_d(state, std::move(was));
}

// The address registers' and the stack's instructions; false for others.
bool step_addresses(State& state, const Insn& insn, EffectOp op, std::size_t at) {
  switch (op) {
    case OP_XGDX: exchange(state, state.x, at); return true;
    case OP_XGDY: exchange(state, state.y, at); return true;
    case OP_LDX: load_into(state.x, insn, 2, state); return true;
    case OP_LDY: load_into(state.y, insn, 2, state); return true;
    case OP_INX: state.x = stepped(state.x, 1); return true;
    case OP_DEX: state.x = stepped(state.x, -1); return true;
    case OP_INY: state.y = stepped(state.y, 1); return true;
    case OP_DEY: state.y = stepped(state.y, -1); return true;
    case OP_PSHX: push(state, state.x, true); return true;
    case OP_PSHY: push(state, state.y, true); return true;
    case OP_PSHA: push(state, state.a, false); return true;
    case OP_PSHB: push(state, state.b, false); return true;
    case OP_PULX: state.x = pull(state, true); return true;
    case OP_PULY: state.y = pull(state, true); return true;
    case OP_PULA:
    case OP_PULB: {
      // Pulled into a local first, because `pull` may empty the stack and `set_byte` rebuilds D
      // from the new byte.
      Value pulled = pull(state, false);
      set_byte(state, op == OP_PULA ? state.a : state.b, std::move(pulled));
      return true;
    }
    default: return false;
  }
}

// X and the pushed values lose only what they knew through memory; their constants and label forms
// stay. This relies on a called routine giving X back unchanged and leaving the caller's pushed
// values alone.
void step_call(State& state) {
  each_value(state, [](Value& value, int) { forget_memory(value); });
  state.memory.count = 0;
  clear_d(state);
  clear_value(state.y);
}

// Both accumulator bits clear all three views at once. With one bit set the other byte keeps its
// value, and D is rebuilt from the pair.
void forget_written(State& state, unsigned writes) {
  if (writes & REG_X_BIT) clear_value(state.x);
  if (writes & REG_Y_BIT) clear_value(state.y);
  if ((writes & REG_D_BITS) == REG_D_BITS) {
    clear_d(state);
  } else if (writes & REG_A_BIT) {
    clear_byte(state, state.a);
  } else if (writes & REG_B_BIT) {
    clear_byte(state, state.b);
  }
}

void step_effect(State& state, const Insn& insn, const Effect& effect, std::size_t at);

}  // namespace

// Advances `state` over the one record at `at`; the caller supplies the order and the joining of
// paths. Anything not understood ends in `forget_all`, so an unfamiliar record costs knowledge but
// leaves no stale fact.
void step(State& state, const InsnList& list, std::size_t at, bool routine) {
  (void)routine;
  const Insn& insn = list[at];
  // Neither record changes a register. What a label does to the chain and the stack is left to
  // `start_at_label`.
  if (insn.mode == MODE_LABEL || insn.mode == MODE_BRANCH) return;
  if (insn.mode == MODE_RAW) {
    if (!insn.operand.empty()) forget_all(state);
    return;
  }
  const Effect* effect = effect_of(insn.mnemonic);
  if (effect == nullptr) return forget_all(state);
  const bool continues_chain = chain_op(insn, effect->op);
  step_effect(state, insn, *effect, at);
  // Cleared only after the step, because XGDX and XGDY are no chain instructions themselves, yet
  // `exchange` still has to read `chain_base`.
  if (!continues_chain) state.chain = state.chain_base = -1;
}

namespace {

void step_effect(State& state, const Insn& insn, const Effect& effect, std::size_t at) {
  const EffectOp op = effect.op;
  const bool memory = insn.mode != MODE_INHERENT && insn.mode != MODE_IMMEDIATE &&
                      insn.mode != MODE_FRAME_IMMEDIATE;
  // Memory is forgotten before anything is learned, so the facts added below describe the state
  // after the write.
  if (memory && (effect.memory == 'w' || effect.memory == 'm')) {
    write_memory(state, insn, op);
    static const Mnemonic CLR("CLR");
    Place cleared;
    // CLR leaves a known zero byte, which a later load from that place then sees as a constant.
    if (insn.mnemonic == CLR && place_of(insn, cleared)) learn_memory(state.memory, cleared, 1, 0);
  }
  if (op == OP_JSR) return step_call(state);
  // Once the stack pointer is moved, the recorded pushes no longer match what a pull would fetch.
  if (op == OP_MOVE_STACK) {
    state.stack.clear();
    state.stack_word.clear();
  }
  // A write that reads a register is a store: it changes no register, so nothing further is
  // forgotten. CLR reads none and goes on to the general path.
  if (effect.memory == 'w' && effect.reads != 0) return learn_store(state, insn, op);
  if (step_accumulators(state, insn, op, at) || step_addresses(state, insn, op, at)) return;
  // The fallback for instructions without a rule of their own: each register that the effect lists
  // as written becomes unknown.
  forget_written(state, effect.writes);
}

}  // namespace

}  // namespace tav

namespace tav {

// `reached` with no facts, unlike an unreached state: meeting it with another state forgets, where
// an unreached one would let the other's facts through.
State unknown_state() {
  State state;
  state.reached = true;
  return state;
}

// The marks and the chain are positions in a straight run of instructions, and a label may be
// entered from elsewhere. What the registers hold is kept, so the caller must already have met the
// incoming paths.
void start_at_label(State& state) {
  state.stack.clear();
  state.stack_word.clear();
  state.chain = state.chain_base = -1;
  for (Value* value : {&state.x, &state.y}) value->base_at = value->made_at = -1;
}

void forget_shared_memory(State& state) {
  forget_shared_known(state.memory);
  static const int cells = intern_name("$cells");
  // Shared means kind 'M' on any base but `$cells`; places of other kinds keep their copies.
  // Constants already in registers stay as well, since they no longer depend on the memory.
  auto shared = [](const Place& place) { return place.kind == 'M' && place.base != cells; };
  each_value(state, [&](Value& value, int) {
    value.copies.remove_if(shared);
    if (value.has_form && value.form.has_index && shared(value.form.index)) value.has_form = false;
  });
}

}  // namespace tav
