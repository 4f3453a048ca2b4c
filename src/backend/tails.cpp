// A routine's ends under -O2. The rewrites here work on the records the
// selector left (before the peephole pass has moved anything), so that the
// shapes are exactly those that calls.cpp and statements.cpp produce:
//   a call:         [PSHB PSHA per argument] JSR Zname [INS... | TSY XGDY ADDD #n XGDY TYS]
//                   [LDD AX | LDAB AL]
//   a result store: STD slot | STAB slot
// "Nothing else runs before the routine returns" means that from the record
// on, only labels, comment lines and unconditional jumps lie before the copy
// of the result into AX (for a procedure: before the epilogue).
#include "backend/tails.h"

#include <algorithm>
#include <cctype>
#include <unordered_map>
#include <vector>

#include "backend/peephole.h"
#include "codegen/registers.h"

namespace tav {

namespace {

constexpr int LONGEST_WALK = 64;    // records followed from a store to the routine's end
constexpr int BSR_REACH = 124;      // bytes back to the entry a BSR surely reaches (of 128)
constexpr int TARGET_SEARCH = 64;   // records searched each way for a branch's label

using LabelPlaces = std::unordered_map<int, std::size_t>;

LabelPlaces place_labels(const InsnList& list) {
  LabelPlaces places;
  for (std::size_t i = 0; i < list.size(); ++i) {
    if (list[i].mode == MODE_LABEL) places[list[i].label] = i;
  }
  return places;
}

bool is_unconditional_jump(const Insn& insn) {
  return insn.mode == MODE_BRANCH && (insn.mnemonic == "BRA" || insn.mnemonic == "JMP");
}

bool is_removed(const Insn& insn) { return insn.mode == MODE_RAW && insn.operand.empty(); }

bool is_inert(const Insn& insn) {
  return insn.mode == MODE_LABEL || is_comment_text(insn) || is_removed(insn);
}

// Whether control goes from `at` to the record `end` (the copy of the result
// into AX, or the epilogue) through labels, comment lines and unconditional
// jumps only.
bool reaches_end(const InsnList& list, const LabelPlaces& places, std::size_t at, std::size_t end) {
  for (int steps = 0; steps < LONGEST_WALK; ++steps) {
    if (at >= end) return true;
    const Insn& insn = list[at];
    if (is_inert(insn)) {
      ++at;
      continue;
    }
    if (!is_unconditional_jump(insn)) return false;
    auto found = places.find(insn.offset);
    if (found == places.end()) return false;
    at = found->second;
  }
  return false;
}

bool is_record(const Insn& insn, const char* mnemonic, InsnMode mode) {
  return insn.mode == mode && insn.mnemonic == mnemonic;
}

bool is_memory(const Insn& insn, const char* mnemonic, const char* operand) {
  return is_record(insn, mnemonic, MODE_MEMORY) && insn.operand == operand;
}

// The argument bytes that the records from `at` drop; `at` moves past them.
int dropped_bytes(const InsnList& list, std::size_t& at) {
  int bytes = 0;
  while (at < list.size() && is_record(list[at], "INS", MODE_INHERENT)) {
    ++bytes;
    ++at;
  }
  if (bytes != 0 || at + 4 >= list.size()) return bytes;
  const char* const LONG_DROP[] = {"TSY", "XGDY", "ADDD", "XGDY", "TYS"};
  for (int i = 0; i < 5; ++i) {
    const Insn& insn = list[at + static_cast<std::size_t>(i)];
    if (insn.mnemonic != LONG_DROP[i] || (i == 2) != (insn.mode == MODE_IMMEDIATE)) return 0;
  }
  bytes = std::stoi(list[at + 2].operand);
  at += 5;
  return bytes;
}

const char* result_load(int size) { return size == 4 ? "LDD" : "LDAB"; }
const char* result_store(int size) { return size == 4 ? "STD" : "STAB"; }
const char* result_cell(int size) { return size == 4 ? "AX" : "AL"; }

bool is_result_store(const Insn& insn, const RoutineEnds& ends) {
  return ends.result_size != 0 && is_record(insn, result_store(ends.result_size), MODE_FRAME) &&
         insn.offset == ends.result_slot;
}

// Past the copy of a call's result into the result slot, when it follows.
bool skip_result_copy(const InsnList& list, const RoutineEnds& ends, std::size_t& at) {
  if (ends.result_size == 0) return true;
  if (at + 1 >= list.size() || !is_memory(list[at], result_load(ends.result_size),
                                           result_cell(ends.result_size))) {
    return false;
  }
  if (!is_result_store(list[at + 1], ends)) return false;
  at += 2;
  return true;
}

Insn record(const char* mnemonic, InsnMode mode, int offset = 0) {
  Insn insn;
  insn.mnemonic = mnemonic;
  insn.mode = mode;
  insn.offset = offset;
  return insn;
}

Insn label_record(int label) {
  Insn insn;
  insn.mode = MODE_LABEL;
  insn.label = label;
  return insn;
}

// The default offset of parameter `index` (0 = the first) of `count`.
int parameter_offset(int index, int count) { return 6 + 2 * (count - 1 - index); }

// The arguments, pushed in order, into the parameter slots: the last one is
// still in D, the others (those `pushed`) come off the stack from the last to
// the first.
void store_arguments(std::vector<Insn>& out, const std::vector<bool>& pushed, int body) {
  const int count = static_cast<int>(pushed.size());
  if (count > 0) out.push_back(record("STD", MODE_FRAME, parameter_offset(count - 1, count)));
  for (int index = count - 2; index >= 0; --index) {
    if (!pushed[static_cast<std::size_t>(index)]) continue;
    out.push_back(record("PULA", MODE_INHERENT));
    out.push_back(record("PULB", MODE_INHERENT));
    out.push_back(record("STD", MODE_FRAME, parameter_offset(index, count)));
  }
  out.push_back(record("BRA", MODE_BRANCH, body));
}

bool touches_parameter(const InsnList& list, std::size_t from, int offset) {
  for (std::size_t i = from; i < list.size(); ++i) {
    const Insn& insn = list[i];
    if (insn.mode == MODE_FRAME && insn.offset >= offset - 1 && insn.offset <= offset + 1) return true;
  }
  return false;
}

// The stack bytes that the record leaves pushed (negative: pulled), walking
// back from a call to its pushes; false for a record of another effect on
// the stack, which ends the search.
bool stack_effect(const Insn& insn, int& bytes) {
  const Mnemonic& m = insn.mnemonic;
  bytes = 0;
  if (insn.mode == MODE_RAW) return is_comment_text(insn) || is_removed(insn);
  if (m == "INS") bytes = -1;
  else if (m == "PULX" || m == "PULY") bytes = -2;
  else if (m == "PSHX" || m == "PSHY") bytes = 2;
  else if (m == "PSHA" || m == "PSHB") bytes = 1;
  else if (m == "PULA" || m == "PULB" || m == "DES" || m == "TXS" || m == "TYS" || m == "TSY") return false;
  return true;
}

// The pushes of the arguments before the last one, in `out` (which ends
// where the last one's push stood): each becomes a store into its parameter
// when nothing after it reads that parameter. Returns which stay pushed.
std::vector<bool> store_early(InsnList& out, int count) {
  std::vector<bool> pushed(static_cast<std::size_t>(count), true);
  std::vector<std::size_t> at(static_cast<std::size_t>(count), 0);
  int depth = 0;  // bytes pushed since, popped again before the call
  int next = count - 2;
  for (std::size_t i = out.size(); i > 1 && next >= 0; --i) {
    const Insn& insn = out[i - 1];
    int bytes = 0;
    if (!stack_effect(insn, bytes)) return pushed;
    const bool pair = insn.mnemonic == "PSHA" && out[i - 2].mnemonic == "PSHB";
    if (pair && depth == 0) {
      at[static_cast<std::size_t>(next--)] = i - 2;
      --i;
      continue;
    }
    depth -= pair ? 2 : bytes;
    if (pair) --i;
    if (depth < 0) return pushed;
  }
  if (next >= 0) return pushed;
  for (int index = count - 2; index >= 0; --index) {
    const std::size_t push = at[static_cast<std::size_t>(index)];
    const int offset = parameter_offset(index, count);
    if (touches_parameter(out, push + 2, offset)) continue;
    pushed[static_cast<std::size_t>(index)] = false;
    out[push] = record("STD", MODE_FRAME, offset);
    out[push + 1] = Insn{};
    out[push + 1].mode = MODE_RAW;
  }
  return pushed;
}

// Whether a frame address is taken anywhere (an array local passed or
// indexed): a call of the routine itself then needs a frame of its own.
bool frame_address_taken(const InsnList& list) {
  return std::any_of(list.begin(), list.end(),
                     [](const Insn& insn) { return insn.mode == MODE_FRAME_IMMEDIATE; });
}

// A self call at `at` that ends the routine: [first, past) is what goes.
bool tail_call_at(const InsnList& list, const LabelPlaces& places, const RoutineEnds& ends,
                  std::size_t end, std::size_t at, std::size_t& first, std::size_t& past) {
  if (!is_memory(list[at], "JSR", ends.entry.c_str())) return false;
  std::size_t next = at + 1;
  if (dropped_bytes(list, next) != 2 * ends.parameter_count) return false;
  if (!skip_result_copy(list, ends, next)) return false;
  if (!reaches_end(list, places, next, end)) return false;
  first = at;
  if (ends.parameter_count > 0) {
    if (at < 2 || !is_record(list[at - 1], "PSHA", MODE_INHERENT) ||
        !is_record(list[at - 2], "PSHB", MODE_INHERENT)) {
      return false;
    }
    first = at - 2;
  }
  past = next;
  return true;
}

// The index of the label, or the list's size.
std::size_t find_label(const InsnList& list, int label) {
  for (std::size_t i = 0; i < list.size(); ++i) {
    if (list[i].mode == MODE_LABEL && list[i].label == label) return i;
  }
  return list.size();
}

// Where the routine ends: the copy of the result into AX, or the epilogue.
std::size_t end_of(const InsnList& list, const RoutineEnds& ends) {
  return find_label(list, ends.result_size != 0 ? ends.hand_over : ends.done);
}

// Self calls that end the routine become stores into the parameters and a
// jump back to the body (with `apply` false, they are only looked for).
// Returns whether there are any.
bool rewrite_tail_calls(InsnList& list, const RoutineEnds& ends, std::size_t end, bool apply) {
  if (ends.real_parameters || frame_address_taken(list)) return false;
  const LabelPlaces places = place_labels(list);
  InsnList out;
  bool any = false;
  std::size_t copied = 0;
  for (std::size_t at = 0; at < list.size(); ++at) {
    std::size_t first = 0;
    std::size_t past = 0;
    if (at < copied || !tail_call_at(list, places, ends, end, at, first, past)) continue;
    if (!apply) return true;
    out.insert(out.end(), list.begin() + static_cast<long>(copied), list.begin() + static_cast<long>(first));
    const std::vector<bool> pushed = store_early(out, ends.parameter_count);
    store_arguments(out, pushed, ends.body);
    copied = past;
    at = past - 1;
    any = true;
  }
  if (!any) return false;
  out.insert(out.end(), list.begin() + static_cast<long>(copied), list.end());
  list.swap(out);
  return true;
}

// The record before `at` that is not a comment line, or `at` itself.
std::size_t previous_record(const InsnList& list, std::size_t at) {
  for (std::size_t i = at; i > 0; --i) {
    if (!is_comment_text(list[i - 1]) && !is_removed(list[i - 1])) return i - 1;
  }
  return at;
}

// Stores into the result slot after which the routine only returns become
// stores into AX (nothing at all when the value was just loaded from there)
// and a jump to the epilogue (with `apply` false, they are only looked for).
// Returns whether there are any.
bool results_into_ax(InsnList& list, const RoutineEnds& ends, std::size_t end, bool apply) {
  if (ends.result_size == 0) return false;
  const LabelPlaces places = place_labels(list);
  InsnList out;
  bool any = false;
  for (std::size_t at = 0; at < list.size(); ++at) {
    if (!is_result_store(list[at], ends) || !reaches_end(list, places, at + 1, end)) {
      if (apply) out.push_back(list[at]);
      continue;
    }
    if (!apply) return true;
    any = true;
    std::size_t before = previous_record(list, at);
    bool copied = before != at && is_memory(list[before], result_load(ends.result_size),
                                            result_cell(ends.result_size));
    if (copied) {
      out[out.size() - (at - before)] = Insn{};
      out[out.size() - (at - before)].mode = MODE_RAW;
    } else {
      Insn store = record(result_store(ends.result_size), MODE_MEMORY);
      store.operand = result_cell(ends.result_size);
      out.push_back(store);
    }
    out.push_back(record("BRA", MODE_BRANCH, ends.done));
  }
  if (any) list.swap(out);
  return any;
}

bool names_label(const InsnList& list, int label) {
  return std::any_of(list.begin(), list.end(), [label](const Insn& insn) {
    return insn.mode == MODE_BRANCH && insn.offset == label;
  });
}

// Whether a path reaches the record at `at`: a label before it that a branch
// names, or an instruction before those labels that falls through.
bool reached(const InsnList& list, std::size_t at) {
  for (std::size_t i = at + 1; i > 0; --i) {
    const Insn& insn = list[i - 1];
    if (insn.mode == MODE_LABEL) {
      if (names_label(list, insn.label)) return true;
      continue;
    }
    if (is_comment_text(insn) || is_removed(insn)) continue;
    return !is_unconditional_jump(insn);
  }
  return true;  // the routine's first record
}

// The copy of the result into AX, when no path reaches it any more: removed.
void drop_unreached_hand_over(InsnList& list, const RoutineEnds& ends) {
  const std::size_t at = find_label(list, ends.hand_over);
  if (at == list.size() || reached(list, at)) return;
  std::size_t end = at + 1;
  while (end < list.size() && !(list[end].mode == MODE_LABEL && list[end].label == ends.done)) ++end;
  list.erase(list.begin() + static_cast<long>(at), list.begin() + static_cast<long>(end));
  // the jump over the copy, if it was the last record before it
  for (std::size_t i = at; i > 0; --i) {
    const Insn& insn = list[i - 1];
    if (is_inert(insn)) continue;
    if (is_unconditional_jump(insn) && insn.offset == ends.done) {
      list.erase(list.begin() + static_cast<long>(i - 1));
    }
    break;
  }
}

bool touches_result_slot(const InsnList& list, const RoutineEnds& ends) {
  const int bytes = ends.result_size == 4 ? 2 : 1;
  return std::any_of(list.begin(), list.end(), [&](const Insn& insn) {
    bool frame = insn.mode == MODE_FRAME || insn.mode == MODE_FRAME_IMMEDIATE;
    return frame && insn.offset + 1 >= ends.result_slot && insn.offset < ends.result_slot + bytes;
  });
}

}  // namespace

bool rewrite_routine_ends(InsnList& list, RoutineEnds& ends, std::size_t hand_over_at) {
  // Code of unknown effect (an _asm line, the default generator's) may take
  // a local's address: the frame is then needed as it stands.
  const bool opaque = ends.opaque || std::any_of(list.begin(), list.end(), [](const Insn& insn) {
                        return insn.mode == MODE_RAW && !is_comment_text(insn);
                      });
  const std::size_t end = ends.result_size != 0 ? hand_over_at : list.size();
  const bool calls = !opaque && rewrite_tail_calls(list, ends, end, false);
  if (!calls && !results_into_ax(list, ends, end, false)) return false;
  ends.done = label_counter++;
  list.push_back(label_record(ends.done));
  if (ends.result_size != 0) {
    ends.hand_over = label_counter++;
    list.insert(list.begin() + static_cast<long>(hand_over_at), label_record(ends.hand_over));
  }
  if (calls) {
    ends.body = label_counter++;
    list.insert(list.begin(), label_record(ends.body));
    rewrite_tail_calls(list, ends, end_of(list, ends), true);
  }
  results_into_ax(list, ends, end_of(list, ends), true);
  return true;
}

bool drop_result_slot(InsnList& list, const RoutineEnds& ends) {
  if (ends.result_size == 0) return false;
  drop_unreached_hand_over(list, ends);
  return !touches_result_slot(list, ends);
}

void shorten_self_calls(InsnList& list, const std::string& entry, int prologue_bytes) {
  int bytes = prologue_bytes;
  for (Insn& insn : list) {
    if (insn.mode == MODE_RAW && !is_comment_text(insn) && !is_removed(insn)) return;  // of unknown length
    if (is_memory(insn, "JSR", entry.c_str()) && bytes + 2 <= BSR_REACH) insn.mnemonic = "BSR";
    bytes += insn_size_bound(insn);
    if (bytes > BSR_REACH) return;
  }
}

int drop_unnamed_labels(InsnList& list, std::initializer_list<int> labels) {
  std::vector<int> unnamed;
  int kept = 0;
  for (int label : labels) {
    if (label == 0) continue;
    if (names_label(list, label)) {
      ++kept;
    } else {
      unnamed.push_back(label);
    }
  }
  if (unnamed.empty()) return kept;
  list.erase(std::remove_if(list.begin(), list.end(),
                            [&unnamed](const Insn& insn) {
                              return insn.mode == MODE_LABEL &&
                                     std::find(unnamed.begin(), unnamed.end(), insn.label) !=
                                         unnamed.end();
                            }),
             list.end());
  return kept;
}

namespace {

// Whether the records at `label` (searched near `from`) set D before
// reading A, B or D.
bool target_sets_d_first(const InsnList& list, std::size_t from, int label) {
  const std::size_t low = from > TARGET_SEARCH ? from - TARGET_SEARCH : 0;
  const std::size_t high = std::min(list.size(), from + TARGET_SEARCH);
  for (std::size_t i = low; i < high; ++i) {
    if (list[i].mode != MODE_LABEL || list[i].label != label) continue;
    std::size_t at = i;
    while (at < list.size() && is_inert(list[at])) ++at;
    return at < list.size() && list[at].mnemonic == "LDD";
  }
  return false;
}

}  // namespace

bool compare_keeping_d(InsnList& list, std::size_t at) {
  if (at + 3 >= list.size()) return false;
  const Insn& load = list[at];
  Insn& subtract = list[at + 1];
  const Insn& branch = list[at + 2];
  const Insn& again = list[at + 3];
  if (load.mnemonic != "LDD" || subtract.mnemonic != "SUBD" || again.mnemonic != "LDD") return false;
  if (load.mode != again.mode || load.operand != again.operand || load.offset != again.offset) {
    return false;
  }
  if (load.mode != MODE_FRAME && !(load.mode == MODE_MEMORY && !load.operand.empty() &&
                                   !std::isdigit(static_cast<unsigned char>(load.operand[0])))) {
    return false;  // a numeric address may be a port: its reads stay
  }
  if (branch.mode != MODE_BRANCH || is_unconditional_jump(branch)) return false;
  if (!target_sets_d_first(list, at, branch.offset)) return false;
  subtract.mnemonic = "CPD";
  list[at + 3] = Insn{};
  list[at + 3].mode = MODE_RAW;
  return true;
}

}  // namespace tav

