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

#include <future>
#include <system_error>
#include <unordered_map>

#include "symbols/symbols.h"

namespace tav {

namespace {

struct Constant {
  std::string name;  // as the source spells it
  int value = 0;
  bool assigned = false;
};

}  // namespace

struct ConstantNotes {
  std::unordered_map<std::string, Constant> constants;  // by label
  bool asm_line_seen = false;
  bool source_known = false;  // the whole text is being looked at, or was
  // The names it may assign: found on a thread of their own while the
  // parser starts, waited for when a routine's constants are first read.
  std::shared_future<AssignedNames> source;
};

namespace {

// The notes as the parser writes them, and the last copy handed out
// (dropped at the next note, copied again when next asked for).
ConstantNotes notes;
std::shared_ptr<const ConstantNotes> handed_out;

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
// `name` is a buffer the caller keeps, so that no read allocates.
long read_value(const Insn& insn, bool whole_file_parsed, const ConstantNotes& known,
                std::string& name) {
  const bool word_operation = one_of(insn.mnemonic, WORD_OPERATIONS);
  if (!word_operation && !one_of(insn.mnemonic, BYTE_OPERATIONS)) return -1;
  const std::string& operand = insn.operand;
  const bool low = operand.size() > 2 && operand.compare(operand.size() - 2, 2, "+1") == 0;
  if (low && word_operation) return -1;
  name.assign(operand, 0, operand.size() - (low ? 2 : 0));
  const auto found = known.constants.find(name);
  if (found == known.constants.end() || found->second.assigned) return -1;
  if (!whole_file_parsed && (!known.source_known || known.source.get().names.count(found->second.name) != 0)) {
    return -1;
  }
  const unsigned word = static_cast<unsigned>(found->second.value) & 0xFFFF;
  if (word_operation) return static_cast<long>(word);
  return low ? static_cast<long>(word & 0xFF) : static_cast<long>(word >> 8);
}

}  // namespace

void note_constant(const char* label, const char* name, int value) {
  notes.constants[label] = Constant{name, value, false};
  handed_out.reset();
}

void note_source_text(const std::string& text) {
  try {
    notes.source = std::async(std::launch::async, [copy = text] { return find_assigned_names(copy); });
  } catch (const std::system_error&) {
    std::promise<AssignedNames> found;
    found.set_value(find_assigned_names(text));
    notes.source = found.get_future();
  }
  notes.source_known = true;
  handed_out.reset();
}

void note_assigned(SymbolIndex symbol) {
  const auto found = notes.constants.find(label_name(symbol));
  if (found == notes.constants.end() || found->second.assigned) return;
  found->second.assigned = true;
  handed_out.reset();
}

void note_asm_line() {
  if (notes.asm_line_seen) return;
  notes.asm_line_seen = true;
  handed_out.reset();
}

void reset_constants() {
  notes = ConstantNotes{};
  handed_out.reset();
}

std::shared_ptr<const ConstantNotes> constant_notes() {
  if (handed_out == nullptr) handed_out = std::make_shared<const ConstantNotes>(notes);
  return handed_out;
}

void read_constants_as_numbers(InsnList& list, bool whole_file_parsed, const ConstantNotes& known) {
  if (known.asm_line_seen || known.constants.empty()) return;
  if (!whole_file_parsed && (!known.source_known || known.source.get().asm_line)) return;
  std::string name;
  for (Insn& insn : list) {
    if (insn.mode != MODE_MEMORY) continue;
    const long value = read_value(insn, whole_file_parsed, known, name);
    if (value < 0) continue;
    insn.mode = MODE_IMMEDIATE;
    insn.operand = std::to_string(value);
  }
}

}  // namespace tav
