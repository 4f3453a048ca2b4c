// Peephole rules of the routine rewrites' own (registered in the table of
// peephole.cpp): a compare that keeps D where the same value is loaded
// again, and an operand taken from memory where the operation commutes.
#include <algorithm>

#include "backend/list_scan.h"
#include "backend/tails.h"

namespace tav {

namespace {

constexpr std::size_t TARGET_SEARCH = 64;  // records searched each way for a branch's label

// Whether the records at `label` (searched near `from`) set D before
// reading A, B or D.
bool target_sets_d_first(const InsnList& list, std::size_t from, int label) {
  std::size_t at = find_label_near(list, from, label, TARGET_SEARCH);
  if (at == list.size()) return false;
  while (at < list.size() && is_inert(list[at])) ++at;
  return at < list.size() && list[at].mnemonic == "LDD";
}

}  // namespace

bool compare_keeping_d(InsnList& list, std::size_t at) {
  if (at + 3 >= list.size()) return false;
  const Insn& load = list[at];
  Insn& subtract = list[at + 1];
  const Insn& branch = list[at + 2];
  const Insn& again = list[at + 3];
  if (load.mnemonic != "LDD" || subtract.mnemonic != "SUBD" || again.mnemonic != "LDD") return false;
  if (load.mode != again.mode || load.operand != again.operand || load.offset != again.offset) {
    return false;
  }
  // A numeric address may be a port: its reads stay. An element of an array
  // (through X or Y) is memory, read once instead of twice.
  const bool element = load.mode == MODE_INDEXED_X || load.mode == MODE_INDEXED_Y;
  if (!is_plain_place(load) && !element) return false;
  if (branch.mode != MODE_BRANCH || is_unconditional_jump(branch)) return false;
  if (!target_sets_d_first(list, at, branch.offset)) return false;
  // A branch reading the reload's flags needs the reload.
  std::size_t next = at + 4;
  while (next < list.size() && (list[next].mode == MODE_LABEL || is_inert(list[next]))) ++next;
  if (next < list.size() && list[next].mode == MODE_BRANCH && !is_unconditional_jump(list[next])) {
    return false;
  }
  subtract.mnemonic = "CPD";
  list[at + 3] = Insn{};
  list[at + 3].mode = MODE_RAW;
  return true;
}

bool commuted_operand(InsnList& list, std::size_t at) {
  if (at + 2 >= list.size()) return false;
  const Insn& store = list[at];
  Insn& load = list[at + 1];
  const Insn& operation = list[at + 2];
  const bool word = store.mnemonic == "STD" && load.mnemonic == "LDD" && operation.mnemonic == "ADDD";
  const Mnemonic& m = operation.mnemonic;
  const bool byte = store.mnemonic == "STAB" && load.mnemonic == "LDAB" &&
                    (m == "ADDB" || m == "ANDB" || m == "ORAB" || m == "EORB");
  if (!word && !byte) return false;
  if (operation.mode != store.mode || operation.operand != store.operand ||
      operation.offset != store.offset) {
    return false;
  }
  const bool plain = is_plain_place(store);
  const bool operand = load.mode == MODE_FRAME || load.mode == MODE_MEMORY || load.mode == MODE_IMMEDIATE;
  if (!plain || !operand) return false;
  load.mnemonic = operation.mnemonic;
  list[at + 2] = Insn{};
  list[at + 2].mode = MODE_RAW;
  return true;
}

}  // namespace tav
