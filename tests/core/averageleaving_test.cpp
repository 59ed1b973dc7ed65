// Under the moving average a transfer's leaving rows and a production return leave their
// warehouse at the running average at their place in the walk, whatever price their lines
// name: what stays keeps its average, and its value never changes sign.  A transfer's arriving
// rows bring in what left under the transfer price 成本均价, and the line's transfer price
// under 预设售价 and 预设进价.  Their cancels give back what the check took.
#include <gtest/gtest.h>

#include <functional>

#include "cancelbooks.h"
#include "checkfixtures.h"
#include "core/comm.h"
#include "core/docactions.h"
#include "core/documentkinds.h"
#include "core/goodsledger.h"
#include "core/lookups.h"
#include "inventory/stockquery.h"
#include "inventory/stockrepair.h"
#include "platform/clock.h"
#include "support/books.h"
#include "support/fixedclock.h"

using namespace testing_support;
using namespace cancelbooks;

namespace {


class AverageLeaving : public FixedClockTest<BooksTest> {
 protected:
  AverageLeaving() : FixedClockTest(QDateTime(QDate(2023, 5, 12), QTime(9, 0))) {}
  void SetUp() override {
    FixedClockTest::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    makeBaseline(0);
    useGoods(QStringLiteral("30000019"));
  }
  // A goods of its own with nothing yet for the documents that follow.
  void useGoods(const QString& code) {
    addGoods(code, QStringLiteral("垫片") + code.right(2), 6);
    goods_ = code;
  }
  QString goods_;
  QString receive(const QString& date, double qty, double price) {
    DocHeader h;
    h.date = date;
    h.warehouse = kMain;
    const QString n = storePurchaseReceipt(h, {{goods_, qty, price}});
    expectPosted(checkPurchaseReceipt(n));
    return n;
  }
  void check(const char* kind, const QString& n) {
    const docs::DocumentKind& k = docs::kind(kind);
    expectPosted(docs::runCheck(k, n, {.accepted = docs::prepareCheck(k, n).questions}));
  }
  double stock(const QString& warehouse, const char* column) {
    return num(QStringLiteral("select coalesce(sum(%1),0) from jxc_kcsp where g_sn=? and ck_sn=?").arg(QLatin1String(column)),
               {goods_, warehouse});
  }
  double goodsValue() { return num("select coalesce(sum(kc_zcb),0) from jxc_kcsp where g_sn=?", {goods_}); }
  double row(const QString& n, const QString& warehouse, const char* column) {
    return num(QStringLiteral("select %1 from jxc_goodslist where gl_djh=? and ck_sn=? and g_sn=?").arg(QLatin1String(column)),
               {n, warehouse, goods_});
  }
  void expectSoundBooks() {
    const QStringList v = booksViolations();
    EXPECT_TRUE(v.isEmpty()) << v.join("\n").toStdString();
  }
  QString sell(const QString& date, double qty) {
    DocHeader h;
    h.date = date;
    h.warehouse = kMain;
    const QString n = storeSale(h, {{goods_, qty, 9}});
    expectPosted(checkSale(n));
    return n;
  }
  double goodsAverage() { return num("select g_pjjj from jxc_goods where g_sn=?", {goods_}); }
  // The current stock query's row of the goods in the warehouse: its average and value.
  std::pair<double, double> shown(const QString& warehouse) {
    const Statement st = inventory::stock::stockStatement({.warehouse = warehouse, .text = goods_});
    const books::Rows r = books::select(st.sql, st.params);
    EXPECT_EQ(r.size(), 1);
    return {r.num(0, r.column(QStringLiteral("cbjj"))), r.num(0, r.column(QStringLiteral("kczje")))};
  }
};

// 10 at 5 in the main warehouse; 9 leave by a transfer at each transfer-price setting, the line
// priced at the cost the warehouse stands at when it is checked (5) or at another cost, as a
// line entered before a receipt dated earlier changed it (8); or by a production return at a
// typed cost of 5 or 8.  1 piece worth 5.00 stays at the average of 5 every time; the leaving
// row keeps its price in its price columns and carries 5 a piece (45.00) in its cost columns.
// The transfer brings in 45.00 under 成本均价, its price × 9 under the two preset prices; its
// cancel gives the 9 back worth 45.00 and takes from the receiving warehouse what came in.
TEST_P(AverageLeaving, TransfersAndProductionReturnsLeaveAtTheAverage) {
  struct Case {
    const char* name;
    const char* basis;  // cs_dbdj: "0" 成本均价, "1" 预设售价, "2" 预设进价; "" a production return
    double price;
    double arrives;  // the value the transfer brings into the second warehouse
  };
  const std::vector<Case> cases = {
      {"成本均价, priced at the cost at the check", "0", 5, 45},
      {"成本均价, priced at another cost at entry", "0", 8, 45},
      {"预设售价 at 5", "1", 5, 45},
      {"预设售价 at 8", "1", 8, 72},
      {"预设进价 at 5", "2", 5, 45},
      {"预设进价 at 8", "2", 8, 72},
      {"production return at 5", "", 5, 0},
      {"production return at 8", "", 8, 0},
  };
  receive("2023-05-05", 10, 5);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const bool transfer = *c.basis != 0;
    if (transfer) setSetting("cs_dbdj", QString::fromLatin1(c.basis));
    const char* kind = transfer ? "DB" : "ST";
    const QString n = transfer ? checkfix::storeTransfer(kDay, kMain, kSecond, {{goods_, 9, c.price}})
                               : checkfix::storeProductionReturn(kDay, kMain, {{goods_, 9, c.price}});
    check(kind, n);
    EXPECT_NEAR(stock(kMain, "kc_zsl"), 1, 1e-8);
    EXPECT_NEAR(stock(kMain, "kc_zcb"), 5, 1e-8);
    EXPECT_NEAR(stock(kMain, "kc_cbj"), 5, 1e-8);
    EXPECT_NEAR(row(n, kMain, "gl_pjjj"), 5, 1e-8);
    EXPECT_NEAR(row(n, kMain, "gl_kczje"), 5, 1e-8);
    EXPECT_NEAR(row(n, kMain, "gl_cbj"), 5, 1e-8);
    EXPECT_NEAR(row(n, kMain, "gl_zcb"), -45, 1e-8);
    EXPECT_NEAR(row(n, kMain, "gl_dj"), c.price, 1e-8);
    EXPECT_NEAR(row(n, kMain, "gl_je"), -9 * c.price, 1e-8);
    if (transfer) {
      EXPECT_NEAR(stock(kSecond, "kc_zsl"), 9, 1e-8);
      EXPECT_NEAR(stock(kSecond, "kc_zcb"), c.arrives, 1e-8);
      EXPECT_NEAR(row(n, kSecond, "gl_kczje"), c.arrives, 1e-8);
      EXPECT_NEAR(row(n, kSecond, "gl_zcb"), c.arrives, 1e-8);
      // Under 成本均价 the goods are worth what they were worth before.
      if (QLatin1String(c.basis) == QLatin1String("0")) { EXPECT_NEAR(goodsValue(), 50, 1e-8); }
    }
    expectSoundBooks();
    EXPECT_TRUE(cancelConfirmed(docs::kind(kind), n));
    EXPECT_NEAR(stock(kMain, "kc_zsl"), 10, 1e-8);
    EXPECT_NEAR(stock(kMain, "kc_zcb"), 50, 1e-8);
    EXPECT_NEAR(stock(kSecond, "kc_zsl"), 0, 1e-8);
    EXPECT_NEAR(stock(kSecond, "kc_zcb"), 0, 1e-8);
    EXPECT_NEAR(goodsValue(), 50, 1e-8);
    expectSoundBooks();
  }
}

