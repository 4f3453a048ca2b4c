// The -O2 peephole rules, each shown on the instructions before and after,
// and the branch relaxation. Lists are written one instruction per line in
// the assembler's own notation ("LL3:" defines a label).
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "backend/peephole.h"
#include "codegen/registers.h"

namespace tav {
namespace {

Insn parse_line(const std::string& line) {
  Insn insn;
  if (line.back() == ':') {
    insn.mode = MODE_LABEL;
    insn.label = std::stoi(line.substr(2));
    return insn;
  }
  std::istringstream words(line);
  std::string mnemonic, operand;
  words >> mnemonic >> operand;
  insn.mnemonic = mnemonic.c_str();
  if (operand.empty()) {
    insn.mode = MODE_INHERENT;
  } else if (operand[0] == '#') {
    insn.mode = MODE_IMMEDIATE;
    insn.operand = operand.substr(1);
  } else if (operand.rfind("LL", 0) == 0) {
    insn.mode = MODE_BRANCH;
    insn.offset = std::stoi(operand.substr(2));
  } else if (operand.size() > 2 && operand.compare(operand.size() - 2, 2, ",X") == 0) {
    insn.mode = MODE_FRAME;
    insn.offset = std::stoi(operand);
  } else if (operand.size() > 2 && operand.compare(operand.size() - 2, 2, ",Y") == 0) {
    insn.mode = MODE_INDEXED_Y;
    insn.offset = std::stoi(operand);
  } else {
    insn.mode = MODE_MEMORY;
    insn.operand = operand;
  }
  return insn;
}

InsnList parse_list(const std::string& text) {
  InsnList list;
  std::istringstream lines(text);
  for (std::string line; std::getline(lines, line);) {
    if (!line.empty()) list.push_back(parse_line(line));
  }
  return list;
}

std::string list_text(const InsnList& list) {
  std::string text;
  for (const Insn& insn : list) {
    if (insn.mode == MODE_RAW && insn.operand.empty()) continue;  // removed by a rule
    text += insn.mode == MODE_LABEL ? "LL" + std::to_string(insn.label) + ":\n"
                                    : insn_text(insn, 0).substr(1);
  }
  return text;
}

const PeepholeRule& rule_named(const std::string& name) {
  for (int i = 0; i < PEEPHOLE_RULE_COUNT; ++i) {
    if (name == PEEPHOLE_RULES[i].name) return PEEPHOLE_RULES[i];
  }
  ADD_FAILURE() << "no rule " << name;
  return PEEPHOLE_RULES[0];
}

// The rule alone, applied until it matches no more.
std::string apply_rule(const std::string& name, const std::string& before) {
  InsnList list = parse_list(before);
  const PeepholeRule& rule = rule_named(name);
  for (bool changed = true; changed;) {
    changed = false;
    prepare_rules(list);
    for (std::size_t at = 0; at < list.size(); ++at) changed = rule.apply(list, at) || changed;
    list = parse_list(list_text(list));
  }
  return list_text(list);
}

struct RuleCase {
  const char* rule;
  const char* before;
  const char* after;
};

const RuleCase RULE_CASES[] = {
    {"known value", "LDD CRC\nBITA #128\nBEQ LL7\nLDD CRC\nASLD\n", "LDD CRC\nBITA #128\nBEQ LL7\nASLD\n"},
    {"known value", "STD I\nSTAB 0,X\nLDD I\n", "STD I\nSTAB 0,X\n"},
    // a join with a path not yet seen, a call, a store that may overlap, a branch reading the
    // load's flags
    {"known value", "LDD I\nLL1:\nLDD I\nBNE LL1\nLDD J\nBRA LL1\n",
     "LDD I\nLL1:\nLDD I\nBNE LL1\nLDD J\nBRA LL1\n"},
    // a label that no branch names is no join
    {"known value", "LDD I\nLL1:\nLDD I\nSTD J\n", "LDD I\nLL1:\nSTD J\n"},
    {"known value", "LDD I\nJSR ZF\nLDD I\n", "LDD I\nJSR ZF\nLDD I\n"},
    {"known value", "LDD I\nINC I+1\nLDD I\n", "LDD I\nINC I+1\nLDD I\n"},
    {"known value", "LDD 4,X\nSTAB 5,X\nLDD 4,X\n", "LDD 4,X\nSTAB 5,X\nLDD 4,X\n"},
    {"known value", "LDAB B\nSTAB 0,Y\nLDAB B\n", "LDAB B\nSTAB 0,Y\nLDAB B\n"},
    {"known value", "STD I\nLDD I\nBNE LL2\n", "STD I\nLDD I\nBNE LL2\n"},
    {"known value", "LDD 4096\nSTD W\nLDD 4096\n", "LDD 4096\nSTD W\nLDD 4096\n"},
    // a join: every path into LL4 (both forward) leaves the result slot in D
    {"known value", "STD 0,X\nBRA LL4\nLL3:\nSTD 0,X\nLL4:\nLDD 0,X\nSTD AX\n",
     "STD 0,X\nBRA LL4\nLL3:\nSTD 0,X\nLL4:\nSTD AX\n"},
    {"known value", "STD 0,X\nBRA LL4\nLL3:\nSTD 2,X\nLL4:\nLDD 0,X\n",
     "STD 0,X\nBRA LL4\nLL3:\nSTD 2,X\nLL4:\nLDD 0,X\n"},
    // a loop head: the branch back has not been seen yet
    {"known value", "STD I\nLL1:\nLDD I\nADDD #1\nSTD I\nBRA LL1\n",
     "STD I\nLL1:\nLDD I\nADDD #1\nSTD I\nBRA LL1\n"},
    {"jump to next", "BRA LL4\nLL3:\nLL4:\nRTS\n", "LL3:\nLL4:\nRTS\n"},
    {"jump to next", "BNE LL4\nCLRB\nLL4:\n", "BNE LL4\nCLRB\nLL4:\n"},
    {"branch chain", "BEQ LL1\nCLRB\nLL1:\nJMP LL7\n", "BEQ LL7\nCLRB\nLL1:\nJMP LL7\n"},
    {"unreachable after jump", "BRA LL2\nLDD #1\nSTD I\nLL2:\nRTS\n", "BRA LL2\nLL2:\nRTS\n"},
    {"load after store", "STD I\nLDD I\nADDD #1\n", "STD I\nADDD #1\n"},
    {"load after store", "STAB 3,X\nLDAB 3,X\n", "STAB 3,X\n"},
    // a numeric address may be a port: its read stays
    {"load after store", "STAB 4096\nLDAB 4096\n", "STAB 4096\nLDAB 4096\n"},
    {"load after store", "STD I\nLDD J\n", "STD I\nLDD J\n"},
    {"test after load", "LDAB FLAG\nTSTB\nBEQ LL2\n", "LDAB FLAG\nBEQ LL2\n"},
    // a signed branch needs the V that TST clears
    {"test after load", "LDAB FLAG\nTSTB\nBLT LL2\n", "LDAB FLAG\nTSTB\nBLT LL2\n"},
    {"compare zero after load", "LDD 4,X\nSUBD #0\nBNE LL5\n", "LDD 4,X\nBNE LL5\n"},
    {"compare zero after load", "LDD 4,X\nSUBD #0\nBHI LL5\n", "LDD 4,X\nSUBD #0\nBHI LL5\n"},
    {"clear b", "LDAB #0\nSTAB B\n", "CLRB\nSTAB B\n"},
    {"constant reload", "LDD #0\nSTD SUM1\nLDD #0\nSTD SUM2\n", "LDD #0\nSTD SUM1\nSTD SUM2\n"},
    {"constant reload", "LDD #0\nSTD SUM1\nLDD #1\n", "LDD #0\nSTD SUM1\nLDD #1\n"},
    {"byte of word", "LDD SEED\nTAB\nCLRA\n", "LDAB SEED\nCLRA\n"},
    {"byte of word", "LDD 2,X\nTBA\nCLRB\n", "LDAA 3,X\nCLRB\n"},
    // a word read through Y may be a port: both of its bytes are read
    {"byte of word", "LDD 0,Y\nTAB\nCLRA\n", "LDD 0,Y\nTAB\nCLRA\n"},
};

TEST(Peephole, EachRuleBeforeAndAfter) {
  for (const RuleCase& c : RULE_CASES) {
    EXPECT_EQ(apply_rule(c.rule, c.before), c.after) << c.rule << " on\n" << c.before;
  }
}

TEST(Peephole, EveryRuleHasACase) {
  for (int i = 0; i < PEEPHOLE_RULE_COUNT; ++i) {
    bool found = false;
    for (const RuleCase& c : RULE_CASES) found = found || std::string(c.rule) == PEEPHOLE_RULES[i].name;
    EXPECT_TRUE(found) << PEEPHOLE_RULES[i].name;
  }
}

TEST(Peephole, RulesRunUntilNothingChanges) {
  InsnList list = parse_list("BRA LL1\nLDD #2\nLL1:\nBRA LL2\nLL3:\nLL2:\nLDD #0\nSTD I\nLDD #0\n");
  run_peephole(list);
  EXPECT_EQ(list_text(list), "LL1:\nLL3:\nLL2:\nLDD #0\nSTD I\n");
}

TEST(Peephole, FarBranchesBecomeJumps) {
  std::string body;
  for (int i = 0; i < 60; ++i) body += "LDD I\n";  // 180 bytes at most
  InsnList list = parse_list("LL1:\nBEQ LL2\n" + body + "BRA LL1\nLL2:\nBNE LL1\n");
  label_counter = 100;
  relax_branches(list);
  EXPECT_EQ(list_text(list), "LL1:\nBNE LL100\nJMP LL2\nLL100:\n" + body +
                                 "JMP LL1\nLL2:\nBEQ LL101\nJMP LL1\nLL101:\n");
}

TEST(Peephole, CommentLinesDoNotLengthenBranches) {
  InsnList list = parse_list("LL1:\nLDD I\n");
  Insn comment;
  comment.mode = MODE_RAW;
  comment.operand = "* i := i + 1\n";
  list.push_back(comment);
  list.push_back(parse_line("BRA LL1"));
  Insn code = comment;
  code.operand = " LDD #1\n";
  list.insert(list.begin() + 1, code);
  relax_branches(list);
  EXPECT_EQ(list.back().mnemonic.text(), "JMP");  // raw code may be of any length
  list.erase(list.begin() + 1);
  list.back().mnemonic = "BRA";
  relax_branches(list);
  EXPECT_EQ(list.back().mnemonic.text(), "BRA");
}

// The driver as it was before rules named where they start: every rule at
// every record that is not a label or raw text, the whole-list rules at 0.
void run_every_rule_everywhere(InsnList& list) {
  for (bool changed = true; changed;) {
    InsnList kept;
    for (Insn& insn : list) {
      if (!(insn.mode == MODE_RAW && insn.operand.empty())) kept.push_back(insn);
    }
    list.swap(kept);
    prepare_rules(list);
    changed = false;
    for (std::size_t at = 0; at < list.size(); ++at) {
      if (at != 0 && (list[at].mode == MODE_LABEL || list[at].mode == MODE_RAW)) continue;
      for (int r = 0; r < PEEPHOLE_RULE_COUNT; ++r) {
        if (at != 0 && PEEPHOLE_RULES[r].whole_list) continue;
        if (PEEPHOLE_RULES[r].apply(list, at)) changed = true;
      }
    }
  }
}

// Lists drawn from the instructions the rules look at, each with a fixed seed.
std::string random_list(unsigned& seed, int length) {
  static const char* const LINES[] = {
      "LDD I",   "STD I",   "LDD J",   "STD J",   "LDAB B",  "STAB B",  "LDAB #0", "LDD #0",
      "TSTB",    "SUBD #0", "CMPB #0", "TAB",     "TBA",     "CLRA",    "CLRB",    "ANDB #3",
      "BEQ LL1", "BNE LL2", "BRA LL3", "JMP LL1", "BHI LL2", "LL1:",    "LL2:",    "LL3:",
      "JSR ZF",  "LDD 4,X", "STD 4,X", "STAB 5,X", "INC I",  "LDD 0,Y", "STAB 4096", "ASLD"};
  std::string text;
  for (int i = 0; i < length; ++i) {
    seed = seed * 1103515245u + 12345u;
    text += LINES[(seed >> 16) % (sizeof LINES / sizeof *LINES)];
    text += '\n';
  }
  return text;
}

TEST(Peephole, RulesRunWhereTheyStartAsEverywhere) {
  unsigned seed = 7;
  for (int round = 0; round < 3000; ++round) {
    const std::string text = random_list(seed, 2 + round % 23);
    InsnList driven = parse_list(text);
    InsnList everywhere = parse_list(text);
    run_peephole(driven);
    run_every_rule_everywhere(everywhere);
    ASSERT_EQ(list_text(driven), list_text(everywhere)) << "on\n" << text;
  }
}

TEST(Peephole, NearBranchesStayShort) {
  InsnList list = parse_list("LL1:\nLDD I\nSUBD #10\nBLO LL1\nBRA LL1\n");
  relax_branches(list);
  EXPECT_EQ(list_text(list), "LL1:\nLDD I\nSUBD #10\nBLO LL1\nBRA LL1\n");
}

}  // namespace
}  // namespace tav
