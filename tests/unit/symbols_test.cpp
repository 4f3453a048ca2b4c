// Symbol table: the preloaded state, scopes and owners, the lookup orders,
// the name forms, the type and parameter rules, the fixed capacities at
// exactly their limits, and the check that no assembler label is defined
// twice.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "driver/diagnostics.h"
#include "driver/driver.h"
#include "scanner/reserved_words.h"
#include "symbols/symbols.h"

namespace tav {
namespace {

class SymbolsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    reset_compiler();
    preload_reserved_words();
    errors = open_memstream(&error_text, &error_size);
    error_stream = errors;
  }
  void TearDown() override {
    error_stream = stderr;
    std::fclose(errors);
    std::free(error_text);
  }
  std::string error_output() {
    std::fflush(errors);
    return std::string(error_text, error_size);
  }
  // Runs `action`, which must stop with CompileError; returns the message.
  template <typename Action>
  std::string failure_of(Action action) {
    try {
      action();
      return "no error";
    } catch (const CompileError& error) {
      EXPECT_EQ(error.status, 1);
    }
    return error_output();
  }

  std::FILE* errors = nullptr;
  char* error_text = nullptr;
  std::size_t error_size = 0;
};

TEST_F(SymbolsTest, PreloadedState) {
  EXPECT_EQ(scope_level, 1);
  EXPECT_EQ(scope_top[0], 63);
  EXPECT_EQ(scope_top[1], 63);
  EXPECT_EQ(last_lexeme_char, 279);
  EXPECT_EQ(lookup("["), 1);
  EXPECT_EQ(lookup("begin"), 23);
  EXPECT_EQ(symbol_entry(23).token, TK_BEGIN);
  EXPECT_EQ(lookup("shl"), 51);
  EXPECT_EQ(symbol_entry(51).token, TK_SHL);
  EXPECT_EQ(lookup("_asm"), 63);
  EXPECT_EQ(lookup("Begin"), 0);
  const struct { const char* name; TypeCode type; } presets[] = {
      {"chr", 3}, {"inp", 3}, {"inpw", 4}, {"ord", 4}, {"wrd", 3}, {"begin", 0}, {"real", 0}};
  for (const auto& preset : presets) {
    EXPECT_EQ(symbol_type(lookup(preset.name)), preset.type) << preset.name;
  }
}

TEST_F(SymbolsTest, OwnersAndNames) {
  const SymbolIndex global = insert(TK_IDENT, "count");
  EXPECT_EQ(symbol_entry(global).owner, 0);
  const SymbolIndex g = insert(TK_IDENT, "g");
  open_scope();
  const SymbolIndex f = insert(TK_IDENT, "f");
  EXPECT_EQ(symbol_entry(f).owner, g);
  open_scope();
  const SymbolIndex x = insert(TK_IDENT, "x");
  EXPECT_EQ(symbol_entry(x).owner, f);
  EXPECT_STREQ(qualified_name(x), "x@f@g");
  EXPECT_STREQ(label_name(x), "XZFZG");
  EXPECT_STREQ(qualified_name(global), "count");
  EXPECT_STREQ(label_name(global), "COUNT");
  const SymbolIndex mixed = insert(TK_IDENT, "my_Var2");
  EXPECT_STREQ(label_name(mixed), "MY_VAR2ZFZG");
}

TEST_F(SymbolsTest, LongQualifiedNamesGrow) {
  std::string expected = std::string(200, 'a');
  insert(TK_IDENT, std::string(200, 'r').c_str());
  for (int level = 2; level < MAX_SCOPE_LEVELS; ++level) {
    open_scope();
    insert(TK_IDENT, std::string(200, 'r').c_str());
  }
  const SymbolIndex deep = insert(TK_IDENT, std::string(200, 'a').c_str());
  // Its owners are the names of levels 1 to 18; the level-19 name is a sibling.
  for (int owner = 1; owner <= 18; ++owner) expected += "@" + std::string(200, 'r');
  EXPECT_EQ(std::string(qualified_name(deep)), expected);
  EXPECT_EQ(std::string(label_name(deep)).size(), expected.size());
}