// 10 at 5 on the 5th; 9 leave on the 8th, the line entered at the cost of 5 then.  A receipt
// of 10 at 8 dated the 6th, checked afterwards, re-walks the leaving row at the new average of
// its place (20 at 6.50): the 11 that stay are worth 11 × 6.50 = 71.50 (averaging the row's own
// 45.00 left them at 7.73 a piece, 85.03), and the row's cost columns take what it now takes,
// 9 × 6.50 = 58.50, which the document shows in its line (and a production return in its
// header); the transfer's arriving row brings that in under 成本均价.  Its cancel then gives the
// warehouse back 20 at 6.50, 130.00.
TEST_P(AverageLeaving, AnEarlierReceiptCheckedLaterReWalksTheLeavingRows) {
  for (const char* kind : {"DB", "ST"}) {
    SCOPED_TRACE(kind);
    useGoods(QLatin1String(kind) == QLatin1String("DB") ? QStringLiteral("30000017") : QStringLiteral("30000018"));
    receive("2023-05-05", 10, 5);
    const bool transfer = QLatin1String(kind) == QLatin1String("DB");
    const QString n = transfer ? checkfix::storeTransfer(kDay, kMain, kSecond, {{goods_, 9, 5}})
                               : checkfix::storeProductionReturn(kDay, kMain, {{goods_, 9, 5}});
    check(kind, n);
    receive("2023-05-06", 10, 8);
    EXPECT_NEAR(row(n, kMain, "gl_sqje"), 130, 1e-8);
    EXPECT_NEAR(row(n, kMain, "gl_pjjj"), 6.5, 1e-8);
    EXPECT_NEAR(stock(kMain, "kc_zsl"), 11, 1e-8);
    EXPECT_NEAR(stock(kMain, "kc_zcb"), 71.5, 1e-8);
    EXPECT_NEAR(stock(kMain, "kc_cbj"), 6.5, 1e-8);
    EXPECT_NEAR(row(n, kMain, "gl_zcb"), -58.5, 1e-8);
    EXPECT_NEAR(row(n, kMain, "gl_cbj"), 6.5, 1e-8);
    if (transfer) {
      EXPECT_NEAR(row(n, kSecond, "gl_je"), 58.5, 1e-8);
      EXPECT_NEAR(stock(kSecond, "kc_zcb"), 58.5, 1e-8);
      EXPECT_NEAR(stock(kSecond, "kc_cbj"), 6.5, 1e-8);
      EXPECT_NEAR(num("select db_zje from jxc_dbsp where gl_djh=?", {n}), 58.5, 1e-8);
      EXPECT_NEAR(num("select db_dj from jxc_dbsp where gl_djh=?", {n}), 6.5, 1e-8);
      EXPECT_NEAR(goodsValue(), 71.5 + 58.5, 1e-8);  // what came in: 50 + 80
    } else {
      EXPECT_NEAR(num("select sc_zje from jxc_scrksp where gl_djh=?", {n}), 58.5, 1e-8);
      EXPECT_NEAR(num("select sc_yfje from jxc_scrkd where gl_djh=?", {n}), -58.5, 1e-8);
    }
    expectSoundBooks();
    EXPECT_TRUE(cancelConfirmed(docs::kind(kind), n));
    EXPECT_NEAR(stock(kMain, "kc_zsl"), 20, 1e-8);
    EXPECT_NEAR(stock(kMain, "kc_zcb"), 130, 1e-8);
    EXPECT_NEAR(stock(kSecond, "kc_zcb"), 0, 1e-8);
    expectSoundBooks();
  }
}

