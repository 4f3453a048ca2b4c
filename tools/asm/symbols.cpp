// Symbol definitions per pass: two maps, the one of this pass and the one before.
#include "symbols.h"

namespace hc11 {

namespace {

bool is_compiler_label(const std::string& name) {
  std::size_t i = name.rfind("LL", 0) == 0 ? 2 : name.rfind("NLL", 0) == 0 ? 3 : 0;
  if (i == 0 || i == name.size()) return false;
  for (; i < name.size(); ++i) {
    if (name[i] < '0' || name[i] > '9') return false;
  }
  return true;
}

}  // namespace

std::string scoped_name(const std::string& name, int scope) {
  if (scope == 0 || !is_compiler_label(name)) return name;
  return name + "@" + std::to_string(scope);
}

const SymbolDefinition* lookup_symbol(const SymbolTable& table, const std::string& name,
                                      bool* defined_this_pass) {
  auto found = table.current.find(name);
  *defined_this_pass = found != table.current.end();
  if (*defined_this_pass) return &found->second;
  found = table.previous.find(name);
  return found == table.previous.end() ? nullptr : &found->second;
}

const SymbolDefinition* define_symbol(SymbolTable& table, const std::string& name,
                                      const SymbolDefinition& definition) {
  auto inserted = table.current.emplace(name, definition);
  if (inserted.second || inserted.first->second.value == definition.value) return nullptr;
  return &inserted.first->second;
}

void begin_symbol_pass(SymbolTable& table) {
  table.previous = std::move(table.current);
  table.current.clear();
}

bool symbols_repeat_previous_pass(const SymbolTable& table) {
  if (table.current.size() != table.previous.size()) return false;
  auto before = table.previous.begin();
  for (const auto& [name, definition] : table.current) {
    if (name != before->first || definition.value != before->second.value) return false;
    ++before;
  }
  return true;
}

std::map<std::string, uint16_t> symbol_values(const SymbolTable& table) {
  std::map<std::string, uint16_t> values;
  for (const auto& [name, definition] : table.current) {
    values[name] = static_cast<uint16_t>(definition.value);
  }
  return values;
}

}  // namespace hc11
