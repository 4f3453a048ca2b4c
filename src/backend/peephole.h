// Improvements of a finished instruction list: a table of peephole rules
// applied until none matches, then every branch given the form that reaches
// its label.
#pragma once

#include "backend/constants.h"
#include "backend/insn.h"

namespace tav {

// One rule: its name, and the rewrite at `at` (true when it changed the list).
// `starts` may name the records the rule can start at, so that the driver
// calls it only there: mnemonics separated by spaces ("LDD LDAB"), and
// "branch" for any record of MODE_BRANCH. It must hold every record at which
// the rule can change the list; without it (nullptr) the rule is called at
// every record that is not a label or raw text.
struct PeepholeRule {
  const char* name;
  bool (*apply)(InsnList& list, std::size_t at);
  bool whole_list = false;  // works on the whole list when called at 0 (on the first pass only)
  const char* starts = nullptr;
};

extern const PeepholeRule PEEPHOLE_RULES[];
extern const int PEEPHOLE_RULE_COUNT;

// What the rules look up in the whole list (the jumps that follow labels),
// found afresh before each pass over it.
void prepare_rules(const InsnList& list);
// Applies the rules until nothing changes; the whole-list rules, which look
// at every path of the routine, run on the first pass only.
void run_peephole(InsnList& list);
// Conditional branches that may not reach their label become the inverse
// branch over a JMP, BRA a JMP.
void relax_branches(InsnList& list);
// The first rewrites of a list, before the routine is summarized: reads of
// constants as numbers, constant addresses reached as numbers, which a
// summary tells apart from the globals.
void prepare_list(InsnList& list, bool main_program, const ConstantNotes& constants);
// The rest.
void improve_list(InsnList& list);

// The most bytes the record can take (extended addressing assumed, a branch
// in its long form).
int insn_size_bound(const Insn& insn);

// Raw text of comment lines only (source lines quoted with -L): taken out of
// the list before it is improved and put back afterwards before the record
// that followed it, so that comments never change the code.
bool is_comment_text(const Insn& insn);

}  // namespace tav
