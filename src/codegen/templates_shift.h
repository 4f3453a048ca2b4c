// Instruction templates of `shl` and `shr`, one constant text per template.
//
// The general form is a counting loop on the label LL n that shifts the
// value one bit per round and decrements the count through its byte name
// (R8), where the count's value lies. Under -O a constant count is unrolled
// into single 16-bit steps, or loaded for the loop when it is 9 or more.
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

// -O: A := A shl 1, 16-bit, one unrolled step (A, A)
constexpr const char* SHIFT_LEFT_STEP = " ASL %s+1\n ROL %s\n";
// -O: A := A shr 1, 16-bit, one unrolled step (A, A)
constexpr const char* SHIFT_RIGHT_STEP = " LSR %s\n ROR %s+1\n";
// -O: count register := constant count of 9 to 15 (count, register)
constexpr const char* SHIFT_COUNT = " LDD #%d\n STD %s\n";

}  // namespace tav
