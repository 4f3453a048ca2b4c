// Helpers shared by the assembler's unit tests: assembling a text in memory and reading
// bytes back from the image.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "hc11asm.h"

namespace hc11 {

inline AsmResult assemble_text(const std::string& text, const AsmOptions& options = {}) {
  return assemble_source(text, "test.asm", options);
}

inline std::vector<uint8_t> image_bytes(const AsmImage& image, uint16_t address, std::size_t count) {
  return std::vector<uint8_t>(image.memory.begin() + address, image.memory.begin() + address + count);
}

}  // namespace hc11
