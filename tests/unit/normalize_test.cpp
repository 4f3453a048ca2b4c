// The literal-width pass: each case is an expression text, parsed as the
// compiler parses it and then normalized (and, where asked, folded), with the
// tree and type expected by the meaning of literals worked out by hand: a
// plain literal beside an 8-bit operand is 8-bit when it fits 0..255, a word
// otherwise; an operation has the wider operand's width and is signed when
// either operand is; a shift count is used by its low byte and never widens.
#include <gtest/gtest.h>

#include <string>

#include "expr/normalize.h"
#include "expr_test_support.h"

namespace {

struct NormalizeCase {
  const char* source;
  const char* tree;
  tav::TypeCode type;
};

class NormalizeTest : public tav_test::ExprFixture {
 protected:
  struct Result {
    std::string tree;
    tav::TypeCode type = 0;
  };

  // Parses `source`, normalizes the tree and, with `fold`, folds it.
  static Result normalized(const std::string& source, bool fold) {
    std::string text = source;
    std::FILE* input = fmemopen(&text[0], text.size(), "r");
    tav::in_file = input;
    tav::reset_scanner();
    tav::init_scanner();
    tav::declaring = 0;
    tav::ExprNode* root = tav::new_node();
    Result result;
    tav::current_token = tav::scan_token(input);
    tav::parse_expression(root);
    result.type = tav::normalize_expression(root);
    if (fold) tav::fold_expression(root);
    result.tree = tav::tree_to_string(root);
    tav::release_tree(root);
    tav::free_node(root);
    tav::in_file = nullptr;
    std::fclose(input);
    return result;
  }

};

const NormalizeCase literal_cases[] = {
    // A literal first in the expression adapts to what follows it.
    {"128 + s", "OP_ADD(OP_BYTECONST 128, OP_VAR s)", tav::TY_SINT},
    {"2 + b", "OP_ADD(OP_BYTECONST 2, OP_VAR b)", tav::TY_BYTE},
    {"300 + b", "OP_ADD(OP_CONST 300, OP_CV_BYTE_WORD(OP_VAR b))", tav::TY_WORD},
    // The first operators of chains decide their literals too.
    {"3 * b * x", "OP_MUL(OP_CV_BYTE_WORD(OP_MUL(OP_BYTECONST 3, OP_VAR b)), OP_VAR x)",
     tav::TY_WORD},
    {"s * 128 shl 0", "OP_SHL(OP_MUL(OP_VAR s, OP_BYTECONST 128), OP_BYTECONST 0)", tav::TY_SINT},
    {"34 * s shr 1", "OP_SHR(OP_MUL(OP_BYTECONST 34, OP_VAR s), OP_BYTECONST 1)", tav::TY_SINT},
    {"176 mod (s or 1) and 1",
     "OP_BITAND(OP_MOD(OP_BYTECONST 176, OP_BITOR(OP_VAR s, OP_BYTECONST 1)), OP_BYTECONST 1)",
     tav::TY_SINT},
    {"b - (1 xor c)", "OP_SUB(OP_VAR b, OP_BITXOR(OP_BYTECONST 1, OP_VAR c))", tav::TY_BYTE},
    // Two literals are words; so is an operation of them beside a byte.
    {"3 + 4", "OP_ADD(OP_CONST 3, OP_CONST 4)", tav::TY_WORD},
    {"b + (3 + 4)", "OP_ADD(OP_CV_BYTE_WORD(OP_VAR b), OP_ADD(OP_CONST 3, OP_CONST 4))",
     tav::TY_WORD},
    // A negated literal is a signed integer and does not adapt.
    {"-7 + b", "OP_ADD(OP_SUB(OP_CONST 7 signed), OP_CV_BYTE_WORD(OP_VAR b))", tav::TY_INTEGER},
    // Shift counts: by the low byte beside an 8-bit value; a literal value
    // adapts to a variable count.
    {"b shl 300", "OP_SHL(OP_VAR b, OP_BYTECONST 44)", tav::TY_BYTE},
    {"3 shl b", "OP_SHL(OP_BYTECONST 3, OP_VAR b)", tav::TY_BYTE},
    {"x shr 2", "OP_SHR(OP_VAR x, OP_CONST 2)", tav::TY_WORD},
    // Comparisons follow the same rule; their result is a boolean.
    {"b = 300", "OP_EQ(OP_CV_BYTE_WORD(OP_VAR b), OP_CONST 300)", tav::TY_BOOLEAN},
    {"200 > s", "OP_GT(OP_BYTECONST 200, OP_VAR s)", tav::TY_BOOLEAN},
    // Real operands keep the parser's real conversions.
    {"r + 3", "OP_ADD(OP_VAR r, OP_CV_WORD_REAL(OP_CONST 3))", tav::TY_SIGNED_REAL},
    // A quotient is real: no integer widening the parser placed above one
    // (it counts `/` by its operands) is left to cut it down.
    {"c / 4 / b",
     "OP_DIVIDE(OP_DIVIDE(OP_CV_BYTE_REAL(OP_VAR c), OP_CONST 4), OP_CV_BYTE_WORD(OP_VAR b))", tav::TY_SIGNED_REAL},
    {"c / b * x", "OP_MUL(OP_DIVIDE(OP_CV_BYTE_REAL(OP_VAR c), OP_VAR b), OP_VAR x)", tav::TY_SIGNED_REAL},
    {"flag / x", "OP_DIVIDE(OP_CV_BOOL_REAL(OP_VAR flag), OP_VAR x)", tav::TY_SIGNED_REAL},
    {"x + b / 2", "OP_ADD(OP_VAR x, OP_DIVIDE(OP_VAR b, OP_BYTECONST 2))", tav::TY_SIGNED_REAL},
    // Indexes and arguments are expressions of their own.
    {"ab[128 + s]", "OP_VAR ab(OP_INDEX(OP_ADD(OP_BYTECONST 128, OP_VAR s)))", tav::TY_BYTE},
    {"g(2 + b)", "OP_VAR g(OP_CALL(OP_ARG(OP_ADD(OP_BYTECONST 2, OP_VAR b))))", tav::TY_WORD},
};

TEST_F(NormalizeTest, LiteralsTakeTheWidthOfTheirNeighbour) {
  for (const NormalizeCase& test_case : literal_cases) {
    const Result result = normalized(test_case.source, false);
    EXPECT_EQ(result.tree, test_case.tree) << test_case.source;
    EXPECT_EQ(result.type, test_case.type) << test_case.source;
  }
}

// Normalized, then folded: every rewrite keeps the width and signedness.
const NormalizeCase folded_cases[] = {
    // -b wraps at 8 bits before it is widened: not x - b.
    {"x + -b", "OP_ADD(OP_VAR x, OP_CV_BYTE_WORD(OP_SUB(OP_VAR b)))", tav::TY_WORD},
    // The sint 0 made the sum signed: the product stays.
    {"chr(x) + s * 0", "OP_ADD(OP_CHR(OP_VAR x), OP_MUL(OP_VAR s, OP_BYTECONST 0))", tav::TY_SINT},
    {"s * 0 > 166", "OP_GT(OP_MUL(OP_VAR s, OP_BYTECONST 0), OP_BYTECONST 166)",
     tav::TY_BOOLEAN},
    // (b + 300) + c is 16-bit: b and c are regrouped widened, not as an
    // 8-bit b + c.
    {"b + 300 + c",
     "OP_ADD(OP_ADD(OP_CV_BYTE_WORD(OP_VAR b), OP_CV_BYTE_WORD(OP_VAR c)), OP_CONST 300)",
     tav::TY_WORD},
    // Same-width operands still gather their constants.
    {"x + 3 + y", "OP_ADD(OP_ADD(OP_VAR x, OP_VAR y), OP_CONST 3)", tav::TY_WORD},
    // Byte constants move right but are not gathered (only word constants are).
    {"2 + b + 3", "OP_ADD(OP_ADD(OP_VAR b, OP_BYTECONST 2), OP_BYTECONST 3)", tav::TY_BYTE},
};

TEST_F(NormalizeTest, FoldingKeepsWidthAndSignedness) {
  for (const NormalizeCase& test_case : folded_cases) {
    const Result result = normalized(test_case.source, true);
    EXPECT_EQ(result.tree, test_case.tree) << test_case.source;
    EXPECT_EQ(result.type, test_case.type) << test_case.source;
  }
}

}  // namespace
