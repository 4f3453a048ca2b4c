// The symbol table's hashed search against a straightforward model: a plain
// array of names searched linearly from the newest entry down, with the same
// scope bookkeeping and capacity rules. Random sequences of inserts, scope
// openings and closings and the three searches run on both; every search
// result, every new index and every capacity message must agree, also when
// scope_top is lowered directly and indexes are reused without a closing
// scope. The name pools are small, so the same name lives at several levels
// at once, and the sequences run until the table or the lexemes array is full.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "driver/diagnostics.h"
#include "driver/driver.h"
#include "scanner/reserved_words.h"
#include "symbols/symbols.h"

namespace tav {
namespace {

// The table as a linear scan of an array, scope by scope.
struct LinearModel {
  std::vector<std::string> names = std::vector<std::string>(MAX_SYMBOLS);
  int top[MAX_SCOPE_LEVELS] = {};
  int level = 0;
  int lexeme_bytes = 0;

  int search(const std::string& name, int from, int down_to) const {
    for (int i = from; i >= down_to && i > 0; --i) {
      if (names[i] == name) return i;
    }
    return 0;
  }
  int first_of_level(int l) const { return l == 0 ? 1 : top[l - 1] + 1; }
  int lookup(const std::string& name) const { return search(name, top[level], 1); }
  int lookup_current(const std::string& name) const {
    return search(name, top[level], first_of_level(level));
  }
  int lookup_declaring(const std::string& name) const {
    const int found = lookup_current(name);
    return found ? found : search(name, top[0], 1);
  }
  // The new index, or 0 with the capacity message that stops the insert.
  int insert(const std::string& name, std::string& message) {
    const int length = static_cast<int>(name.size());
    if (top[level] + 1 >= MAX_SYMBOLS) {
      message = "symbol table full";
      return 0;
    }
    if (lexeme_bytes + length >= MAX_LEXEME_BYTES) {
      message = "lexemes array full";
      return 0;
    }
    lexeme_bytes += length + 1;
    names[++top[level]] = name;
    return top[level];
  }
  void open() {
    ++level;
    top[level] = top[level - 1];
  }
  void close() {
    top[level] = 0;
    --level;
  }
};

struct Mix {
  const char* label;
  unsigned seed;
  int operations;
  int pool_size;      // distinct user names
  int name_length;    // characters of a user name, at least 4
  // Shares out of 100; searches take what remains.
  int insert_weight;
  int open_weight;
  int close_weight;
  int truncate_weight;  // scope_top lowered directly
  const char* capacity_message;  // the limit this sequence runs into
};

std::string user_name(int number, int length) {
  std::string name = "v" + std::to_string(number);
  name.resize(static_cast<std::size_t>(length), '_');
  return name;
}

// A name to search for: mostly user names, sometimes a reserved word or a
// name that was never inserted.
std::string probe_name(std::mt19937& random, const Mix& mix) {
  const int roll = static_cast<int>(random() % 10);
  if (roll == 0) return reserved_word_table[random() % RESERVED_WORD_COUNT].spelling;
  if (roll == 1) return "w" + std::to_string(random() % 50);
  return user_name(static_cast<int>(random() % mix.pool_size), mix.name_length);
}

class SymbolsIndexTest : public ::testing::TestWithParam<Mix> {
 protected:
  void SetUp() override {
    reset_compiler();
    errors = open_memstream(&error_text, &error_size);
    error_stream = errors;
    preload_reserved_words();
    for (const ReservedWord* word = reserved_word_table; word->code != 0; ++word) {
      std::string unused;
      model.insert(word->spelling, unused);
    }
    model.open();
  }
  void TearDown() override {
    error_stream = stderr;
    std::fclose(errors);
    std::free(error_text);
  }
  // The message of the CompileError that insert threw, or "" when it returned.
  std::string insert_message(const std::string& name, SymbolIndex& index) {
    const long before = std::ftell(errors);
    try {
      index = insert(TK_IDENT, name.c_str());
      return "";
    } catch (const CompileError&) {
      std::fflush(errors);
      return std::string(error_text + before, error_size - before);
    }
  }

