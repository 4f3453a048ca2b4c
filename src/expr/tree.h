// Expression trees: the node, the closed set of node kinds, and the three
// primitive operations (create, push down, pull up) plus release.
//
// A statement owns one root node; the parser builds the expression into it,
// the folder rewrites it in place under -O, the generator reads it, and the
// statement releases it. Nodes carry no type: conversions are explicit nodes.
#pragma once

#include <cstdint>
#include <string>

#include "expr/type_codes.h"

namespace tav {

enum NodeOp : std::uint16_t {
  OP_EMPTY = 0x00,
  OP_CONST = 0x82,
  OP_BYTECONST = 0x83,
  OP_VAR = 0x84,
  OP_CV_BOOL_BYTE = 0x96,
  OP_CV_BOOL_WORD = 0x97,
  OP_CV_BOOL_REAL = 0x98,
  OP_CV_BYTE_WORD = 0x99,
  OP_CV_BYTE_REAL = 0x9A,
  OP_CV_WORD_REAL = 0x9B,
  OP_SHL = 0x9E,
  OP_SHR = 0x9F,
  OP_INDEX = 0xA0,
  OP_CALL = 0xA2,
  OP_MUL = 0xA4,
  OP_ADD = 0xA5,
  OP_ARG = 0xA6,
  OP_SUB = 0xA7,
  OP_DIVIDE = 0xAA,
  OP_LT = 0xAE,
  OP_LE = 0xAF,
  OP_NE = 0xB0,
  OP_EQ = 0xB1,
  OP_GT = 0xB2,
  OP_GE = 0xB3,
  OP_AND = 0xB4,
  OP_BITAND = 0xB8,
  OP_BITOR = 0xB9,
  OP_BITXOR = 0xBA,
  OP_CHR = 0xBE,
  OP_DIV = 0xC0,
  OP_INP = 0xCA,
  OP_INPW = 0xCB,
  OP_MOD = 0xCF,
  OP_NOT = 0xD0,
  OP_OR = 0xD2,
  OP_ORD = 0xD3,
  OP_WRD = 0xE9,
  OP_XOR = 0xEA,
};

struct ExprNode {
  std::uint16_t op;
  std::int16_t value;
  ExprNode* left;
  ExprNode* right;
  // OP_CONST only: the constant is a signed integer (a negated literal, or
  // folded from a signed one); a plain decimal literal is an unsigned word.
  bool signed_constant = false;
  // OP_CONST only: the constant is a boolean folded from a comparison or a
  // boolean operation (-1 true, 0 false); it has the boolean type, so that it
  // is widened, compared and stored exactly like a run-time $FF / $00.
  bool boolean_constant = false;
  // The -O2 selector's note of this node's type: valid while type_round is
  // the selector's current round (a round is never 0, the value of a new
  // node, and a new statement starts a new round).
  mutable std::uint16_t known_type = 0;
  mutable std::uint32_t type_round = 0;
};

// A leaf has op <= 0x84 (OP_EMPTY, OP_CONST, OP_BYTECONST, OP_VAR).
constexpr bool is_leaf(const ExprNode& node) { return node.op <= OP_VAR; }
constexpr bool is_constant(const ExprNode* node) {
  return node && (node->op == OP_CONST || node->op == OP_BYTECONST);
}

ExprNode* new_node();            // zero-filled, from the heap
void free_node(ExprNode* node);  // one node, not its children
void push_down(ExprNode* node);
void pull_up(ExprNode* node);
void release_tree(ExprNode* node);  // frees every node below, not the node

// Nodes currently allocated (tests check that a statement frees its tree).
long live_node_count();

// The tree as text, e.g. "OP_ADD(OP_VAR x, OP_CONST 3)" (tests, debugging).
std::string tree_to_string(const ExprNode* node);

}  // namespace tav
