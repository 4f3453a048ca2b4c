// LDD #0 split into CLRA / CLRB: each case shows a list before and after (the
// notation of list_notation.h; the list's end reads no flags).
#include <gtest/gtest.h>

#include "backend/clear_words.h"
#include "list_notation.h"

namespace tav {
namespace {

struct ClearCase {
  const char* what;
  const char* before;
  const char* after;
};

const ClearCase CLEAR_CASES[] = {
    {"a cleared word stored", "LDD #0\nSTD N\n", "CLRA\nCLRB\nSTD N\n"},
    {"the carry read by the next branch: kept", "CPD M\nLDD #0\nBLO LL1\nSTD N\nLL1:\n",
     "CPD M\nLDD #0\nBLO LL1\nSTD N\nLL1:\n"},
    {"the carry read after a jump: kept", "LDD #0\nBRA LL2\nINCB\nLL2:\nADCA #0\nSTD N\n",
     "LDD #0\nBRA LL2\nINCB\nLL2:\nADCA #0\nSTD N\n"},
    {"the carry set again after a jump", "LDD #0\nBRA LL2\nINCB\nLL2:\nASLD\nSTD N\n",
     "CLRA\nCLRB\nBRA LL2\nINCB\nLL2:\nASLD\nSTD N\n"},
    {"raw text after it: kept", "LDD #0\nRAW JSR\n", "LDD #0\nRAW JSR\n"},
    {"another number or a memory word: kept", "LDD #1\nSTD N\nLDD M\nSTD N\n",
     "LDD #1\nSTD N\nLDD M\nSTD N\n"},
};

TEST(ClearWords, LoadOfZeroBecomesTwoClearsWhereTheCarryIsUnread) {
  for (const ClearCase& c : CLEAR_CASES) {
    InsnList list = list_notation::parse_list(c.before);
    clear_words_in_two(list);
    EXPECT_EQ(list_notation::list_text(list), c.after) << c.what;
  }
}

}  // namespace
}  // namespace tav
