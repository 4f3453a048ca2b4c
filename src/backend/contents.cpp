// The register contents after each instruction: the transfer of one record
// and the meet of two paths. What a store through an address register, a
// call, raw text or a numeric address may change is forgotten.
#include "backend/contents.h"

#include <algorithm>
#include <utility>

#include "backend/values.h"

namespace tav {

namespace {

bool has_copy(const Value& value, const Place& place) {
  return std::find(value.copies.begin(), value.copies.end(), place) != value.copies.end();
}

bool overlaps(const Place& a, int a_width, const Place& b, int b_width) {
  return a.kind == b.kind && a.base == b.base && a.offset < b.offset + b_width &&
         b.offset < a.offset + a_width;
}

void forget_place(Value& value, int width, const Place& place, int place_width) {
  auto& copies = value.copies;
  copies.erase(std::remove_if(copies.begin(), copies.end(),
                              [&](const Place& copy) {
                                return overlaps(copy, width, place, place_width);
                              }),
               copies.end());
  const Form& form = value.form;
  if (value.has_form && form.has_index &&
      overlaps(form.index, form.byte_index ? 1 : 2, place, place_width)) {
    value.has_form = false;
  }
}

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
  for (std::size_t i = 0; i < state.stack.size(); ++i) visit(state.stack[i], state.stack_word[i] ? 2 : 1);
}

void forget_all(State& state) {
  const bool reached = state.reached;
  state = State{};
  state.reached = reached;
}

Value byte_of(const Value& word, int half) {
  Value byte;
  if (word.is_const) {
    byte.is_const = true;
    byte.constant = half == 0 ? (word.constant >> 8) & 0xFF : word.constant & 0xFF;
  }
  for (const Place& copy : word.copies) byte.copies.push_back(Place{copy.kind, copy.base, copy.offset + half});
  return byte;
}

// D from what A and B hold.
Value word_of(const Value& a, const Value& b) {
  Value word;
  if (a.is_const && b.is_const) {
    word.is_const = true;
    word.constant = (a.constant << 8) | b.constant;
  }
  for (const Place& copy : a.copies) {
    if (has_copy(b, Place{copy.kind, copy.base, copy.offset + 1})) word.copies.push_back(copy);
  }
  if (a.is_const && a.constant == 0 && !b.copies.empty()) {
    word.has_form = true;
    word.form.has_index = true;
    word.form.index = b.copies.front();
    word.form.byte_index = true;
  }
  return word;
}

void set_d(State& state, Value value) {
  state.a = byte_of(value, 0);
  state.b = byte_of(value, 1);
  state.d = std::move(value);
}
void set_byte(State& state, Value& byte, Value value) {
  byte = std::move(value);
  state.d = word_of(state.a, state.b);
}

// The value an immediate, memory or frame operand loads.
Value loaded(const Insn& insn, int width) {
  Value value;
  if (insn.mode == MODE_IMMEDIATE) {
    bool number = false;
    int token = -1;
    int constant = 0;
    if (!parse_immediate(insn.operand, number, token, constant)) return value;
    if (number) {
      value.is_const = true;
      value.constant = width == 1 ? constant & 0xFF : constant;
    } else if (width == 2) {
      value.has_form = true;
      value.form.token = token;
      value.form.constant = constant;
    }
    return value;
  }
  Place place;
  if (place_of(insn, place)) value.copies.push_back(place);
  return value;
}

// D as index * scale (+ label + constant): the form it has or makes.
bool form_of(const Value& d, Form& form) {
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

Value shifted_left(const Value& d) {
  Value value;
  if (d.is_const) {
    value.is_const = true;
    value.constant = wrap16(d.constant << 1);
  }
  Form form;
  if (form_of(d, form) && form.token < 0 && form.has_index && form.scale < 0x4000) {
    form.scale *= 2;
    form.constant = wrap16(form.constant << 1);
    value.has_form = true;
    value.form = form;
  }
  return value;
}

Value added(const Value& d, const Insn& insn) {
  Value value;
  bool number = false;
  int token = -1;
  int constant = 0;
  if (insn.mode != MODE_IMMEDIATE || !parse_immediate(insn.operand, number, token, constant)) {
    return value;
  }
  Form form;
  if (!form_of(d, form)) {
    if (!d.is_const) return value;
    form.constant = d.constant;  // a constant address: label plus a number
  }
  if (token >= 0 && form.token >= 0) return value;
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

Value& register_value(State& state, unsigned reg) {
  switch (reg) {
    case REG_A_BIT: return state.a;
    case REG_B_BIT: return state.b;
    case REG_X_BIT: return state.x;
    case REG_Y_BIT: return state.y;
    default: return state.d;
  }
}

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

bool State::operator==(const State& other) const {
  return reached == other.reached && a == other.a && b == other.b && d == other.d &&
         x == other.x && y == other.y;
}

namespace {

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
  return both;
}

namespace {

int store_width(const Mnemonic& m) {
  return m == "STD" || m == "STX" || m == "STY" ? 2 : 1;
}

// What a memory write by `insn` may change is forgotten.
void write_memory(State& state, const Insn& insn) {
  Place place;
  if (!place_of(insn, place)) {
    each_value(state, [](Value& value, int) { forget_memory(value); });
    return;
  }
  const int width = store_width(insn.mnemonic);
  each_value(state, [&](Value& value, int value_width) {
    forget_place(value, value_width, place, width);
  });
}

void learn_store(State& state, const Insn& insn) {
  Place place;
  if (!place_of(insn, place)) return;
  const Mnemonic& m = insn.mnemonic;
  if (m == "STD") {
    state.d.copies.push_back(place);
    state.a.copies.push_back(place);
    state.b.copies.push_back(Place{place.kind, place.base, place.offset + 1});
  } else if (m == "STAA" || m == "STAB") {
    set_byte(state, m == "STAA" ? state.a : state.b, [&] {
      Value byte = m == "STAA" ? state.a : state.b;
      byte.copies.push_back(place);
      return byte;
    }());
  } else {
    register_value(state, m == "STX" ? REG_X_BIT : REG_Y_BIT).copies.push_back(place);
  }
}

void push(State& state, const Value& value, bool word) {
  constexpr std::size_t DEEPEST = 16;
  if (state.stack.size() >= DEEPEST) {
    state.stack.erase(state.stack.begin());
    state.stack_word.erase(state.stack_word.begin());
  }
  state.stack.push_back(value);
  state.stack_word.push_back(word ? 1 : 0);
}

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
bool step_accumulators(State& state, const Insn& insn, std::size_t at) {
  const Mnemonic& m = insn.mnemonic;
  if (m == "LDD") {
    set_d(state, loaded(insn, 2));
    state.chain = static_cast<int>(at);
    state.chain_base = -1;
  } else if (m == "LDAB" || m == "LDAA") {
    set_byte(state, m == "LDAB" ? state.b : state.a, loaded(insn, 1));
    if (m == "LDAB") state.chain = static_cast<int>(at);
    state.chain_base = -1;
  } else if (m == "CLRA" || m == "CLRB") {
    Value zero;
    zero.is_const = true;
    set_byte(state, m == "CLRA" ? state.a : state.b, zero);
  } else if (m == "TAB" || m == "TBA") {
    Value moved = m == "TAB" ? state.a : state.b;
    set_byte(state, m == "TAB" ? state.b : state.a, moved);
  } else if (m == "ASLD") {
    set_d(state, shifted_left(state.d));
  } else if (m == "ADDD") {
    set_d(state, added(state.d, insn));
    state.chain_base = static_cast<int>(at);
  } else {
    return false;
  }
  return true;
}

bool chain_op(const Insn& insn) {
  const Mnemonic& m = insn.mnemonic;
  return m == "LDD" || m == "LDAB" || m == "CLRA" || m == "ASLD" ||
         (m == "ADDD" && insn.mode == MODE_IMMEDIATE);
}

void exchange(State& state, Value& other, std::size_t at) {
  Value was = std::move(other);
  other = std::move(state.d);
  other.origin = state.chain;
  other.base_at = state.chain_base;
  other.made_at = static_cast<int>(at);
  was.origin = was.base_at = was.made_at = -1;
  set_d(state, std::move(was));
}

// The address registers' and the stack's instructions; false for others.
bool step_addresses(State& state, const Insn& insn, std::size_t at) {
  const Mnemonic& m = insn.mnemonic;
  if (m == "XGDX" || m == "XGDY") {
    exchange(state, m == "XGDX" ? state.x : state.y, at);
  } else if (m == "LDX" || m == "LDY") {
    register_value(state, m == "LDX" ? REG_X_BIT : REG_Y_BIT) = loaded(insn, 2);
  } else if (m == "INX" || m == "DEX" || m == "INY" || m == "DEY") {
    Value& reg = register_value(state, m.contains('X') ? REG_X_BIT : REG_Y_BIT);
    reg = stepped(reg, m.starts_with("IN") ? 1 : -1);
  } else if (m == "PSHX" || m == "PSHY" || m == "PSHA" || m == "PSHB") {
    const char last = m.text().back();
    push(state, last == 'X' ? state.x : last == 'Y' ? state.y : last == 'A' ? state.a : state.b,
         last == 'X' || last == 'Y');
  } else if (m == "PULX" || m == "PULY") {
    register_value(state, m == "PULX" ? REG_X_BIT : REG_Y_BIT) = pull(state, true);
  } else if (m == "PULA" || m == "PULB") {
    set_byte(state, m == "PULA" ? state.a : state.b, pull(state, false));
  } else {
    return false;
  }
  return true;
}

void step_call(State& state) {
  each_value(state, [](Value& value, int) { forget_memory(value); });
  set_d(state, Value{});
  state.y = Value{};
}

void forget_written(State& state, unsigned writes) {
  if (writes & REG_X_BIT) state.x = Value{};
  if (writes & REG_Y_BIT) state.y = Value{};
  if ((writes & REG_D_BITS) == REG_D_BITS) {
    set_d(state, Value{});
  } else if (writes & REG_A_BIT) {
    set_byte(state, state.a, Value{});
  } else if (writes & REG_B_BIT) {
    set_byte(state, state.b, Value{});
  }
}

void step_effect(State& state, const Insn& insn, const Effect& effect, std::size_t at);

}  // namespace

void step(State& state, const InsnList& list, std::size_t at, bool routine) {
  (void)routine;
  const Insn& insn = list[at];
  if (insn.mode == MODE_LABEL || insn.mode == MODE_BRANCH) return;
  if (insn.mode == MODE_RAW) {
    if (!insn.operand.empty()) forget_all(state);
    return;
  }
  const Effect* effect = effect_of(insn.mnemonic);
  if (effect == nullptr) return forget_all(state);
  const bool continues_chain = chain_op(insn);
  step_effect(state, insn, *effect, at);
  if (!continues_chain) state.chain = state.chain_base = -1;
}

namespace {

void step_effect(State& state, const Insn& insn, const Effect& effect_record, std::size_t at) {
  const Effect* effect = &effect_record;
  const bool memory = insn.mode != MODE_INHERENT && insn.mode != MODE_IMMEDIATE &&
                      insn.mode != MODE_FRAME_IMMEDIATE;
  if (memory && (effect->memory == 'w' || effect->memory == 'm')) write_memory(state, insn);
  if (insn.mnemonic == "JSR") return step_call(state);
  if (insn.mnemonic == "INS" || insn.mnemonic == "DES" || insn.mnemonic == "TXS" ||
      insn.mnemonic == "TYS") {
    state.stack.clear();
    state.stack_word.clear();
  }
  if (effect->memory == 'w' && effect->reads != 0) return learn_store(state, insn);
  if (step_accumulators(state, insn, at) || step_addresses(state, insn, at)) return;
  forget_written(state, effect->writes);
}

}  // namespace

}  // namespace tav
