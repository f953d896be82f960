// A product and a sum are rounded one at a time on every machine. With the two fused into one
// rounding (contraction), a machine with multiply-add instructions prints other figures than one
// without. The factors here are chosen so that the product's rounding is what decides the sum.

#include <gtest/gtest.h>

#include <cmath>

#include "tests/multiply_add.h"

namespace {

using dosing::testing::MultiplyAdd;

TEST(FloatContractionTest, ProductIsRoundedBeforeTheSum) {
#ifdef DOSING_MULTIPLY_ADD_NEEDS_FMA
  if (!__builtin_cpu_supports("fma")) GTEST_SKIP() << "this processor has no fused multiply-add";
#endif
  // (1 + 2^-27)(1 - 2^-27) = 1 - 2^-54, which rounds to 1: rounded apart the sum is 0, fused it
  // keeps -2^-54.
  const double a = 1 + std::ldexp(1.0, -27);
  const double b = 1 - std::ldexp(1.0, -27);
  ASSERT_EQ(std::fma(a, b, -1.0), -std::ldexp(1.0, -54)) << "these factors do not tell fused from unfused";
  EXPECT_EQ(MultiplyAdd(a, b, -1.0), 0.0);

  const float f = 1 + std::ldexp(1.0f, -13);
  const float g = 1 - std::ldexp(1.0f, -13);
  ASSERT_EQ(std::fma(f, g, -1.0f), -std::ldexp(1.0f, -26));
  EXPECT_EQ(MultiplyAdd(f, g, -1.0f), 0.0f);
}

}  // namespace
