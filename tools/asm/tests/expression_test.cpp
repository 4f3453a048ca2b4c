// Numbers, operators, symbols and the location counter in operand expressions.
#include "expression.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "asm_error.h"

namespace hc11 {
namespace {

struct ExpressionFixture : ::testing::Test {
  ExpressionFixture() {
    symbols.current["BX"] = {0xF2, true, 0};
    symbols.current["T"] = {0x2100, true, 0};
    symbols.previous["LATER"] = {0x30, true, 0};
  }

  ExprValue evaluate(const std::string& text, std::size_t* end = nullptr) {
    Cursor cursor{text};
    ExprValue value = parse_expression(cursor, {&symbols, 0x2000, &undefined});
    if (end) *end = cursor.pos;
    return value;
  }

  std::string error_of(const std::string& text) {
    try {
      evaluate(text);
    } catch (const AsmError& error) {
      return error.message;
    }
    return "";
  }

  SymbolTable symbols;
  std::vector<std::string> undefined;
};

TEST_F(ExpressionFixture, NumbersInEveryRadix) {
  const struct {
    const char* text;
    int64_t value;
  } cases[] = {
      {"10", 10},  {"$F0", 0xF0}, {"$0FFFF", 0xFFFF}, {"$001FF", 0x1FF}, {"$ff", 0xFF}, {"%1010", 10},
      {"@17", 15}, {"'A'", 65},   {"'A", 65},         {"' '", 32},       {"0", 0},      {"65535", 65535},
  };
  for (const auto& c : cases) EXPECT_EQ(evaluate(c.text).value, c.value) << c.text;
}

TEST_F(ExpressionFixture, OperatorsFollowPrecedence) {
  const struct {
    const char* text;
    int64_t value;
  } cases[] = {
      {"2+3*4", 14},  {"(2+3)*4", 20},   {"20-4-3", 13},  {"100/7", 14},   {"-5", -5},
      {"-(2+3)", -5}, {"$F0|$0F", 0xFF}, {"$FF&$0F", 15}, {"1|2&3", 3},    {"4+$10&$1F", 0x14},
      {"BX+1", 0xF3}, {"T+6", 0x2106},   {"*", 0x2000},   {"*+5", 0x2005}, {"**2", 0x4000},
      {"-7/2", -3},   {"+3", 3},
  };
  for (const auto& c : cases) EXPECT_EQ(evaluate(c.text).value, c.value) << c.text;
}

TEST_F(ExpressionFixture, ExpressionEndsAtBlankCommaOrComment) {
  for (const char* text : {"BX+1 comment", "BX+1,X", "BX+1;note"}) {
    std::size_t end = 0;
    EXPECT_EQ(evaluate(text, &end).value, 0xF3) << text;
    EXPECT_EQ(end, 4u) << text;
  }
}

TEST_F(ExpressionFixture, ForwardAndUnknownSymbolsAreMarked) {
  ExprValue earlier = evaluate("BX+1");
  EXPECT_TRUE(earlier.known && earlier.settled);
  ExprValue forward = evaluate("LATER+1");
  EXPECT_TRUE(forward.known);
  EXPECT_FALSE(forward.settled);
  EXPECT_EQ(forward.value, 0x31);
  ExprValue unknown = evaluate("NOWHERE*2");
  EXPECT_FALSE(unknown.known);
  EXPECT_FALSE(evaluate("BX+ELSEWHERE").settled);
  EXPECT_FALSE(evaluate("10/NOWHERE").known);  // no division by zero while unknown
  EXPECT_EQ(undefined, (std::vector<std::string>{"NOWHERE", "ELSEWHERE", "NOWHERE"}));
}

TEST_F(ExpressionFixture, SymbolsAreCaseSensitive) {
  EXPECT_FALSE(evaluate("bx").known);
  EXPECT_EQ(undefined, std::vector<std::string>{"bx"});
}

TEST_F(ExpressionFixture, MalformedExpressionsAreErrors) {
  const struct {
    const char* text;
    const char* message;
  } cases[] = {
      {"1/0", "division by zero"},         {"$", "malformed number '$'"},
      {"12AB", "malformed number '12AB'"}, {"%102", "malformed number '%102'"},
      {"$100000000", "number too large"},  {"(1+2", "missing ')' in expression"},
      {"1+", "missing operand"},           {"#5", "unexpected '#' in expression"},
      {"'", "missing character after '"},  {"$FFFFFFFF*$FFFFFFFF", "expression value out of range"},
  };
  for (const auto& c : cases) EXPECT_EQ(error_of(c.text), c.message) << c.text;
}

TEST_F(ExpressionFixture, NestingIsLimited) {
  EXPECT_EQ(evaluate(std::string(64, '(') + "1" + std::string(64, ')')).value, 1);
  EXPECT_EQ(error_of(std::string(65, '(') + "1" + std::string(65, ')')),
            "expression nested deeper than 64 levels");
  EXPECT_EQ(error_of(std::string(100000, '-') + "1"), "expression nested deeper than 64 levels");
}

}  // namespace
}  // namespace hc11
