#pragma once
#include <gtest/gtest.h>

#include <QString>
#include <utility>
#include <vector>

#include "support/books.h"

namespace spread_lines {

// A document's lines after a settled difference was spread over them: each line (`table`, its
// columns named with `x`, "jh_" or "ls_") holds its expected amount and tax, amount + tax is
// its total, the first line shows `firstPrice`, and the lines together make `settled`.
inline void expectSpreadLines(const QString& table, const QString& x, const QString& number,
                              const std::vector<std::pair<double, double>>& amountAndTax, double firstPrice,
                              double settled) {
  const books::Rows r = books::select(QStringLiteral("select %1je,%1taxje,%1zje,%1dj from %2 where gl_djh=? order by id")
                                          .arg(x, table),
                                      {number});
  ASSERT_EQ(r.size(), static_cast<int>(amountAndTax.size()));
  for (int i = 0; i < r.size(); ++i) {
    const auto& [amount, tax] = amountAndTax[static_cast<size_t>(i)];
    EXPECT_NEAR(r.num(i, 0), amount, 1e-8) << "line " << i;
    EXPECT_NEAR(r.num(i, 1), tax, 1e-8) << "line " << i;
    EXPECT_NEAR(r.num(i, 0) + r.num(i, 1), r.num(i, 2), 1e-8) << "line " << i;
  }
  EXPECT_NEAR(r.num(0, 3), firstPrice, 1e-8);
  EXPECT_NEAR(testing_support::num(QStringLiteral("select sum(%1je+%1taxje) from %2 where gl_djh=?").arg(x, table),
                                   {number}),
              settled, 1e-8);
}

}  // namespace spread_lines