// Two transfers under 成本均价 from the main warehouse with a receipt between them, cancelled
// first to last and last to first.  10 at 5; 4 leave (20.00); 6 come in at 7 (12 at 6); 6 leave
// (36.00): the second warehouse holds 10 at 5.60, the goods 92.00 as received.  Each cancel
// takes its rows out of both walks: cancelling the first transfer first re-walks the second's
// leaving row at the main warehouse's new average (16 at 5.75, 10 stay worth 57.50) and its
// arriving row follows with 6 × 5.75 = 34.50, so the goods stay worth the 92.00 received;
// cancelling the second first leaves each warehouse as before it.  With both cancelled the
// receipts' 92.00 stand in the main warehouse.
TEST_P(AverageLeaving, CancelsInAnyOrderTakeTheirRowsOutOfBothWalks) {
  for (const bool firstToLast : {true, false}) {
    SCOPED_TRACE(firstToLast ? "first to last" : "last to first");
    useGoods(firstToLast ? QStringLiteral("30000015") : QStringLiteral("30000016"));
    receive("2023-05-05", 10, 5);
    const QString first = checkfix::storeTransfer("2023-05-06", kMain, kSecond, {{goods_, 4, 8}});
    check("DB", first);
    receive("2023-05-07", 6, 7);
    const QString second = checkfix::storeTransfer(kDay, kMain, kSecond, {{goods_, 6, 3}});
    check("DB", second);
    EXPECT_NEAR(stock(kMain, "kc_zcb"), 36, 1e-8);
    EXPECT_NEAR(stock(kSecond, "kc_zcb"), 56, 1e-8);
    EXPECT_NEAR(stock(kSecond, "kc_cbj"), 5.6, 1e-8);
    EXPECT_NEAR(goodsValue(), 92, 1e-8);
    expectSoundBooks();
    EXPECT_TRUE(cancelConfirmed(docs::kind("DB"), firstToLast ? first : second));
    if (firstToLast) {
      EXPECT_NEAR(stock(kMain, "kc_zsl"), 10, 1e-8);
      EXPECT_NEAR(stock(kMain, "kc_zcb"), 57.5, 1e-8);
      EXPECT_NEAR(stock(kSecond, "kc_zsl"), 6, 1e-8);
      EXPECT_NEAR(stock(kSecond, "kc_zcb"), 34.5, 1e-8);
      EXPECT_NEAR(goodsValue(), 92, 1e-8);
    } else {
      EXPECT_NEAR(stock(kMain, "kc_zsl"), 12, 1e-8);
      EXPECT_NEAR(stock(kMain, "kc_zcb"), 72, 1e-8);
      EXPECT_NEAR(stock(kSecond, "kc_zsl"), 4, 1e-8);
      EXPECT_NEAR(stock(kSecond, "kc_zcb"), 20, 1e-8);
    }
    expectSoundBooks();
    EXPECT_TRUE(cancelConfirmed(docs::kind("DB"), firstToLast ? second : first));
    EXPECT_NEAR(stock(kSecond, "kc_zsl"), 0, 1e-8);
    EXPECT_NEAR(stock(kSecond, "kc_zcb"), 0, 1e-8);
    EXPECT_NEAR(stock(kMain, "kc_zsl"), 16, 1e-8);
    EXPECT_NEAR(stock(kMain, "kc_zcb"), 92, 1e-8);
    expectSoundBooks();
  }
}

