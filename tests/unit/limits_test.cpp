// The compiler's limits, each met exactly and then passed by one: the symbol
// table and the lexemes array, the scope levels of nested routines, the
// nesting of expressions and statements (with 100,000 levels, which must end
// in a message and not in a stack overflow), identifier and raw-line lengths,
// every byte value in each place of a source, and the output file that must
// never be the source. Sources are generated here, so the boundaries follow
// from the capacities: 63 reserved entries taking 280 bytes, then the
// program heading's two names.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "driver/driver.h"
#include "expr/tree.h"

namespace tav {
namespace {

constexpr int SYMBOL_ENTRIES = 1023;
constexpr int LEXEME_BYTES = 16384;
constexpr int RESERVED_ENTRIES = 63;
constexpr int RESERVED_LEXEME_BYTES = 280;
constexpr const char* HEADING = "program p(output);\n";  // two more entries: p, output
constexpr int HEADING_ENTRIES = 2;
constexpr int HEADING_LEXEME_BYTES = 2 + 7;
constexpr int NESTING_LIMIT = 1000;    // nested expressions, and nested statements
constexpr int ROUTINE_LEVELS = 18;     // scope levels 2..19
constexpr int IDENTIFIER_LIMIT = 255;
constexpr int RAW_LINE_LIMIT = 255;
constexpr int HUGE_DEPTH = 100000;

std::string repeat(const std::string& text, int times) {
  std::string result;
  result.reserve(text.size() * times);
  for (int i = 0; i < times; ++i) result += text;
  return result;
}

// A distinct identifier of exactly `length` characters.
std::string name_of_length(int serial, int length) {
  std::string name = "s" + std::to_string(serial);
  return name + std::string(length - name.size(), 'q');
}

std::string upper(std::string text) {
  for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return text;
}

std::string program(const std::string& declarations, const std::string& body) {
  return HEADING + declarations + "begin\n" + body + "\nend.\n";
}

// A compilation whose every expression node was freed again, whatever happened.
CompileResult compile(const std::string& source, bool optimise = false) {
  CompileResult result = compile_source(source, optimise);
  EXPECT_EQ(live_node_count(), 0);
  return result;
}

void expect_failure(const CompileResult& result, const std::string& last_line) {
  EXPECT_EQ(result.status, 1);
  const std::size_t start = result.errors.rfind('\n', result.errors.size() - 2);
  const std::string last = result.errors.substr(start == std::string::npos ? 0 : start + 1);
  EXPECT_EQ(last, last_line);
}

bool contains(const std::string& text, const std::string& part) {
  return text.find(part) != std::string::npos;
}

// One "var NAME: byte;" line per name.
std::string byte_variables(const std::vector<std::string>& names) {
  std::string text;
  for (const std::string& name : names) text += "var " + name + ": byte;\n";
  return text;
}

TEST(SymbolTableLimit, FillsExactlyAtEntry1023) {
  const int free_entries = SYMBOL_ENTRIES - RESERVED_ENTRIES - HEADING_ENTRIES;
  std::vector<std::string> names;
  for (int i = 0; i < free_entries; ++i) names.push_back("v" + std::to_string(i));
  const CompileResult full = compile(program(byte_variables(names), ""));
  EXPECT_EQ(full.status, 0) << full.errors;
  EXPECT_TRUE(contains(full.output, "\nV957 RMB 1\n*\nZMAIN EQU *\n"));

  names.push_back("one_more");
  // The heading is line 1, so the name that does not fit is on line 2 + free_entries.
  expect_failure(compile(program(byte_variables(names), "")),
                 "line " + std::to_string(2 + free_entries) + ": symbol table full\n");
}

TEST(SymbolTableLimit, ClosedRoutineScopesGiveTheirEntriesBack) {
  std::string routines;
  for (int routine = 0; routine < 2; ++routine) {
    routines += "procedure r" + std::to_string(routine) + ";\n";
    for (int i = 0; i < 900; ++i) routines += "var l" + std::to_string(i) + ": byte;\n";
    routines += "begin l899 := 1 end;\n";
  }
  const CompileResult result = compile(program(routines, "r0; r1"));
  EXPECT_EQ(result.status, 0) << result.errors;
  EXPECT_TRUE(contains(result.output, "L899ZR1 EQU $0FC7C\n"));  // -900 in 16 bits
}

TEST(LexemesLimit, FillsExactlyAtByte16384) {
  // 62 names of 255 characters and one of 222 take the 16095 bytes that are left.
  const int free_bytes = LEXEME_BYTES - RESERVED_LEXEME_BYTES - HEADING_LEXEME_BYTES;
  ASSERT_EQ(free_bytes, 62 * 256 + 223);
  std::vector<std::string> names;
  for (int i = 0; i < 62; ++i) names.push_back(name_of_length(i, IDENTIFIER_LIMIT));
  names.push_back(name_of_length(62, 222));
  const CompileResult full = compile(program(byte_variables(names), ""));
  EXPECT_EQ(full.status, 0) << full.errors;
  EXPECT_TRUE(contains(full.output, "\n" + upper(names.back()) + " RMB 1\n*\nZMAIN EQU *\n"));

  names.back() += "z";  // one byte beyond the end
  expect_failure(compile(program(byte_variables(names), "")), "line 64: lexemes array full\n");
}

// Procedures q0..q{levels-1}, each declared inside the one before, one
// heading per line; the innermost body calls itself.
std::string nested_procedures(int levels) {
  std::string text;
  for (int i = 0; i < levels; ++i) text += "procedure q" + std::to_string(i) + ";\n";
  text += "begin q" + std::to_string(levels - 1) + " end;\n";
  for (int i = 1; i < levels; ++i) text += "begin end;\n";
  return text;
}

TEST(ScopeLimit, EighteenNestedRoutinesAndNoMore) {
  const CompileResult deepest = compile(program(nested_procedures(ROUTINE_LEVELS), "q0"));
  EXPECT_EQ(deepest.status, 0) << deepest.errors;
  EXPECT_TRUE(contains(deepest.output, " JSR ZQ17ZQ16ZQ15ZQ14ZQ13ZQ12ZQ11ZQ10ZQ9ZQ8ZQ7ZQ6ZQ5ZQ4ZQ3ZQ2ZQ1ZQ0\n"));
  // The heading of the routine that would open level 20 is on line 20.
  expect_failure(compile(program(nested_procedures(ROUTINE_LEVELS + 1), "q0")),
                 "line 20: error: routines nested too deeply\n");
}

TEST(ScopeLimit, QualifiedNamesLongerThanAnyBuffer) {
  // 18 routines and a local, each named with 255 characters: the local's
  // assembler name has 19 * 255 letters and 18 Z's, and must stay whole.
  std::string heads;
  std::string label;
  for (int i = 0; i < ROUTINE_LEVELS; ++i) {
    const std::string name = name_of_length(i, IDENTIFIER_LIMIT);
    heads += "procedure " + name + ";\n";
    label = "Z" + upper(name) + label;
  }
  const std::string local = name_of_length(99, IDENTIFIER_LIMIT);
  std::string source = heads + "var " + local + ": integer;\nbegin " + local + " := 1 end;\n";
  for (int i = 1; i < ROUTINE_LEVELS; ++i) source += "begin end;\n";
  const CompileResult result = compile(program(source, ""));
  ASSERT_EQ(result.status, 0) << result.errors;
  EXPECT_TRUE(contains(result.output, "\n" + upper(local) + label + " EQU $0FFFE\n"));
  EXPECT_TRUE(contains(result.output, " LDD #" + upper(local) + label + "\n"));
}

struct NestingCase {
  const char* name;
  const char* declarations;
  const char* open;   // repeated `depth` times before the innermost text
  const char* inner;
  const char* close;  // repeated `depth` times after it
};

const char* const EXPRESSION_DECLARATIONS =
    "var x: integer;\nfunction f(n: integer): integer;\nbegin f := n end;\n";

// depth openers and the innermost expression make depth + 1 nested expressions.
const NestingCase EXPRESSION_NESTING[] = {
    {"parentheses", EXPRESSION_DECLARATIONS, "(", "x", ")"},
    {"unary minus", EXPRESSION_DECLARATIONS, "-", "x", ""},
    {"not", EXPRESSION_DECLARATIONS, "not ", "x", ""},
    {"unary plus", EXPRESSION_DECLARATIONS, "+", "x", ""},
    {"function calls", EXPRESSION_DECLARATIONS, "f(", "x", ")"},
};

std::string nested_expression_program(const NestingCase& nesting, int depth) {
  return program(nesting.declarations, "x := " + repeat(nesting.open, depth) + nesting.inner +
                                           repeat(nesting.close, depth));
}

TEST(ExpressionNesting, AcceptedUpToTheLimitRefusedBeyond) {
  for (const NestingCase& nesting : EXPRESSION_NESTING) {
    SCOPED_TRACE(nesting.name);
    const CompileResult deepest = compile(nested_expression_program(nesting, NESTING_LIMIT - 1));
    EXPECT_EQ(deepest.status, 0) << deepest.errors.substr(0, 200);
    for (int depth : {NESTING_LIMIT, HUGE_DEPTH}) {
      expect_failure(compile(nested_expression_program(nesting, depth), true),
                     "line 6: error: expression too deeply nested\n");
    }
  }
}

TEST(ExpressionNesting, HugeDepthsOfIndexesAndFlatChains) {
  const std::string array = "var a: array [0..9] of integer;\n";
  const std::string indexes = repeat("a[", HUGE_DEPTH) + "0" + repeat("]", HUGE_DEPTH);
  expect_failure(compile(program(array, "a[0] := " + indexes)),
                 "line 4: error: expression too deeply nested\n");
  expect_failure(compile(program(array, "a[" + indexes + "] := 0")),
                 "line 4: error: expression too deeply nested\n");
  // A flat chain builds a tree one level deeper per operator.
  for (const char* op : {" + ", " * ", " or ", " shl "}) {
    SCOPED_TRACE(op);
    const CompileResult result = compile(program(array, "a[1] := 1" + repeat(std::string(op) + "1", HUGE_DEPTH)), true);
    EXPECT_TRUE(result.status == 0 || contains(result.errors, "error: expression too deeply nested\n"))
        << result.errors.substr(0, 200);
  }
}

const NestingCase STATEMENT_NESTING[] = {
    {"begin", "var b: boolean;\n", "begin ", "b := not b", " end"},
    {"if", "var b: boolean;\n", "if b then ", "b := b", ""},
    {"while", "var b: boolean;\n", "while b do ", "b := b", ""},
    {"repeat", "var b: boolean;\n", "repeat ", "b := b", " until b"},
    {"else if", "var b: boolean;\n", "if b then b := b else ", "b := b", ""},
};

TEST(StatementNesting, AcceptedUpToTheLimitRefusedBeyond) {
  for (const NestingCase& nesting : STATEMENT_NESTING) {
    SCOPED_TRACE(nesting.name);
    const auto source = [&](int depth) {
      return program(nesting.declarations,
                     repeat(nesting.open, depth) + nesting.inner + repeat(nesting.close, depth));
    };
    // depth wrappers and the innermost statement make depth + 1 nested statements.
    const CompileResult deepest = compile(source(NESTING_LIMIT - 1));
    EXPECT_EQ(deepest.status, 0) << deepest.errors.substr(0, 200);
    for (int depth : {NESTING_LIMIT, HUGE_DEPTH}) {
      expect_failure(compile(source(depth)), "line 4: error: statements too deeply nested\n");
    }
  }
}

TEST(StatementNesting, LimitHoldsInsideARoutineBody) {
  const std::string body = repeat("begin ", HUGE_DEPTH) + "x := 1" + repeat(" end", HUGE_DEPTH);
  expect_failure(compile(program("var x: integer;\nprocedure r;\nbegin\n" + body + "\nend;\n", "r")),
                 "line 5: error: statements too deeply nested\n");
}

// The same name declared and used in one place of a program.
std::string program_naming(const std::string& place, const std::string& name) {
  if (place == "program") return "program " + name + "(output);\nbegin\nend.\n";
  if (place == "heading list") return "program p(" + name + ");\nbegin\nend.\n";
  if (place == "variable") return program("var " + name + ": word;\n", name + " := 1");
  if (place == "constant") return program("const " + name + " = 7;\n", name + " := 1");
  if (place == "routine") return program("procedure " + name + ";\nbegin end;\n", name);
  if (place == "parameter") {
    return program("procedure r(" + name + ": byte);\nbegin " + name + " := 1 end;\n", "r(1)");
  }
  return "unit " + name + " interface;\nimplementation;\n.\n";
}

// A call's argument bytes must fit one byte: 63 real slots (252 bytes) are
// accepted, 64 (256 bytes) stop, though far fewer than 127 arguments.
TEST(ArgumentBytes, SixtyThreeRealArgumentsAndNoMore) {
  for (int count : {63, 64}) {
    std::string names;
    std::string values;
    for (int n = 0; n < count; ++n) {
      names += (n ? ", r" : "r") + std::to_string(n);
      values += n ? ", 1" : "1";
    }
    const CompileResult result =
        compile(program("procedure t(" + names + ": real);\nbegin\nend;\n", "t(" + values + ")"));
    if (count == 63) {
      EXPECT_EQ(result.status, 0) << result.errors;
      EXPECT_TRUE(contains(result.output, " JSR ZT\n STX BP\n TSX\n LDAB #$0FC\n"));
    } else {
      expect_failure(result, "line 7: error: too many arguments\n");
    }
  }
}

TEST(IdentifierLength, TwoHundredFiftyFiveCharactersAndNoMore) {
  const struct {
    const char* place;
    int line;  // where the name is declared
  } places[] = {{"program", 1}, {"heading list", 1}, {"unit", 1},     {"variable", 2},
                {"constant", 2}, {"routine", 2},     {"parameter", 2}};
  for (const auto& where : places) {
    SCOPED_TRACE(where.place);
    const CompileResult longest = compile(program_naming(where.place, std::string(IDENTIFIER_LIMIT, 'n')));
    EXPECT_EQ(longest.status, 0) << longest.errors;
    for (int length : {IDENTIFIER_LIMIT + 1, HUGE_DEPTH}) {
      expect_failure(compile(program_naming(where.place, std::string(length, 'n'))),
                     "line " + std::to_string(where.line) + ": compiler error\n");
    }
  }
}

TEST(IdentifierLength, LongestNameReachesTheOutputWhole) {
  const std::string name(IDENTIFIER_LIMIT, 'w');
  const CompileResult result = compile(program_naming("variable", name));
  EXPECT_TRUE(contains(result.output, "\n" + upper(name) + " RMB 2\n"));
  EXPECT_TRUE(contains(result.output, " LDD #" + upper(name) + "\n STD BX\n"));
}

std::string asm_program(const std::string& rest_of_line) {
  return program("", "_asm" + rest_of_line + "\n");
}

TEST(RawLines, AsmLineOfTheLongestLengthIsCopiedWhole) {
  // After "_asm": a blank, the text and the newline, the 255 characters one read takes.
  const std::string text = " LDAA #1" + std::string(RAW_LINE_LIMIT - 2 - 8, ';');
  const CompileResult result = compile(asm_program(" " + text));
  EXPECT_EQ(result.status, 0) << result.errors;
  EXPECT_TRUE(contains(result.output, "\nZMAIN EQU *\n" + text + "\n RTS\n")) << result.output;
}

TEST(RawLines, RestOfALongerAsmLineIsReadAsTokens) {
  const std::string text = " LDAA #1" + std::string(RAW_LINE_LIMIT, 'x');
  expect_failure(compile(asm_program(" " + text)), "line 3: syntax error\n");
  expect_failure(compile(asm_program(" " + std::string(HUGE_DEPTH, 'x'))), "line 3: compiler error\n");
}

// A raw line cut after 255 characters must still end its output line: the
// next instruction on the inline line would be taken for a comment by the
// assembler (here the main program's RTS would be lost).
TEST(RawLines, CutAsmLineStillEndsItsOutputLine) {
  const std::string padded = " LDAA #1" + std::string(RAW_LINE_LIMIT + 20, ' ');
  const CompileResult result = compile(asm_program(" " + padded));
  if (result.status == 0) {
    EXPECT_TRUE(contains(result.output, "\n RTS\n*\n END\n")) << result.output.substr(result.output.size() - 80);
  } else {
    EXPECT_TRUE(contains(result.errors, "line 3: ")) << result.errors;
  }
}

// A NUL byte inside an _asm line ends the copied text; the line must still
// end, or the next instruction joins the inline line.
TEST(RawLines, NulInAsmLineStillEndsItsOutputLine) {
  const CompileResult result = compile(asm_program(std::string("  LDAA #1") + '\0' + " junk"));
  if (result.status == 0) {
    EXPECT_TRUE(contains(result.output, "\n RTS\n*\n END\n")) << result.output.substr(result.output.size() - 80);
  } else {
    EXPECT_TRUE(contains(result.errors, "line 3: ")) << result.errors;
  }
}

TEST(RawLines, LongCommentLinesAreSkippedAndCountedOnce) {
  for (int length : {RAW_LINE_LIMIT - 1, RAW_LINE_LIMIT, RAW_LINE_LIMIT + 1, HUGE_DEPTH}) {
    SCOPED_TRACE(length);
    // Blanks past the 255th character are harmless however the line is read.
    const std::string comment = "#" + std::string(200, 'c') + std::string(length - 200, ' ') + "\n";
    const CompileResult fine = compile(comment + HEADING + comment + "begin\nend.\n");
    EXPECT_EQ(fine.status, 0) << fine.errors;
    const CompileResult failed = compile(comment + HEADING + comment + "begin\nx\nend.\n");
    EXPECT_EQ(failed.errors, "error: x undefined\nline 5: error: undefined symbol\n");
  }
}

bool is_token_character(int byte) {
  return (byte >= 0x21 && byte <= 0x7E) || byte == ' ' || byte == '\t' || byte == '\n';
}

TEST(SourceBytes, EveryOtherByteIsASyntaxErrorInCode) {
  for (int byte = 0; byte <= 0xFF; ++byte) {
    if (is_token_character(byte)) continue;
    SCOPED_TRACE(byte);
    const std::string source = program("var x: byte;\n", std::string(1, static_cast<char>(byte)) + " x := 1");
    const CompileResult result = compile(source);
    EXPECT_EQ(result.errors, "error: expected statement but found ID\nline 4: syntax error\n");
    EXPECT_EQ(result.status, 1);
  }
}

TEST(SourceBytes, EveryByteIsSkippedInCommentsAndCopiedInAsmLines) {
  for (int byte = 1; byte <= 0xFF; ++byte) {
    if (byte == '\n') continue;
    SCOPED_TRACE(byte);
    const std::string text = std::string("LDAA #1 ") + static_cast<char>(byte) + " end";
    const std::string source = HEADING + ("#" + text + "\n") + "begin\n_asm " + text + "\nend.\n";
    const CompileResult result = compile(source);
    EXPECT_EQ(result.status, 0) << result.errors;
    EXPECT_TRUE(contains(result.output, "\nZMAIN EQU *\n" + text + "\n RTS\n"));
  }
}

TEST(SourceBytes, NulAndHighBytesInACommentLine) {
  const std::string comment = std::string("#") + '\0' + "\x80\xFF" + '\0' + "x\n";
  const CompileResult result = compile(comment + HEADING + comment + "begin\nend.\n" + comment);
  EXPECT_EQ(result.status, 0) << result.errors;
}

TEST(WholeSource, DegenerateSources) {
  const struct {
    std::string source;
    std::string errors;
  } cases[] = {
      {"", "error: expected program but found ID\nline 1: syntax error\n"},
      {"#only a comment", "error: expected program but found ID\nline 2: syntax error\n"},
      {std::string(HUGE_DEPTH, ' '), "error: expected program but found ID\nline 1: syntax error\n"},
      {std::string(1, '\0'), "error: expected program but found ID\nline 1: syntax error\n"},
      {"program p(output);\nbegin\nend", "error: expected . but found ID\nline 3: syntax error\n"},
      {"program p(output);\nbegin\n", "error: expected statement but found ID\nline 3: syntax error\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.source.substr(0, 20));
    const CompileResult result = compile(c.source);
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.errors, c.errors);
  }
}

// A folder of its own for the file tests, removed afterwards.
class FileLimits : public ::testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/limits-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    folder_ = pattern;
    source_ = folder_ + "/source.pas";
    std::ofstream(source_) << SOURCE_TEXT;
  }
  void TearDown() override { std::filesystem::remove_all(folder_); }

