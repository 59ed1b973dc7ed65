#include <gtest/gtest.h>

#include <cmath>

#include "core/bookslinks.h"
#include "core/loginstate.h"
#include "core/rounding.h"

// Half away from zero for both signs, so that a figure and its reversal round to the same
// magnitude: sign(x) × round(|x| + 0.000000001, n).
TEST(Rounding, HalfAwayFromZeroWithNudge) {
  struct Case {
    double x;
    int n;
    double expected;
  } cases[] = {
      {2.675, 2, 2.68},  {-2.675, 2, -2.68},  {1.005, 2, 1.01},   {-1.005, 2, -1.01},     {-0.005, 2, -0.01},
      {0.125, 2, 0.13},  {2.5, 0, 3.0},       {-2.5, 0, -3.0},    {1.23456789, 8, 1.23456789},
      {0.0, 2, 0.0},     {123.4, 0, 123.0},   {10.005, 2, 10.01}, {-10.005, 2, -10.01},   {-0.004, 2, 0.0},
      {-0.0000000001, 2, 0.0}, {-1.23456789, 8, -1.23456789},
  };
  for (const auto& c : cases) {
    const double r = roundTo(c.x, c.n);
    EXPECT_NEAR(r, c.expected, 1e-12) << c.x << " to " << c.n;
    EXPECT_FALSE(std::signbit(r) && r == 0.0) << "negative zero for " << c.x;
  }
}

// A line's total keeps the total decimals only while totals have their own; otherwise the 8
// places of the columns.  The SQL form rounds the same expression to the same places.
TEST(Rounding, LineTotalFollowsOwnTotalDecimals) {
  resetLoginState();
  LoginState& s = loginState();
  const struct {
    const char* ownTotals;  // cs_zjews
    const char* totalDecimals;
    double total;
    double expected;
    const char* sql;
  } cases[] = {
      {"1", "2", 12.345, 12.35, "roundto(x,2)"},
      {"1", "0", 2.5, 3.0, "roundto(x,0)"},
      {"1", "2", -12.345, -12.35, "roundto(x,2)"},
      {"0", "2", 12.345, 12.345, "roundto(x,8)"},
      {"0", "2", 1.234567891, 1.23456789, "roundto(x,8)"},
      {"", "3", 0.12345, 0.12345, "roundto(x,8)"},
  };
  for (const auto& c : cases) {
    s.systemSettings.insert(QStringLiteral("cs_zjews"), QString::fromLatin1(c.ownTotals));
    s.totalDecimals = QString::fromLatin1(c.totalDecimals);
    EXPECT_NEAR(books::roundLineTotal(c.total), c.expected, 1e-12) << c.ownTotals << " " << c.total;
    EXPECT_EQ(books::lineTotalSql(QStringLiteral("x")).toStdString(), c.sql) << c.ownTotals;
  }
  resetLoginState();
}

// A total shared by weights: each share rounded, the last taking the rest, so the shares add
// up to the total to the last decimal; no weight at all leaves the whole to the last part.
TEST(Rounding, SharesAddUpToTheTotal) {
  const struct {
    double total;
    std::vector<double> weights;
    int decimals;
    std::vector<double> expected;
  } cases[] = {
      {10, {1, 1, 1}, 2, {3.33, 3.33, 3.34}},
      {10, {2, 1}, 2, {6.67, 3.33}},
      {-10, {1, 1, 1}, 2, {-3.33, -3.33, -3.34}},
      {1, {1, 1, 1}, 0, {0, 0, 1}},
      {9.999999999, {1, 1}, 2, {5, 5}},
      {7, {0, 0}, 2, {0, 7}},
      {5, {}, 2, {}},
  };
  for (const auto& c : cases) {
    const std::vector<double> shares = shareOut(c.total, c.weights, c.decimals);
    ASSERT_EQ(shares.size(), c.expected.size()) << c.total;
    for (size_t i = 0; i < shares.size(); ++i) EXPECT_NEAR(shares[i], c.expected[i], 1e-12) << c.total << " #" << i;
  }
}

// No share runs past what is still to share: each lies between 0 and the total (a negative
// total mirrored), the shares add up to it, and a share already in that range keeps the
// figure rounding alone gives it.
TEST(Rounding, SharesStayBetweenNothingAndTheTotal) {
  const struct {
    double total;
    std::vector<double> weights;
    std::vector<double> expected;
  } cases[] = {
      {0.02, {1, 1, 1, 1}, {0.01, 0.01, 0, 0}},
      {-0.02, {1, 1, 1, 1}, {-0.01, -0.01, 0, 0}},
      {0.01, {1, 1, 0}, {0.01, 0, 0}},
      {0.03, {1, 1, 1, 1, 1, 1}, {0.01, 0.01, 0.01, 0, 0, 0}},
      {10, {1, 1, 1}, {3.33, 3.33, 3.34}},
      {1665, {999, 1}, {1663.34, 1.66}},
  };
  for (const auto& c : cases) {
    const std::vector<double> shares = shareOut(c.total, c.weights, 2);
    ASSERT_EQ(shares.size(), c.expected.size()) << c.total;
    double sum = 0;
    for (size_t i = 0; i < shares.size(); ++i) {
      EXPECT_NEAR(shares[i], c.expected[i], 1e-12) << c.total << " #" << i;
      EXPECT_GE(shares[i] * (c.total < 0 ? -1 : 1), 0) << c.total << " #" << i;
      EXPECT_LE(std::fabs(shares[i]), std::fabs(c.total) + 1e-12) << c.total << " #" << i;
      EXPECT_FALSE(std::signbit(shares[i]) && shares[i] == 0.0) << c.total << " #" << i;
      sum += shares[i];
    }
    EXPECT_NEAR(sum, c.total, 1e-9) << c.total;
  }
}
