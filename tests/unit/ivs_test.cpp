// Loop indexes replaced by the address compare, and the dead-store rule:
// each case shows a list as the loop address pass leaves it, before and
// after. Lists are written one instruction per line; "LL3:" defines a
// label, "n,X" / "n,Y" go through the index registers, "n,F" is a frame
// slot (X in a routine). The globals: A word [0..32] (66 bytes), B byte
// [0..200], W word [0..8]; LIMIT is a constant 200.
#include <gtest/gtest.h>

#include <string>

#include "backend/ivs.h"
#include "backend/storage_sizes.h"
#include "list_notation.h"

namespace tav {
namespace {

using list_notation::list_text;
using list_notation::parse_list;

void note_storage() {
  reset_storage_sizes();
  note_globals_start(0x2000);  // a program at the default origin: 4096 is a port
  note_global_storage("A", 66);
  note_global_storage("B", 201);
  note_global_storage("W", 18);
}

std::string rewritten(const std::string& before, bool main_program) {
  note_storage();
  InsnList list = parse_list(before);
  eliminate_induction_variables(list, main_program, main_program);
  return list_text(list);
}

struct IvCase {
  const char* what;
  bool main_program;
  const char* before;
  const char* after;  // nullptr: unchanged
};

// The while loop of the selector: the entry jumps to the test at the bottom.
#define WORD_WALK(START, STEP, TEST, BRANCH)                                        \
  "LDD #" START "\nSTD I\nLDD I\nASLD\nADDD #A\nXGDX\nBRA LL1\nLL3:\nLDD 0,X\n"     \
  "STD 4096\n" STEP "LL1:\nLDD I\n" TEST "\n" BRANCH " LL3\nLL2:\nLDD #0\nSTD 4096\n"
#define INC_I "INC I+1\nBNE LL4\nINC I\nLL4:\nINX\nINX\n"

const IvCase IV_CASES[] = {
    {"i < 32 over A[0..32]: the test on X, 32 stored after the loop, the entry into the body",
     true, WORD_WALK("0", INC_I, "SUBD #32", "BLO"),
     "LDX #A\nLL3:\nLDD 0,X\nSTD 4096\nLL4:\nINX\nINX\nLL1:\nCPX #A+64\nBLO LL3\nLDD #32\nSTD I\n"
     "LL2:\nLDD #0\nSTD 4096\n"},
    {"i <= 31: the last value 32 is still an element", true,
     WORD_WALK("0", INC_I, "SUBD #31", "BLS"),
     "LDX #A\nLL3:\nLDD 0,X\nSTD 4096\nLL4:\nINX\nINX\nLL1:\nCPX #A+62\nBLS LL3\nLDD #32\nSTD I\n"
     "LL2:\nLDD #0\nSTD 4096\n"},
    {"i <= 32: i ends at 33, past the array: kept", true, WORD_WALK("0", INC_I, "SUBD #32", "BLS"),
     nullptr},
    {"a signed test: the unsigned branch of the same order", true,
     WORD_WALK("2", INC_I, "SUBD #10", "BLT"),
     "LDX #A+4\nLL3:\nLDD 0,X\nSTD 4096\nLL4:\nINX\nINX\nLL1:\nCPX #A+20\nBLO LL3\nLDD #10\nSTD I\n"
     "LL2:\nLDD #0\nSTD 4096\n"},
    {"step 2 over an odd bound: 0, 2, .. 32 stay elements, i ends at 32", true,
     WORD_WALK("0", "LDD I\nADDD #2\nSTD I\nINX\nINX\nINX\nINX\n", "SUBD #31", "BLO"),
     "LDX #A\nLL3:\nLDD 0,X\nSTD 4096\nINX\nINX\nINX\nINX\nLL1:\nCPX #A+62\nBLO LL3\nLDD #32\n"
     "STD I\nLL2:\nLDD #0\nSTD 4096\n"},
    {"step 2 from 1 over an odd bound: i would reach 33", true,
     WORD_WALK("1", "LDD I\nADDD #2\nSTD I\nINX\nINX\nINX\nINX\n", "SUBD #32", "BLO"), nullptr},
    {"i <> 32 by 2 from 1: never equal, the index runs off the array", true,
     WORD_WALK("1", "LDD I\nADDD #2\nSTD I\nINX\nINX\nINX\nINX\n", "SUBD #32", "BNE"), nullptr},
    {"not entered: the start already fails the test, the entry jump stays", true,
     WORD_WALK("20", INC_I, "SUBD #5", "BLO"),
     "LDX #A+40\nBRA LL1\nLL3:\nLDD 0,X\nSTD 4096\nLL4:\nINX\nINX\nLL1:\nCPX #A+10\nBLO LL3\n"
     "LDD #20\nSTD I\nLL2:\nLDD #0\nSTD 4096\n"},
    {"the index read as a value in the loop", true,
     "LDD #0\nSTD I\nLDD I\nASLD\nADDD #A\nXGDX\nBRA LL1\nLL3:\nLDAB I+1\nSTAB 4096\n" INC_I
     "LL1:\nLDD I\nSUBD #5\nBLO LL3\n",
     nullptr},
    {"a call in the loop", true,
     "LDD #0\nSTD I\nLDD I\nASLD\nADDD #A\nXGDX\nBRA LL1\nLL3:\nCLR 0,X\nJSR ZP\n" INC_I
     "LL1:\nLDD I\nSUBD #5\nBLO LL3\n",
     nullptr},
    {"a store through an address that is not an element's (a port)", true,
     "LDD #0\nSTD I\nLDD I\nASLD\nADDD #A\nXGDX\nBRA LL1\nLL3:\nLDD P\nXGDY\nCLR 0,Y\n" INC_I
     "LL1:\nLDD I\nSUBD #5\nBLO LL3\n",
     nullptr},
    {"the index changed on some path only", true,
     "LDD #0\nSTD I\nLDD I\nASLD\nADDD #A\nXGDX\nBRA LL1\nLL3:\nLDD 0,X\nBEQ LL4\n"
     "INC I+1\nBNE LL5\nINC I\nLL5:\nINX\nINX\nLL4:\nLL1:\nLDD I\nSUBD #5\nBLO LL3\n",
     nullptr},
    {"a label in the loop reached from outside", true,
     "BEQ LL4\nLDD #0\nSTD I\nLDD I\nASLD\nADDD #A\nXGDX\nBRA LL1\nLL3:\nLL4:\nCLR 0,X\n" INC_I
     "LL1:\nLDD I\nSUBD #5\nBLO LL3\n",
     nullptr},
    {"a start the list does not show", true,
     "LDD J\nSTD I\nLDD I\nASLD\nADDD #A\nXGDX\nBRA LL1\nLL3:\nCLR 0,X\n" INC_I
     "LL1:\nLDD I\nSUBD #5\nBLO LL3\n",
     nullptr},
    {"D read at the loop's head (what the test left there)", true,
     "LDD #0\nSTD I\nLDD I\nASLD\nADDD #A\nXGDX\nBRA LL1\nLL3:\nSTD 4096\n" INC_I
     "LL1:\nLDD I\nSUBD #5\nBLO LL3\n",
     nullptr},
    {"a repeat loop with a number bound over a byte array", true,
     "LDD #0\nSTD I\nLDD I\nADDD #B\nXGDX\nLL3:\nCLR 0,X\nINC I+1\nBNE LL4\nINC I\nLL4:\nINX\n"
     "LDD I\nSUBD #200\nBNE LL3\nLDD #1\nSTD 4096\n",
     "LDX #B\nLL3:\nCLR 0,X\nLL4:\nINX\nCPX #B+200\nBNE LL3\nLDD #200\nSTD I\nLDD #1\nSTD 4096\n"},
    // a constant still read from memory is one that the program may assign
    {"a bound in memory: kept", true,
     "LDD #0\nSTD I\nLDD I\nADDD #B\nXGDX\nLL3:\nCLR 0,X\nINC I+1\nBNE LL4\nINC I\nLL4:\nINX\n"
     "LDD I\nSUBD LIMIT\nBNE LL3\nLDD #1\nSTD 4096\n",
     nullptr},
    {"a byte index: its wrap back to the start goes with its step", true,
     "CLR K\nLDAB K\nCLRA\nADDD #B\nXGDX\nBRA LL1\nLL3:\nLDAB 0,X\nSTAB 4096\n"
     "INC K\nBNE LL10\nLDX #B-1\nLL10:\nINX\nLL1:\nLDAB K\nCMPB #20\nBLO LL3\nLDD #0\nSTD 4096\n",
     "LDX #B\nLL3:\nLDAB 0,X\nSTAB 4096\nLL10:\nINX\nLL1:\nCPX #B+20\nBLO LL3\nLDAB #20\nSTAB K\n"
     "LDD #0\nSTD 4096\n"},
    {"two arrays walked by the index in X and Y: the test on X", true,
     "LDD #0\nSTD I\nLDD I\nADDD #B\nXGDX\nLDD I\nASLD\nADDD #W\nXGDY\nBRA LL1\nLL3:\nLDAB 0,X\n"
     "CLRA\nSTD 0,Y\nINC I+1\nBNE LL4\nINC I\nLL4:\nINX\nINY\nINY\nLL1:\nLDD I\nSUBD #8\nBLO LL3\n",
     "LDX #B\nLDY #W\nLL3:\nLDAB 0,X\nCLRA\nSTD 0,Y\nLL4:\nINX\nINY\nINY\nLL1:\nCPX #B+8\nBLO LL3\n"
     "LDD #8\nSTD I\n"},
    {"a routine's local index, the address in Y", false,
     "LDD #0\nSTD -2,F\nLDD -2,F\nASLD\nADDD #W\nXGDY\nBRA LL1\nLL3:\nCLR 0,Y\n"
     "INC -1,F\nBNE LL4\nINC -2,F\nLL4:\nINY\nINY\nLL1:\nLDD -2,F\nSUBD #8\nBLO LL3\n",
     "LDY #W\nLL3:\nCLR 0,Y\nLL4:\nINY\nINY\nLL1:\nCPY #W+16\nBLO LL3\nLDD #8\nSTD -2,F\n"},
    {"a global index in a routine: kept (another routine may read it)", false,
     "LDD #0\nSTD I\nLDD I\nASLD\nADDD #W\nXGDY\nBRA LL1\nLL3:\nCLR 0,Y\n" INC_I
     "LL1:\nLDD I\nSUBD #8\nBLO LL3\n",
     nullptr},
    {"an array of another compilation: its size is not known", true,
     "LDD #0\nSTD I\nLDD I\nASLD\nADDD #U\nXGDX\nBRA LL1\nLL3:\nCLR 0,X\n" INC_I
     "LL1:\nLDD I\nSUBD #8\nBLO LL3\n",
     nullptr},
    {"two loops on one index: the first loop's final store is overwritten by the second's", true,
     "LDD #0\nSTD I\nLDD I\nASLD\nADDD #A\nXGDX\nBRA LL1\nLL3:\nCLR 0,X\n" INC_I
     "LL1:\nLDD I\nSUBD #8\nBLO LL3\nLL2:\nLDD #3\nSTD J\n"
     "LDD #0\nSTD I\nLDD I\nASLD\nADDD #A\nXGDX\nBRA LL5\nLL6:\nCLR 0,X\n"
     "INC I+1\nBNE LL7\nINC I\nLL7:\nINX\nINX\nLL5:\nLDD I\nSUBD #4\nBLO LL6\n",
     "LDX #A\nLL3:\nCLR 0,X\nLL4:\nINX\nINX\nLL1:\nCPX #A+16\nBLO LL3\nLL2:\nLDD #3\nSTD J\n"
     "LDX #A\nLL6:\nCLR 0,X\nLL7:\nINX\nINX\nLL5:\nCPX #A+8\nBLO LL6\nLDD #4\nSTD I\n"},
};

// Counters the counter pass holds in a register: the start store goes.
#define COUNTER_FROM(START, BODY, AFTER)                                                 \
  "LDD #" START "\nSTD K\nLDY #" START "\nBRA LL8\nLL10:\n" BODY                             \
  "INY\nLL8:\nCPY #8\nBLO LL10\nSTY K\n" AFTER
#define COUNTER_LOOP(BODY, AFTER) COUNTER_FROM("0", BODY, AFTER)
// From 9 the loop is entered at its test: the cases that keep the start store stay as they are.
#define KEPT_COUNTER_LOOP(BODY) COUNTER_FROM("9", BODY, "")
const IvCase COUNTER_CASES[] = {
    {"nothing in the loop reads K's memory: its start store and load go, the loop entered at "
     "its body (0 < 8)", true,
     COUNTER_LOOP("LDD C\nASLD\nSTD C\n", "LL9:\nLDD #1\nSTD 4096\n"),
     "LDY #0\nLL10:\nLDD C\nASLD\nSTD C\nINY\nLL8:\nCPY #8\nBLO LL10\nSTY K\nLL9:\n"
     "LDD #1\nSTD 4096\n"},
    {"D read after the loop: the load stays", true, COUNTER_LOOP("LDD C\n", "STD 4096\n"),
     "LDD #0\nLDY #0\nLL10:\nLDD C\nINY\nLL8:\nCPY #8\nBLO LL10\nSTY K\nSTD 4096\n"},
    {"a start that fails the test: the entry jump to the test stays", true,
     KEPT_COUNTER_LOOP("LDD C\n"),
     "LDY #9\nBRA LL8\nLL10:\nLDD C\nINY\nLL8:\nCPY #8\nBLO LL10\nSTY K\n"},
    {"K read in the loop", true, KEPT_COUNTER_LOOP("LDD K\nSTD 4096\n"), nullptr},
    {"a store through an address in the loop (it may be K's memory)", true,
     KEPT_COUNTER_LOOP("LDD P\nXGDX\nCLR 0,X\n"), nullptr},
    {"a call in the loop", true, KEPT_COUNTER_LOOP("JSR ZP\n"), nullptr},
    {"a global counter in a routine", false, COUNTER_LOOP("LDD C\n", ""), nullptr},
    // After a walk the index pass rewrites (the list shrinks and grows), the
    // counter loop is found where it stands now; after one it keeps, too.
    {"an index dropped before a counter loop: both rewritten", true,
     WORD_WALK("0", INC_I, "SUBD #32", "BLO") COUNTER_LOOP("LDD C\nASLD\nSTD C\n", "LL9:\n"),
     "LDX #A\nLL3:\nLDD 0,X\nSTD 4096\nLL4:\nINX\nINX\nLL1:\nCPX #A+64\nBLO LL3\nLDD #32\nSTD I\n"
     "LL2:\nLDD #0\nSTD 4096\nLDY #0\nLL10:\nLDD C\nASLD\nSTD C\nINY\nLL8:\nCPY #8\nBLO LL10\n"
     "STY K\nLL9:\n"},
    {"an index kept before a counter loop: the start store still goes", true,
     WORD_WALK("0", INC_I, "SUBD #32", "BLS") COUNTER_LOOP("LDD C\nASLD\nSTD C\n", "LL9:\n"),
     WORD_WALK("0", INC_I, "SUBD #32", "BLS")
     "LDY #0\nLL10:\nLDD C\nASLD\nSTD C\nINY\nLL8:\nCPY #8\nBLO LL10\nSTY K\nLL9:\n"},
};

TEST(InductionVariables, CounterStarts) {
  for (const IvCase& c : COUNTER_CASES) {
    const std::string after = c.after != nullptr ? c.after : c.before;
    EXPECT_EQ(rewritten(c.before, c.main_program), after) << c.what;
  }
}

TEST(InductionVariables, BeforeAndAfter) {
  for (const IvCase& c : IV_CASES) {
    const std::string after = c.after != nullptr ? c.after : c.before;
    EXPECT_EQ(rewritten(c.before, c.main_program), after) << c.what;
  }
}

}  // namespace
}  // namespace tav
