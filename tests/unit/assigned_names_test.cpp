// The names a source may assign, read from its text before it is compiled.
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "backend/assigned_names.h"

namespace tav {
namespace {

struct NamesCase {
  const char* what;
  const char* text;
  const char* assigned;  // names that must be found, separated by blanks
  const char* kept;      // names that must not be
  bool asm_line;
};

const NamesCase NAMES_CASES[] = {
    {"assignments, an element, a function result", "begin a := 1; b[2] := 3; f := a end.", "a b f", "begin",
     false},
    {"blanks, line ends and a comment line between the name and :=", "limit\n# x := 1\n  :=\r\n 5;",
     "limit", "x", false},
    {"a comment line at the start, names in it ignored", "# top := 1\nbegin end.", "", "top begin",
     false},
    {"reads and comparisons are not targets", "if a = b then c := a + b; outp(port, limit)", "c",
     "a b port limit", false},
    {"character literals, doubled quotes and hex numbers", "c := ':'; d := ''''; e := $ff; ff := 1",
     "c d e ff", "", false},
    {"case matters", "Limit := 3", "Limit", "limit LIMIT", false},
    {"an _asm line, its assembler text skipped", "_asm STD LIMIT\nx := 1", "x", "STD LIMIT", true},
    {"a name ending in _asm is a name", "my_asm := 1", "my_asm", "", false},
    {"a name read first, then assigned, and assigned again", "if n = 0 then m := n; n := 1; m := 2",
     "m n", "if then", false},
};

bool has(const AssignedNames& found, const std::string& name) { return found.names.count(name) != 0; }

TEST(AssignedNames, TargetsAndAsmLines) {
  for (const NamesCase& c : NAMES_CASES) {
    const AssignedNames found = find_assigned_names(c.text);
    std::istringstream assigned(c.assigned), kept(c.kept);
    for (std::string name; assigned >> name;) EXPECT_TRUE(has(found, name)) << c.what << ": " << name;
    for (std::string name; kept >> name;) EXPECT_FALSE(has(found, name)) << c.what << ": " << name;
    EXPECT_EQ(found.asm_line, c.asm_line) << c.what;
  }
}

}  // namespace
}  // namespace tav
