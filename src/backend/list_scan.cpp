// Small questions about the records of an instruction list.
#include "backend/list_scan.h"

#include <algorithm>
#include <cctype>
#include <vector>

#include "backend/contents.h"
#include "backend/flag_paths.h"
#include "backend/peephole.h"

namespace tav {

bool is_unconditional_jump(const Insn& insn) {
  return insn.mode == MODE_BRANCH && (insn.mnemonic == "BRA" || insn.mnemonic == "JMP");
}

bool is_removed(const Insn& insn) { return insn.mode == MODE_RAW && insn.operand.empty(); }

void remove_record(Insn& insn) {
  insn = Insn{};
  insn.mode = MODE_RAW;
}

bool is_inert(const Insn& insn) {
  return insn.mode == MODE_LABEL || is_comment_text(insn) || is_removed(insn);
}

bool is_record(const Insn& insn, const char* mnemonic, InsnMode mode) {
  return insn.mode == mode && insn.mnemonic == mnemonic;
}

bool is_memory(const Insn& insn, const char* mnemonic, const char* operand) {
  return is_record(insn, mnemonic, MODE_MEMORY) && insn.operand == operand;
}

Insn record(const char* mnemonic, InsnMode mode, int offset) {
  Insn insn;
  insn.mnemonic = mnemonic;
  insn.mode = mode;
  insn.offset = offset;
  return insn;
}

Insn label_record(int label) {
  Insn insn;
  insn.mode = MODE_LABEL;
  insn.label = label;
  return insn;
}

bool names_label(const InsnList& list, int label) {
  return std::any_of(list.begin(), list.end(), [label](const Insn& insn) {
    return insn.mode == MODE_BRANCH && insn.offset == label;
  });
}

namespace {

// Where each label stood when the list was last indexed; an entry is used
// only after checking that the label still stands there.
thread_local const InsnList* indexed_list = nullptr;
thread_local LabelIndex label_index{InsnList{}};

}  // namespace

void index_labels(const InsnList& list) {
  indexed_list = &list;
  label_index.build(list);
}

const LabelIndex& indexed_labels() { return label_index; }

// The index of the label, or the list's size.
std::size_t find_label(const InsnList& list, int label) {
  if (indexed_list == &list) {
    const std::size_t at = label_index.find(label, SIZE_MAX);
    if (at < list.size() && list[at].mode == MODE_LABEL && list[at].label == label) return at;
  }
  for (std::size_t i = 0; i < list.size(); ++i) {
    if (list[i].mode == MODE_LABEL && list[i].label == label) return i;
  }
  return list.size();
}

std::size_t find_label_near(const InsnList& list, std::size_t at, int label, std::size_t reach) {
  const std::size_t from = at > reach ? at - reach : 0;
  const std::size_t to = std::min(list.size(), at + reach);
  for (std::size_t i = from; i < to; ++i) {
    if (list[i].mode == MODE_LABEL && list[i].label == label) return i;
  }
  return list.size();
}

namespace {

// Records that leave A and B as they are and read neither (X, Y and memory).
bool ignores_d(const Insn& insn) {
  static const char* const IGNORING[] = {"LDX", "LDY", "STX", "STY", "INX", "INY", "DEX", "DEY",
                                         "CPX", "CPY", "CLR", "INC", "DEC", "TST", "COM", "NEG",
                                         "PSHX", "PULX", "PSHY", "PULY", "INS", "DES", "TSX",
                                         "TSY", "TXS", "TYS", "NOP"};
  if (insn.mode == MODE_RAW) return false;
  for (const char* m : IGNORING) {
    if (insn.mnemonic == m) return true;
  }
  return false;
}

}  // namespace

bool d_unread_after(const InsnList& list, std::size_t at, int jumps) {
  bool a = false, b = false;
  for (std::size_t i = at + 1, steps = 0; i < list.size() && steps < 24; ++i, ++steps) {
    const Insn& insn = list[i];
    const Mnemonic& m = insn.mnemonic;
    if (insn.mode == MODE_LABEL || is_removed(insn)) continue;
    if (insn.mode == MODE_BRANCH) {
      if (!is_unconditional_jump(insn) || jumps-- <= 0) return false;
      i = find_label(list, insn.offset);
      continue;
    }
    if (m == "LDD") return true;
    if (m == "LDAA" || m == "CLRA") {
      a = true;
    } else if (m == "LDAB" || m == "CLRB") {
      b = true;
    } else if (!ignores_d(insn)) {
      return false;
    }
    if (a && b) return true;
  }
  return false;
}

// The record before `at` that is not a comment line, or `at` itself.
std::size_t previous_record(const InsnList& list, std::size_t at) {
  for (std::size_t i = at; i > 0; --i) {
    if (!is_comment_text(list[i - 1]) && !is_removed(list[i - 1])) return i - 1;
  }
  return at;
}

// Whether a frame address is taken anywhere (an array local passed or
// indexed): a call of the routine itself then needs a frame of its own.
bool frame_address_taken(const InsnList& list) {
  return std::any_of(list.begin(), list.end(),
                     [](const Insn& insn) { return insn.mode == MODE_FRAME_IMMEDIATE; });
}


bool is_plain_place(const Insn& insn) {
  if (insn.mode == MODE_FRAME) return true;
  return insn.mode == MODE_MEMORY && !insn.operand.empty() &&
         (std::isalpha(static_cast<unsigned char>(insn.operand[0])) || insn.operand[0] == '_');
}

namespace {
constexpr std::size_t DEAD_REGISTER_REACH = 48;  // records followed on each path
}  // namespace

// Whether the registers `regs` hold nothing that is read after record `at`:
// on every path (conditional branches followed both ways, up to `branches`
// of them, BRA and JMP twice) they are written before any record reads them.
// The main program's end reads nothing.
bool registers_dead_after(const InsnList& list, std::size_t at, unsigned regs, int branches) {
  const bool routine = !addresses_in_x();
  int jumps = 2;
  unsigned written = 0;
  for (std::size_t i = at + 1, steps = 0; steps < DEAD_REGISTER_REACH; ++i, ++steps) {
    if (i >= list.size()) return !routine;
    const Insn& insn = list[i];
    if (insn.mode == MODE_LABEL || is_removed(insn) || is_comment_text(insn)) continue;
    if (insn.mode == MODE_BRANCH) {
      const bool unconditional = is_unconditional_jump(insn);
      if (unconditional ? jumps-- <= 0 : branches-- <= 0) return false;
      const std::size_t target = find_label(list, insn.offset);
      if (target == list.size()) return false;
      if (unconditional) {
        i = target;
        continue;
      }
      if (!registers_dead_after(list, target, regs & ~written, branches)) return false;
      continue;
    }
    if (!routine && insn.mode == MODE_RAW && insn.operand == " RTS\n") return true;  // the main program's end
    if (insn.mode == MODE_RAW || effect_of(insn.mnemonic) == nullptr) return false;
    if (insn.mode == MODE_INHERENT && (insn.mnemonic == "XGDX" || insn.mnemonic == "XGDY")) {
      // The exchange moves the address register's value into D and D's into it:
      // each is dead when the register it moved into is.
      const unsigned reg = insn.mnemonic == "XGDX" ? REG_X_BIT : REG_Y_BIT;
      const unsigned open = regs & ~written;
      unsigned needed = 0;
      if (open & reg) needed |= REG_D_BITS;
      if (open & REG_D_BITS) needed |= reg;
      if (needed != 0 && !registers_dead_after(list, i, needed, branches)) return false;
      written |= (reg | REG_D_BITS) & regs;
      if (written == regs) return true;
      continue;
    }
    if ((record_reads(insn, routine) & regs & ~written) != 0) return false;
    written |= record_writes(insn, routine) & regs;
    if (written == regs) return true;
  }
  return false;
}

bool is_decimal(const std::string& text) {
  if (text.empty() || text.size() > 5) return false;
  return std::all_of(text.begin(), text.end(), [](char c) { return std::isdigit(static_cast<unsigned char>(c)) != 0; });
}

}  // namespace tav
