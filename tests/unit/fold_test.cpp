// Constant folding: each case is an expression text, parsed as the compiler
// parses it and then folded; the expected tree follows from the folding
// rules applied by hand in their order (operands first, "again" folds the
// node once more), with values worked out in the width and signedness of
// each operation. Hand-built trees cover what the parser cannot make: byte
// constants meeting each other, unknown node kinds and very deep trees.
#include <gtest/gtest.h>

#include <string>

#include "expr_test_support.h"

namespace {

using tav_test::ExprFixture;

struct FoldCase {
  const char* source;
  const char* folded;
};

const FoldCase fold_cases[] = {
    // Boolean operators work on booleans -1 (true) and 0 (false), the
    // run-time $FF and $00; not is the complement, so not true is false.
    {"(1 < 2) and (3 = 3)", "OP_CONST -1 boolean"},
    {"(1 = 1) and (1 = 2)", "OP_CONST 0 boolean"},
    {"(1 = 1) and flag", "OP_AND(OP_VAR flag, OP_CONST -1 boolean)"},
    {"(1 = 2) or (3 = 3)", "OP_CONST -1 boolean"},
    {"(1 = 2) or (2 = 3)", "OP_CONST 0 boolean"},
    {"(1 = 1) xor (1 = 2)", "OP_CONST -1 boolean"},
    {"(1 = 1) xor (2 = 2)", "OP_CONST 0 boolean"},
    {"(1 = 1) xor flag", "OP_XOR(OP_VAR flag, OP_CONST -1 boolean)"},
    {"(1 = 1) and not (1 = 1)", "OP_CONST 0 boolean"},
    {"(1 = 2) or not (1 = 1)", "OP_CONST 0 boolean"},
    {"(1 = 2) xor not (1 = 2)", "OP_CONST -1 boolean"},
    {"not (1 < 2)", "OP_CONST 0 boolean"},
    {"not (2 < 1)", "OP_CONST -1 boolean"},
    // Bitwise operators on words.
    {"12 and 10", "OP_CONST 8"},
    {"12 or 10", "OP_CONST 14"},
    {"12 xor 10", "OP_CONST 6"},
    {"3 and x", "OP_BITAND(OP_VAR x, OP_CONST 3)"},
    {"3 or x", "OP_BITOR(OP_VAR x, OP_CONST 3)"},
    {"3 xor x", "OP_BITXOR(OP_VAR x, OP_CONST 3)"},
    // Comparisons are unsigned unless an operand is signed; only = and <>
    // move a left constant.
    {"5 > 3", "OP_CONST -1 boolean"},
    {"40000 > 5", "OP_CONST -1 boolean"},
    {"65535 < 0", "OP_CONST 0 boolean"},
    {"-1 < 1", "OP_CONST -1 boolean"},
    {"30000 < -30000", "OP_CONST 0 boolean"},
    {"-30000 <= 30000", "OP_CONST -1 boolean"},
    {"65535 = -1", "OP_CONST -1 boolean"},
    {"3 >= 3", "OP_CONST -1 boolean"},
    {"3 <= 2", "OP_CONST 0 boolean"},
    {"3 <> 3", "OP_CONST 0 boolean"},
    {"x = 3", "OP_EQ(OP_VAR x, OP_CONST 3)"},
    {"3 = x", "OP_EQ(OP_VAR x, OP_CONST 3)"},
    {"3 <> x", "OP_NE(OP_VAR x, OP_CONST 3)"},
    {"3 < x", "OP_LT(OP_CONST 3, OP_VAR x)"},
    // Shifts count by the low byte of the count; 16 or more leaves 0, or -1
    // for an arithmetic shr of a negative value; shr of a signed value is
    // arithmetic, of an unsigned one logical.
    {"-8 shr 1", "OP_CONST -4 signed"},
    {"-8 shr 3", "OP_CONST -1 signed"},
    {"-8 shr 16", "OP_CONST -1 signed"},
    {"32768 shr 15", "OP_CONST 1"},
    {"40000 shr 1", "OP_CONST 20000"},
    {"65535 shr 16", "OP_CONST 0"},
    {"1 shl 15", "OP_CONST -32768"},
    {"1 shl 16", "OP_CONST 0"},
    {"1 shl 32", "OP_CONST 0"},
    {"1 shl 256", "OP_CONST 1"},
    {"5 shl 0", "OP_CONST 5"},
    {"x shl 2", "OP_SHL(OP_VAR x, OP_CONST 2)"},
    // Multiplication.
    {"2 + 3 * 4", "OP_CONST 14"},
    {"300 * 300", "OP_CONST 24464"},
    {"3 * x", "OP_MUL(OP_VAR x, OP_CONST 3)"},
    {"x * 8", "OP_SHL(OP_VAR x, OP_CONST 3)"},
    {"x * 2", "OP_SHL(OP_VAR x, OP_CONST 1)"},
    {"x * 128", "OP_SHL(OP_VAR x, OP_CONST 7)"},
    {"x * 256", "OP_MUL(OP_VAR x, OP_CONST 256)"},
    {"i * 4", "OP_SHL(OP_VAR i, OP_CONST 2)"},
    {"x * 1", "OP_VAR x"},
    {"i * 1", "OP_VAR i"},
    // Dropping a signed 1 would make the product unsigned.
    {"x * -(-1)", "OP_MUL(OP_VAR x, OP_CONST 1 signed)"},
    // x * 0 is a 0 of the product's type.
    {"inp(x) * 0", "OP_BYTECONST 0"},
    {"i * 0", "OP_CONST 0 signed"},
    {"b * 2", "OP_SHL(OP_VAR b, OP_BYTECONST 1)"},
    {"x * 3 * 5", "OP_MUL(OP_VAR x, OP_CONST 15)"},
    {"3 * x * 5", "OP_MUL(OP_VAR x, OP_CONST 15)"},
    {"x * 3 * y", "OP_MUL(OP_MUL(OP_VAR x, OP_VAR y), OP_CONST 3)"},
    // A real product rounds at every step and widens each constant by itself:
    // its constants are neither gathered nor moved.
    {"x / 2 * 300 * 400",
     "OP_MUL(OP_MUL(OP_DIVIDE(OP_CV_WORD_REAL(OP_VAR x), OP_CONST 2), OP_CONST 300), OP_CONST 400)"},
    {"x / 2 * 3 * y",
     "OP_MUL(OP_MUL(OP_DIVIDE(OP_CV_WORD_REAL(OP_VAR x), OP_CONST 2), OP_CONST 3), OP_VAR y)"},
    {"x * 2 * 4", "OP_SHL(OP_SHL(OP_VAR x, OP_CONST 1), OP_CONST 2)"},
    // Addition.
    {"32767 + 1", "OP_CONST -32768"},
    {"3 + x", "OP_ADD(OP_VAR x, OP_CONST 3)"},
    {"x + 0", "OP_VAR x"},
    {"x * 0 + y", "OP_VAR y"},
    {"x + -y", "OP_SUB(OP_VAR x, OP_VAR y)"},
    {"-x + y", "OP_SUB(OP_VAR y, OP_VAR x)"},
    // Only a plain variable moves behind y: a larger operand evaluated second
    // would need one register more.
    {"-(x * z) + y", "OP_ADD(OP_SUB(OP_MUL(OP_VAR x, OP_VAR z)), OP_VAR y)"},
    {"(x + 1) + 2", "OP_ADD(OP_VAR x, OP_CONST 3)"},
    {"x + 1 + 2 + 3", "OP_ADD(OP_VAR x, OP_CONST 6)"},
    // A signed constant gathered into the chain keeps the sum signed.
    {"(x + 1) + -1", "OP_ADD(OP_VAR x, OP_CONST 0 signed)"},
    {"(x + 1) + y", "OP_ADD(OP_ADD(OP_VAR x, OP_VAR y), OP_CONST 1)"},
    {"(10 - x) + 5", "OP_SUB(OP_CONST 15, OP_VAR x)"},
    {"(x + y) + (z + x)", "OP_ADD(OP_ADD(OP_ADD(OP_VAR x, OP_VAR y), OP_VAR x), OP_VAR z)"},
    {"(x + y) + (z - x)", "OP_ADD(OP_SUB(OP_ADD(OP_VAR x, OP_VAR y), OP_VAR x), OP_VAR z)"},
    {"(x + 1) + (y + 2)", "OP_ADD(OP_ADD(OP_VAR x, OP_ADD(OP_VAR y, OP_CONST 2)), OP_CONST 1)"},
    // A call may write what its neighbours read: operands holding one keep their order, the
    // constants still move.
    {"-g(x) + y", "OP_ADD(OP_SUB(OP_VAR g(OP_CALL(OP_ARG(OP_VAR x)))), OP_VAR y)"},
    {"-x + g(y)", "OP_ADD(OP_SUB(OP_VAR x), OP_VAR g(OP_CALL(OP_ARG(OP_VAR y))))"},
    {"(x + y) + (g(z) + x)",
     "OP_ADD(OP_ADD(OP_VAR x, OP_VAR y), OP_ADD(OP_VAR g(OP_CALL(OP_ARG(OP_VAR z))), OP_VAR x))"},
    {"(x + y) + (z - aw[g(x)])",
     "OP_ADD(OP_ADD(OP_VAR x, OP_VAR y), OP_SUB(OP_VAR z, OP_VAR aw(OP_INDEX(OP_VAR "
     "g(OP_CALL(OP_ARG(OP_VAR x)))))))"},
    {"(x + y) + (z + ord(bf))",
     "OP_ADD(OP_ADD(OP_VAR x, OP_VAR y), OP_ADD(OP_VAR z, OP_ORD(OP_VAR bf)))"},
    {"3 + g(x) + 2", "OP_ADD(OP_VAR g(OP_CALL(OP_ARG(OP_VAR x))), OP_CONST 5)"},
    {"(g(x) + 1) + g(y)",
     "OP_ADD(OP_ADD(OP_VAR g(OP_CALL(OP_ARG(OP_VAR x))), OP_VAR g(OP_CALL(OP_ARG(OP_VAR y)))), "
     "OP_CONST 1)"},
    {"g(2 + 3) * 0", "OP_MUL(OP_VAR g(OP_CALL(OP_ARG(OP_CONST 5))), OP_CONST 0)"},
    {"0 * (g(x) + y)", "OP_MUL(OP_ADD(OP_VAR g(OP_CALL(OP_ARG(OP_VAR x))), OP_VAR y), OP_CONST 0)"},
    {"g(x) mod 1", "OP_MOD(OP_VAR g(OP_CALL(OP_ARG(OP_VAR x))), OP_CONST 1)"},
    {"inp(x) * 0", "OP_BYTECONST 0"},
    // A port read keeps its place in the order of evaluation: operands are
    // not swapped around one; constants still move past it.
    {"-inpw(x) + inpw(y)", "OP_ADD(OP_SUB(OP_INPW(OP_VAR x)), OP_INPW(OP_VAR y))"},
    {"-inpw(x) + y", "OP_ADD(OP_SUB(OP_INPW(OP_VAR x)), OP_VAR y)"},
    {"(x + y) + (inpw(1) - z)",
     "OP_ADD(OP_ADD(OP_VAR x, OP_VAR y), OP_SUB(OP_INPW(OP_CONST 1), OP_VAR z))"},
    {"(x + 1) + inpw(y)", "OP_ADD(OP_ADD(OP_VAR x, OP_INPW(OP_VAR y)), OP_CONST 1)"},
    // Byte constants of an 8-bit sum are not gathered into a word.
    {"b + 1 + 2", "OP_ADD(OP_ADD(OP_VAR b, OP_BYTECONST 1), OP_BYTECONST 2)"},
    {"b + 200 + 100", "OP_ADD(OP_ADD(OP_VAR b, OP_BYTECONST 200), OP_BYTECONST 100)"},
    // Subtraction and negation; a negated literal is signed.
    {"2 - 3", "OP_CONST -1"},
    {"3 - x", "OP_SUB(OP_CONST 3, OP_VAR x)"},
    {"x - 5", "OP_ADD(OP_VAR x, OP_CONST -5)"},
    {"b - 1", "OP_ADD(OP_VAR b, OP_BYTECONST 255)"},
    {"x - 0", "OP_VAR x"},
    {"x - 32768", "OP_ADD(OP_VAR x, OP_CONST -32768)"},
    {"x - 1 - 2", "OP_ADD(OP_VAR x, OP_CONST -3)"},
    {"x - -y", "OP_ADD(OP_VAR x, OP_VAR y)"},
    {"-7", "OP_CONST -7 signed"},
    {"-(7)", "OP_CONST -7 signed"},
    {"- - 5", "OP_CONST 5 signed"},
    {"-(2 + 3)", "OP_CONST -5"},
    {"-x", "OP_SUB(OP_VAR x)"},
    // div and mod: unsigned unless an operand is signed, then truncating
    // toward zero with the remainder of the dividend's sign.
    {"40000 div 7", "OP_CONST 5714"},
    {"40000 mod 7", "OP_CONST 2"},
    {"-7 div 2", "OP_CONST -3 signed"},
    {"-7 mod 2", "OP_CONST -1 signed"},
    {"7 mod -2", "OP_CONST 1 signed"},
    {"-32768 div -1", "OP_CONST -32768 signed"},
    {"-32768 mod -1", "OP_CONST 0 signed"},
    {"32768 div -1", "OP_CONST -32768 signed"},
    // A / quotient is a real: it is not folded.
    {"1 + 7 / 2", "OP_ADD(OP_DIVIDE(OP_CONST 7, OP_CONST 2), OP_CONST 1)"},
    {"7 / 2", "OP_DIVIDE(OP_CV_WORD_REAL(OP_CONST 7), OP_CONST 2)"},
    {"x / 0", "OP_DIVIDE(OP_CV_WORD_REAL(OP_VAR x), OP_CONST 0)"},
    // Shifts and masks only for unsigned operands.
    {"x div 256", "OP_SHR(OP_VAR x, OP_CONST 8)"},
    {"x div 2", "OP_SHR(OP_VAR x, OP_CONST 1)"},
    {"b div 2", "OP_SHR(OP_VAR b, OP_BYTECONST 1)"},
    {"wrd(i) div 2", "OP_SHR(OP_WRD(OP_VAR i), OP_CONST 1)"},
    {"i div 2", "OP_DIV(OP_VAR i, OP_CONST 2)"},
    {"s div 2", "OP_DIV(OP_VAR s, OP_BYTECONST 2)"},
    {"ord(b) div 2", "OP_DIV(OP_ORD(OP_VAR b), OP_CONST 2)"},
    {"(x + i) div 4", "OP_DIV(OP_ADD(OP_VAR x, OP_VAR i), OP_CONST 4)"},
    {"x div -(-2)", "OP_DIV(OP_VAR x, OP_CONST 2 signed)"},
    {"x div 1", "OP_VAR x"},
    {"x div 3", "OP_DIV(OP_VAR x, OP_CONST 3)"},
    {"x div 512", "OP_DIV(OP_VAR x, OP_CONST 512)"},
    {"x mod 256", "OP_MOD(OP_VAR x, OP_CONST 256)"},
    {"x mod 128", "OP_BITAND(OP_VAR x, OP_CONST 127)"},
    {"x mod 16", "OP_BITAND(OP_VAR x, OP_CONST 15)"},
    {"i mod 16", "OP_MOD(OP_VAR i, OP_CONST 16)"},
    {"x mod 1", "OP_CONST 0"},
    {"i mod 1", "OP_CONST 0 signed"},
    {"5 mod x", "OP_MOD(OP_CONST 5, OP_VAR x)"},
    // Unary nodes and leaves.
    {"not 5", "OP_CONST -6"},
    {"not x", "OP_NOT(OP_VAR x)"},
    {"chr(2 + 3)", "OP_CHR(OP_CONST 5)"},
    {"ord(x * 1)", "OP_ORD(OP_VAR x)"},
    {"wrd(0 + b)", "OP_WRD(OP_CV_BYTE_WORD(OP_VAR b))"},
    {"inp(1 + 1)", "OP_INP(OP_CONST 2)"},
    {"inpw(x + 0)", "OP_INPW(OP_VAR x)"},
    {"r * (1 + 1)", "OP_MUL(OP_VAR r, OP_CV_WORD_REAL(OP_CONST 2))"},
    {"aw[1 + 2]", "OP_VAR aw(OP_INDEX(OP_CONST 3))"},
    {"g(2 + 3, 4 * 2)", "OP_VAR g(OP_CALL(OP_ARG(OP_CONST 5, OP_ARG(OP_CONST 8, OP_EMPTY))))"},
    {"g(2 + 3)", "OP_VAR g(OP_CALL(OP_ARG(OP_CONST 5)))"},
    {"g()", "OP_VAR g(OP_CALL(OP_EMPTY))"},
};

class FoldTest : public ExprFixture, public ::testing::WithParamInterface<FoldCase> {};

TEST_P(FoldTest, FoldsToExpectedTree) {
  const tav_test::ParseOutcome outcome = run(GetParam().source, 1);
  ASSERT_FALSE(outcome.fatal) << outcome.errors;
  EXPECT_EQ(outcome.tree, GetParam().folded);
}

INSTANTIATE_TEST_SUITE_P(Cases, FoldTest, ::testing::ValuesIn(fold_cases));

using FoldErrorTest = ExprFixture;

TEST_F(FoldErrorTest, ConstantDivisorZeroStops) {
  for (const char* source :
       {"x div 0", "5 mod 0", "x mod 0", "5 div 0", "b div 0", "1 + 5 / 0", "1 + 5 div (2 - 2)"}) {
    const tav_test::ParseOutcome outcome = run(source, 1);
    EXPECT_TRUE(outcome.fatal) << source;
    EXPECT_EQ(outcome.errors, "line 1: divide by zero detected\n") << source;
  }
}

// Trees built by hand, folded with fold_node directly.
class FoldHandTreeTest : public ExprFixture {
 protected:
  using ExprNode = tav::ExprNode;
  static tav::ExprNode* make(std::uint16_t op, std::int16_t value = 0,
                             tav::ExprNode* left = nullptr, tav::ExprNode* right = nullptr) {
    tav::ExprNode* node = tav::new_node();
    *node = tav::ExprNode{op, value, left, right};
    return node;
  }
  static void discard(tav::ExprNode* root) {
    tav::release_tree(root);
    tav::free_node(root);
  }
  // Folds `root`, returning the error text ("" when none) and whether it stopped.
  static std::string fold_capturing_errors(tav::ExprNode* root, bool& stopped) {
    tav_test::CapturedStream errors;
    errors.open();
    tav::error_stream = errors.stream;
    stopped = false;
    try {
      tav::fold_node(root);
    } catch (const tav::CompileError&) {
      stopped = true;
    }
    tav::error_stream = stderr;
    return errors.close();
  }
};

// Constants that only folding brings together: byte constants compute in 8
// bits, a byte meeting a word widens to 16 bits, a folded boolean meeting a
// byte is masked to 0 or 1 first.
TEST_F(FoldHandTreeTest, ConstantsComputeInTheirOperationsWidth) {
  struct ConstantCase {
    std::uint16_t op;
    ExprNode* (*left)();
    ExprNode* (*right)();
    const char* folded;
  };
  using tav::OP_BYTECONST;
  const auto byte200 = [] { return make(OP_BYTECONST, 200); };
  const auto byte100 = [] { return make(OP_BYTECONST, 100); };
  const auto byte8 = [] { return make(OP_BYTECONST, 8); };
  const auto byte7 = [] { return make(OP_BYTECONST, 7); };
  const auto word100 = [] { return make(tav::OP_CONST, 100); };
  const auto word_true = [] {
    ExprNode* constant = make(tav::OP_CONST, -1);
    constant->boolean_constant = true;
    return constant;
  };
  const auto byte255 = [] { return make(OP_BYTECONST, 255); };
  const ConstantCase cases[] = {
      {tav::OP_ADD, byte200, byte100, "OP_BYTECONST 44"},
      {tav::OP_SUB, byte100, byte200, "OP_BYTECONST 156"},
      {tav::OP_MUL, byte200, byte8, "OP_BYTECONST 64"},
      {tav::OP_DIV, byte200, byte7, "OP_BYTECONST 28"},
      {tav::OP_MOD, byte200, byte7, "OP_BYTECONST 4"},
      {tav::OP_SHL, byte200, byte7, "OP_BYTECONST 0"},
      {tav::OP_SHL, byte100, byte8, "OP_BYTECONST 0"},
      {tav::OP_SHR, byte200, byte7, "OP_BYTECONST 1"},
      {tav::OP_BITXOR, byte200, byte100, "OP_BYTECONST 172"},
      {tav::OP_LT, byte100, byte200, "OP_CONST -1 boolean"},
      {tav::OP_ADD, byte200, word100, "OP_CONST 300"},
      {tav::OP_EQ, word_true, byte255, "OP_CONST 0 boolean"},
      {tav::OP_AND, word_true, byte7, "OP_CONST 7 boolean"},
  };
  for (const ConstantCase& constant_case : cases) {
    ExprNode* root = make(constant_case.op, 0, constant_case.left(), constant_case.right());
    tav::fold_node(root);
    EXPECT_EQ(tav::tree_to_string(root), constant_case.folded) << constant_case.folded;
    discard(root);
  }
  ExprNode* complement = make(tav::OP_NOT, 0, byte200());
  ExprNode* negation = make(tav::OP_SUB, 0, byte200());
  tav::fold_node(complement);
  tav::fold_node(negation);
  EXPECT_EQ(tav::tree_to_string(complement), "OP_BYTECONST 55");
  EXPECT_EQ(tav::tree_to_string(negation), "OP_BYTECONST 56");
  discard(complement);
  discard(negation);
}

// A byte constant subtracted in 16 bits becomes a word constant when the
// subtraction turns into an addition.
TEST_F(FoldHandTreeTest, ByteConstantSubtractedFromWordWidens) {
  const tav::SymbolIndex b = tav::lookup("b");
  ExprNode* widened = make(tav::OP_CV_BYTE_WORD, 0,
                           make(tav::OP_VAR, static_cast<std::int16_t>(b), make(tav::OP_EMPTY)));
  ExprNode* root = make(tav::OP_SUB, 0, widened, make(tav::OP_BYTECONST, 5));
  tav::fold_node(root);
  EXPECT_EQ(tav::tree_to_string(root), "OP_ADD(OP_CV_BYTE_WORD(OP_VAR b), OP_CONST -5)");
  discard(root);
}

// Operands the generator widens at their operation, without conversion
// nodes: a narrower negation keeps its 8-bit wrap, and operands are not
// regrouped into a partial result that would wrap at 8 bits.
TEST_F(FoldHandTreeTest, RewritesKeepNarrowOperandsApart) {
  auto var = [](const char* name) {
    return make(tav::OP_VAR, static_cast<std::int16_t>(tav::lookup(name)), make(tav::OP_EMPTY));
  };
  struct HandCase {
    ExprNode* root;
    const char* folded;
  };
  const HandCase cases[] = {
      {make(tav::OP_ADD, 0, var("x"), make(tav::OP_SUB, 0, var("b"))),
       "OP_ADD(OP_VAR x, OP_SUB(OP_VAR b))"},
      {make(tav::OP_ADD, 0, make(tav::OP_SUB, 0, var("b")), var("x")),
       "OP_ADD(OP_SUB(OP_VAR b), OP_VAR x)"},
      {make(tav::OP_SUB, 0, var("x"), make(tav::OP_SUB, 0, var("s"))),
       "OP_SUB(OP_VAR x, OP_SUB(OP_VAR s))"},
      {make(tav::OP_ADD, 0, var("x"), make(tav::OP_SUB, 0, var("y"))),
       "OP_SUB(OP_VAR x, OP_VAR y)"},
      {make(tav::OP_ADD, 0, make(tav::OP_ADD, 0, var("b"), make(tav::OP_CONST, 300)), var("c")),
       "OP_ADD(OP_ADD(OP_VAR b, OP_CONST 300), OP_VAR c)"},
      {make(tav::OP_MUL, 0, make(tav::OP_MUL, 0, var("b"), make(tav::OP_CONST, 300)), var("c")),
       "OP_MUL(OP_MUL(OP_VAR b, OP_CONST 300), OP_VAR c)"},
      {make(tav::OP_ADD, 0, make(tav::OP_ADD, 0, var("x"), var("b")),
            make(tav::OP_ADD, 0, var("b"), var("c"))),
       "OP_ADD(OP_ADD(OP_VAR x, OP_VAR b), OP_ADD(OP_VAR b, OP_VAR c))"},
      {make(tav::OP_MUL, 0, var("s"), make(tav::OP_BYTECONST, 0)),
       "OP_MUL(OP_VAR s, OP_BYTECONST 0)"},
      {make(tav::OP_MUL, 0, var("b"), make(tav::OP_BYTECONST, 0)), "OP_BYTECONST 0"},
  };
  for (const HandCase& hand_case : cases) {
    tav::fold_node(hand_case.root);
    EXPECT_EQ(tav::tree_to_string(hand_case.root), hand_case.folded);
    discard(hand_case.root);
  }
}

TEST_F(FoldHandTreeTest, UnknownNodeKindStops) {
  struct UnknownCase {
    std::uint16_t op;
    const char* errors;
  };
  const UnknownCase cases[] = {
      {tav::TK_ARRAY, "error: expected ID but found array\nline 0: syntax error\n"},
      {tav::OP_EMPTY, "error: expected ID but found ID\nline 0: syntax error\n"},
      {tav::OP_INDEX, "error: expected ID but found [\nline 0: syntax error\n"},
  };
  for (const UnknownCase& unknown : cases) {
    tav::ExprNode* root = make(tav::OP_ADD, 0, make(tav::OP_CONST, 1), make(unknown.op));
    bool stopped = false;
    EXPECT_EQ(fold_capturing_errors(root, stopped), unknown.errors);
    EXPECT_TRUE(stopped);
    discard(root);
  }
}

TEST_F(FoldHandTreeTest, FoldsVeryDeepTrees) {
  constexpr int depth = 200000;
  // -(-(...-(7)...)) with an even number of minus signs folds back to 7.
  tav::ExprNode* negations = make(tav::OP_CONST, 7);
  for (int level = 0; level < depth; ++level) negations = make(tav::OP_SUB, 0, negations);
  // ((x + 1) + 1) + ... gathers into x + depth (wrapped to 16 bits).
  const tav::SymbolIndex x = tav::lookup("x");
  tav::ExprNode* sum = make(tav::OP_VAR, static_cast<std::int16_t>(x), make(tav::OP_EMPTY));
  for (int level = 0; level < depth; ++level) {
    sum = make(tav::OP_ADD, 0, sum, make(tav::OP_CONST, 1));
  }
  tav::fold_expression(negations);
  tav::fold_expression(sum);
  EXPECT_EQ(tav::tree_to_string(negations), "OP_CONST 7");
  EXPECT_EQ(tav::tree_to_string(sum), "OP_ADD(OP_VAR x, OP_CONST " +
                                          std::to_string(static_cast<std::int16_t>(depth)) + ")");
  discard(negations);
  discard(sum);
}

// Folding a folded tree changes nothing.
TEST_F(FoldHandTreeTest, FoldingIsStableOnFoldedTrees) {
  for (const FoldCase& fold_case : fold_cases) {
    EXPECT_EQ(run(fold_case.source, 2).tree, run(fold_case.source, 1).tree) << fold_case.source;
  }
}

}  // namespace
