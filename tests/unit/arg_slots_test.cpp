// Argument slots of the main program's calls through X: each case shows a
// list before and after (the notation of list_notation.h); the list's end is
// the main program's end, where nothing is read.
#include <gtest/gtest.h>

#include <string>

#include "backend/arg_slots.h"
#include "list_notation.h"

namespace tav {
namespace {

struct SlotCase {
  const char* what;
  const char* before;
  const char* after;
};

const SlotCase SLOT_CASES[] = {
    {"constant and global slots pushed through X, dropped into X",
     "LDX #46368\nPSHX\nLDD N\nPSHB\nPSHA\nJSR ZGCD\nINS\nINS\nINS\nINS\nSTD R\n",
     "LDX #46368\nPSHX\nLDX N\nPSHX\nJSR ZGCD\nPULX\nPULX\nSTD R\n"},
    {"an element address in X read after the call: both kept",
     "LDX #A\nLDD #3\nPSHB\nPSHA\nJSR ZP\nINS\nINS\nLDD 0,X\nSTD R\n",
     "LDX #A\nLDD #3\nPSHB\nPSHA\nJSR ZP\nINS\nINS\nLDD 0,X\nSTD R\n"},
    {"X read at a label the code branches to: kept",
     "LDX #A\nLL1:\nLDD 0,X\nSTD R\nLDD #3\nPSHB\nPSHA\nJSR ZP\nINS\nINS\nLDD R\nBNE LL1\n",
     "LDX #A\nLL1:\nLDD 0,X\nSTD R\nLDD #3\nPSHB\nPSHA\nJSR ZP\nINS\nINS\nLDD R\nBNE LL1\n"},
    {"a word slot and its drop, nothing read after them",
     "LDD N\nPSHB\nPSHA\nJSR ZP\nINS\nINS\n",
     "LDX N\nPSHX\nJSR ZP\nPULX\n"},
    {"D read after the push: kept",
     "LDD N\nPSHB\nPSHA\nSTD R\nJSR ZP\nINS\nINS\n",
     "LDD N\nPSHB\nPSHA\nSTD R\nJSR ZP\nPULX\n"},
    {"raw text after the call reads everything: the drop kept",
     "LDX #2\nPSHX\nJSR ZP\nINS\nINS\nRAW LDAA\n",
     "LDX #2\nPSHX\nJSR ZP\nINS\nINS\nRAW LDAA\n"},
    {"an odd byte left to INS",
     "JSR ZP\nINS\nINS\nINS\n",
     "JSR ZP\nPULX\nINS\n"},
};

TEST(ArgSlots, RewritesOnlyWhereXAndDAreDead) {
  for (const SlotCase& c : SLOT_CASES) {
    InsnList list = list_notation::parse_list(c.before);
    pass_slots_through_x(list);
    EXPECT_EQ(list_notation::list_text(list), c.after) << c.what;
  }
}

}  // namespace
}  // namespace tav
