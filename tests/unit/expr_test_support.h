// Shared fixture of the expression parser and folder tests: a symbol table
// with a name of every type, and a helper that feeds one expression text
// through the scanner into parse_expression (and, if asked, fold_expression),
// capturing the error and information streams and the resulting tree.
//
// Names: booleans flag, done, ok; bytes b, c; sint s; words x, y, z and the
// constant k; integer i; real r; local word lw; arrays ab (byte), aw (word);
// functions f: integer(integer), g: word(word), h: byte(byte), bf: boolean();
// procedure p(word).
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "driver/diagnostics.h"
#include "driver/output.h"
#include "expr/expr_parser.h"
#include "expr/tree.h"
#include "optimise/fold.h"
#include "scanner/reserved_words.h"
#include "scanner/scanner.h"
#include "symbols/symbols.h"

namespace tav_test {

// A stream collecting its text in memory.
struct CapturedStream {
  char* data = nullptr;
  std::size_t size = 0;
  std::FILE* stream = nullptr;

  void open() { stream = open_memstream(&data, &size); }
  std::string close() {
    std::fclose(stream);
    std::string text(data, size);
    std::free(data);
    data = nullptr;
    stream = nullptr;
    return text;
  }
};

struct ParseOutcome {
  std::string tree;       // tree_to_string of the result ("" after a fatal error)
  tav::TypeCode type = 0; // what parse_expression returned
  std::string errors;     // error stream text
  std::string info;       // standard output text
  bool fatal = false;     // a CompileError stopped the parse
  tav::TokenCode next = 0;  // current_token afterwards
};

class ExprFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    tav::reset_symbols();
    tav::reset_scanner();
    tav::init_scanner();
    tav::reset_expr_parser();
    tav::preload_reserved_words();
    declare_names();
    nodes_before_ = tav::live_node_count();
  }

  void TearDown() override { EXPECT_EQ(tav::live_node_count(), nodes_before_) << "nodes leaked"; }

  static tav::SymbolIndex declare(const char* name, tav::TypeCode type) {
    const tav::SymbolIndex index = tav::insert(tav::TK_IDENT, name);
    tav::set_symbol_type(index, type);
    return index;
  }

  static void declare_routine(const char* name, tav::TypeCode result, const char* parameter,
                              tav::TypeCode parameter_type) {
    const tav::SymbolIndex routine = declare(name, tav::TY_ROUTINE);
    if (parameter != nullptr) {
      tav::append_parameter(routine, declare(parameter, parameter_type));
    }
    tav::freeze_parameters(routine);
    tav::set_symbol_type(routine, static_cast<tav::TypeCode>(tav::TY_ROUTINE | result));
  }

  static void declare_names() {
    for (const char* name : {"flag", "done", "ok"}) declare(name, tav::TY_BOOLEAN);
    for (const char* name : {"b", "c"}) declare(name, tav::TY_BYTE);
    declare("s", tav::TY_SINT);
    for (const char* name : {"x", "y", "z", "k"}) declare(name, tav::TY_WORD);
    declare("i", tav::TY_INTEGER);
    declare("r", tav::TY_SIGNED_REAL);
    declare("lw", tav::TY_WORD | tav::TY_LOCAL);
    declare("ab", tav::TY_BYTE | tav::TY_ARRAY);
    declare("aw", tav::TY_WORD | tav::TY_ARRAY);
    declare_routine("f", tav::TY_INTEGER, "fpar", tav::TY_INTEGER);
    declare_routine("g", tav::TY_WORD, "gpar", tav::TY_WORD);
    declare_routine("h", tav::TY_BYTE, "hpar", tav::TY_BYTE);
    declare_routine("bf", tav::TY_BOOLEAN, nullptr, 0);
    declare_routine("p", 0, "ppar", tav::TY_WORD);
  }

  // Parses `source` as one expression, then folds the tree `fold_passes` times
  // (as -O2 folds, keeping port reads, when `keep_reads`).
  static ParseOutcome run(const std::string& source, int fold_passes = 0, bool keep_reads = false) {
    std::string text = source;
    std::FILE* input = fmemopen(&text[0], text.size(), "r");
    CapturedStream errors, info;
    errors.open();
    info.open();
    tav::error_stream = errors.stream;
    tav::info_stream = info.stream;
    tav::in_file = input;
    tav::reset_scanner();
    tav::init_scanner();
    tav::declaring = 0;
    tav::ExprNode* root = tav::new_node();
    ParseOutcome outcome;
    try {
      tav::current_token = tav::scan_token(input);
      outcome.type = tav::parse_expression(root);
      for (int pass = 0; pass < fold_passes; ++pass) {
        keep_reads ? tav::fold_expression_keeping_reads(root) : tav::fold_expression(root);
      }
      outcome.tree = tav::tree_to_string(root);
      outcome.next = tav::current_token;
    } catch (const tav::CompileError&) {
      outcome.fatal = true;
    }
    tav::release_tree(root);
    tav::free_node(root);
    tav::error_stream = stderr;
    tav::info_stream = stdout;
    tav::in_file = nullptr;
    std::fclose(input);
    outcome.errors = errors.close();
    outcome.info = info.close();
    return outcome;
  }

 private:
  long nodes_before_ = 0;
};

}  // namespace tav_test
