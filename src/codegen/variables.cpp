// Loading an OP_VAR leaf into the register that register_top designates:
// plain variables, array elements, array addresses and a function's own
// result inside its body (calls go to calls.cpp).
//
// Globals are addressed by their assembler name. Frame variables (TY_LOCAL)
// are addressed from the frame pointer X: "NAME,X" when the offset fits the
// indexed mode, otherwise through an address computed into Y. A value of
// size class 5 (real) fills two registers, high word first; every other value
// one register, an 8-bit one in its low byte.
#include <cstdint>
#include <string>

#include "codegen/access.h"
#include "codegen/cases.h"
#include "codegen/generate.h"
#include "codegen/registers.h"
#include "codegen/templates_access.h"
#include "driver/diagnostics.h"
#include "driver/driver.h"
#include "driver/output.h"

namespace tav {

std::string frame_cell_operand(const std::string& offset_text, int offset) {
  if (offset >= 0 && offset <= MAX_INDEXED_OFFSET) return offset_text + ",X";
  emit(FRAME_CELL_TO_Y, offset_text.c_str());
  return THROUGH_Y;
}

// Reads the value Y points at into `reg` (and reg + 2 for a real).
static void load_through_y(int size, int reg) {
  if (size == 5) {
    emit(LOAD_REAL_THROUGH_Y, word_register_name(reg), word_register_name(reg + 2));
  } else if (size == 4) {
    emit(LOAD_WORD, THROUGH_Y, word_register_name(reg));
  } else {
    emit(LOAD_BYTE, THROUGH_Y, byte_register_name(reg));
  }
}

// The operand text of a plain byte or word variable; emits the address
// computation first when a frame offset is out of the indexed mode's reach.
static std::string scalar_operand(SymbolIndex symbol, TypeCode type) {
  if (!(type & TY_LOCAL)) return label_name(symbol);
  ExprNode selector{};
  ExprNode leaf{OP_VAR, static_cast<std::int16_t>(symbol), &selector, nullptr};
  if (is_memory_operand(&leaf)) return memory_operand(symbol);
  const SymbolEntry& entry = symbol_entry(symbol);
  bool low_byte_of_slot = entry.is_parameter && size_class(type) != 4;
  std::string text = label_name(symbol);
  if (low_byte_of_slot) text += "+1";
  return frame_cell_operand(text, entry.frame_offset + (low_byte_of_slot ? 1 : 0));
}

// A real variable: a global's four bytes, a parameter's four-byte slot
// addressed from X while the indexed mode reaches its last byte, or any
// other frame real through Y.
static void load_real_variable(SymbolIndex symbol, TypeCode type, int reg) {
  std::string name = label_name(symbol);
  const SymbolEntry& entry = symbol_entry(symbol);
  if (!(type & TY_LOCAL)) {
    emit(LOAD_REAL, name.c_str(), word_register_name(reg), name.c_str(),
         word_register_name(reg + 2));
  } else if (entry.is_parameter && entry.frame_offset + 3 <= MAX_INDEXED_OFFSET) {
    emit(LOAD_REAL_FRAME, name.c_str(), word_register_name(reg), name.c_str(),
         word_register_name(reg + 2));
  } else {
    emit(FRAME_CELL_TO_Y, name.c_str());
    load_through_y(5, reg);
  }
}

// The address of an array into `reg`: a global's name, X plus a local's
// offset, or the address an array parameter's slot holds.
static void load_array_address(SymbolIndex symbol, TypeCode type, int reg) {
  std::string name = label_name(symbol);
  const SymbolEntry& entry = symbol_entry(symbol);
  if (!(type & TY_LOCAL)) {
    emit(GLOBAL_ADDRESS, name.c_str(), word_register_name(reg));
  } else if (entry.is_parameter) {
    std::string operand = frame_cell_operand(name, entry.frame_offset);
    emit(LOAD_WORD, operand.c_str(), word_register_name(reg));
  } else {
    emit(FRAME_ADDRESS, name.c_str(), word_register_name(reg), word_register_name(reg),
         word_register_name(reg));
  }
}

// A function's own name inside its body: its result slot below the locals.
static TypeCode load_result_slot(SymbolIndex function, TypeCode type) {
  int size = template_size(size_class(type));
  emit(FRAME_CELL_TO_Y, label_name(function));
  load_through_y(size, register_top);
  register_top += size == 5 ? 4 : 2;
  return type;
}

// A name without selector: a variable's value, an array's address, or a
// function's value (its result slot in its own body, otherwise a call).
static TypeCode load_plain(SymbolIndex symbol, TypeCode type) {
  bool function = (type & TY_ROUTINE) && size_class(type) != 0;
  if (function && symbol == routine_being_compiled) return load_result_slot(symbol, type);
  if (function) return generate_function_call(symbol, nullptr);
  if (type & TY_LOCAL) check_frame_access(symbol);
  int reg = register_top;
  if (type & TY_ARRAY) {
    load_array_address(symbol, type, reg);
    register_top += 2;
    return type;
  }
  int size = template_size(size_class(type));
  if (size == 5) {
    load_real_variable(symbol, type, reg);
    register_top += 4;
    return type;
  }
  std::string operand = scalar_operand(symbol, type);
  if (size == 4) {
    emit(LOAD_WORD, operand.c_str(), word_register_name(reg));
  } else {
    emit(LOAD_BYTE, operand.c_str(), byte_register_name(reg));
  }
  register_top += 2;
  return type;
}

// A byte offset as the 16-bit address arithmetic sees it, in -32768..32767,
// so that a large or negative constant index still gives an operand the
// assembler accepts and the address the computed form would reach.
static int wrap_offset(int offset) {
  int low = offset & 0xFFFF;
  return low >= 0x8000 ? low - 0x10000 : low;
}

// -O, a global array and a constant index: the element's address is the
// array's name plus a fixed offset.
static void load_constant_element(SymbolIndex symbol, TypeCode type, int index) {
  int size = template_size(size_class(type));
  int reg = register_top;
  if (size == 5) {
    emit(CONSTANT_ELEMENT_REAL, label_name(symbol), wrap_offset(4 * index),
         word_register_name(reg), word_register_name(reg + 2));
  } else if (size == 4) {
    emit(CONSTANT_ELEMENT_WORD, label_name(symbol), wrap_offset(2 * index),
         word_register_name(reg));
  } else {
    emit(CONSTANT_ELEMENT_BYTE, label_name(symbol), index, byte_register_name(reg));
  }
  register_top += size == 5 ? 4 : 2;
}

// Evaluates the index into the register above the base and makes it a
// 16-bit byte offset: an 8-bit index is widened by its signedness, a real
// index is used by its integer part (the high word), and the result is scaled
// by the element size. Returns the index register.
static int generate_scaled_index(TypeCode element_type, ExprNode* index) {
  TypeCode index_type = generate_node(0, index);
  if (value_size_class(index_type) == 5) register_top -= 2;
  int reg = register_top - 2;
  widen_value(reg, index_type, 4);
  int size = template_size(size_class(element_type));
  if (size == 4) emit(SCALE_INDEX_BY_2, word_register_name(reg), word_register_name(reg));
  if (size == 5) {
    emit(SCALE_INDEX_BY_4, word_register_name(reg), word_register_name(reg),
         word_register_name(reg), word_register_name(reg));
  }
  return reg;
}

// An element with a computed index: base address plus scaled index, then a
// load through that address.
static void load_element(SymbolIndex symbol, TypeCode type, ExprNode* index) {
  int base = register_top;
  load_array_address(symbol, type, base);
  register_top += 2;
  int reg = generate_scaled_index(type, index);
  emit(ADD_INDEX, word_register_name(base), word_register_name(reg), word_register_name(base));
  register_top = base + 2;
  int size = size_class(type);
  if (size == 5) {
    emit(ELEMENT_REAL, word_register_name(base), word_register_name(base),
         word_register_name(base + 2));
    register_top += 2;
  } else if (size == 4) {
    emit(ELEMENT_WORD, word_register_name(base), word_register_name(base));
  } else {
    emit(ELEMENT_BYTE, word_register_name(base), byte_register_name(base));
  }
}

// An element is a value of the element type: the array flag is dropped from
// the returned type, which keeps it only for an array name (an address).
static TypeCode generate_element(SymbolIndex symbol, TypeCode type, ExprNode* index) {
  if (type == 0) report_error("error: undefined symbol");
  if (type & TY_ROUTINE) report_error("error: function/procedure unexpected");
  if (!(type & TY_ARRAY)) report_error("error: expected array name");
  if (type & TY_LOCAL) check_frame_access(symbol);
  if (optimise && is_immediate_constant(index) && !(type & TY_LOCAL)) {
    load_constant_element(symbol, type, index->value);
  } else {
    load_element(symbol, type, index);
  }
  return type & ~TY_ARRAY;
}

static TypeCode generate_call_selector(SymbolIndex symbol, TypeCode type, ExprNode* first_cell) {
  if (!(type & TY_ROUTINE)) report_error("error: expected function/procedure");
  if (size_class(type) == 0) report_error("error: expected function");
  return generate_function_call(symbol, first_cell);
}

TypeCode generate_variable(SymbolIndex symbol, ExprNode* selector) {
  TypeCode type = symbol_type(symbol);
  int kind = selector != nullptr ? selector->op : int{OP_EMPTY};
  if (kind == OP_INDEX) return generate_element(symbol, type, selector->left);
  if (kind == OP_CALL) return generate_call_selector(symbol, type, selector->left);
  return load_plain(symbol, type);
}

}  // namespace tav
