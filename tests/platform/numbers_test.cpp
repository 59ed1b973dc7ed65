// The one "is this value a number" test.
#include <gtest/gtest.h>

#include <QDate>
#include <limits>

#include "platform/numbers.h"

namespace {

// Text counts when it is a plain number after trimming, with a point for the decimals; any comma
// rules it out. Infinity is refused even when it comes from text that parses.
TEST(Numbers, WhatCountsAsANumber) {
  struct Case {
    const char* label;
    QVariant value;
    bool number;
    // Also the result expected from numberOrZero, hence 0 for whatever is no number.
    double expected;
  };
  const double inf = std::numeric_limits<double>::infinity();
  const Case cases[] = {
      {"int", QVariant(42), true, 42},
      {"long long", QVariant(qlonglong(-7)), true, -7},
      {"double", QVariant(2.5), true, 2.5},
      {"yes", QVariant(true), true, 1},
      {"no", QVariant(false), true, 0},
      {"text", QVariant(QStringLiteral(" 12.50 ")), true, 12.5},
      {"negative text", QVariant(QStringLiteral("-0.125")), true, -0.125},
      {"exponent text", QVariant(QStringLiteral("1e3")), true, 1000},
      {"NULL", QVariant(), false, 0},
      {"empty text", QVariant(QString()), false, 0},
      {"blank text", QVariant(QStringLiteral("  ")), false, 0},
      {"word", QVariant(QStringLiteral("abc")), false, 0},
      {"grouped", QVariant(QStringLiteral("1,000")), false, 0},
      {"comma decimal", QVariant(QStringLiteral("1,5")), false, 0},
      {"infinite", QVariant(inf), false, 0},
      {"infinite text", QVariant(QStringLiteral("inf")), false, 0},
      {"date", QVariant(QDate(2023, 5, 6)), false, 0},
  };
  for (const Case& c : cases) {
    // No case expects -99, so a readNumber that reports success without storing a value fails.
    // After a refusal the content of d is not checked.
    double d = -99;
    EXPECT_EQ(platform::readNumber(c.value, &d), c.number) << c.label;
    if (c.number) { EXPECT_DOUBLE_EQ(d, c.expected) << c.label; }
    EXPECT_DOUBLE_EQ(platform::numberOrZero(c.value), c.expected) << c.label;
  }
}

}  // namespace
