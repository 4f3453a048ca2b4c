// Calls: every argument is computed, fitted to its parameter and pushed as
// one two-byte slot in source order (the low byte at the higher address, as
// PSHY leaves it); after the JSR the caller drops the slots again and takes a
// function's value from AX (AL). No spill cell may be live across a call: a
// called routine keeps only BX, X and the stack.
#include "backend/insn.h"
#include "backend/operands.h"
#include "codegen/access.h"
#include "codegen/cases.h"
#include "codegen/register_use.h"

namespace tav {

namespace {

constexpr int LONGEST_INS_RUN = 6;  // argument bytes dropped by INS, one each

void drop_arguments(int bytes) {
  if (bytes <= LONGEST_INS_RUN) {
    for (int i = 0; i < bytes; ++i) add_inherent("INS");
    return;
  }
  add_inherent("TSY");
  add_inherent("XGDY");
  add_immediate("ADDD", bytes);
  add_inherent("XGDY");
  add_inherent("TYS");
}

int push_arguments(SymbolIndex routine, ExprNode* cell) {
  const TypeCode* parameter = symbol_entry(routine).param_types;
  int bytes = 0;
  for (; cell != nullptr && cell->op == OP_ARG; cell = cell->right) {
    TypeCode wanted = parameter != nullptr ? *parameter : 0;
    if (size_class(wanted) == TY_REAL && !(wanted & TY_ARRAY)) give_up();  // a four-byte slot
    TypeCode value = select_value(cell->left);
    fit_for_parameter(value, wanted);
    add_inherent("PSHB");
    add_inherent("PSHA");
    bytes += 2;
    if (parameter != nullptr && *parameter != 0) ++parameter;
  }
  return bytes;
}

int count_cells(const ExprNode* cell) {
  int count = 0;
  for (; cell != nullptr && cell->op == OP_ARG; cell = cell->right) ++count;
  return count;
}

}  // namespace

TypeCode select_call(SymbolIndex routine, ExprNode* first_cell) {
  TypeCode type = symbol_type(routine);
  if (!(type & TY_ROUTINE) || spills_live() != 0) give_up();
  bool arguments = first_cell != nullptr && first_cell->op == OP_ARG;
  if (!arguments && first_parameter_type(routine) != 0) give_up();
  if (count_cells(first_cell) > MAX_ARGUMENTS) give_up();
  note_call(routine);
  int bytes = arguments ? push_arguments(routine, first_cell) : 0;
  add_memory("JSR", std::string("Z") + label_name(routine));
  drop_arguments(bytes);
  int size = size_class(type);
  if (size == 4) add_memory("LDD", "AX");
  if (size == 1 || size == 3) add_memory("LDAB", "AL");
  return type;
}

}  // namespace tav
