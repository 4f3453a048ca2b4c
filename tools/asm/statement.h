// One source line split into its fields: label, operation and operand.
//
// A line starting with '*' or ';', or blank, is a comment. A word in column 1 is a label
// (a trailing ':' is allowed and dropped), with one exception: a column-1 word that is a
// directive or mnemonic name, and is not followed by another directive or mnemonic name,
// is the operation itself. So "INCL UNIT.A11", "END" and "LDAA #5" in column 1 are
// statements without a label, while "ORG EQU 5" and "TAB RMB 2" define the labels ORG and
// TAB. A word ending in ':' is always a label. Operation names are case-insensitive;
// labels and symbols are case-sensitive.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "opcodes.h"

namespace hc11 {

enum Directive : uint8_t {
  DIRECTIVE_NONE,
  DIRECTIVE_EQU,
  DIRECTIVE_ORG,
  DIRECTIVE_RMB,
  DIRECTIVE_WORDS,  // DW, FDB
  DIRECTIVE_BYTES,  // DB, FCB
  DIRECTIVE_FCC,
  DIRECTIVE_END,
  DIRECTIVE_INCLUDE,  // INCL, INCLUDE
  DIRECTIVE_RAM,      // RAM start[,last]: later RMBs reserve in that area
};

struct Statement {
  std::string file;
  int line = 0;
  std::string text;  // the source line as written, without its line end
  std::string label;
  std::string operation;  // upper case
  std::string operand;    // everything after the operation and its blanks
  Directive directive = DIRECTIVE_NONE;
  InstructionForms instruction;
  std::string error;  // found while reading the line or its include file
  int scope = 0;      // 0 for the main text, a new number for each included file read
};

// Splits one source line (without its line end) into a statement.
Statement read_statement(std::string_view text);

Directive find_directive(std::string_view word);

}  // namespace hc11
