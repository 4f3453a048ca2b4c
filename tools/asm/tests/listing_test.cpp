// The listing layout: line number, address or EQU value, bytes (five per row, longer data
// continues below), cycles, source; errors below their line; the two symbol tables.
#include <gtest/gtest.h>

#include "asm_test_util.h"

namespace hc11 {
namespace {

TEST(Listing, RowsAndSymbolTables) {
  AsmResult result = assemble_text(
      "* demo\n"
      "BX EQU $F2\n"
      " ORG $2000\n"
      "START LDY BX\n"
      " FCC \"ABCDEFG\"\n"
      "\n"
      " TEST\n"
      "ALPHA RMB 2\n"
      " END\n");
  ASSERT_TRUE(result.ok) << result.diagnostics;
  EXPECT_EQ(result.listing,
            "==== test.asm\n"
            "    1                           * demo\n"
            "    2 =00F2                     BX EQU $F2\n"
            "    3 2000                       ORG $2000\n"
            "    4 2000  18 DE F2         5  START LDY BX\n"
            "    5 2003  41 42 43 44 45       FCC \"ABCDEFG\"\n"
            "      2008  46 47\n"
            "    6\n"
            "    7 200A  00               *   TEST\n"
            "    8 200B                      ALPHA RMB 2\n"
            "    9 200D                       END\n"
            "\n"
            "Symbols by name:\n"
            "ALPHA     $200B\n"
            "BX        $00F2\n"
            "START     $2000\n"
            "\n"
            "Symbols by value:\n"
            "BX        $00F2\n"
            "START     $2000\n"
            "ALPHA     $200B\n");
}

// The line keeps its size, so the lines after it keep their addresses.
TEST(Listing, ErrorsFollowTheirLine) {
  AsmResult result = assemble_text(" LDAA #300\n");
  EXPECT_EQ(result.listing.substr(0, result.listing.find("\n\n")),
            "==== test.asm\n"
            "    1 0000  86 2C            2   LDAA #300\n"
            "***** error: immediate value 300 ($12C) out of range -128..255");
}

}  // namespace
}  // namespace hc11
