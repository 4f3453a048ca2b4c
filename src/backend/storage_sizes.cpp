// The named storage of a compilation, as its declarations give it.
#include "backend/storage_sizes.h"

#include <unordered_map>

namespace tav {

namespace {

std::unordered_map<std::string, int> global_bytes;
std::unordered_map<std::string, int> constant_values;

bool find(const std::unordered_map<std::string, int>& map, const std::string& name, int& value) {
  auto found = map.find(name);
  if (found == map.end()) return false;
  value = found->second;
  return true;
}

}  // namespace

void note_global_storage(const char* name, int bytes) { global_bytes[name] = bytes; }

void note_constant_word(const char* name, int value) { constant_values[name] = value & 0xFFFF; }

bool global_storage_bytes(const std::string& name, int& bytes) {
  return find(global_bytes, name, bytes);
}

bool constant_word(const std::string& name, int& value) {
  return find(constant_values, name, value);
}

void reset_storage_sizes() {
  global_bytes.clear();
  constant_values.clear();
}

}  // namespace tav
