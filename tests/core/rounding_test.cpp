#include <gtest/gtest.h>

#include <cmath>

#include "core/rounding.h"

TEST(Rounding, HalfAwayFromZeroWithNudge) {
  struct Case {
    double x;
    int n;
    double expected;
  } cases[] = {
      {2.675, 2, 2.68}, {-2.675, 2, -2.67}, {1.005, 2, 1.01}, {-0.005, 2, 0.0},
      {0.125, 2, 0.13}, {2.5, 0, 3.0},      {-2.5, 0, -2.0},  {1.23456789, 8, 1.23456789},
      {0.0, 2, 0.0},    {123.4, 0, 123.0},
  };
  for (const auto& c : cases) {
    const double r = roundTo(c.x, c.n);
    EXPECT_NEAR(r, c.expected, 1e-12) << c.x << " to " << c.n;
    EXPECT_FALSE(std::signbit(r) && r == 0.0) << "negative zero for " << c.x;
  }
}
