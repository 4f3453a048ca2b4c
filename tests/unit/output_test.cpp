// emit(): the text it writes for each conversion it knows, operands of any
// length, and outputs large enough to pass through the writer thread, all
// compared with what printf writes for the same template; the same for
// emit_word() and emit_text().
#include <gtest/gtest.h>

#include <climits>
#include <cstdarg>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "codegen/registers.h"
#include "driver/diagnostics.h"
#include "driver/driver.h"
#include "driver/output.h"

namespace tav {
namespace {

class Output : public ::testing::Test {
 protected:
  void SetUp() override {
    reset_compiler();
    stream_ = open_memstream(&text_, &size_);
    out_file = stream_;
  }
  void TearDown() override {
    discard_output();
    out_file = nullptr;
    std::fclose(stream_);
    std::free(text_);
  }
  std::string written() {
    flush_output();
    std::fflush(stream_);
    return std::string(text_, size_);
  }

  std::FILE* stream_ = nullptr;
  char* text_ = nullptr;
  std::size_t size_ = 0;
};

std::string printed(const char* format, ...) __attribute__((format(printf, 1, 2)));
std::string printed(const char* format, ...) {
  va_list arguments;
  va_start(arguments, format);
  char* text = nullptr;
  const int length = vasprintf(&text, format, arguments);
  va_end(arguments);
  std::string result(text, static_cast<std::size_t>(length));
  std::free(text);
  return result;
}

// Each template with its operands, through emit() and through printf.
#define BOTH(...)                      \
  do {                                 \
    emit(__VA_ARGS__);                 \
    expected += printed(__VA_ARGS__);  \
  } while (0)

TEST_F(Output, EveryConversionAsPrintfWritesIt) {
  std::string expected;
  BOTH(" LDD #%d\n STD %s\n", 0, "BX");
  BOTH("%d %d %d %d\n", -1, 32767, -32768, INT_MIN);
  BOTH("%s%s%s\n", "", "R2AH+1", "");
  for (int reg = REG_BP; reg <= REG_LAST; ++reg) {  // passed on by address
    BOTH(" LDD %s\n STAA %s\n", word_register_name(reg), byte_register_name(reg));
  }
  BOTH(" ORG $%04X\n LDS #$%04X\n", 0x2000u, 0xFu);
  BOTH("%X %08X %04X\n", 0xFFFFFFFFu, 0xABCu, 0x12345u);
  BOTH("%c%c%%%c\n", 'A', '\t', 'z');
  BOTH("a literal longer than one stride of sixteen bytes, %s, and then more of it\n", "X");
  BOTH("%s", "no newline and no literal");
  BOTH("\n");
  BOTH("%d%s%d%c%X", 1, "two", 3, '4', 5u);
  EXPECT_EQ(written(), expected);
}

// As printf does, a template reads only the arguments of its conversions
// (one call serves the byte and the word form of a template); a template
// with more conversions than arguments is the compiler's own fault, stopped
// before anything is written.
TEST_F(Output, ArgumentsBeyondTheConversionsAreUnused) {
  emit(" LSRB\n", "B", "B");
  emit(" LSR %s\n", "AL", "AL");
  emit(" LDD #%d\n", 7, 8, "unused");
  const std::string expected = " LSRB\n LSR AL\n LDD #7\n";
  EXPECT_EQ(written(), expected);
  EXPECT_THROW(emit(" LDD %s\n STD %s\n", "BX"), CompileError);
  EXPECT_THROW(emit(" LDD #%d\n"), CompileError);
  EXPECT_EQ(written(), expected);
}

TEST_F(Output, OperandsOfAnyLength) {
  std::string expected;
  for (std::size_t length : {15u, 16u, 17u, 4095u, 10000u, 100000u, 300000u, 1000000u}) {
    const std::string operand(length, 'q');
    BOTH(" LDD %s\n STD %s+1\n", operand.c_str(), "AX");
    BOTH(" LDD %s\n ADDD %s\n STD %s\n", "BX", operand.c_str(), operand.c_str());
  }
  EXPECT_EQ(written(), expected);
}

// Megabytes of templates: the chunks go to the writer thread and must come
// back whole and in order, also when a long operand forces everything out
// in the middle, and again after a flush.
TEST_F(Output, LargeOutputsInOrderAcrossFlushes) {
  std::string expected;
  for (int round = 0; round < 2; ++round) {
    for (int i = 0; i < 120000; ++i) {
      BOTH(" LDD %s\n ADDD #%d\n STD %s\nLL%d EQU *\n", i % 2 ? "BX" : "AX", i, "DX", i);
      if (i == 70000) BOTH("* %s\n", std::string(20000, 'w').c_str());
    }
    EXPECT_EQ(written(), expected);
  }
}

// Texts finished later, on other threads and in any order, are written where
// they were emitted, however long; a text finished as failed is written and
// nothing after it. Enough output around them to start the writer thread.
TEST_F(Output, PendingTextsTakeTheirPlaces) {
  std::string expected;
  std::vector<std::shared_ptr<PendingText>> pending;
  std::vector<std::string> texts;
  for (int i = 0; i < 40; ++i) {
    for (int line = 0; line < 2000; ++line) BOTH(" LDD #%d\n", i * 2000 + line);
    pending.push_back(emit_pending());
    texts.push_back(std::string(static_cast<std::size_t>(i) * 9973 % 300000, static_cast<char>('a' + i % 26)));
    expected += texts.back();
  }
  BOTH("%s", " END\n");
  std::thread finisher([&] {
    for (std::size_t i = pending.size(); i-- > 0;) pending[i]->finish(texts[i], false);
  });
  flush_output();
  finisher.join();
  EXPECT_EQ(written(), expected);
}

TEST_F(Output, AFailedPendingTextEndsTheOutput) {
  emit("%s", " LDD #1\n");
  const std::shared_ptr<PendingText> failed = emit_pending();
  emit("%s", " LDD #2\n");
  failed->finish(" LDD #3\n", true);
  flush_output();
  EXPECT_EQ(written(), " LDD #1\n LDD #3\n");
}

// What a new compilation discards was still in the chunk being filled.
TEST_F(Output, DiscardedOutputIsNeverWritten) {
  for (int i = 0; i < 1000; ++i) emit(" LDD #%d\n", i);
  discard_output();
  emit(" RTS\n");
  EXPECT_EQ(written(), " RTS\n");
}

}  // namespace
}  // namespace tav
