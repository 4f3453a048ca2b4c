// How the selector multiplies by a constant and divides by one: the plan is
// chosen from the constant alone (and whether the other factor can be read
// from memory again), so that it can be shown on a table of constants.
#pragma once

namespace tav {

enum class ProductPlan {
  ZERO,        // the product is 0 (the other factor computed only for its effects)
  IDENTITY,    // the other factor itself
  SHIFT,       // a power of two: shifts left
  NEGATED_SHIFT,  // minus a power of two (65535, 65534, ...): shifts left, then negated
  HIGH_BYTE,   // k * 256: the low byte times k moved into A, B cleared
  SHIFT_ADD,   // few set bits: shifts with the factor added back at each set bit
  MULTIPLY,    // MUL on the byte pairs whose product reaches the low 16 bits
};

// The plan for a 16-bit product with the constant `factor` (its low 16 bits).
ProductPlan product_plan(unsigned factor);

// The number of the lowest set bit of a power of two, else -1.
int power_of_two(unsigned value);

}  // namespace tav
