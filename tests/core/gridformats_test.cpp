// The grids' number formats come from the settings snapshot and agree with the business
// core's own format routines.
#include "core/formats.h"
#include "core/gridformats.h"
#include "core/loginstate.h"
#include "platform/grid/numberformat.h"

using platform::grid::ColumnKind;

// The number format provider and the login state are shared by the whole process, so both are
// replaced before a test and put back after it.
class GridFormatsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    resetLoginState();
    // Setting an empty provider hands back the one installed so far. This has to run before
    // installGridNumberFormats, or TearDown would restore the provider under test.
    previous_ = platform::grid::setNumberFormatProvider({});
    installGridNumberFormats();
  }
  void TearDown() override {
    platform::grid::setNumberFormatProvider(previous_);
    resetLoginState();
  }
  platform::grid::NumberFormatProvider previous_;
};

TEST_F(GridFormatsTest, ProviderReadsTheSettingsAtEveryUse) {
  LoginState& s = loginState();
  s.moneyDecimals = 3;
  s.qtyDecimals = 0;
  s.totalDecimals = "1";
  s.currencySymbol = "$";
  auto f = platform::grid::numberFormats();
  EXPECT_EQ(f.moneyDecimals, 3);
  EXPECT_EQ(f.qtyDecimals, 0);
  EXPECT_EQ(f.totalDecimals, 1);
  EXPECT_EQ(f.currencySymbol, QString("$"));
  s.totalDecimals = "";  // unreadable: two decimals
  EXPECT_EQ(platform::grid::numberFormats().totalDecimals, 2);
}

TEST_F(GridFormatsTest, GridPatternsMatchTheColumnFormatRoutines) {
  LoginState& s = loginState();
  // 0 to 8 covers one digit count after another. Odd n has a currency symbol and even n none, so
  // money patterns are compared both with and without a prefix.
  for (int n = 0; n <= 8; ++n) {
    s.moneyDecimals = n;
    s.qtyDecimals = n;
    s.totalDecimals = QString::number(n);
    s.currencySymbol = n % 2 ? "￥" : "";
    const auto f = platform::grid::numberFormats();
    GridColumnFormat money;
    setMoneyColumnFormat(money);
    EXPECT_EQ(platform::grid::columnPattern(ColumnKind::Money, f), money.displayFormat) << n;
    GridColumnFormat qty;
    setQtyColumnFormat(qty);
    EXPECT_EQ(platform::grid::columnPattern(ColumnKind::Quantity, f), qty.displayFormat) << n;
    GridSummaryFormat moneySum;
    setMoneySummaryFormat(moneySum);
    EXPECT_EQ(platform::grid::summaryPattern(ColumnKind::Money, f), moneySum.format) << n;
    GridSummaryFormat qtySum;
    setQtySummaryFormat(qtySum);
    EXPECT_EQ(platform::grid::summaryPattern(ColumnKind::Quantity, f), qtySum.format) << n;
  }
}

// Compares the two formatters with each other, not with fixed texts. 2.675 and 1.005 have no exact
// binary form, 999.995 can carry into a new digit, and 0.004 and -0.004 vanish at two decimals,
// where the sign of zero matters.
TEST_F(GridFormatsTest, BothFormattersRenderAlike) {
  const char* patterns[] = {"￥,0.00;-￥,0.00", "#0.00;-#.00", "#,0;-#,0", "#;-#", "0.0000", "#,0.000;-#,0.000"};
  const double values[] = {0, 0.5, -0.5, 1234.5, -1234567.125, 2.675, 1.005, 999.995, 0.004, -0.004};
  for (const char* p : patterns)
    for (double v : values)
      EXPECT_EQ(platform::grid::formatFloat(p, v), formatFloat(p, v)) << p << " " << v;
}
