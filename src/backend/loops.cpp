// Strength reduction of element addresses in loops. The selector computes an
// element's address from its index at every access ("LDD I; ASLD; ADDD #A;
// XGDX; LDD 0,X"). In a loop whose index variable I the list changes only at
// places it can see, one index register R holds I * scale + base throughout
// the loop instead: it is set on the way into the loop, stepped with INX /
// INY (DEX / DEY) where I steps by a small constant, recomputed from I where
// I is assigned anything else and after every call (a callee may change a
// global I, and it changes Y), and the element accesses of that array become
// offsets from R. I itself stays updated as before.
//
// A loop is given up on when anything in it is not understood: raw text
// (default code, _asm lines), a write of R other than the computations it
// replaces (outside a PSHR / PULR pair that restores R), a store through an
// address that is not an element's (a computed port may be I's memory),
// accesses whose address would change between their computation and their
// use, or a place where the new instructions would disturb accumulators or
// condition codes that the following code still reads.
//
// Loops are rewritten innermost first, in rounds: a round rewrites loops
// that do not overlap, and an outer loop whose inner loop was rewritten waits
// for the next round, where it sees the inner loop's new code.
#include "backend/loops.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <unordered_map>
#include <vector>

#include "backend/flag_paths.h"
#include "backend/mnemonic_names.h"
#include "backend/storage_sizes.h"
#include "codegen/registers.h"

