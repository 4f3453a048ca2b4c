// Helpers on register values shared by the contents pass and its address
// reuse: immediate operands as numbers or base labels, the 16-bit wrap.
#pragma once

#include <string>

#include "backend/contents.h"

namespace tav {

// An immediate operand as a number or as label[+-n]; false for other text.
bool parse_immediate(const std::string& text, bool& is_number, int& token, int& constant);
// The immediate text for label `token` plus `constant` (or the number alone).
std::string immediate_text(int token, int constant);
inline int wrap16(int value) { return value & 0xFFFF; }
inline int signed16(int value) {
  value = wrap16(value);
  return value >= 0x8000 ? value - 0x10000 : value;
}

}  // namespace tav
