// What the registers hold, followed over a routine's list: for each of A, B,
// D, X and Y a constant, the memory places known to hold the same value, and
// for an address a linear form (an index variable times a scale plus a base
// label plus a constant). The whole-list rule built on it drops loads and
// stores of what is already there and reuses an element address that a
// register already holds up to a constant.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "backend/insn.h"

namespace tav {

// Registers as bits (D is A and B).
enum : unsigned { REG_A_BIT = 1, REG_B_BIT = 2, REG_X_BIT = 4, REG_Y_BIT = 8, REG_D_BITS = 3,
                  REG_ALL_BITS = 15 };
// Condition codes as bits.
enum : unsigned { FLAG_NZ = 1, FLAG_V = 2, FLAG_C = 4, FLAG_ALL = 7 };

// The instructions whose effect on what the registers hold is followed.
enum EffectOp : unsigned char {
  OP_OTHER, OP_LDAA, OP_LDAB, OP_LDD, OP_LDX, OP_LDY, OP_STAA, OP_STAB, OP_STD, OP_STX, OP_STY,
  OP_CLRA, OP_CLRB, OP_TAB, OP_TBA, OP_ASLD, OP_ADDD, OP_XGDX, OP_XGDY, OP_INX, OP_DEX, OP_INY,
  OP_DEY, OP_PSHA, OP_PSHB, OP_PSHX, OP_PSHY, OP_PULA, OP_PULB, OP_PULX, OP_PULY, OP_JSR,
  OP_MOVE_STACK,  // INS, DES, TXS, TYS
};

// What one instruction does to the registers and condition codes; memory
// access follows from its addressing mode and `memory` (0 none, 'r' read,
// 'w' write, 'm' read and write).
struct Effect {
  Mnemonic mnemonic;
  unsigned reads = 0;
  unsigned writes = 0;
  unsigned flags_read = 0;
  unsigned flags_set = 0;
  char memory = 'r';
  EffectOp op = OP_OTHER;
};

// The effect table by a hash of the mnemonic's code (effects.cpp builds it
// at the first lookup).
struct EffectSlot {
  std::uint64_t code = 0;
  const Effect* effect = nullptr;
};
constexpr std::size_t EFFECT_SLOTS = 512;
extern EffectSlot effect_slots[EFFECT_SLOTS];
extern bool effect_slots_built;
[[gnu::noinline]] void build_effect_slots();
inline std::size_t effect_slot(std::uint64_t code) {
  return static_cast<std::size_t>((code * 0x9E3779B97F4A7C15ull) >> 55) & (EFFECT_SLOTS - 1);
}

// Builds the effect table before threads look it up.
inline void prepare_effects() {
  if (!effect_slots_built) build_effect_slots();
}

// The effect of a mnemonic; nullptr for one this back end does not know
// (anything may happen then).
inline const Effect* effect_of(const Mnemonic& mnemonic) {
  if (!effect_slots_built) build_effect_slots();
  if (mnemonic.code == 0) return nullptr;
  for (std::size_t at = effect_slot(mnemonic.code);; at = (at + 1) & (EFFECT_SLOTS - 1)) {
    const EffectSlot& slot = effect_slots[at];
    if (slot.code == mnemonic.code) return slot.effect;
    if (slot.code == 0) return nullptr;
  }
}
// The registers a record reads, its address register included (raw text
// and unknown instructions read all).
unsigned record_reads(const Insn& insn, bool routine);
unsigned record_writes(const Insn& insn, bool routine);
inline bool is_jump_mnemonic(const Mnemonic& m) {
  static const Mnemonic BRA("BRA"), JMP("JMP");
  return m == BRA || m == JMP;
}
// The condition codes a conditional branch reads.
unsigned branch_flags(const Mnemonic& mnemonic);

// A memory place: a named global or direct-page cell (by base name and byte
// offset) or a frame byte.
struct Place {
  char kind = 0;  // 'M' named memory, 'F' frame
  int base = 0;   // interned name ('M')
  int offset = 0;
  bool operator==(const Place& other) const {
    return kind == other.kind && base == other.base && offset == other.offset;
  }
};

// index * scale + base label + constant (16-bit); the index is a word or a
// zero-extended byte variable, or none.
struct Form {
  bool has_index = false;
  bool byte_index = false;
  Place index;
  int scale = 1;
  int token = -1;  // interned base label, -1 none
  int constant = 0;
  bool same_shape(const Form& other) const {
    return has_index == other.has_index && (!has_index || (index == other.index &&
           byte_index == other.byte_index && scale == other.scale)) && token == other.token;
  }
};

// A few places, without allocation (a place beyond the last slot is not
// remembered, which only loses knowledge).
struct PlaceSet {
  static constexpr int SLOTS = 3;
  Place slot[SLOTS];
  int count = 0;
  const Place* begin() const { return slot; }
  const Place* end() const { return slot + count; }
  bool empty() const { return count == 0; }
  int size() const { return count; }
  const Place& front() const { return slot[0]; }
  void clear() { count = 0; }
  bool contains(const Place& place) const {
    for (int i = 0; i < count; ++i) {
      if (slot[i] == place) return true;
    }
    return false;
  }
  void push_back(const Place& place) {
    if (count < SLOTS && !contains(place)) slot[count++] = place;
  }
  template <typename Drop>
  void remove_if(Drop drop) {
    int kept = 0;
    for (int i = 0; i < count; ++i) {
      if (!drop(slot[i])) slot[kept++] = slot[i];
    }
    count = kept;
  }
};

struct Value {  // (the flags side by side: values are copied at most register changes)
  bool is_const = false;
  bool has_form = false;
  int constant = 0;
  PlaceSet copies;  // places holding the same value
  Form form;
  int base_at = -1; // that computation's ADDD of the base label
  int made_at = -1; // the XGDX / XGDY that put it into an address register
  bool known() const { return is_const || !copies.empty() || has_form; }
  bool operator==(const Value& other) const;
};

// Words and bytes of memory known to hold a constant (a few; one beyond the
// last slot is not remembered, which only loses knowledge).
struct KnownMemory {
  static constexpr int SLOTS = 6;
  struct Entry {
    Place place;
    int width = 0;
    int constant = 0;
  };
  Entry slot[SLOTS];
  int count = 0;
};

struct State {
  bool reached = false;  // false: no path seen yet
  Value a, b, d, x, y;
  KnownMemory memory;
  std::vector<Value> stack;  // pushed words (and bytes, marked by size)
  std::vector<char> stack_word;
  int chain = -1;       // first record of the instructions computing D since a load
  int chain_base = -1;  // their ADDD of an immediate
  bool operator==(const State& other) const;
};

// The place a memory or frame operand names; false for a numeric address,
// which may be a port, or text that is not a plain name.
bool place_of(const Insn& insn, Place& place);
int intern_name(const std::string& name);
int intern_piece(const char* text, std::size_t length);  // the same for a piece of text
// Starts this thread's interned names afresh (a list's improvement begins).
void forget_interned_names();

// The state after one record; `at` is its index (for the address forms).
void step(State& state, const InsnList& list, std::size_t at, bool routine);
State meet(const State& a, const State& b);
// a := meet(a, b), in place; and whether meet(a, b) == a.
void meet_into(State& a, const State& b);
bool meet_keeps(const State& a, const State& b);

Value& register_value(State& state, unsigned reg);

// Label numbers to slots, and where each label stands.
struct Labels {
  int lowest = 0;
  std::vector<std::size_t> place;  // SIZE_MAX where a label is not defined
  std::vector<char> from_raw;      // named by raw text
  std::size_t slot(int label) const { return static_cast<std::size_t>(label - lowest); }
  bool defined(int label) const {
    const long at = static_cast<long>(label) - lowest;
    return at >= 0 && at < static_cast<long>(place.size()) && place[slot(label)] != SIZE_MAX;
  }
};

// The labels of a list: where each stands, and which raw text names.
Labels list_labels(const InsnList& list);
// `labels` over the numbers the list defines or branches to, with where
// each label stands (from_raw left empty).
void place_labels_and_targets(const InsnList& list, Labels& labels);

// What holds at each label (by slot): what holds on every path into it,
// found over the list's blocks with a bounded number of visits; unreached
// where no path was seen.
std::vector<State> label_states(const InsnList& list, const Labels& labels, bool routine);
// A label's state as the walk starts from it: no stack, no computation
// under way.
void start_at_label(State& state);
State unknown_state();
// Forgets what is known from globals (not the frame, not the direct-page
// cells): what a branch back up carries.
void forget_shared_memory(State& state);

// What memory is known to hold (known_memory.cpp): a store of a known
// constant is learnt, a write that may overlap forgets.
void learn_memory(KnownMemory& memory, const Place& place, int width, int constant);
void forget_memory_at(KnownMemory& memory, const Place& place, int width);
void forget_shared_known(KnownMemory& memory);  // the globals (not the frame, not the cells)
// The constant a `width`-byte place holds (also a byte of a known word).
bool known_memory(const KnownMemory& memory, const Place& place, int width, int& constant);
KnownMemory meet_memory(const KnownMemory& a, const KnownMemory& b);
bool same_memory(const KnownMemory& a, const KnownMemory& b);
// Whether the globals are carried around a loop's back edge (the main
// program of a compilation where no interrupt routine or unit can change
// them while a loop runs); otherwise what they hold is forgotten there.
void carry_globals_around_loops(bool carry);
// An operand whose memory is known to hold a constant becomes that
// immediate where that is no longer; the record is stepped (true) then.
bool immediate_instead(InsnList& list, std::size_t at, State& state, bool routine);
bool globals_carried_around_loops();

// The whole-list rule, and the rule that drops a push and pull of an
// address register that nothing changes in between.
bool register_contents(InsnList& list, std::size_t at);
bool unneeded_push(InsnList& list, std::size_t at);
// Whether the condition codes a record at `at` sets may be read by what
// follows it.
bool flags_read_after(const InsnList& list, std::size_t at);

// The address-reuse rewrite at the XGDX / XGDY `at`, whose D holds a form
// computed by the records from state.chain; true when it changed the list.
bool reuse_address(InsnList& list, std::size_t at, State& state,
                   const std::vector<unsigned>& live_at_label, const Labels& labels, bool routine);
// What is live before a record, given what is live after it.
unsigned live_before(const Insn& insn, unsigned after, bool routine);
// The registers live at each label (indexed by label less `lowest`).
std::vector<unsigned> live_at_labels(const InsnList& list, int lowest, std::size_t count,
                                     bool routine);

}  // namespace tav
