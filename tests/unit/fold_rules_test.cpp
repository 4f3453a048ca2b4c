// Arithmetic on loaded numbers and loads nothing reads: each case shows a list
// before and after the rule at its first record (list_notation.h notation).
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "backend/fold_rules.h"
#include "backend/list_scan.h"
#include "list_notation.h"

namespace tav {
namespace {

struct FoldCase {
  const char* what;
  bool (*rule)(InsnList&, std::size_t);
  const char* before;
  const char* after;
};

const FoldCase FOLD_CASES[] = {
    {"a word sum that wraps", fold_loaded_number, "LDD #65535\nADDD #2\nSTD N\n", "LDD #1\nSTD N\n"},
    {"a product by shifts and adds", fold_loaded_number,
     "LDD #7\nASLD\nASLD\nADDD #7\nASLD\nASLD\nSTD N\n", "LDD #140\nSTD N\n"},
    {"a difference below zero, then a shift", fold_loaded_number, "LDD #1\nSUBD #2\nLSRD\nSTD N\n",
     "LDD #32767\nSTD N\n"},
    {"byte operations", fold_loaded_number, "LDAB #200\nADDB #100\nANDB #63\nEORB #1\nSTAB N\n",
     "LDAB #45\nSTAB N\n"},
    {"the carry read by a branch: the last operation kept", fold_loaded_number,
     "LDD #65535\nASLD\nADDD #2\nBCS LL1\nLL1:\n", "LDD #65534\nADDD #2\nBCS LL1\nLL1:\n"},
    {"a cleared A and-ed: still clear", fold_loaded_number, "CLRA\nANDA #0\nANDB #128\n",
     "CLRA\nANDB #128\n"},
    {"a cleared B or-ed: a load", fold_loaded_number, "CLRB\nORAB #5\nSTAB N\n", "LDAB #5\nSTAB N\n"},
    {"the carry of the addition read two records on: kept", fold_loaded_number,
     "LDD #65535\nADDD #2\nSTD N\nLDAA #0\nADCA #0\n", "LDD #65535\nADDD #2\nSTD N\nLDAA #0\nADCA #0\n"},
    {"an address is no number", fold_loaded_number, "LDD #A\nADDD #2\nSTD N\n", "LDD #A\nADDD #2\nSTD N\n"},
    {"a load overwritten before it is read", dead_load, "LDD #14\nLDX #A+14\nLDD #7\nSTD 0,X\n",
     "LDX #A+14\nLDD #7\nSTD 0,X\n"},
    {"half of D read: kept", dead_load, "LDD #14\nSTAA N\nLDD #7\n", "LDD #14\nSTAA N\nLDD #7\n"},
    {"the load's flags read: kept", dead_load, "LDD N\nBNE LL1\nLDD #7\nLL1:\n", "LDD N\nBNE LL1\nLDD #7\nLL1:\n"},
    {"a port read stays", dead_load, "LDAB 4096\nLDAB #1\nSTAB N\n", "LDAB 4096\nLDAB #1\nSTAB N\n"},
    {"B overwritten, A read: a byte load dropped", dead_load, "LDAB N\nLDAB #1\nSTD M\n",
     "LDAB #1\nSTD M\n"},
};

TEST(FoldRules, RewriteOnlyWhatNothingReads) {
  for (const FoldCase& c : FOLD_CASES) {
    InsnList list = list_notation::parse_list(c.before);
    c.rule(list, 0);
    list.erase(std::remove_if(list.begin(), list.end(), [](const Insn& i) { return is_removed(i); }),
               list.end());
    EXPECT_EQ(list_notation::list_text(list), c.after) << c.what;
  }
}

}  // namespace
}  // namespace tav