// A sale cancelled between two receipts (10 at 5, 2 sold, 10 at 8): the ledger holds 20 worth
// 130.00 and the walk from the sale leaves the stock row's average and the goods' average at
// 6.50 (they kept 6.67), so the stock query shows 20 × 6.50 = 130.00 and the next sale leaves
// at 6.50.  The mirror, a sale of 2 dated back between the receipts: 18 worth 120.06 at 6.67
// (they kept 6.50).
TEST_P(AverageLeaving, EveryWalkLeavesTheStockRowAndTheGoodsAtItsAverage) {
  receive("2023-05-01", 10, 5);
  const QString sale = sell("2023-05-02", 2);
  receive("2023-05-03", 10, 8);
  EXPECT_TRUE(cancelConfirmed(docs::kind("XS"), sale));
  EXPECT_NEAR(stock(kMain, "kc_zcb"), 130, 1e-8);
  EXPECT_NEAR(stock(kMain, "kc_cbj"), 6.5, 1e-8);
  EXPECT_NEAR(goodsAverage(), 6.5, 1e-8);
  const auto [average, value] = shown(kMain);
  EXPECT_NEAR(average, 6.5, 1e-8);
  EXPECT_NEAR(value, 130, 1e-8);
  EXPECT_NEAR(inventory::stock::stockTotals({.warehouse = kMain, .text = goods_}).stockValue, 130, 1e-8);
  // The cost a sale's line is proposed at reads the stock row.
  EXPECT_NEAR(costPrice(goods_, kMain), 6.5, 1e-8);
  sell("2023-05-06", 1);
  EXPECT_NEAR(stock(kMain, "kc_zcb"), 123.5, 1e-8);
  expectSoundBooks();

  useGoods(QStringLiteral("30000014"));
  receive("2023-05-01", 10, 5);
  receive("2023-05-03", 10, 8);
  EXPECT_NEAR(goodsAverage(), 6.5, 1e-8);
  sell("2023-05-02", 2);
  EXPECT_NEAR(stock(kMain, "kc_zcb"), 120.06, 1e-8);
  EXPECT_NEAR(stock(kMain, "kc_cbj"), 6.67, 1e-8);
  EXPECT_NEAR(goodsAverage(), 6.67, 1e-8);
  EXPECT_NEAR(shown(kMain).second, 120.06, 1e-8);
  expectSoundBooks();
}

