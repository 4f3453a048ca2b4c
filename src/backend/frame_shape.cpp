// The frame after the list is improved: locals that nothing reads left out,
// and D keeping a word function's result across its calls of itself.
#include <algorithm>
#include <string>
#include <unordered_set>

#include "backend/list_scan.h"
#include "backend/peephole.h"
#include "backend/tails.h"

namespace tav {

namespace {

bool is_frame_store(const Insn& insn) {
  return insn.mode == MODE_FRAME &&
         (insn.mnemonic == "STD" || insn.mnemonic == "STAB" || insn.mnemonic == "STAA");
}

// The frame offsets that records other than stores touch, a byte either
// side counted whatever the widths: a store at any other offset is unread.
std::unordered_set<int> touched_offsets(const InsnList& list) {
  std::unordered_set<int> touched;
  for (const Insn& insn : list) {
    bool frame = insn.mode == MODE_FRAME || insn.mode == MODE_FRAME_IMMEDIATE;
    if (!frame || is_frame_store(insn)) continue;
    for (int offset = insn.offset - 1; offset <= insn.offset + 1; ++offset) touched.insert(offset);
  }
  return touched;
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
  const std::unordered_set<int> touched = touched_offsets(list);
  for (std::size_t at = 0; at < list.size(); ++at) {
    const Insn& insn = list[at];
    if (!is_frame_store(insn) || insn.offset >= 0 || flags_read_after(list, at)) continue;
    if (touched.count(insn.offset) != 0) continue;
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

bool returns_result_in_d(const InsnList& list, const InsnList& quick, const RoutineEnds& ends) {
  if (ends.result_size != 4 || !every_return_stores_d(list, ends.done)) return false;
  for (std::size_t i = 0; i < quick.size(); ++i) {
    if (quick[i].mnemonic == "RTS" && !after_store_into_ax(quick, i)) return false;
  }
  return true;
}

void drop_result_loads(InsnList& list, const std::unordered_set<std::string>& callees) {
  if (callees.empty()) return;
  bool any = false;
  for (std::size_t at = 0; at < list.size(); ++at) {
    const Insn& call = list[at];
    if (call.mode != MODE_MEMORY || (call.mnemonic != "JSR" && call.mnemonic != "BSR")) continue;
    if (callees.count(call.operand) == 0) continue;
    std::size_t next = at + 1;
    // The slots dropped (INS, or PULX in the main program) leave D alone.
    while (next < list.size() && (is_record(list[next], "INS", MODE_INHERENT) ||
                                  is_record(list[next], "PULX", MODE_INHERENT))) {
      ++next;
    }
    if (next >= list.size() || !is_memory(list[next], "LDD", "AX")) continue;
    if (next + 1 < list.size() && list[next + 1].mode == MODE_BRANCH) continue;
    list[next] = Insn{};
    list[next].mode = MODE_RAW;
    any = true;
  }
  if (any) list.erase(std::remove_if(list.begin(), list.end(), is_removed), list.end());
}

}  // namespace tav
