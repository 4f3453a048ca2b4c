// The symbol table of the passes. Each pass defines every symbol afresh in `current`;
// `previous` keeps the values of the pass before, so that a forward reference finds the
// value its symbol had last time. A symbol is "settled" when its value came only from
// symbols defined earlier in the text: such values are known on the first pass already,
// which is what allows direct addressing.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>

namespace hc11 {

struct SymbolDefinition {
  int64_t value = 0;
  bool settled = true;
  std::size_t statement = 0;  // where it was defined
};

using SymbolMap = std::map<std::string, SymbolDefinition>;

struct SymbolTable {
  SymbolMap previous;
  SymbolMap current;
};

// The definition of name in this pass, else from the previous pass, else null.
const SymbolDefinition* lookup_symbol(const SymbolTable& table, const std::string& name,
                                      bool* defined_this_pass);

// Defines name in this pass. Returns the earlier definition of this pass when that one
// has a different value (which is kept), else null.
const SymbolDefinition* define_symbol(SymbolTable& table, const std::string& name,
                                      const SymbolDefinition& definition);

// The name under which a label of the file with that scope is known. The
// compiler numbers its own labels (LL1, NLL1, ...) afresh in every compilation,
// so a unit's and the program's would clash: these names are local to the file
// that uses them. Every other name, and every name of the main text, is shared.
std::string scoped_name(const std::string& name, int scope);

void begin_symbol_pass(SymbolTable& table);
bool symbols_repeat_previous_pass(const SymbolTable& table);
std::map<std::string, uint16_t> symbol_values(const SymbolTable& table);

}  // namespace hc11