  int run(std::vector<std::string> arguments) {
    arguments.insert(arguments.begin(), "tav11");
    std::vector<char*> argv;
    for (std::string& argument : arguments) argv.push_back(&argument[0]);
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    const int status = run_tav11(static_cast<int>(argv.size()), argv.data());
    std::fflush(stdout);
    std::fflush(stderr);
    stdout_ = testing::internal::GetCapturedStdout();
    stderr_ = testing::internal::GetCapturedStderr();
    return status;
  }

  std::string source_text() const {
    std::ifstream in(source_);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }

  static constexpr const char* SOURCE_TEXT = "program p(output);\nbegin\nend.\n";
  std::string folder_;
  std::string source_;
  std::string stdout_;
  std::string stderr_;
};

TEST_F(FileLimits, OutputThatIsTheSourceUnderAnotherNameIsRefused) {
  const std::string hard_link = folder_ + "/hard.pas";
  const std::string symbolic_link = folder_ + "/symbolic.pas";
  ASSERT_EQ(link(source_.c_str(), hard_link.c_str()), 0);
  ASSERT_EQ(symlink(source_.c_str(), symbolic_link.c_str()), 0);
  for (const std::string& output : {hard_link, symbolic_link, folder_ + "/./source.pas"}) {
    SCOPED_TRACE(output);
    EXPECT_EQ(run({source_, output}), 22);
    EXPECT_TRUE(contains(stdout_, "error: output file " + output + " is the source file\n"));
    EXPECT_EQ(source_text(), SOURCE_TEXT);
  }
}

