// Prints every opcode of the simulator's decoder tables, one per line, as
//   PREFIX OPCODE MNEMONIC MODE LENGTH CYCLES
// (hex prefix, 00 for the plain page; "illegal" entries too) so that scripts can compare the
// tables with an independent assembler and disassembler.
#include <cstdio>

#include "opcodes.h"

namespace {

const char* mode_name(hc11sim::Mode mode) {
  using hc11sim::Mode;
  switch (mode) {
    case Mode::Illegal: return "illegal";
    case Mode::Inherent: return "inherent";
    case Mode::Immediate8: return "imm8";
    case Mode::Immediate16: return "imm16";
    case Mode::Direct: return "direct";
    case Mode::Extended: return "extended";
    case Mode::IndexedX: return "indexed-x";
    case Mode::IndexedY: return "indexed-y";
    case Mode::Relative: return "relative";
    case Mode::BitDirect: return "bit-direct";
    case Mode::BitIndexedX: return "bit-indexed-x";
    case Mode::BitIndexedY: return "bit-indexed-y";
    case Mode::BitBranchDirect: return "bit-branch-direct";
    case Mode::BitBranchIndexedX: return "bit-branch-indexed-x";
    case Mode::BitBranchIndexedY: return "bit-branch-indexed-y";
  }
  return "?";
}

}  // namespace

int main() {
  for (int page = 0; page < hc11sim::kPageCount; ++page) {
    const uint8_t prefix = hc11sim::kPagePrefixes[page];
    for (int opcode = 0; opcode < 256; ++opcode) {
      const auto op = static_cast<uint8_t>(opcode);
      if (page == 0 && hc11sim::decode(op, 0).page != 0) continue;  // prefix bytes
      const hc11sim::Decoded decoded =
          page == 0 ? hc11sim::decode(op, 0) : hc11sim::decode(prefix, op);
      std::printf("%02X %02X %s %s %d %d\n", prefix, opcode, decoded.info->mnemonic,
                  mode_name(decoded.info->mode), decoded.length, decoded.info->cycles);
    }
  }
  return 0;
}
