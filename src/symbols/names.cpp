// Names of symbol entries: the qualified name (name@owner@owner...) and the
// assembler label made from it. Both results grow as needed instead of
// living in fixed 256-byte buffers; each stays valid until the next call.
//
// A label never equals a name the compiler defines itself (the
// pseudo-register equates, MAIN and ZMAIN, the local labels LLn and NLLn):
// such a label gets a "_" appended. The labels written for user names are
// recorded per compilation, so two symbols whose labels coincide (count and
// Count, a global zfoo and a routine foo) stop the compilation instead of
// reaching the assembler twice.
#include <cstdio>
#include <cstring>
#include <string>
#include <unordered_set>

#include "driver/diagnostics.h"
#include "symbols/symbols.h"

namespace tav {

namespace {

// Names the output frame and the code generator define on their own.
constexpr const char* COMPILER_NAMES[] = {
    "BP", "BX", "BL", "BH", "AX", "AL", "AH", "DX", "DL", "DH", "CX", "CL", "CH",
    "R28H", "R2AH", "R2CH", "R2EH", "MAIN", "ZMAIN",
};
constexpr const char* LOCAL_LABEL_PREFIXES[] = {"LL", "NLL"};
constexpr const char* COMPILER_NAME_SUFFIX = "_";
constexpr const char* LABEL_CLASH_MESSAGE = "error: assembler name %s is already defined";

std::string qualified_buffer;
std::string label_buffer;
std::unordered_set<std::string> defined_labels;

// "LL" or "NLL" followed by one or more digits and nothing else.
bool is_local_label_form(const std::string& label) {
  for (const char* prefix : LOCAL_LABEL_PREFIXES) {
    std::size_t length = std::strlen(prefix);
    if (label.size() <= length || label.compare(0, length, prefix) != 0) continue;
    if (label.find_first_not_of("0123456789", length) == std::string::npos) return true;
  }
  return false;
}

constexpr std::size_t LONGEST_COMPILER_NAME = 5;  // ZMAIN

bool is_compiler_name(const std::string& label) {
  if (label.empty()) return false;
  if (label[0] == 'L' || label[0] == 'N') {
    if (is_local_label_form(label)) return true;
  }
  if (label.size() > LONGEST_COMPILER_NAME) return false;
  for (const char* name : COMPILER_NAMES) {
    if (label == name) return true;
  }
  return false;
}

}  // namespace

const char* qualified_name(SymbolIndex index) {
  const SymbolEntry& entry = symbol_entry(index);
  if (entry.owner == 0) return entry.lexeme;
  qualified_buffer = entry.lexeme;
  // Owners always have smaller indexes than what they own, so the walk ends.
  for (SymbolIndex owner = entry.owner; owner != 0; owner = symbol_entry(owner).owner) {
    qualified_buffer += '@';
    qualified_buffer += symbol_entry(owner).lexeme;
  }
  return qualified_buffer.c_str();
}

const char* label_name(SymbolIndex index) {
  label_buffer = qualified_name(index);
  for (char& c : label_buffer) {
    if (c == '@') c = 'Z';
    else if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  if (is_compiler_name(label_buffer)) label_buffer += COMPILER_NAME_SUFFIX;
  return label_buffer.c_str();
}

void define_label(const char* label) {
  if (defined_labels.insert(label).second) return;
  const int length = std::snprintf(nullptr, 0, LABEL_CLASH_MESSAGE, label);
  std::string message(static_cast<std::size_t>(length) + 1, '\0');
  std::snprintf(&message[0], message.size(), LABEL_CLASH_MESSAGE, label);
  message.resize(static_cast<std::size_t>(length));
  report_error(message.c_str());
}

void reset_label_names() { defined_labels.clear(); }

}  // namespace tav
