// In-process compilations through compile_source, and the declaration parser
// driven directly for the locals of a routine (routine headings themselves
// belong to the routine parser).
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

#include "driver/diagnostics.h"
#include "driver/driver.h"
#include "driver/output.h"
#include "parser/declarations.h"
#include "scanner/reserved_words.h"
#include "scanner/scanner.h"
#include "symbols/symbols.h"

namespace tav {
namespace {

const char* const FRAME_START =
    "*TAV11 Output\n"
    "BP EQU $F0\nBX EQU $F2\nBL EQU BX+1\nBH EQU BX\n"
    "AX EQU $F4\nAL EQU AX+1\nAH EQU AX\n"
    "DX EQU $F6\nDL EQU DX+1\nDH EQU DX\n"
    "CX EQU $F8\nCL EQU CX+1\nCH EQU CX\n"
    "R28H EQU CX\nR2AH EQU $FA\nR2CH EQU $FC\nR2EH EQU $FE\n";

TEST(CompileSource, SmallestProgramWithSettings) {
  const CompileResult result = compile_source("program p(x); begin end.", true, 0x1000, 0x1FF);
  EXPECT_EQ(result.status, 0);
  EXPECT_EQ(result.output, std::string(FRAME_START) +
                               " ORG $1000\n LDS #$001FF\n JMP ZMAIN\n*\nZMAIN EQU *\n RTS\n*\n END\n");
  EXPECT_EQ(result.errors, "");
  EXPECT_EQ(result.info, "");
  EXPECT_EQ(error_stream, stderr);
  EXPECT_EQ(info_stream, stdout);
}

TEST(CompileSource, ErrorKeepsPartialOutputAndLaterRunsStartFresh) {
  const CompileResult failed = compile_source("program p(x);\nvar a: byte;\nvar a: word;", false);
  EXPECT_EQ(failed.status, 1);
  EXPECT_EQ(failed.output, std::string(FRAME_START) + " ORG $2000\n JMP ZMAIN\nA RMB 1\n");
  EXPECT_EQ(failed.errors, "line 3: symbol redefinition\n");
  // The same names compile again: symbols, line numbers and settings were reset.
  const CompileResult again = compile_source("program p(x);\nvar a: byte;\nbegin end.", false);
  EXPECT_EQ(again.status, 0);
  EXPECT_EQ(again.errors, "");
  EXPECT_NE(again.output.find(" ORG $2000\n JMP ZMAIN\nA RMB 1\n*\nZMAIN EQU *\n"),
            std::string::npos);
}

// What one firmware compilation records (the vectors used, the bytes of RAM
// taken, the -D setting) is gone in the next one.
TEST(CompileSource, FirmwareStateStartsFreshInEachCompilation) {
  const std::string source =
      "program p(x);\nvar big: array [0..199] of byte;\n"
      "procedure t;\ninterrupt $FFF0;\nbegin\nend;\nbegin\nend.\n";
  for (int run = 0; run < 2; ++run) {
    const CompileResult rom = compile_source(source, false, 0xE000, 0xFFFF, 0x0000);
    EXPECT_EQ(rom.status, 0) << rom.errors;
    EXPECT_NE(rom.output.find(" ORG $E000\n RAM $0000,$00EF\n LDS #$000EF\n JMP ZMAIN\n"),
              std::string::npos);
    EXPECT_NE(rom.output.find(" WAI\n BRA *-1\n ORG $FFFE\n DW $E000\n*\n END\n"), std::string::npos);
  }
  const CompileResult plain = compile_source(source, false);
  EXPECT_EQ(plain.status, 0) << plain.errors;
  EXPECT_EQ(plain.output.find(" RAM "), std::string::npos);
  EXPECT_NE(plain.output.find("*\nZMAIN EQU *\n RTS\n*\n END\n"), std::string::npos);
}

// A unit's globals are placed by the RAM area of the program that includes
// it, so -D leaves a unit's output as it is.
TEST(CompileSource, UnitOutputIsTheSameWithAndWithoutD) {
  const std::string unit =
      "implementation;\nvar a: word;\nvar b: array [0..9] of byte;\n"
      "procedure p;\nbegin\n a := a + 1\nend;\n.\n";
  const CompileResult plain = compile_source(unit, true);
  const CompileResult rom = compile_source(unit, true, 0xE000, 0xFFFF, 0x0000);
  EXPECT_EQ(plain.status, 0);
  EXPECT_EQ(rom.status, 0);
  EXPECT_EQ(rom.output, plain.output);
}

TEST(CompileSource, EmptySource) {
  const CompileResult result = compile_source("", false);
  EXPECT_EQ(result.status, 1);
  EXPECT_EQ(result.output, "*TAV11 Output\n");
  EXPECT_EQ(result.errors, "error: expected program but found ID\nline 1: syntax error\n");
}

// run_tav11 with argv as the command line; the banner and messages go to the
// real streams, the status is returned.
int run_command(std::vector<std::string> words) {
  std::vector<char*> argv;
  for (std::string& word : words) argv.push_back(word.data());
  argv.push_back(nullptr);
  return run_tav11(static_cast<int>(words.size()), argv.data());
}

TEST(CommandLine, AbsolutePathsAreFileNamesNotSwitches) {
  char dir_template[] = "/tmp/tav11-driver-XXXXXX";
  ASSERT_NE(mkdtemp(dir_template), nullptr);
  const std::string dir = dir_template;
  const std::string source = dir + "/p.pas";
  const std::string output = dir + "/p.asm";
  std::FILE* f = std::fopen(source.c_str(), "w");
  ASSERT_NE(f, nullptr);
  std::fputs("program p(x); begin end.", f);
  std::fclose(f);
  EXPECT_EQ(run_command({"tav11", "/O", source, output}), 0);
  EXPECT_EQ(optimise, 1);  // "/O" is still a switch
  std::FILE* result = std::fopen(output.c_str(), "r");
  ASSERT_NE(result, nullptr);
  std::fclose(result);
  std::remove(source.c_str());
  std::remove(output.c_str());
  rmdir(dir.c_str());
}

// The locals of routine `routine_name`, read by parse_var_section(0x80, 0)
// from `text` at scope level 2, as the routine parser calls it.
class LocalDeclarations : public ::testing::Test {
 protected:
  void SetUp() override {
    reset_compiler();
    preload_reserved_words();
    output = open_memstream(&output_text, &output_size);
    errors = open_memstream(&error_text, &error_size);
    out_file = output;
    error_stream = errors;
  }
  void TearDown() override {
    error_stream = stderr;
    out_file = nullptr;
    in_file = nullptr;
    std::fclose(output);
    std::fclose(errors);
    if (source) std::fclose(source);
    std::free(output_text);
    std::free(error_text);
  }
  SymbolIndex enter_routine(const char* routine_name) {
    const SymbolIndex routine = insert(TK_IDENT, routine_name);
    set_symbol_type(routine, TY_ROUTINE);
    open_scope();
    return routine;
  }
  std::uint16_t parse_locals(const std::string& text) {
    source_text = text;
    source = fmemopen(&source_text[0], source_text.size(), "r");
    in_file = source;
    declaring = 1;
    current_token = scan_token(in_file);
    return parse_var_section(TY_LOCAL, 0);
  }
  std::string written() {
    flush_output();  // what emit() holds back
    std::fflush(output);
    return std::string(output_text, output_size);
  }
  std::string error_output() {
    std::fflush(errors);
    return std::string(error_text, error_size);
  }