namespace tav {

namespace {

constexpr int ROUNDS = 4;            // enough for both registers and a nesting level or two
constexpr int GROUPS_TRIED = 3;      // arrays tried per loop and register
constexpr int LIVENESS_STEPS = 64;   // records a liveness scan follows
constexpr int LONGEST_OFFSET = 255;  // of n,X and n,Y

// The records this pass adds carry this serial, so that a later round (an
// outer loop) knows an address it set up for a loop already rewritten: that
// address is used across the inner loop's labels, and must stay.
constexpr int ADDED_HERE = -1;

enum Reg { RX = 0, RY = 1 };

bool is_dead(const Insn& insn) { return insn.mode == MODE_RAW && insn.operand.empty(); }

InsnMode indexed_mode(int reg) { return reg == RX ? MODE_INDEXED_X : MODE_INDEXED_Y; }

// ---------------------------------------------------------------------------
// What instructions do to the accumulators, the flags and X / Y.

constexpr int FLAG_C = 1, FLAG_V = 2, FLAG_Z = 4, FLAG_N = 8;
constexpr int FLAGS_ALL = FLAG_C | FLAG_V | FLAG_Z | FLAG_N;
constexpr int ACC_A = 1, ACC_B = 2, ACC_D = 3;

bool in(const Mnemonic& m, std::initializer_list<Mnemonic> names) {
  for (const Mnemonic& name : names) {
    if (m == name) return true;
  }
  return false;
}

char last_letter(const Mnemonic& m) {
  char last = '\0';
  for (std::uint64_t rest = m.code; rest != 0; rest >>= 8) last = static_cast<char>(rest & 0xFF);
  return last;
}

int accumulators_written(const Insn& insn) {
  const Mnemonic& m = insn.mnemonic;
  if (in(m, {mn::LDD, mn::XGDX, mn::XGDY, mn::MUL, mn::IDIV, mn::FDIV})) return ACC_D;
  if (in(m, {mn::LDAA, mn::CLRA, mn::PULA, mn::TBA})) return ACC_A;
  if (in(m, {mn::LDAB, mn::CLRB, mn::PULB, mn::TAB})) return ACC_B;
  return 0;
}

int accumulators_read(const Insn& insn) {
  const Mnemonic& m = insn.mnemonic;
  if (insn.mode == MODE_BRANCH || insn.mode == MODE_LABEL) return 0;
  if (in(m, {mn::LDD, mn::LDAA, mn::LDAB, mn::CLRA, mn::CLRB, mn::PULA, mn::PULB})) return 0;
  if (in(m, {mn::TAB})) return ACC_A;
  if (in(m, {mn::TBA, mn::ABX, mn::ABY})) return ACC_B;
  if (in(m, {mn::XGDX, mn::XGDY, mn::MUL, mn::IDIV, mn::FDIV, mn::ABA, mn::SBA, mn::CBA})) return ACC_D;
  if (in(m, {mn::JSR, mn::INX, mn::DEX, mn::INY, mn::DEY, mn::LDX, mn::LDY, mn::STX, mn::STY, mn::CPX, mn::CPY,
             mn::PSHX, mn::PSHY, mn::PULX, mn::PULY, mn::TSX, mn::TSY, mn::TXS, mn::TYS, mn::INS, mn::DES, mn::INC,
             mn::DEC, mn::CLR, mn::TST, mn::COM, mn::NEG, mn::ASL, mn::ASR, mn::LSR, mn::ROL, mn::ROR, mn::NOP, mn::RTS})) {
    return 0;
  }
  const char last = last_letter(m);
  if (last == 'A') return ACC_A;
  if (last == 'B') return ACC_B;
  return ACC_D;  // D forms and anything not listed
}

int flags_killed(const Insn& insn) {
  const Mnemonic& m = insn.mnemonic;
  if (in(m, {mn::ADDD, mn::SUBD, mn::CPD, mn::CPX, mn::CPY, mn::CMPA, mn::CMPB, mn::SUBA, mn::SUBB, mn::ADDA, mn::ADDB,
             mn::TSTA, mn::TSTB, mn::TST, mn::CLRA, mn::CLRB, mn::CLR, mn::ASLD, mn::LSRD, mn::ASLA, mn::ASLB, mn::LSRA,
             mn::LSRB, mn::ASRA, mn::ASRB, mn::NEGA, mn::NEGB, mn::NEG, mn::COMA, mn::COMB, mn::COM, mn::ABA, mn::SBA,
             mn::CBA, mn::ASL, mn::LSR, mn::ASR})) {
    return FLAGS_ALL;
  }
  if (in(m, {mn::LDD, mn::LDAA, mn::LDAB, mn::LDX, mn::LDY, mn::STD, mn::STAA, mn::STAB, mn::STX, mn::STY, mn::ANDA,
             mn::ANDB, mn::ORAA, mn::ORAB, mn::EORA, mn::EORB, mn::BITA, mn::BITB, mn::INCA, mn::INCB, mn::DECA,
             mn::DECB, mn::INC, mn::DEC, mn::TAB, mn::TBA})) {
    return FLAG_N | FLAG_Z | FLAG_V;
  }
  if (in(m, {mn::INX, mn::DEX, mn::INY, mn::DEY})) return FLAG_Z;
  if (in(m, {mn::IDIV, mn::FDIV})) return FLAG_Z | FLAG_V | FLAG_C;
  if (m == mn::MUL) return FLAG_C;
  return 0;
}

int flags_read(const Insn& insn) {
  const Mnemonic& m = insn.mnemonic;
  if (insn.mode == MODE_BRANCH) {
    if (in(m, {mn::BRA, mn::JMP})) return 0;
    if (in(m, {mn::BEQ, mn::BNE})) return FLAG_Z;
    if (in(m, {mn::BMI, mn::BPL})) return FLAG_N;
    if (in(m, {mn::BVS, mn::BVC})) return FLAG_V;
    if (in(m, {mn::BLO, mn::BHS, mn::BCS, mn::BCC})) return FLAG_C;
    if (in(m, {mn::BHI, mn::BLS})) return FLAG_C | FLAG_Z;
    if (in(m, {mn::BLT, mn::BGE})) return FLAG_N | FLAG_V;
    return FLAGS_ALL;
  }
  if (m.starts_with("AD") && m.contains('C')) return FLAG_C;  // ADCA, ADCB
  if (m.starts_with("SB") && m.contains('C')) return FLAG_C;  // SBCA, SBCB
  if (m.starts_with("RO")) return FLAG_C;                     // ROL, ROR
  return 0;
}

// Whether the instruction writes X (RX) or Y (RY). Anything naming the
// register that is not known to leave it counts as a write.
bool writes_register(const Insn& insn, int reg) {
  if (insn.mode == MODE_LABEL || insn.mode == MODE_BRANCH) return false;
  const Mnemonic& m = insn.mnemonic;
  if (reg == RX) {
    if (in(m, {mn::IDIV, mn::FDIV})) return true;
    if (in(m, {mn::STX, mn::CPX, mn::PSHX, mn::TXS})) return false;
    return m.contains('X');
  }
  if (in(m, {mn::STY, mn::CPY, mn::PSHY, mn::TYS})) return false;
  return m.contains('Y');
}

// Whether the instruction reads the register's value as data (not as an
// address): STX, CPX, XGDX, TXS, ABX, INX and the like.
bool reads_register_value(const Insn& insn, int reg) {
  const Mnemonic& m = insn.mnemonic;
  if (insn.mode == MODE_LABEL || insn.mode == MODE_BRANCH) return false;
  if (reg == RX) return in(m, {mn::STX, mn::CPX, mn::XGDX, mn::TXS, mn::ABX, mn::INX, mn::DEX, mn::IDIV, mn::FDIV});
  return in(m, {mn::STY, mn::CPY, mn::XGDY, mn::TYS, mn::ABY, mn::INY, mn::DEY});
}

bool writes_memory(const Insn& insn) {
  const Mnemonic& m = insn.mnemonic;
  if (insn.mode != MODE_MEMORY && insn.mode != MODE_FRAME && insn.mode != MODE_INDEXED_X &&
      insn.mode != MODE_INDEXED_Y) {
    return false;
  }
  return m.starts_with("ST") || in(m, {mn::INC, mn::DEC, mn::CLR, mn::ASL, mn::ASR, mn::LSR, mn::ROL, mn::ROR,
                                       mn::COM, mn::NEG});
}

int write_width(const Insn& insn) {
  return in(insn.mnemonic, {mn::STD, mn::STX, mn::STY}) ? 2 : 1;
}

// ---------------------------------------------------------------------------
// The list's labels.

// Where each label stands (`none`, the list's size, where the list does not
// define it) and how many branches name it.
struct Labels {
  LabelIndex index;
  std::size_t none;
  mutable std::vector<int> inside = {};  // by slot: branches of the loop looked at naming it
  std::size_t at(int label) const { return index.find(label, none); }
  int references(int label) const { return index.references_of(label); }
  std::size_t slot(int label) const { return static_cast<std::size_t>(label - index.lowest); }
};

Labels find_labels(const InsnList& list) { return Labels{LabelIndex(list), list.size()}; }

// Whether the accumulators in `acc` and the flags in `flags` are written
// before anything reads them on every path from `at`: both ways of a
// conditional branch are followed, a path that comes back to a place it has
// passed with the same needs reads nothing new, and the whole search stops
// (with "not dead") after a bounded number of records.
struct Liveness {
  const InsnList& list;
  const Labels& labels;
  int budget = LIVENESS_STEPS;
  std::vector<std::pair<std::size_t, int>> visited;  // place, needs (acc << 4 | flags)
};

bool dead_from(Liveness& l, std::size_t at, int acc, int flags) {
  while (true) {
    if (acc == 0 && flags == 0) return true;
    if (at >= l.list.size()) return true;  // the routine's end: nothing is handed on in them
    if (--l.budget < 0) return false;
    const Insn& insn = l.list[at];
    if (is_dead(insn) || insn.mode == MODE_LABEL) {
      const std::pair<std::size_t, int> place{at, acc << 4 | flags};
      if (std::find(l.visited.begin(), l.visited.end(), place) != l.visited.end()) return true;
      l.visited.push_back(place);
      ++at;
      continue;
    }
    if (insn.mode == MODE_RAW) return false;
    if (insn.mnemonic == mn::JSR) return true;  // arguments travel on the stack
    if (insn.mode == MODE_BRANCH) {
      if ((flags_read(insn) & flags) != 0) return false;
      const std::size_t target = l.labels.at(insn.offset);
      if (target == l.labels.none) return false;
      if (in(insn.mnemonic, {mn::BRA, mn::JMP})) {
        at = target;
        continue;
      }
      if (!dead_from(l, target, acc, flags)) return false;
      ++at;
      continue;
    }
    if ((accumulators_read(insn) & acc) != 0 || (flags_read(insn) & flags) != 0) return false;
    acc &= ~accumulators_written(insn);
    flags &= ~flags_killed(insn);
    ++at;
  }
}

bool dead_at(const InsnList& list, const Labels& labels, std::size_t at, int acc, int flags) {
  Liveness l{list, labels, LIVENESS_STEPS, {}};
  return dead_from(l, at, acc, flags);
}

// ---------------------------------------------------------------------------
// Element address computations:
//   LDD I | LDAB I; CLRA     the index (word or byte variable)
//   [ADDD #n | SUBD #n]      a constant added
//   [ASLD]                   scale 2
//   ADDD #NAME[+-k] | ADDD p,X | ADDD #l; STX BP; ADDD BP   the array's address
//   XGDX | XGDY

// A byte of memory by name (global) or by frame offset.
struct Variable {
  InsnMode mode = MODE_MEMORY;
  std::string name;  // MODE_MEMORY
  int offset = 0;    // byte offset from the name, or frame offset
  int width = 2;
  bool same(const Variable& other) const {
    return mode == other.mode && name == other.name && offset == other.offset &&
           width == other.width;
  }
};

bool is_name_start(char c) { return std::isalpha(static_cast<unsigned char>(c)) || c == '_'; }

// "NAME", "NAME+3", "NAME-2" into its name and offset.
bool split_name(const std::string& text, std::string& name, int& offset) {
  if (text.empty() || !is_name_start(text[0])) return false;
  const std::size_t sign = text.find_first_of("+-");
  name = text.substr(0, sign);
  offset = 0;
  if (sign == std::string::npos) return true;
  const std::string number = text.substr(sign + 1);
  if (number.empty() || number.find_first_not_of("0123456789") != std::string::npos) return false;
  offset = std::atoi(number.c_str()) * (text[sign] == '-' ? -1 : 1);
  return true;
}

bool numeric(const std::string& text, int& value) {
  if (text.empty() || text.size() > 6 || text.find_first_not_of("0123456789") != std::string::npos) {
    return false;
  }
  value = std::atoi(text.c_str());
  return true;
}

int signed16(int value) {
  value &= 0xFFFF;
  return value >= 0x8000 ? value - 0x10000 : value;
}

bool variable_of(const Insn& insn, int width, Variable& var);

// The compiler's own direct-page cells: never an index variable.
bool is_cell_name(const std::string& name) {
  // Two letters from A to D (BP among them), or R2 and two more: the cheap test first.
  const bool shaped = (name.size() == 2 && name[0] >= 'A' && name[0] <= 'D') ||
                      (name.size() == 4 && name[0] == 'R' && name[1] == '2');
  if (!shaped) return false;
  static const char* const CELLS[] = {"AX", "AH", "AL", "BX", "BH", "BL", "CX", "CH", "CL", "DX",
                                      "DH", "DL", "BP", "R2AH", "R2CH", "R2EH"};
  for (const char* cell : CELLS) {
    if (name == cell) return true;
  }
  return false;
}

// A plain scalar variable read by `insn`: a global by its name alone (an
// element at a constant index is written NAME+k), or a frame slot.
bool index_variable(const Insn& insn, int width, Variable& var) {
  if (insn.mode == MODE_MEMORY && (insn.operand.find_first_of("+-") != std::string::npos ||
                                   is_cell_name(insn.operand))) {
    return false;
  }
  return variable_of(insn, width, var);
}

bool variable_of(const Insn& insn, int width, Variable& var) {
  var.width = width;
  if (insn.mode == MODE_FRAME) {
    var.mode = MODE_FRAME;
    var.offset = insn.offset;
    return true;
  }
  if (insn.mode != MODE_MEMORY) return false;
  var.mode = MODE_MEMORY;
  return split_name(insn.operand, var.name, var.offset);
}

// Whether a write by `insn` touches a byte of `var` (a write at a numeric
// address may be a global's own bytes).
bool writes_variable(const Insn& insn, const Variable& var) {
  if (!writes_memory(insn) || insn.mode != var.mode) return false;
  int start = insn.offset;
  if (insn.mode == MODE_MEMORY) {
    std::string name;
    if (!insn.operand.empty() && std::isdigit(static_cast<unsigned char>(insn.operand[0]))) {
      return may_be_global_address(insn.operand);
    }
    if (!split_name(insn.operand, name, start) || name != var.name) return false;
  }
  const int end = start + write_width(insn);
  return start < var.offset + var.width && var.offset < end;
}

struct Computation {
  std::size_t first = 0, last = 0;  // its records; `last` is the XGDX / XGDY
  int reg = RX;                     // the register it sets
  Variable index;
  int scale = 1;
  std::vector<Insn> index_code;  // the index into D
  std::vector<Insn> base_code;   // the array's address added to D
  std::string base_key;          // which array
  Variable base_slot;            // an array parameter's slot (base_code reads it)
  bool base_in_frame = false;
  int delta = 0;                 // the constant part of the address, in bytes
  bool kept = false;             // set up by this pass for a loop inside: never replaced
};

bool is_immediate(const Insn& insn, const Mnemonic& mnemonic) {
  return insn.mnemonic == mnemonic && insn.mode == MODE_IMMEDIATE;
}

std::size_t match_index(const InsnList& list, std::size_t at, Computation& c) {
  const Insn& load = list[at];
  if (load.mnemonic == mn::LDD && index_variable(load, 2, c.index)) {
    c.index_code = {load};
    return at + 1;
  }
  if (load.mnemonic == mn::LDAB && at + 1 < list.size() && list[at + 1].mnemonic == mn::CLRA &&
      index_variable(load, 1, c.index)) {
    c.index_code = {load, list[at + 1]};
    return at + 2;
  }
  return 0;
}

std::size_t match_base(const InsnList& list, std::size_t at, Computation& c) {
  if (at >= list.size() || list[at].mnemonic != mn::ADDD) return 0;
  const Insn& add = list[at];
  int offset = 0;
  std::string name;
  if (add.mode == MODE_IMMEDIATE && split_name(add.operand, name, offset)) {
    Insn base = add;
    base.operand = name;
    c.base_code = {base};
    c.base_key = "G" + name;
    c.delta += offset;
    return at + 1;
  }
  if (add.mode == MODE_FRAME) {
    c.base_code = {add};
    c.base_key = "P" + std::to_string(add.offset);
    c.base_in_frame = true;
    variable_of(add, 2, c.base_slot);
    return at + 1;
  }
  if (add.mode == MODE_FRAME_IMMEDIATE && at + 2 < list.size() && list[at + 1].mnemonic == mn::STX &&
      list[at + 1].operand == "BP" && list[at + 2].mnemonic == mn::ADDD &&
      list[at + 2].mode == MODE_MEMORY && list[at + 2].operand == "BP") {
    c.base_code = {add, list[at + 1], list[at + 2]};
    c.base_key = "L" + std::to_string(add.offset);
    return at + 3;
  }
  return 0;
}

// Whether an XGDX / XGDY follows closely enough for a computation to start
// at `at` (the cheap test before the whole match).
bool may_start_computation(const InsnList& list, std::size_t at) {
  static constexpr Mnemonic LDD{"LDD"}, LDAB{"LDAB"}, XGDX{"XGDX"}, XGDY{"XGDY"};
  const Mnemonic& first = list[at].mnemonic;
  if (first != LDD && first != LDAB) return false;
  constexpr std::size_t LONGEST = 8;  // records of the longest computation
  for (std::size_t i = at + 1; i < list.size() && i <= at + LONGEST; ++i) {
    const Mnemonic& m = list[i].mnemonic;
    if (m == XGDX || m == XGDY) return true;
    if (list[i].mode == MODE_LABEL || list[i].mode == MODE_BRANCH) return false;
  }
  return false;
}

// The computation starting at `at` (where may_start_computation holds).
bool match_computation(const InsnList& list, std::size_t at, Computation& c) {
  std::size_t next = match_index(list, at, c);
  if (next == 0 || next >= list.size()) return false;
  int constant = 0;
  const Insn& add = list[next];
  if ((is_immediate(add, mn::ADDD) || is_immediate(add, mn::SUBD)) && numeric(add.operand, constant)) {
    if (add.mnemonic == mn::SUBD) constant = -constant;
    ++next;
  }
  if (next < list.size() && list[next].mnemonic == mn::ASLD) {
    c.scale = 2;
    ++next;
  }
  c.delta = signed16(constant * c.scale);
  next = match_base(list, next, c);
  if (next == 0 || next >= list.size()) return false;
  c.delta = signed16(c.delta);
  const Mnemonic& exchange = list[next].mnemonic;
  if (exchange != mn::XGDX && exchange != mn::XGDY) return false;
  c.reg = exchange == mn::XGDX ? RX : RY;
  c.kept = list[next].serial == ADDED_HERE;
  c.first = at;
  c.last = next;
  return true;
}

bool same_group(const Computation& a, const Computation& b) {
  return a.index.same(b.index) && a.scale == b.scale && a.base_key == b.base_key;
}

// The computations of the list, each matched when a loop first asks for the
// record it starts at (the loops rewritten in a round do not overlap, so
// what is matched stays true for the round).
struct Computations {
  static constexpr int NOT_MATCHED = -2;
  const InsnList& list;
  mutable std::vector<Computation> found;
  mutable std::vector<int> at;  // NOT_MATCHED, -1 (none) or an index into found
  // The computation starting at `i` if it ends by `end`, else -1.
  int inside(std::size_t i, std::size_t end) const {
    if (at[i] == NOT_MATCHED) {
      at[i] = -1;
      if (may_start_computation(list, i)) {
        Computation c;
        if (match_computation(list, i, c)) {
          at[i] = static_cast<int>(found.size());
          found.push_back(std::move(c));
        }
      }
    }
    const int id = at[i];
    return id >= 0 && found[static_cast<std::size_t>(id)].last <= end ? id : -1;
  }
};

// ---------------------------------------------------------------------------
// The rewrite of one loop for one register and one array.

struct Insertion {
  std::size_t at = 0;  // before this record
  std::vector<Insn> code;
  bool address = false;  // R := the address (made when the plan is finished)
  bool keep_d = false;   // with D saved around it
  bool wrap = false;     // the step of a byte index after its INC (made then too)
};

struct Plan {
  std::vector<std::size_t> removed;                  // records dropped
  std::vector<std::pair<std::size_t, int>> uses;     // record, offset added (and moved to R)
  std::vector<Insertion> insertions;
  int recomputes = 0;  // addresses computed again inside the loop
};

struct Loop {
  std::size_t head = 0, end = 0;  // [head, end]: the head label to the branch back
  int head_label = 0;
};

Insn make(const char* mnemonic, InsnMode mode = MODE_INHERENT) {
  Insn insn;
  insn.mnemonic = mnemonic;
  insn.mode = mode;
  insn.serial = ADDED_HERE;
  return insn;
}

// R := I * scale + base + delta, keeping D where it is still needed.
std::vector<Insn> address_code(const Computation& group, int delta, int reg, bool keep_d) {
  std::vector<Insn> code;
  if (keep_d) {
    code.push_back(make("PSHB"));
    code.push_back(make("PSHA"));
  }
  code.insert(code.end(), group.index_code.begin(), group.index_code.end());
  if (group.scale == 2) code.push_back(make("ASLD"));
  std::vector<Insn> base = group.base_code;
  for (Insn& insn : code) insn.serial = ADDED_HERE;
  for (Insn& insn : base) insn.serial = ADDED_HERE;
  if (group.base_key[0] == 'G' && delta != 0) {
    base[0].operand += (delta > 0 ? "+" : "-") + std::to_string(std::abs(delta));
    delta = 0;
  }
  code.insert(code.end(), base.begin(), base.end());
  if (delta != 0) {
    Insn add = make("ADDD", MODE_IMMEDIATE);
    add.operand = std::to_string(delta & 0xFFFF);
    code.push_back(add);
  }
  code.push_back(make(reg == RX ? "XGDX" : "XGDY"));
  if (keep_d) {
    code.push_back(make("PULA"));
    code.push_back(make("PULB"));
  }
  return code;
}

// The state of the scan over a loop: what each index register holds.
// T_INVARIANT: R holds the address of the index's present value (no use of
// it seen yet); T_COMPUTED: an address of the group (R's, or the other
// register's that moves to R); T_ELEMENT: another element's address; T_PORT:
// any other address; T_UNKNOWN: not followed (after a label or a call).
// T_STALE: computed from a value the index no longer has; T_MIXED: paths
// that join bring different contents.
enum TokenKind { T_INVARIANT, T_COMPUTED, T_ELEMENT, T_PORT, T_UNKNOWN, T_STALE, T_MIXED };
struct Token {
  TokenKind kind = T_UNKNOWN;
  int computation = -1;  // T_COMPUTED: which one of the group
};

// What the branches to a label bring, while all of them lie before it.
struct Join {
  int seen = 0;
  Token token[2];
};

bool same_token(const Token& a, const Token& b) {
  return a.kind == b.kind && a.computation == b.computation;
}

void merge_into(Token* into, const Token* from) {
  for (int r = 0; r < 2; ++r) {
    if (!same_token(into[r], from[r])) into[r] = Token{T_MIXED, -1};
  }
}

struct Scan {
  const InsnList& list;
  const Labels& labels;
  const Loop& loop;
  int reg;
  const Computations& all;
  const Computation& group;
  Plan plan;
  Token token[2];
  std::vector<Token> stack[2];
  const bool* only_elements;  // by register: the loop sets it only to elements' addresses
  std::vector<int> chosen;  // computations of the group that are replaced
  int lowest = 0;           // the smallest delta among them
  std::unordered_map<int, Join> joins = {};
  bool reachable = true;  // the record is reached by falling through
};

bool invariant_value(const Scan& s) {
  const Token& t = s.token[s.reg];
  return t.kind == T_INVARIANT || t.kind == T_COMPUTED;
}

// After a change of I: R is the new I's address again; an address computed
// from the old I may no longer be used.
void after_change(Scan& s) {
  for (int r = 0; r < 2; ++r) {
    if (s.token[r].kind == T_COMPUTED) s.token[r] = Token{T_STALE, -1};
  }
  s.token[s.reg] = Token{T_INVARIANT, -1};
}

bool insert_recompute(Scan& s, std::size_t at) {
  if (!dead_at(s.list, s.labels, at, 0, FLAGS_ALL)) return false;
  const bool keep_d = !dead_at(s.list, s.labels, at, ACC_D, 0);
  s.plan.insertions.push_back({at, {}, true, keep_d});
  ++s.plan.recomputes;
  return true;
}

bool insert_step(Scan& s, std::size_t at, int step) {
  const int bytes = signed16(step * s.group.scale);
  const int most = s.reg == RX ? 4 : 3;
  if (bytes == 0) return true;
  if (std::abs(bytes) > most) return insert_recompute(s, at);
  if (!dead_at(s.list, s.labels, at, 0, FLAG_Z)) return false;
  const char* one = bytes > 0 ? (s.reg == RX ? "INX" : "INY") : (s.reg == RX ? "DEX" : "DEY");
  s.plan.insertions.push_back({at, std::vector<Insn>(std::abs(bytes), make(one)), false, false});
  return true;
}

// INC of a byte index I: R steps by the scale, and goes back to the array's
// start where I wraps to 0, which INC tells by Z.
bool byte_increment(Scan& s, std::size_t at) {
  const Insn& insn = s.list[at];
  Variable place;
  if (s.group.index.width != 1 || insn.mnemonic != mn::INC || s.group.base_key[0] != 'G' ||
      !variable_of(insn, 1, place) || !place.same(s.group.index) ||
      !dead_at(s.list, s.labels, at + 1, 0, FLAGS_ALL)) {
    return false;
  }
  Insertion step{at + 1, {}, false, false, true};
  s.plan.insertions.push_back(step);
  return true;
}

//   BNE Ln; LDX #A+lowest-scale; Ln: INX (INX)
std::vector<Insn> wrap_code(const Computation& group, int lowest, int reg) {
  const int after = take_list_labels(1);
  Insn branch = make("BNE", MODE_BRANCH);
  branch.offset = after;
  Insn load = make(reg == RX ? "LDX" : "LDY", MODE_IMMEDIATE);
  const int delta = lowest - group.scale;
  load.operand = group.base_code[0].operand;
  if (delta != 0) load.operand += (delta > 0 ? "+" : "-") + std::to_string(std::abs(delta));
  Insn label = make("", MODE_LABEL);
  label.label = after;
  std::vector<Insn> code = {branch, load, label};
  for (int i = 0; i < group.scale; ++i) code.push_back(make(reg == RX ? "INX" : "INY"));
  return code;
}

// A change of I at `at`: the word increment, I := I +- n, or any other
// write. Returns the last record of it, or 0 when the loop is given up.
std::size_t change_of_index(Scan& s, std::size_t at) {
  if (!s.stack[s.reg].empty() || !s.stack[1 - s.reg].empty() || !invariant_value(s)) return 0;
  const InsnList& list = s.list;
  const Variable& var = s.group.index;
  if (byte_increment(s, at)) {
    after_change(s);
    return at;
  }
  if (var.width == 2 && at + 3 <= s.loop.end && list[at].mnemonic == mn::INC &&
      list[at + 1].mnemonic == mn::BNE && list[at + 2].mnemonic == mn::INC &&
      list[at + 3].mode == MODE_LABEL && list[at + 1].offset == list[at + 3].label &&
      s.labels.references(list[at + 3].label) == 1) {
    Variable low = var, high = var;
    low.offset += 1;
    low.width = high.width = 1;
    if (writes_variable(list[at], low) && !writes_variable(list[at], high) &&
        writes_variable(list[at + 2], high) && !writes_variable(list[at + 2], low)) {
      if (!insert_step(s, at + 4, 1)) return 0;
      after_change(s);
      return at + 3;
    }
  }
  if (var.width == 2 && at >= s.loop.head + 2 && list[at].mnemonic == mn::STD) {
    const Insn& load = list[at - 2];
    const Insn& add = list[at - 1];
    Variable loaded, stored;
    int step = 0;
    if (load.mnemonic == mn::LDD && variable_of(load, 2, loaded) && loaded.same(var) &&
        variable_of(list[at], 2, stored) && stored.same(var) &&
        (is_immediate(add, mn::ADDD) || is_immediate(add, mn::SUBD)) && numeric(add.operand, step)) {
      if (!insert_step(s, at + 1, add.mnemonic == mn::SUBD ? -step : step)) return 0;
      after_change(s);
      return at;
    }
  }
  if (!insert_recompute(s, at + 1)) return 0;
  after_change(s);
  return at;
}

// A call and the dropping of its arguments; R is recomputed after them.
std::size_t call_of(Scan& s, std::size_t at) {
  if (!s.stack[RX].empty() || !s.stack[RY].empty()) return 0;
  std::size_t next = at + 1;
  const InsnList& list = s.list;
  while (next <= s.loop.end && list[next].mnemonic == mn::INS) ++next;
  if (next + 4 <= s.loop.end && list[next].mnemonic == mn::TSY && list[next + 1].mnemonic == mn::XGDY &&
      list[next + 2].mnemonic == mn::ADDD && list[next + 3].mnemonic == mn::XGDY &&
      list[next + 4].mnemonic == mn::TYS) {
    next += 5;
  }
  s.token[RY] = Token{T_UNKNOWN, -1};
  if (s.token[RX].kind == T_COMPUTED) s.token[RX] = Token{T_STALE, -1};
  if (!insert_recompute(s, next)) return 0;
  after_change(s);
  return next - 1;
}

bool use_of(Scan& s, std::size_t at, int reg) {
  const Token& t = s.token[reg];
  if (t.kind == T_COMPUTED) {
    if (!invariant_value(s)) return false;
    s.plan.uses.push_back({at, t.computation});
    return true;
  }
  if (t.kind == T_INVARIANT || t.kind == T_STALE || t.kind == T_MIXED) return false;
  if (!writes_memory(s.list[at]) || t.kind == T_ELEMENT) return true;
  return t.kind == T_UNKNOWN && s.only_elements[reg];
}

// One computation of the loop.
bool computation_of(Scan& s, int id) {
  const Computation& c = s.all.found[static_cast<std::size_t>(id)];
  if (same_group(c, s.group) && !c.kept) {
    if (c.reg == s.reg && !invariant_value(s)) return false;
    s.token[c.reg] = Token{T_COMPUTED, id};
    s.chosen.push_back(id);
    return true;
  }
  if (c.reg == s.reg && s.stack[s.reg].empty()) return false;
  s.token[c.reg] = Token{T_ELEMENT, -1};
  return true;
}

bool other_record(Scan& s, std::size_t at) {
  const Insn& insn = s.list[at];
  if (insn.mode == MODE_RAW) return false;
  if (s.group.base_in_frame && writes_variable(insn, s.group.base_slot)) return false;
  for (int r = 0; r < 2; ++r) {
    const Mnemonic& m = insn.mnemonic;
    const bool push = m == (r == RX ? mn::PSHX : mn::PSHY);
    const bool pull = m == (r == RX ? mn::PULX : mn::PULY);
    if (push) {
      s.stack[r].push_back(s.token[r]);
      continue;
    }
    if (pull) {
      if (s.stack[r].empty()) return false;
      s.token[r] = s.stack[r].back();
      s.stack[r].pop_back();
      continue;
    }
    if (reads_register_value(insn, r) && (s.token[r].kind == T_COMPUTED ||
                                          (r == s.reg && s.token[r].kind == T_INVARIANT))) {
      return false;
    }
    if (writes_register(insn, r)) {
      if (r == s.reg && s.stack[r].empty()) return false;
      s.token[r] = Token{T_PORT, -1};
    }
  }
  if (insn.mode == MODE_INDEXED_X) return use_of(s, at, RX);
  if (insn.mode == MODE_INDEXED_Y) return use_of(s, at, RY);
  return true;
}

// A branch forward inside the loop brings the present contents to its label.
void branch_from(Scan& s, std::size_t at) {
  const Insn& branch = s.list[at];
  const std::size_t target = s.labels.at(branch.offset);
  if (target != s.labels.none && target > at && target <= s.loop.end) {
    Join& join = s.joins[branch.offset];
    if (join.seen++ == 0) {
      join.token[0] = s.token[0];
      join.token[1] = s.token[1];
    } else {
      merge_into(join.token, s.token);
    }
  }
  if (in(branch.mnemonic, {mn::BRA, mn::JMP})) s.reachable = false;
}

// A label: where every branch to it lies before it (the labels inside a
// statement), the contents of all paths into it; else (a loop's head or
// condition, reached from further on or from outside) R holds the address
// and nothing else is known, since no selected statement leaves an address
// for the next one.
void join_at(Scan& s, int label) {
  const int references = s.labels.references(label);
  auto join = s.joins.find(label);
  const int seen = join == s.joins.end() ? 0 : join->second.seen;
  if (seen == references && (seen > 0 || s.reachable)) {
    if (seen > 0 && s.reachable) merge_into(s.token, join->second.token);
    if (seen > 0 && !s.reachable) {
      s.token[0] = join->second.token[0];
      s.token[1] = join->second.token[1];
    }
  } else {
    s.token[s.reg] = Token{T_INVARIANT, -1};
    s.token[1 - s.reg] = Token{T_UNKNOWN, -1};
  }
  if (s.token[s.reg].kind == T_MIXED) s.token[s.reg] = Token{T_INVARIANT, -1};
  s.reachable = true;
}

bool scan_loop(Scan& s) {
  s.token[s.reg] = Token{T_INVARIANT, -1};
  s.token[1 - s.reg] = Token{T_UNKNOWN, -1};
  for (std::size_t at = s.loop.head; at <= s.loop.end; ++at) {
    const Insn& insn = s.list[at];
    if (insn.mode == MODE_LABEL) {
      if (!s.stack[RX].empty() || !s.stack[RY].empty()) return false;
      join_at(s, insn.label);
      continue;
    }
    if (insn.mode == MODE_BRANCH) {
      branch_from(s, at);
      continue;
    }
    if (is_dead(insn)) continue;
    const int id = s.all.inside(at, s.loop.end);
    if (id >= 0) {
      if (!computation_of(s, id)) return false;
      at = s.all.found[static_cast<std::size_t>(id)].last;
      continue;
    }
    if (writes_variable(insn, s.group.index)) {
      at = change_of_index(s, at);
      if (at == 0) return false;
      continue;
    }
    if (insn.mnemonic == mn::JSR) {
      at = call_of(s, at);
      if (at == 0) return false;
      continue;
    }
    if (!other_record(s, at)) return false;
  }
  return s.stack[RX].empty() && s.stack[RY].empty() && invariant_value(s);
}

// Where the loop is entered: before its head, or before the jump to its
// condition right in front of it (the loop's own branches counted in `inside`).
// False when another path enters it.
bool entry_from_outside(const InsnList& list, const Labels& labels, const Loop& loop,
                        std::size_t& at) {
  int entries = 0;
  at = loop.head;
  for (std::size_t i = loop.head; i <= loop.end; ++i) {
    if (list[i].mode != MODE_LABEL) continue;
    const int label = list[i].label;
    const int outside = labels.references(label) - labels.inside[labels.slot(label)];
    if (outside == 0) continue;
    const Insn& before = loop.head > 0 ? list[loop.head - 1] : list[loop.head];
    if (outside != 1 || loop.head == 0 || before.mnemonic != mn::BRA || before.offset != list[i].label ||
        entries != 0) {
      return false;
    }
    ++entries;
    at = loop.head - 1;
  }
  return true;
}

// Counts the loop's branches by the label they name (`add` 1), or sets the
// counts back to zero (`add` 0) for the next loop.
void count_inside(const InsnList& list, const Labels& labels, const Loop& loop, int add) {
  for (std::size_t i = loop.head; i <= loop.end; ++i) {
    const Insn& insn = list[i];
    if (insn.mode != MODE_BRANCH || !labels.index.has(insn.offset)) continue;
    int& count = labels.inside[labels.slot(insn.offset)];
    count = add == 0 ? 0 : count + add;
  }
}

bool entry_point(const InsnList& list, const Labels& labels, const Loop& loop, std::size_t& at) {
  if (labels.inside.empty()) labels.inside.assign(labels.index.at.size(), 0);
  count_inside(list, labels, loop, 1);
  const bool entered = entry_from_outside(list, labels, loop, at);
  count_inside(list, labels, loop, 0);
  return entered;
}

bool finish_plan(Scan& s, std::size_t entry) {
  if (s.chosen.empty() || static_cast<int>(s.chosen.size()) <= s.plan.recomputes) return false;
  s.lowest = s.all.found[static_cast<std::size_t>(s.chosen[0])].delta;
  for (int id : s.chosen) s.lowest = std::min(s.lowest, s.all.found[static_cast<std::size_t>(id)].delta);
  for (auto& use : s.plan.uses) {
    const int shift = s.all.found[static_cast<std::size_t>(use.second)].delta - s.lowest;
    const int offset = s.list[use.first].offset + shift;
    if (offset < 0 || offset > LONGEST_OFFSET) return false;
    use.second = shift;
  }
  if (!dead_at(s.list, s.labels, entry, 0, FLAGS_ALL)) return false;
  const bool keep_d = !dead_at(s.list, s.labels, entry, ACC_D, 0);
  s.plan.insertions.push_back({entry, {}, true, keep_d});
  for (Insertion& insertion : s.plan.insertions) {
    if (insertion.address) insertion.code = address_code(s.group, s.lowest, s.reg, insertion.keep_d);
    if (insertion.wrap) insertion.code = wrap_code(s.group, s.lowest, s.reg);
  }
  for (int id : s.chosen) {
    const Computation& c = s.all.found[static_cast<std::size_t>(id)];
    for (std::size_t i = c.first; i <= c.last; ++i) s.plan.removed.push_back(i);
  }
  return true;
}

void apply_plan(InsnList& list, const Plan& plan, int reg, std::vector<Insertion>& pending) {
  for (const auto& use : plan.uses) {
    list[use.first].mode = indexed_mode(reg);
    list[use.first].offset += use.second;
  }
  for (std::size_t at : plan.removed) {
    list[at] = Insn{};
    list[at].mode = MODE_RAW;
  }
  pending.insert(pending.end(), plan.insertions.begin(), plan.insertions.end());
}

// Whether every write of the register in the loop is an element's address, a
// step of one, a restoring PULX / PULY (or lies between PSHX and PULX), or a
// call's: then a store through it whose address is not followed back is an
// element's.
bool sets_only_elements(const InsnList& list, const Loop& loop, const Computations& all, int reg) {
  int depth = 0;
  bool after_call = false;  // the records that drop a call's arguments
  for (std::size_t at = loop.head; at <= loop.end; ++at) {
    const Insn& insn = list[at];
    const int id = all.inside(at, loop.end);
    if (id >= 0) {
      at = all.found[static_cast<std::size_t>(id)].last;
      continue;
    }
    const Mnemonic& m = insn.mnemonic;
    if (insn.mode == MODE_LABEL || insn.mode == MODE_BRANCH || is_dead(insn)) continue;
    if (m == mn::JSR) {
      after_call = true;
      continue;
    }
    if (m == (reg == RX ? mn::PSHX : mn::PSHY)) ++depth;
    if (m == (reg == RX ? mn::PULX : mn::PULY)) --depth;
    const bool drop = after_call && in(m, {mn::TSY, mn::XGDY, mn::ADDD, mn::TYS, mn::INS});
    after_call = drop;
    if (drop || depth > 0 || !writes_register(insn, reg)) continue;
    if (!in(m, {mn::INX, mn::DEX, mn::INY, mn::DEY, mn::PULX, mn::PULY})) return false;
  }
  return true;
}

// The arrays of the loop's computations, the most used first.
std::vector<int> groups_of(const Computations& all, const Loop& loop) {
  std::vector<int> first;
  std::vector<int> count;
  for (std::size_t at = loop.head; at <= loop.end; ++at) {
    const int id = all.inside(at, loop.end);
    if (id < 0) continue;
    const Computation& c = all.found[static_cast<std::size_t>(id)];
    if (c.kept) continue;
    std::size_t g = 0;
    while (g < first.size() && !same_group(all.found[static_cast<std::size_t>(first[g])], c)) ++g;
    if (g == first.size()) {
      first.push_back(id);
      count.push_back(0);
    }
    ++count[g];
  }
  std::vector<std::size_t> order(first.size());
  for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
  std::stable_sort(order.begin(), order.end(),
                   [&](std::size_t a, std::size_t b) { return count[a] > count[b]; });
  std::vector<int> groups;
  for (std::size_t g : order) groups.push_back(first[g]);
  return groups;
}

// Rewrites the loop with the first register of `registers` (X, Y) and array
// that it can hold; returns the register taken, or -1.
int rewrite_loop(InsnList& list, const Labels& labels, const Computations& all, const Loop& loop,
                 const bool* registers, std::vector<Insertion>& pending) {
  std::size_t entry = 0;
  if (!entry_point(list, labels, loop, entry)) return -1;
  for (std::size_t i = loop.head; i <= loop.end; ++i) {
    if (list[i].mode == MODE_RAW && !is_dead(list[i])) return -1;
  }
  const std::vector<int> groups = groups_of(all, loop);
  if (groups.empty()) return -1;
  bool only_elements[2];
  for (int reg : {RX, RY}) only_elements[reg] = sets_only_elements(list, loop, all, reg);
  for (int reg : {RX, RY}) {
    if (!registers[reg]) continue;
    for (std::size_t g = 0; g < groups.size() && g < static_cast<std::size_t>(GROUPS_TRIED); ++g) {
      Scan scan{list, labels, loop, reg, all, all.found[static_cast<std::size_t>(groups[g])],
                Plan{}, {}, {}, only_elements, {}, 0};
      if (!scan_loop(scan) || !finish_plan(scan, entry)) continue;
      apply_plan(list, scan.plan, reg, pending);
      return reg;
    }
  }
  return -1;
}

// The loops: each label that a later branch returns to, up to the last such
// branch; the smallest first.
std::vector<Loop> find_loops(const InsnList& list, const Labels& labels) {
  std::vector<Loop> loops;
  std::vector<int> loop_of(labels.index.at.size(), -1);  // by label slot: its loop in `loops`
  for (std::size_t i = 0; i < list.size(); ++i) {
    if (list[i].mode != MODE_BRANCH) continue;
    const int label = list[i].offset;
    const std::size_t target = labels.at(label);
    if (target == labels.none || target > i) continue;
    int& id = loop_of[labels.slot(label)];
    if (id < 0) {
      id = static_cast<int>(loops.size());
      loops.push_back(Loop{target, i, label});
    }
    loops[static_cast<std::size_t>(id)].end = i;  // in order: the last branch back is the furthest
  }
  std::sort(loops.begin(), loops.end(), [](const Loop& a, const Loop& b) {
    return a.end - a.head != b.end - b.head ? a.end - a.head < b.end - b.head : a.head < b.head;
  });
  return loops;
}

void insert_pending(InsnList& list, std::vector<Insertion>& pending) {
  if (pending.empty()) return;  // every rewrite inserts: nothing was removed either
  std::stable_sort(pending.begin(), pending.end(),
                   [](const Insertion& a, const Insertion& b) { return a.at < b.at; });
  InsnList rebuilt;
  rebuilt.reserve(list.size() + pending.size() * 4);
  std::size_t next = 0;
  for (std::size_t i = 0; i <= list.size(); ++i) {
    for (; next < pending.size() && pending[next].at == i; ++next) {
      rebuilt.insert(rebuilt.end(), pending[next].code.begin(), pending[next].code.end());
    }
    if (i < list.size() && !is_dead(list[i])) rebuilt.push_back(std::move(list[i]));
  }
  list.swap(rebuilt);
  pending.clear();
}

}  // namespace

// Whether an XGDX / XGDY stands in [from, to): where none does, no element
// address is computed, and the loop (or the list) is not looked at further.
bool any_exchange(const InsnList& list, std::size_t from, std::size_t to) {
  for (std::size_t i = from; i < to; ++i) {
    const Mnemonic& m = list[i].mnemonic;
    if (m == mn::XGDX || m == mn::XGDY) return true;
  }
  return false;
}

void reduce_loop_addresses(InsnList& list, bool main_program) {
  // By head label: the registers a loop may still take (a loop of the main
  // program that took one may take the other in a later round).
  std::unordered_map<int, std::pair<bool, bool>> left;
  for (int round = 0; round < ROUNDS; ++round) {
    if (!any_exchange(list, 0, list.size())) return;
    const Labels labels = find_labels(list);
    std::vector<Loop> loops = find_loops(list, labels);
    if (loops.empty()) return;
    const Computations all{list, {}, std::vector<int>(list.size(), Computations::NOT_MATCHED)};
    std::vector<char> taken(list.size(), 0);  // records of loops rewritten in this round
    std::vector<Insertion> pending;
    bool again = false;
    for (const Loop& loop : loops) {
      auto state = left.emplace(loop.head_label, std::make_pair(main_program, true)).first;
      bool registers[2] = {state->second.first, state->second.second};
      if (!registers[RX] && !registers[RY]) continue;
      const auto from = taken.begin() + static_cast<long>(loop.head > 0 ? loop.head - 1 : 0);
      const auto to = taken.begin() + static_cast<long>(loop.end) + 1;
      if (std::find(from, to, 1) != to) {
        again = true;
        continue;
      }
      const bool computes = any_exchange(list, loop.head, loop.end + 1);
      const int reg = computes ? rewrite_loop(list, labels, all, loop, registers, pending) : -1;
      state->second = std::make_pair(false, false);
      if (reg < 0) continue;
      if (main_program) state->second = std::make_pair(reg == RY, reg == RX);
      std::fill(from, to, 1);
      again = true;
    }
    insert_pending(list, pending);
    if (!again) return;
  }
}

}  // namespace tav
