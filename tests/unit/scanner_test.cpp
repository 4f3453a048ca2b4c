// Scanner and token primitives: token codes, values and line numbers for the
// edge cases of the character rules, comment lines, CRLF sources, the
// `declaring` rules, raw lines, expect and token_name.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "driver/diagnostics.h"
#include "driver/driver.h"
#include "driver/output.h"
#include "scanner/reserved_words.h"
#include "scanner/scanner.h"
#include "symbols/symbols.h"

namespace tav {
namespace {

struct Token {
  TokenCode code;
  int value;
  int line;
  bool operator==(const Token& other) const {
    return code == other.code && value == other.value && line == other.line;
  }
};

std::ostream& operator<<(std::ostream& out, const Token& t) {
  return out << "{0x" << std::hex << t.code << std::dec << ", " << t.value << ", line " << t.line
             << "}";
}

class ScannerTest : public ::testing::Test {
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
    if (source) std::fclose(source);
    errors = nullptr;
    error_text = nullptr;
    error_size = 0;
    source = nullptr;
    in_file = nullptr;
  }
  // A fresh compiler state for the next case of a table.
  void restart() {
    TearDown();
    SetUp();
  }
  void open(const std::string& text) {
    if (source) std::fclose(source);
    source_text = text;
    source = fmemopen(source_text.empty() ? nullptr : &source_text[0], source_text.size(), "r");
    in_file = source;
  }
  Token next() {
    const TokenCode code = scan_token(source);
    return {code, token_value, line_number};
  }
  // Every token up to and including the first TK_EOF.
  std::vector<Token> scan_all(const std::string& text) {
    open(text);
    std::vector<Token> tokens;
    for (int i = 0; i < 100; ++i) {
      tokens.push_back(next());
      if (tokens.back().code == TK_EOF) break;
    }
    return tokens;
  }
  std::string error_output() {
    std::fflush(errors);
    return std::string(error_text, error_size);
  }
  // Scans until the first CompileError; returns what was written.
  std::string scan_error(const std::string& text) {
    open(text);
    try {
      for (int i = 0; i < 100; ++i) {
        if (scan_token(source) == TK_EOF) return "no error";
      }
    } catch (const CompileError& error) {
      EXPECT_EQ(error.status, 1);
    }
    return error_output();
  }

