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
      if (QLatin1String(c.basis) == QLatin1String("0")) EXPECT_NEAR(goodsValue(), 50, 1e-8);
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
// 45.00 left them at 7.73 a piece, 85.03), while the row's cost columns keep what its check
// took.  Its cancel then gives the warehouse back 20 at 6.50, 130.00.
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
    EXPECT_NEAR(row(n, kMain, "gl_zcb"), -45, 1e-8);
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
// leaving row at the main warehouse's new average (16 at 5.75, 10 stay worth 57.50) while its
// arriving row keeps the 36.00 its check brought in; cancelling the second first leaves each
// warehouse as before it.  With both cancelled the receipts' 92.00 stand in the main warehouse.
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
      EXPECT_NEAR(stock(kSecond, "kc_zcb"), 36, 1e-8);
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

VERINTO_ENGINES(AverageLeaving);

}  // namespace
