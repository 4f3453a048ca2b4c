// The rewrites of a routine's ends, each shown on the records before and
// after (one instruction per line, "LL3:" defines a label, offsets as the
// records hold them: the result slot at -2, parameters from 6 up).
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "backend/peephole.h"
#include "backend/tails.h"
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
  if (line[0] == '*') {
    insn.mode = MODE_RAW;
    insn.operand = line + "\n";
    return insn;
  }
  std::istringstream words(line);
  std::string mnemonic, operand;
  words >> mnemonic >> operand;
  insn.mnemonic = mnemonic.c_str();
  const auto ends_with = [&operand](const char* tail) {
    return operand.size() > 2 && operand.compare(operand.size() - 2, 2, tail) == 0;
  };
  if (operand.empty()) {
    insn.mode = MODE_INHERENT;
  } else if (operand.rfind("#@", 0) == 0) {  // the address of a frame variable
    insn.mode = MODE_FRAME_IMMEDIATE;
    insn.offset = std::stoi(operand.substr(2));
  } else if (operand[0] == '#') {
    insn.mode = MODE_IMMEDIATE;
    insn.operand = operand.substr(1);
  } else if (operand.rfind("LL", 0) == 0) {
    insn.mode = MODE_BRANCH;
    insn.offset = std::stoi(operand.substr(2));
  } else if (ends_with(",X")) {
    insn.mode = MODE_FRAME;
    insn.offset = std::stoi(operand);
  } else if (ends_with(",Y")) {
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
    if (insn.mode == MODE_RAW && insn.operand.empty()) continue;  // removed
    if (insn.mode == MODE_RAW) {
      text += insn.operand;
    } else if (insn.mode == MODE_LABEL) {
      text += "LL" + std::to_string(insn.label) + ":\n";
    } else if (insn.mode == MODE_FRAME_IMMEDIATE) {
      text += insn.mnemonic.text() + " #@" + std::to_string(insn.offset) + "\n";
    } else {
      text += insn_text(insn, 0).substr(1);
    }
  }
  return text;
}

RoutineEnds function_ends(int parameters) {
  RoutineEnds ends;
  ends.entry = "ZF";
  ends.result_slot = -2;
  ends.result_size = 4;
  ends.parameter_count = parameters;
  return ends;
}

const char* const HAND_OVER = "LDD -2,X\nSTD AX\n";

// The list of a function's body followed by the copy of its result into AX;
// new labels are numbered from 100: the epilogue's, then the copy's (of a
// function), then the body's.
std::string rewrite(const std::string& body, RoutineEnds ends, bool* rewritten = nullptr) {
  InsnList list = parse_list(body + (ends.result_size != 0 ? HAND_OVER : ""));
  begin_list_labels(99);  // the labels the rewrites add: 100 on
  const std::size_t hand_over_at = list.size() - (ends.result_size != 0 ? 2 : 0);
  const bool done = rewrite_routine_ends(list, ends, hand_over_at);
  if (rewritten != nullptr) *rewritten = done;
  return list_text(list);
}

struct EndsCase {
  const char* what;
  int parameters;
  const char* before;  // the body, without the copy of the result
  const char* after;   // with it
};

