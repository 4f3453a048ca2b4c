// Products and quotients. A 16-bit product is the low half of the sum of
// the byte products that reach it: low times low in full, and only the low
// byte of each cross product (high times low) added to A. A factor whose
// high byte is known to be 0 (an unsigned byte, a constant below 256) has no
// cross product, and factors are read from memory where they are, so that
// only a computed one is first stored into a cell. A constant factor chooses
// shifts, a byte move, shifts and adds, or the MULs it needs. Unsigned
// division by a power of two shifts and its remainder masks; other divisors
// take IDIV, with X saved around it only where X holds the frame or a live
// address.
#include "backend/products.h"

#include <utility>

#include "backend/insn.h"
#include "backend/operands.h"
#include "codegen/cases.h"
#include "codegen/registers.h"

namespace tav {

namespace {

struct Cost {
  int bytes;
  int cycles;
};

int score(Cost cost) { return 2 * cost.bytes + cost.cycles; }

int bit_length(unsigned value) {
  int length = 0;
  for (; value != 0; value >>= 1) ++length;
  return length;
}

int set_bits(unsigned value) {
  int count = 0;
  for (; value != 0; value >>= 1) count += static_cast<int>(value & 1);
  return count;
}

// LDD x, an ASLD per bit below the highest, an ADDD x per further set bit
// (x in extended memory).
Cost shift_add_cost(unsigned factor) {
  const int shifts = bit_length(factor) - 1;
  const int adds = set_bits(factor) - 1;
  return {3 + shifts + 3 * adds, 5 + 3 * shifts + 6 * adds};
}

// LDAA x / LDAB #k / MUL and the partial sum stored or added, per byte product.
Cost multiply_cost(unsigned factor) {
  const int cross = 1 + ((factor >> 8) != 0 ? 1 : 0);
  return {8 * (cross + 1) + 2 * (cross - 1), 19 * (cross + 1) + 3 * (cross - 1)};
}

}  // namespace

int power_of_two(unsigned value) {
  if (value == 0 || (value & (value - 1)) != 0) return -1;
  return bit_length(value) - 1;
}

ProductPlan product_plan(unsigned factor) {
  factor &= 0xFFFF;
  if (factor == 0) return ProductPlan::ZERO;
  if (factor == 1) return ProductPlan::IDENTITY;
  if (power_of_two(factor) >= 0) return ProductPlan::SHIFT;
  if (power_of_two(0x10000 - factor) >= 0) return ProductPlan::NEGATED_SHIFT;
  if ((factor & 0xFF) == 0) return ProductPlan::HIGH_BYTE;
  if (score(shift_add_cost(factor)) <= score(multiply_cost(factor))) return ProductPlan::SHIFT_ADD;
  return ProductPlan::MULTIPLY;
}

namespace {

// A factor named in memory or as a constant: a word, or an unsigned byte
// (its high byte 0) at `place`.
struct Factor {
  Operand place;
  bool byte = false;
};

bool high_byte_zero(const Factor& factor) {
  return factor.byte ||
         (factor.place.kind == Operand::IMMEDIATE && (factor.place.value & 0xFF00) == 0);
}

// One instruction on byte `half` of the factor (0 high, 1 low).
void factor_byte(Mnemonic mnemonic, const Factor& factor, int half) {
  if (factor.byte) return add_byte_operand(mnemonic, factor.place);
  add_operand(mnemonic, factor.place, half);
}

bool is_unsigned_byte(const ExprNode* node) {
  TypeCode type = selected_type(node);
  return vsc(type) == 3 && !vsigned(type);
}

// A constant, a word variable, or an unsigned byte variable (also under a
// widening to a word, which zero-extends it).
bool direct_factor(const ExprNode* node, Factor& factor) {
  factor = Factor{};
  if (direct_operand(node, 4, factor.place)) return true;
  const bool widened = node->op == OP_WRD || node->op == OP_ORD || node->op == OP_CV_BYTE_WORD;
  const ExprNode* inner = widened ? node->left : node;
  if (!is_unsigned_byte(inner) || !variable_operand(inner, factor.place)) return false;
  factor.byte = true;
  return true;
}

// The factor computed as a word and stored into a spill cell.
Factor computed_factor(ExprNode* node) {
  select_widened(node, 4);
  Factor factor;
  factor.place = spill(4);
  return factor;
}

void multiply_bytes(const Factor& left, int left_half, const Factor& right, int right_half) {
  factor_byte("LDAA", left, left_half);
  factor_byte("LDAB", right, right_half);
  add_inherent("MUL");
}

// One cross product: byte `left_half` of one factor times byte `right_half`
// of the other. Where the constant's byte is 1 it is the other byte itself.
struct Cross {
  const Factor* left;
  int left_half;
  const Factor* right;
  int right_half;
};

int constant_byte(const Factor& factor, int half) {
  if (factor.place.kind != Operand::IMMEDIATE) return -1;
  return half ? (factor.place.value & 0xFF) : ((factor.place.value >> 8) & 0xFF);
}

// The byte that stands for the product when one of its bytes is the constant 1.
bool plain_byte(const Cross& cross, const Factor*& factor, int& half) {
  if (constant_byte(*cross.right, cross.right_half) == 1) {
    factor = cross.left;
    half = cross.left_half;
    return true;
  }
  if (constant_byte(*cross.left, cross.left_half) == 1) {
    factor = cross.right;
    half = cross.right_half;
    return true;
  }
  return false;
}

// B := the cross product's low byte, or B + it (`add`; the sum so far also in `sum`).
void add_cross(const Cross& cross, bool add, const Operand& sum) {
  const Factor* factor = nullptr;
  int half = 0;
  if (plain_byte(cross, factor, half)) return factor_byte(add ? "ADDB" : "LDAB", *factor, half);
  multiply_bytes(*cross.left, cross.left_half, *cross.right, cross.right_half);
  if (add) add_memory("ADDB", sum.text);
}

// D := the low 16 bits of left * right, both named.
void emit_product(const Factor& left, const Factor& right) {
  Cross cross[2];
  int count = 0;
  if (!high_byte_zero(left)) cross[count++] = {&left, 0, &right, 1};
  if (!high_byte_zero(right)) cross[count++] = {&left, 1, &right, 0};
  const Factor* plain = nullptr;
  int half = 0;
  if (count == 1 && plain_byte(cross[0], plain, half)) {
    multiply_bytes(left, 1, right, 1);
    return factor_byte("ADDA", *plain, half);
  }
  if (count == 0) return multiply_bytes(left, 1, right, 1);
  Operand sum = reserve_cell();
  for (int i = 0; i < count; ++i) {
    add_cross(cross[i], i > 0, sum);
    add_memory("STAB", sum.text);
  }
  multiply_bytes(left, 1, right, 1);
  add_memory("ADDA", sum.text);
  release_spill();
}

// D := -D
void negate_word() {
  add_inherent("NEGA");
  add_inherent("NEGB");
  add_immediate("SBCA", 0);
}

// D := x * 256k: the low byte of x times k, moved into A.
void high_byte_product(ExprNode* other, const Factor& named, bool direct, int k) {
  if (direct) {
    factor_byte("LDAA", named, 1);
    if (k != 1) {
      add_immediate("LDAB", k);
      add_inherent("MUL");
      add_inherent("TBA");
    }
    return add_inherent("CLRB");
  }
  if (vsc(selected_type(other)) == 1) {
    select_widened(other, 4);
  } else {
    select_low_byte(other);
  }
  if (k != 1) {
    add_immediate("LDAA", k);
    add_inherent("MUL");
  }
  add_inherent("TBA");
  add_inherent("CLRB");
}

// D := x * factor by shifts and adds, from the highest set bit down.
void shift_add_product(ExprNode* other, Factor named, bool direct, unsigned factor) {
  if (direct) {
    load_operand(named.place, 4);
  } else {
    select_widened(other, 4);
    named.place = spill(4);
  }
  for (int bit = bit_length(factor) - 2; bit >= 0; --bit) {
    add_inherent("ASLD");
    if ((factor >> bit) & 1) add_sized_operand("ADDD", named.place);
  }
  if (!direct) release_spill();
}

// D := other * the constant factor.
void constant_product(ExprNode* other, ExprNode* constant) {
  Operand value;
  direct_operand(constant, 4, value);
  const unsigned factor = static_cast<unsigned>(value.value) & 0xFFFF;
  Factor named;
  const bool direct = direct_factor(other, named);
  ProductPlan plan = product_plan(factor);
  if (plan == ProductPlan::SHIFT_ADD && named.byte) plan = ProductPlan::MULTIPLY;
  switch (plan) {
    case ProductPlan::ZERO:
      if (has_side_effects(other)) select_widened(other, 4);
      return add_immediate("LDD", 0);
    case ProductPlan::IDENTITY: return select_widened(other, 4);
    case ProductPlan::SHIFT:
      select_widened(other, 4);
      return shift_word_left(power_of_two(factor));
    case ProductPlan::NEGATED_SHIFT:
      select_widened(other, 4);
      shift_word_left(power_of_two(0x10000 - factor));
      return negate_word();
    case ProductPlan::HIGH_BYTE:
      return high_byte_product(other, named, direct, static_cast<int>(factor >> 8));
    case ProductPlan::SHIFT_ADD: return shift_add_product(other, named, direct, factor);
    case ProductPlan::MULTIPLY: break;
  }
  if (!direct) named = computed_factor(other);
  Factor right;
  right.place = value;
  emit_product(named, right);
  if (!direct) release_spill();
}

// D := left * right for two factors that are not constants. The left one is
// computed (or read) before the right one when their order matters.
void word_product(ExprNode* node) {
  Factor left;
  Factor right;
  const bool left_direct = direct_factor(node->left, left);
  const bool right_direct = direct_factor(node->right, right);
  int spills = 0;
  if (!left_direct || (!right_direct && must_keep_order(node->left, node->right))) {
    left = computed_factor(node->left);
    ++spills;
  }
  if (!right_direct) {
    right = computed_factor(node->right);
    ++spills;
  }
  emit_product(left, right);
  for (int i = 0; i < spills; ++i) release_spill();
}

// B := L * R for bytes: a power of two up to 8 as shifts, else MUL.
void byte_product(ExprNode* node, int size) {
  Operand right;
  if (size == 3 && is_constant(node->right) && direct_operand(node->right, 3, right)) {
    const int shift = power_of_two(static_cast<unsigned>(right.value) & 0xFF);
    if (shift >= 0 && shift <= 3) {
      select_widened(node->left, 3);
      for (int i = 0; i < shift; ++i) add_inherent("ASLB");
      return;
    }
  }
  Pair pair = select_pair(node, size, true);
  add_byte_operand("LDAA", pair.right);
  add_inherent("MUL");
  end_pair(pair);
}

// D or B := L div / mod 2^n, unsigned.
void power_quotient(ExprNode* node, int size, int shift) {
  const bool quotient = node->op == OP_DIV;
  if (!quotient && shift == 0) {
    if (has_side_effects(node->left)) select_widened(node->left, size);
    return load_operand(Operand{}, size);
  }
  select_widened(node->left, size);
  if (quotient && size == 4) return shift_word_right(shift);
  if (quotient) {
    for (int i = 0; i < shift; ++i) add_inherent("LSRB");
    return;
  }
  if (size == 4 && shift >= 8) {
    if (shift == 8) return add_inherent("CLRA");
    return add_immediate("ANDA", (1 << (shift - 8)) - 1);
  }
  if (size == 4) add_inherent("CLRA");
  add_immediate("ANDB", (1 << shift) - 1);
}

// D := the remainder of D by 2^n, n from 1 to 14.
void mask_word(int shift) {
  if (shift < 8) {
    add_inherent("CLRA");
    return add_immediate("ANDB", (1 << shift) - 1);
  }
  if (shift == 8) return add_inherent("CLRA");
  add_immediate("ANDA", (1 << (shift - 8)) - 1);
}

// D := L div / mod 2^n for a signed word, the quotient rounded toward 0 and
// the remainder of the dividend's sign: a negative dividend is raised by
// 2^n - 1 before the arithmetic shift, and its remainder taken of its
// magnitude and negated.
void signed_power_quotient(ExprNode* node, int shift) {
  select_widened(node->left, 4);
  if (shift == 0) {
    if (node->op == OP_MOD) add_immediate("LDD", 0);
    return;
  }
  const int positive = label_counter++;
  add_inherent("TSTA");
  add_branch("BPL", positive);
  if (node->op == OP_DIV) {
    add_immediate("ADDD", (1 << shift) - 1);
    add_label(positive);
    return shift_word_arithmetic(shift);
  }
  const int done = label_counter++;
  negate_word();
  mask_word(shift);
  negate_word();
  add_branch("BRA", done);
  add_label(positive);
  mask_word(shift);
  add_label(done);
}

// D := L mod 255, unsigned 16-bit, without IDIV: 256 leaves 1 as remainder,
// so L = 256 * high + low has the remainder of high + low, whose carry out of
// eight bits counts 256 again (an end-around carry); 255 is then 0.
void remainder_of_255(ExprNode* node) {
  select_widened(node->left, 4);
  const int done = label_counter++;
  add_inherent("ABA");
  add_immediate("ADCA", 0);
  add_immediate("CMPA", 255);
  add_branch("BNE", done);
  add_inherent("CLRA");
  add_label(done);
  add_inherent("TAB");
  add_inherent("CLRA");
}

// D := L div R or L mod R, unsigned 16-bit, by IDIV.
void divide(ExprNode* node) {
  Pair pair = select_pair(node, 4, false);
  const bool save_x = !addresses_in_x();
  if (save_x) add_inherent("PSHX");
  if (pair.right.kind == Operand::IMMEDIATE) {
    add_immediate("LDX", pair.right.value & 0xFFFF);
  } else if (pair.right.kind == Operand::MEMORY) {
    add_memory("LDX", pair.right.text);
  } else {
    add_frame("LDX", pair.right.offset);
  }
  add_inherent("IDIV");
  if (node->op == OP_DIV) add_inherent("XGDX");
  if (save_x) add_inherent("PULX");
  end_pair(pair);
}

}  // namespace

TypeCode select_multiply(ExprNode* node, TypeCode type) {
  if (vsc(type) != 4) {
    byte_product(node, vsc(type));
    return type;
  }
  ExprNode* left = node->left;
  ExprNode* right = node->right;
  if (is_constant(left) && !is_constant(right)) std::swap(left, right);  // a constant has no effects
  if (is_constant(right)) {
    constant_product(left, right);
  } else {
    word_product(node);
  }
  return type;
}

bool division_selected(const ExprNode* node, TypeCode type) {
  const int size = vsc(type);
  Operand divisor;
  const bool constant = is_constant(node->right) && direct_operand(node->right, size, divisor);
  if (vsigned(type) && size == 4) {
    const int shift = constant ? power_of_two(static_cast<unsigned>(divisor.value) & 0xFFFF) : -1;
    return shift >= 0 && shift <= 14;
  }
  if (vsigned(type) || size == 1) return false;
  return size == 4 || (constant && power_of_two(static_cast<unsigned>(divisor.value) & 0xFF) >= 0);
}

TypeCode select_div_mod(ExprNode* node, TypeCode type) {
  if (!division_selected(node, type)) give_up();
  const int size = vsc(type);
  Operand divisor;
  if (vsigned(type) && size == 4 && is_constant(node->right) &&
      direct_operand(node->right, 4, divisor)) {
    const unsigned value = static_cast<unsigned>(divisor.value) & 0xFFFF;
    const int shift = power_of_two(value);
    if (shift < 0 || shift > 14) give_up();
    signed_power_quotient(node, shift);
    return type;
  }
  if (vsigned(type) || size == 1) give_up();
  if (is_constant(node->right) && direct_operand(node->right, size, divisor)) {
    const int shift = power_of_two(static_cast<unsigned>(divisor.value) & (size == 4 ? 0xFFFF : 0xFF));
    if (shift >= 0) {
      power_quotient(node, size, shift);
      return type;
    }
  }
  if (size != 4) give_up();
  if (node->op == OP_MOD && is_constant(node->right) && direct_operand(node->right, 4, divisor) &&
      (divisor.value & 0xFFFF) == 255) {
    remainder_of_255(node);
    return type;
  }
  divide(node);
  return type;
}

}  // namespace tav
