// Declarations: constants, variables (global storage or frame offsets) and
// the type names, written out as storage lines the moment they are read.
#pragma once

#include <cstdint>

#include "expr/type_codes.h"

namespace tav {

// Elements of the declaration being read: 1 for a scalar, the upper bound
// for an array.
extern std::int16_t element_count;

std::uint16_t parse_const_section(std::uint16_t kind, std::uint16_t offset);
std::uint16_t parse_var_section(std::uint16_t kind, std::uint16_t offset);
void parse_identifier_list_tail();
TypeCode parse_type_name();

// Reads "array [ L .. N ] of type-name" or a type name, as a variable or a
// parameter declares it; sets element_count and returns the type code (with
// TY_ARRAY for an array).
TypeCode parse_declared_type();

}  // namespace tav