const EndsCase ENDS_CASES[] = {
    {"gcd: the tail call's arguments are all computed before any is stored", 2,
     "LDD 6,X\nBNE LL1\nLDD 8,X\nSTD -2,X\nBRA LL2\nLL1:\nPSHB\nPSHA\nLDD 8,X\nIDIV\n"
     "PSHB\nPSHA\nJSR ZF\nINS\nINS\nINS\nINS\nLDD AX\nSTD -2,X\nLL2:\n",
     "LL102:\nLDD 6,X\nBNE LL1\nLDD 8,X\nSTD AX\nBRA LL100\nBRA LL2\nLL1:\nPSHB\nPSHA\nLDD 8,X\n"
     "IDIV\nSTD 6,X\nPULA\nPULB\nSTD 8,X\nBRA LL102\nLL2:\nLL101:\nLDD -2,X\nSTD AX\nLL100:\n"},
    {"ack: an argument that no later one reads goes straight into its parameter", 2,
     "LDD 8,X\nADDD #-1\nPSHB\nPSHA\nLDD #1\nPSHB\nPSHA\nJSR ZF\nINS\nINS\nINS\nINS\n"
     "LDD AX\nSTD -2,X\n",
     "LL102:\nLDD 8,X\nADDD #-1\nSTD 8,X\nLDD #1\nSTD 6,X\nBRA LL102\nLL101:\nLDD -2,X\n"
     "STD AX\nLL100:\n"},
    {"an argument pushed around a call inside the next one", 2,
     "LDD 6,X\nPSHB\nPSHA\nLDD #5\nPSHB\nPSHA\nJSR ZG\nINS\nINS\nLDD AX\nPSHB\nPSHA\nJSR ZF\n"
     "INS\nINS\nINS\nINS\nLDD AX\nSTD -2,X\n",
     "LL102:\nLDD 6,X\nSTD 8,X\nLDD #5\nPSHB\nPSHA\nJSR ZG\nINS\nINS\nLDD AX\nSTD 6,X\n"
     "BRA LL102\nLL101:\nLDD -2,X\nSTD AX\nLL100:\n"},
    {"a call of another function at the end: its result is in AX already", 1,
     "LDD 6,X\nPSHB\nPSHA\nJSR ZG\nINS\nINS\nLDD AX\nSTD -2,X\n",
     "LDD 6,X\nPSHB\nPSHA\nJSR ZG\nINS\nINS\nBRA LL100\nLL101:\nLDD -2,X\nSTD AX\nLL100:\n"},
    {"a parameter read after the call: no tail call, the result goes to AX", 1,
     "LDD 6,X\nPSHB\nPSHA\nJSR ZF\nINS\nINS\nLDD AX\nADDD 6,X\nSTD -2,X\n",
     "LDD 6,X\nPSHB\nPSHA\nJSR ZF\nINS\nINS\nLDD AX\nADDD 6,X\nSTD AX\nBRA LL100\nLL101:\n"
     "LDD -2,X\nSTD AX\nLL100:\n"},
    {"a store followed by more code stays; the one at the end goes to AX", 0,
     "LDD #1\nSTD -2,X\nLDD G\nBEQ LL1\nLDD #2\nSTD -2,X\nLL1:\n",
     "LDD #1\nSTD -2,X\nLDD G\nBEQ LL1\nLDD #2\nSTD AX\nBRA LL100\nLL1:\nLL101:\nLDD -2,X\n"
     "STD AX\nLL100:\n"},
    {"comment lines and jumps lie between the store and the end", 0,
     "LDD #1\nSTD -2,X\nBRA LL1\n* 9: g := 0\nLDD #0\nSTD G\nLL1:\n* end\n",
     "LDD #1\nSTD AX\nBRA LL100\nBRA LL1\n* 9: g := 0\nLDD #0\nSTD G\nLL1:\n* end\nLL101:\n"
     "LDD -2,X\nSTD AX\nLL100:\n"},
};

TEST(Tails, EndsBeforeAndAfter) {
  for (const EndsCase& c : ENDS_CASES) {
    EXPECT_EQ(rewrite(c.before, function_ends(c.parameters)), c.after) << c.what;
  }
}

// Shapes that keep every record (and take no label).
TEST(Tails, NothingToRewrite) {
  const char* const BODIES[] = {
      // a local's address is passed on: the call needs a frame of its own (the
      // result still goes to AX, so only the call is looked at here)
      "LDD #@-4\nSTX BP\nADDD BP\nPSHB\nPSHA\nJSR ZF\nINS\nINS\nLDD AX\nSTD -4,X\n",
      // a self call whose value is tested, not returned
      "LDD 6,X\nPSHB\nPSHA\nJSR ZF\nINS\nINS\nLDD AX\nBEQ LL1\nLL1:\n",
      // the call's arguments fill fewer slots than the routine has
      "PSHB\nPSHA\nJSR ZF\nINS\nINS\n",
  };
  for (const char* body : BODIES) {
    RoutineEnds ends = function_ends(2);
    ends.result_size = 0;  // a procedure
    EXPECT_EQ(rewrite(body, ends), body);
  }
}

