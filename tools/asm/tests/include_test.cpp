// INCL/INCLUDE: the search order (beside the including file, then each -I folder in
// order), nesting, the depth limit, cycles, and errors inside included files. Each test
// builds its files in a folder of its own.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "asm_test_util.h"

namespace hc11 {
namespace {

namespace fs = std::filesystem;

struct IncludeFixture : ::testing::Test {
  IncludeFixture() {
    root = fs::temp_directory_path() / ("hc11asm_" + std::to_string(getpid()) + "_" +
                                        ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(root);
    fs::create_directories(root);
  }
  ~IncludeFixture() override { fs::remove_all(root); }

  void write(const std::string& name, const std::string& text) {
    fs::path path = root / name;
    fs::create_directories(path.parent_path());
    std::ofstream(path) << text;
  }

  AsmResult assemble(const std::string& name, const AsmOptions& options = {}) {
    return assemble_file(path(name), options);
  }

  std::string path(const std::string& name) { return (root / name).string(); }
  std::string canonical(const std::string& name) { return fs::weakly_canonical(root / name).string(); }

  fs::path root;
};

TEST_F(IncludeFixture, BesideTheIncludingFileFirstThenIncludeFoldersInOrder) {
  write("src/main.asm", " ORG $1000\n INCL UNIT.A11\n INCLUDE LIB.A11\n INCL \"ONLY2.A11\"\n");
  write("src/UNIT.A11", " FCB 1\n");
  write("inc1/UNIT.A11", " FCB 2\n");
  write("inc1/LIB.A11", " FCB 3\n");
  write("inc2/LIB.A11", " FCB 4\n");
  write("inc2/ONLY2.A11", " FCB 5\n");
  AsmOptions options;
  options.include_dirs = {path("inc1"), path("inc2")};
  AsmResult result = assemble("src/main.asm", options);
  ASSERT_TRUE(result.ok) << result.diagnostics;
  EXPECT_EQ(image_bytes(result.image, 0x1000, 3), (std::vector<uint8_t>{1, 3, 5}));
}

TEST_F(IncludeFixture, NestedFileIsSearchedBesideItsIncluder) {
  write("main.asm", " ORG $1000\nINCL sub/A.A11\n FCB 3\n");
  write("B.A11", " FCB $EE\n");
  write("sub/A.A11", " FCB 1\nINCL B.A11\n");
  write("sub/B.A11", " FCB 2\n");
  AsmResult result = assemble("main.asm");
  ASSERT_TRUE(result.ok) << result.diagnostics;
  EXPECT_EQ(image_bytes(result.image, 0x1000, 3), (std::vector<uint8_t>{1, 2, 3}));
}

// Every compilation numbers its labels LL1, NLL1, ... from 1: in an included file they
// are the file's own, so a unit and the program may both use them; other names stay shared.
TEST_F(IncludeFixture, CompilerLabelsAreLocalToTheirFile) {
  write("main.asm", " ORG $1000\nLL1 EQU *\n BRA LL1\n INCL U.A11\nNLL2 FCB 7\n JMP ZU\n JMP LL1\n");
  write("U.A11", "ZU EQU *\nLL1 EQU *\n BRA LL1\n BNE NLL2\nNLL2 JMP LL1\n");
  AsmResult result = assemble("main.asm");
  ASSERT_TRUE(result.ok) << result.diagnostics;
  // main: BRA LL1 at $1000; U: LL1 = $1002, BRA, BNE +0, JMP $1002; main: FCB 7 at $1009, then JMP ZU and its own LL1.
  EXPECT_EQ(image_bytes(result.image, 0x1000, 16),
            (std::vector<uint8_t>{0x20, 0xFE, 0x20, 0xFE, 0x26, 0x00, 0x7E, 0x10, 0x02, 0x07, 0x7E,
                                  0x10, 0x02, 0x7E, 0x10, 0x00}));
}

// A compiler label defined twice in one file, and any other name defined in two files, still clash.
TEST_F(IncludeFixture, DuplicateLabelsStillClash) {
  struct Case {
    const char* main;
    const char* unit;
    const char* message;
  };
  const Case cases[] = {
      {" ORG $1000\n INCL U.A11\n", "LL1 EQU *\n NOP\nLL1 EQU *\n", "duplicate label 'LL1'"},
      {" ORG $1000\nCOUNT FCB 1\n INCL U.A11\n", "COUNT FCB 2\n", "duplicate label 'COUNT'"},
  };
  for (const Case& c : cases) {
    write("main.asm", c.main);
    write("U.A11", c.unit);
    AsmResult result = assemble("main.asm");
    EXPECT_FALSE(result.ok) << c.unit;
    EXPECT_NE(result.diagnostics.find(c.message), std::string::npos) << result.diagnostics;
  }
}

TEST_F(IncludeFixture, CompilerStyleColumnOneIncludeAndCaseOfTheName) {
  write("main.asm", " ORG $1000\n\nINCL UNITNAME.A11\n JSR ZUNIT\n");
  write("unitname.a11", "*TAV11 Output\nZUNIT EQU *\n RTS\n");
  AsmResult result = assemble("main.asm");
  ASSERT_TRUE(result.ok) << result.diagnostics;
  EXPECT_EQ(image_bytes(result.image, 0x1000, 4), (std::vector<uint8_t>{0x39, 0xBD, 0x10, 0x00}));
}

TEST_F(IncludeFixture, ErrorsNameTheIncludedFileAndLine) {
  write("main.asm", " NOP\n INCL UNIT.A11\n INCL NOPE.A11\n");
  write("UNIT.A11", " NOP\n LDAA #999\n");
  AsmResult result = assemble("main.asm");
  EXPECT_EQ(result.diagnostics, path("UNIT.A11") +
                                    ":2: error: immediate value 999 ($3E7) out of range -128..255\n" +
                                    path("main.asm") + ":3: error: cannot find include file 'NOPE.A11'\n");
}

TEST_F(IncludeFixture, CycleIsReportedAtTheIncludeThatClosesIt) {
  write("main.asm", " INCL A.A11\n");
  write("A.A11", " NOP\n INCL B.A11\n");
  write("B.A11", " INCL A.A11\n");
  AsmResult result = assemble("main.asm");
  EXPECT_EQ(result.diagnostics, path("B.A11") + ":1: error: include cycle: " + canonical("A.A11") + " -> " +
                                    canonical("B.A11") + " -> " + canonical("A.A11") + "\n");
}

TEST_F(IncludeFixture, NestingIsLimitedTo16Levels) {
  for (int level = 1; level <= 17; ++level) {
    write("L" + std::to_string(level) + ".A11",
          " FCB " + std::to_string(level) + "\n INCL L" + std::to_string(level + 1) + ".A11\n");
  }
  write("L18.A11", " FCB 18\n");
  write("main.asm", " ORG $1000\n INCL L1.A11\n");
  AsmResult result = assemble("main.asm");
  EXPECT_EQ(result.diagnostics, path("L16.A11") + ":2: error: includes nested deeper than 16 levels\n");
  EXPECT_EQ(result.image.code_bytes, 16u);
}

}  // namespace
}  // namespace hc11
