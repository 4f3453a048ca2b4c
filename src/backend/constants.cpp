// Declared constants read as numbers. A constant is a word in memory that a
// program may even assign; where nothing can (no statement of the file
// assigns it and no `_asm` line could), its reads take the value as an
// immediate operand: two cycles less per read, and the rules that follow see
// a number (constant addresses, known bounds). The main program is improved
// when the whole file has been parsed, so the parser's own notes decide
// there; a routine is improved before the statements after it are parsed, so
// there the names found in the source text before compiling it decide.
#include "backend/constants.h"

#include "backend/assigned_names.h"

#include <unordered_map>

#include "symbols/symbols.h"

namespace tav {

namespace {

struct Constant {
  std::string name;  // as the source spells it
  int value = 0;
  bool assigned = false;
};

std::unordered_map<std::string, Constant> constants;  // by label
bool asm_line_seen = false;
bool source_known = false;  // the whole text was looked at before compiling
AssignedNames source;

// Instructions that have an immediate form, by the width they read.
const char* const WORD_OPERATIONS[] = {"LDD", "ADDD", "SUBD", "CPD", "LDX", "LDY", "CPX", "CPY"};
const char* const BYTE_OPERATIONS[] = {"LDAA", "LDAB", "ADDA", "ADDB", "ADCA", "ADCB", "SUBA",
                                       "SUBB", "SBCA", "SBCB", "ANDA", "ANDB", "ORAA", "ORAB",
                                       "EORA", "EORB", "CMPA", "CMPB", "BITA", "BITB"};

template <std::size_t N>
bool one_of(const Mnemonic& mnemonic, const char* const (&names)[N]) {
  for (const char* name : names) {
    if (mnemonic == name) return true;
  }
  return false;
}

// The value a read of `operand` takes (-1: not a readable constant).
long read_value(const Insn& insn, bool whole_file_parsed) {
  std::string name = insn.operand;
  const bool low = name.size() > 2 && name.compare(name.size() - 2, 2, "+1") == 0;
  if (low) name.resize(name.size() - 2);
  const auto found = constants.find(name);
  if (found == constants.end() || found->second.assigned) return -1;
  if (!whole_file_parsed && (!source_known || source.names.count(found->second.name) != 0)) return -1;
  const unsigned word = static_cast<unsigned>(found->second.value) & 0xFFFF;
  if (one_of(insn.mnemonic, WORD_OPERATIONS)) return low ? -1 : static_cast<long>(word);
  if (!one_of(insn.mnemonic, BYTE_OPERATIONS)) return -1;
  return low ? static_cast<long>(word & 0xFF) : static_cast<long>(word >> 8);
}

}  // namespace

void note_constant(const char* label, const char* name, int value) {
  constants[label] = Constant{name, value, false};
}

void note_source_text(const std::string& text) {
  source = find_assigned_names(text);
  source_known = true;
}

void note_assigned(SymbolIndex symbol) {
  const auto found = constants.find(label_name(symbol));
  if (found != constants.end()) found->second.assigned = true;
}

void note_asm_line() { asm_line_seen = true; }

void reset_constants() {
  constants.clear();
  asm_line_seen = false;
  source_known = false;
  source = AssignedNames{};
}

void read_constants_as_numbers(InsnList& list, bool whole_file_parsed) {
  if (asm_line_seen || constants.empty()) return;
  if (!whole_file_parsed && (!source_known || source.asm_line)) return;
  for (Insn& insn : list) {
    if (insn.mode != MODE_MEMORY) continue;
    const long value = read_value(insn, whole_file_parsed);
    if (value < 0) continue;
    insn.mode = MODE_IMMEDIATE;
    insn.operand = std::to_string(value);
  }
}

}  // namespace tav
