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
#include <vector>

#include "backend/flag_paths.h"
#include "backend/list_scan.h"
#include "backend/peephole.h"
#include "codegen/registers.h"

namespace tav {

namespace {

constexpr int LONGEST_WALK = 64;    // records followed from a store to the routine's end
constexpr int BSR_REACH = 124;      // bytes back to the entry a BSR surely reaches (of 128)

// Whether control goes from `at` to the record `end` (the copy of the result
// into AX, or the epilogue) through labels, comment lines and unconditional
// jumps only.
bool reaches_end(const InsnList& list, const LabelIndex& places, std::size_t at, std::size_t end) {
  for (int steps = 0; steps < LONGEST_WALK; ++steps) {
    if (at >= end) return true;
    const Insn& insn = list[at];
    if (is_inert(insn)) {
      ++at;
      continue;
    }
    if (!is_unconditional_jump(insn)) return false;
    at = places.find(insn.offset, SIZE_MAX);
    if (at == SIZE_MAX) return false;
  }
  return false;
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

// A self call at `at` that ends the routine: [first, past) is what goes.
bool tail_call_at(const InsnList& list, const LabelIndex& places, const RoutineEnds& ends,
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

// Where the routine ends: the copy of the result into AX, or the epilogue.
std::size_t end_of(const InsnList& list, const RoutineEnds& ends) {
  return find_label(list, ends.result_size != 0 ? ends.hand_over : ends.done);
}

// Self calls that end the routine become stores into the parameters and a
// jump back to the body (with `apply` false, they are only looked for).
// Returns whether there are any.
bool rewrite_tail_calls(InsnList& list, const RoutineEnds& ends, std::size_t end, bool apply) {
  if (ends.real_parameters || frame_address_taken(list)) return false;
  const LabelIndex places(list);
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

// The result stores that nothing else follows before the end, in order,
// each with whether a load of the result cell just before it stays.
struct ResultStore {
  std::size_t at;
  std::size_t before;  // the record before it that loaded the result cell; `at` where none
};

std::vector<ResultStore> final_result_stores(const InsnList& list, const RoutineEnds& ends,
                                             std::size_t end, bool first_only) {
  std::vector<ResultStore> stores;
  const LabelIndex places(list);
  for (std::size_t at = 0; at < list.size(); ++at) {
    if (!is_result_store(list[at], ends) || !reaches_end(list, places, at + 1, end)) continue;
    const std::size_t before = previous_record(list, at);
    const bool copied = before != at && is_memory(list[before], result_load(ends.result_size),
                                                   result_cell(ends.result_size));
    stores.push_back(ResultStore{at, copied ? before : at});
    if (first_only) break;
  }
  return stores;
}

// Stores into the result slot after which the routine only returns become
// stores into AX (nothing at all when the value was just loaded from there)
// and a jump to the epilogue (with `apply` false, they are only looked for).
// Returns whether there are any.
bool results_into_ax(InsnList& list, const RoutineEnds& ends, std::size_t end, bool apply) {
  if (ends.result_size == 0) return false;
  const std::vector<ResultStore> stores = final_result_stores(list, ends, end, !apply);
  if (stores.empty() || !apply) return !stores.empty();
  // Each store becomes a jump to the end; where the result was loaded from
  // its cell just before, that load is dropped too, else the store goes to
  // the cell instead of the slot. The list is rebuilt in a buffer kept from
  // one routine to the next, so that neither is allocated afresh.
  thread_local InsnList out;
  out.clear();
  std::size_t next = 0;
  for (const ResultStore& store : stores) {
    for (; next < store.at; ++next) out.push_back(std::move(list[next]));
    ++next;
    if (store.before != store.at) {
      Insn& load = out[out.size() - (store.at - store.before)];
      load = Insn{};
      load.mode = MODE_RAW;
    } else {
      Insn cell = record(result_store(ends.result_size), MODE_MEMORY);
      cell.operand = result_cell(ends.result_size);
      out.push_back(cell);
    }
    out.push_back(record("BRA", MODE_BRANCH, ends.done));
  }
  for (; next < list.size(); ++next) out.push_back(std::move(list[next]));
  list.swap(out);
  return true;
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
  ends.done = take_list_labels(1);
  list.push_back(label_record(ends.done));
  if (ends.result_size != 0) {
    ends.hand_over = take_list_labels(1);
    list.insert(list.begin() + static_cast<long>(hand_over_at), label_record(ends.hand_over));
  }
  if (calls) {
    ends.body = take_list_labels(1);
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

void drop_unnamed_labels(InsnList& list, std::initializer_list<int> labels) {
  std::vector<int> unnamed;
  for (int label : labels) {
    if (label != 0 && !names_label(list, label)) unnamed.push_back(label);
  }
  if (unnamed.empty()) return;
  list.erase(std::remove_if(list.begin(), list.end(),
                            [&unnamed](const Insn& insn) {
                              return insn.mode == MODE_LABEL &&
                                     std::find(unnamed.begin(), unnamed.end(), insn.label) !=
                                         unnamed.end();
                            }),
             list.end());
}

}  // namespace tav
