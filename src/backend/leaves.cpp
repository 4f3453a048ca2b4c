// Variables, elements, port input, the conversion built-ins and calls.
// Globals are reached by name (the assembler picks direct or extended
// addressing), frame variables as offsets from X, elements and ports through
// an address in Y.
#include <algorithm>

#include "backend/insn.h"
#include "backend/operands.h"
#include "backend/storage_sizes.h"
#include "codegen/access.h"
#include "codegen/cases.h"
#include "codegen/generate.h"

namespace tav {

namespace {

}  // namespace

// The byte offset of a global array's element at a constant index, when
// the element lies inside the array's storage. An index past the end (or
// below 0) reaches the neighbouring globals, which the passes after the
// selector tell apart by name: such an element is reached through its
// computed address instead, which they count as reaching any memory.
static bool constant_offset(SymbolIndex array, const ExprNode* index, int& offset) {
  TypeCode type = symbol_type(array);
  if ((type & TY_LOCAL) || !is_immediate_constant(index)) return false;
  const int element = size_class_bytes(size_class(type));
  offset = index->value * element;
  offset = (offset & 0xFFFF) >= 0x8000 ? (offset & 0xFFFF) - 0x10000 : (offset & 0xFFFF);
  int bytes = 0;
  return global_storage_bytes(label_name(array), bytes) && offset >= 0 && offset + element <= bytes;
}

bool is_named_element(SymbolIndex array, const ExprNode* index) {
  int offset = 0;
  return constant_offset(array, index, offset);
}

// A global array and a constant index: the element's name plus its offset.
bool constant_element(SymbolIndex array, const ExprNode* index, Operand& operand) {
  int offset = 0;
  if (!constant_offset(array, index, offset)) return false;
  operand.kind = Operand::MEMORY;
  operand.text = std::string(label_name(array)) + "+" + std::to_string(offset);
  return true;
}

namespace {

// D := the address of an array: a global's name, a parameter's slot, or X
// plus a local's offset.
void array_address(SymbolIndex array) {
  TypeCode type = symbol_type(array);
  const SymbolEntry& entry = symbol_entry(array);
  if (!(type & TY_LOCAL)) return add_immediate_text("LDD", label_name(array));
  check_frame_access(array);
  if (entry.is_parameter) return add_frame("LDD", entry.frame_offset);
  add_frame_immediate("LDD", entry.frame_offset);
  add_memory("STX", "BP");
  add_memory("ADDD", "BP");
}

TypeCode select_element(SymbolIndex array, ExprNode* index) {
  TypeCode type = symbol_type(array) & ~TY_ARRAY;
  int size = size_class(type);
  if (size == 5) give_up();
  Operand element;
  if (constant_element(array, index, element)) {
    load_operand(element, size);
    return type;
  }
  select_element_address(array, index, false);
  if (size == 4) {
    add_indexed("LDD", 0);
  } else {
    add_indexed("LDAB", 0);
  }
  return type;
}

}  // namespace

void select_address(ExprNode* node) {
  int size = vsc(select_value(node));
  if (size == 1 || size == 3) add_inherent("CLRA");
}

// A 16-bit index i + c or i - c of a global array: c times the element size
// joins the array's address (all of it wraps at 16 bits), and only i is
// computed. Sets that byte offset; false for any other index.
static bool constant_part(SymbolIndex array, ExprNode*& index, int& byte_offset) {
  TypeCode type = symbol_type(array);
  if ((type & TY_LOCAL) || (index->op != OP_ADD && index->op != OP_SUB) || index->right == nullptr ||
      !is_immediate_constant(index->right) || vsc(selected_type(index)) != 4) {
    return false;
  }
  int constant = index->right->value & 0xFFFF;
  if (index->right->op == OP_BYTECONST) constant &= 0xFF;
  if (index->op == OP_SUB) constant = -constant;
  index = index->left;
  int offset = (constant * size_class_bytes(size_class(type))) & 0xFFFF;
  byte_offset = offset >= 0x8000 ? offset - 0x10000 : offset;
  return true;
}

static std::string offset_text(const char* name, int offset) {
  if (offset == 0) return name;
  return std::string(name) + (offset > 0 ? "+" : "-") + std::to_string(offset > 0 ? offset : -offset);
}

void select_element_address(SymbolIndex array, ExprNode* index, bool stored) {
  TypeCode type = symbol_type(array);
  if (!(type & TY_ARRAY)) give_up();
  if (type & TY_LOCAL) check_frame_access(array);
  int offset = 0;
  const bool stripped = constant_part(array, index, offset);
  if (stored && !stripped) {
    select_address(index);
  } else {
    select_widened(index, 4);
  }
  if (size_class(type) == 4) add_inherent("ASLD");
  if (size_class(type) == 5) give_up();
  const SymbolEntry& entry = symbol_entry(array);
  if (!(type & TY_LOCAL)) {
    add_immediate_text("ADDD", offset_text(label_name(array), offset));
  } else if (entry.is_parameter) {
    add_frame("ADDD", entry.frame_offset);
  } else {
    add_frame_immediate("ADDD", entry.frame_offset);
    add_memory("STX", "BP");
    add_memory("ADDD", "BP");
  }
  add_address_exchange();
}

namespace {

// An index v or v + c, v - c of a word variable v, computed at 16 bits: v and
// c (a byte offset, c times the element size).
bool variable_plus_constant(SymbolIndex array, ExprNode* index, ExprNode*& variable, int& offset) {
  offset = 0;
  variable = index;
  if ((index->op == OP_ADD || index->op == OP_SUB) && !constant_part(array, variable, offset)) {
    return false;
  }
  Operand place;
  return variable->op == OP_VAR && variable_operand(variable, place) &&
         vsc(selected_type(variable)) == 4;
}

bool same_variable(const ExprNode* a, const ExprNode* b) {
  Operand first;
  Operand second;
  variable_operand(a, first);
  variable_operand(b, second);
  return first.kind == second.kind && first.text == second.text && first.offset == second.offset;
}

}  // namespace

bool select_element_copy(SymbolIndex array, ExprNode* index, ExprNode* value) {
  TypeCode type = symbol_type(array);
  if (!(type & TY_ARRAY) || (type & TY_LOCAL) || size_class(type) == 5) return false;
  if (value->op != OP_VAR || static_cast<SymbolIndex>(value->value) != array ||
      value->left == nullptr || value->left->op != OP_INDEX) {
    return false;
  }
  ExprNode* target = nullptr;
  ExprNode* source = nullptr;
  int target_offset = 0;
  int source_offset = 0;
  if (!variable_plus_constant(array, index, target, target_offset) ||
      !variable_plus_constant(array, value->left->left, source, source_offset) ||
      !same_variable(target, source)) {
    return false;
  }
  const int base = std::min(target_offset, source_offset);
  const int span = std::max(target_offset, source_offset) - base;
  if (span > 255) return false;
  select_widened(target, 4);
  const bool word = size_class(type) == 4;
  if (word) add_inherent("ASLD");
  add_immediate_text("ADDD", offset_text(label_name(array), base));
  add_address_exchange();
  add_indexed(word ? "LDD" : "LDAB", source_offset - base);
  add_indexed(word ? "STD" : "STAB", target_offset - base);
  return true;
}

TypeCode select_variable(ExprNode* node) {
  SymbolIndex symbol = static_cast<SymbolIndex>(node->value);
  TypeCode type = selected_type(node);
  int kind = node->left != nullptr ? node->left->op : int{OP_EMPTY};
  if (kind == OP_INDEX) return select_element(symbol, node->left->left);
  if (kind == OP_CALL) return select_call(symbol, node->left->left);
  Operand operand;
  if (variable_operand(node, operand)) {
    load_operand(operand, vsc(type));
    return type;
  }
  if (type & TY_ROUTINE) return select_call(symbol, nullptr);
  if (type & TY_ARRAY) {
    array_address(symbol);
    return type;
  }
  give_up();
}

// B := inp(a), D := inpw(a), chr / ord / wrd (x)
TypeCode select_builtin(ExprNode* node, TypeCode type) {
  if (node->op == OP_INP || node->op == OP_INPW) {
    Mnemonic load = node->op == OP_INP ? Mnemonic("LDAB") : Mnemonic("LDD");
    if (is_immediate_constant(node->left)) {
      add_memory(load, std::to_string(node->left->value & 0xFFFF));
      return type;
    }
    select_widened(node->left, 4);
    add_address_exchange();
    add_indexed(load, 0);
    return type;
  }
  if (node->op == OP_CHR || node->op == OP_ORD || node->op == OP_WRD) {
    select_widened(node->left, node->op == OP_CHR ? 3 : 4);
    return type;
  }
  if (node->op == OP_CV_BOOL_BYTE || node->op == OP_CV_BOOL_WORD || node->op == OP_CV_BYTE_WORD) {
    select_widened(node->left, vsc(type));
    return type;
  }
  give_up();
}

void widen_for_store(TypeCode value, int target) {
  if (target < 4) return;
  int size = vsc(value);
  if (size == 1 || (size == 3 && vsigned(value))) return sign_extend_b();
  if (size == 3) add_inherent("CLRA");
}

void fit_for_parameter(TypeCode value, TypeCode parameter) {
  if (parameter == 0 || (parameter & TY_ARRAY) || size_class(parameter) < 4) return;
  widen_accumulator(value, 4);
}

}  // namespace tav
