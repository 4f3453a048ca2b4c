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

}  // namespace
}  // namespace tav
