// The -O2 peephole rules, each shown on the instructions before and after,
// and the branch relaxation. Lists are written one instruction per line in
// the assembler's own notation ("LL3:" defines a label).
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "backend/contents.h"
#include "backend/counters.h"
#include "backend/peephole.h"
#include "backend/storage_sizes.h"
#include "codegen/registers.h"

namespace tav {
namespace {

// Whether ",X" operands are addresses in X (the main program) rather than
// frame variables.
bool x_addresses = false;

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
    insn.mode = x_addresses ? MODE_INDEXED_X : MODE_FRAME;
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
    {"register contents", "LDD CRC\nBITA #128\nBEQ LL7\nLDD CRC\nASLD\n", "LDD CRC\nBITA #128\nBEQ LL7\nASLD\n"},
    {"register contents", "STD I\nSTAB 0,X\nLDD I\n", "STD I\nSTAB 0,X\n"},
    // a join with a path not yet seen, a call, a store that may overlap, a branch reading the
    // load's flags
    {"register contents", "LDD I\nLL1:\nLDD I\nBNE LL1\nLDD J\nBRA LL1\n",
     "LDD I\nLL1:\nLDD I\nBNE LL1\nLDD J\nBRA LL1\n"},
    // a label that no branch names is no join
    {"register contents", "LDD I\nLL1:\nLDD I\nSTD J\n", "LDD I\nLL1:\nSTD J\n"},
    {"register contents", "LDD I\nJSR ZF\nLDD I\n", "LDD I\nJSR ZF\nLDD I\n"},
    {"register contents", "LDD I\nINC I+1\nLDD I\n", "LDD I\nINC I+1\nLDD I\n"},
    {"register contents", "LDY 4,X\nSTAB 5,X\nLDY 4,X\n", "LDY 4,X\nSTAB 5,X\nLDY 4,X\n"},
    // B stored back where it came from: nothing changes
    {"register contents", "LDD 4,X\nSTAB 5,X\nLDD 4,X\n", "LDD 4,X\n"},
    {"register contents", "LDAB B\nSTAB 0,Y\nLDAB B\n", "LDAB B\nSTAB 0,Y\nLDAB B\n"},
    {"register contents", "STD I\nLDD I\nBNE LL2\n", "STD I\nLDD I\nBNE LL2\n"},
    {"register contents", "LDD 4096\nSTD W\nLDD 4096\n", "LDD 4096\nSTD W\nLDD 4096\n"},
    // a join: every path into LL4 (both forward) leaves the result slot in D
    {"register contents", "STD 0,X\nBRA LL4\nLL3:\nSTD 0,X\nLL4:\nLDD 0,X\nSTD AX\n",
     "STD 0,X\nBRA LL4\nLL3:\nSTD 0,X\nLL4:\nSTD AX\n"},
    {"register contents", "STD 0,X\nBRA LL4\nLL3:\nSTD 2,X\nLL4:\nLDD 0,X\n",
     "STD 0,X\nBRA LL4\nLL3:\nSTD 2,X\nLL4:\nLDD 0,X\n"},
    // a loop head: D holds the local on the path into it and on the branch back; a global
    // may change while the loop runs (an interrupt routine): it is read on every round
    {"register contents", "STD 4,X\nLL1:\nLDD 4,X\nADDD #1\nSTD 4,X\nBRA LL1\n",
     "STD 4,X\nLL1:\nADDD #1\nSTD 4,X\nBRA LL1\n"},
    {"register contents", "STD I\nLL1:\nLDD I\nADDD #1\nSTD I\nBRA LL1\n",
     "STD I\nLL1:\nLDD I\nADDD #1\nSTD I\nBRA LL1\n"},
    {"register contents", "CLRB\nSTAB F\nLL1:\nLDAB F\nCMPB #1\nBNE LL1\n",
     "CLRB\nSTAB F\nLL1:\nLDAB F\nCMPB #1\nBNE LL1\n"},
    {"register contents", "STD I\nLL1:\nLDD I\nADDD #1\nSTD J\nBRA LL1\n",
     "STD I\nLL1:\nLDD I\nADDD #1\nSTD J\nBRA LL1\n"},
    // a loop: B survives the body, and so does an address computed from a local index
    {"register contents", "LDAB #3\nSTAB 6,X\nLL1:\nINC I\nLDAA I\nCMPA #10\nBLO LL1\nLDAB 6,X\nSTAB 4096\n",
     "LDAB #3\nSTAB 6,X\nLL1:\nINC I\nLDAA I\nCMPA #10\nBLO LL1\nSTAB 4096\n"},
    {"register contents",
     "LDD 2,X\nASLD\nADDD #A\nXGDY\nLL1:\nLDD 2,X\nASLD\nADDD #A\nXGDY\nLDD 0,Y\nADDD K\nSTD K\nLDAB F\nBNE LL1\n",
     "LDD 2,X\nASLD\nADDD #A\nXGDY\nLL1:\nLDD 0,Y\nADDD K\nSTD K\nLDAB F\nBNE LL1\n"},
    // the same loop changing the index: the branch back reaches the label from below
    {"register contents",
     "LDD 2,X\nASLD\nADDD #A\nXGDY\nLL1:\nLDD 2,X\nASLD\nADDD #A\nXGDY\nLDD 0,Y\nSTD K\nINC 3,X\nBRA LL1\n",
     "LDD 2,X\nASLD\nADDD #A\nXGDY\nLL1:\nLDD 2,X\nASLD\nADDD #A\nXGDY\nLDD 0,Y\nSTD K\nINC 3,X\nBRA LL1\n"},
    // a global index: read again on every round
    {"register contents",
     "LDD J\nASLD\nADDD #A\nXGDY\nLL1:\nLDD J\nASLD\nADDD #A\nXGDY\nLDD 0,Y\nADDD K\nSTD K\nLDAB F\nBNE LL1\n",
     "LDD J\nASLD\nADDD #A\nXGDY\nLL1:\nLDD J\nASLD\nADDD #A\nXGDY\nLDD 0,Y\nADDD K\nSTD K\nLDAB F\nBNE LL1\n"},
    // the index changed on one path only
    {"register contents",
     "LDD J\nASLD\nADDD #A\nXGDY\nLDAB F\nBEQ LL2\nINC J+1\nLL2:\nLDD J\nASLD\nADDD #A\nXGDY\nLDD 0,Y\n",
     "LDD J\nASLD\nADDD #A\nXGDY\nLDAB F\nBEQ LL2\nINC J+1\nLL2:\nLDD J\nASLD\nADDD #A\nXGDY\nLDD 0,Y\n"},
    {"register contents",
     "LDD J\nASLD\nADDD #A\nXGDY\nLDAB F\nBEQ LL2\nINC K+1\nLL2:\nLDD J\nASLD\nADDD #A\nXGDY\nLDD 0,Y\n",
     "LDD J\nASLD\nADDD #A\nXGDY\nLDAB F\nBEQ LL2\nINC K+1\nLL2:\nLDD 0,Y\n"},
    // a store through Y may change the index, a call may change anything
    {"register contents", "LDD J\nASLD\nADDD #A\nXGDY\nCLR 0,Y\nLDD J\nASLD\nADDD #A\nXGDY\nLDD 0,Y\n",
     "LDD J\nASLD\nADDD #A\nXGDY\nCLR 0,Y\nLDD J\nASLD\nADDD #A\nXGDY\nLDD 0,Y\n"},
    {"register contents", "LDD J\nASLD\nADDD #A\nXGDY\nJSR ZF\nLDD J\nASLD\nADDD #A\nXGDY\nLDD 0,Y\n",
     "LDD J\nASLD\nADDD #A\nXGDY\nJSR ZF\nLDD J\nASLD\nADDD #A\nXGDY\nLDD 0,Y\n"},
    // the next element: its offsets raised; out of reach of an offset: kept
    {"register contents",
     "LDD I\nASLD\nADDD #A\nXGDY\nLDD 0,Y\nSTD K\nLDD I\nASLD\nADDD #A+2\nXGDY\nLDD 0,Y\nSTD L\n",
     "LDD I\nASLD\nADDD #A\nXGDY\nLDD 0,Y\nSTD K\nLDD 2,Y\nSTD L\n"},
    {"register contents", "LDD I\nADDD #A\nXGDY\nLDAB 0,Y\nLDD I\nADDD #A+300\nXGDY\nLDAB 0,Y\n",
     "LDD I\nADDD #A\nXGDY\nLDAB 0,Y\nLDD I\nADDD #A+300\nXGDY\nLDAB 0,Y\n"},
    // D is read after the exchange: the computation stays
    {"register contents", "LDD I\nADDD #A\nXGDY\nLDD I\nADDD #A\nXGDY\nSTD K\n",
     "LDD I\nADDD #A\nXGDY\nLDD I\nADDD #A\nXGDY\nSTD K\n"},
    // the lower element second: the first address is lowered, its uses raised
    {"register contents",
     "LDD J\nASLD\nADDD #A\nXGDY\nPSHY\nLDD J\nASLD\nADDD #A-2\nXGDY\nLDD 0,Y\nPULY\nSTD 0,Y\n",
     "LDD J\nASLD\nADDD #A-2\nXGDY\nPSHY\nLDD 0,Y\nPULY\nSTD 2,Y\n"},
    // what was pushed before the lowering comes back lowered
    {"register contents",
     "LDD J\nASLD\nADDD #A\nXGDY\nPSHY\nLDD J\nASLD\nADDD #A-2\nXGDY\nLDD 0,Y\nPULY\nLDD 0,Y\nSTD K\n"
     "LDD J\nASLD\nADDD #A\nXGDY\nLDD 0,Y\n",
     "LDD J\nASLD\nADDD #A-2\nXGDY\nPSHY\nLDD 0,Y\nPULY\nLDD 2,Y\nSTD K\nLDD 2,Y\n"},
    // the condition codes a dropped computation set are read after a label
    {"register contents", "LDD I\nADDD #A\nXGDY\nLDD I\nADDD #A\nXGDY\nLDAB 0,Y\nLL1:\nBCS LL1\n",
     "LDD I\nADDD #A\nXGDY\nLDD I\nADDD #A\nXGDY\nLDAB 0,Y\nLL1:\nBCS LL1\n"},
    // stores of what a place holds; a byte cell is part of its word
    {"register contents", "LDD I\nSTD J\nSTD I\nLDD #0\nSTD K\nLDD #0\nSTD K\n",
     "LDD I\nSTD J\nLDD #0\nSTD K\n"},
    {"register contents", "LDX AX\nSTAB AL\nLDX AX\n", "LDX AX\nSTAB AL\nLDX AX\n"},
    {"register contents", "LDX I\nSTD 8194\nLDX I\n", "LDX I\nSTD 8194\nLDX I\n"},
    // a byte the other accumulator holds
    {"register contents", "LDD N\nSTD CX\nLDAA CX+1\nLDAB #85\nMUL\n", "LDD N\nSTD CX\nTBA\nLDAB #85\nMUL\n"},
    {"register contents", "LDAA #7\nLDAB #7\nSTD 4096\n", "LDAA #7\nTAB\nSTD 4096\n"},
    {"unneeded push", "PSHY\nLDD 0,Y\nPULY\nSTD 2,Y\n", "LDD 0,Y\nSTD 2,Y\n"},
    {"unneeded push", "PSHY\nLDY #5\nPULY\n", "PSHY\nLDY #5\nPULY\n"},
    {"unneeded push", "PSHX\nPULA\nPSHA\nPULX\n", "PSHX\nPULA\nPSHA\nPULX\n"},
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
    {"compare zero after store", "STD N\nSUBD #0\nBNE LL5\n", "STD N\nBNE LL5\n"},
    {"compare zero after store", "STD 2,X\nSUBD #0\nBLT LL5\n", "STD 2,X\nBLT LL5\n"},
    {"compare zero after store", "STAB C\nTSTB\nBMI LL5\n", "STAB C\nBMI LL5\n"},
    {"compare zero after store", "STAB C\nCMPB #0\nBEQ LL5\n", "STAB C\nBEQ LL5\n"},
    // a store leaves the carry as it was, the compare clears it
    {"compare zero after store", "STD N\nSUBD #0\nBHI LL5\n", "STD N\nSUBD #0\nBHI LL5\n"},
    {"compare zero after store", "STAB C\nTSTB\nBLS LL5\n", "STAB C\nTSTB\nBLS LL5\n"},
    {"compare zero after store", "STD N\nSUBD #1\nBEQ LL5\n", "STD N\nSUBD #1\nBEQ LL5\n"},
    {"compare zero after store", "STD N\nTSTA\nBPL LL5\n", "STD N\nBPL LL5\n"},
    {"compare zero after store", "STD N\nTSTA\nBLT LL5\n", "STD N\nBLT LL5\n"},
    // TSTA sets Z by A alone
    {"compare zero after store", "STD N\nTSTA\nBEQ LL5\n", "STD N\nTSTA\nBEQ LL5\n"},
    {"compare zero after store", "STAB B\nTSTA\nBPL LL5\n", "STAB B\nTSTA\nBPL LL5\n"},
    {"byte of held word", "STD Y\nLDAB Y\nSTAB 4096\n", "STD Y\nTAB\nSTAB 4096\n"},
    {"byte of held word", "LDD 2,X\nLDAB 2,X\n", "LDD 2,X\nTAB\n"},
    {"byte of held word", "STD Y\nLDAB Y+1\nSTAB C\n", "STD Y\nSTAB C\n"},
    {"byte of held word", "LDD 2,X\nLDAB 3,X\nSTAB C\n", "LDD 2,X\nSTAB C\n"},
    // the load's flags are read; other bytes, other words and ports are left alone
    {"byte of held word", "STD Y\nLDAB Y+1\nBEQ LL5\n", "STD Y\nLDAB Y+1\nBEQ LL5\n"},
    {"byte of held word", "STD Y\nLDAB Y+2\n", "STD Y\nLDAB Y+2\n"},
    {"byte of held word", "STD Y\nLDAB X\n", "STD Y\nLDAB X\n"},
    {"byte of held word", "LDD 4096\nLDAB 4096\n", "LDD 4096\nLDAB 4096\n"},
    {"byte of held word", "LDD 0,Y\nLDAB 0,Y\n", "LDD 0,Y\nLDAB 0,Y\n"},
    {"keep compared word", "LDD S\nSUBD #1\nBNE LL3\nLDD #10\nBRA LL2\nLL3:\nLDD S\nSUBD #2\n",
     "LDD S\nCPD #1\nBNE LL3\nLDD #10\nBRA LL2\nLL3:\nLDD S\nSUBD #2\n"},
    {"keep compared word", "LDD 2,X\nSUBD #1\nBEQ LL3\nLDD 2,X\nSUBD #2\n",
     "LDD 2,X\nCPD #1\nBEQ LL3\nLDD 2,X\nSUBD #2\n"},
    {"keep compared word", "LDD S\nSUBD #1\nBNE LL3\nLL4:\nLL3:\nLDD S\nSUBD #2\n",
     "LDD S\nCPD #1\nBNE LL3\nLL4:\nLL3:\nLDD S\nSUBD #2\n"},
    // no reload next, a reload whose flags a branch reads, another word, a port
    {"keep compared word", "LDD S\nSUBD #1\nBNE LL3\nLDD T\nLL3:\nLDD #1\n",
     "LDD S\nSUBD #1\nBNE LL3\nLDD T\nLL3:\nLDD #1\n"},
    {"keep compared word", "LDD S\nSUBD #1\nBNE LL3\nLDD S\nBEQ LL4\n",
     "LDD S\nSUBD #1\nBNE LL3\nLDD S\nBEQ LL4\n"},
    {"keep compared word", "LDD 4096\nSUBD #1\nBNE LL3\nLDD 4096\n",
     "LDD 4096\nSUBD #1\nBNE LL3\nLDD 4096\n"},
    {"clear b", "LDAB #0\nSTAB B\n", "CLRB\nSTAB B\n"},
    {"modified in memory", "LDAB BIT\nASLB\nSTAB BIT\nLDAB #1\nSTAB N\n", "ASL BIT\nLDAB #1\nSTAB N\n"},
    {"modified in memory", "LDAB 3,X\nINCB\nINCB\nSTAB 3,X\nCLRB\n", "INC 3,X\nINC 3,X\nCLRB\n"},
    {"modified in memory", "LDD W\nASLD\nSTD W\nLDD #0\n", "ASL W+1\nROL W\nLDD #0\n"},
    {"modified in memory", "LDD 4,X\nLSRD\nSTD 4,X\nLDD #0\n", "LSR 4,X\nROR 5,X\nLDD #0\n"},
    // B read again, the flags read, a port, three operations, a routine's end: kept
    {"modified in memory", "LDAB BIT\nASLB\nSTAB BIT\nSTAB N\n", "LDAB BIT\nASLB\nSTAB BIT\nSTAB N\n"},
    {"modified in memory", "LDAB BIT\nLSRB\nSTAB BIT\nBEQ LL1\nLDAB #1\nLL1:\n",
     "LDAB BIT\nLSRB\nSTAB BIT\nBEQ LL1\nLDAB #1\nLL1:\n"},
    {"modified in memory", "LDAB 4100\nASLB\nSTAB 4100\nLDAB #1\n", "LDAB 4100\nASLB\nSTAB 4100\nLDAB #1\n"},
    {"modified in memory", "LDAB M\nASLB\nASLB\nASLB\nSTAB M\nLDAB #1\n",
     "LDAB M\nASLB\nASLB\nASLB\nSTAB M\nLDAB #1\n"},
    {"modified in memory", "LDAB M\nDECB\nSTAB M\n", "LDAB M\nDECB\nSTAB M\n"},
    {"low byte into a", "LDD 0,Y\nTBA\nCLRB\nEORA C\n", "LDAA 1,Y\nCLRB\nEORA C\n"},
    {"low byte into a", "LDD W\nTBA\nSTD N\n", "LDD W\nTBA\nSTD N\n"},
    {"low byte into a", "LDD 4096\nTBA\nCLRB\n", "LDD 4096\nTBA\nCLRB\n"},
    {"store through d", "LDY #8\nSTY K\nLDD #0\nLDY #1\n", "LDD #8\nSTD K\nLDD #0\nLDY #1\n"},
    {"store through d", "LDY #8\nSTY K\nSTD N\nLDY #1\n", "LDY #8\nSTY K\nSTD N\nLDY #1\n"},
    {"loaded number folded", "LDD #65535\nADDD #2\nSTD N\n", "LDD #1\nSTD N\n"},
    {"dead load", "LDD #14\nLDX #A+14\nLDD #7\nSTD 0,X\n", "LDX #A+14\nLDD #7\nSTD 0,X\n"},
    {"constant reload", "LDD #0\nSTD SUM1\nLDD #0\nSTD SUM2\n", "LDD #0\nSTD SUM1\nSTD SUM2\n"},
    {"constant reload", "LDD #0\nSTD SUM1\nLDD #1\n", "LDD #0\nSTD SUM1\nLDD #1\n"},
    {"byte of word", "LDD SEED\nTAB\nCLRA\n", "LDAB SEED\nCLRA\n"},
    // the fall-through path loads D again; the branch's target loads D first
    {"commuted operand", "STD 0,X\nLDD 2,X\nADDD 0,X\nSTD AX\n", "STD 0,X\nADDD 2,X\nSTD AX\n"},
    {"commuted operand", "STAB T\nLDAB #3\nANDB T\n", "STAB T\nANDB #3\n"},
    // subtraction does not commute; a numeric address may be a port, read once each way
    {"commuted operand", "STD 0,X\nLDD 2,X\nSUBD 0,X\n", "STD 0,X\nLDD 2,X\nSUBD 0,X\n"},
    {"commuted operand", "STD 4096\nLDD 2,X\nADDD 4096\n", "STD 4096\nLDD 2,X\nADDD 4096\n"},
    {"compare keeping d", "LDD 10,X\nSUBD #2\nBHS LL1\nLDD 10,X\nSTD AX\nLL1:\nLDD I\n",
     "LDD 10,X\nCPD #2\nBHS LL1\nSTD AX\nLL1:\nLDD I\n"},
    {"compare keeping d", "LDD N\nSUBD 2,X\nBLO LL1\nLDD N\nLL1:\nLDD #0\n",
     "LDD N\nCPD 2,X\nBLO LL1\nLL1:\nLDD #0\n"},
    // the target may read the difference; a port is read twice; another value is loaded
    {"compare keeping d", "LDD N\nSUBD #2\nBHS LL1\nLDD N\nLL1:\nSTD I\n",
     "LDD N\nSUBD #2\nBHS LL1\nLDD N\nLL1:\nSTD I\n"},
    {"compare keeping d", "LDD 4096\nSUBD #2\nBHS LL1\nLDD 4096\nLL1:\nLDD I\n",
     "LDD 4096\nSUBD #2\nBHS LL1\nLDD 4096\nLL1:\nLDD I\n"},
    {"compare keeping d", "LDD N\nSUBD #2\nBHS LL1\nLDD M\nLL1:\nLDD I\n",
     "LDD N\nSUBD #2\nBHS LL1\nLDD M\nLL1:\nLDD I\n"},
    {"compare keeping d", "LDD N\nSUBD #2\nBRA LL1\nLDD N\nLL1:\nLDD I\n",
     "LDD N\nSUBD #2\nBRA LL1\nLDD N\nLL1:\nLDD I\n"},
    {"byte of word", "LDD 2,X\nTBA\nCLRB\n", "LDAA 3,X\nCLRB\n"},
    // a word read through Y may be a port: both of its bytes are read
    {"byte of word", "LDD 0,Y\nTAB\nCLRA\n", "LDD 0,Y\nTAB\nCLRA\n"},
    // an element at a constant index: its address known when assembled
    {"constant address", "LDD #1\nSTD I\nASLD\nADDD #A\nXGDX\nBRA LL1\nLL1:\nLDD I\n",
     "LDD #1\nSTD I\nLDX #A+2\nBRA LL1\nLL1:\nLDD I\n"},
    {"constant address", "LDD #65535\nADDD #A-2\nXGDY\nLDAB 0,Y\nLDAA #0\n",
     "LDD #65535\nLDY #A-2-1\nLDAB 0,Y\nLDAA #0\n"},
    // D read after the exchange, or a branch on the way: unchanged
    {"constant address", "LDD #2\nADDD #A\nXGDX\nSTAB 0,X\n", "LDD #2\nADDD #A\nXGDX\nSTAB 0,X\n"},
    // D loaded again on both ways of the branch that follows
    {"constant address", "LDD #2\nSTD I\nADDD #F\nXGDY\nLL7:\nLDAB 0,Y\nBNE LL8\nLDD I\nLL8:\nLDD J\n",
     "LDD #2\nSTD I\nLDY #F+2\nLL7:\nLDAB 0,Y\nBNE LL8\nLDD I\nLL8:\nLDD J\n"},
    // A read on one way: kept
    {"constant address", "LDD #2\nADDD #F\nXGDY\nLDAB 0,Y\nBNE LL8\nSTAA N\nLL8:\nLDD J\n",
     "LDD #2\nADDD #F\nXGDY\nLDAB 0,Y\nBNE LL8\nSTAA N\nLL8:\nLDD J\n"},
    {"constant address", "LDD #2\nADDD #A\nXGDX\nBNE LL1\nLDD I\n",
     "LDD #2\nADDD #A\nXGDX\nBNE LL1\nLDD I\n"},
    // both arms of an if end in the same records: the first arm branches to the second's copy
    {"shared tail", "BNE LL1\nLDD #0\nSTD M\nBRA LL2\nLL1:\nLDD K\nLL3:\nLDD #0\nSTD M\nLL4:\nLL2:\n",
     "BNE LL1\nBRA LL3\nLL1:\nLDD K\nLL3:\nLDD #0\nSTD M\nLL4:\nLL2:\n"},
    // the same records before another jump to the same label further down
    {"shared tail", "LDD #0\nSTD M\nBRA LL9\nLL1:\nLDD K\nLL3:\nLDD #0\nSTD M\nBRA LL9\nLL4:\n",
     "BRA LL3\nLL1:\nLDD K\nLL3:\nLDD #0\nSTD M\nBRA LL9\nLL4:\n"},
    // no label before the other copy, or a label inside this one: unchanged
    {"shared tail", "LDD #0\nSTD M\nBRA LL2\nLL1:\nASLD\nSTD M\nLL2:\n",
     "LDD #0\nSTD M\nBRA LL2\nLL1:\nASLD\nSTD M\nLL2:\n"},
    // a frame variable stored again before anything reads it: the first store and its load go
    {"dead store", "LDD #1\nSTD -2,X\nLDD #5\nSTD -2,X\n", "LDD #5\nSTD -2,X\n"},
    // read (a byte of it) or reached through an address between: both stores stay
    {"dead store", "STD -2,X\nLDAB -1,X\nSTD -2,X\n", "STD -2,X\nLDAB -1,X\nSTD -2,X\n"},
    {"dead store", "STD -2,X\nLDAB 0,Y\nSTD -2,X\n", "STD -2,X\nLDAB 0,Y\nSTD -2,X\n"},
    // a global in a routine: another routine may read it
    {"dead store", "STD I\nLDD #1\nSTD I\n", "STD I\nLDD #1\nSTD I\n"},
    // outside the main program X is the frame pointer: the step stays in D
    {"word step in x", "LDD N\nADDD #65535\nSTD N\nLDD I\n", "LDD N\nADDD #65535\nSTD N\nLDD I\n"},
    // the reload's own flags are read by the next branch: it stays
    {"compare keeping d", "LDD I\nSUBD #1\nBHS LL5\nLDD I\nBEQ LL3\nLL5:\nLDD J\n",
     "LDD I\nSUBD #1\nBHS LL5\nLDD I\nBEQ LL3\nLL5:\nLDD J\n"},
    // a loop entered with its index known: the jump to its test goes into the body
    {"register contents",
     "LDD #0\nSTD I\nBRA LL1\nLL2:\nLDD K\nSTD 4096\nINC I+1\nLL1:\nLDD I\nSUBD #32\nBLO LL2\nLL3:\n",
     "LDD #0\nSTD I\nBRA LL2\nLL2:\nLDD K\nSTD 4096\nINC I+1\nLL1:\nLDD I\nSUBD #32\nBLO LL2\nLL3:\n"},
    // a value that wraps at 16 bits: 65535 + 1 is 0, the loop is left
    {"register contents",
     "LDD #65535\nSTD I\nBRA LL1\nLL2:\nINC I+1\nLL1:\nLDD I\nADDD #1\nBNE LL2\nLL3:\nCLRB\n",
     "LDD #65535\nSTD I\nBRA LL3\nLL2:\nINC I+1\nLL1:\nLDD I\nADDD #1\nBNE LL2\nLL3:\nCLRB\n"},
    // signed: -2 < 3; a limit known from memory
    {"register contents",
     "LDD #3\nSTD N\nLDD #65534\nSTD I\nBRA LL1\nLL2:\nINC I+1\nLL1:\nLDD I\nSUBD N\nBLT LL2\nLL3:\n",
     "LDD #3\nSTD N\nLDD #65534\nSTD I\nBRA LL2\nLL2:\nINC I+1\nLL1:\nLDD I\nSUBD N\nBLT LL2\nLL3:\n"},
    // a flag loop entered with its flag set, left on the path that clears it (falling in,
    // while the other path still jumps to the test)
    {"register contents",
     "LDAB #1\nSTAB M\nBRA LL1\nLL2:\nLDAB K\nBEQ LL5\nLDAB J\nSTAB 4096\nBRA LL1\nLL5:\nCLR M\nLL1:\n"
     "LDAB M\nCMPB #1\nBEQ LL2\nLL3:\nCLRB\n",
     "LDAB #1\nSTAB M\nBRA LL2\nLL2:\nLDAB K\nBEQ LL5\nLDAB J\nSTAB 4096\nBRA LL1\nLL5:\nCLR M\n"
     "BRA LL3\nLL1:\nLDAB M\nCMPB #1\nBEQ LL2\nLL3:\nCLRB\n"},
    // only the path falling in reaches the test: it is decided in place
    {"register contents", "LDD #1\nSTD M\nLL1:\nLDD M\nSUBD #1\nBEQ LL2\nLL3:\nLDD K\nLL2:\nLDD J\nCLRB\n",
     "LDD #1\nSTD M\nBRA LL2\nLL1:\nLL3:\nLDD K\nLL2:\nLDD J\nCLRB\n"},
    // unknown on the way: a call, a store through an address, a port read in the test
    {"register contents", "LDD #0\nSTD I\nJSR ZF\nBRA LL1\nLL2:\nCLRB\nLL1:\nLDD I\nSUBD #5\nBLO LL2\nLL3:\n",
     "LDD #0\nSTD I\nJSR ZF\nBRA LL1\nLL2:\nCLRB\nLL1:\nLDD I\nSUBD #5\nBLO LL2\nLL3:\n"},
    {"register contents", "LDD #3\nSTD N\nSTAB 0,Y\nBRA LL1\nLL2:\nCLRB\nLL1:\nLDD #0\nSUBD N\nBLO LL2\nLL3:\n",
     "LDD #3\nSTD N\nSTAB 0,Y\nBRA LL1\nLL2:\nCLRB\nLL1:\nLDD #0\nSUBD N\nBLO LL2\nLL3:\n"},
    {"register contents", "LDAB #1\nBRA LL1\nLL2:\nCLRB\nLL1:\nLDAA 4096\nCMPB #1\nBEQ LL2\nLL3:\n",
     "LDAB #1\nBRA LL1\nLL2:\nCLRB\nLL1:\nLDAA 4096\nCMPB #1\nBEQ LL2\nLL3:\n"},
    // the outcome reads what the test left: D, the carry
    {"register contents", "LDD #0\nSTD I\nBRA LL1\nLL2:\nSTD J\nLL1:\nLDD I\nSUBD #5\nBLO LL2\nLL3:\n",
     "LDD #0\nSTD I\nBRA LL1\nLL2:\nSTD J\nLL1:\nLDD I\nSUBD #5\nBLO LL2\nLL3:\n"},
    {"register contents", "LDD #0\nSTD I\nBRA LL1\nLL2:\nLDD K\nBCS LL3\nLL1:\nLDD I\nSUBD #5\nBLO LL2\nLL3:\n",
     "LDD #0\nSTD I\nBRA LL1\nLL2:\nLDD K\nBCS LL3\nLL1:\nLDD I\nSUBD #5\nBLO LL2\nLL3:\n"},
    // no label after the test to go to when it falls through
    {"register contents", "LDD #9\nSTD I\nBRA LL1\nLL2:\nCLRB\nLL1:\nLDD I\nSUBD #5\nBLO LL2\nCLRB\n",
     "LDD #9\nSTD I\nBRA LL1\nLL2:\nCLRB\nLL1:\nLDD I\nSUBD #5\nBLO LL2\nCLRB\n"},
    // a loop's test keeps its word in D for the body that loads it first
    {"compare keeping loop word",
     "STD 2,X\nBRA LL1\nLL2:\nLDD 2,X\nASLD\nSTD 2,X\nLL1:\nLDD 2,X\nSUBD #100\nBLO LL2\nLL3:\nLDD 8,X\n",
     "STD 2,X\nBRA LL1\nLL2:\nLDD 2,X\nASLD\nSTD 2,X\nLL1:\nLDD 2,X\nCPD #100\nBLO LL2\nLL3:\nLDD 8,X\n"},
    // the way out reads the difference; another branch reaches the body; the body loads
    // another word; a global (read again on every round here)
    {"compare keeping loop word",
     "BRA LL1\nLL2:\nLDD 2,X\nSTD 4,X\nLL1:\nLDD 2,X\nSUBD #100\nBLO LL2\nLL3:\nSTD 8,X\n",
     "BRA LL1\nLL2:\nLDD 2,X\nSTD 4,X\nLL1:\nLDD 2,X\nSUBD #100\nBLO LL2\nLL3:\nSTD 8,X\n"},
    {"compare keeping loop word",
     "BNE LL2\nBRA LL1\nLL2:\nLDD 2,X\nSTD 4,X\nLL1:\nLDD 2,X\nSUBD #100\nBLO LL2\nLL3:\nCLRA\nCLRB\n",
     "BNE LL2\nBRA LL1\nLL2:\nLDD 2,X\nSTD 4,X\nLL1:\nLDD 2,X\nSUBD #100\nBLO LL2\nLL3:\nCLRA\nCLRB\n"},
    {"compare keeping loop word",
     "BRA LL1\nLL2:\nLDD 4,X\nSTD 6,X\nLL1:\nLDD 2,X\nSUBD #100\nBLO LL2\nLL3:\nCLRA\nCLRB\n",
     "BRA LL1\nLL2:\nLDD 4,X\nSTD 6,X\nLL1:\nLDD 2,X\nSUBD #100\nBLO LL2\nLL3:\nCLRA\nCLRB\n"},
    {"compare keeping loop word",
     "BRA LL1\nLL2:\nLDD J\nSTD 6,X\nLL1:\nLDD J\nSUBD #100\nBLO LL2\nLL3:\nCLRA\nCLRB\n",
     "BRA LL1\nLL2:\nLDD J\nSTD 6,X\nLL1:\nLDD J\nSUBD #100\nBLO LL2\nLL3:\nCLRA\nCLRB\n"},
    {"branch over jump", "BNE LL1\nBRA LL2\nLL1:\nLDD K\n", "BEQ LL2\nLL1:\nLDD K\n"},
    {"branch over jump", "BLO LL1\nBRA LL2\nLL3:\nLL1:\nLDD K\n", "BHS LL2\nLL3:\nLL1:\nLDD K\n"},
    // a label before the jump (another path reaches it), a branch elsewhere: unchanged
    {"branch over jump", "BNE LL1\nLL4:\nBRA LL2\nLL1:\n", "BNE LL1\nLL4:\nBRA LL2\nLL1:\n"},
    {"branch over jump", "BNE LL3\nBRA LL2\nLL1:\n", "BNE LL3\nBRA LL2\nLL1:\n"},
};

TEST(Peephole, EachRuleBeforeAndAfter) {
  for (const RuleCase& c : RULE_CASES) {
    EXPECT_EQ(apply_rule(c.rule, c.before), c.after) << c.rule << " on\n" << c.before;
  }
}

// The main program, where X holds computed addresses.
const RuleCase MAIN_CASES[] = {
    // the main program's end reads nothing
    {"modified in memory", "LDAB M\nDECB\nSTAB M\n", "DEC M\n"},
    {"register contents",
     "LDD J\nASLD\nADDD #A\nXGDX\nLDD J\nASLD\nADDD #A-2\nXGDY\nLDD 0,Y\nSTD 0,X\n",
     "LDD J\nASLD\nADDD #A-2\nXGDX\nLDD 0,X\nSTD 2,X\n"},
    // X changes before the use through Y: the second address stays
    {"register contents",
     "LDD J\nASLD\nADDD #A\nXGDX\nLDD J\nASLD\nADDD #A-2\nXGDY\nLDX #0\nLDD 0,Y\nSTD 0,X\n",
     "LDD J\nASLD\nADDD #A\nXGDX\nLDD J\nASLD\nADDD #A-2\nXGDY\nLDX #0\nLDD 0,Y\nSTD 0,X\n"},
    // the next computation exchanges the raised X into D, which nothing reads
    {"register contents",
     "LDD K\nADDD #A\nXGDX\nLDD K\nADDD #A-1\nXGDY\nLDAB 0,Y\nSTAB 0,X\nLDD K\nADDD #A+1\nXGDX\nLDAB 0,X\n",
     "LDD K\nADDD #A-1\nXGDX\nLDAB 0,X\nSTAB 1,X\nLDD K\nADDD #A+1\nXGDX\nLDAB 0,X\n"},
    // a word stepped by one through X where X and D's new value are dead
    {"word step in x", "LDD N\nADDD #65535\nSTD N\nLDAB S\n", "LDX N\nDEX\nSTX N\nLDAB S\n"},
    {"word step in x", "LDD N\nADDD #65535\nSTD N\nLDAB 0,X\n",
     "LDD N\nADDD #65535\nSTD N\nLDAB 0,X\n"},
    // X still read at the label that follows
    {"register contents",
     "LDD J\nASLD\nADDD #A\nXGDX\nLDD J\nASLD\nADDD #A+2\nXGDX\nLDD 0,X\nLL1:\nSTD 4,X\n",
     "LDD J\nASLD\nADDD #A\nXGDX\nLDD J\nASLD\nADDD #A+2\nXGDX\nLDD 0,X\nLL1:\nSTD 4,X\n"},
    // a global's final value overwritten after a label (which only joins paths) and a port read
    {"dead store", "LDD #32\nSTD I\nLL2:\nLDAB 4096\nLDD #0\nSTD I\n", "LL2:\nLDAB 4096\nLDD #0\nSTD I\n"},
    {"dead store", "STAB I+1\nSTD I\n", "STD I\n"},
    // only one byte overwritten, a read, a branch, a call, the address taken: kept
    {"dead store", "STD I\nSTAB I+1\n", "STD I\nSTAB I+1\n"},
    {"dead store", "STD I\nINC I+1\nSTD I\n", "STD I\nINC I+1\nSTD I\n"},
    {"dead store", "STD I\nBEQ LL1\nSTD I\nLL1:\n", "STD I\nBEQ LL1\nSTD I\nLL1:\n"},
    {"dead store", "STD I\nJSR ZP\nSTD I\n", "STD I\nJSR ZP\nSTD I\n"},
    {"dead store", "STD I\nLDX #I\nSTD I\n", "STD I\nLDX #I\nSTD I\n"},
    {"dead store", "STD I\nLDAB 0,X\nSTD I\n", "STD I\nLDAB 0,X\nSTD I\n"},
    // a read at a numeric address from the program's origin up may be I's bytes; a write there
    // reads nothing
    {"dead store", "STD I\nLDAB 8196\nSTD I\n", "STD I\nLDAB 8196\nSTD I\n"},
    {"dead store", "STD I\nSTAB 8196\nSTD I\n", "STAB 8196\nSTD I\n"},
    // the last store of the program stays: its value is left in the global
    {"dead store", "LDD #2\nSTD I\n", "LDD #2\nSTD I\n"},
};

TEST(Peephole, MainProgramAddresses) {
  note_globals_start(0x2000);  // a program at the default origin: 4096 is a port
  x_addresses = true;
  use_x_for_addresses(true);
  for (const RuleCase& c : MAIN_CASES) {
    EXPECT_EQ(apply_rule(c.rule, c.before), c.after) << c.rule << " on\n" << c.before;
  }
  use_x_for_addresses(false);
  x_addresses = false;
}

// In the main program of a compilation that no interrupt routine or unit
// shares, the globals are carried around loops like locals: a head reload
// of what the back edge leaves in D goes, a limit stored once before the
// loop is an immediate in its test; a store through an address, a call or
// a port write still ends what is known.
TEST(Peephole, GlobalsCarriedAroundLoops) {
  const RuleCase cases[] = {
      {"register contents", "STD I\nLL1:\nLDD I\nADDD #1\nSTD I\nBRA LL1\n",
       "STD I\nLL1:\nADDD #1\nSTD I\nBRA LL1\n"},
      {"register contents", "LDD #24\nSTD N\nLL1:\nINC I+1\nLDD I\nSUBD N\nBLO LL1\n",
       "LDD #24\nSTD N\nLL1:\nINC I+1\nLDD I\nSUBD #24\nBLO LL1\n"},
      {"register contents", "LDD #24\nSTD N\nLL1:\nSTD 0,Y\nLDD I\nSUBD N\nBLO LL1\n",
       "LDD #24\nSTD N\nLL1:\nSTD 0,Y\nLDD I\nSUBD N\nBLO LL1\n"},
      {"register contents", "LDD #24\nSTD N\nLL1:\nJSR ZF\nLDD I\nSUBD N\nBLO LL1\n",
       "LDD #24\nSTD N\nLL1:\nJSR ZF\nLDD I\nSUBD N\nBLO LL1\n"},
      {"register contents", "LDD #24\nSTD N\nLL1:\nSTAB 4096\nLDD I\nSUBD N\nBLO LL1\n",
       "LDD #24\nSTD N\nLL1:\nSTAB 4096\nLDD I\nSUBD N\nBLO LL1\n"},
      // the branch back is taken where the flag equals 1: the head knows it from both ways
      // (and the way around the flag's change goes straight back to the head)
      {"register contents",
       "LDD #1\nSTD M\nLL1:\nLDX M\nSTX J\nLDAB K\nBEQ LL2\nCLR M+1\nLL2:\nLDD M\nSUBD #1\nBEQ LL1\n",
       "LDD #1\nSTD M\nLL1:\nLDX #1\nSTX J\nLDAB K\nBEQ LL1\nCLR M+1\nLL2:\nLDD M\nSUBD #1\nBEQ LL1\n"},
      {"register contents",
       "LDD #1\nSTD M\nLL1:\nLDX M\nSTX J\nLDAB K\nBEQ LL2\nCLR M+1\nLL2:\nLDD M\nSUBD #1\nBNE LL1\n",
       "LDD #1\nSTD M\nLL1:\nLDX M\nSTX J\nLDAB K\nBEQ LL2\nCLR M+1\nLL2:\nLDD M\nSUBD #1\nBNE LL1\n"},
      // a loop's test keeps a global word in D for the body that loads it first
      {"compare keeping loop word",
       "BRA LL1\nLL2:\nLDD J\nSTD 6,X\nLL1:\nLDD J\nSUBD #100\nBLO LL2\nLL3:\nCLRA\nCLRB\n",
       "BRA LL1\nLL2:\nLDD J\nSTD 6,X\nLL1:\nLDD J\nCPD #100\nBLO LL2\nLL3:\nCLRA\nCLRB\n"},
      // a byte of a known word, a store of what memory already holds
      {"register contents", "LDD #258\nSTD N\nLDD K\nLDAB N+1\nSTAB C\nLDD #258\nSTD N\n",
       "LDD #258\nSTD N\nLDD K\nLDAB #2\nSTAB C\nLDD #258\n"},
  };
  carry_globals_around_loops(true);
  for (const RuleCase& c : cases) {
    EXPECT_EQ(apply_rule(c.rule, c.before), c.after) << c.rule << " on\n" << c.before;
  }
  carry_globals_around_loops(false);
  // without: read again on every round
  EXPECT_EQ(apply_rule("register contents", cases[1].before), cases[1].before);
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
  begin_list_labels(99);  // the labels the rewrite adds: 100 on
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
  bool first = true;
  for (bool changed = true; changed; first = false) {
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
        if ((at != 0 || !first) && PEEPHOLE_RULES[r].whole_list) continue;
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
      "JSR ZF",  "LDD 4,X", "STD 4,X", "STAB 5,X", "INC I",  "LDD 0,Y", "STAB 4096", "ASLD",
      "PSHY",    "PULY",    "TSTA",    "BMI LL1", "ADDD I",  "ADDD #A", "XGDY",    "SUBD #1",
      "ADDB B",  "LDAB I+1"};
  std::string text;
  for (int i = 0; i < length; ++i) {
    seed = seed * 1103515245u + 12345u;
    text += LINES[(seed >> 16) % (sizeof LINES / sizeof *LINES)];
    text += '\n';
  }
  return text;
}

// A short branch reaches -128..127 bytes from the next instruction: at the
// limits it stays short, one byte further it becomes a jump.
TEST(Peephole, BranchesShortUpToTheirLimits) {
  const struct {
    int forward_bytes;  // bytes between the branch and its label (LDD #n: 3 each, INX: 1)
    bool backward;
    bool stays_short;
  } cases[] = {{127, false, true}, {128, false, false}, {126, true, true}, {127, true, false}};
  for (const auto& c : cases) {
    std::string body;
    for (int i = 0; i < c.forward_bytes / 3; ++i) body += "LDD #1\n";
    for (int i = 0; i < c.forward_bytes % 3; ++i) body += "INX\n";
    const std::string text = c.backward ? "LL2:\n" + body + "BNE LL2\n" : "BNE LL2\n" + body + "LL2:\n";
    InsnList list = parse_list(text);
    begin_list_labels(99);  // the labels the rewrite adds: 100 on
    relax_branches(list);
    EXPECT_EQ(list_text(list) == text, c.stays_short) << c.forward_bytes << (c.backward ? " back" : "");
  }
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

// A chain of comparisons of one word loads it once: the compare keeps it in D
// and the reload at each next test is dropped; where another path reaches
// the test without it, the reload stays, and a compare whose word is not
// loaded again stays a subtraction.
TEST(Peephole, ComparedWordStaysInD) {
  InsnList list = parse_list(
      "LDD S\nSUBD #1\nBNE LL1\nLDD #10\nSTD N\nBRA LL9\n"
      "LL1:\nLDD S\nSUBD #2\nBNE LL2\nLDD #20\nSTD N\nBRA LL9\n"
      "LL2:\nLDD S\nSUBD #3\nBNE LL9\nLDD #30\nSTD N\nLL9:\n");
  run_peephole(list);
  EXPECT_EQ(list_text(list),
            "LDD S\nCPD #1\nBNE LL1\nLDD #10\nSTD N\nBRA LL9\n"
            "LL1:\nCPD #2\nBNE LL2\nLDD #20\nSTD N\nBRA LL9\n"
            "LL2:\nSUBD #3\nBNE LL9\nLDD #30\nSTD N\nLL9:\n");
  list = parse_list("LDD S\nSUBD #1\nBNE LL1\nLDD T\nBRA LL1\nLL1:\nLDD S\nSUBD #2\nBHI LL1\n");
  run_peephole(list);
  EXPECT_EQ(list_text(list),
            "LDD S\nCPD #1\nBNE LL1\nLDD T\nLL1:\nLDD S\nSUBD #2\nBHI LL1\n");
  // a loop's test branching back to a body that starts with the same load: the
  // subtraction stays (the reload after the store is dropped: D still holds I)
  list = parse_list("LL1:\nLDD I\nSTD J\nLDD I\nSUBD #8\nBLO LL1\n");
  run_peephole(list);
  EXPECT_EQ(list_text(list), "LL1:\nLDD I\nSTD J\nSUBD #8\nBLO LL1\n");
}

// Each conditional branch the selector emits becomes its inverse over a JMP.
TEST(Peephole, EveryFarBranchHasItsInverse) {
  const char* const pairs[][2] = {{"BEQ", "BNE"}, {"BLT", "BGE"}, {"BLE", "BGT"},
                                  {"BLO", "BHS"}, {"BLS", "BHI"}, {"BMI", "BPL"}};
  std::string body;
  for (int i = 0; i < 60; ++i) body += "LDD I\n";
  for (const auto& pair : pairs) {
    for (int way = 0; way < 2; ++way) {
      InsnList list = parse_list(std::string(pair[way]) + " LL2\n" + body + "LL2:\n");
      begin_list_labels(99);  // the labels the rewrite adds: 100 on
      relax_branches(list);
      EXPECT_EQ(list_text(list),
                std::string(pair[1 - way]) + " LL100\nJMP LL2\nLL100:\n" + body + "LL2:\n");
    }
  }
}


// Loop counters held in X or Y.

// The list as the main program's, where ",X" operands are addresses in X.
InsnList parse_main_list(const std::string& text, bool main) {
  InsnList list = parse_list(text);
  for (Insn& insn : list) {
    if (main && insn.mode == MODE_FRAME) insn.mode = MODE_INDEXED_X;
  }
  return list;
}
// A while loop counting K from 0 to 8 around `body`, followed by `after`.
std::string counting_loop(const std::string& body, const std::string& after) {
  return "LDD #0\nSTD K\nBRA LL2\nLL1:\n" + body +
         "INC K+1\nBNE LL3\nINC K\nLL3:\nLL2:\nLDD K\nSUBD #8\nBLO LL1\n" + after;
}

const std::string HELD_IN_X =
    "LDD #0\nSTD K\nLDX #0\nBRA LL2\nLL1:\nLDD C\nASLD\nSTD C\nINX\nLL3:\nLL2:\nCPX #8\nBLO LL1\nSTX K\n";

TEST(LoopCounters, HeldInAnIndexRegister) {
  const std::string body = "LDD C\nASLD\nSTD C\n";
  const struct {
    bool main, globals;
    std::string before, after;
  } cases[] = {
      // the main program: X, stored back after the loop
      {true, true, counting_loop(body, "LDD I\n"), HELD_IN_X + "LDD I\n"},
      // X is read after the loop before it is loaded: Y instead
      {true, true, counting_loop(body, "LDD 0,X\n"),
       "LDD #0\nSTD K\nLDY #0\nBRA LL2\nLL1:\nLDD C\nASLD\nSTD C\nINY\nLL3:\nLL2:\nCPY #8\nBLO LL1\n"
       "STY K\nLDD 0,X\n"},
      // an address exchanged into X after the loop: its old value is lost with D's
      {true, true, counting_loop(body, "LDD I\nADDD #A\nXGDX\nLDD 0,X\n"),
       HELD_IN_X + "LDD I\nADDD #A\nXGDX\nLDD 0,X\n"},
      // a repeat loop falls into its head
      {true, true, "LDD #1\nSTD K\nLL1:\nINC K+1\nBNE LL3\nINC K\nLL3:\nLDD K\nSUBD N\nBLO LL1\n",
       "LDD #1\nSTD K\nLDX #1\nLL1:\nINX\nLL3:\nCPX N\nBLO LL1\nSTX K\n"},
      // a step on one path only
      {true, true,
       counting_loop("LDD C\nBEQ LL4\nINC K+1\nBNE LL5\nINC K\nLL5:\nLL4:\n", ""),
       "LDD #0\nSTD K\nLDX #0\nBRA LL2\nLL1:\nLDD C\nBEQ LL4\nINX\nLL5:\nLL4:\nINX\nLL3:\nLL2:\n"
       "CPX #8\nBLO LL1\nSTX K\n"},
      // a local of a routine in Y, its bytes at 2,X and 3,X
      {false, false,
       "LDD #0\nSTD 2,X\nBRA LL2\nLL1:\nLDD 4,X\nASLD\nSTD 4,X\nINC 3,X\nBNE LL3\nINC 2,X\nLL3:\nLL2:\n"
       "LDD 2,X\nSUBD #8\nBLO LL1\n",
       "LDD #0\nSTD 2,X\nLDY #0\nBRA LL2\nLL1:\nLDD 4,X\nASLD\nSTD 4,X\nINY\nLL3:\nLL2:\nCPY #8\n"
       "BLO LL1\nSTY 2,X\n"},
  };
  for (const auto& c : cases) {
    InsnList list = parse_main_list(c.before, c.main);
    promote_loop_counters(list, c.main, c.globals);
    EXPECT_EQ(list_text(list), c.after) << c.before;
  }
}

TEST(LoopCounters, LeftInMemory) {
  const std::string kept[] = {
      counting_loop("LDD K\nSTD 4096\n", ""),   // the body reads K
      counting_loop("JSR ZP\n", ""),            // a callee may read K
      counting_loop("LDAB #1\nSTAB 0,X\n", ""),  // a store through X may land on K
      counting_loop("LDD C\nSTD K+1\n", ""),    // a store into K's bytes
      counting_loop("INX\nINY\n", ""),         // X and Y both in use
      counting_loop("LDD C\n", "BRA LL3\n"),  // a label of the loop named from outside
  };
  for (const std::string& before : kept) {
    InsnList list = parse_main_list(before, true);
    promote_loop_counters(list, true, true);
    EXPECT_EQ(list_text(list), list_text(parse_main_list(before, true))) << before;
  }
  // a global counter where it may not be held (a routine, or interrupt routines)
  InsnList list = parse_list(counting_loop("LDD C\n", ""));
  promote_loop_counters(list, true, false);
  EXPECT_EQ(list_text(list), counting_loop("LDD C\n", ""));
}

}  // namespace
}  // namespace tav
