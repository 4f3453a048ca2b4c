// Tree primitives: node creation, push-down and pull-up, release of whole
// trees (also very deep ones) checked through live_node_count, and the text
// form used by the other expression tests.
#include <gtest/gtest.h>

#include "expr/tree.h"

namespace {

using tav::ExprNode;

ExprNode* make(std::uint16_t op, std::int16_t value = 0, ExprNode* left = nullptr,
               ExprNode* right = nullptr) {
  ExprNode* node = tav::new_node();
  *node = ExprNode{op, value, left, right};
  return node;
}

ExprNode* plain_variable(std::int16_t symbol) {
  return make(tav::OP_VAR, symbol, make(tav::OP_EMPTY));
}

class TreeTest : public ::testing::Test {
 protected:
  void SetUp() override { baseline_ = tav::live_node_count(); }
  void TearDown() override { EXPECT_EQ(tav::live_node_count(), baseline_); }
  long allocated() const { return tav::live_node_count() - baseline_; }
  long baseline_ = 0;
};

TEST_F(TreeTest, NewNodeIsZeroFilledAndCounted) {
  ExprNode* node = tav::new_node();
  EXPECT_EQ(node->op, tav::OP_EMPTY);
  EXPECT_EQ(node->value, 0);
  EXPECT_EQ(node->left, nullptr);
  EXPECT_EQ(node->right, nullptr);
  EXPECT_EQ(allocated(), 1);
  tav::free_node(node);
  EXPECT_EQ(allocated(), 0);
}

TEST_F(TreeTest, ReleaseFreesEveryNodeBelowTheRootOnly) {
  ExprNode* leaf_root = make(tav::OP_CONST, 7);
  tav::release_tree(leaf_root);
  EXPECT_EQ(allocated(), 1);
  tav::free_node(leaf_root);

  ExprNode* variable = plain_variable(70);
  tav::release_tree(variable);
  EXPECT_EQ(allocated(), 1) << "the selector is freed";
  EXPECT_EQ(variable->left, nullptr);
  tav::free_node(variable);

  // a + b * c: the multiplication, three variables and three selectors.
  ExprNode* sum = make(tav::OP_ADD, 0, plain_variable(70),
                       make(tav::OP_MUL, 0, plain_variable(71), plain_variable(72)));
  EXPECT_EQ(allocated(), 8);
  tav::release_tree(sum);
  EXPECT_EQ(allocated(), 1);
  EXPECT_EQ(sum->left, nullptr);
  EXPECT_EQ(sum->right, nullptr);
  tav::release_tree(sum);
  EXPECT_EQ(allocated(), 1) << "a second release finds nothing to free";
  tav::free_node(sum);
}

TEST_F(TreeTest, PushDownThenPullUpRestoresTheNode) {
  ExprNode* left = make(tav::OP_CONST, 1);
  ExprNode* right = make(tav::OP_CONST, 2);
  ExprNode* node = make(tav::OP_ADD, -1, left, right);
  tav::push_down(node);
  EXPECT_EQ(node->op, tav::OP_EMPTY);
  EXPECT_EQ(node->value, 0);
  EXPECT_EQ(node->right, nullptr);
  ASSERT_NE(node->left, nullptr);
  EXPECT_EQ(node->left->op, tav::OP_ADD);
  EXPECT_EQ(node->left->left, left);
  EXPECT_EQ(node->left->right, right);
  EXPECT_EQ(allocated(), 4);
  tav::pull_up(node);
  EXPECT_EQ(node->op, tav::OP_ADD);
  EXPECT_EQ(node->value, -1);
  EXPECT_EQ(node->left, left);
  EXPECT_EQ(node->right, right);
  EXPECT_EQ(allocated(), 3);
  tav::release_tree(node);
  tav::free_node(node);
}

TEST_F(TreeTest, PushDownOfEmptyAndPullUpOfFilledChangeNothing) {
  ExprNode* child = make(tav::OP_CONST, 5);
  ExprNode* empty = make(tav::OP_EMPTY, 0, child);
  tav::push_down(empty);
  EXPECT_EQ(empty->left, child);
  EXPECT_EQ(empty->op, tav::OP_EMPTY);
  ExprNode* filled = make(tav::OP_NOT, 3, make(tav::OP_CONST, 9));
  ExprNode* operand = filled->left;
  tav::pull_up(filled);
  EXPECT_EQ(filled->op, tav::OP_NOT);
  EXPECT_EQ(filled->value, 3);
  EXPECT_EQ(filled->left, operand);
  EXPECT_EQ(allocated(), 4);
  for (ExprNode* root : {empty, filled}) {
    tav::release_tree(root);
    tav::free_node(root);
  }
}

TEST_F(TreeTest, ReleaseHandlesVeryDeepTrees) {
  constexpr int depth = 300000;
  ExprNode* left_deep = make(tav::OP_ADD);
  ExprNode* right_deep = make(tav::OP_ARG);
  ExprNode* left_end = left_deep;
  ExprNode* right_end = right_deep;
  for (int level = 0; level < depth; ++level) {
    left_end->left = make(tav::OP_SUB, 0, nullptr, make(tav::OP_CONST, 1));
    left_end = left_end->left;
    right_end->right = make(tav::OP_ARG, 0, make(tav::OP_CONST, 2));
    right_end = right_end->right;
  }
  EXPECT_EQ(allocated(), 2 + 4L * depth);
  for (ExprNode* root : {left_deep, right_deep}) {
    tav::release_tree(root);
    tav::free_node(root);
  }
}

TEST_F(TreeTest, TextForm) {
  ExprNode* tree = make(tav::OP_ADD, 0, make(tav::OP_CV_BYTE_WORD, 0, make(tav::OP_BYTECONST, -3)),
                        make(tav::OP_SUB, 0, make(tav::OP_CONST, 300)));
  EXPECT_EQ(tav::tree_to_string(tree),
            "OP_ADD(OP_CV_BYTE_WORD(OP_BYTECONST -3), OP_SUB(OP_CONST 300))");
  tav::release_tree(tree);
  tav::free_node(tree);
  ExprNode* flagged = make(tav::OP_ADD, 0, make(tav::OP_CONST, -7), make(tav::OP_CONST, -1));
  flagged->left->signed_constant = true;
  flagged->right->boolean_constant = true;
  EXPECT_EQ(tav::tree_to_string(flagged), "OP_ADD(OP_CONST -7 signed, OP_CONST -1 boolean)");
  tav::release_tree(flagged);
  tav::free_node(flagged);
  EXPECT_EQ(tav::tree_to_string(nullptr), "null");
}

}  // namespace
