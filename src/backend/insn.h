// The -O2 instruction list: one record per 68HC11 instruction of the routine
// being compiled (its label, mnemonic, addressing mode and operand), filled by
// the code selector, rewritten by the peephole pass and written out as text
// when the routine ends. Text that other parts of the compiler emit while a
// list is open (code of the default generator, _asm lines) is kept in order
// as raw records.
#pragma once

#include <cstdint>
#include <string>
#include <type_traits>
#include <vector>

namespace tav {

enum InsnMode : unsigned char {
  MODE_LABEL,            // only the label: "LLn EQU *"
  MODE_INHERENT,         // "ABX"
  MODE_IMMEDIATE,        // "#text"
  MODE_MEMORY,           // a global, a cell or an address: "text"
  MODE_FRAME,            // "n,X": n = offset from the default frame pointer + bias
  MODE_FRAME_IMMEDIATE,  // "#n": the same offset as a number
  MODE_INDEXED_Y,        // "n,Y"
  MODE_INDEXED_X,        // "n,X" with X holding an address (the main program), never resolved
  MODE_BRANCH,           // "LLn" (conditional branches, BRA and JMP)
  MODE_RAW,              // text copied as it stands
};

// A mnemonic (at most eight characters) held as one number, so that the
// peephole rules compare mnemonics without touching strings.
struct Mnemonic {
  std::uint64_t code = 0;

  static constexpr std::uint64_t pack(const char* text) {
    std::uint64_t value = 0;
    for (int i = 0; i < 8 && text[i] != '\0'; ++i) {
      value |= static_cast<std::uint64_t>(static_cast<unsigned char>(text[i])) << (8 * i);
    }
    return value;
  }
  constexpr Mnemonic() = default;
  // A string literal is packed with its length known, which lets the
  // compiler fold the packing into a constant (a pointer is packed when the
  // comparison runs).
  template <std::size_t N>
  static constexpr std::uint64_t pack_literal(const char (&text)[N]) {
    std::uint64_t value = 0;
    for (std::size_t i = 0; i + 1 < N && i < 8 && text[i] != '\0'; ++i) {
      value |= static_cast<std::uint64_t>(static_cast<unsigned char>(text[i])) << (8 * i);
    }
    return value;
  }
  // A mnemonic is written as its text: a literal becomes a constant where the
  // record is made, a pointer is packed when the record is made.
  template <std::size_t N>
  constexpr Mnemonic(const char (&text)[N]) : code(pack_literal(text)) {}  // NOLINT
  template <typename T, typename = std::enable_if_t<std::is_same<T, const char*>::value>>
  constexpr Mnemonic(T text) : code(pack(text)) {}  // NOLINT
  template <std::size_t N>
  bool operator==(const char (&text)[N]) const { return code == pack_literal(text); }
  template <std::size_t N>
  bool operator!=(const char (&text)[N]) const { return code != pack_literal(text); }
  template <typename T, typename = std::enable_if_t<std::is_same<T, const char*>::value>>
  bool operator==(T text) const { return code == pack(text); }
  template <typename T, typename = std::enable_if_t<std::is_same<T, const char*>::value>>
  bool operator!=(T text) const { return code != pack(text); }
  bool operator==(const Mnemonic& other) const { return code == other.code; }
  bool operator!=(const Mnemonic& other) const { return code != other.code; }
  bool contains(char c) const {
    for (std::uint64_t rest = code; rest != 0; rest >>= 8) {
      if (static_cast<char>(rest & 0xFF) == c) return true;
    }
    return false;
  }
  bool starts_with(const char* two) const { return (code & 0xFFFF) == pack(two); }
  std::string text() const {
    std::string out;
    for (std::uint64_t rest = code; rest != 0; rest >>= 8) out += static_cast<char>(rest & 0xFF);
    return out;
  }
};

struct Insn {
  int label = 0;         // LL number defined at this record (MODE_LABEL)
  Mnemonic mnemonic;
  InsnMode mode = MODE_INHERENT;
  std::string operand;   // immediate, memory or raw text
  int offset = 0;        // frame or Y offset; branch target label
  int serial = 0;        // place in the list before it was improved (0: added since)
};

using InsnList = std::vector<Insn>;

// The open list; emit_capture points into it while it is open.
extern InsnList insn_list;

void list_open();
void list_close();  // flushes the captured text, stops capturing
bool list_is_open();

void add_inherent(Mnemonic mnemonic);
void add_immediate(Mnemonic mnemonic, int value);
void add_immediate_text(Mnemonic mnemonic, const std::string& text);
void add_memory(Mnemonic mnemonic, const std::string& operand);
void add_memory(Mnemonic mnemonic, std::string&& operand);  // a text built for it, moved in
void add_frame(Mnemonic mnemonic, int offset);
void add_frame_immediate(Mnemonic mnemonic, int offset);
void add_indexed_y(Mnemonic mnemonic, int offset);

// The address register of the open list: X where no frame needs it (the main
// program), Y elsewhere. Computed addresses go there and are used through it.
void use_x_for_addresses(bool use_x);
bool addresses_in_x();
void add_indexed(Mnemonic mnemonic, int offset);  // n,X or n,Y
void add_address_exchange();                         // XGDX or XGDY
void add_address_push();                             // PSHX or PSHY
void add_address_pull();                             // PULX or PULY
void add_branch(Mnemonic mnemonic, int label);
void add_label(int label);
void add_raw(const std::string& text);

// The records added since `mark` are dropped (a selection that gave up).
void list_truncate(std::size_t mark);
std::size_t list_mark();

// Writes one record through emit() (its frame offsets already resolved).
// The record's line of assembly text, appended to `out`; a label this
// thread's list took (take_list_labels) is written as its list's.
void append_insn_line(const Insn& insn, std::string& out);

// Labels the improvement of a list adds. Lists may be improved on several
// threads while the parser takes further numbers, so the list's own labels
// are numbered above every label it was handed over with, from `base` + 1,
// and written apart from the parser's (append_insn_line): `base` is a number
// the parser took for this list alone, so no other label is written so.
void begin_list_labels(int base);
void end_list_labels();  // no list takes labels until the next begins
int take_list_labels(int count);  // the first of `count` new numbers
void give_back_list_label(int label);  // the last one taken, unused

// One record as assembly text, the frame offsets raised by `bias`.
std::string insn_text(const Insn& insn, int bias);

}  // namespace tav