TEST_F(SymbolsTest, InnerNameHidesOuterUntilScopeCloses) {
  const SymbolIndex global = insert(TK_IDENT, "x");
  insert(TK_IDENT, "r");
  open_scope();
  const SymbolIndex local = insert(TK_IDENT, "x");
  EXPECT_EQ(lookup("x"), local);
  EXPECT_EQ(lookup_current_scope("x"), local);
  close_scope();
  EXPECT_EQ(lookup("x"), global);
  EXPECT_EQ(lookup_current_scope("x"), global);
  EXPECT_EQ(insert(TK_IDENT, "y"), local);  // the closed scope's index is reused
}

TEST_F(SymbolsTest, LookupDeclaringSkipsOuterLevels) {
  insert(TK_IDENT, "x");
  open_scope();
  EXPECT_EQ(lookup_declaring("x"), 0);
  EXPECT_EQ(lookup("x"), scope_top[1]);
  EXPECT_EQ(lookup_declaring("begin"), 23);
  const SymbolIndex param = insert(TK_IDENT, "x");
  EXPECT_EQ(lookup_declaring("x"), param);
  EXPECT_EQ(lookup_current_scope("begin"), 0);
}

// Names that agree in their first eight bytes, or of which one begins the
// other, are told apart; a key made the scanner's way (in a 256-byte buffer
// with other bytes after the name) finds what the plain name finds.
TEST_F(SymbolsTest, NamesAlikeInTheirHeadStayApart) {
  const char* const names[] = {"a", "ab", "abcdefg", "abcdefgh", "abcdefgh1", "abcdefgh2",
                               "abcdefgh12", "abcdefgi", "b"};
  SymbolIndex indexes[sizeof names / sizeof names[0]];
  for (std::size_t i = 0; i < sizeof names / sizeof names[0]; ++i) {
    indexes[i] = insert(TK_IDENT, names[i]);
  }
  for (std::size_t i = 0; i < sizeof names / sizeof names[0]; ++i) {
    EXPECT_EQ(lookup(names[i]), indexes[i]) << names[i];
    char buffer[256];
    std::memset(buffer, 'x', sizeof buffer);
    const std::uint32_t length = static_cast<std::uint32_t>(std::strlen(names[i]));
    std::memcpy(buffer, names[i], length + 1);
    std::uint32_t hash = NAME_HASH_START;
    for (std::uint32_t k = 0; k < length; ++k) {
      hash = name_hash_step(hash, static_cast<unsigned char>(buffer[k]));
    }
    const NameKey key{buffer, length, hash, padded_name_head(buffer, length)};
    EXPECT_EQ(lookup(key), indexes[i]) << names[i];
    EXPECT_EQ(lookup_current_scope(key), indexes[i]) << names[i];
  }
  EXPECT_EQ(lookup("abcdefgh3"), 0);
  EXPECT_EQ(lookup("abcdef"), 0);
}

TEST_F(SymbolsTest, SetSymbolTypeOnlyReplacesNoTypeOrBareRoutine) {
  const SymbolIndex s = insert(TK_IDENT, "s");
  set_symbol_type(s, 3);
  EXPECT_EQ(symbol_type(s), 3);
  set_symbol_type(s, 4);
  EXPECT_EQ(symbol_type(s), 3);
  const SymbolIndex f = insert(TK_IDENT, "f");
  set_symbol_type(f, TY_ROUTINE);
  set_symbol_type(f, TY_ROUTINE | TY_INTEGER);
  EXPECT_EQ(symbol_type(f), TY_ROUTINE | TY_INTEGER);
  set_symbol_type(f, TY_ROUTINE | TY_BYTE);
  EXPECT_EQ(symbol_type(f), TY_ROUTINE | TY_INTEGER);
}

