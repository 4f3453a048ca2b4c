// The named storage of a compilation, as its declarations give it.
#include "backend/storage_sizes.h"

#include <unordered_map>

namespace tav {

namespace {

std::unordered_map<std::string, int> global_bytes;
// While this is 0, may_be_global_address answers true for every operand.
unsigned globals_start = 0;

}  // namespace

void note_global_storage(const char* name, int bytes) { global_bytes[name] = bytes; }

// On false, bytes keeps what the caller had in it.
bool global_storage_bytes(const std::string& name, int& bytes) {
  const auto found = global_bytes.find(name);
  if (found == global_bytes.end()) return false;
  bytes = found->second;
  return true;
}

void reset_storage_sizes() {
  global_bytes.clear();
  globals_start = 0;
}

void note_globals_start(unsigned address) { globals_start = address; }

bool may_be_global_address(const std::string& operand) {
  // What cannot be judged answers true, which makes a routine's summary opaque rather than wrong;
  // at most five digits also keep the sum below 100000, so it cannot overflow.
  if (operand.empty() || operand.size() > 5) return true;
  unsigned long address = 0;
  for (const char c : operand) {
    if (c < '0' || c > '9') return true;
    address = address * 10 + static_cast<unsigned long>(c - '0');
  }
  // With a start of 4096, "4095" gives false and "4096" true.
  return address >= globals_start;
}

}  // namespace tav