  std::string source_text;
  std::FILE* source = nullptr;
  std::FILE* errors = nullptr;
  char* error_text = nullptr;
  std::size_t error_size = 0;
};

// Index of the first new identifier after the 63 reserved entries.
constexpr int FIRST = 64;
constexpr int NONE = -1;

struct TokenCase {
  const char* text;
  std::vector<Token> tokens;
};

TEST_F(ScannerTest, TokenTable) {
  const TokenCase cases[] = {
      {"", {{TK_EOF, NONE, 1}}},
      {"x:=10;", {{TK_IDENT, FIRST, 1}, {TK_ASSIGN, NONE, 1}, {TK_NUM, 10, 1},
                  {TK_SEMICOLON, NONE, 1}, {TK_EOF, NONE, 1}}},
      {"a<>b", {{TK_IDENT, FIRST, 1}, {TK_NE, NONE, 1}, {TK_IDENT, FIRST + 1, 1},
                {TK_EOF, NONE, 1}}},
      {"a< >b", {{TK_IDENT, FIRST, 1}, {TK_LT, NONE, 1}, {TK_GT, NONE, 1},
                 {TK_IDENT, FIRST + 1, 1}, {TK_EOF, NONE, 1}}},
      {"0..7", {{TK_NUM, 0, 1}, {TK_DOTDOT, NONE, 1}, {TK_NUM, 7, 1}, {TK_EOF, NONE, 1}}},
      {"65535 65536 123456 00012",
       {{TK_NUM, -1, 1}, {TK_NUM, 0, 1}, {TK_NUM, -7616, 1}, {TK_NUM, 12, 1},
        {TK_EOF, NONE, 1}}},
      {"12ab", {{TK_NUM, 12, 1}, {TK_IDENT, FIRST, 1}, {TK_EOF, NONE, 1}}},
      {"><>=", {{TK_GT, NONE, 1}, {TK_NE, NONE, 1}, {TK_EQ, NONE, 1}, {TK_EOF, NONE, 1}}},
      {"><;>=<=: =", {{TK_GT, NONE, 1}, {TK_LT, NONE, 1}, {TK_SEMICOLON, NONE, 1},
                      {TK_GE, NONE, 1}, {TK_LE, NONE, 1}, {TK_COLON, NONE, 1}, {TK_EQ, NONE, 1},
                      {TK_EOF, NONE, 1}}},
      {"1.5", {{TK_NUM, 1, 1}, {TK_PERIOD, NONE, 1}, {TK_NUM, 5, 1}, {TK_EOF, NONE, 1}}},
      {"$1F", {{TK_NUM, 0x1F, 1}, {TK_EOF, NONE, 1}}},
      {"-3", {{TK_MINUS, NONE, 1}, {TK_NUM, 3, 1}, {TK_EOF, NONE, 1}}},
      {"{?}", {{0x7B, NONE, 1}, {0x3F, NONE, 1}, {0x7D, NONE, 1}, {TK_EOF, NONE, 1}}},
      {"(*//*)", {{TK_LPAREN, NONE, 1}, {TK_STAR, NONE, 1}, {TK_SLASH, NONE, 1},
                  {TK_SLASH, NONE, 1}, {TK_STAR, NONE, 1}, {TK_RPAREN, NONE, 1},
                  {TK_EOF, NONE, 1}}},
      {"end.", {{TK_END, 32, 1}, {TK_PERIOD, NONE, 1}, {TK_EOF, NONE, 1}}},
      {"BEGIN begin _asm shl", {{TK_IDENT, FIRST, 1}, {TK_BEGIN, 23, 1}, {TK_ASM, 63, 1},
                                {TK_SHL, 51, 1}, {TK_EOF, NONE, 1}}},
      {"\ta_1\t_b2 ", {{TK_IDENT, FIRST, 1}, {TK_IDENT, FIRST + 1, 1}, {TK_EOF, NONE, 1}}},
  };
  for (const TokenCase& c : cases) {
    restart();
    EXPECT_EQ(scan_all(c.text), c.tokens) << "source: " << c.text;
  }
}

// A hexadecimal number is "$" and one to four hex digits of either case; like a
// decimal number, it ends at the first other character.
TEST_F(ScannerTest, HexadecimalNumbers) {
  const TokenCase cases[] = {
      {"$0 $7f $FFFF $ffff $1004 $aB",
       {{TK_NUM, 0, 1}, {TK_NUM, 0x7F, 1}, {TK_NUM, -1, 1}, {TK_NUM, -1, 1}, {TK_NUM, 0x1004, 1},
        {TK_NUM, 0xAB, 1}, {TK_EOF, NONE, 1}}},
      {"$0000", {{TK_NUM, 0, 1}, {TK_EOF, NONE, 1}}},
      {"$12g", {{TK_NUM, 0x12, 1}, {TK_IDENT, FIRST, 1}, {TK_EOF, NONE, 1}}},
      {"$F..$1F;", {{TK_NUM, 15, 1}, {TK_DOTDOT, NONE, 1}, {TK_NUM, 31, 1},
                    {TK_SEMICOLON, NONE, 1}, {TK_EOF, NONE, 1}}},
      {"-$8000", {{TK_MINUS, NONE, 1}, {TK_NUM, -32768, 1}, {TK_EOF, NONE, 1}}},
  };
  for (const TokenCase& c : cases) {
    restart();
    EXPECT_EQ(scan_all(c.text), c.tokens) << "source: " << c.text;
  }
  const char* const too_long = "line 2: error: hexadecimal number of more than four digits\n";
  const char* const no_digit = "line 2: error: expected a hexadecimal digit after $\n";
  const std::pair<const char*, const char*> errors[] = {
      {"\n$12345", too_long}, {"\n$00000", too_long}, {"\n$", no_digit},
      {"\n$ 1", no_digit},    {"\n$g", no_digit},     {"\n$$1", no_digit},
  };
  for (const auto& [text, message] : errors) {
    restart();
    EXPECT_EQ(scan_error(text), message) << "source: " << text;
  }
}

// A character literal is one printable character between quotes, a quote
// written twice; its value is the character's code.
TEST_F(ScannerTest, CharacterLiterals) {
  const TokenCase cases[] = {
      {"'A' 'z' ' ' '~' '!'", {{TK_CHAR_LITERAL, 65, 1}, {TK_CHAR_LITERAL, 122, 1},
                                {TK_CHAR_LITERAL, 32, 1}, {TK_CHAR_LITERAL, 126, 1},
                                {TK_CHAR_LITERAL, 33, 1}, {TK_EOF, NONE, 1}}},
      {"''''", {{TK_CHAR_LITERAL, 39, 1}, {TK_EOF, NONE, 1}}},
      {"'#'\n'$'", {{TK_CHAR_LITERAL, 35, 1}, {TK_CHAR_LITERAL, 36, 2}, {TK_EOF, NONE, 2}}},
      {"x='q';", {{TK_IDENT, FIRST, 1}, {TK_EQ, NONE, 1}, {TK_CHAR_LITERAL, 113, 1},
                  {TK_SEMICOLON, NONE, 1}, {TK_EOF, NONE, 1}}},
  };
  for (const TokenCase& c : cases) {
    restart();
    EXPECT_EQ(scan_all(c.text), c.tokens) << "source: " << c.text;
  }
  const char* const not_closed = "line 2: error: character literal not closed\n";
  const char* const empty = "line 2: error: empty character literal\n";
  const char* const not_printable =
      "line 2: error: only a printable character may stand between quotes\n";
  const char* const too_long = "line 2: error: more than one character between quotes\n";
  const std::pair<std::string, const char*> errors[] = {
      {"\n'", not_closed},         {"\n'A", not_closed},  {"\n'A\n'", not_closed},
      {"\n'\n'", not_closed},      {"\n'''", not_closed}, {"\n'''\n", not_closed},
      {"\n''", empty},             {"\n'' ", empty},      {"\n''x'", empty},
      {"\n'\t'", not_printable},   {"\n'\x7f'", not_printable},
      {"\n'\xc4'", not_printable}, {std::string("\n'\0'", 4), not_printable},
      {"\n'ab'", too_long},        {"\n'''x'", too_long},
  };
  for (const auto& [text, message] : errors) {
    restart();
    EXPECT_EQ(scan_error(text), message) << "source: " << text;
  }
}

TEST_F(ScannerTest, CharactersThatBeginNoToken) {
  // Control characters and NUL are their own codes; bytes from 0x80 up get
  // a code above every token code, so 0xC4 is not "end" and 0x84 not TK_IDENT.
  const std::string text("\x7f\x01\xc4\x84", 4);
  const std::vector<Token> expected = {{0x7F, NONE, 1}, {0x01, NONE, 1},
                                       {HIGH_BYTE_TOKEN_BASE + 0xC4, NONE, 1},
                                       {HIGH_BYTE_TOKEN_BASE + 0x84, NONE, 1},
                                       {TK_EOF, NONE, 1}};
  EXPECT_EQ(scan_all(text), expected);
  restart();
  // A NUL after a character that could begin a two-character operator stays a token.
  const std::vector<Token> with_nul = {{TK_COLON, NONE, 1}, {0x00, NONE, 1},
                                       {TK_EQ, NONE, 1}, {TK_EOF, NONE, 1}};
  EXPECT_EQ(scan_all(std::string(":\0=", 3)), with_nul);
}

TEST_F(ScannerTest, EndOfInputRepeats) {
  open("x");
  EXPECT_EQ(next().code, TK_IDENT);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(next().code, TK_EOF);
}

struct LineCase {
  const char* text;
  std::vector<Token> tokens;
};

TEST_F(ScannerTest, CommentLinesAndLineNumbers) {
  const LineCase cases[] = {
      {"#comment ; {\nx", {{TK_IDENT, FIRST, 2}, {TK_EOF, NONE, 2}}},
      {"#a\n#b\nx", {{TK_IDENT, FIRST, 3}, {TK_EOF, NONE, 3}}},
      {"x\n#c\n\ny\n", {{TK_IDENT, FIRST, 1}, {TK_IDENT, FIRST + 1, 4}, {TK_EOF, NONE, 5}}},
      {" #x", {{0x23, NONE, 1}, {TK_IDENT, FIRST, 1}, {TK_EOF, NONE, 1}}},
      {"x #y", {{TK_IDENT, FIRST, 1}, {0x23, NONE, 1}, {TK_IDENT, FIRST + 1, 1},
                {TK_EOF, NONE, 1}}},
      {"x\n\t#", {{TK_IDENT, FIRST, 1}, {0x23, NONE, 2}, {TK_EOF, NONE, 2}}},
      // CRLF line ends count once; a lone carriage return is a token.
      {"#c\r\nx\r\n\r\ny", {{TK_IDENT, FIRST, 2}, {TK_IDENT, FIRST + 1, 4}, {TK_EOF, NONE, 4}}},
      {"x\ry", {{TK_IDENT, FIRST, 1}, {0x0D, NONE, 1}, {TK_IDENT, FIRST + 1, 1},
                {TK_EOF, NONE, 1}}},
      {"x\r\r\ny", {{TK_IDENT, FIRST, 1}, {0x0D, NONE, 1}, {TK_IDENT, FIRST + 1, 2},
                    {TK_EOF, NONE, 2}}},
      {"x:\r\n=", {{TK_IDENT, FIRST, 1}, {TK_COLON, NONE, 1}, {TK_EQ, NONE, 2},
                   {TK_EOF, NONE, 2}}},
  };
  for (const LineCase& c : cases) {
    restart();
    EXPECT_EQ(scan_all(c.text), c.tokens) << "source: " << c.text;
  }
}

TEST_F(ScannerTest, LongCommentLineIsDiscardedWhole) {
  const std::string text = "#" + std::string(300, 'c') + " ; begin\nx";
  const std::vector<Token> expected = {{TK_IDENT, FIRST, 2}, {TK_EOF, NONE, 2}};
  EXPECT_EQ(scan_all(text), expected);
}

TEST_F(ScannerTest, IdentifierLengthLimit) {
  const std::vector<Token> expected = {{TK_IDENT, FIRST, 1}, {TK_EOF, NONE, 1}};
  EXPECT_EQ(scan_all(std::string(255, 'a')), expected);
  EXPECT_EQ(std::string(symbol_entry(FIRST).lexeme), std::string(255, 'a'));
  restart();
  EXPECT_EQ(scan_error("\n" + std::string(256, 'b')), "line 2: compiler error\n");
}

TEST_F(ScannerTest, DeclaringEntersNamesAndRejectsRedefinition) {
  declaring = 1;
  EXPECT_EQ(scan_error("a begin a"), "line 1: symbol redefinition\n");
}

TEST_F(ScannerTest, DeclaringInInnerScopeHidesOuterName) {
  declaring = 1;
  open("a a begin");
  const SymbolIndex outer = next().value;
  open_scope();
  const Token inner = next();
  EXPECT_EQ(inner.code, TK_IDENT);
  EXPECT_NE(inner.value, outer);
  EXPECT_EQ(next().code, TK_BEGIN);
  declaring = 0;
  close_scope();
  EXPECT_EQ(lookup("a"), outer);
}

TEST_F(ScannerTest, UndeclaredNameIsEnteredOnceWithoutType) {
  declaring = 0;
  const std::vector<Token> expected = {{TK_IDENT, FIRST, 1}, {TK_IDENT, FIRST, 1},
                                       {TK_EOF, NONE, 1}};
  EXPECT_EQ(scan_all("zz zz"), expected);
  EXPECT_EQ(symbol_type(FIRST), 0);
  EXPECT_EQ(scope_top[1], FIRST);
}

TEST_F(ScannerTest, RawLineAfterAsm) {
  open("_asm LDAA #5\nx");
  EXPECT_EQ(next().code, TK_ASM);
  EXPECT_STREQ(read_raw_line(source), " LDAA #5\n");
  EXPECT_EQ(line_number, 2);
  const Token x = next();
  EXPECT_EQ(x.code, TK_IDENT);
  EXPECT_EQ(x.line, 2);
}

TEST_F(ScannerTest, CommentLineDirectlyAfterRawLine) {
  open("_asm\tNOP\r\n#comment ;\n #x");
  EXPECT_EQ(next().code, TK_ASM);
  EXPECT_STREQ(read_raw_line(source), "\tNOP\n");
  const std::vector<Token> expected = {{0x23, NONE, 3}, {TK_IDENT, FIRST, 3}, {TK_EOF, NONE, 3}};
  std::vector<Token> rest;
  for (int i = 0; i < 3; ++i) rest.push_back(next());
  EXPECT_EQ(rest, expected);
}

TEST_F(ScannerTest, RawLineAtEndOfLineAndEndOfInput) {
  open("_asm\n_asm");
  EXPECT_EQ(next().code, TK_ASM);
  EXPECT_STREQ(read_raw_line(source), "\n");
  EXPECT_EQ(next().code, TK_ASM);
  char* rest = read_raw_line(source);
  EXPECT_STREQ(rest, "");
  EXPECT_STREQ(rest + 1, "");  // the caller writes from the second character on
  EXPECT_EQ(next().code, TK_EOF);
}

TEST_F(ScannerTest, LongRawLineStopsAfter255Characters) {
  // " " + 300 'b': the raw read takes the blank and 254 letters; the other 46
  // letters are scanned as one identifier on the same line.
  open("_asm " + std::string(300, 'b') + "\nx");
  EXPECT_EQ(next().code, TK_ASM);
  const std::string raw = read_raw_line(source);
  EXPECT_EQ(raw, " " + std::string(254, 'b'));
  const Token rest = next();
  EXPECT_EQ(rest.code, TK_IDENT);
  EXPECT_EQ(rest.line, 1);
  EXPECT_EQ(std::string(symbol_entry(rest.value).lexeme), std::string(46, 'b'));
  EXPECT_EQ(next().line, 2);
}

TEST_F(ScannerTest, ExpectAdvancesOrReportsBothTokenNames) {
  open("begin x");
  current_token = scan_token(source);
  expect(TK_BEGIN);
  EXPECT_EQ(current_token, TK_IDENT);
  try {
    expect(TK_SEMICOLON);
    ADD_FAILURE() << "expect accepted the wrong token";
  } catch (const CompileError& error) {
    EXPECT_EQ(error.status, 1);
  }
  EXPECT_EQ(error_output(), "error: expected ; but found ID\nline 1: syntax error\n");
}

TEST_F(ScannerTest, TokenNames) {
  EXPECT_STREQ(token_name(TK_DOTDOT), "..");
  EXPECT_STREQ(token_name(TK_ASSIGN), ":=");
  EXPECT_STREQ(token_name(TK_IMPLEMENTATION), "implementation");
  EXPECT_STREQ(token_name(TK_SHR), "shr");
  EXPECT_STREQ(token_name(TK_ASM), "_asm");
  for (TokenCode code : {TokenCode(TK_IDENT), TokenCode(TK_NUM), TokenCode(TK_EOF),
                         TokenCode('{'), TokenCode(0xB6), TokenCode(0)}) {
    EXPECT_STREQ(token_name(code), "ID") << code;
  }
}

// The scanner remembers what the search found for each operator spelling;
// an operator entry added or closed later must still be found at once.
TEST_F(ScannerTest, OperatorsFollowLaterChangesOfTheTable) {
  const auto codes = [this](const std::string& text) {
    std::vector<TokenCode> result;
    reset_scanner();
    for (const Token& token : scan_all(text)) result.push_back(token.code);
    return result;
  };
  const std::vector<TokenCode> plain = {TK_ASSIGN, TK_PLUS, TK_PLUS, TK_EOF};
  EXPECT_EQ(codes(":=+ +"), plain);
  open_scope();
  insert(TK_MINUS, "+");   // hides the preloaded "+"
  insert(TK_STAR, "+ ");  // and a two-character spelling
  EXPECT_EQ(codes(":=+ +"), (std::vector<TokenCode>{TK_ASSIGN, TK_STAR, TK_MINUS, TK_EOF}));
  close_scope();
  EXPECT_EQ(codes(":=+ +"), plain);
  reset_compiler();
  preload_reserved_words();
  EXPECT_EQ(codes(":=+ +"), plain);
}

// The source is read in pieces; every token must scan the same wherever a
// piece ends: inside an identifier, between a carriage return and its
// newline, after a lone carriage return, at the longest identifier.
TEST_F(ScannerTest, TokensAcrossTheEndsOfReadPieces) {
  const std::string longest(255, 'q');
  struct Feature {
    std::string text;
    std::vector<Token> tokens;
  };
  const Feature features[] = {
      {"abcdefgh", {{TK_IDENT, FIRST, 1}, {TK_EOF, NONE, 1}}},
      {"\r\nx", {{TK_IDENT, FIRST, 2}, {TK_EOF, NONE, 2}}},
      {"a\rb", {{TK_IDENT, FIRST, 1}, {0x0D, NONE, 1}, {TK_IDENT, FIRST + 1, 1}, {TK_EOF, NONE, 1}}},
      {"12345:=", {{TK_NUM, 12345, 1}, {TK_ASSIGN, NONE, 1}, {TK_EOF, NONE, 1}}},
      {"$1f2E:=", {{TK_NUM, 0x1F2E, 1}, {TK_ASSIGN, NONE, 1}, {TK_EOF, NONE, 1}}},
      {"\x27\x27\x27\x27:=", {{TK_CHAR_LITERAL, 39, 1}, {TK_ASSIGN, NONE, 1}, {TK_EOF, NONE, 1}}},
      {longest + " ", {{TK_IDENT, FIRST, 1}, {TK_EOF, NONE, 1}}},
  };
  for (const std::size_t boundary : {4096u, 65536u, 131072u}) {
    for (std::size_t before = boundary - 3; before <= boundary + 3; ++before) {
      for (const Feature& feature : features) {
        SCOPED_TRACE(std::to_string(before) + " blanks, then " + feature.text.substr(0, 10));
        restart();
        EXPECT_EQ(scan_all(std::string(before, ' ') + feature.text), feature.tokens);
      }
      restart();
      EXPECT_EQ(scan_error(std::string(before, ' ') + longest + "q"), "line 1: compiler error\n");
    }
  }
}

}  // namespace
}  // namespace tav
