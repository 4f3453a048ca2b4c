// Peephole rules of element addresses.
#include "backend/address_rules.h"

#include <cctype>
#include <string>

#include "backend/contents.h"
#include "backend/list_scan.h"

namespace tav {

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
      !is_decimal(list[load].operand) ||
      !(d_unread_after(list, at, 2) || registers_dead_after(list, at, REG_D_BITS, 3))) {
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
  remove_record(list[at - 1]);
  if (doubled) remove_record(list[at - 2]);
  return true;
}

}  // namespace tav
