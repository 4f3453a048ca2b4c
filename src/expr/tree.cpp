// Expression tree nodes, counted so that tests can check that every
// statement gives its tree back. Nodes come from blocks of the heap and go
// back onto a free list, since every statement builds and frees a tree: the
// general allocator per node cost a tenth of the compilation. The blocks stay
// for the life of the process, so memory is bounded by the largest number of
// nodes alive at once. Under AddressSanitizer every node is its own heap
// allocation again, so that a use of a freed node is still caught.
//
// push_down and pull_up keep the caller's node at its address while an
// operator is placed above, or taken back from above, the tree built so far.
// release_tree must survive trees of any depth, so it does not recurse: it
// rotates each left child into a right-leaning chain and frees the chain as it
// walks along it, using no memory beyond the nodes themselves.
#include "expr/tree.h"

#include <memory>
#include <new>
#include <vector>

#include "driver/diagnostics.h"

namespace tav {

namespace {

long allocated_nodes = 0;

#if defined(__SANITIZE_ADDRESS__)
#define TAV_NODE_POOL 0
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define TAV_NODE_POOL 0
#endif
#endif
#ifndef TAV_NODE_POOL
#define TAV_NODE_POOL 1
#endif

// A node from the heap; "error: out of memory" when there is none. Kept out
// of line: only the first nodes of a compilation (or every node under
// AddressSanitizer) come this way.
__attribute__((noinline)) ExprNode* node_from_heap();

#if TAV_NODE_POOL
constexpr std::size_t NODES_PER_BLOCK = 1024;

std::vector<std::unique_ptr<ExprNode[]>> node_blocks;
std::size_t unused_in_last_block = 0;
ExprNode* free_nodes = nullptr;  // chained through `left`

ExprNode* node_from_heap() {
  try {
    if (unused_in_last_block == 0) {
      node_blocks.emplace_back(new ExprNode[NODES_PER_BLOCK]);
      unused_in_last_block = NODES_PER_BLOCK;
    }
  } catch (const std::bad_alloc&) {
    report_error("error: out of memory");
  }
  return &node_blocks.back()[NODES_PER_BLOCK - unused_in_last_block--];
}

ExprNode* allocate_node() {
  ExprNode* node = free_nodes;
  if (node == nullptr) return node_from_heap();
  free_nodes = node->left;
  return node;
}

void deallocate_node(ExprNode* node) {
  node->left = free_nodes;
  free_nodes = node;
}
#else
ExprNode* node_from_heap() {
  try {
    return new ExprNode;
  } catch (const std::bad_alloc&) {
    report_error("error: out of memory");
  }
}

ExprNode* allocate_node() { return node_from_heap(); }
void deallocate_node(ExprNode* node) { delete node; }
#endif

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
  ExprNode* node = allocate_node();
  *node = ExprNode{};
  ++allocated_nodes;
  return node;
}

void free_node(ExprNode* node) {
  if (node == nullptr) return;
  deallocate_node(node);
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