  std::string source_text;
  std::FILE* source = nullptr;
  std::FILE* output = nullptr;
  std::FILE* errors = nullptr;
  char* output_text = nullptr;
  char* error_text = nullptr;
  std::size_t output_size = 0;
  std::size_t error_size = 0;
};

TEST_F(LocalDeclarations, OffsetsGrowDownFromTheFrameBase) {
  enter_routine("p");
  EXPECT_EQ(parse_locals("var a: byte; var b: integer; var r: real; begin"), 7);
  EXPECT_EQ(written(), "AZP EQU $0FFFF\nBZP EQU $0FFFD\nRZP EQU $0FFF9\n");
  EXPECT_EQ(current_token, TK_BEGIN);
  const SymbolIndex a = lookup("a");
  const SymbolIndex b = lookup("b");
  const SymbolIndex r = lookup("r");
  EXPECT_EQ(symbol_type(a), TY_LOCAL | TY_BYTE);
  EXPECT_EQ(symbol_type(b), TY_LOCAL | TY_INTEGER);
  EXPECT_EQ(symbol_type(r), TY_LOCAL | TY_SIGNED_REAL);
  EXPECT_EQ(symbol_entry(a).frame_offset, -1);
  EXPECT_EQ(symbol_entry(b).frame_offset, -3);
  EXPECT_EQ(symbol_entry(r).frame_offset, -7);
  EXPECT_FALSE(symbol_entry(r).is_parameter);
}

TEST_F(LocalDeclarations, ArraysAndNameLists) {
  enter_routine("q");
  EXPECT_EQ(parse_locals("var buf: array [0..15] of char; var i, j: word;\n"
                         "var t: array [1..3] of integer; begin"),
            28);
  // [0..15] holds 16 chars, [1..3] four integers (elements 0..3).
  EXPECT_EQ(written(), "BUFZQ EQU $0FFF0\nIZQ EQU $0FFEE\nJZQ EQU $0FFEC\nTZQ EQU $0FFE4\n");
  EXPECT_EQ(symbol_type(lookup("t")), TY_LOCAL | TY_ARRAY | TY_INTEGER);
}

TEST_F(LocalDeclarations, ArrayUpToZeroHoldsElementZero) {
  enter_routine("p");
  EXPECT_EQ(parse_locals("var s: array [1..0] of byte; var c: char; var e: array [1..0] of real; begin"),
            6);
  EXPECT_EQ(written(), "SZP EQU $0FFFF\nCZP EQU $0FFFE\nEZP EQU $0FFFA\n");
}

TEST_F(LocalDeclarations, NestedRoutineNamesAndHidingAGlobal) {
  insert(TK_IDENT, "x");
  enter_routine("outer");
  enter_routine("inner");
  EXPECT_EQ(parse_locals("var x: boolean; begin"), 1);
  EXPECT_EQ(written(), "XZINNERZOUTER EQU $0FFFF\n");
}

TEST_F(LocalDeclarations, TwoLocalsOfOneNameStop) {
  enter_routine("p");
  EXPECT_THROW(parse_locals("var k: byte;\nvar k: word; begin"), CompileError);
  EXPECT_EQ(written(), "KZP EQU $0FFFF\n");
  EXPECT_EQ(error_output(), "line 2: symbol redefinition\n");
}

TEST_F(LocalDeclarations, ConstantSectionKeepsTheOffset) {
  source_text = "const k = 5; var v: word;";
  source = fmemopen(&source_text[0], source_text.size(), "r");
  in_file = source;
  current_token = scan_token(in_file);
  EXPECT_EQ(parse_const_section(0, 9), 9);
  EXPECT_EQ(parse_var_section(0, 9), 9);
  EXPECT_EQ(written(), "K: DW 5\nV RMB 2\n");
  EXPECT_EQ(symbol_type(lookup("k")), TY_WORD);
}

}  // namespace
}  // namespace tav