namespace tav {

namespace {

constexpr std::size_t LONGEST_QUICK_PATH = 12;  // records of a test and its quick path
constexpr int PARAMETERS_FROM_ENTRY = 4;        // default offset less the offset from SP + 1

// An instruction that needs neither the frame nor X, Y or the stack.
bool frameless(const Insn& insn) {
  const Mnemonic& m = insn.mnemonic;
  if (m.contains('X') || m.contains('Y') || m.starts_with("PS") || m.starts_with("PU")) return false;
  static const Mnemonic USES_STACK[] = {"INS", "DES", "IDIV", "FDIV", "JSR", "BSR",
                                        "RTS", "RTI", "SWI",  "WAI",  "LDS", "STS"};
  for (const Mnemonic& other : USES_STACK) {
    if (m == other) return false;
  }
  switch (insn.mode) {
    case MODE_FRAME: return insn.offset >= 6;  // a parameter
    case MODE_INHERENT:
    case MODE_IMMEDIATE:
    case MODE_MEMORY: return true;
    default: return false;
  }
}

// The record as it reaches a parameter through Y = SP + 1 before the frame.
Insn before_frame(const Insn& insn) {
  Insn copy = insn;
  if (copy.mode == MODE_FRAME) {
    copy.mode = MODE_INDEXED_Y;
    copy.offset -= PARAMETERS_FROM_ENTRY;
  }
  return copy;
}

// Straight records from `at` up to a branch, none of them needing the frame;
// `at` moves to that branch. Comment lines are left out of `out`.
bool straight_part(const InsnList& list, std::size_t& at, InsnList& out) {
  for (; at < list.size() && list[at].mode != MODE_BRANCH; ++at) {
    if (is_comment_text(list[at]) || is_removed(list[at])) continue;
    if (!frameless(list[at]) || out.size() >= LONGEST_QUICK_PATH) return false;
    out.push_back(before_frame(list[at]));
  }
  return at < list.size();
}

}  // namespace

InsnList take_quick_exit(InsnList& list, const RoutineEnds& ends, int prologue_label) {
  std::size_t at = 0;
  while (at < list.size() && is_inert(list[at])) {
    if (list[at].mode == MODE_LABEL && names_label(list, list[at].label)) return {};
    ++at;
  }
  const std::size_t first = at;
  InsnList quick;
  quick.push_back(record("TSY", MODE_INHERENT));
  if (!straight_part(list, at, quick) || is_unconditional_jump(list[at])) return {};
  const int slow = list[at].offset;
  quick.push_back(list[at]);
  quick.back().offset = prologue_label;
  if (!straight_part(list, ++at, quick) || !is_unconditional_jump(list[at]) ||
      list[at].offset != ends.done || ends.done == 0) {
    return {};
  }
  quick.push_back(record("RTS", MODE_INHERENT));
  quick.push_back(label_record(prologue_label));
  // The frame is built only on the slow path, which goes on at its label.
  std::size_t next = at + 1;
  while (next < list.size() && is_inert(list[next]) &&
         !(list[next].mode == MODE_LABEL && list[next].label == slow)) {
    ++next;
  }
  const bool falls_into_slow = next < list.size() && list[next].mode == MODE_LABEL;
  list.erase(list.begin() + static_cast<long>(first), list.begin() + static_cast<long>(at + 1));
  if (!falls_into_slow) list.insert(list.begin() + static_cast<long>(first), record("BRA", MODE_BRANCH, slow));
  return quick;
}

}  // namespace tav

