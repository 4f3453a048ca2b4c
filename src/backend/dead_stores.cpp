// Stores that the next store to the same bytes overwrites before anything
// can read them. From the store the straight line is followed (labels only
// bring other paths in, so they do not matter); a branch, a call, raw text,
// an access through an address register (which may reach the variable), a
// read at a numeric address (which may be the variable's), an instruction
// this back end does not know, or a record naming the variable's bytes in
// any other way ends the search with the store kept.
#include <cctype>
#include <cstdlib>
#include <string>
#include <string_view>

#include "backend/contents.h"
#include "backend/ivs.h"
#include "backend/list_scan.h"
#include "backend/mnemonic_names.h"
#include "backend/routine_summaries.h"
#include "backend/storage_sizes.h"
#include "codegen/register_use.h"

namespace tav {

namespace {

constexpr std::size_t DEAD_STORE_REACH = 32;  // records followed after a store

// The bytes a record's memory operand covers: a name and an offset from it,
// or a frame offset (name empty). The name is a view of the record's operand.
struct Bytes {
  std::string_view name;
  int from = 0;
  int width = 0;
  bool overlaps(const Bytes& other) const {
    return name == other.name && from < other.from + other.width && other.from < from + width;
  }
  bool covers(const Bytes& other) const {
    return name == other.name && from <= other.from && other.from + other.width <= from + width;
  }
};

int store_width(const Mnemonic& m) {
  if (m == mn::STD || m == mn::STX || m == mn::STY) return 2;
  if (m == mn::STAA || m == mn::STAB || m == mn::CLR) return 1;
  return 0;
}

// The operand's bytes (a word access covers two); false for a place that
// is not a plain name "NAME", "NAME+k", "NAME-k".
bool bytes_of(const Insn& insn, int width, Bytes& bytes) {
  bytes.width = width;
  if (insn.mode == MODE_FRAME) {
    bytes.name = std::string_view();
    bytes.from = insn.offset;
    return true;
  }
  const std::string_view text = insn.operand;
  const std::size_t sign = text.find_first_of("+-");
  bytes.name = text.substr(0, sign);
  bytes.from = 0;
  if (sign == std::string_view::npos) return true;
  const std::string_view number = text.substr(sign + 1);
  if (number.empty() || number.size() > 5 ||
      number.find_first_not_of("0123456789") != std::string_view::npos) {
    return false;
  }
  int value = 0;
  for (char digit : number) value = value * 10 + (digit - '0');
  bytes.from = value * (text[sign] == '-' ? -1 : 1);
  return true;
}

// Whether the record may read the stored bytes, or leaves the straight line:
// 1 it may (the store stays), 2 it overwrites them all (the store is dead),
// 0 neither.
int meets(const Insn& insn, const Bytes& stored, bool frame) {
  switch (insn.mode) {
    case MODE_LABEL: return 0;
    case MODE_INHERENT: return effect_of(insn.mnemonic) == nullptr ? 1 : 0;
    case MODE_IMMEDIATE:
      if (effect_of(insn.mnemonic) == nullptr) return 1;
      return !frame && insn.operand.compare(0, stored.name.size(), stored.name) == 0 ? 1 : 0;
    case MODE_FRAME_IMMEDIATE: return frame ? 1 : 0;
    case MODE_MEMORY:
    case MODE_FRAME: break;
    default: return 1;  // branches, raw text, n,X and n,Y
  }
  const Effect* effect = effect_of(insn.mnemonic);
  // A call of a routine known to leave the global alone is passed over.
  if (insn.mnemonic == mn::JSR) {
    return !frame && call_leaves_global(insn.operand, std::string(stored.name)) ? 0 : 1;
  }
  if (effect == nullptr) return 1;
  if ((insn.mode == MODE_FRAME) != frame) return 0;
  // A numeric address is a port, or any byte: the global's own too.
  if (insn.mode == MODE_MEMORY && !is_plain_place(insn)) {
    return effect->memory != 'w' && !frame && may_be_global_address(insn.operand) ? 1 : 0;
  }
  // A store covers its own width; anything else may read a word.
  const int width = effect->memory == 'w' ? store_width(insn.mnemonic) : 0;
  Bytes touched;
  if (!bytes_of(insn, width == 0 ? 2 : width, touched)) return 1;
  if (!frame && touched.name != stored.name) return 0;
  if (!touched.overlaps(stored)) return 0;
  return width != 0 && touched.covers(stored) ? 2 : 1;
}

// The store goes, and the load of a constant that only fed it.
void drop_with_load(InsnList& list, std::size_t at) {
  const std::size_t load = previous_record(list, at);
  remove_record(list[at]);
  if (load != at && is_record(list[load], "LDD", MODE_IMMEDIATE) && d_unread_after(list, load, 1)) {
    remove_record(list[load]);
  }
}

}  // namespace

bool dead_store(InsnList& list, std::size_t at) {
  const Insn& store = list[at];
  const int width = store_width(store.mnemonic);
  if (width == 0 || store.mnemonic == mn::CLR || !is_plain_place(store)) return false;
  const bool frame = store.mode == MODE_FRAME;
  if (!frame && !(addresses_in_x() && !any_interrupt_routine())) return false;
  Bytes stored;
  if (!bytes_of(store, width, stored)) return false;
  for (std::size_t i = at + 1, steps = 0; i < list.size() && steps < DEAD_STORE_REACH; ++i) {
    if (is_removed(list[i])) continue;
    ++steps;
    const int met = meets(list[i], stored, frame);
    if (met == 1) return false;
    if (met == 2) {
      drop_with_load(list, at);
      return true;
    }
  }
  return false;
}

}  // namespace tav
