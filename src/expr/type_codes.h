// The TypeCode word shared by the symbol table and the expression code:
// a size class in the low three bits plus flag bits.
#pragma once

#include <cstdint>

namespace tav {

using TypeCode = std::uint16_t;

enum TypeBits : TypeCode {
  TY_NONE = 0x00,
  TY_BOOLEAN = 0x01,  // size class 1: one byte, $00 false / $FF true
  TY_BYTE = 0x03,     // size class 3: 8 bits
  TY_WORD = 0x04,     // size class 4: 16 bits
  TY_REAL = 0x05,     // size class 5: four bytes
  TY_SIGNED = 0x08,
  TY_ARRAY = 0x20,
  TY_ROUTINE = 0x40,
  TY_LOCAL = 0x80,
  TY_SIZE_MASK = 0x07,
  TY_SINT = TY_BYTE | TY_SIGNED,      // 0x0B
  TY_INTEGER = TY_WORD | TY_SIGNED,   // 0x0C
  TY_SIGNED_REAL = TY_REAL | TY_SIGNED,  // 0x0D: the type of `real`
};

constexpr int size_class(TypeCode type) { return type & TY_SIZE_MASK; }

// Bytes of one value of a size class: 1 and 3 give 1, 4 gives 2, 5 gives 4.
constexpr int size_class_bytes(int size) {
  return size == 5 ? 4 : size == 4 ? 2 : (size == 1 || size == 3) ? 1 : 0;
}

}  // namespace tav