namespace tav {

namespace {

bool is_store_into_ax(const Insn& insn) { return is_memory(insn, "STD", "AX"); }

// Whether the last record before `at` that is not a comment line stores D
// into AX.
bool after_store_into_ax(const InsnList& list, std::size_t at) {
  const std::size_t before = previous_record(list, at);
  return before != at && is_store_into_ax(list[before]);
}

// Whether every path into the label `done` comes straight from STD AX.
bool every_return_stores_d(const InsnList& list, int done) {
  const std::size_t at = find_label(list, done);
  if (at == list.size()) return false;
  for (std::size_t i = 0; i < list.size(); ++i) {
    const Insn& insn = list[i];
    if (insn.mode != MODE_BRANCH || insn.offset != done) continue;
    if (!is_unconditional_jump(insn) || !after_store_into_ax(list, i)) return false;
  }
  for (std::size_t i = at; i > 0; --i) {
    const Insn& insn = list[i - 1];
    if (insn.mode == MODE_LABEL && names_label(list, insn.label)) return false;
    if (is_inert(insn)) continue;
    return is_unconditional_jump(insn) || is_store_into_ax(insn);
  }
  return false;
}

}  // namespace

void reuse_result_in_d(InsnList& list, const InsnList& quick, const RoutineEnds& ends) {
  if (ends.result_size != 4 || !every_return_stores_d(list, ends.done)) return;
  for (std::size_t i = 0; i < quick.size(); ++i) {
    if (quick[i].mnemonic == "RTS" && !after_store_into_ax(quick, i)) return;
  }
  for (std::size_t at = 0; at < list.size(); ++at) {
    if (!is_memory(list[at], "JSR", ends.entry.c_str())) continue;
    std::size_t next = at + 1;
    while (next < list.size() && is_record(list[next], "INS", MODE_INHERENT)) ++next;
    if (next >= list.size() || !is_memory(list[next], "LDD", "AX")) continue;
    if (next + 1 < list.size() && list[next + 1].mode == MODE_BRANCH) continue;
    list[next] = Insn{};
    list[next].mode = MODE_RAW;
  }
  list.erase(std::remove_if(list.begin(), list.end(), is_removed), list.end());
}

}  // namespace tav