  // Inserts one name into both; returns the capacity message that stopped
  // the insert, or "".
  std::string insert_both(std::mt19937& random, const Mix& mix) {
    // Mostly user names; now and then a reserved spelling at a user level.
    const std::string name = random() % 40 == 0
        ? reserved_word_table[random() % RESERVED_WORD_COUNT].spelling
        : user_name(static_cast<int>(random() % mix.pool_size), mix.name_length);
    std::string expected_message;
    const int expected = model.insert(name, expected_message);
    SymbolIndex index = 0;
    const std::string message = insert_message(name, index);
    if (expected == 0) {
      EXPECT_EQ(message, "line 0: " + expected_message + "\n") << name;
    } else {
      EXPECT_EQ(message, "") << name;
      EXPECT_EQ(index, expected) << name;
    }
    return expected_message;
  }
  void open_both() {
    if (model.level + 1 >= MAX_SCOPE_LEVELS) return;
    model.open();
    open_scope();
  }
  void close_both() {
    if (model.level <= 1) return;
    model.close();
    close_scope();
  }
  // Drops some of the newest entries by lowering scope_top directly: their
  // indexes are then reused by later inserts without a close_scope.
  void lower_scope_top(std::mt19937& random) {
    const int first = model.first_of_level(model.level);
    const int kept = first - 1 + static_cast<int>(random() % (model.top[model.level] - first + 2));
    model.top[model.level] = kept;
    scope_top[scope_level] = static_cast<SymbolIndex>(kept);
  }
  void search_both(const std::string& name) {
    EXPECT_EQ(lookup(name.c_str()), model.lookup(name)) << name;
    EXPECT_EQ(lookup_current_scope(name.c_str()), model.lookup_current(name)) << name;
    EXPECT_EQ(lookup_declaring(name.c_str()), model.lookup_declaring(name)) << name;
  }

  LinearModel model;
  std::FILE* errors = nullptr;
  char* error_text = nullptr;
  std::size_t error_size = 0;
};

TEST_P(SymbolsIndexTest, AgreesWithLinearSearch) {
  const Mix mix = GetParam();
  std::mt19937 random(mix.seed);
  int limit_reached = 0;
  for (int step = 0; step < mix.operations && !HasFatalFailure(); ++step) {
    SCOPED_TRACE("step " + std::to_string(step));
    int roll = static_cast<int>(random() % 100);
    if ((roll -= mix.insert_weight) < 0) {
      limit_reached += insert_both(random, mix) == mix.capacity_message;
    } else if ((roll -= mix.open_weight) < 0) {
      open_both();
    } else if ((roll -= mix.close_weight) < 0) {
      close_both();
    } else if ((roll -= mix.truncate_weight) < 0) {
      lower_scope_top(random);
    } else {
      search_both(probe_name(random, mix));
    }
    ASSERT_EQ(scope_level, model.level);
    ASSERT_EQ(scope_last(), model.top[model.level]);
  }
  // Each sequence is sized to reach the capacity it is meant to test.
  EXPECT_GT(limit_reached, 0);
}

INSTANTIATE_TEST_SUITE_P(
    Sequences, SymbolsIndexTest,
    ::testing::Values(
        // Short names: the table fills up (1023 entries) long before the lexemes.
        Mix{"ShortNames", 1, 20000, 200, 4, 50, 2, 0, 0, "symbol table full"},
        Mix{"FewShortNames", 2, 20000, 40, 4, 80, 2, 1, 0, "symbol table full"},
        // Long names: the lexemes array fills while indexes are being reused.
        Mix{"LongNames", 3, 20000, 300, 40, 40, 6, 6, 2, "lexemes array full"},
        Mix{"FewLongNames", 4, 20000, 25, 60, 40, 6, 6, 2, "lexemes array full"}),
    [](const ::testing::TestParamInfo<Mix>& info) { return std::string(info.param.label); });

}  // namespace
}  // namespace tav