// Raw code (an _asm line here, which may read the slot or take a local's
// address): the frame stays, the call stays a call, only the result goes to AX.
TEST(Tails, RawCodeKeepsTheFrame) {
  InsnList list = parse_list("LDD 6,X\nPSHB\nPSHA\nJSR ZF\nINS\nINS\nLDD AX\nSTD -2,X\n");
  Insn code;
  code.mode = MODE_RAW;
  code.operand = " LDD -2,X\n";
  list.insert(list.begin(), code);
  for (const Insn& insn : parse_list(HAND_OVER)) list.push_back(insn);
  RoutineEnds ends = function_ends(1);
  begin_list_labels(99);  // the labels the rewrites add: 100 on
  EXPECT_TRUE(rewrite_routine_ends(list, ends, list.size() - 2));
  EXPECT_EQ(list_text(list), " LDD -2,X\nLDD 6,X\nPSHB\nPSHA\nJSR ZF\nINS\nINS\nBRA LL100\n"
                             "LL101:\nLDD -2,X\nSTD AX\nLL100:\n");
}

TEST(Tails, ProcedureTailCallBecomesALoop) {
  RoutineEnds ends = function_ends(1);
  ends.result_size = 0;
  EXPECT_EQ(rewrite("LDD 6,X\nBEQ LL1\nSUBD #1\nPSHB\nPSHA\nJSR ZF\nINS\nINS\nLL1:\n", ends),
            "LL101:\nLDD 6,X\nBEQ LL1\nSUBD #1\nSTD 6,X\nBRA LL101\nLL1:\nLL100:\n");
}

TEST(Tails, ResultSlotDroppedWhenTheCopyIsNotReached) {
  RoutineEnds ends = function_ends(0);
  ends.hand_over = 101;
  ends.done = 100;
  InsnList list = parse_list("LDD G\nSTD AX\nBRA LL100\nLL5:\nLL101:\nLDD -2,X\nSTD AX\nLL100:\n");
  EXPECT_TRUE(drop_result_slot(list, ends));
  EXPECT_EQ(list_text(list), "LDD G\nSTD AX\nLL5:\nLL100:\n");
  // a branch reaches the copy through the label before it
  list = parse_list("BEQ LL5\nLDD G\nSTD AX\nBRA LL100\nLL5:\nLL101:\nLDD -2,X\nSTD AX\nLL100:\n");
  EXPECT_FALSE(drop_result_slot(list, ends));
  EXPECT_EQ(list_text(list), "BEQ LL5\nLDD G\nSTD AX\nBRA LL100\nLL5:\nLL101:\nLDD -2,X\nSTD AX\nLL100:\n");
}

TEST(Tails, SelfCallsWithinReachBecomeBsr) {
  std::string body;
  for (int i = 0; i < 40; ++i) body += "LDD I\n";  // 120 bytes at most
  InsnList list = parse_list("JSR ZF\nJSR ZG\n" + body + "JSR ZF\n");
  shorten_self_calls(list, "ZF", 6);
  EXPECT_EQ(list_text(list), "BSR ZF\nJSR ZG\n" + body + "JSR ZF\n");
}

TEST(Tails, QuickExitBeforeTheFrame) {
  RoutineEnds ends = function_ends(1);
  ends.done = 100;
  InsnList list = parse_list(
      "* 3: if n < 2 then f := n\nLDD 6,X\nCPD #2\nBHS LL1\nSTD AX\nBRA LL100\nLL1:\nADDD #-1\n");
  InsnList quick = take_quick_exit(list, ends, 110);
  EXPECT_EQ(list_text(quick), "TSY\nLDD 2,Y\nCPD #2\nBHS LL110\nSTD AX\nRTS\nLL110:\n");
  EXPECT_EQ(list_text(list), "* 3: if n < 2 then f := n\nLL1:\nADDD #-1\n");
  // a local on the quick path needs the frame; a loop's head at the start is
  // reached again after the frame is built
  const char* const KEPT[] = {"LDD 6,X\nBEQ LL1\nLDD -4,X\nSTD AX\nBRA LL100\nLL1:\n",
                              "LL3:\nLDD 6,X\nBEQ LL1\nSTD AX\nBRA LL100\nLL1:\nBRA LL3\n",
                              "LDD 6,X\nBEQ LL1\nPSHB\nSTD AX\nBRA LL100\nLL1:\n"};
  for (const char* body : KEPT) {
    list = parse_list(body);
    EXPECT_TRUE(take_quick_exit(list, ends, 110).empty()) << body;
    EXPECT_EQ(list_text(list), body);
  }
}

