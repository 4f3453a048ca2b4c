// The top of the recursive-descent parser: interface and unit headings,
// uses lists, the program and the implementation part, and the frame of the
// output file (equates, origin, entry jump, includes, ZMAIN, RTS, END).
#pragma once

namespace tav {

void parse_source();
void parse_uses_tail();
void parse_program_or_implementation();

void reset_program_parser();  // empties the collected include lines

}  // namespace tav
