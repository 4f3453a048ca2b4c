// Routine summaries: the global names a routine's code mentions, and whether
// it may reach memory without naming it. A routine is compiled before any
// routine that calls it (or is its own caller), so a call's callee is known
// by the time its caller is improved; what is not known counts as touching
// everything.
#include "backend/routine_summaries.h"

#include <cctype>
#include <unordered_map>
#include <unordered_set>

#include "backend/contents.h"
#include "backend/peephole.h"
#include "backend/storage_sizes.h"

namespace tav {

namespace {

struct Summary {
  std::unordered_set<int> names;  // interned (contents.h)
  bool opaque = false;
};

std::unordered_map<std::string, Summary> summaries;

// The name an operand starts with ("A" of "A+2"), interned; -1 for a number.
int base_name(const std::string& operand) {
  if (operand.empty() || !(std::isalpha(static_cast<unsigned char>(operand[0])) || operand[0] == '_')) {
    return -1;
  }
  std::size_t length = 0;
  while (length < operand.size() && operand[length] != '+' && operand[length] != '-') ++length;
  return intern_piece(operand.data(), length);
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
void add_records(Summary& summary, const std::string& entry, const InsnList& list) {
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
        if (insn.mnemonic == "JSR" || insn.mnemonic == "BSR") {
          if (insn.operand == entry) break;
          const auto callee = summaries.find(insn.operand);
          if (callee == summaries.end() || callee->second.opaque) {
            summary.opaque = true;
          } else {
            summary.names.insert(callee->second.names.begin(), callee->second.names.end());
          }
          break;
        }
        if (const int name = base_name(insn.operand); name >= 0) {
          summary.names.insert(name);
        } else if (insn.mode == MODE_MEMORY && reads_numeric_address(insn)) {
          summary.opaque = true;  // a numeric address may be a global's
        }
        break;
      default: break;
    }
  }
}

}  // namespace

void summarize_routine(const std::string& entry, const InsnList& body, const InsnList& before_frame) {
  Summary summary;
  add_records(summary, entry, body);
  add_records(summary, entry, before_frame);
  if (summary.opaque) summary.names.clear();
  summaries[entry] = std::move(summary);
}

bool call_leaves_global(const std::string& entry, const std::string& name) {
  const auto found = summaries.find(entry);
  return found != summaries.end() && !found->second.opaque &&
         found->second.names.count(intern_name(name)) == 0;
}

void reset_routine_summaries() { summaries.clear(); }

}  // namespace tav