TEST(Tails, UnreadLocalsLeaveTheFrame) {
  // b (at -4) is only stored: the store goes, and the frame keeps a (at -2)
  InsnList list = parse_list("STD -2,X\nLDD 6,X\nSTD -4,X\nADDD -2,X\nSTD AX\n");
  EXPECT_EQ(drop_unread_locals(list, 4), 2);
  EXPECT_EQ(list_text(list), "STD -2,X\nLDD 6,X\nADDD -2,X\nSTD AX\n");
  // read as a byte, tested by the branch after it, or passed by its address
  const char* const KEPT[] = {"STD -4,X\nLDAB -3,X\n", "STD -4,X\nBEQ LL1\nLL1:\n",
                              "STD -4,X\nLDD #@-2\n"};
  for (const char* body : KEPT) {
    list = parse_list(body);
    EXPECT_EQ(drop_unread_locals(list, 4), 4) << body;
    EXPECT_EQ(list_text(list), body);
  }
}

// A self call's LDD AX dropped when the routine returns with the result in D.
void reuse_result_in_d(InsnList& list, const InsnList& quick, const RoutineEnds& ends) {
  if (returns_result_in_d(list, quick, ends)) drop_result_loads(list, {ends.entry});
}

TEST(Tails, ResultKeptInDAfterSelfCalls) {
  RoutineEnds ends = function_ends(1);
  ends.done = 100;
  const InsnList quick = parse_list("TSY\nLDD 2,Y\nBHS LL110\nSTD AX\nRTS\nLL110:\n");
  const std::string body = "JSR ZF\nINS\nINS\nLDD AX\nSTD 0,X\nJSR ZG\nINS\nINS\nLDD AX\n";
  InsnList list = parse_list(body + "ADDD 0,X\nSTD AX\nLL100:\n");
  reuse_result_in_d(list, quick, ends);
  EXPECT_EQ(list_text(list), "JSR ZF\nINS\nINS\nSTD 0,X\nJSR ZG\nINS\nINS\nLDD AX\nADDD 0,X\n"
                             "STD AX\nLL100:\n");
  // a path that returns with AX from another call (D unknown), or a quick
  // path that does
  const char* const KEPT[] = {"BEQ LL1\nADDD 0,X\nSTD AX\nBRA LL100\nLL1:\nJSR ZG\nLL100:\n",
                              "BEQ LL100\nADDD 0,X\nSTD AX\nLL100:\n"};
  for (const char* end : KEPT) {
    list = parse_list(body + end);
    reuse_result_in_d(list, quick, ends);
    EXPECT_EQ(list_text(list), body + end);
  }
  list = parse_list(body + "STD AX\nLL100:\n");
  reuse_result_in_d(list, parse_list("TSY\nBHS LL110\nJSR ZG\nRTS\nLL110:\n"), ends);
  EXPECT_EQ(list_text(list), body + "STD AX\nLL100:\n");
  // a caller of routines that do: its loads after their calls go, a branch on the flags keeps one
  list = parse_list("BSR ZF\nLDD AX\nSTD R\nJSR ZH\nINS\nINS\nLDD AX\nBEQ LL1\nJSR ZG\nLDD AX\nLL1:\n");
  drop_result_loads(list, {"ZF", "ZH"});
  EXPECT_EQ(list_text(list), "BSR ZF\nSTD R\nJSR ZH\nINS\nINS\nLDD AX\nBEQ LL1\nJSR ZG\nLDD AX\nLL1:\n");
}

}  // namespace
}  // namespace tav
