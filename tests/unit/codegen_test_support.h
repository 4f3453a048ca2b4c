// Shared base of the code generator tests: the output, error and
// information streams captured in memory, symbols declared by name, and
// hand-built expression trees (every root released again and the nodes
// counted at the end of each test).
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "codegen/generate.h"
#include "codegen/registers.h"
#include "driver/diagnostics.h"
#include "driver/driver.h"
#include "driver/output.h"
#include "expr/tree.h"
#include "scanner/reserved_words.h"
#include "symbols/symbols.h"

namespace tav {

// A memory stream whose text can be read back at any time.
struct Capture {
  char* text = nullptr;
  size_t size = 0;
  std::FILE* stream = open_memstream(&text, &size);
  ~Capture() {
    std::fclose(stream);
    std::free(text);
  }
  std::string str() {
    flush_output();  // what emit() holds back
    std::fflush(stream);
    return std::string(text, size);
  }
};

struct FrameVariable {
  const char* name;
  TypeCode type;
  std::int16_t offset;
  bool parameter;
};

class GeneratorTest : public ::testing::Test {
 public:
  void SetUp() override {
    reset_compiler();
    preload_reserved_words();
    out_file = output.stream;
    error_stream = errors.stream;
    info_stream = info.stream;
  }

  void TearDown() override {
    for (ExprNode* root : roots) {
      release_tree(root);
      free_node(root);
    }
    EXPECT_EQ(live_node_count(), 0);
    error_stream = stderr;
    info_stream = stdout;
    out_file = nullptr;
    reset_generator();
  }

  SymbolIndex declare(const char* name, TypeCode type) {
    SymbolIndex index = insert(TK_IDENT, name);
    set_symbol_type(index, type);
    symbols[name] = index;
    return index;
  }

  ExprNode* node(std::uint16_t op, int value = 0, ExprNode* left = nullptr,
                 ExprNode* right = nullptr) {
    ExprNode* made = new_node();
    made->op = op;
    made->value = static_cast<std::int16_t>(value);
    made->left = left;
    made->right = right;
    return made;
  }
  ExprNode* num(int value) { return node(OP_CONST, value); }
  ExprNode* byte_num(int value) { return node(OP_BYTECONST, value); }
  ExprNode* var(const char* name) { return node(OP_VAR, symbols.at(name), node(OP_EMPTY)); }

  Capture output, errors, info;
  std::map<std::string, SymbolIndex> symbols;
  std::vector<ExprNode*> roots;
  TypeCode returned = 0;
};

}  // namespace tav