// Outputs of several megabytes pass through many output buffers and the
// thread that writes them; every byte must arrive once and in order, also
// when the compilation fails at the end or the disk is full.
std::string many_statements(int count, const std::string& last) {
  std::string body;
  for (int i = 0; i < count; ++i) body += "w := (w + " + std::to_string(i) + ") * 3 xor w shr 2;\n";
  return program("var w: word;\n", body + last);
}

std::string file_text(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

TEST_F(FileLimits, LargeOutputArrivesWholeAndInOrder) {
  const std::string good = folder_ + "/good.pas";
  const std::string bad = folder_ + "/bad.pas";
  std::ofstream(good) << many_statements(20000, "w := 0");
  std::ofstream(bad) << many_statements(20000, "w := ;");
  const std::string good_asm = folder_ + "/good.asm";
  const std::string bad_asm = folder_ + "/bad.asm";
  ASSERT_EQ(run({good, good_asm}), 0);
  const std::string whole = file_text(good_asm);
  EXPECT_GT(whole.size(), 4u << 20);
  EXPECT_EQ(compile(file_text(good)).output, whole);
  EXPECT_TRUE(contains(whole.substr(whole.size() - 200), " END\n"));

  EXPECT_EQ(run({bad, bad_asm}), 1);
  EXPECT_EQ(stderr_, "error: expected ID but found ;\nline 20004: syntax error\n");
  const std::string partial = file_text(bad_asm);
  EXPECT_GT(partial.size(), 4u << 20);
  EXPECT_EQ(partial, whole.substr(0, partial.size()));
  EXPECT_EQ(compile(file_text(bad)).output, partial);

  EXPECT_EQ(run({good, "/dev/full"}), 1);
  EXPECT_TRUE(contains(stdout_, "error: can't write output file /dev/full\n"));
}

}  // namespace
}  // namespace tav
