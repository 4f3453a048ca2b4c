// Words stepped in memory and loaded again right after, and words stepped
// through X: each case shows a main program's list before and after the pass
// (list_notation.h; the list's end reads nothing).
#include <gtest/gtest.h>

#include <string>

#include "backend/memory_rules.h"
#include "list_notation.h"

namespace tav {
namespace {

struct StepCase {
  const char* what;
  const char* before;
  const char* after;
};

const StepCase STEP_CASES[] = {
    {"the loop test's reload goes with the step",
     "INC I+1\nBNE LL4\nINC I\nLL4:\nINY\nLDD I\nSUBD #200\nBLO LL7\nLL7:\n",
     "LDD I\nADDD #1\nSTD I\nINY\nSUBD #200\nBLO LL7\nLL7:\n"},
    {"another path into the test: the reload stays, X takes the step",
     "INC I+1\nBNE LL4\nINC I\nLL4:\nINY\nLL5:\nLDD I\nSUBD #200\nBLO LL7\nBRA LL5\nLL7:\n",
     "INC I+1\nBNE LL4\nINC I\nLL4:\nINY\nLL5:\nLDD I\nSUBD #200\nBLO LL7\nBRA LL5\nLL7:\n"},
    {"a store between may reach the word: no reload dropped; X is free for the step",
     "INC I+1\nBNE LL4\nINC I\nLL4:\nSTAB 0,Y\nLDD I\nSUBD #200\n",
     "LDX I\nINX\nSTX I\nSTAB 0,Y\nLDD I\nSUBD #200\n"},
    {"the reload's flags read by a branch: it stays, X takes the step",
     "INC I+1\nBNE LL4\nINC I\nLL4:\nLDD I\nBEQ LL7\nLL7:\n",
     "LDX I\nINX\nSTX I\nLDD I\nBEQ LL7\nLL7:\n"},
    {"X read afterwards: kept",
     "INC N+1\nBNE LL4\nINC N\nLL4:\nSTAB 0,X\n", "INC N+1\nBNE LL4\nINC N\nLL4:\nSTAB 0,X\n"},
};

TEST(WordSteps, StepBeforeReloadOrThroughX) {
  use_x_for_addresses(true);
  for (const StepCase& c : STEP_CASES) {
    InsnList list = list_notation::parse_list(c.before);
    step_words_before_reload(list);
    EXPECT_EQ(list_notation::list_text(list), c.after) << c.what;
  }
  use_x_for_addresses(false);
}

}  // namespace
}  // namespace tav
