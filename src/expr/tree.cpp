// Expression tree nodes: one heap allocation per node, counted so that tests
// can check that every statement gives its tree back.
//
// push_down and pull_up keep the caller's node at its address while an
// operator is placed above, or taken back from above, the tree built so far.
// release_tree must survive trees of any depth, so it does not recurse: it
// rotates each left child into a right-leaning chain and frees the chain as it
// walks along it, using no memory beyond the nodes themselves.
#include "expr/tree.h"

#include <new>

#include "driver/diagnostics.h"

namespace tav {

namespace {

long allocated_nodes = 0;

// Frees `node` and every node below it.
void free_subtree(ExprNode* node) {
  while (node != nullptr) {
    ExprNode* left = node->left;
    if (left != nullptr) {
      node->left = left->right;
      left->right = node;
      node = left;
    } else {
      ExprNode* next = node->right;
      free_node(node);
      node = next;
    }
  }
}

}  // namespace

ExprNode* new_node() {
  ExprNode* node = nullptr;
  try {
    node = new ExprNode{};
  } catch (const std::bad_alloc&) {
    report_error("error: out of memory");
  }
  ++allocated_nodes;
  return node;
}

void free_node(ExprNode* node) {
  if (node == nullptr) return;
  delete node;
  --allocated_nodes;
}

void push_down(ExprNode* node) {
  if (node->op == OP_EMPTY) return;
  ExprNode* below = new_node();
  *below = *node;
  *node = ExprNode{OP_EMPTY, 0, below, nullptr};
}

void pull_up(ExprNode* node) {
  if (node->op != OP_EMPTY || node->left == nullptr) return;
  ExprNode* below = node->left;
  *node = *below;
  free_node(below);
}

void release_tree(ExprNode* node) {
  free_subtree(node->left);
  free_subtree(node->right);
  node->left = nullptr;
  node->right = nullptr;
}

long live_node_count() { return allocated_nodes; }

}  // namespace tav
