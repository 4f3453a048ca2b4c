// The register contents: meeting two states in place gives what meet()
// builds aside, copy for copy in the same order (the order decides which
// copy later rules name first), and meet_keeps() tells exactly when the
// meet leaves the first state as it was. The states come from short
// instruction sequences over a few places.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "backend/contents.h"
#include "backend/values.h"

namespace tav {
namespace {

Insn record(const char* mnemonic, InsnMode mode, const std::string& operand, int offset = 0) {
  Insn insn;
  insn.mnemonic = mnemonic;
  insn.mode = mode;
  insn.operand = operand;
  insn.offset = offset;
  return insn;
}

// The state after each sequence, from nothing known.
std::vector<State> states_after(const std::vector<InsnList>& sequences) {
  std::vector<State> states;
  for (const InsnList& list : sequences) {
    State state = unknown_state();
    for (std::size_t at = 0; at < list.size(); ++at) step(state, list, at, true);
    states.push_back(state);
  }
  states.push_back(State{});  // unreached
  return states;
}

bool same_copies(const Value& a, const Value& b) {
  if (a.copies.size() != b.copies.size()) return false;
  for (int i = 0; i < a.copies.size(); ++i) {
    if (!(a.copies.slot[i] == b.copies.slot[i])) return false;
  }
  return true;
}

bool same_exactly(const State& a, const State& b) {
  if (!(a == b) || a.stack.size() != b.stack.size() || a.chain != b.chain ||
      a.chain_base != b.chain_base) {
    return false;
  }
  const Value* left[] = {&a.a, &a.b, &a.d, &a.x, &a.y};
  const Value* right[] = {&b.a, &b.b, &b.d, &b.x, &b.y};
  for (int r = 0; r < 5; ++r) {
    if (!same_copies(*left[r], *right[r]) || left[r]->base_at != right[r]->base_at ||
        left[r]->made_at != right[r]->made_at || left[r]->constant != right[r]->constant) {
      return false;
    }
  }
  return true;
}

TEST(Contents, MeetInPlaceIsTheMeet) {
  const std::vector<InsnList> sequences = {
      {record("LDD", MODE_MEMORY, "G1"), record("STD", MODE_MEMORY, "G2"),
       record("STD", MODE_FRAME, "", 4)},
      {record("LDD", MODE_MEMORY, "G2"), record("STD", MODE_MEMORY, "G1"),
       record("STD", MODE_FRAME, "", 4)},
      {record("LDD", MODE_FRAME, "", 4), record("STD", MODE_MEMORY, "G1")},
      {record("LDD", MODE_IMMEDIATE, "7"), record("STD", MODE_MEMORY, "G1"),
       record("XGDY", MODE_INHERENT, "")},
      {record("LDD", MODE_IMMEDIATE, "7"), record("PSHB", MODE_INHERENT, ""),
       record("LDAB", MODE_MEMORY, "G3")},
      {record("CLRA", MODE_INHERENT, ""), record("LDAB", MODE_MEMORY, "G3"),
       record("ASLD", MODE_INHERENT, ""), record("ADDD", MODE_IMMEDIATE, "ARR")},
      {record("LDX", MODE_MEMORY, "G1"), record("LDAB", MODE_IMMEDIATE, "7")},
  };
  const std::vector<State> states = states_after(sequences);
  for (const State& a : states) {
    for (const State& b : states) {
      State in_place = a;
      meet_into(in_place, b);
      const State built = meet(a, b);
      EXPECT_TRUE(same_exactly(in_place, built));
      EXPECT_EQ(meet_keeps(a, b), built == a);
    }
  }
}

// Numeric immediates read as std::stol reads a whole decimal number (a
// number beyond a long, or anything after the digits, is none).
TEST(Contents, NumericImmediatesAsStolReadsThem) {
  for (const char* text : {"0", "7", "0123", "255", "65535", "65536", "70000", "4294967297",
                           "9223372036854775807", "9223372036854775808", "99999999999999999999",
                           "12a", "1+2", "3 "}) {
    bool number = false;
    int token = 0;
    int constant = 0;
    const bool read = parse_immediate(text, number, token, constant);
    std::size_t used = 0;
    long expected = 0;
    bool expected_read = true;
    try {
      expected = std::stol(text, &used);
    } catch (...) {
      expected_read = false;
    }
    expected_read = expected_read && used == std::string(text).size();
    EXPECT_EQ(read, expected_read) << text;
    if (read && expected_read) {
      EXPECT_TRUE(number) << text;
      EXPECT_EQ(constant, wrap16(static_cast<int>(expected & 0xFFFF))) << text;
    }
  }
}

// Memory operands as places: the direct-page cells are one base at their
// addresses, other names their own base, offsets summed; a number or other
// text is none. Each text is read twice, from records of their own, and
// the texts follow one another (short texts are remembered by their
// characters: one must never answer for another).
TEST(Contents, OperandPlacesReadAgainAreTheSame) {
  struct Case {
    const char* text;
    bool is_place;
    const char* base;  // "$cells" for a cell
    int offset;
  };
  const Case cases[] = {
      {"AX", true, "$cells", 0xF4},       {"AL", true, "$cells", 0xF5},
      {"CX+1", true, "$cells", 0xF9},     {"R2AH", true, "$cells", 0xFA},
      {"AXE", true, "AXE", 0},            {"G1", true, "G1", 0},
      {"G1+4-1", true, "G1", 3},          {"G1+4", true, "G1", 4},
      {"ABCDEFGH", true, "ABCDEFGH", 0},  {"ABCDEFGHI", true, "ABCDEFGHI", 0},
      {"_X", true, "_X", 0},              {"4096", false, "", 0},
      {"A+B", false, "", 0},              {"G1+", false, "", 0},
  };
  for (int round = 0; round < 2; ++round) {
    for (const Case& c : cases) {
      Place place;
      place.offset = -99;
      const bool read = place_of(record("LDD", MODE_MEMORY, c.text), place);
      EXPECT_EQ(read, c.is_place) << c.text;
      if (!read) {
        EXPECT_EQ(place.offset, -99) << c.text;  // left as it was
        continue;
      }
      EXPECT_EQ(place.kind, 'M') << c.text;
      EXPECT_EQ(place.base, intern_name(c.base)) << c.text;
      EXPECT_EQ(place.offset, c.offset) << c.text;
    }
  }
}

// Immediates likewise: a label and its offset (wrapped to 16 bits) or a
// number, read the same again.
TEST(Contents, ImmediatesReadAgainAreTheSame) {
  struct Case {
    const char* text;
    bool read;
    bool number;
    const char* label;
    int constant;
  };
  const Case cases[] = {
      {"ARR+4", true, false, "ARR", 4}, {"ARR-1", true, false, "ARR", 0xFFFF},
      {"ARR", true, false, "ARR", 0},   {"65537", true, true, "", 1},
      {"5", true, true, "", 5},         {"ARR+", false, false, "", 0},
      {"x y", false, false, "", 0},
  };
  for (int round = 0; round < 2; ++round) {
    for (const Case& c : cases) {
      bool number = false;
      int token = -7;
      int constant = -7;
      EXPECT_EQ(parse_immediate(c.text, number, token, constant), c.read) << c.text;
      if (!c.read) continue;
      EXPECT_EQ(number, c.number) << c.text;
      EXPECT_EQ(token, c.number ? -1 : intern_name(c.label)) << c.text;
      EXPECT_EQ(constant, c.constant) << c.text;
    }
  }
}

}  // namespace
}  // namespace tav
