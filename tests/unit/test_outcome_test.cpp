// The outcome of a loop's test on a path whose contents are known: the
// condition codes of each compare, load and test as the CPU sets them, and
// the branches that read them; a test that reads a port or an unknown value
// is not decided.
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "backend/test_outcome.h"

namespace tav {
namespace {

// One instruction per line: "LDD #5", "LDD I", "BEQ LL1", "LL1:".
InsnList parse(const std::string& text) {
  InsnList list;
  std::istringstream lines(text);
  for (std::string line; std::getline(lines, line);) {
    Insn insn;
    std::istringstream words(line);
    std::string mnemonic, operand;
    words >> mnemonic >> operand;
    if (mnemonic.back() == ':') {
      insn.mode = MODE_LABEL;
      insn.label = std::stoi(mnemonic.substr(2));
    } else {
      insn.mnemonic = mnemonic.c_str();
      insn.mode = operand.empty() ? MODE_INHERENT
                  : operand[0] == '#' ? MODE_IMMEDIATE
                  : operand.rfind("LL", 0) == 0 ? MODE_BRANCH : MODE_MEMORY;
      if (insn.mode == MODE_IMMEDIATE) insn.operand = operand.substr(1);
      if (insn.mode == MODE_MEMORY) insn.operand = operand;
      if (insn.mode == MODE_BRANCH) insn.offset = std::stoi(operand.substr(2));
    }
    list.push_back(insn);
  }
  return list;
}

struct OutcomeCase {
  const char* path;  // records run before the test
  const char* test;
  bool decided;
  bool taken;
};

const OutcomeCase CASES[] = {
    {"LDAB #200\n", "CMPB #100\nBHI LL1\n", true, true},
    {"LDAB #200\n", "CMPB #100\nBGT LL1\n", true, false},  // -56 > 100 signed: no
    {"LDD #65534\nSTD I\n", "LDD I\nSUBD #3\nBLT LL1\n", true, true},
    {"LDD #65534\nSTD I\n", "LDD I\nSUBD #3\nBLO LL1\n", true, false},
    {"LDD #3\nSTD N\nLDD #3\n", "CPD N\nBEQ LL1\n", true, true},
    {"LDD #3\nSTD N\nLDD #3\n", "CPD N\nBNE LL1\n", true, false},
    {"CLRB\n", "TSTB\nBEQ LL1\n", true, true},
    {"CLRB\n", "TSTB\nBMI LL1\n", true, false},
    {"LDD #65535\n", "ADDD #1\nBCS LL1\n", true, true},
    {"LDD #65535\n", "ADDD #1\nBEQ LL1\n", true, true},
    {"LDD #32768\n", "SUBD #1\nBVS LL1\n", true, true},  // -32768 - 1 overflows
    // 32767 + 1 wraps to -32768: N and V both set, so BGE is taken and BMI too
    {"LDD #32767\n", "ADDD #1\nBGE LL1\n", true, true},
    {"LDD #32767\n", "ADDD #1\nBMI LL1\n", true, true},
    {"LDD #0\nSTD I\n", "LDD I\nBEQ LL1\n", true, true},
    // a load leaves the carry as it was; an unknown value; a port read; a store
    {"LDD #0\nSTD I\n", "LDD I\nBLO LL1\n", false, false},
    {"LDD #0\nSTD I\n", "LDD J\nSUBD #3\nBLO LL1\n", false, false},
    {"LDAB #1\n", "LDAA 4096\nCMPB #1\nBEQ LL1\n", false, false},
    {"LDD #0\nSTD I\n", "STD J\nLDD I\nBEQ LL1\n", false, false},
    // an index step between sets Z from the register, not from the load
    {"LDD #0\nSTD I\n", "LDD I\nINX\nBEQ LL1\n", false, false},
    {"LDAB #1\n", "DEY\nBNE LL1\n", false, false},
    // a call on the path ends what is known of memory
    {"LDD #0\nSTD I\nJSR ZF\n", "LDD I\nBEQ LL1\n", false, false},
};

TEST(TestOutcome, DecidedFromKnownContents) {
  for (const OutcomeCase& c : CASES) {
    const InsnList path = parse(c.path);
    InsnList list = path;
    for (const Insn& insn : parse(std::string("LL2:\n") + c.test)) list.push_back(insn);
    State state = unknown_state();
    for (std::size_t i = 0; i < path.size(); ++i) step(state, list, i, false);
    ASSERT_TRUE(is_test_at(list, path.size()) || !c.decided) << c.test;
    const TestOutcome outcome = test_outcome(list, path.size(), state, false);
    EXPECT_EQ(outcome.decided, c.decided) << c.path << c.test;
    if (c.decided) {
      EXPECT_EQ(outcome.taken, c.taken) << c.path << c.test;
    }
  }
}

}  // namespace
}  // namespace tav
