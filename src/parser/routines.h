// Procedures and functions: headings, parameters, frames, prologue and
// epilogue around the body; unit interface headings.
#pragma once

#include <cstdint>

#include "symbols/symbols.h"

namespace tav {

void parse_routine_section();
void parse_routine_headings();
void parse_parameter_list(SymbolIndex routine);
std::uint16_t parse_parameter_groups(SymbolIndex routine, std::uint16_t offset);

}  // namespace tav
