// Routine summaries: the global names a routine's code mentions, and whether
// it may reach memory without naming it. A routine is compiled before any
// routine that calls it (or is its own caller), and summarized from its list
// as handed over, so a caller's job finds its callees' summaries by the time
// its list is improved; what is not known counts as touching everything.
#include "backend/routine_summaries.h"

#include <cctype>
#include <unordered_map>
#include <unordered_set>

#include "backend/contents.h"
#include "backend/peephole.h"
#include "backend/storage_sizes.h"

namespace tav {

namespace {

using Summary = RoutineSummary;

thread_local const CalleeSummaries* callee_summaries = nullptr;

// The name an operand starts with ("A" of "A+2"); empty for a number.
std::string base_name(const std::string& operand) {
  if (operand.empty() || !(std::isalpha(static_cast<unsigned char>(operand[0])) || operand[0] == '_')) {
    return std::string();
  }
  std::size_t length = 0;
  while (length < operand.size() && operand[length] != '+' && operand[length] != '-') ++length;
  return operand.substr(0, length);
}

bool is_call(const Insn& insn) {
  return (insn.mode == MODE_MEMORY || insn.mode == MODE_IMMEDIATE) &&
         (insn.mnemonic == "JSR" || insn.mnemonic == "BSR");
}

// Whether the record sets Y to something other than the stack pointer.
bool moves_y(const Insn& insn) {
  const Mnemonic& m = insn.mnemonic;
  return m == "LDY" || m == "XGDY" || m == "PULY" || m == "INY" || m == "DEY" || m == "ABY" ||
         insn.mode == MODE_LABEL;
}

// Whether the record may read the memory at its numeric address.
bool reads_numeric_address(const Insn& insn) {
  if (!may_be_global_address(insn.operand)) return false;
  const Effect* effect = effect_of(insn.mnemonic);
  return effect == nullptr || effect->memory != 'w';
}

// Stops at the first record that makes the summary opaque: the names of an
// opaque routine are never asked for.
void add_records(Summary& summary, const std::string& entry, const InsnList& list,
                 const CalleeSummaries& callees) {
  const auto& summaries = callees.by_entry;
  bool y_on_stack = false;  // Y set by TSY: n,Y reaches the arguments
  for (const Insn& insn : list) {
    if (summary.opaque) return;
    if (insn.mnemonic == "TSY") y_on_stack = true;
    else if (moves_y(insn)) y_on_stack = false;
    switch (insn.mode) {
      case MODE_RAW:
        if (!insn.operand.empty() && !is_comment_text(insn)) summary.opaque = true;
        break;
      case MODE_INDEXED_Y:
        if (!y_on_stack) summary.opaque = true;
        break;
      case MODE_INDEXED_X: summary.opaque = true; break;
      case MODE_MEMORY:
      case MODE_IMMEDIATE:
        if (is_call(insn)) {
          if (insn.operand == entry) break;
          const auto callee = summaries.find(insn.operand);
          if (callee == summaries.end() || callee->second->opaque) {
            summary.opaque = true;
          } else {
            summary.names.insert(callee->second->names.begin(), callee->second->names.end());
          }
          break;
        }
        if (std::string name = base_name(insn.operand); !name.empty()) {
          summary.names.insert(std::move(name));
        } else if (insn.mode == MODE_MEMORY && reads_numeric_address(insn)) {
          summary.opaque = true;  // a numeric address may be a global's
        }
        break;
      default: break;
    }
  }
}

}  // namespace

std::shared_ptr<const RoutineSummary> summarize_routine(const std::string& entry, const InsnList& body,
                                                        const CalleeSummaries& callees) {
  auto summary = std::make_shared<Summary>();
  add_records(*summary, entry, body, callees);
  if (summary->opaque) summary->names.clear();
  return summary;
}

void use_callee_summaries(const CalleeSummaries* callees) { callee_summaries = callees; }

bool call_leaves_global(const std::string& entry, const std::string& name) {
  if (callee_summaries == nullptr) return false;
  const auto found = callee_summaries->by_entry.find(entry);
  return found != callee_summaries->by_entry.end() && !found->second->opaque &&
         found->second->names.count(name) == 0;
}

}  // namespace tav
