// Instruction templates of multiplication, `div`, `mod` and `/`, one
// constant text per template.
//
// The 8-bit product comes from the CPU's MUL; the 16-bit product from a
// shift-and-add loop of 16 rounds with the multiplicand in BP and Y as the
// round counter (labels n, n+1). Division uses the CPU's unsigned IDIV with
// the frame pointer X parked in BP; signed division divides the magnitudes
// and sets the sign afterwards. Reals (signed 16.16 fixed point) are
// multiplied and divided as magnitudes by 32- and 48-round loops, with the
// result's sign kept in BP and applied at the end; the loops keep their round
// counter and a four-byte work area T on the stack, addressed through Y.
#pragma once

#include "codegen/cases.h"

namespace tav {

// L8 := L8 * R8, low byte of the product (R8, L8, L8)
constexpr const char* MULTIPLY_BYTE = " LDAA %s\n LDAB %s\n MUL\n STAB %s\n";

// -O: A8 := A8 * constant, low byte of the product (A8, low byte of the value, A8)
constexpr const char* MULTIPLY_BYTE_CONSTANT = " LDAA %s\n LDAB #%d\n MUL\n STAB %s\n";

// L := L * R, 16-bit loop; R is destroyed (L L n R R n+1 L L n+1 n L R)
constexpr const char* MULTIPLY_WORD =
    " LDD %s\n STD BP\n LDY #0\n STY %s\n LDY #16\nLL%d EQU *\n LSR %s\n ROR %s+1\n BCC LL%d\n"
    " LDD %s\n ADDD BP\n STD %s\nLL%d EQU *\n ASL BP+1\n ROL BP\n DEY\n BNE LL%d\n* mul %s, %s\n";

// -O: L := L * constant through C (value C L L n C C n+1 L L n+1 n L C)
constexpr const char* MULTIPLY_CONSTANT =
    " LDD #%d\n STD %s\n LDD %s\n STD BP\n LDY #0\n STY %s\n LDY #16\nLL%d EQU *\n LSR %s\n"
    " ROR %s+1\n BCC LL%d\n LDD %s\n ADDD BP\n STD %s\nLL%d EQU *\n ASL BP+1\n ROL BP\n DEY\n"
    " BNE LL%d\n* mul %s, %s\n";

// -O: A := A * variable (byte forms: A8 name A8; word forms through C:
// name C L L n C C n+1 L L n+1 n L C)
constexpr MemoryTemplates MULTIPLY_MEMORY_TEMPLATES = {
    " LDAA %s\n LDAB %s\n MUL\n STAB %s\n",
    " LDAA %s\n LDAB %s,X\n MUL\n STAB %s\n",
    " LDD %s\n STD %s\n LDD %s\n STD BP\n LDY #0\n STY %s\n LDY #16\nLL%d EQU *\n LSR %s\n"
    " ROR %s+1\n BCC LL%d\n LDD %s\n ADDD BP\n STD %s\nLL%d EQU *\n ASL BP+1\n ROL BP\n DEY\n"
    " BNE LL%d\n* mul %s, %s\n",
    " LDD %s,X\n STD %s\n LDD %s\n STD BP\n LDY #0\n STY %s\n LDY #16\nLL%d EQU *\n LSR %s\n"
    " ROR %s+1\n BCC LL%d\n LDD %s\n ADDD BP\n STD %s\nLL%d EQU *\n ASL BP+1\n ROL BP\n DEY\n"
    " BNE LL%d\n* mul %s, %s\n",
};

// One IDIV operator by size class (byte: R8 L8 L; word: L R L).
struct DivisionTemplates {
  const char* byte;
  const char* word;
};

// L := L div R, unsigned
constexpr DivisionTemplates DIV_TEMPLATES = {
    " STX BP\n LDAA %s\n LDAB #0\n XGDX\n LDAA %s\n LDAB #0\n IDIV\n STX %s\n LDX BP\n",
    " STX BP\n LDD %s\n LDX %s\n IDIV\n STX %s\n LDX BP\n",
};

// L := L mod R, unsigned. Both byte values are divided as the high bytes of
// D and X, so the remainder is the high byte A of D, stored into L8 (byte:
// R8 L8 L8)
constexpr DivisionTemplates MOD_TEMPLATES = {
    " STX BP\n LDAA %s\n LDAB #0\n XGDX\n LDAA %s\n LDAB #0\n IDIV\n STAA %s\n LDX BP\n",
    " STX BP\n LDD %s\n LDX %s\n IDIV\n STD %s\n LDX BP\n",
};

// Signed div and mod truncate toward zero: the sign of the result is pushed,
// both operands are made positive, the unsigned word template divides, and
// the result is negated when the pushed sign is negative.

// div: push the quotient's sign, bit 7 of L xor R (L, R)
constexpr const char* PUSH_QUOTIENT_SIGN = " LDAA %s\n EORA %s\n PSHA\n";
// mod: push the remainder's sign, the dividend's (L)
constexpr const char* PUSH_DIVIDEND_SIGN = " LDAA %s\n PSHA\n";
// V := |V|, 16-bit; -32768 stays $8000, which IDIV reads as 32768 (V n V V n)
constexpr const char* WORD_ABSOLUTE =
    " LDD %s\n BPL LL%d\n LDD #0\n SUBD %s\n STD %s\nLL%d EQU *\n";
// L := -L when the pushed sign is negative; pops it (n L L n)
constexpr const char* APPLY_PUSHED_SIGN =
    " PULA\n TSTA\n BPL LL%d\n LDD #0\n SUBD %s\n STD %s\nLL%d EQU *\n";

// BP := sign of the real product or quotient of L and R, in bit 7 (L, R)
constexpr const char* REAL_RESULT_SIGN = " LDAA %s\n EORA %s\n STAA BP\n";

// V := -V when the byte at `test` is negative, real (test n V V V V V V n)
constexpr const char* REAL_NEGATE_IF_NEGATIVE =
    " LDAA %s\n BPL LL%d\n LDD #0\n SUBD %s+2\n STD %s+2\n LDAB #0\n SBCB %s+1\n STAB %s+1\n"
    " LDAA #0\n SBCA %s\n STAA %s\nLL%d EQU *\n";

// Five bytes on the stack, Y pointing at them: a round counter at 0,Y and a
// four-byte work area T at 1,Y..4,Y, cleared (rounds)
constexpr const char* REAL_WORK_AREA = " LDY #0\n PSHY\n PSHY\n LDAA #%d\n PSHA\n TSY\n";
// Drops the counter and the work area from the stack
constexpr const char* REAL_DROP_WORK_AREA = " PULA\n PULY\n PULY\n";

// T:R := L * R, unsigned 32 x 32 bits, 64-bit product, high half in T
// (n R n+1 L L L n+1 R R R R n)
constexpr const char* REAL_MULTIPLY_LOOP =
    "LL%d EQU *\n LDAB %s+3\n LSRB\n BCC LL%d\n LDD 3,Y\n ADDD %s+2\n STD 3,Y\n LDAB 2,Y\n"
    " ADCB %s+1\n STAB 2,Y\n LDAA 1,Y\n ADCA %s\n STAA 1,Y\nLL%d EQU *\n ROR 1,Y\n ROR 2,Y\n"
    " ROR 3,Y\n ROR 4,Y\n ROR %s\n ROR %s+1\n ROR %s+2\n ROR %s+3\n DEC 0,Y\n BNE LL%d\n";

// L := the middle 32 bits of the product T:R (L R L)
constexpr const char* REAL_MULTIPLY_RESULT = " LDD 3,Y\n STD %s\n LDD %s\n STD %s+2\n";

// L := -L rounded down when the sign in BP is negative: the magnitude's
// product lost the low word R+2..R+3, so the negative product is
// -(L + 1) when that word is not 0 (SUBD sets the borrow), else -L; the
// borrow runs through the byte-wise negation (R n L L L L L L L L n)
constexpr const char* REAL_PRODUCT_SIGN =
    " LDAA BP\n BPL LL%d\n LDD #0\n SUBD %s+2\n LDAA #0\n SBCA %s+3\n STAA %s+3\n"
    " LDAA #0\n SBCA %s+2\n STAA %s+2\n LDAA #0\n SBCA %s+1\n STAA %s+1\n LDAA #0\n"
    " SBCA %s\n STAA %s\nLL%d EQU *\n";

// L := (L * 65536) / R, unsigned, 48 rounds of shift and subtract with the
// remainder in T (n L L L L R R R n+1 R R R L n+1 n)
constexpr const char* REAL_DIVIDE_LOOP =
    "LL%d EQU *\n ASL %s+3\n ROL %s+2\n ROL %s+1\n ROL %s\n ROL 4,Y\n ROL 3,Y\n ROL 2,Y\n"
    " ROL 1,Y\n LDD 3,Y\n SUBD %s+2\n LDD 1,Y\n SBCB %s+1\n SBCA %s\n BCS LL%d\n LDD 3,Y\n"
    " SUBD %s+2\n STD 3,Y\n LDD 1,Y\n SBCB %s+1\n SBCA %s\n STD 1,Y\n INC %s+3\nLL%d EQU *\n"
    " DEC 0,Y\n BNE LL%d\n";

}  // namespace tav
