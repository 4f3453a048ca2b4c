// Names of symbol entries: the qualified name (name@owner@owner...) and the
// assembler label made from it. Both results grow as needed instead of
// living in fixed 256-byte buffers.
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
// The label of each entry, made once per insertion: a variable's label is
// written at every use.
struct CachedLabel {
  std::uint64_t serial = 0;  // serials start at 1
  std::string label;
};
CachedLabel label_cache[MAX_SYMBOLS];
std::unordered_set<std::string> defined_labels;

// "LL" or "NLL" followed by one or more digits and nothing else.
bool is_local_label_form(const char* label, std::size_t size) {
  for (const char* prefix : LOCAL_LABEL_PREFIXES) {
    const std::size_t length = std::strlen(prefix);
    if (size <= length || std::memcmp(label, prefix, length) != 0) continue;
    std::size_t i = length;
    while (i < size && label[i] >= '0' && label[i] <= '9') ++i;
    if (i == size) return true;
  }
  return false;
}

constexpr std::size_t LONGEST_COMPILER_NAME = 5;  // ZMAIN

// Every label passes here, so the common case (a label longer than any
// compiler name and not starting with L or N) costs two comparisons.
bool is_compiler_name(const std::string& label) {
  const std::size_t size = label.size();
  if (size == 0) return false;
  if ((label[0] == 'L' || label[0] == 'N') && is_local_label_form(label.data(), size)) return true;
  if (size > LONGEST_COMPILER_NAME) return false;
  for (const char* name : COMPILER_NAMES) {
    if (std::strcmp(label.c_str(), name) == 0) return true;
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

namespace {

// Makes the label of entry `index` into its cache slot; out of label_name's
// way, which mostly finds the label made.
__attribute__((noinline)) const char* build_label(SymbolIndex index) {
  const SymbolEntry& entry = symbol_entry(index);
  CachedLabel& cached = label_cache[index];
  std::string& label = cached.label;
  label = qualified_name(index);
  for (char& c : label) {
    if (c == '@') c = 'Z';
    else if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  if (is_compiler_name(label)) label += COMPILER_NAME_SUFFIX;
  cached.serial = entry.serial;
  return label.c_str();
}

}  // namespace

const char* label_name(SymbolIndex index) {
  const SymbolEntry& entry = symbol_entry(index);
  const CachedLabel& cached = label_cache[index];
  if (cached.serial == entry.serial && entry.serial != 0) return cached.label.c_str();
  return build_label(index);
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
