// Operands, variable places, spill cells and widenings of the -O2 selector.
#include "backend/operands.h"

#include <cstring>

#include "backend/insn.h"
#include "codegen/cases.h"
#include "codegen/generate.h"
#include "codegen/registers.h"

namespace tav {

namespace {

// The direct-page cells the selector spills into: free between calls, since a
// called routine keeps only BX. They are named through the register naming,
// so that interrupt routines know to save them.
constexpr int SPILL_CELLS[] = {REG_CX, REG_CX + 2, REG_CX + 4, REG_CX + 6, REG_DX, REG_AX};
constexpr int SPILL_COUNT = sizeof SPILL_CELLS / sizeof *SPILL_CELLS;
// Index of the next free entry in SPILL_CELLS. Cells are taken in table order and given back from
// the end, so the count alone tells which ones are busy.
int spills_in_use = 0;

bool is_one_byte_parameter(SymbolIndex symbol) {
  return symbol_entry(symbol).is_parameter && size_class(symbol_type(symbol)) != 4;
}

}  // namespace

// Leaves the selection by exception. The throw does not undo spills_in_use; reset_spill_cells sets
// it back to 0.
void give_up() { throw SelectionGiveUp{}; }

void reset_spill_cells() { spills_in_use = 0; }

void add_byte_operand(Mnemonic mnemonic, const Operand& operand) {
  switch (operand.kind) {
    case Operand::IMMEDIATE: add_immediate(mnemonic, operand.value & 0xFF); return;
    case Operand::MEMORY: add_memory(mnemonic, operand.text); return;
    case Operand::FRAME: add_frame(mnemonic, operand.offset); return;
  }
}

// The high byte lies at the lower address, so `half` doubles as the address offset. The immediate
// 0x1234 gives 0x12 for half 0 and 0x34 for half 1.
void add_operand(Mnemonic mnemonic, const Operand& operand, int half) {
  switch (operand.kind) {
    case Operand::IMMEDIATE:
      add_immediate(mnemonic, half ? (operand.value & 0xFF) : ((operand.value >> 8) & 0xFF));
      return;
    case Operand::MEMORY:
      add_memory(mnemonic, half ? operand.text + "+1" : operand.text);
      return;
    case Operand::FRAME: add_frame(mnemonic, operand.offset + half); return;
  }
}

bool variable_operand(const ExprNode* node, Operand& operand) {
  if (node == nullptr || node->op != OP_VAR) return false;
  if (node->left == nullptr || node->left->op != OP_EMPTY) return false;
  SymbolIndex symbol = static_cast<SymbolIndex>(node->value);
  TypeCode type = symbol_type(symbol);
  if (type == 0 || (type & TY_ARRAY) || vsc(type) == 5 || vsc(type) == 0) return false;
  if (type & TY_ROUTINE) {
    // A routine's name stands for its result slot, which is in the current frame only while that
    // same routine is being compiled.
    if (symbol != routine_being_compiled) return false;
    operand.kind = Operand::FRAME;
    operand.offset = symbol_entry(symbol).frame_offset;
    return true;
  }
  if (!(type & TY_LOCAL)) {
    operand.kind = Operand::MEMORY;
    operand.text = label_name(symbol);
    return true;
  }
  check_frame_access(symbol);
  operand.kind = Operand::FRAME;
  // A one-byte parameter is read one byte above its frame offset, where the low byte of a word
  // would lie.
  operand.offset = symbol_entry(symbol).frame_offset + (is_one_byte_parameter(symbol) ? 1 : 0);
  return true;
}

// A constant's value widened to size class `size`, as the generator's
// widening would leave it in a register.
static int constant_value(const ExprNode* node, int size) {
  int value = node->value & 0xFFFF;
  if (node->op == OP_BYTECONST) value &= 0xFF;
  if (node->boolean_constant && size > 1) value &= 1;
  return size == 4 ? value : (value & 0xFF);
}

bool direct_operand(const ExprNode* node, int size, Operand& operand) {
  if (is_constant(node)) {
    int from = vsc(constant_type(node));
    if (from > size) return false;
    operand.kind = Operand::IMMEDIATE;
    operand.value = constant_value(node, size);
    return true;
  }
  // A constant may be widened here at no cost, but a variable must match `size` exactly. `operand`
  // may already be filled in when the result is false, so use it only on true.
  if (!variable_operand(node, operand)) return false;
  return vsc(selected_type(node)) == size;
}

// The store leaves the accumulator unchanged. A byte goes to the cell's first address, where a
// later byte operand reads it.
Operand spill(int size) {
  if (spills_in_use == SPILL_COUNT) give_up();
  Operand cell;
  cell.kind = Operand::MEMORY;
  cell.text = word_register_name(SPILL_CELLS[spills_in_use++]);
  add_memory(size == 4 ? "STD" : "STAB", cell.text);
  return cell;
}

Operand reserve_cell() {
  if (spills_in_use == SPILL_COUNT) give_up();
  Operand cell;
  cell.kind = Operand::MEMORY;
  cell.text = word_register_name(SPILL_CELLS[spills_in_use++]);
  return cell;
}

// Frees the cell taken last, so cells must be released in reverse order, once for each one taken.
void release_spill() { --spills_in_use; }

int spill_cell_count() { return SPILL_COUNT; }

void name_spill_cells(int count) {
  for (int i = 0; i < count && i < SPILL_COUNT; ++i) word_register_name(SPILL_CELLS[i]);
}

// ASLA moves the sign bit into carry, and 0 - 0 - carry then fills A with it. LDAA #0 is needed
// because CLRA would clear the carry. B = 0x80 gives D = 0xFF80; B = 0x7F gives D = 0x007F.
void sign_extend_b() {
  add_inherent("TBA");
  add_inherent("ASLA");
  add_immediate("LDAA", 0);
  add_immediate("SBCA", 0);
}

void widen_accumulator(TypeCode from, int size) {
  int from_size = vsc(from);
  if (from_size >= size) return;
  // The mask comes before the size test, so a boolean widened to a word gets both ANDB and CLRA.
  if (from_size == 1) add_immediate("ANDB", 1);
  if (size < 4) return;
  if (from_size == 3 && vsigned(from)) {
    sign_extend_b();
  } else {
    add_inherent("CLRA");
  }
}

void load_operand(const Operand& operand, int size) {
  if (size == 4) {
    if (operand.kind == Operand::IMMEDIATE) {
      add_immediate("LDD", operand.value & 0xFFFF);
    } else if (operand.kind == Operand::MEMORY) {
      add_memory("LDD", operand.text);
    } else {
      add_frame("LDD", operand.offset);
    }
    return;
  }
  add_byte_operand("LDAB", operand);
}

void add_sized_operand(Mnemonic mnemonic, const Operand& operand) {
  if (operand.kind == Operand::IMMEDIATE) {
    // Shifting until one byte is left yields the last letter, since later letters are packed
    // higher. ADDD ends in D and keeps 16 bits of an immediate; ANDB keeps 8, so -1 becomes 65535
    // or 255.
    std::uint64_t last = mnemonic.code;  // the mnemonic's last character
    while (last > 0xFF) last >>= 8;
    bool word = last == 'D';
    add_immediate(mnemonic, word ? (operand.value & 0xFFFF) : (operand.value & 0xFF));
    return;
  }
  // Memory and frame operands pass through with the mnemonic unchanged, so word instructions are
  // right here too.
  add_byte_operand(mnemonic, operand);
}

int spills_live() { return spills_in_use; }

}  // namespace tav
