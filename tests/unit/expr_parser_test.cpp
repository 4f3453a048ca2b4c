// The expression parser and its type checks, driven through the scanner:
// each case is an expression text, the tree it must build (conversions and
// byte constants included), the type it must return, and the exact warning
// and information lines; fatal cases give the exact error text instead.
// Expected trees are worked out by hand from the parsing and unification
// steps (the push-down levels, the unify_types calls of each level, the
// operand checks and the conversion table).
#include <gtest/gtest.h>

#include <string>

#include "expr_test_support.h"

namespace {

using tav_test::ExprFixture;

struct ParseCase {
  const char* source;
  const char* tree;
  tav::TypeCode type;
  const char* errors;  // warnings and messages that do not stop the parse
  const char* info;
};

const ParseCase parse_cases[] = {
    // Precedence and associativity.
    {"x - y - z", "OP_SUB(OP_SUB(OP_VAR x, OP_VAR y), OP_VAR z)", 0x04, "", ""},
    {"x * y + z * x", "OP_ADD(OP_MUL(OP_VAR x, OP_VAR y), OP_MUL(OP_VAR z, OP_VAR x))", 0x04, "", ""},
    {"-x * y", "OP_MUL(OP_SUB(OP_VAR x), OP_VAR y)", 0x04, "", ""},
    {"- x + y", "OP_ADD(OP_SUB(OP_VAR x), OP_VAR y)", 0x04, "", ""},
    {"+ + 5", "OP_CONST 5", 0x04, "", ""},
    // A negated literal is a signed integer; other negations keep their type.
    {"-7", "OP_SUB(OP_CONST 7 signed)", 0x0C, "", ""},
    {"-(7)", "OP_SUB(OP_CONST 7 signed)", 0x0C, "", ""},
    {"- - 7", "OP_SUB(OP_SUB(OP_CONST 7 signed))", 0x0C, "", ""},
    {"-(2 + 3)", "OP_SUB(OP_ADD(OP_CONST 2, OP_CONST 3))", 0x04, "", ""},
    {"-b", "OP_SUB(OP_VAR b)", 0x03, "", ""},
    {"b + -1",
     "OP_ADD(OP_CV_BYTE_WORD(OP_CV_BYTE_WORD(OP_VAR b)), OP_SUB(OP_CONST 1 signed))", 0x0C, "",
     ""},
    {"x < -1", "OP_LT(OP_VAR x, OP_SUB(OP_CONST 1 signed))", 0x01, "", ""},
    {"flag < done and ok", "OP_LT(OP_VAR flag, OP_BITAND(OP_VAR done, OP_VAR ok))", 0x01, "", ""},
    {"(flag < done) and ok", "OP_AND(OP_LT(OP_VAR flag, OP_VAR done), OP_VAR ok)", 0x01, "", ""},
    {"((x))", "OP_VAR x", 0x04, "", ""},
    {"1 + 7 / 2", "OP_ADD(OP_CONST 1, OP_DIVIDE(OP_CONST 7, OP_CONST 2))", 0x04, "", ""},
    // Flags of a single operand survive; a routine name alone is a variable.
    {"lw", "OP_VAR lw", 0x84, "", ""},
    {"bf", "OP_VAR bf", 0x41, "", ""},
    {"ab", "OP_VAR ab", 0x23, "", ""},
    // Byte constants and conversions.
    {"b + 1", "OP_ADD(OP_VAR b, OP_BYTECONST 1)", 0x03, "", ""},
    {"x + 1", "OP_ADD(OP_VAR x, OP_CONST 1)", 0x04, "", ""},
    {"b + 255", "OP_ADD(OP_VAR b, OP_BYTECONST 255)", 0x03, "", ""},
    // A literal that does not fit a byte leaves the byte operand to widen.
    {"b + 300", "OP_ADD(OP_CV_BYTE_WORD(OP_CV_BYTE_WORD(OP_VAR b)), OP_CONST 300)", 0x04, "", ""},
    {"b + 65535", "OP_ADD(OP_CV_BYTE_WORD(OP_CV_BYTE_WORD(OP_VAR b)), OP_CONST -1)", 0x04, "", ""},
    {"300 + b", "OP_ADD(OP_CONST 300, OP_CV_BYTE_WORD(OP_VAR b))", 0x04, "", ""},
    {"b = 256", "OP_EQ(OP_CV_BYTE_WORD(OP_VAR b), OP_CONST 256)", 0x01, "", ""},
    {"1 + b", "OP_ADD(OP_BYTECONST 1, OP_CV_BYTE_WORD(OP_VAR b))", 0x04, "", ""},
    {"i + x", "OP_ADD(OP_VAR i, OP_VAR x)", 0x0C, "", ""},
    {"flag = 1", "OP_EQ(OP_CV_BOOL_BYTE(OP_VAR flag), OP_BYTECONST 1)", 0x01, "", ""},
    {"r * 2", "OP_MUL(OP_VAR r, OP_CV_WORD_REAL(OP_CONST 2))", 0x0D, "", ""},
    {"b + x", "OP_ADD(OP_CV_BYTE_WORD(OP_CV_BYTE_WORD(OP_VAR b)), OP_VAR x)", 0x04, "", ""},
    {"x + b", "OP_ADD(OP_VAR x, OP_CV_BYTE_WORD(OP_VAR b))", 0x04, "", ""},
    {"s + i", "OP_ADD(OP_CV_BYTE_WORD(OP_CV_BYTE_WORD(OP_VAR s)), OP_VAR i)", 0x0C, "", ""},
    {"lw + b", "OP_ADD(OP_VAR lw, OP_CV_BYTE_WORD(OP_VAR b))", 0x04, "", ""},
    {"b * x * y", "OP_MUL(OP_CV_BYTE_WORD(OP_MUL(OP_VAR b, OP_VAR x)), OP_VAR y)", 0x04, "", ""},
    {"x * b * y", "OP_MUL(OP_CV_BYTE_WORD(OP_MUL(OP_VAR x, OP_VAR b)), OP_VAR y)", 0x04, "", ""},
    {"x / y", "OP_DIVIDE(OP_CV_WORD_REAL(OP_VAR x), OP_VAR y)", 0x04, "", ""},
    {"r / x", "OP_DIVIDE(OP_VAR r, OP_CV_WORD_REAL(OP_VAR x))", 0x0D, "", ""},
    {"2 / x", "OP_DIVIDE(OP_CV_WORD_REAL(OP_CONST 2), OP_VAR x)", 0x04, "", ""},
    // An array name without index: the other side is not converted to it.
    {"ab + 1", "OP_ADD(OP_VAR ab, OP_CONST 1)", 0x23, "", ""},
    {"x + ab", "OP_ADD(OP_VAR x, OP_VAR ab)", 0x23, "", ""},
    // Operand checks: warnings, and the boolean or bitwise form of and/or/xor.
    {"flag shl 2", "OP_SHL(OP_CV_BOOL_BYTE(OP_VAR flag), OP_BYTECONST 2)", 0x03,
     "line 1: SHL did not expect type BOOLEAN\n", ""},
    {"x shr flag", "OP_SHR(OP_VAR x, OP_CV_BOOL_WORD(OP_VAR flag))", 0x04,
     "line 1: SHR did not expect type BOOLEAN\n", ""},
    {"x mod flag", "OP_MOD(OP_VAR x, OP_CV_BOOL_WORD(OP_VAR flag))", 0x04,
     "line 1: MOD did not expect type BOOLEAN\n", ""},
    {"flag div flag", "OP_DIV(OP_VAR flag, OP_VAR flag)", 0x01,
     "line 1: DIV did not expect type BOOLEAN\nline 1: DIV did not expect type BOOLEAN\n", ""},
    {"flag * 2", "OP_MUL(OP_CV_BOOL_BYTE(OP_VAR flag), OP_BYTECONST 2)", 0x03,
     "line 1: * did not expect type BOOLEAN\n", ""},
    {"flag / x", "OP_DIVIDE(OP_CV_BOOL_WORD(OP_CV_BOOL_REAL(OP_VAR flag)), OP_VAR x)", 0x04,
     "line 1: / did not expect type BOOLEAN\n", ""},
    {"flag and done", "OP_AND(OP_VAR flag, OP_VAR done)", 0x01, "", ""},
    {"flag and 3", "OP_BITAND(OP_CV_BOOL_BYTE(OP_VAR flag), OP_BYTECONST 3)", 0x03, "", ""},
    {"x and flag", "OP_BITAND(OP_VAR x, OP_CV_BOOL_WORD(OP_VAR flag))", 0x04, "", ""},
    {"x + flag and done",
     "OP_ADD(OP_VAR x, OP_CV_BOOL_WORD(OP_BITAND(OP_VAR flag, OP_VAR done)))", 0x04, "", ""},
    {"flag or 3", "OP_OR(OP_CV_BOOL_BYTE(OP_CV_BOOL_BYTE(OP_VAR flag)), OP_BYTECONST 3)", 0x03, "",
     ""},
    {"3 or flag", "OP_BITOR(OP_BYTECONST 3, OP_CV_BYTE_WORD(OP_CV_BOOL_BYTE(OP_VAR flag)))", 0x04,
     "", ""},
    {"r or flag", "OP_BITOR(OP_VAR r, OP_CV_BOOL_REAL(OP_VAR flag))", 0x0D,
     "line 1: OR did not expect type REAL\n", ""},
    {"flag or r", "OP_OR(OP_CV_BOOL_REAL(OP_CV_BOOL_REAL(OP_VAR flag)), OP_VAR r)", 0x0D, "", ""},
    {"flag xor done", "OP_XOR(OP_VAR flag, OP_VAR done)", 0x01, "", ""},
    {"x xor flag", "OP_BITXOR(OP_VAR x, OP_CV_BOOL_WORD(OP_VAR flag))", 0x04, "", ""},
    {"r xor x", "OP_BITXOR(OP_VAR r, OP_CV_WORD_REAL(OP_VAR x))", 0x0D,
     "line 1: XOR did not expect type REAL\n", ""},
    {"not r", "OP_NOT(OP_VAR r)", 0x0D, "line 1: NOT did not expect type REAL\n", ""},
    {"not flag", "OP_NOT(OP_VAR flag)", 0x01, "", ""},
    // Selectors, calls and built-ins.
    {"ab[r]", "OP_VAR ab(OP_INDEX(OP_VAR r))", 0x03, "", ""},
    {"aw[x + 1]", "OP_VAR aw(OP_INDEX(OP_ADD(OP_VAR x, OP_CONST 1)))", 0x04, "", ""},
    {"f(i)", "OP_VAR f(OP_CALL(OP_ARG(OP_VAR i)))", 0x4C, "", ""},
    {"f(i, x, y)",
     "OP_VAR f(OP_CALL(OP_ARG(OP_VAR i, OP_ARG(OP_VAR x, OP_ARG(OP_VAR y, OP_EMPTY)))))", 0x4C, "",
     ""},
    {"f()", "OP_VAR f(OP_CALL(OP_EMPTY))", 0x4C, "error: expected ID but found )\n", ""},
    {"bf()", "OP_VAR bf(OP_CALL(OP_EMPTY))", 0x41, "error: expected ID but found )\n", ""},
    {"inp(x)", "OP_INP(OP_VAR x)", 0x03, "", ""},
    {"inpw(1)", "OP_INPW(OP_CONST 1)", 0x04, "", ""},
    {"chr(x)", "OP_CHR(OP_VAR x)", 0x03, "", ""},
    {"ord(b)", "OP_ORD(OP_VAR b)", 0x0C, "", ""},
    {"wrd(r)", "OP_WRD(OP_VAR r)", 0x04, "", ""},
    {"chr(x) + b", "OP_ADD(OP_CHR(OP_VAR x), OP_VAR b)", 0x03, "", ""},
    // The first-argument check.
    {"g(b)", "OP_VAR g(OP_CALL(OP_ARG(OP_CV_BYTE_WORD(OP_VAR b))))", 0x44, "",
     "doing type promotion\n"},
    {"g(flag)", "OP_VAR g(OP_CALL(OP_ARG(OP_CV_BOOL_WORD(OP_VAR flag))))", 0x44, "",
     "doing type promotion\n"},
    {"g(lw)", "OP_VAR g(OP_CALL(OP_ARG(OP_VAR lw)))", 0x44, "", ""},
    {"f(1)", "OP_VAR f(OP_CALL(OP_ARG(OP_CONST 1)))", 0x4C,
     "line 1: error: expected different argument type\n",
     "arg type expected 0C and arg type found 04\n"},
    {"f(-1)", "OP_VAR f(OP_CALL(OP_ARG(OP_SUB(OP_CONST 1 signed))))", 0x4C, "", ""},
    {"g(-1)", "OP_VAR g(OP_CALL(OP_ARG(OP_SUB(OP_CONST 1 signed))))", 0x44,
     "line 1: error: expected different argument type\n",
     "arg type expected 04 and arg type found 0C\n"},
    {"h(x)", "OP_VAR h(OP_CALL(OP_ARG(OP_VAR x)))", 0x43,
     "line 1: error: expected different argument type\n",
     "arg type expected 03 and arg type found 04\n"},
    {"g(f(i))", "OP_VAR g(OP_CALL(OP_ARG(OP_VAR f(OP_CALL(OP_ARG(OP_VAR i))))))", 0x44,
     "line 1: error: expected different argument type\n",
     "arg type expected 04 and arg type found 4C\n"},
    {"g(x, b)", "OP_VAR g(OP_CALL(OP_ARG(OP_VAR x, OP_ARG(OP_VAR b, OP_EMPTY))))", 0x44, "", ""},
    // A function call is an operand of its result type.
    {"f(i) + 1", "OP_ADD(OP_VAR f(OP_CALL(OP_ARG(OP_VAR i))), OP_CONST 1)", 0x0C, "", ""},
    {"1 + f(i)", "OP_ADD(OP_CONST 1, OP_VAR f(OP_CALL(OP_ARG(OP_VAR i))))", 0x0C, "", ""},
    {"f(i) < 3", "OP_LT(OP_VAR f(OP_CALL(OP_ARG(OP_VAR i))), OP_CONST 3)", 0x01, "", ""},
    {"chr(f(i))", "OP_CHR(OP_VAR f(OP_CALL(OP_ARG(OP_VAR i))))", 0x03, "", ""},
    {"b + h(b) * g(x)",
     "OP_ADD(OP_CV_BYTE_WORD(OP_CV_BYTE_WORD(OP_VAR b)), OP_MUL(OP_CV_BYTE_WORD(OP_VAR "
     "h(OP_CALL(OP_ARG(OP_VAR b)))), OP_VAR g(OP_CALL(OP_ARG(OP_VAR x)))))",
     0x04, "", ""},
    {"bf and flag", "OP_AND(OP_VAR bf, OP_VAR flag)", 0x01, "", ""},
    {"not bf or flag", "OP_OR(OP_NOT(OP_VAR bf), OP_VAR flag)", 0x01, "", ""},
    {"g(g(x) + 1)",
     "OP_VAR g(OP_CALL(OP_ARG(OP_ADD(OP_VAR g(OP_CALL(OP_ARG(OP_VAR x))), OP_CONST 1))))", 0x44,
     "", ""},
    {"ab[h(b)]", "OP_VAR ab(OP_INDEX(OP_VAR h(OP_CALL(OP_ARG(OP_VAR b)))))", 0x03, "", ""},
    // Character literals: the literal of the code, typed char where it stands alone.
    {"'A'", "OP_CONST 65", 0x03, "", ""},
    {"b + 'a'", "OP_ADD(OP_VAR b, OP_CONST 97)", 0x03, "", ""},
    {"x - '0'", "OP_SUB(OP_VAR x, OP_CV_BYTE_WORD(OP_CONST 48))", 0x04, "", ""},
    {"-'A'", "OP_SUB(OP_CONST 65 signed)", 0x0C, "", ""},
    {"h('H')", "OP_VAR h(OP_CALL(OP_ARG(OP_CONST 72)))", 0x43, "", ""},
    {"g('H')", "OP_VAR g(OP_CALL(OP_ARG(OP_CV_BYTE_WORD(OP_CONST 72))))", 0x44, "",
     "doing type promotion\n"},
    // true and false: boolean constants.
    {"true", "OP_CONST -1 boolean", 0x01, "", ""},
    {"flag = false", "OP_EQ(OP_VAR flag, OP_CONST 0 boolean)", 0x01, "", ""},
    {"true and flag", "OP_AND(OP_CONST -1 boolean, OP_VAR flag)", 0x01, "", ""},
    {"x + $10", "OP_ADD(OP_VAR x, OP_CONST 16)", 0x04, "", ""},
};

class ExprParserTest : public ExprFixture,
                       public ::testing::WithParamInterface<ParseCase> {};

TEST_P(ExprParserTest, BuildsTreeTypeAndMessages) {
  const ParseCase& expected = GetParam();
  const tav_test::ParseOutcome outcome = run(expected.source);
  ASSERT_FALSE(outcome.fatal) << outcome.errors;
  EXPECT_EQ(outcome.tree, expected.tree);
  EXPECT_EQ(outcome.type, expected.type);
  EXPECT_EQ(outcome.errors, expected.errors);
  EXPECT_EQ(outcome.info, expected.info);
  EXPECT_EQ(outcome.next, tav::TK_EOF) << "the whole text is one expression";
}

INSTANTIATE_TEST_SUITE_P(Cases, ExprParserTest, ::testing::ValuesIn(parse_cases));

struct FatalCase {
  const char* source;
  const char* errors;
};

const FatalCase fatal_cases[] = {
    // A procedure has no value: it is no operand, with or without its arguments.
    {"p + 1", "line 1: error: function/procedure unexpected\n"},
    {"1 + p", "line 1: error: function/procedure unexpected\n"},
    {"p < 3", "line 1: error: function/procedure unexpected\n"},
    {"chr(p)", "line 1: error: function/procedure unexpected\n"},
    {"x + p(1)", "line 1: error: expected function\n"},
    {"f[1]", "line 1: error: function/procedure unexpected\n"},
    {"x[1]", "line 1: error: expected array name\n"},
    {"p(1)", "line 1: error: expected function\n"},
    {"x(1)", "line 1: error: expected function/procedure\n"},
    {"nosuch + 1", "line 1: error: undefined symbol\n"},
    {"r shl 2", "line 1: SHL did not expect type REAL\n"},
    {"x shr r", "line 1: SHR did not expect type REAL\n"},
    {"r div 2", "line 1: DIV did not expect type REAL\n"},
    {"2 mod r", "line 1: MOD did not expect type REAL\n"},
    {"r and flag", "line 1: AND did not expect type REAL\n"},
    {"flag and r", "line 1: AND did not expect type REAL\n"},
    {"flag shl r", "line 1: SHL did not expect type BOOLEAN\nline 1: SHL did not expect type REAL\n"},
    {"x + )", "error: expected ID but found )\nline 1: syntax error\n"},
    {"x * begin", "error: expected ID but found begin\nline 1: syntax error\n"},
    {"(x", "error: expected ) but found ID\nline 1: syntax error\n"},
    {"aw[1", "error: expected ] but found ID\nline 1: syntax error\n"},
    {"g(x", "error: expected ) but found ID\nline 1: syntax error\n"},
    {"inp x", "error: expected ( but found ID\nline 1: syntax error\n"},
    {"\n\nx +\n;", "error: expected ID but found ;\nline 4: syntax error\n"},
};

class ExprParserFatalTest : public ExprFixture,
                            public ::testing::WithParamInterface<FatalCase> {};

TEST_P(ExprParserFatalTest, StopsWithMessage) {
  const tav_test::ParseOutcome outcome = run(GetParam().source);
  EXPECT_TRUE(outcome.fatal);
  EXPECT_EQ(outcome.errors, GetParam().errors);
}

INSTANTIATE_TEST_SUITE_P(Cases, ExprParserFatalTest, ::testing::ValuesIn(fatal_cases));

using ExprParserShapeTest = ExprFixture;

TEST_F(ExprParserShapeTest, OneRelationalOperatorEndsTheExpression) {
  const tav_test::ParseOutcome outcome = run("x < y < z");
  ASSERT_FALSE(outcome.fatal);
  EXPECT_EQ(outcome.tree, "OP_LT(OP_VAR x, OP_VAR y)");
  EXPECT_EQ(outcome.type, tav::TY_BOOLEAN);
  EXPECT_EQ(outcome.next, tav::TK_LT);
}

TEST_F(ExprParserShapeTest, ParenthesisedIndexAndArgumentsNestWithinTheLimit) {
  std::string source = "x";
  for (int level = 0; level < 300; ++level) source = "aw[(" + source + ")]";
  const tav_test::ParseOutcome outcome = run(source);
  EXPECT_FALSE(outcome.fatal) << outcome.errors;
  EXPECT_EQ(outcome.type, tav::TY_WORD);
}

// Deep nesting of every recursive form stops with the message, not a crash.
TEST_F(ExprParserShapeTest, TooDeepNestingStops) {
  const std::string opening(100000, '(');
  std::string minus_chain;
  std::string long_sum = "x";
  std::string long_product = "x";
  std::string nested_calls;
  for (int n = 0; n < 100000; ++n) {
    minus_chain += "- ";
    long_sum += " + 1";
    long_product += " * 1";
  }
  for (int n = 0; n < 5000; ++n) nested_calls += "g(";
  for (const std::string& source : {opening + "x", minus_chain + "x", long_sum, long_product,
                                     nested_calls + "x"}) {
    const tav_test::ParseOutcome outcome = run(source);
    EXPECT_TRUE(outcome.fatal);
    EXPECT_EQ(outcome.errors, "line 1: error: expression too deeply nested\n");
  }
}

TEST_F(ExprParserShapeTest, DepthCountRecoversAfterAnError) {
  run(std::string(100000, '(') + "x");
  const tav_test::ParseOutcome outcome = run(std::string(500, '(') + "x" + std::string(500, ')'));
  EXPECT_FALSE(outcome.fatal) << outcome.errors;
  EXPECT_EQ(outcome.tree, "OP_VAR x");
}

}  // namespace
