// Raw binary from a memory image: the span from the lowest to the highest emitted
// address, with the bytes in between that nothing emitted set to $FF (erased EPROM).
#include <algorithm>

#include "hc11asm.h"

namespace hc11 {

std::vector<uint8_t> to_binary(const AsmImage& image, uint16_t* base_address) {
  std::size_t size = std::min(image.memory.size(), image.emitted.size());
  std::size_t low = 0;
  while (low < size && !image.emitted[low]) ++low;
  std::size_t high = size;
  while (high > low && !image.emitted[high - 1]) --high;
  if (base_address) *base_address = static_cast<uint16_t>(low < size ? low : 0);
  std::vector<uint8_t> bytes;
  for (std::size_t address = low; address < high; ++address) {
    bytes.push_back(image.emitted[address] ? image.memory[address] : 0xFF);
  }
  return bytes;
}

}  // namespace hc11