// Under FIFO too the goods' average follows the stock row a walk re-prices: 10 at 5, 2 sold,
// 10 at 8 (18 worth 120.00, 6.67), the sale cancelled: 20 worth 130.00 in the batches and the
// stock row, 6.50 both.  (The baseline's goods, stocked under the moving average, have no
// batches: only this goods is looked at.)
TEST_P(AverageLeaving, UnderFifoTheGoodsAverageFollowsACancel) {
  setSetting("cs_cs032", 1);
  useGoods(QStringLiteral("30000017"));
  receive("2023-05-01", 10, 5);
  const QString sale = sell("2023-05-02", 2);
  receive("2023-05-03", 10, 8);
  EXPECT_NEAR(goodsAverage(), 6.67, 1e-8);
  EXPECT_TRUE(cancelConfirmed(docs::kind("XS"), sale));
  EXPECT_NEAR(num("select sum(gl_sysl*gl_dj) from jxc_rklist where g_sn=?", {goods_}), 130, 1e-8);
  EXPECT_NEAR(stock(kMain, "kc_zcb"), 130, 1e-8);
  EXPECT_NEAR(stock(kMain, "kc_cbj"), 6.5, 1e-8);
  EXPECT_NEAR(goodsAverage(), 6.5, 1e-8);
}

// A sale leaves at the average and moves no warehouse's average, so the goods' average stays
// where the receipts set it though what stays weighs differently: 10 at 5 in the main
// warehouse and 10 at 7 in the second stand at 6.00, and still do after 8 of the 7.00 pieces
// are sold (the 12 left average 5.33).  The next receipt sets it from both warehouses again:
// 2 more at 7 into the second give (50 + 28) / 14 = 5.57.
TEST_P(AverageLeaving, ASaleLeavesTheGoodsAverageWhereTheReceiptsSetIt) {
  receive("2023-05-01", 10, 5);
  DocHeader h;
  h.date = QStringLiteral("2023-05-02");
  h.warehouse = kSecond;
  expectPosted(checkPurchaseReceipt(storePurchaseReceipt(h, {{goods_, 10, 7}})));
  EXPECT_NEAR(goodsAverage(), 6, 1e-8);
  h.date = QStringLiteral("2023-05-03");
  expectPosted(checkSale(storeSale(h, {{goods_, 8, 9}})));
  EXPECT_NEAR(stock(kSecond, "kc_cbj"), 7, 1e-8);
  EXPECT_NEAR(goodsAverage(), 6, 1e-8);
  h.date = QStringLiteral("2023-05-04");
  expectPosted(checkPurchaseReceipt(storePurchaseReceipt(h, {{goods_, 2, 7}})));
  EXPECT_NEAR(goodsAverage(), 5.57, 1e-8);
  expectSoundBooks();
}

