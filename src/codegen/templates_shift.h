// Instruction templates of `shl` and `shr`, one constant text per template.
//
// The general form is a counting loop on the label LL n that shifts the
// value one bit per round and decrements the count through its byte name
// (R8), where the count's value lies. A count that may be zero is tested
// first and skips the loop (label LL n+1), which would otherwise run 256
// times. `shr` is logical (LSR) on an unsigned value and arithmetic (ASR,
// the sign bit kept) on a signed one. Under -O a constant count is unrolled
// into single steps, loaded for the loop when it is 9 to 15, and replaced by
// the shifted-out result (zero, or the sign for an arithmetic `shr`) from 16.
#pragma once

#include "codegen/cases.h"

namespace tav {

// L := L shl R8, loop (byte: n L8 R8 n; word: n L L R8 n; real: n L L L L R8 n)
constexpr SizedTemplates SHIFT_LEFT_LOOP = {
    "LL%d EQU *\n ASL %s\n DEC %s\n BNE LL%d\n",
    "LL%d EQU *\n ASL %s+1\n ROL %s\n DEC %s\n BNE LL%d\n",
    "LL%d EQU *\n ASL %s+3\n ROL %s+2\n ROL %s+1\n ROL %s\n DEC %s\n BNE LL%d\n",
};

// L := L shr R8, logical, loop (byte: n L8 R8 n; word: n L L R8 n; real: n L L L L R8 n)
constexpr SizedTemplates SHIFT_RIGHT_LOOP = {
    "LL%d EQU *\n LSR %s\n DEC %s\n BNE LL%d\n",
    "LL%d EQU *\n LSR %s\n ROR %s+1\n DEC %s\n BNE LL%d\n",
    "LL%d EQU *\n LSR %s\n ROR %s+1\n ROR %s+2\n ROR %s+3\n DEC %s\n BNE LL%d\n",
};

// L := L shr R8, arithmetic, loop (byte: n L8 R8 n; word: n L L R8 n; real: n L L L L R8 n)
constexpr SizedTemplates SHIFT_ARITHMETIC_RIGHT_LOOP = {
    "LL%d EQU *\n ASR %s\n DEC %s\n BNE LL%d\n",
    "LL%d EQU *\n ASR %s\n ROR %s+1\n DEC %s\n BNE LL%d\n",
    "LL%d EQU *\n ASR %s\n ROR %s+1\n ROR %s+2\n ROR %s+3\n DEC %s\n BNE LL%d\n",
};

// Skips the loop when the count R8 is zero (R8, n+1), and the label after it (n+1)
constexpr const char* SHIFT_ZERO_COUNT_TEST = " LDAA %s\n BEQ LL%d\n";
constexpr const char* SHIFT_LOOP_END = "LL%d EQU *\n";

// -O: A := A shl 1, one unrolled step (byte: A8; word: A A)
constexpr SizedTemplates SHIFT_LEFT_STEP = {" ASL %s\n", " ASL %s+1\n ROL %s\n", nullptr};
// -O: A := A shr 1, logical (byte: A8; word: A A)
constexpr SizedTemplates SHIFT_RIGHT_STEP = {" LSR %s\n", " LSR %s\n ROR %s+1\n", nullptr};
// -O: A := A shr 1, arithmetic (byte: A8; word: A A)
constexpr SizedTemplates SHIFT_ARITHMETIC_RIGHT_STEP = {" ASR %s\n", " ASR %s\n ROR %s+1\n",
                                                        nullptr};
// -O: count register := constant count of 9 to 15 (count, register)
constexpr const char* SHIFT_COUNT = " LDD #%d\n STD %s\n";
// -O: A := 0, every bit shifted out by a count of 16 or more (byte: A8; word: A)
constexpr SizedTemplates SHIFTED_OUT = {" LDAA #0\n STAA %s\n", " LDD #0\n STD %s\n", nullptr};
// -O: A := its sign in every bit, an arithmetic shr by 16 or more (byte: A8 A8; word: A A)
constexpr SizedTemplates SHIFTED_OUT_TO_SIGN = {
    " LDAA %s\n ASLA\n LDAA #0\n SBCA #0\n STAA %s\n",
    " LDAA %s\n ASLA\n LDAA #0\n SBCA #0\n TAB\n STD %s\n",
    nullptr,
};

}  // namespace tav
