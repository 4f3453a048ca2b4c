// Instruction templates of the six comparisons, one constant text per
// template.
//
// Each byte or word form starts with the subtraction L - R and leaves the
// boolean ($FF true, $00 false) in L8. The unsigned `<` and `>=` spread the
// borrow over the result byte and use no labels; the signed `<` and `>=`,
// like `<=` and `>`, branch to LL n (true) past LL n+1 on the condition
// codes, which stay right when the difference overflows; `=` and `<>` branch
// to LL n with A = 0 on a zero difference. The real forms compare four-byte
// signed values and always take the labels n and n+1.
#pragma once

#include <cstdint>

namespace tav {

// How a comparison's byte and word forms take their fields.
enum ComparisonShape : std::uint8_t {
  SHAPE_SPREAD,  // L R L8 L8 L8
  SHAPE_BRANCH,  // L R n n+1 n n+1 L8
  SHAPE_EQUAL,   // L R n n+1 n L8
};

struct ComparisonTemplates {
  ComparisonShape signed_shape;
  ComparisonShape unsigned_shape;
  const char* signed_byte;
  const char* signed_word;
  const char* unsigned_byte;
  const char* unsigned_word;
  // Four bytes, signed. Ordering forms: X Y X Y Y n n+1 n n+1 L8 with X - Y
  // computed; `swapped` forms take X = R, Y = L. Equality forms (signed shape
  // EQUAL): L R n L R n n+1 n n+1 L8.
  const char* real;
  bool swapped;
};

// Indexed by op - OP_LT: <, <=, <>, =, >, >=.
constexpr ComparisonTemplates COMPARISON_TEMPLATES[] = {
    // L8 := L < R
    {SHAPE_BRANCH, SHAPE_SPREAD,
     " LDAA %s\n SUBA %s\n BLT LL%d\n LDAA #0\n JMP LL%d\nLL%d EQU *\n LDAA #$0FF\nLL%d EQU *\n"
     " STAA %s\n",
     " LDD %s\n SUBD %s\n BLT LL%d\n LDAA #0\n JMP LL%d\nLL%d EQU *\n LDAA #$0FF\nLL%d EQU *\n"
     " STAA %s\n",
     " LDAA %s\n SUBA %s\n STAA %s\n SBCA %s\n STAA %s\n",
     " LDD %s\n SUBD %s\n STAA %s\n SBCA %s\n STAA %s\n",
     " LDD %s+2\n SUBD %s+2\n LDD %s\n SBCB %s+1\n SBCA %s\n BLT LL%d\n LDAA #0\n JMP LL%d\n"
     "LL%d EQU *\n LDAA #$0FF\nLL%d EQU *\n STAA %s\n",
     false},
    // L8 := L <= R
    {SHAPE_BRANCH, SHAPE_BRANCH,
     " LDAA %s\n SUBA %s\n BLE LL%d\n LDAA #0\n JMP LL%d\nLL%d EQU *\n LDAA #$0FF\nLL%d EQU *\n"
     " STAA %s\n",
     " LDD %s\n SUBD %s\n BLE LL%d\n LDAA #0\n JMP LL%d\nLL%d EQU *\n LDAA #$0FF\nLL%d EQU *\n"
     " STAA %s\n",
     " LDAA %s\n SUBA %s\n BLS LL%d\n LDAA #0\n JMP LL%d\nLL%d EQU *\n LDAA #$0FF\nLL%d EQU *\n"
     " STAA %s\n",
     " LDD %s\n SUBD %s\n BLS LL%d\n LDAA #0\n JMP LL%d\nLL%d EQU *\n LDAA #$0FF\nLL%d EQU *\n"
     " STAA %s\n",
     " LDD %s+2\n SUBD %s+2\n LDD %s\n SBCB %s+1\n SBCA %s\n BGE LL%d\n LDAA #0\n JMP LL%d\n"
     "LL%d EQU *\n LDAA #$0FF\nLL%d EQU *\n STAA %s\n",
     true},
    // L8 := L <> R
    {SHAPE_EQUAL, SHAPE_EQUAL,
     " LDAA %s\n SUBA %s\n BEQ LL%d\nLL%d EQU *\n LDAA #$0FF\nLL%d EQU *\n STAA %s\n",
     " LDD %s\n SUBD %s\n BEQ LL%d\nLL%d EQU *\n LDAA #$0FF\nLL%d EQU *\n STAA %s\n",
     " LDAA %s\n SUBA %s\n BEQ LL%d\nLL%d EQU *\n LDAA #$0FF\nLL%d EQU *\n STAA %s\n",
     " LDD %s\n SUBD %s\n BEQ LL%d\nLL%d EQU *\n LDAA #$0FF\nLL%d EQU *\n STAA %s\n",
     " LDD %s\n SUBD %s\n BNE LL%d\n LDD %s+2\n SUBD %s+2\n BNE LL%d\n LDAA #0\n JMP LL%d\n"
     "LL%d EQU *\n LDAA #$0FF\nLL%d EQU *\n STAA %s\n",
     false},
    // L8 := L = R
    {SHAPE_EQUAL, SHAPE_EQUAL,
     " LDAA %s\n SUBA %s\n BEQ LL%d\nLL%d EQU *\n LDAA #$0FF\nLL%d EQU *\n EORA #$0FF\n STAA %s\n",
     " LDD %s\n SUBD %s\n BEQ LL%d\nLL%d EQU *\n LDAA #$0FF\nLL%d EQU *\n EORA #$0FF\n STAA %s\n",
     " LDAA %s\n SUBA %s\n BEQ LL%d\nLL%d EQU *\n LDAA #$0FF\nLL%d EQU *\n EORA #$0FF\n STAA %s\n",
     " LDD %s\n SUBD %s\n BEQ LL%d\nLL%d EQU *\n LDAA #$0FF\nLL%d EQU *\n EORA #$0FF\n STAA %s\n",
     " LDD %s\n SUBD %s\n BNE LL%d\n LDD %s+2\n SUBD %s+2\n BNE LL%d\n LDAA #$0FF\n JMP LL%d\n"
     "LL%d EQU *\n LDAA #0\nLL%d EQU *\n STAA %s\n",
     false},
    // L8 := L > R
    {SHAPE_BRANCH, SHAPE_BRANCH,
     " LDAA %s\n SUBA %s\n BGT LL%d\n LDAA #0\n JMP LL%d\nLL%d EQU *\n LDAA #$0FF\nLL%d EQU *\n"
     " STAA %s\n",
     " LDD %s\n SUBD %s\n BGT LL%d\n LDAA #0\n JMP LL%d\nLL%d EQU *\n LDAA #$0FF\nLL%d EQU *\n"
     " STAA %s\n",
     " LDAA %s\n SUBA %s\n BHI LL%d\n LDAA #0\n JMP LL%d\nLL%d EQU *\n LDAA #$0FF\nLL%d EQU *\n"
     " STAA %s\n",
     " LDD %s\n SUBD %s\n BHI LL%d\n LDAA #0\n JMP LL%d\nLL%d EQU *\n LDAA #$0FF\nLL%d EQU *\n"
     " STAA %s\n",
     " LDD %s+2\n SUBD %s+2\n LDD %s\n SBCB %s+1\n SBCA %s\n BLT LL%d\n LDAA #0\n JMP LL%d\n"
     "LL%d EQU *\n LDAA #$0FF\nLL%d EQU *\n STAA %s\n",
     true},
    // L8 := L >= R
    {SHAPE_BRANCH, SHAPE_SPREAD,
     " LDAA %s\n SUBA %s\n BGE LL%d\n LDAA #0\n JMP LL%d\nLL%d EQU *\n LDAA #$0FF\nLL%d EQU *\n"
     " STAA %s\n",
     " LDD %s\n SUBD %s\n BGE LL%d\n LDAA #0\n JMP LL%d\nLL%d EQU *\n LDAA #$0FF\nLL%d EQU *\n"
     " STAA %s\n",
     " LDAA %s\n SUBA %s\n STAA %s\n SBCA %s\n EORA #$0FF\n STAA %s\n",
     " LDD %s\n SUBD %s\n STAA %s\n SBCA %s\n EORA #$0FF\n STAA %s\n",
     " LDD %s+2\n SUBD %s+2\n LDD %s\n SBCB %s+1\n SBCA %s\n BGE LL%d\n LDAA #0\n JMP LL%d\n"
     "LL%d EQU *\n LDAA #$0FF\nLL%d EQU *\n STAA %s\n",
     false},
};

constexpr int COMPARISON_COUNT = 6;
static_assert(sizeof(COMPARISON_TEMPLATES) / sizeof(COMPARISON_TEMPLATES[0]) == COMPARISON_COUNT,
              "one entry per comparison operator, OP_LT to OP_GE");

}  // namespace tav