// A transfer at 预设进价 (5.50) of 4 of 10 at 5 into a warehouse without the goods: its new
// stock row stands at 5.50, the main warehouse's at 5, and the goods' average follows both:
// (6 × 5 + 4 × 5.50) / 10 = 5.20 (it kept 5).  Its cancel takes the new row's pieces back:
// the goods stand at 5 again.
TEST_P(AverageLeaving, AStockRowATransferMakesMovesTheGoodsAverage) {
  useGoods(QStringLiteral("30000011"));
  setSetting("cs_dbdj", 2);
  receive("2023-05-01", 10, 5);
  const QString n = checkfix::storeTransfer("2023-05-04", kMain, kSecond, {{goods_, 4, 5.5}});
  check("DB", n);
  EXPECT_NEAR(stock(kSecond, "kc_cbj"), 5.5, 1e-8);
  EXPECT_NEAR(goodsAverage(), 5.2, 1e-8);
  EXPECT_TRUE(cancelConfirmed(docs::kind("DB"), n));
  EXPECT_NEAR(goodsAverage(), 5, 1e-8);
  expectSoundBooks();
}

// With the average frozen (cs_cs009) the stock row's average still follows the walk: a
// receipt of 10 at 8 over 10 at 5 leaves it at 6.50, which cost lookups read.
TEST_P(AverageLeaving, TheFrozenAverageFollowsTheWalkToo) {
  setSetting("cs_cs009", 1);
  receive("2023-05-01", 10, 5);
  receive("2023-05-03", 10, 8);
  EXPECT_NEAR(stock(kMain, "kc_cbj"), 6.5, 1e-8);
  EXPECT_NEAR(costPriceAtDate(goods_, kMain, QStringLiteral("2023-05-06")), 6.5, 1e-8);
  expectSoundBooks();
}

// At 成本均价, 10 at 5 in the main warehouse transferred whole to the second on the 4th, then
// 10 at 7 received into the main warehouse dated the 3rd: the transfer leaves at 6.00, its
// arriving row follows, and each warehouse holds 10 worth 60.00, the goods 120.00 as received;
// the transfer reads 60.00.  A transfer of 4 back on the 5th, then 10 at 11 received dated the
// 2nd: each transfer brings in what left, the goods stay what came in (230.00) but for the
// averages' cents.  At 预设进价 (5.50) the arriving row keeps its price (55.00) while the
// leaving row takes 60.00 off.
TEST_P(AverageLeaving, ATransferAtCostBringsInWhatItsLeavingRowTakesAfterEveryWalk) {
  receive("2023-05-01", 10, 5);
  const QString out = checkfix::storeTransfer("2023-05-04", kMain, kSecond, {{goods_, 10, 5}});
  check("DB", out);
  receive("2023-05-03", 10, 7);
  for (const QString& w : {kMain, kSecond}) {
    EXPECT_NEAR(stock(w, "kc_zsl"), 10, 1e-8);
    EXPECT_NEAR(stock(w, "kc_zcb"), 60, 1e-8);
    EXPECT_NEAR(stock(w, "kc_cbj"), 6, 1e-8);
  }
  EXPECT_NEAR(goodsValue(), 120, 1e-8);
  EXPECT_NEAR(num("select db_zje from jxc_dbsp where gl_djh=?", {out}), 60, 1e-8);
  EXPECT_NEAR(row(out, kSecond, "gl_je"), 60, 1e-8);
  expectSoundBooks();

  const QString back = checkfix::storeTransfer("2023-05-05", kSecond, kMain, {{goods_, 4, 6}});
  check("DB", back);
  receive("2023-05-02", 10, 11);
  for (const QString& n : {out, back}) {
    SCOPED_TRACE(n.toStdString());
    const books::Rows r = books::select(
        "select gl_sqje-gl_kczje,(select a.gl_je from jxc_goodslist a where a.gl_djh=l.gl_djh and a.gl_sl>0) from "
        "jxc_goodslist l where l.gl_djh=? and l.gl_sl<0",
        {n});
    ASSERT_EQ(r.size(), 1);
    EXPECT_NEAR(r.num(0, 1), r.num(0, 0), 1e-8);
    EXPECT_NEAR(num("select db_zje from jxc_dbsp where gl_djh=?", {n}), r.num(0, 0), 1e-8);
  }
  EXPECT_NEAR(row(out, kSecond, "gl_je"), 76.7, 1e-8);  // 10 at 7.67
  EXPECT_NEAR(goodsValue(), 230, 0.005 * 30 + 1e-8);
  expectSoundBooks();

  useGoods(QStringLiteral("30000013"));
  setSetting("cs_dbdj", 2);
  receive("2023-05-01", 10, 5);
  const QString preset = checkfix::storeTransfer("2023-05-04", kMain, kSecond, {{goods_, 10, 5.5}});
  check("DB", preset);
  receive("2023-05-03", 10, 7);
  EXPECT_NEAR(row(preset, kMain, "gl_zcb"), -60, 1e-8);
  EXPECT_NEAR(stock(kSecond, "kc_zcb"), 55, 1e-8);
  EXPECT_NEAR(num("select db_zje from jxc_dbsp where gl_djh=?", {preset}), 55, 1e-8);
  expectSoundBooks();
}

