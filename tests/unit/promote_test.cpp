// A variable kept in D across a loop, counters counted down to zero, and
// words stepped by one through X: each case shows the instructions before
// and after. Lists are written one instruction per line; "LL3:" defines a
// label, "n,X" / "n,Y" go through the index registers, "n,F" is a frame slot
// (X in a routine) and "#n,F" its offset.
#include <gtest/gtest.h>

#include <string>

#include "backend/counters.h"
#include "backend/peephole.h"
#include "backend/promote.h"
#include "backend/step_rules.h"
#include "list_notation.h"

namespace tav {
namespace {

using list_notation::list_text;
using list_notation::parse_list;

std::string promoted(const std::string& before, bool globals, bool routine) {
  InsnList list = parse_list(before);
  promote_loop_variables(list, globals, routine);
  return list_text(list);
}

struct Case {
  const char* what;
  const char* before;
  const char* after;
};

// A CRC bit loop as the counter rules leave it: Y counts down, CRC is
// loaded into D and tested for its sign.
const char* const CRC_LOOP =
    "LDD C\nSTD CRC\nLDD #0\nLDY #8\nLL1:\nLDD CRC\nBPL LL2\nASLD\nEORA #16\nEORB #33\n"
    "STD CRC\nBRA LL3\nLL2:\nASLD\nSTD CRC\nLL3:\nDEY\nBNE LL1\nLDY #8\nSTY K\n";

const Case HELD_CASES[] = {
    {"the CRC loop: D holds it throughout, one store after the loop", CRC_LOOP,
     "LDD C\nLDY #8\nLL1:\nTSTA\nBPL LL2\nASLD\nEORA #16\nEORB #33\nBRA LL3\nLL2:\nASLD\n"
     "LL3:\nDEY\nBNE LL1\nSTD CRC\nLDY #8\nSTY K\n"},
    {"a while loop entered at its test: loaded before the entry jump",
     "LDD #5\nSTD I\nLDX #0\nBRA LL2\nLL1:\nLDD V\nASLD\nSTD V\nINX\nLL2:\nCPX #8\nBLO LL1\nSTX K\n",
     "LDD #5\nSTD I\nLDX #0\nLDD V\nBRA LL2\nLL1:\nASLD\nINX\nLL2:\nCPX #8\nBLO LL1\nSTD V\n"
     "STX K\n"},
    {"a byte in B, the repeat loop's compare setting the flags again",
     "LDD I\nLL1:\nLDAB B\nADDB #255\nSTAB B\nCMPB #2\nBHI LL1\nLDD J\n",
     "LDD I\nLDAB B\nLL1:\nADDB #255\nCMPB #2\nBHI LL1\nSTAB B\nLDD J\n"},
    {"a branch on the zero flag after the store: the store stays (SUBD #0 in its place would "
     "cost a byte)",
     "LDY #0\nLL1:\nLDD V\nADDD #7\nSTD V\nBEQ LL2\nINY\nLL2:\nCPY #3\nBLO LL1\nLDD J\n",
     "LDY #0\nLDD V\nLL1:\nADDD #7\nSTD V\nBEQ LL2\nINY\nLL2:\nCPY #3\nBLO LL1\nLDD J\n"},
    {"two stores, a branch on the zero flag after one: SUBD #0 keeps it",
     "LDY #0\nLL1:\nLDD V\nADDD #7\nSTD V\nBEQ LL2\nLSRD\nSTD V\nLL2:\nINY\nCPY #3\nBLO LL1\n"
     "LDD J\n",
     "LDY #0\nLDD V\nLL1:\nADDD #7\nSUBD #0\nBEQ LL2\nLSRD\nLL2:\nINY\nCPY #3\nBLO LL1\n"
     "STD V\nLDD J\n"},
    {"a second way out from the middle of the loop: the load goes, the store stays",
     "LDY #0\nLL1:\nLDD V\nASLD\nSTD V\nBMI LL9\nINY\nCPY #4\nBLO LL1\nLL9:\nLDD J\n",
     "LDY #0\nLDD V\nLL1:\nASLD\nSTD V\nBMI LL9\nINY\nCPY #4\nBLO LL1\nLL9:\nLDD J\n"},
    {"a port read in the loop (its memory might be the variable's): the loads go, the stores stay",
     "LDY #0\nLL1:\nLDD V\nASLD\nSTD V\nTST 4096\nINY\nCPY #3\nBLO LL1\nLDD J\n",
     "LDY #0\nLDD V\nLL1:\nASLD\nSTD V\nTST 4096\nINY\nCPY #3\nBLO LL1\nLDD J\n"},
};

TEST(LoopVariables, HeldInD) {
  for (const Case& c : HELD_CASES) EXPECT_EQ(promoted(c.before, true, false), c.after) << c.what;
}

TEST(LoopVariables, LocalsOfARoutine) {
  const std::string loop =
      "LDD 6,F\nLDY #0\nLL1:\nLDD -2,F\nASLD\nSTD -2,F\nINY\nCPY #4\nBLO LL1\nLDD -4,F\n";
  // a local is held even where globals may not be
  EXPECT_EQ(promoted(loop, false, true),
            "LDD 6,F\nLDY #0\nLDD -2,F\nLL1:\nASLD\nINY\nCPY #4\nBLO LL1\nSTD -2,F\nLDD -4,F\n");
  // a frame address taken somewhere: the slot may be reached through it
  const std::string taken = "LDD #-8,F\nSTD BX\n" + loop;
  EXPECT_EQ(promoted(taken, false, true), list_text(parse_list(taken)));
  // a global in a routine (or with interrupt routines) stays in memory
  const std::string global =
      "LDY #0\nLL1:\nLDD V\nASLD\nSTD V\nINY\nCPY #4\nBLO LL1\nLDD J\n";
  EXPECT_EQ(promoted(global, false, true), global);
}

TEST(LoopVariables, LeftAlone) {
  const std::string body_before = "LDY #0\nLL1:\nLDD V\nASLD\nSTD V\n";
  const std::string body_after = "INY\nCPY #4\nBLO LL1\nLDD J\n";
  const Case kept[] = {
      {"a call may read it", "JSR ZP\n", ""},
      {"raw text (an _asm line)", "RAW NOP\n", ""},
      {"a store through an address that may land on it", "STAB 0,X\n", ""},
      {"a store to a numeric address", "STAB 8192\n", ""},
      {"its address taken", "LDD #V\nSTD BX\n", ""},
      {"another read of it", "ADDD V\nSTD T\n", ""},
      {"a byte of it", "LDAB V+1\nSTAB T\n", ""},
      {"D changed before the next round", "LDD J\nSTD T\n", ""},
  };
  for (const Case& c : kept) {
    const std::string before = body_before + c.before + body_after;
    EXPECT_EQ(promoted(before, true, false), list_text(parse_list(before))) << c.what;
  }
  // D read where the loop is entered: no load may go there
  const std::string live = "LDD J\nLDY #0\nBRA LL2\nLL1:\nLDD V\nASLD\nSTD V\nINY\nLL2:\n"
                           "STD T\nCPY #4\nBLO LL1\nLDD J\n";
  EXPECT_EQ(promoted(live, true, false), live);
  // a label of the loop named from outside it
  const std::string named = "BEQ LL1\n" + body_before + body_after;
  EXPECT_EQ(promoted(named, true, false), named);
  // the loop left from its middle to a label that other code names too
  const std::string exits = "BEQ LL9\nLDY #0\nLL1:\nLDD V\nASLD\nSTD V\nBMI LL9\nINY\nCPY #4\n"
                            "BLO LL1\nLL9:\nLDD V\nSTD T\n";
  EXPECT_EQ(promoted(exits, true, false), exits);
}

std::string counted_down(const std::string& before) {
  InsnList list = parse_list(before);
  count_loops_down(list, true);
  return list_text(list);
}

const Case DOWN_CASES[] = {
    {"a while loop from 0 to 8: its first test passes, the entry jump goes",
     "LDD #0\nSTD K\nLDY #0\nBRA LL2\nLL1:\nLDD C\nASLD\nSTD C\nINY\nLL3:\nLL2:\nCPY #8\n"
     "BLO LL1\nSTY K\n",
     "LDD #0\nLDY #8\nLL1:\nLDD C\nASLD\nSTD C\nDEY\nLL3:\nLL2:\nBNE LL1\nLDY #8\nSTY K\n"},
    {"a repeat loop from 1 while below 5: four rounds, 5 after it",
     "LDX #1\nLL1:\nLDD C\nSTD T\nINX\nLL3:\nCPX #5\nBLO LL1\nSTX K\n",
     "LDX #4\nLL1:\nLDD C\nSTD T\nDEX\nLL3:\nBNE LL1\nLDX #5\nSTX K\n"},
    {"k <= 8 from 1: eight rounds, 9 after it",
     "LDY #1\nBRA LL2\nLL1:\nINY\nLL2:\nCPY #8\nBLS LL1\nSTY K\n",
     "LDY #8\nLL1:\nDEY\nLL2:\nBNE LL1\nLDY #9\nSTY K\n"},
    {"a signed count from -3 to 2", "LDY #65533\nBRA LL2\nLL1:\nINY\nLL2:\nCPY #2\nBLT LL1\nSTY 2,F\n",
     "LDY #5\nLL1:\nDEY\nLL2:\nBNE LL1\nLDY #2\nSTY 2,F\n"},
};

TEST(CountDown, TripsKnown) {
  for (const Case& c : DOWN_CASES) EXPECT_EQ(counted_down(c.before), c.after) << c.what;
}

TEST(CountDown, FirstStoreOfAGlobalKeptWhereOthersMayReadIt) {
  InsnList list = parse_list("LDD #0\nSTD K\nLDY #0\nBRA LL2\nLL1:\nINY\nLL2:\nCPY #8\nBLO LL1\nSTY K\n");
  count_loops_down(list, false);
  EXPECT_EQ(list_text(list), "LDD #0\nSTD K\nLDY #8\nLL1:\nDEY\nLL2:\nBNE LL1\nLDY #8\nSTY K\n");
}

TEST(CountDown, LeftCountingUp) {
  const std::string kept[] = {
      // a while loop that runs no round
      "LDY #5\nBRA LL2\nLL1:\nINY\nLL2:\nCPY #3\nBLO LL1\nSTY K\n",
      // a limit that is no constant
      "LDY #0\nBRA LL2\nLL1:\nINY\nLL2:\nCPY N\nBLO LL1\nSTY K\n",
      // a step on one path only
      "LDY #0\nBRA LL2\nLL1:\nLDD C\nBEQ LL3\nINY\nLL3:\nLL2:\nCPY #8\nBLO LL1\nSTY K\n",
      // the count read in the loop (an address in Y)
      "LDY #0\nBRA LL2\nLL1:\nLDD 0,Y\nSTD T\nINY\nLL2:\nCPY #8\nBLO LL1\nSTY K\n",
      // a label between the loop and the store that other code names
      "BEQ LL4\nLDY #0\nBRA LL2\nLL1:\nINY\nLL2:\nCPY #8\nBLO LL1\nLL4:\nSTY K\n",
      // k <= 65535 never ends
      "LDY #0\nBRA LL2\nLL1:\nINY\nLL2:\nCPY #65535\nBLS LL1\nSTY K\n",
  };
  for (const std::string& before : kept) EXPECT_EQ(counted_down(before), before);
}

std::string stepped(const std::string& before) {
  InsnList list = parse_list(before);
  use_x_for_addresses(true);
  word_step_in_x(list, 0);
  use_x_for_addresses(false);
  return list_text(list);
}

TEST(WordStep, ThroughX) {
  const Case cases[] = {
      {"m := m - 1, B loaded next", "LDD N\nADDD #65535\nSTD N\nLDAB S\nBNE LL1\nLL1:\n",
       "LDX N\nDEX\nSTX N\nLDAB S\nBNE LL1\nLL1:\n"},
      {"m := m + 1, the flags of the store read", "LDD N\nADDD #1\nSTD N\nBNE LL1\nLL1:\nLDD J\n",
       "LDX N\nINX\nSTX N\nBNE LL1\nLL1:\nLDD J\n"},
      {"SUBD #1", "LDD N\nSUBD #1\nSTD N\nLDD J\n", "LDX N\nDEX\nSTX N\nLDD J\n"},
      {"reloaded only for the test: the reload goes too", "LDD N\nADDD #65535\nSTD N\nLDD N\nBNE LL1\nLL1:\n",
       "LDX N\nDEX\nSTX N\nBNE LL1\nLL1:\n"},
  };
  for (const Case& c : cases) EXPECT_EQ(stepped(c.before), c.after) << c.what;
  const std::string kept[] = {
      "LDD N\nADDD #65535\nSTD N\nLDD 0,X\n",           // X read next
      "LDD N\nADDD #65535\nSTD N\nSTD M\n",             // D's new value read
      "LDD N\nADDD #65535\nSTD N\nBHS LL1\nLL1:\n",    // the carry read
      "LDD N\nADDD #65535\nSTD N\nLDD N\nSTD M\n",          // reloaded, D read
      "LDD N\nADDD #65535\nSTD N\nLDD N\nBHS LL1\nLL1:\n",  // reloaded, the carry read
      "BEQ LL2\nLDD N\nADDD #65535\nSTD N\nLL2:\nLDD N\nBNE LL1\nLL1:\n",  // another path to the reload
      "LDD 4096\nADDD #1\nSTD 4096\nLDD J\n",           // a port
      "LDD N\nADDD #2\nSTD N\nLDD J\n",                 // not a step by one
  };
  for (const std::string& before : kept) EXPECT_EQ(stepped(before), before);
}

}  // namespace
}  // namespace tav
