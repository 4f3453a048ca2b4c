// The named storage of a compilation, as its declarations give it.
#include "backend/storage_sizes.h"

#include <unordered_map>

namespace tav {

namespace {

std::unordered_map<std::string, int> global_bytes;

}  // namespace

void note_global_storage(const char* name, int bytes) { global_bytes[name] = bytes; }

bool global_storage_bytes(const std::string& name, int& bytes) {
  const auto found = global_bytes.find(name);
  if (found == global_bytes.end()) return false;
  bytes = found->second;
  return true;
}

void reset_storage_sizes() { global_bytes.clear(); }

}  // namespace tav
