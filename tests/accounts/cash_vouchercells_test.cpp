// The amount cells of the money voucher.
#include "accounts/vouchercells.h"

#include <gtest/gtest.h>

namespace {

// Checks how an amount is spread over the voucher's twelve named cells, lowest digit first. Each
// case lists its expected cells in the order of the names array, and the loop compares name and
// text cell by cell.
struct CashCellsCase {
  double amount;
  const char* symbol;
  // fen, jiao, yuan, shi, bai, qian, wan, shiwan, baiwan, qianwan, yi, shiyi
  std::vector<const char*> cells;
};

TEST(CashVoucherCells, Table) {
  // For -12.3 the digits are 0, 3, 2, 1, followed by the minus and then the symbol. An amount of
  // 12345678901.00 has thirteen digits, so its leading 1 is dropped and no symbol fits.
  const CashCellsCase cases[] = {
      {0.5, "￥", {"0", "5", "", "", "", "", "", "", "", "", "", ""}},
      {12345.67, "￥", {"7", "6", "5", "4", "3", "2", "1", "￥", "", "", "", ""}},
      {-12.3, "￥", {"0", "3", "2", "1", "-", "￥", "", "", "", "", "", ""}},
      {1234567890.12, "￥", {"2", "1", "0", "9", "8", "7", "6", "5", "4", "3", "2", "1"}},
      {123456789.5, "￥", {"0", "5", "9", "8", "7", "6", "5", "4", "3", "2", "1", "￥"}},
      {12345678901.0, "￥", {"0", "0", "1", "0", "9", "8", "7", "6", "5", "4", "3", "2"}},
      {8.05, "$", {"5", "0", "8", "$", "", "", "", "", "", "", "", ""}},
  };
  static const char* const names[] = {"fen", "jiao",   "yuan",   "shi",     "bai", "qian",
                                      "wan", "shiwan", "baiwan", "qianwan", "yi",  "shiyi"};
  for (const CashCellsCase& c : cases) {
    SCOPED_TRACE(c.amount);
    const auto cells = accounts::voucherAmountCells(c.amount, QString::fromUtf8(c.symbol));
    // Stops here on a wrong size, since the loop indexes all twelve cells.
    ASSERT_EQ(cells.size(), 12);
    for (int i = 0; i < 12; ++i) {
      EXPECT_EQ(cells[i].first, QString::fromLatin1(names[i]));
      EXPECT_EQ(cells[i].second, QString::fromUtf8(c.cells[i])) << names[i];
    }
  }
}

}  // namespace
