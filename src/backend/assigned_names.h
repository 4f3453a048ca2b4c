// What a source text may assign, read before it is compiled.
#pragma once

#include <string>
#include <unordered_set>

namespace tav {

struct AssignedNames {
  std::unordered_set<std::string> names;  // every name that may be a target
  bool asm_line = false;                  // an `_asm` line anywhere
};

// Every name of `text` followed (past blanks, line ends and comment lines) by
// ":=" or "[", and whether an `_asm` line occurs (its assembler text is
// skipped). Names are compared as written: case matters.
AssignedNames find_assigned_names(const std::string& text);

}  // namespace tav