TEST_F(SymbolsTest, ParameterTypesOutliveTheScope) {
  const SymbolIndex r = insert(TK_IDENT, "r");
  set_symbol_type(r, TY_ROUTINE);
  open_scope();
  const SymbolIndex a = insert(TK_IDENT, "a");
  const SymbolIndex b = insert(TK_IDENT, "b");
  set_symbol_type(a, TY_LOCAL | TY_INTEGER);
  set_symbol_type(b, TY_LOCAL | TY_ARRAY | TY_BYTE);
  append_parameter(r, a);
  append_parameter(r, b);
  append_parameter(r, b);  // already linked: no cycle
  freeze_parameters(r);
  close_scope();
  insert(TK_IDENT, "reused");
  EXPECT_EQ(first_parameter_type(r), TY_LOCAL | TY_INTEGER);
  const TypeCode* types = symbol_entry(r).param_types;
  ASSERT_NE(types, nullptr);
  EXPECT_EQ(types[1], TY_LOCAL | TY_ARRAY | TY_BYTE);
  EXPECT_EQ(types[2], 0);
}

TEST_F(SymbolsTest, ParameterRulesFollowTheRoutineType) {
  const SymbolIndex p = insert(TK_IDENT, "p");
  set_symbol_type(p, TY_ROUTINE);
  EXPECT_EQ(first_parameter_type(p), 0);  // no list read
  freeze_parameters(p);
  EXPECT_EQ(first_parameter_type(p), 0);  // an empty list
  const SymbolIndex f = insert(TK_IDENT, "f");
  set_symbol_type(f, TY_ROUTINE | TY_WORD);
  const SymbolIndex a = insert(TK_IDENT, "a");
  set_symbol_type(a, TY_LOCAL | TY_WORD);
  append_parameter(f, a);  // the type is no longer exactly TY_ROUTINE
  EXPECT_EQ(symbol_entry(f).param_link, 0);
  const SymbolIndex v = insert(TK_IDENT, "v");
  set_symbol_type(v, TY_WORD);
  append_parameter(v, a);
  freeze_parameters(v);
  EXPECT_EQ(symbol_entry(v).param_types, nullptr);
  EXPECT_EQ(first_parameter_type(v), 0);
}

TEST_F(SymbolsTest, SymbolTableFullAtIndex1024) {
  char name[16];
  for (int i = 64; i <= 1023; ++i) {
    std::snprintf(name, sizeof name, "n%d", i);
    ASSERT_EQ(insert(TK_IDENT, name), i);
  }
  EXPECT_EQ(failure_of([] { insert(TK_IDENT, "z"); }), "line 0: symbol table full\n");
  EXPECT_EQ(scope_top[1], 1023);
}

TEST_F(SymbolsTest, LexemesArrayFullAtItsLastByte) {
  // 161 names of 99 characters fill bytes 280..16379; four bytes remain.
  for (int i = 0; i < 161; ++i) {
    std::string name(99, 'a');
    name[0] = static_cast<char>('a' + i % 26);
    name[1] = static_cast<char>('a' + i / 26);
    insert(TK_IDENT, name.c_str());
  }
  ASSERT_EQ(last_lexeme_char, 16379);
  EXPECT_EQ(failure_of([] { insert(TK_IDENT, "abcd"); }), "line 0: lexemes array full\n");
  EXPECT_EQ(last_lexeme_char, 16379);
  insert(TK_IDENT, "abc");
  EXPECT_EQ(last_lexeme_char, 16383);
  EXPECT_STREQ(symbol_entry(scope_top[1]).lexeme, "abc");
}

TEST_F(SymbolsTest, SymbolCheckComesBeforeLexemeCheck) {
  char name[16];
  for (int i = 64; i <= 1023; ++i) {
    std::snprintf(name, sizeof name, "n%d", i);
    insert(TK_IDENT, name);
  }
  const std::string huge(MAX_LEXEME_BYTES, 'h');
  EXPECT_EQ(failure_of([&] { insert(TK_IDENT, huge.c_str()); }), "line 0: symbol table full\n");
}

