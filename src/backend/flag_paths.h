// Whether the condition codes a record leaves are read on some path after it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "backend/insn.h"

namespace tav {

// Condition codes, one bit each (the effect table joins N and Z).
enum : unsigned { CC_N = 1, CC_Z = 2, CC_V = 4, CC_C = 8, CC_NZV = CC_N | CC_Z | CC_V };

// The condition codes of an Effect's flag bits.
unsigned split_flags(unsigned flags);

// Where each label of a list stands and how many branches name it, by label
// number less the lowest the list defines.
struct LabelIndex {
  int lowest = 0;
  std::vector<std::size_t> at;   // SIZE_MAX where the list does not define it
  std::vector<int> references;
  explicit LabelIndex(const InsnList& list);
  void build(const InsnList& list);
  bool has(int label) const {
    return label >= lowest && static_cast<std::size_t>(label - lowest) < at.size();
  }
  std::size_t find(int label, std::size_t missing) const {
    if (!has(label)) return missing;
    const std::size_t found = at[static_cast<std::size_t>(label - lowest)];
    return found == SIZE_MAX ? missing : found;
  }
  int references_of(int label) const {
    return has(label) ? references[static_cast<std::size_t>(label - lowest)] : 0;
  }
};

// Whether the condition codes in `mask`, as they stand before record `from`,
// are set again before anything reads them on every path from there (a
// bounded search; raw text, calls and returns count as reading them, the
// list's end, where the epilogue follows, does not).
bool flags_unread_from(const InsnList& list, const LabelIndex& labels, std::size_t from,
                       unsigned mask);

}  // namespace tav
