// Peephole rules of element addresses.
#include "backend/address_rules.h"

#include <cctype>
#include <string>

namespace tav {

namespace {

bool is_removed(const Insn& insn) { return insn.mode == MODE_RAW && insn.operand.empty(); }

void kill(Insn& insn) {
  insn = Insn{};
  insn.mode = MODE_RAW;
}

bool is_number(const std::string& text) {
  if (text.empty() || text.size() > 5) return false;
  for (char c : text) {
    if (!std::isdigit(static_cast<unsigned char>(c))) return false;
  }
  return true;
}

// Records that leave A and B as they are and read neither (X, Y and memory).
bool ignores_d(const Insn& insn) {
  static const char* const IGNORING[] = {"LDX", "LDY", "STX", "STY", "INX", "INY", "DEX", "DEY",
                                         "CPX", "CPY", "CLR", "INC", "DEC", "TST", "INS", "DES",
                                         "PSHX", "PULX", "PSHY", "PULY", "TSX", "TSY", "NOP"};
  for (const char* m : IGNORING) {
    if (insn.mnemonic == m) return true;
  }
  return false;
}

std::size_t label_index(const InsnList& list, int label) {
  for (std::size_t i = 0; i < list.size(); ++i) {
    if (list[i].mode == MODE_LABEL && list[i].label == label) return i;
  }
  return list.size();
}

// Whether A and B are both loaded again after record `at` before anything
// may read them, on every path (jumps followed a few times, a conditional
// branch or an unknown record: no).
bool d_unread_after(const InsnList& list, std::size_t at) {
  bool a = false, b = false;
  int jumps = 0;
  for (std::size_t i = at + 1, steps = 0; i < list.size() && steps < 24; ++i, ++steps) {
    const Insn& insn = list[i];
    const Mnemonic& m = insn.mnemonic;
    if (insn.mode == MODE_LABEL || is_removed(insn)) continue;
    if (insn.mode == MODE_BRANCH) {
      if ((m != "BRA" && m != "JMP") || ++jumps > 2) return false;
      i = label_index(list, insn.offset);
      continue;
    }
    if (m == "LDD") return true;
    if (m == "LDAA" || m == "CLRA") {
      a = true;
    } else if (m == "LDAB" || m == "CLRB") {
      b = true;
    } else if (!ignores_d(insn) || insn.mode == MODE_RAW) {
      return false;
    }
    if (a && b) return true;
  }
  return false;
}

}  // namespace

bool constant_address(InsnList& list, std::size_t at) {
  const Insn& exchange = list[at];
  const bool x = exchange.mnemonic == "XGDX";
  if (exchange.mode != MODE_INHERENT || (!x && exchange.mnemonic != "XGDY") || at < 2) return false;
  const Insn& add = list[at - 1];
  if (add.mnemonic != "ADDD" || add.mode != MODE_IMMEDIATE) return false;
  std::size_t load = at - 2;
  const bool doubled = list[load].mnemonic == "ASLD" && list[load].mode == MODE_INHERENT;
  if (doubled && load-- == 0) return false;
  while (load > 0 && (list[load].mnemonic == "STD" || list[load].mnemonic == "STAB") &&
         (list[load].mode == MODE_MEMORY || list[load].mode == MODE_FRAME)) {
    --load;
  }
  if (list[load].mnemonic != "LDD" || list[load].mode != MODE_IMMEDIATE ||
      !is_number(list[load].operand) || !d_unread_after(list, at)) {
    return false;
  }
  const long index = std::stol(list[load].operand) & 0xFFFF;
  const long offset = (index * (doubled ? 2 : 1)) & 0xFFFF;
  std::string address = add.operand;
  if (offset != 0) {
    address += offset < 0x8000 ? "+" + std::to_string(offset) : "-" + std::to_string(0x10000 - offset);
  }
  Insn replacement;
  replacement.mnemonic = x ? "LDX" : "LDY";
  replacement.mode = MODE_IMMEDIATE;
  replacement.operand = address;
  list[at] = replacement;
  kill(list[at - 1]);
  if (doubled) kill(list[at - 2]);
  return true;
}

}  // namespace tav