TEST_F(SymbolsTest, NineteenScopeLevelsAndNoMore) {
  for (int level = 2; level < MAX_SCOPE_LEVELS; ++level) open_scope();
  EXPECT_EQ(scope_level, 19);
  EXPECT_EQ(failure_of([] { open_scope(); }), "line 0: error: routines nested too deeply\n");
  EXPECT_EQ(scope_level, 19);
}

// Labels spelled like a name the compiler defines get a "_"; near misses and
// qualified labels keep their form.
TEST_F(SymbolsTest, CompilerNamesGetAnUnderscore) {
  const struct { const char* name; const char* label; } cases[] = {
      {"ch", "CH_"},     {"Bp", "BP_"},         {"r28h", "R28H_"}, {"R2eh", "R2EH_"},
      {"dl", "DL_"},     {"main", "MAIN_"},     {"zmain", "ZMAIN_"}, {"ll1", "LL1_"},
      {"LL0042", "LL0042_"}, {"nll7", "NLL7_"}, {"ll", "LL"},      {"nll", "NLL"},
      {"ll1a", "LL1A"},  {"lll1", "LLL1"},      {"r2fh", "R2FH"},  {"chx", "CHX"},
      {"mains", "MAINS"}, {"cx_", "CX_"},       {"ex", "EX"},
  };
  for (const auto& c : cases) {
    EXPECT_STREQ(label_name(insert(TK_IDENT, c.name)), c.label) << c.name;
  }
  insert(TK_IDENT, "b");
  open_scope();
  EXPECT_STREQ(label_name(insert(TK_IDENT, "x")), "XZB");
}

TEST_F(SymbolsTest, ALabelIsDefinedOncePerCompilation) {
  define_label("COUNT");
  define_label("ZCOUNT");
  EXPECT_EQ(failure_of([] { define_label("COUNT"); }),
            "line 0: error: assembler name COUNT is already defined\n");
  reset_label_names();
  EXPECT_EQ(failure_of([] { define_label("COUNT"); }), "no error");
}

// Whole compilations in which two user names would define one label.
TEST(AssemblerNames, ASecondDefinitionOfALabelStops) {
  const struct { const char* source; const char* label; } cases[] = {
      {"program p(x); var count: word; var Count: byte; begin end.", "COUNT"},
      {"program p(x); const k = 1; var K: word; begin end.", "K"},
      {"program p(x); var cx: word; var cx_: word; begin end.", "CX_"},
      {"program p(x); var xzf: word; procedure f; var x: byte; begin end; begin end.", "XZF"},
      {"program p(x); var nzq: word; procedure q(n: word); begin end; begin end.", "NZQ"},
      {"program p(x); var gzq: word; procedure q; function g: word; begin g := 1 end; "
       "begin end; begin end.",
       "GZQ"},
      {"program p(x); var zfoo: word; procedure foo; begin end; begin end.", "ZFOO"},
      {"program p(x); var zmain: word; procedure main; begin end; begin end.", "ZMAIN_"},
      {"interface; unit io procedure send(a: word); end; program u(o); var azsend: word; "
       "begin end.",
       "AZSEND"},
      {"interface; unit io procedure send(a: word); end; program u(o); var zsend: word; "
       "begin end.",
       "ZSEND"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.source);
    CompileResult result = compile_source(c.source, false);
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.errors,
              "line 1: error: assembler name " + std::string(c.label) + " is already defined\n");
  }
}

// The same spelling in different routines, or twice in a row of
// compilations, is no clash.
TEST(AssemblerNames, DistinctLabelsAndRepeatedCompilationsPass) {
  const char* source =
      "program p(o); var x: word; procedure q; var x: word; procedure r(x: word); begin end; "
      "begin end; procedure r; begin end; begin end.";
  for (int run = 0; run < 2; ++run) {
    CompileResult result = compile_source(source, false);
    EXPECT_EQ(result.status, 0) << result.errors;
  }
}

}  // namespace
}  // namespace tav
