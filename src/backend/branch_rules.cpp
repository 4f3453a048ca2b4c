// Peephole rules of branches.
#include "backend/branch_rules.h"

#include <algorithm>
#include <cstdint>

#include "backend/list_scan.h"

namespace tav {

namespace {

constexpr std::size_t NEAR = 64;  // records searched for the branch's label either way

// A record that can stand in a shared tail: an instruction that is neither a
// branch nor raw text.
bool is_plain_instruction(const Insn& insn) {
  return insn.mode != MODE_LABEL && insn.mode != MODE_RAW && insn.mode != MODE_BRANCH &&
         insn.mnemonic != "JSR" && insn.mnemonic != "BSR" && insn.mnemonic != "RTS";
}

bool same_record(const Insn& a, const Insn& b) {
  return a.mnemonic == b.mnemonic && a.mode == b.mode && a.operand == b.operand &&
         a.offset == b.offset;
}

const char* inverse_condition(const Mnemonic& m) {
  static const char* const PAIRS[][2] = {{"BEQ", "BNE"}, {"BLT", "BGE"}, {"BLE", "BGT"},
                                         {"BLO", "BHS"}, {"BLS", "BHI"}, {"BMI", "BPL"},
                                         {"BCS", "BCC"}, {"BVS", "BVC"}};
  for (const auto& pair : PAIRS) {
    if (m == pair[0]) return pair[1];
    if (m == pair[1]) return pair[0];
  }
  return nullptr;
}

std::size_t next_record(const InsnList& list, std::size_t at) {
  ++at;
  while (at < list.size() && is_removed(list[at])) ++at;
  return at;
}

}  // namespace

bool branch_over_jump(InsnList& list, std::size_t at) {
  Insn& branch = list[at];
  if (branch.mode != MODE_BRANCH || is_unconditional_jump(branch)) return false;
  const char* inverse = inverse_condition(branch.mnemonic);
  const std::size_t jump = next_record(list, at);
  if (inverse == nullptr || jump >= list.size() || !is_unconditional_jump(list[jump]) ||
      list[jump].mode != MODE_BRANCH) {
    return false;
  }
  for (std::size_t i = next_record(list, jump); i < list.size() && list[i].mode == MODE_LABEL;
       i = next_record(list, i)) {
    if (list[i].label != branch.offset) continue;
    branch.mnemonic = inverse;
    branch.offset = list[jump].offset;
    remove_record(list[jump]);
    return true;
  }
  return false;
}

namespace {

// Merges the records before the jump at `at` with the same records before
// `theirs` (a label's or another jump's place), when a label stands before
// those: the first copy goes and the jump goes to that label.
bool merge_tail(InsnList& list, std::size_t at, std::size_t theirs) {
  std::size_t ours = at;
  std::size_t matched = 0;
  while (true) {
    const std::size_t mine = previous_record(list, ours);
    const std::size_t other = previous_record(list, theirs);
    if (mine == ours || other == theirs || mine == other) break;
    if (!is_plain_instruction(list[mine]) || !same_record(list[mine], list[other])) break;
    ours = mine;
    theirs = other;
    ++matched;
  }
  if (matched == 0) return false;
  const std::size_t before = previous_record(list, theirs);
  if (before == theirs || list[before].mode != MODE_LABEL) return false;
  for (std::size_t i = ours; i < at; ++i) {
    if (!is_removed(list[i])) remove_record(list[i]);
  }
  list[at].offset = list[before].label;
  return true;
}

// Another jump to the same label among the records near `at`, below it
// (SIZE_MAX where none is).
std::size_t same_jump_below(const InsnList& list, std::size_t at) {
  const std::size_t end = std::min(list.size(), at + NEAR);
  for (std::size_t i = at + 1; i < end; ++i) {
    if (is_unconditional_jump(list[i]) && list[i].mode == MODE_BRANCH &&
        list[i].offset == list[at].offset) {
      return i;
    }
  }
  return SIZE_MAX;
}

}  // namespace

bool shared_tail(InsnList& list, std::size_t at) {
  Insn& jump = list[at];
  if (!is_unconditional_jump(jump)) return false;
  std::size_t target = find_label_near(list, at, jump.offset, NEAR);
  if (target != list.size()) {
    // The records before the target, labels skipped, against those before the jump.
    std::size_t theirs = target;
    while (theirs > 0 && (list[theirs - 1].mode == MODE_LABEL || is_removed(list[theirs - 1]))) --theirs;
    if (merge_tail(list, at, theirs)) return true;
  }
  const std::size_t other = same_jump_below(list, at);
  return other != SIZE_MAX && merge_tail(list, at, other);
}

}  // namespace tav
