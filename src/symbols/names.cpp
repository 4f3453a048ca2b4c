// Names of symbol entries: the qualified name (name@owner@owner...) and the
// assembler label made from it. Both results grow as needed instead of
// living in fixed 256-byte buffers; each stays valid until the next call.
#include <string>

#include "symbols/symbols.h"

namespace tav {

namespace {
std::string qualified_buffer;
std::string label_buffer;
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
  return label_buffer.c_str();
}

}  // namespace tav
