// A number moved into an index register only to reach one address: each case
// shows a main program's list before and after (the notation of
// list_notation.h; the main program's end reads nothing, a routine's its
// frame pointer).
#include <gtest/gtest.h>

#include <string>

#include "backend/numeric_address.h"
#include "list_notation.h"

namespace tav {
namespace {

struct AddressCase {
  const char* what;
  bool routine;
  const char* before;
  const char* after;
};

const AddressCase ADDRESS_CASES[] = {
    {"a store to a port named by a constant", false,
     "LDD #4100\nXGDX\nLDAB N\nSTAB 0,X\nINC N\n",
     "LDAB N\nSTAB 4100\nINC N\n"},
    {"a read through Y with an offset", false,
     "LDD #4133\nXGDY\nLDAB 1,Y\nSTAB N\n",
     "LDAB 4134\nSTAB N\n"},
    {"X read afterwards: kept", false,
     "LDD #4100\nXGDX\nLDAB N\nSTAB 0,X\nSTAB 1,X\n",
     "LDD #4100\nXGDX\nLDAB N\nSTAB 0,X\nSTAB 1,X\n"},
    {"the old X in A read afterwards: kept", false,
     "LDD #4100\nXGDX\nLDAB N\nSTAB 0,X\nSTAA M\n",
     "LDD #4100\nXGDX\nLDAB N\nSTAB 0,X\nSTAA M\n"},
    {"the old X stored from B before the access: kept", false,
     "LDD #4100\nXGDX\nSTAB M\nCLR 0,X\n",
     "LDD #4100\nXGDX\nSTAB M\nCLR 0,X\n"},
    {"a label between: kept", false,
     "LDD #4100\nXGDX\nLL1:\nLDAB N\nSTAB 0,X\n",
     "LDD #4100\nXGDX\nLL1:\nLDAB N\nSTAB 0,X\n"},
    {"an address not a number: kept", false,
     "LDD #A\nXGDX\nLDAB N\nSTAB 0,X\n",
     "LDD #A\nXGDX\nLDAB N\nSTAB 0,X\n"},
    {"a routine's poll through Y, the frame read between", true,
     "LL3:\nLDD #4142\nXGDY\nLDAB 0,Y\nBPL LL3\nLDD #4143\nXGDY\nLDAB 5,F\nSTAB 0,Y\n",
     "LL3:\nLDAB 4142\nBPL LL3\nLDAB 5,F\nSTAB 4143\n"},
    {"a routine's X is its frame pointer: kept", true, "LDD #4100\nXGDX\nSTAB 0,X\n",
     "LDD #4100\nXGDX\nSTAB 0,X\n"},
};

TEST(NumericAddress, OneAccessThroughTheRegisterBecomesTheAddress) {
  for (const AddressCase& c : ADDRESS_CASES) {
    InsnList list = list_notation::parse_list(c.before);
    reach_numeric_addresses(list, c.routine);
    EXPECT_EQ(list_notation::list_text(list), c.after) << c.what;
  }
}

}  // namespace
}  // namespace tav
