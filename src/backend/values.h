// Helpers on register values shared by the contents pass and its address
// reuse: immediate operands as numbers or base labels, the 16-bit wrap.
#pragma once

#include <string>

#include "backend/contents.h"

namespace tav {

// An immediate operand as a number or as label[+-n]; false for other text.
bool parse_immediate(const std::string& text, bool& is_number, int& token, int& constant);
// The same for an immediate record, remembered while the operands are cached.
bool immediate_of(const Insn& insn, bool& is_number, int& token, int& constant);
// The operands of `list` are remembered by record until the next call
// (nullptr: none); a record changed meanwhile is forgotten by forget_operand.
void cache_operands(const InsnList* list);
void forget_operand(const Insn& insn);
// The immediate text for label `token` plus `constant` (or the number alone).
std::string immediate_text(int token, int constant);
inline int wrap16(int value) { return value & 0xFFFF; }
inline int signed16(int value) {
  value = wrap16(value);
  return value >= 0x8000 ? value - 0x10000 : value;
}

}  // namespace tav
