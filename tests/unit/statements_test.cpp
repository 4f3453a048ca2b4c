// Statement parser properties that golden files cannot show well: the
// nesting limit of every statement kind that nests, and that every
// statement's expression trees are given back, also when an error stops the
// compilation in the middle of an expression or of a nested statement.
#include <gtest/gtest.h>

#include <string>

#include "driver/driver.h"
#include "expr/tree.h"

namespace {

struct NestingForm {
  const char* name;
  const char* open;   // repeated before the innermost statement
  const char* close;  // repeated after it
};

const NestingForm NESTING_FORMS[] = {
    {"compound", "begin ", " end"},
    {"if", "if c then ", ""},
    {"if-else", "if c then c := 0 else ", ""},
    {"while", "while c do ", ""},
    {"repeat", "repeat ", " until c"},
};

// A main block whose one statement nests `wrappers` statements around c := 1,
// so the innermost statement is at depth wrappers + 1.
std::string nested_program(const NestingForm& form, int wrappers) {
  std::string source = "program deep(output);\nvar c: boolean;\nbegin\n";
  for (int i = 0; i < wrappers; ++i) source += form.open;
  source += "c := 1";
  for (int i = 0; i < wrappers; ++i) source += form.close;
  return source + "\nend.\n";
}

bool ends_with(const std::string& text, const std::string& tail) {
  return text.size() >= tail.size() && text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

TEST(StatementNesting, ThousandLevelsCompileAndOneMoreStops) {
  for (const NestingForm& form : NESTING_FORMS) {
    SCOPED_TRACE(form.name);
    tav::CompileResult deepest = tav::compile_source(nested_program(form, 999), false);
    EXPECT_EQ(deepest.status, 0) << deepest.errors;
    EXPECT_TRUE(ends_with(deepest.output, " RTS\n*\n END\n"));

    tav::CompileResult too_deep = tav::compile_source(nested_program(form, 1000), false);
    EXPECT_EQ(too_deep.status, 1);
    EXPECT_EQ(too_deep.errors, "line 4: error: statements too deeply nested\n");
  }
}

// Each source stops, or ends, with expression trees in use at various stages.
struct TreeCase {
  const char* name;
  const char* source;
  int status;
};

const TreeCase TREE_CASES[] = {
    {"two expressions per statement",
     "program p(q); var a: array [0..3] of word; begin a[1] := 2 + 3; outp(1, 2); outpw(a[2], 4) end.",
     0},
    {"call statement with arguments",
     "program p(q); procedure s(x, y, z: word); begin end; begin s(1 + 1, 2, 3) end.", 0},
    {"inside a parenthesis", "program p(q); var a: word; begin a := (1 + 2", 1},
    {"second port operand", "program p(q); begin outp(1 + 2, 3 + ) end.", 1},
    {"value after the index", "program p(q); var a: array [0..3] of word; begin a[1 + 2] := end.", 1},
    {"inside nested statements",
     "program p(q); var c: boolean; begin if c = 1 then while not c do x := 1 end.", 1},
    {"argument list", "program p(q); procedure s(x: word); begin end; begin s(1, ) end.", 1},
};

TEST(StatementTrees, EveryNodeIsFreedWhetherOrNotTheCompilationSucceeds) {
  for (const TreeCase& tree_case : TREE_CASES) {
    SCOPED_TRACE(tree_case.name);
    long before = tav::live_node_count();
    tav::CompileResult result = tav::compile_source(tree_case.source, false);
    EXPECT_EQ(result.status, tree_case.status) << result.errors;
    EXPECT_EQ(tav::live_node_count(), before);
    result = tav::compile_source(tree_case.source, true);
    EXPECT_EQ(result.status, tree_case.status) << result.errors;
    EXPECT_EQ(tav::live_node_count(), before);
  }
}

// With 127 parameters the first one's slot lies at 6 + 2 * 126 = 258 ($102),
// beyond the indexed mode's 0..255: its address is computed from X instead.
TEST(ElementAssignment, ArrayParameterBeyondTheIndexedReachIsAddressedThroughY) {
  std::string source = "program far(output);\nprocedure put(q: array [0..3] of word";
  for (int i = 1; i < 127; ++i) source += "; p" + std::to_string(i) + ": word";
  source += ");\nbegin\n  q[1] := 55;\n  p126 := 1\nend;\nbegin\nend.\n";
  tav::CompileResult result = tav::compile_source(source, false);
  ASSERT_EQ(result.status, 0) << result.errors;
  EXPECT_NE(result.output.find("QZPUT EQU $00102\n"), std::string::npos);
  EXPECT_NE(result.output.find("ZPUT EQU *\n PSHX\n LDY BX\n PSHY\n TSX\n"
                               " STX BP\n LDD BP\n ADDD #QZPUT\n XGDY\n LDD 0,Y\n STD BX\n"
                               " LDD #1\n STD AX\n ASL AX+1\n ROL AX\n"),
            std::string::npos);
  EXPECT_NE(result.output.find(" LDD #P126ZPUT\n STX BX\n ADDD BX\n STD BX\n"), std::string::npos);
}

TEST(AsmStatement, AtTheEndOfTheSourceWritesNothing) {
  tav::CompileResult result = tav::compile_source("program p(q); begin _asm", false);
  EXPECT_EQ(result.status, 1);
  EXPECT_TRUE(ends_with(result.output, "*\nZMAIN EQU *\n")) << result.output;
}

}  // namespace
