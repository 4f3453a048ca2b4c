// The start stores of loop counters held in a register. The counter pass
// leaves a loop that counts K in X or Y like this:
//
//     LDD #n / STD K / LDX #n     K's start, and the register loaded with it
//     BRA LLc                     (a repeat loop falls into LLh)
//   LLh EQU *  ... INX ...  LLc EQU *  CPX limit / Bcc LLh
//     STX K                       K's value when the loop ends
//
// When nothing in the loop names K, calls a routine, runs raw text or
// reaches memory through an address register, and the loop is left only at
// its end, nothing reads K between the start store and the store after the
// loop: the start store goes (and its load, where D is read neither in the
// loop nor after it). Where the start passes the loop's test, a while loop
// is entered at its body, not at its test.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <unordered_map>

#include "backend/ivs.h"
#include "backend/list_scan.h"
#include "backend/loop_flow.h"
#include "backend/mnemonic_names.h"

namespace tav {

namespace {

std::string base_name(const std::string& operand) {
  return operand.substr(0, operand.find_first_of("+-"));
}

// Whether the record may touch the word `counter` or take its address.
bool names_counter(const Insn& insn, const Insn& counter) {
  if (counter.mode == MODE_FRAME) {
    return insn.mode == MODE_FRAME_IMMEDIATE ||
           (insn.mode == MODE_FRAME && insn.offset >= counter.offset - 1 &&
            insn.offset <= counter.offset + 1);
  }
  return (insn.mode == MODE_MEMORY || insn.mode == MODE_IMMEDIATE) &&
         base_name(insn.operand) == base_name(counter.operand);
}

bool number(const std::string& text, int& value) {
  if (text.empty() || text.size() > 5 || text.find_first_not_of("0123456789") != std::string::npos) {
    return false;
  }
  value = std::atoi(text.c_str());
  return value <= 0xFFFF;
}

bool same_place(const Insn& a, const Insn& b) {
  return a.mode == b.mode && a.operand == b.operand && a.offset == b.offset;
}

struct CounterLoop {
  std::size_t start = 0;   // STD K
  std::size_t head = 0;    // LLh
  std::size_t branch = 0;  // Bcc LLh
};

// The shape above ending at the branch `at`, its counter in `r` ('X', 'Y').
bool find_counter_loop(const InsnList& list, const LoopFlow& flow, std::size_t at, bool globals,
                       CounterLoop& loop) {
  const Insn& branch = list[at];
  if (branch.mode != MODE_BRANCH || is_unconditional_jump(branch) || at < 4 ||
      at + 1 >= list.size() || !flow.labels.defined(branch.offset)) {
    return false;
  }
  const std::size_t head = flow.labels.place[flow.labels.slot(branch.offset)];
  const Insn& exit_store = list[at + 1];
  const char r = exit_store.mnemonic == mn::STX ? 'X' : exit_store.mnemonic == mn::STY ? 'Y' : 0;
  if (head >= at || head < 3 || r == 0 || list[at - 1].mnemonic != (r == 'X' ? mn::CPX : mn::CPY)) {
    return false;
  }
  if (exit_store.mode == MODE_MEMORY) {
    if (!globals || !is_plain_place(exit_store) ||
        exit_store.operand.find_first_of("+-") != std::string::npos) {
      return false;
    }
  } else if (exit_store.mode != MODE_FRAME) {
    return false;
  }
  const bool is_while = is_unconditional_jump(list[head - 1]);
  if (!is_while && list[head - 1].mode == MODE_BRANCH) return false;
  const std::size_t load = is_while ? head - 2 : head - 1;
  if (!is_record(list[load], r == 'X' ? "LDX" : "LDY", MODE_IMMEDIATE) || load == 0) return false;
  const Insn& start = list[load - 1];
  if (start.mnemonic != mn::STD || !same_place(start, exit_store)) return false;
  loop = CounterLoop{load - 1, head, at};
  return true;
}

// Nothing in the loop may read the counter's memory, and it is left only at its end.
bool loop_keeps_off(const InsnList& list, const LoopFlow& flow, const CounterLoop& loop) {
  const Insn& counter = list[loop.branch + 1];
  for (std::size_t i = loop.head; i <= loop.branch; ++i) {
    const Insn& insn = list[i];
    if (is_removed(insn) || insn.mode == MODE_LABEL) continue;
    if (insn.mode == MODE_RAW || insn.mode == MODE_INDEXED_X || insn.mode == MODE_INDEXED_Y ||
        names_counter(insn, counter)) {
      return false;
    }
    const Mnemonic& m = insn.mnemonic;
    if (m == mn::JSR || m == mn::BSR || m == mn::RTS || m == mn::RTI || m == mn::SWI || m == mn::WAI) return false;
    if (insn.mode != MODE_BRANCH) continue;
    if (!flow.labels.defined(insn.offset)) return false;
    const std::size_t to = flow.labels.place[flow.labels.slot(insn.offset)];
    if (to < loop.head || to > loop.branch) return false;
  }
  // Entered only through its head or its test from right before it.
  std::unordered_map<int, int> inside;
  for (std::size_t j = loop.head - 1; j <= loop.branch; ++j) {
    if (list[j].mode == MODE_BRANCH) ++inside[list[j].offset];
  }
  for (std::size_t i = loop.head; i <= loop.branch; ++i) {
    if (list[i].mode != MODE_LABEL) continue;
    if (flow.refs[flow.labels.slot(list[i].label)] != inside[list[i].label]) return false;
  }
  return true;
}

// The entry jump of a while loop whose test the start passes: the loop
// falls into its body (D and the flags there come from no test).
void enter_body(InsnList& list, const LoopFlow& flow, const CounterLoop& loop) {
  const Insn& jump = list[loop.head - 1];
  const Insn& load = list[loop.head - 2];
  if (!is_unconditional_jump(jump) || !flow.labels.defined(jump.offset)) return;
  std::size_t test = flow.labels.place[flow.labels.slot(jump.offset)];
  while (test < loop.branch && (list[test].mode == MODE_LABEL || is_removed(list[test]))) ++test;
  const Insn& compare = list[test];
  int start = 0, bound = 0;
  if (test + 1 != loop.branch || compare.mode != MODE_IMMEDIATE || !number(load.operand, start) ||
      !number(compare.operand, bound)) {
    return;
  }
  const int bits = 16;
  if (branch_after_compare(list[loop.branch].mnemonic, static_cast<unsigned>(start),
                           static_cast<unsigned>(bound), bits) == 1) {
    remove_record(list[loop.head - 1]);
  }
}

// Whether the list compares X or Y with anything: a held counter's test,
// which every loop above has (most lists have none).
bool compares_index_register(const InsnList& list) {
  return std::any_of(list.begin(), list.end(), [](const Insn& insn) {
    return insn.mnemonic == mn::CPX || insn.mnemonic == mn::CPY;
  });
}

void drop_starts(InsnList& list, LoopFlow& flow, bool globals) {
  for (std::size_t at = 0; at < list.size(); ++at) {
    CounterLoop loop;
    if (!find_counter_loop(list, flow, at, globals, loop)) continue;
    const bool kept_off = loop_keeps_off(list, flow, loop);
    enter_body(list, flow, loop);
    if (!kept_off) continue;
    const std::size_t load = previous_record(list, loop.start);
    remove_record(list[loop.start]);
    if (load != loop.start && is_record(list[load], "LDD", MODE_IMMEDIATE) &&
        (live_at_label(list, flow, list[loop.head].label) & REG_D_BITS) == 0 &&
        !live_after(list, flow, loop.branch, REG_D_BITS)) {
      remove_record(list[load]);
    }
  }
}

}  // namespace

void drop_counter_starts(InsnList& list, bool main_program, bool globals) {
  if (!compares_index_register(list)) return;
  LoopFlow flow = loop_flow(list, main_program);
  drop_starts(list, flow, globals);
}

void drop_counter_starts(InsnList& list, LoopFlow& flow, bool globals) {
  if (compares_index_register(list)) drop_starts(list, flow, globals);
}

}  // namespace tav