namespace tav {

namespace {

bool is_frame_store(const Insn& insn) {
  return insn.mode == MODE_FRAME &&
         (insn.mnemonic == "STD" || insn.mnemonic == "STAB" || insn.mnemonic == "STAA");
}

// Whether a record other than a store touches the local stored at `offset`
// (a byte either side counted, whatever the widths).
bool local_read(const InsnList& list, int offset) {
  return std::any_of(list.begin(), list.end(), [offset](const Insn& insn) {
    bool frame = insn.mode == MODE_FRAME || insn.mode == MODE_FRAME_IMMEDIATE;
    return frame && !is_frame_store(insn) && insn.offset >= offset - 1 && insn.offset <= offset + 1;
  });
}

// Whether a conditional branch may read the flags the record at `at` sets.
bool flags_read_after(const InsnList& list, std::size_t at) {
  for (std::size_t i = at + 1; i < list.size(); ++i) {
    if (is_inert(list[i])) continue;
    return list[i].mode == MODE_BRANCH && !is_unconditional_jump(list[i]);
  }
  return false;
}

}  // namespace

int drop_unread_locals(InsnList& list, int frame_bytes) {
  if (frame_address_taken(list)) return frame_bytes;
  std::vector<int> unread;
  for (std::size_t at = 0; at < list.size(); ++at) {
    const Insn& insn = list[at];
    if (!is_frame_store(insn) || insn.offset >= 0 || flags_read_after(list, at)) continue;
    if (std::find(unread.begin(), unread.end(), insn.offset) == unread.end() &&
        local_read(list, insn.offset)) {
      continue;
    }
    unread.push_back(insn.offset);
    list[at] = Insn{};
    list[at].mode = MODE_RAW;
  }
  list.erase(std::remove_if(list.begin(), list.end(), is_removed), list.end());
  int lowest = 0;
  for (const Insn& insn : list) {
    if (insn.mode == MODE_FRAME || insn.mode == MODE_FRAME_IMMEDIATE) lowest = std::min(lowest, insn.offset);
  }
  return std::min(frame_bytes, (-lowest + 1) & ~1);
}

bool commuted_operand(InsnList& list, std::size_t at) {
  if (at + 2 >= list.size()) return false;
  const Insn& store = list[at];
  Insn& load = list[at + 1];
  const Insn& operation = list[at + 2];
  const bool word = store.mnemonic == "STD" && load.mnemonic == "LDD" && operation.mnemonic == "ADDD";
  const Mnemonic& m = operation.mnemonic;
  const bool byte = store.mnemonic == "STAB" && load.mnemonic == "LDAB" &&
                    (m == "ADDB" || m == "ANDB" || m == "ORAB" || m == "EORB");
  if (!word && !byte) return false;
  if (operation.mode != store.mode || operation.operand != store.operand ||
      operation.offset != store.offset) {
    return false;
  }
  const bool plain = store.mode == MODE_FRAME ||
                     (store.mode == MODE_MEMORY && !store.operand.empty() &&
                      !std::isdigit(static_cast<unsigned char>(store.operand[0])));
  const bool operand = load.mode == MODE_FRAME || load.mode == MODE_MEMORY || load.mode == MODE_IMMEDIATE;
  if (!plain || !operand) return false;
  load.mnemonic = operation.mnemonic;
  list[at + 2] = Insn{};
  list[at + 2].mode = MODE_RAW;
  return true;
}

}  // namespace tav
