// Statement parser properties that golden files cannot show well: the
// nesting limit of every statement kind that nests, that every statement's
// expression trees are given back, also when an error stops the compilation
// in the middle of an expression or of a nested statement, and the widening
// or cutting of each value to the width of its store or port write.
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

// The main body that `statement` compiles to, without -O, next to
// variables of every width.
std::string main_body(const std::string& statement) {
  std::string source =
      "program p(q);\nvar b: byte; var s: sint; var w: word; var i: integer; var f: boolean;\n"
      "var r: real; var a: array [0..3] of word;\nbegin\n" +
      statement + "\nend.\n";
  tav::CompileResult result = tav::compile_source(source, false);
  EXPECT_EQ(result.status, 0) << result.errors;
  const std::string start = "ZMAIN EQU *\n";
  std::size_t from = result.output.find(start);
  std::size_t to = result.output.rfind(" RTS\n");
  if (from == std::string::npos || to == std::string::npos) return result.output;
  from += start.size();
  return result.output.substr(from, to - from);
}

struct FitCase {
  const char* statement;
  const char* body;
};

// Each value is widened, or cut, to its destination; same widths stay bare.
const FitCase FIT_CASES[] = {
    {"w := w", " LDD #W\n STD BX\n LDD W\n STD AX\n LDD AX\n LDY BX\n STD 0,Y\n"},
    {"w := b",
     " LDD #W\n STD BX\n LDAA B\n STAA AL\n LDAA #0\n STAA AX\n LDD AX\n LDY BX\n STD 0,Y\n"},
    {"i := s",
     " LDD #I\n STD BX\n LDAA S\n STAA AL\n LDAA AL\n ASLA\n LDAA #0\n SBCA #0\n STAA AX\n"
     " LDD AX\n LDY BX\n STD 0,Y\n"},
    {"w := f",
     " LDD #W\n STD BX\n LDAA F\n STAA AL\n LDAA AL\n ASLA\n LDAA #0\n SBCA #0\n STAA AX\n"
     " LDD AX\n LDY BX\n STD 0,Y\n"},
    {"b := w", " LDD #B\n STD BX\n LDD W\n STD AX\n LDAA AL\n LDY BX\n STAA 0,Y\n"},
    {"f := w", " LDD #F\n STD BX\n LDD W\n STD AX\n LDAA AL\n LDY BX\n STAA 0,Y\n"},
    {"r := w",
     " LDD #R\n STD BX\n LDD W\n STD AX\n LDD #0\n STD DX\n"
     " LDY BX\n LDD AX\n STD 0,Y\n LDD DX\n STD 2,Y\n"},
    {"r := b",
     " LDD #R\n STD BX\n LDAA B\n STAA AL\n LDAA #0\n STAA AX\n LDD #0\n STD DX\n"
     " LDY BX\n LDD AX\n STD 0,Y\n LDD DX\n STD 2,Y\n"},
    {"i := r", " LDD #I\n STD BX\n LDD R\n STD AX\n LDD R+2\n STD DX\n LDD AX\n LDY BX\n STD 0,Y\n"},
    {"b := r", " LDD #B\n STD BX\n LDD R\n STD AX\n LDD R+2\n STD DX\n LDAA AL\n LDY BX\n STAA 0,Y\n"},
    {"a[b] := w",
     " LDD #A\n STD BX\n LDAA B\n STAA AL\n LDAA #0\n STAA AX\n ASL AX+1\n ROL AX\n"
     " LDD BX\n ADDD AX\n STD BX\n LDD W\n STD AX\n LDD AX\n LDY BX\n STD 0,Y\n"},
    {"a[r] := w",
     " LDD #A\n STD BX\n LDD R\n STD AX\n LDD R+2\n STD DX\n ASL AX+1\n ROL AX\n"
     " LDD BX\n ADDD AX\n STD BX\n LDD W\n STD AX\n LDD AX\n LDY BX\n STD 0,Y\n"},
    {"outpw(w, b)",
     " LDD W\n STD BX\n LDAA B\n STAA AL\n LDAA #0\n STAA AX\n LDD AX\n LDY BX\n STD 0,Y\n"},
    {"outpw(w, s)",
     " LDD W\n STD BX\n LDAA S\n STAA AL\n LDAA AL\n ASLA\n LDAA #0\n SBCA #0\n STAA AX\n"
     " LDD AX\n LDY BX\n STD 0,Y\n"},
    {"outpw(w, r)", " LDD W\n STD BX\n LDD R\n STD AX\n LDD R+2\n STD DX\n LDD AX\n LDY BX\n STD 0,Y\n"},
    {"outp(b, w)",
     " LDAA B\n STAA BL\n LDAA #0\n STAA BX\n LDD W\n STD AX\n LDAA AL\n LDY BX\n STAA 0,Y\n"},
    {"outp(r, b)",
     " LDD R\n STD BX\n LDD R+2\n STD AX\n LDAA B\n STAA AL\n LDAA AL\n LDY BX\n STAA 0,Y\n"},
};

TEST(Stores, ValuesFitTheirDestination) {
  for (const FitCase& c : FIT_CASES) {
    SCOPED_TRACE(c.statement);
    EXPECT_EQ(main_body(c.statement), c.body);
  }
}

// A real parameter's slot holds four bytes: a word stored into it becomes
// the whole real, a zero low word included.
TEST(Stores, RealParameterTakesTheWholeReal) {
  tav::CompileResult result = tav::compile_source(
      "program p(q); var w: word; procedure t(r: real); begin r := w end; begin end.", false);
  ASSERT_EQ(result.status, 0) << result.errors;
  EXPECT_NE(result.output.find(" LDD #RZT\n STX BX\n ADDD BX\n STD BX\n LDD W\n STD AX\n"
                               " LDD #0\n STD DX\n LDY BX\n LDD AX\n STD 0,Y\n LDD DX\n"
                               " STD 2,Y\n TXS\n"),
            std::string::npos)
      << result.output;
}

TEST(AsmStatement, AtTheEndOfTheSourceWritesNothing) {
  tav::CompileResult result = tav::compile_source("program p(q); begin _asm", false);
  EXPECT_EQ(result.status, 1);
  EXPECT_TRUE(ends_with(result.output, "*\nZMAIN EQU *\n")) << result.output;
}

}  // namespace
