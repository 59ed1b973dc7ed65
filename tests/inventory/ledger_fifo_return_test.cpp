// The in/out detail ledger closes on the stock's value: under FIFO a purchase return of 12 at
// 6 that took 10 at 5 and 2 at 8 goes out at what it took (66, 5.50 a piece), as a sale goes
// out at its cost, and under the moving average at the average of the 20 (6.50 a piece, 78):
// either way the row's stock before less what it took out is its stock after.
#include <gtest/gtest.h>

#include "ledgerfixture.h"

namespace ledger_fifo_return_tests {

using namespace ledgerfix;

class LedgerFifoReturn : public testing_support::BooksTest {
 public:
  // 10 at 5 and 10 at 8 received, 12 returned at 6, under the cost method: the return's row in
  // the ledger goes out at `out` (`unit` a piece) and leaves the rest of the 130.
  void expectReturnOut(int method, double out, double unit) {
    testing_support::setSetting("cs_cs032", method);
    const QString goods = QStringLiteral("7001");
    testing_support::addGoods(goods, QStringLiteral("垫圈"), 5);
    dm().execSql("insert into jxc_goodsclass (gc_sn,gc_name,gc_key,gc_pid,gc_cid) values ('91','五金',90,1,1)");
    dm().execSql("update jxc_goods set gc_sn='91' where g_sn=?", {goods});
    for (const auto& [date, price] : {std::pair{"2023-05-02", 5.0}, std::pair{"2023-05-03", 8.0}}) {
      DocHeader h;
      h.date = QString::fromLatin1(date);
      ASSERT_TRUE(checkPurchaseReceipt(testing_support::storePurchaseReceipt(h, {{goods, 10, price}})).posted());
    }
    DocHeader h;
    h.date = QStringLiteral("2023-05-06");
    const QString n = testing_support::storePurchaseReturn(h, {{goods, 12, 6}});
    ASSERT_TRUE(checkPurchaseReturn(n).posted());

    inventory::LedgerSearch s;
    s.range = {QDate(2023, 5, 1), QDate(2023, 5, 31)};
    int found = 0;
    for (const QMap<QString, QVariant>& r : ledgerRows(s)) {
      if (r.value("gl_djh").toString() != n) continue;
      ++found;
      EXPECT_NEAR(r.value("cksl").toDouble(), 12, 1e-8);
      EXPECT_NEAR(r.value("ckje").toDouble(), out, 1e-8);
      EXPECT_NEAR(r.value("ckdj").toDouble(), unit, 1e-8);
      EXPECT_NEAR(r.value("gl_sqje").toDouble() - r.value("ckje").toDouble(), r.value("gl_kczje").toDouble(), 1e-8);
    }
    EXPECT_EQ(found, 1);
  }
};

TEST_P(LedgerFifoReturn, UnderFifoAPurchaseReturnGoesOutAtWhatItsPiecesWereWorth) { expectReturnOut(1, 66, 5.5); }
TEST_P(LedgerFifoReturn, UnderMovingAverageAPurchaseReturnGoesOutAtTheAverage) { expectReturnOut(0, 78, 6.5); }

VERINTO_ENGINES(LedgerFifoReturn);

}  // namespace ledger_fifo_return_tests
