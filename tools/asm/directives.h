// The assembler directives: EQU, ORG, RMB, DW/FDB, DB/FCB, FCC, END, INCL/INCLUDE
// (whose file the loader has already read in) and RAM. A label on an ORG line takes the
// new origin, a label on an RMB line after RAM the next free byte of the RAM area; on
// every other line but EQU it takes the location where the line starts.
#pragma once

#include "pass.h"
#include "statement.h"

namespace hc11 {

void run_directive(const Statement& statement, PassState& pass);

}  // namespace hc11
