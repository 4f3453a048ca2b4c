// The instruction list and its text form. Captured text is turned into a raw
// record whenever the back end adds a record of its own, so that both stay
// in the order they were produced.
#include "backend/insn.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include "driver/diagnostics.h"
#include "driver/output.h"

namespace tav {

InsnList insn_list;

namespace {

std::string captured;
bool open = false;
// The records of the longest list so far: a new list starts with room for
// as many, since the rewrites that rebuild a list leave it without spare room.
std::size_t longest_list = 0;

void flush_captured() {
  if (captured.empty()) return;
  Insn raw;
  raw.mode = MODE_RAW;
  raw.operand.swap(captured);
  insn_list.push_back(std::move(raw));
  captured.clear();
}

// A record without operand text, built in its place at the list's end.
Insn& push(Mnemonic mnemonic, InsnMode mode, int offset) {
  flush_captured();
  Insn& insn = insn_list.emplace_back();
  insn.mnemonic = mnemonic;
  insn.mode = mode;
  insn.offset = offset;
  return insn;
}

void push(Mnemonic mnemonic, InsnMode mode, const std::string& operand, int offset) {
  push(mnemonic, mode, offset).operand = operand;
}

// A text built for the record is moved into it, not copied.
void push(Mnemonic mnemonic, InsnMode mode, std::string&& operand, int offset) {
  push(mnemonic, mode, offset).operand = std::move(operand);
}

}  // namespace

void list_open() {
  insn_list.clear();
  insn_list.reserve(longest_list);
  captured.clear();
  open = true;
  emit_capture = &captured;
}

void list_close() {
  flush_captured();
  longest_list = std::max(longest_list, insn_list.size());
  emit_capture = nullptr;
  open = false;
}

bool list_is_open() { return open; }

void add_inherent(Mnemonic mnemonic) { push(mnemonic, MODE_INHERENT, 0); }
void add_immediate(Mnemonic mnemonic, int value) {
  push(mnemonic, MODE_IMMEDIATE, std::to_string(value), 0);
}
void add_immediate_text(Mnemonic mnemonic, const std::string& text) {
  push(mnemonic, MODE_IMMEDIATE, text, 0);
}
void add_memory(Mnemonic mnemonic, const std::string& operand) {
  push(mnemonic, MODE_MEMORY, operand, 0);
}
void add_memory(Mnemonic mnemonic, std::string&& operand) {
  push(mnemonic, MODE_MEMORY, std::move(operand), 0);
}
void add_frame(Mnemonic mnemonic, int offset) { push(mnemonic, MODE_FRAME, offset); }
void add_frame_immediate(Mnemonic mnemonic, int offset) {
  push(mnemonic, MODE_FRAME_IMMEDIATE, offset);
}
void add_indexed_y(Mnemonic mnemonic, int offset) {
  push(mnemonic, MODE_INDEXED_Y, offset);
}
namespace {
thread_local bool address_in_x = false;  // the list being built, or improved on this thread
}  // namespace

void use_x_for_addresses(bool use_x) { address_in_x = use_x; }
bool addresses_in_x() { return address_in_x; }
void add_indexed(Mnemonic mnemonic, int offset) {
  push(mnemonic, address_in_x ? MODE_INDEXED_X : MODE_INDEXED_Y, offset);
}
void add_address_exchange() { add_inherent(address_in_x ? "XGDX" : "XGDY"); }
void add_address_push() { add_inherent(address_in_x ? "PSHX" : "PSHY"); }
void add_address_pull() { add_inherent(address_in_x ? "PULX" : "PULY"); }

void add_branch(Mnemonic mnemonic, int label) { push(mnemonic, MODE_BRANCH, label); }

void add_label(int label) {
  flush_captured();
  Insn insn;
  insn.mode = MODE_LABEL;
  insn.label = label;
  insn_list.push_back(std::move(insn));
}

void add_raw(const std::string& text) {
  flush_captured();
  captured = text;
  flush_captured();
}

std::size_t list_mark() {
  flush_captured();
  return insn_list.size();
}

void list_truncate(std::size_t mark) {
  captured.clear();
  if (mark < insn_list.size()) insn_list.resize(mark);
}

namespace {

thread_local int list_label_base = 0;  // labels above it are the list's own
thread_local int next_list_label = 0;

void append_number(std::string& out, int value) {
  char digits[12];
  out.append(digits, static_cast<std::size_t>(write_decimal(digits, value) - digits));
}

// A list's own label n is written "LL0", the count of the base's digits, the
// base, then n - base - 1: digits only, as every compiler label is (an
// assembler keeps those local to their file), and never the text of another
// label, since the parser's numbers never begin with 0 and the count says
// where the base ends.
void append_label(std::string& out, int label) {
  out += "LL";
  if (next_list_label != 0 && label > list_label_base) {
    std::string base;
    append_number(base, list_label_base);
    if (base.size() > 9) internal_error("too many labels");
    out += '0';
    out += static_cast<char>('0' + base.size());
    out += base;
    label -= list_label_base + 1;
  }
  append_number(out, label);
}

// " MNEMONIC", its characters unpacked from the code.
void append_mnemonic(std::string& out, std::uint64_t code) {
  out += ' ';
  for (; code != 0; code >>= 8) out += static_cast<char>(code & 0xFF);
}

}  // namespace

void begin_list_labels(int base) {
  list_label_base = base;
  next_list_label = base + 1;
}

void end_list_labels() { next_list_label = 0; }

int take_list_labels(int count) {
  if (next_list_label == 0) internal_error("a list takes labels before its labels begin");
  const int first = next_list_label;
  next_list_label += count;
  return first;
}

void give_back_list_label(int label) {
  if (label == next_list_label - 1) next_list_label = label;
}

void append_insn_line(const Insn& insn, std::string& out) {
  if (insn.mode == MODE_LABEL) {
    append_label(out, insn.label);
    out += " EQU *\n";
    return;
  }
  // Raw text as a C string: it ends at its first NUL, if it holds one.
  if (insn.mode == MODE_RAW) return static_cast<void>(out.append(insn.operand.c_str()));
  append_mnemonic(out, insn.mnemonic.code);
  switch (insn.mode) {
    case MODE_IMMEDIATE: out.append(" #").append(insn.operand); break;
    case MODE_MEMORY: out.append(" ").append(insn.operand); break;
    case MODE_FRAME_IMMEDIATE:
      out += " #";
      append_number(out, insn.offset);
      break;
    case MODE_FRAME:
    case MODE_INDEXED_X:
    case MODE_INDEXED_Y:
      out += ' ';
      append_number(out, insn.offset);
      out += insn.mode == MODE_INDEXED_Y ? ",Y" : ",X";
      break;
    case MODE_BRANCH:
      out += ' ';
      append_label(out, insn.offset);
      break;
    default: break;  // inherent: the mnemonic alone
  }
  out += '\n';
}

std::string insn_text(const Insn& insn, int bias) {
  const std::string head = " " + insn.mnemonic.text();
  switch (insn.mode) {
    case MODE_LABEL: return "LL" + std::to_string(insn.label) + " EQU *\n";
    case MODE_INHERENT: return head + "\n";
    case MODE_IMMEDIATE: return head + " #" + insn.operand + "\n";
    case MODE_MEMORY: return head + " " + insn.operand + "\n";
    case MODE_FRAME: return head + " " + std::to_string(insn.offset + bias) + ",X\n";
    case MODE_FRAME_IMMEDIATE: return head + " #" + std::to_string(insn.offset + bias) + "\n";
    case MODE_INDEXED_Y: return head + " " + std::to_string(insn.offset) + ",Y\n";
    case MODE_INDEXED_X: return head + " " + std::to_string(insn.offset) + ",X\n";
    case MODE_BRANCH: return head + " LL" + std::to_string(insn.offset) + "\n";
    case MODE_RAW: return insn.operand;
  }
  return "";
}

}  // namespace tav
