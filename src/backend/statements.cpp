// The statements' code under -O2. Each statement tries the selector; when it
// gives up, the records it added are dropped and the statement reports that
// it was not handled (or, for conditions and calls, runs the default
// generator itself inside the fallback frame).
#include <algorithm>
#include <type_traits>

#include "backend/backend.h"
#include "backend/giveups.h"
#include "backend/insn.h"
#include "backend/operands.h"
#include "codegen/cases.h"
#include "codegen/generate.h"
#include "codegen/registers.h"

namespace tav {

namespace {

// Runs `select`; on a give-up (thrown, or `select` returning false where it
// found one before selecting) drops its records and returns false.
template <typename Select>
bool attempt(Select select) {
  std::size_t mark = list_mark();
  reset_spill_cells();
  forget_selected_types();
  try {
    if constexpr (std::is_void_v<decltype(select())>) {
      select();
      end_quiet_statement();
      return true;
    } else {
      if (select()) {
        end_quiet_statement();
        return true;
      }
    }
  } catch (const SelectionGiveUp&) {
  }
  end_quiet_statement();
  list_truncate(mark);
  reset_spill_cells();
  return false;
}

// An array whose address is formed without a frame check that may fail.
bool is_own_array(SymbolIndex array) {
  return !(symbol_type(array) & TY_LOCAL) || symbol_entry(array).owner == routine_being_compiled;
}

// Whether a statement whose `first` tree (an element's index, a port's
// address; nullptr for none) is selected before its `value` is known to give
// up; if so, the spill cells its selection would have named are named.
// `quiet` is set where both trees were found to have no side effects.
bool known_give_up(const ExprNode* first, const ExprNode* value, bool& quiet) {
  Foresight before;
  before.outcome = Foresight::COMPLETES;
  if (first != nullptr) before = foresee_value(first);
  if (before.outcome == Foresight::UNKNOWN) return false;
  Foresight after = before;
  if (before.outcome == Foresight::COMPLETES) after = foresee_value(value);
  quiet = before.outcome == Foresight::COMPLETES && (first == nullptr || before.quiet) && after.quiet;
  if (after.outcome != Foresight::GIVES_UP) return false;
  name_spill_cells(std::max(before.cells, after.cells));
  return true;
}

// Where a plain assignment stores: a global by name, a frame variable, the
// value byte of a one-byte parameter, or the function's result slot.
bool target_operand(SymbolIndex target, Operand& operand) {
  TypeCode type = symbol_type(target);
  if (type & (TY_LOCAL | TY_ROUTINE)) check_frame_access(target);
  if (type & TY_ROUTINE) {
    operand.kind = Operand::FRAME;
    operand.offset = symbol_entry(target).frame_offset;
    return true;
  }
  if (!(type & TY_LOCAL)) {
    operand.kind = Operand::MEMORY;
    operand.text = label_name(target);
    return true;
  }
  const SymbolEntry& entry = symbol_entry(target);
  if (entry.is_parameter && (type & TY_ARRAY)) return false;
  bool low_byte = entry.is_parameter && (size_class(type) == 1 || size_class(type) == 3);
  operand.kind = Operand::FRAME;
  operand.offset = entry.frame_offset + (low_byte ? 1 : 0);
  return true;
}

// B or D := the value fitted to a target of size class `size`.
void select_stored_value(ExprNode* value, int size) {
  if (size < 4) return select_low_byte(value);
  TypeCode type = select_value(value);
  widen_for_store(type, size);
}

// The value stored through the address register, which keeps its address:
// in X, the value's own addresses go to Y; in Y, it is saved around them.
void select_value_keeping_address(ExprNode* value, int size) {
  if (!uses_y(value)) return select_stored_value(value, size);
  if (addresses_in_x()) {
    use_x_for_addresses(false);
    try {
      select_stored_value(value, size);
    } catch (...) {
      use_x_for_addresses(true);
      throw;
    }
    return use_x_for_addresses(true);
  }
  add_address_push();
  select_stored_value(value, size);
  add_address_pull();
}

void store(const Operand& place, int size) {
  Mnemonic mnemonic = size == 4 ? Mnemonic("STD") : Mnemonic("STAB");
  if (place.kind == Operand::MEMORY) return add_memory(mnemonic, place.text);
  add_frame(mnemonic, place.offset);
}

// m := m + 1, m - 1 or 0 for a byte: INC, DEC, CLR.
bool byte_update(const Operand& place, ExprNode* value) {
  if (place.kind == Operand::IMMEDIATE) return false;
  const char* mnemonic = nullptr;
  if (is_constant(value) && !value->boolean_constant && (value->value & 0xFF) == 0) {
    mnemonic = "CLR";
  } else if ((value->op == OP_ADD || value->op == OP_SUB) && value->right != nullptr &&
             is_constant(value->right) && !value->right->boolean_constant &&
             value->right->op == OP_BYTECONST && value->right->value == 1) {
    Operand read;
    if (!variable_operand(value->left, read) || read.kind != place.kind ||
        read.text != place.text || read.offset != place.offset ||
        vsc(selected_type(value->left)) != 3) {
      return false;
    }
    mnemonic = value->op == OP_ADD ? "INC" : "DEC";
  } else {
    return false;
  }
  if (place.kind == Operand::MEMORY) {
    add_memory(mnemonic, place.text);
  } else {
    add_frame(mnemonic, place.offset);
  }
  return true;
}

// m := m + 1 for a word: INC of the low byte, and of the high byte when the
// low one wrapped to 0.
bool word_increment(const Operand& place, ExprNode* value) {
  if (value->op != OP_ADD || value->right == nullptr || !is_constant(value->right) ||
      value->right->boolean_constant || value->right->value != 1) {
    return false;
  }
  Operand read;
  if (!variable_operand(value->left, read) || read.kind != place.kind || read.text != place.text ||
      read.offset != place.offset || vsc(selected_type(value->left)) != 4) {
    return false;
  }
  int done = label_counter++;
  if (place.kind == Operand::MEMORY) {
    add_memory("INC", place.text + "+1");
    add_branch("BNE", done);
    add_memory("INC", place.text);
  } else {
    add_frame("INC", place.offset + 1);
    add_branch("BNE", done);
    add_frame("INC", place.offset);
  }
  add_label(done);
  return true;
}

// A branch on the condition, false where it is known to give up.
bool select_condition(ExprNode* condition, bool when, int label) {
  selected_type(condition);
  const Foresight foresight = foresee_condition(condition);
  if (foresight.outcome == Foresight::GIVES_UP) {
    name_spill_cells(foresight.cells);
    return false;
  }
  // The branch selects trees inside the condition alone.
  if (foresight.quiet) assume_quiet_statement();
  select_branch(condition, when, label);
  return true;
}

}  // namespace

bool backend_assign(SymbolIndex target, int size, ExprNode* value) {
  if (size == 5) return false;
  return attempt([&] {
    Operand place;
    if (!target_operand(target, place)) give_up();
    selected_type(value);
    bool quiet = false;
    if (known_give_up(nullptr, value, quiet)) return false;
    // Every tree the assignment selects lies inside its value.
    if (quiet) assume_quiet_statement();
    if (size != 4 && byte_update(place, value)) return true;
    if (size == 4 && word_increment(place, value)) return true;
    select_stored_value(value, size);
    store(place, size);
    return true;
  });
}

bool backend_assign_element(SymbolIndex array, ExprNode* index, ExprNode* value) {
  int size = size_class(symbol_type(array));
  if (size == 5 || (symbol_type(array) & TY_ROUTINE)) return false;
  return attempt([&] {
    selected_type(value);
    Operand element;
    const bool zero_byte = size != 4 && is_constant(value) && (value->value & 0xFF) == 0;
    const bool constant = (symbol_type(array) & TY_ARRAY) && constant_element(array, index, element);
    bool quiet = false;
    if (constant ? known_give_up(nullptr, value, quiet)
                 : (symbol_type(array) & TY_ARRAY) && is_own_array(array) &&
                       known_give_up(index, value, quiet)) {
      return false;
    }
    // The trees it selects lie inside the index (a constant one has none) and the value.
    if (quiet) assume_quiet_statement();
    if (constant) {
      if (zero_byte) {
        add_memory("CLR", element.text);
        return true;
      }
      select_stored_value(value, size);
      store(element, size);
      return true;
    }
    if (select_element_copy(array, index, value)) return true;
    select_element_address(array, index, true);
    if (zero_byte) {
      add_indexed("CLR", 0);
      return true;
    }
    select_value_keeping_address(value, size);
    add_indexed(size == 4 ? "STD" : "STAB", 0);
    return true;
  });
}

bool backend_port_output(bool word, ExprNode* address, ExprNode* value) {
  return attempt([&] {
    selected_type(value);
    if (vsc(selected_type(address)) == 5) give_up();
    int size = word ? 4 : 3;
    const bool constant = is_immediate_constant(address);
    bool quiet = false;
    if (known_give_up(constant ? nullptr : address, value, quiet)) return false;
    // The trees it selects lie inside the address (a constant one has none) and the value.
    if (quiet) assume_quiet_statement();
    if (constant) {
      select_stored_value(value, word ? 4 : 3);
      add_memory(word ? "STD" : "STAB", std::to_string(address->value & 0xFFFF));
      return true;
    }
    select_address(address);
    add_address_exchange();
    select_value_keeping_address(value, size);
    add_indexed(word ? "STD" : "STAB", 0);
    return true;
  });
}

void backend_call(SymbolIndex routine, ExprNode* first_cell) {
  if (first_cell == nullptr) return add_memory("JSR", std::string("Z") + label_name(routine));
  if (attempt([&] { select_call(routine, first_cell); })) return;
  backend_fallback_begin();
  register_top = REG_BX;
  generate_call(routine, first_cell);
  register_top = REG_BX;
  backend_fallback_end();
}

void backend_branch_if_false(ExprNode* condition, int label) {
  if (attempt([&] { return select_condition(condition, false, label); })) return;
  backend_fallback_begin();
  register_top = REG_BX;
  generate_expression(condition);
  register_top = REG_BX;
  backend_fallback_end();
  add_memory("LDAB", "BL");
  add_branch("BEQ", label);
}

bool backend_branch_selectable(ExprNode* condition) {
  std::size_t mark = list_mark();
  int labels = label_counter;
  bool selectable = attempt([&] { return select_condition(condition, true, 0); });
  list_truncate(mark);
  label_counter = labels;
  return selectable;
}

void backend_branch_if_true(ExprNode* condition, int label) {
  reset_spill_cells();
  forget_selected_types();
  select_branch(condition, true, label);
}

void backend_label(int label) { add_label(label); }
void backend_jump(int label) { add_branch("BRA", label); }

}  // namespace tav
