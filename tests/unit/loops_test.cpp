// Element addresses kept in an index register across loops: each case shows
// a loop's instructions before and after. Lists are written one instruction
// per line; "LL3:" defines a label, "n,X" / "n,Y" go through the index
// registers, "n,F" is a frame slot (X in a routine) and "#n,F" its offset.
#include <gtest/gtest.h>

#include <string>

#include "backend/loops.h"
#include "backend/storage_sizes.h"
#include "list_notation.h"

namespace tav {
namespace {

using list_notation::list_text;
using list_notation::parse_list;

std::string reduced(const std::string& before, bool main_program) {
  note_globals_start(0x2000);  // a program at the default origin: 4096 is a port
  InsnList list = parse_list(before);
  begin_list_labels(99);  // the labels the rewrite adds: 100 on
  reduce_loop_addresses(list, main_program);
  return list_text(list);
}

struct LoopCase {
  const char* what;
  bool main_program;
  const char* before;
  const char* after;
};

// The selector's while loop: the entry jumps to the condition at the bottom.
const LoopCase LOOP_CASES[] = {
    {"a byte array walked up, the word increment stepping X", true,
     "BRA LL1\nLL3:\nLDD I\nADDD #FLAGS\nXGDX\nLDAB #1\nSTAB 0,X\n"
     "INC I+1\nBNE LL4\nINC I\nLL4:\nLL1:\nLDD I\nSUBD LIMIT\nBLO LL3\nLL2:\nRTS\n",
     "LDD I\nADDD #FLAGS\nXGDX\nBRA LL1\nLL3:\nLDAB #1\nSTAB 0,X\n"
     "INC I+1\nBNE LL4\nINC I\nLL4:\nINX\nLL1:\nLDD I\nSUBD LIMIT\nBLO LL3\nLL2:\nRTS\n"},
    {"words at i + 1 and i: one address, offsets 2 and 0, stepped twice", true,
     "BRA LL1\nLL3:\nLDD I\nASLD\nADDD #A+2\nXGDX\nLDD 0,X\nSTD T\n"
     "LDD I\nASLD\nADDD #A\nXGDX\nLDD T\nSTD 0,X\n"
     "LDD I\nADDD #1\nSTD I\nLL1:\nLDD I\nSUBD #7\nBLO LL3\nRTS\n",
     "LDD I\nASLD\nADDD #A\nXGDX\nBRA LL1\nLL3:\nLDD 2,X\nSTD T\nLDD T\nSTD 0,X\n"
     "LDD I\nADDD #1\nSTD I\nINX\nINX\nLL1:\nLDD I\nSUBD #7\nBLO LL3\nRTS\n"},
    {"j - 1 and j on some paths, the second address in Y moved to X, j stepped down", true,
     "BRA LL8\nLL10:\nLDD J\nBNE LL11\nBRA LL12\nLL11:\n"
     "LDD J\nASLD\nADDD #A-2\nXGDX\nLDD 0,X\nSUBD KEY\nBLS LL13\n"
     "LDD J\nASLD\nADDD #A\nXGDX\nLDD J\nASLD\nADDD #A-2\nXGDY\nLDD 0,Y\nSTD 0,X\n"
     "LDD J\nADDD #65535\nSTD J\nBRA LL14\nLL13:\nLL14:\nLL12:\nLL8:\nLDD M\nSUBD #1\nBEQ LL10\n"
     "RTS\n",
     "LDD J\nASLD\nADDD #A-2\nXGDX\nBRA LL8\nLL10:\nLDD J\nBNE LL11\nBRA LL12\nLL11:\n"
     "LDD 0,X\nSUBD KEY\nBLS LL13\nLDD 0,X\nSTD 2,X\n"
     "LDD J\nADDD #65535\nSTD J\nDEX\nDEX\nBRA LL14\nLL13:\nLL14:\nLL12:\nLL8:\nLDD M\nSUBD #1\n"
     "BEQ LL10\nRTS\n"},
    {"a routine: a frame index, the address in Y", false,
     "BRA LL1\nLL3:\nLDD -2,F\nADDD #BUF\nXGDY\nLDAB 0,Y\nADDB -3,F\nSTAB -3,F\n"
     "INC -1,F\nBNE LL4\nINC -2,F\nLL4:\nLL1:\nLDD -2,F\nSUBD 6,F\nBLO LL3\nRTS\n",
     "LDD -2,F\nADDD #BUF\nXGDY\nBRA LL1\nLL3:\nLDAB 0,Y\nADDB -3,F\nSTAB -3,F\n"
     "INC -1,F\nBNE LL4\nINC -2,F\nLL4:\nINY\nLL1:\nLDD -2,F\nSUBD 6,F\nBLO LL3\nRTS\n"},
    {"a routine's local array: its address from X and BP", false,
     "BRA LL1\nLL3:\nLDD -2,F\nADDD #-12,F\nSTX BP\nADDD BP\nXGDY\nCLR 0,Y\n"
     "LDD -2,F\nADDD #-12,F\nSTX BP\nADDD BP\nXGDY\nCLR 1,Y\n"
     "INC -1,F\nBNE LL4\nINC -2,F\nLL4:\nLL1:\nLDD -2,F\nSUBD #5\nBLO LL3\nRTS\n",
     "LDD -2,F\nADDD #-12,F\nSTX BP\nADDD BP\nXGDY\nBRA LL1\nLL3:\nCLR 0,Y\nCLR 1,Y\n"
     "INC -1,F\nBNE LL4\nINC -2,F\nLL4:\nINY\nLL1:\nLDD -2,F\nSUBD #5\nBLO LL3\nRTS\n"},
    {"a byte index: X back to the start where INC wraps it to 0", true,
     "BRA LL1\nLL3:\nLDAB K\nCLRA\nADDD #A\nXGDX\nLDAB 0,X\nSTAB 4096\n"
     "LDAB K\nCLRA\nADDD #A+1\nXGDX\nLDAB 0,X\nSTAB 4096\n"
     "INC K\nLL1:\nLDAB K\nCMPB #6\nBLO LL3\nRTS\n",
     "LDAB K\nCLRA\nADDD #A\nXGDX\nBRA LL1\nLL3:\nLDAB 0,X\nSTAB 4096\nLDAB 1,X\nSTAB 4096\n"
     "INC K\nBNE LL100\nLDX #A-1\nLL100:\nINX\nLL1:\nLDAB K\nCMPB #6\nBLO LL3\nRTS\n"},
    {"a byte index stepped down: recomputed (DEC tells no wrap)", true,
     "BRA LL1\nLL3:\nLDAB K\nCLRA\nASLD\nADDD #W\nXGDX\nLDD 0,X\nSTD 4096\n"
     "LDAB K\nCLRA\nASLD\nADDD #W+2\nXGDX\nLDD 0,X\nSTD 4096\n"
     "DEC K\nLL1:\nLDAB K\nCMPB #6\nBLO LL3\nRTS\n",
     "LDAB K\nCLRA\nASLD\nADDD #W\nXGDX\nBRA LL1\nLL3:\nLDD 0,X\nSTD 4096\nLDD 2,X\nSTD 4096\n"
     "DEC K\nLDAB K\nCLRA\nASLD\nADDD #W\nXGDX\nLL1:\nLDAB K\nCMPB #6\nBLO LL3\nRTS\n"},
    {"the index assigned another value: the address recomputed from it", true,
     "LL5:\nLDD I\nADDD #A\nXGDX\nLDAB 0,X\nSTAB 4096\nLDD I\nADDD #A+1\nXGDX\nCLR 0,X\n"
     "LDD I\nASLD\nSTD I\nSUBD #100\nBLO LL5\nRTS\n",
     "LDD I\nADDD #A\nXGDX\nLL5:\nLDAB 0,X\nSTAB 4096\nCLR 1,X\n"
     "LDD I\nASLD\nSTD I\nPSHB\nPSHA\nLDD I\nADDD #A\nXGDX\nPULA\nPULB\nSUBD #100\nBLO LL5\nRTS\n"},
    {"a call: the address recomputed after it and its arguments", true,
     "BRA LL1\nLL3:\nLDD I\nADDD #A\nXGDX\nLDAB 0,X\nSTAB 4096\nLDD I\nADDD #A\nXGDX\nCLR 0,X\n"
     "LDD I\nPSHB\nPSHA\nJSR ZP\nINS\nINS\n"
     "LDD I\nADDD #A\nXGDX\nINC 0,X\nINC I+1\nBNE LL4\nINC I\nLL4:\nLL1:\nLDD I\nSUBD #5\nBLO LL3\n"
     "RTS\n",
     "LDD I\nADDD #A\nXGDX\nBRA LL1\nLL3:\nLDAB 0,X\nSTAB 4096\nCLR 0,X\n"
     "LDD I\nPSHB\nPSHA\nJSR ZP\nINS\nINS\nLDD I\nADDD #A\nXGDX\n"
     "INC 0,X\nINC I+1\nBNE LL4\nINC I\nLL4:\nINX\nLL1:\nLDD I\nSUBD #5\nBLO LL3\nRTS\n"},
    {"IDIV keeps X between PSHX and PULX", true,
     "BRA LL1\nLL3:\nLDD I\nADDD #A\nXGDX\nLDAB 0,X\nCLRA\nPSHX\nLDX #10\nIDIV\nXGDX\nPULX\n"
     "STAB 0,X\nINC I+1\nBNE LL4\nINC I\nLL4:\nLL1:\nLDD I\nSUBD #5\nBLO LL3\nRTS\n",
     "LDD I\nADDD #A\nXGDX\nBRA LL1\nLL3:\nLDAB 0,X\nCLRA\nPSHX\nLDX #10\nIDIV\nXGDX\nPULX\n"
     "STAB 0,X\nINC I+1\nBNE LL4\nINC I\nLL4:\nINX\nLL1:\nLDD I\nSUBD #5\nBLO LL3\nRTS\n"},
};

// Loops that stay as they are.
const LoopCase KEPT_CASES[] = {
    {"an address computed before a call and used after it (the callee may change i)", true,
     "BRA LL1\nLL3:\nLDD I\nADDD #A\nXGDX\nCLR 0,X\nLDD I\nADDD #A\nXGDX\nJSR ZF\nLDAB AL\n"
     "STAB 0,X\nINC I+1\nBNE LL4\nINC I\nLL4:\nLL1:\nLDD I\nSUBD #5\nBLO LL3\nRTS\n",
     nullptr},
    {"a store through a computed port address (it may be i's memory)", true,
     "BRA LL1\nLL3:\nLDD I\nADDD #A\nXGDX\nCLR 0,X\nLDD I\nADDD #A\nXGDX\nCLR 1,X\n"
     "LDD P\nXGDY\nCLR 0,Y\nINC I+1\nBNE LL4\nINC I\nLL4:\nLL1:\nLDD I\nSUBD #5\nBLO LL3\nRTS\n",
     nullptr},
    {"raw text in the body", true,
     "BRA LL1\nLL3:\nLDD I\nADDD #A\nXGDX\nCLR 0,X\nLDD I\nADDD #A\nXGDX\nCLR 1,X\nRAW NOP\n"
     "INC I+1\nBNE LL4\nINC I\nLL4:\nLL1:\nLDD I\nSUBD #5\nBLO LL3\nRTS\n",
     nullptr},
    {"another path into the body", true,
     "LDD Q\nBNE LL4\nBRA LL1\nLL3:\nLDD I\nADDD #A\nXGDX\nCLR 0,X\nLDD I\nADDD #A\nXGDX\n"
     "CLR 1,X\nLL4:\nINC I+1\nBNE LL6\nINC I\nLL6:\nLL1:\nLDD I\nSUBD #5\nBLO LL3\nRTS\n",
     nullptr},
    {"X and Y changed by other addresses outside a PSHX / PULX pair", true,
     "BRA LL1\nLL3:\nLDD I\nADDD #A\nXGDX\nCLR 0,X\nLDD I\nADDD #A\nXGDX\nCLR 1,X\n"
     "LDD P\nXGDX\nLDAB 0,X\nLDD Q\nXGDY\nLDAB 0,Y\n"
     "INC I+1\nBNE LL4\nINC I\nLL4:\nLL1:\nLDD I\nSUBD #5\nBLO LL3\nRTS\n",
     nullptr},
    {"a routine: Y set to a port's address", false,
     "BRA LL1\nLL3:\nLDD I\nADDD #A\nXGDY\nCLR 0,Y\nLDD I\nADDD #A\nXGDY\nCLR 1,Y\n"
     "LDD P\nXGDY\nLDAB 0,Y\nINC I+1\nBNE LL4\nINC I\nLL4:\nLL1:\n"
     "LDD I\nSUBD #5\nBLO LL3\nRTS\n",
     nullptr},
    {"a routine: Y kept around an inner address, but a call between", false,
     "BRA LL1\nLL3:\nLDD -2,F\nADDD #A\nXGDY\nPSHY\nJSR ZF\nPULY\nLDAB AL\nSTAB 0,Y\n"
     "INC -1,F\nBNE LL4\nINC -2,F\nLL4:\nLL1:\nLDD -2,F\nSUBD #5\nBLO LL3\nRTS\n",
     nullptr},
    {"the step followed by a branch on its flags", true,
     "LL3:\nLDD I\nADDD #A\nXGDX\nCLR 0,X\nLDD I\nADDD #A\nXGDX\nCLR 1,X\n"
     "LDD I\nADDD #1\nSTD I\nBNE LL3\nRTS\n",
     nullptr},
    {"one computation and a recomputation after each step", true,
     "BRA LL1\nLL3:\nLDD I\nADDD #A\nXGDX\nCLR 0,X\nLDD I\nADDD #37\nSTD I\nLL1:\n"
     "LDD I\nSUBD #500\nBLO LL3\nRTS\n",
     nullptr},
};

TEST(Loops, AddressesKeptAcrossTheLoop) {
  for (const LoopCase& c : LOOP_CASES) {
    EXPECT_EQ(reduced(c.before, c.main_program), c.after) << c.what;
  }
}

TEST(Loops, LoopsThatStayAsTheyAre) {
  for (const LoopCase& c : KEPT_CASES) {
    const std::string before = list_text(parse_list(c.before));
    EXPECT_EQ(reduced(c.before, c.main_program), before) << c.what;
  }
}

// An address used after a join inside its statement (a boolean value): the
// contents of both paths are followed to the label.
TEST(Loops, AddressesFollowedThroughJoinsInAStatement) {
  const char* before =
      "BRA LL1\nLL3:\nLDD K\nADDD #F\nXGDX\nLDAB G\nCMPB #0\nBHI LL4\nCLRB\nBRA LL5\n"
      "LL4:\nLDAB #255\nLL5:\nSTAB 0,X\nLDD K\nADDD #F+1\nXGDY\nLDAB 0,Y\nSTAB 4096\n"
      "INC K+1\nBNE LL6\nINC K\nLL6:\nLL1:\nLDD K\nSUBD #1\nBLT LL3\nRTS\n";
  const char* after =
      "LDD K\nADDD #F\nXGDX\nBRA LL1\nLL3:\nLDAB G\nCMPB #0\nBHI LL4\nCLRB\nBRA LL5\n"
      "LL4:\nLDAB #255\nLL5:\nSTAB 0,X\nLDAB 1,X\nSTAB 4096\n"
      "INC K+1\nBNE LL6\nINC K\nLL6:\nINX\nLL1:\nLDD K\nSUBD #1\nBLT LL3\nRTS\n";
  EXPECT_EQ(reduced(before, true), after);
}

// The address an inner loop was given stays when the outer loop is
// rewritten; the outer loop takes the other register for its own index.
TEST(Loops, AnInnerLoopsAddressStays) {
  const char* before =
      "BRA LL5\nLL7:\nLDD I\nASLD\nADDD #A\nXGDX\nLDD 0,X\nSTD KEY\nLDD I\nSTD J\n"
      "BRA LL8\nLL10:\nLDD J\nASLD\nADDD #A-2\nXGDX\nLDD 0,X\nSTD 2,X\n"
      "LDD J\nASLD\nADDD #A-2\nXGDX\nCLR 1,X\n"
      "LDD J\nADDD #65535\nSTD J\nLL8:\nLDD J\nBNE LL10\n"
      "LDD J\nASLD\nADDD #A\nXGDX\nLDD KEY\nSTD 0,X\n"
      "INC I+1\nBNE LL15\nINC I\nLL15:\nLL5:\nLDD I\nSUBD N\nBLO LL7\nRTS\n";
  const char* after =
      "LDD I\nASLD\nADDD #A\nXGDY\nBRA LL5\nLL7:\nLDD 0,Y\nSTD KEY\nLDD I\nSTD J\n"
      "LDD J\nASLD\nADDD #A-2\nXGDX\nBRA LL8\nLL10:\nLDD 0,X\nSTD 2,X\nCLR 1,X\n"
      "LDD J\nADDD #65535\nSTD J\nDEX\nDEX\nLL8:\nLDD J\nBNE LL10\n"
      "LDD J\nASLD\nADDD #A\nXGDX\nLDD KEY\nSTD 0,X\n"
      "INC I+1\nBNE LL15\nINC I\nLL15:\nINY\nINY\nLL5:\nLDD I\nSUBD N\nBLO LL7\nRTS\n";
  EXPECT_EQ(reduced(before, true), after);
}

// Two indexes in one loop of the main program: Y for the one used most,
// which does not change in the loop, then (in the next round) X for the other.
TEST(Loops, BothRegistersInOneLoop) {
  const char* before =
      "BRA LL1\nLL3:\nLDD I\nASLD\nADDD #W\nXGDX\nLDD 0,X\nSTD T\n"
      "LDD J\nASLD\nADDD #W\nXGDX\nLDD 0,X\nADDD T\nSTD T\n"
      "LDD I\nASLD\nADDD #W+2\nXGDX\nLDD 0,X\nADDD T\nSTD S\n"
      "INC J+1\nBNE LL4\nINC J\nLL4:\nLL1:\nLDD J\nSUBD #3\nBLO LL3\nRTS\n";
  const char* after =
      "LDD I\nASLD\nADDD #W\nXGDY\nLDD J\nASLD\nADDD #W\nXGDX\nBRA LL1\nLL3:\nLDD 0,Y\nSTD T\n"
      "LDD 0,X\nADDD T\nSTD T\nLDD 2,Y\nADDD T\nSTD S\n"
      "INC J+1\nBNE LL4\nINC J\nLL4:\nINX\nINX\nLL1:\nLDD J\nSUBD #3\nBLO LL3\nRTS\n";
  EXPECT_EQ(reduced(before, true), after);
}

// Innermost first: the inner loop takes X, the outer one Y in a later round.
TEST(Loops, NestedLoopsTakeOneRegisterEach) {
  const char* before =
      "BRA LL1\nLL3:\nLDD I\nADDD #A\nXGDX\nLDAB 0,X\nSTAB 4096\n"
      "LDD #0\nSTD J\nBRA LL5\nLL7:\nLDD J\nADDD #B\nXGDX\nCLR 0,X\n"
      "INC J+1\nBNE LL8\nINC J\nLL8:\nLL5:\nLDD J\nSUBD #4\nBLO LL7\n"
      "INC I+1\nBNE LL4\nINC I\nLL4:\nLL1:\nLDD I\nSUBD #5\nBLO LL3\nRTS\n";
  const char* after =
      "LDD I\nADDD #A\nXGDY\nBRA LL1\nLL3:\nLDAB 0,Y\nSTAB 4096\n"
      "LDD #0\nSTD J\nLDD J\nADDD #B\nXGDX\nBRA LL5\nLL7:\nCLR 0,X\n"
      "INC J+1\nBNE LL8\nINC J\nLL8:\nINX\nLL5:\nLDD J\nSUBD #4\nBLO LL7\n"
      "INC I+1\nBNE LL4\nINC I\nLL4:\nINY\nLL1:\nLDD I\nSUBD #5\nBLO LL3\nRTS\n";
  EXPECT_EQ(reduced(before, true), after);
}

}  // namespace
}  // namespace tav