// The stock query's footer adds up its rows as they show: 1.5 at 3.33 hold 5.00 and 2.5 at
// 1.11 hold 2.78 (quantity × average rounded), 7.78 in all (the stock rows' unrounded
// products give 7.77).
TEST_P(AverageLeaving, TheStockQueryFooterIsTheSumOfItsRows) {
  receive("2023-05-01", 1.5, 3.33);
  useGoods(QStringLiteral("30000012"));
  receive("2023-05-01", 2.5, 1.11);
  const Statement st = inventory::stock::stockStatement({.warehouse = kMain, .text = QStringLiteral("3000001")});
  const books::Rows r = books::select(st.sql, st.params);
  double sum = 0;
  for (int i = 0; i < r.size(); ++i) sum += r.num(i, r.column(QStringLiteral("kczje")));
  EXPECT_NEAR(sum, 7.78, 1e-8);
  EXPECT_NEAR(num("select sum(kc_zcb) from jxc_kcsp where ck_sn=? and g_sn in ('30000019','30000012')", {kMain}), 7.78,
              1e-8);
  EXPECT_NEAR(inventory::stock::stockTotals({.warehouse = kMain, .text = QStringLiteral("3000001")}).stockValue, sum, 1e-8);
}

// The average-cost dialog writes the stock row's value with its average (10 × 6 = 60.00), as
// it writes the ledger's last running value; a receipt dated before then walks from the rows.
TEST_P(AverageLeaving, TheAverageCostDialogWritesTheStockValueWithTheAverage) {
  receive("2023-05-02", 10, 5);
  inventory::setGoodsAverageCost({.goods = goods_, .warehouse = kMain, .cost = 6});
  EXPECT_NEAR(stock(kMain, "kc_cbj"), 6, 1e-8);
  EXPECT_NEAR(stock(kMain, "kc_zcb"), 60, 1e-8);
  EXPECT_NEAR(num("select gl_kczje from jxc_goodslist where g_sn=? and ck_sn=?", {goods_, kMain}), 60, 1e-8);
  expectSoundBooks();
  receive("2023-05-01", 10, 7);
  EXPECT_NEAR(stock(kMain, "kc_zcb"), 120, 1e-8);
  EXPECT_NEAR(stock(kMain, "kc_cbj"), 6, 1e-8);
  expectSoundBooks();
}

VERINTO_ENGINES(AverageLeaving);

}  // namespace
