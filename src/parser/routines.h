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

// Shared by every kind of routine: the entry label, the frame allocation for `bytes` of
// locals and result slot, and the body with its frame set as the current one.
void define_entry_label(SymbolIndex routine);
void allocate_frame(std::uint16_t bytes);
void compile_body(SymbolIndex routine);

}  // namespace tav
