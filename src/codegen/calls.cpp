// Calls: argument passing, procedure-call statements and function calls
// inside expressions.
//
// Every argument is evaluated, fitted to its parameter and pushed in source
// order: a real parameter's four-byte slot gets the whole real (an integer
// argument becomes a real with a zero fraction), low word first so that the
// high word lies at the lower address; every other slot gets one 16-bit word
// (an 8-bit value widened by its signedness, a real's high word). The first
// argument's register stays allocated, because inside an expression it
// becomes the call's value register. After the JSR the caller drops the
// argument bytes again. A called routine keeps only BX and X, and returns its
// value in AX (AL for one byte, AX and DX for a real): a call inside an
// expression therefore saves the live registers above BX around itself and
// copies the value into its own register.
#include "codegen/access.h"
#include "codegen/cases.h"
#include "codegen/generate.h"
#include "codegen/registers.h"
#include "codegen/templates_access.h"
#include "driver/diagnostics.h"
#include "driver/output.h"

namespace tav {

static bool is_argument_cell(const ExprNode* cell) {
  return cell != nullptr && cell->op == OP_ARG;
}

static int count_arguments(const ExprNode* cell) {
  int count = 0;
  for (; is_argument_cell(cell); cell = cell->right) ++count;
  return count;
}

// The bytes of a parameter's slot: four for a real, two for any other
// parameter (an array parameter holds an address), and two for an argument
// whose parameter is not known.
static int slot_bytes(TypeCode parameter) {
  bool real = parameter != 0 && !(parameter & TY_ARRAY) && size_class(parameter) == 5;
  return real ? 4 : 2;
}

// Fits the value in `first` (of type `type`) to the two-byte slot of its
// parameter (0: none known): an 8-bit value for a 16-bit parameter is widened
// by its signedness. A wider value needs nothing: the callee reads the low
// byte, or the integer part (the high word of a real) is what is pushed.
static void fit_to_word_slot(int first, TypeCode type, TypeCode parameter) {
  if (parameter == 0 || (parameter & TY_ARRAY) || size_class(parameter) < 4) return;
  widen_value(first, type, 4);
}

// Pushes the argument just generated into `first`, of type `type`, fitted to
// its parameter's slot; returns the bytes pushed.
static int push_argument(int first, TypeCode type, TypeCode parameter) {
  if (slot_bytes(parameter) == 4) {
    widen_value(first, type, 5);
    emit(PUSH_ARGUMENT, word_register_name(first + 2));
    emit(PUSH_ARGUMENT, word_register_name(first));
    return 4;
  }
  fit_to_word_slot(first, type, parameter);
  emit(PUSH_ARGUMENT, word_register_name(first));
  return 2;
}

// The parameter type after `parameter` (0 once the list has ended).
static const TypeCode* next_parameter(const TypeCode* parameter) {
  return (parameter != nullptr && *parameter != 0) ? parameter + 1 : parameter;
}

static TypeCode parameter_type(const TypeCode* parameter) {
  return parameter != nullptr ? *parameter : 0;
}

int push_arguments(int count, ExprNode* cell, const TypeCode* parameter) {
  for (; is_argument_cell(cell); cell = cell->right) {
    int first = register_top;
    TypeCode type = generate_node(0, cell->left);
    count += push_argument(first, type, parameter_type(parameter));
    register_top = first;
    parameter = next_parameter(parameter);
  }
  return count;
}

// Generates and pushes the whole list, each argument fitted to the routine's
// parameter; returns the number of bytes pushed.
static int pass_arguments(SymbolIndex routine, ExprNode* first_cell) {
  if (count_arguments(first_cell) > MAX_ARGUMENTS) report_error("error: too many arguments");
  const TypeCode* parameter = symbol_entry(routine).param_types;
  int first = register_top;
  TypeCode first_type = generate_node(0, first_cell->left);
  int bytes = push_argument(first, first_type, parameter_type(parameter));
  register_top = first + 2;
  bytes = push_arguments(bytes, first_cell->right, next_parameter(parameter));
  if (bytes > MAX_ARGUMENT_BYTES) report_error("error: too many arguments");
  return bytes;
}

TypeCode generate_call(SymbolIndex routine, ExprNode* first_cell) {
  TypeCode type = symbol_type(routine);
  if (!is_argument_cell(first_cell)) return type;
  if (!(type & TY_ROUTINE)) report_error("error: expected function/procedure");
  int bytes = pass_arguments(routine, first_cell);
  emit(CALL_AND_CLEAN_UP, label_name(routine), bytes);
  return type;
}

static void save_live_registers(int value_register) {
  for (int reg = REG_AX; reg < value_register; reg += 2) {
    emit(SAVE_REGISTER, word_register_name(reg));
  }
}

static void restore_live_registers(int value_register) {
  for (int reg = value_register - 2; reg >= REG_AX; reg -= 2) {
    emit(RESTORE_REGISTER, word_register_name(reg));
  }
}

// Copies the returned value from AX (AL; AX and DX) into `reg`, ordering the
// two words of a real so that neither source is overwritten before it is read.
static void take_result(int size, int reg) {
  if (reg == REG_AX) return;
  if (size == 5 && reg < REG_AX) {
    emit(TAKE_REAL_RESULT_DOWN, word_register_name(reg), word_register_name(reg + 2));
  } else if (size == 5) {
    emit(TAKE_REAL_RESULT_UP, word_register_name(reg + 2), word_register_name(reg));
  } else if (size == 4) {
    emit(TAKE_WORD_RESULT, word_register_name(reg));
  } else {
    emit(TAKE_BYTE_RESULT, byte_register_name(reg));
  }
}

TypeCode generate_function_call(SymbolIndex function, ExprNode* first_cell) {
  TypeCode type = symbol_type(function);
  bool has_arguments = is_argument_cell(first_cell);
  if (!has_arguments && first_parameter_type(function) != 0) {
    report_error("error: missing arguments");
  }
  int size = template_size(size_class(type));
  int value_register = register_top;
  save_live_registers(value_register);
  if (has_arguments) {
    int bytes = pass_arguments(function, first_cell);
    emit(CALL_AND_CLEAN_UP, label_name(function), bytes);
  } else {
    emit(CALL_FUNCTION_WITHOUT_ARGUMENTS, label_name(function));
  }
  take_result(size, value_register);
  register_top = value_register + (size == 5 ? 4 : 2);
  restore_live_registers(value_register);
  return type;
}

}  // namespace tav
