// How the selector multiplies by a constant, on a table of constants: the
// plan depends only on the constant's low 16 bits.
#include <gtest/gtest.h>

#include "backend/products.h"

namespace tav {
namespace {

TEST(ProductPlan, ChosenFromTheConstant) {
  struct Case {
    unsigned factor;
    ProductPlan plan;
  };
  const Case cases[] = {
      {0, ProductPlan::ZERO},           {65536, ProductPlan::ZERO},
      {1, ProductPlan::IDENTITY},       {65537, ProductPlan::IDENTITY},
      {2, ProductPlan::SHIFT},          {128, ProductPlan::SHIFT},
      {256, ProductPlan::SHIFT},        {32768, ProductPlan::SHIFT},
      {768, ProductPlan::HIGH_BYTE},    {65024, ProductPlan::NEGATED_SHIFT},
      {0x7F00, ProductPlan::HIGH_BYTE},
      {3, ProductPlan::SHIFT_ADD},      {10, ProductPlan::SHIFT_ADD},
      {100, ProductPlan::SHIFT_ADD},    {255, ProductPlan::MULTIPLY},
      {257, ProductPlan::SHIFT_ADD},    {25173, ProductPlan::MULTIPLY},
      {65535, ProductPlan::NEGATED_SHIFT}, {65534, ProductPlan::NEGATED_SHIFT},
      {65280, ProductPlan::NEGATED_SHIFT}, {32769, ProductPlan::SHIFT_ADD},
      {40961, ProductPlan::SHIFT_ADD},     {65533, ProductPlan::MULTIPLY},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(product_plan(c.factor), c.plan) << c.factor;
  }
}

TEST(ProductPlan, PowersOfTwo) {
  EXPECT_EQ(power_of_two(0), -1);
  EXPECT_EQ(power_of_two(1), 0);
  EXPECT_EQ(power_of_two(6), -1);
  for (int n = 0; n < 16; ++n) EXPECT_EQ(power_of_two(1u << n), n);
}

}  // namespace
}  // namespace tav
