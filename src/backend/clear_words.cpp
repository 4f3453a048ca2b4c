#include "backend/clear_words.h"

#include <vector>

#include "backend/contents.h"
#include "backend/flag_scan.h"
#include "backend/list_scan.h"

namespace tav {

namespace {

bool loads_zero_into_d(const Insn& insn) {
  return insn.mnemonic == "LDD" && insn.mode == MODE_IMMEDIATE && insn.operand == "0";
}

Insn inherent(const char* mnemonic) {
  Insn insn;
  insn.mnemonic = mnemonic;
  insn.mode = MODE_INHERENT;
  return insn;
}

}  // namespace

void clear_words_in_two(InsnList& list) {
  index_labels(list);  // for the jumps that flags_may_be_read follows
  std::vector<char> split(list.size(), 0);
  bool any = false;
  for (std::size_t at = 0; at < list.size(); ++at) {
    if (!loads_zero_into_d(list[at]) || flags_may_be_read(list, at, FLAG_C)) continue;
    split[at] = 1;
    any = true;
  }
  if (!any) return;
  InsnList out;
  out.reserve(list.size() + list.size() / 8);
  for (std::size_t at = 0; at < list.size(); ++at) {
    if (!split[at]) {
      out.push_back(std::move(list[at]));
      continue;
    }
    out.push_back(inherent("CLRA"));
    out.push_back(inherent("CLRB"));
  }
  list.swap(out);
}

}  // namespace tav
