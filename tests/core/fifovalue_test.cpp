// Under FIFO what leaves the stock leaves at what its batches held: a line that spans two
// batches of different prices carries the value of its pieces, whatever price it names, and
// the batches, the stock row and the ledger stay one figure.  Also the walk of a sale dated
// before the receipt it drew on, under both cost methods.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "cancelbooks.h"
#include "checkfixtures.h"
#include "core/comm.h"
#include "core/docactions.h"
#include "core/doccheck.h"
#include "core/documentkinds.h"
#include "platform/clock.h"
#include "support/books.h"
#include "support/fixedclock.h"

using namespace testing_support;
using namespace cancelbooks;

namespace {

const QString kG = QStringLiteral("30000009");

class FifoValue : public FixedClockTest<BooksTest> {
 protected:
  FifoValue() : FixedClockTest(QDateTime(QDate(2023, 5, 12), QTime(9, 0))) {}
  // The baseline under the cost method, and the goods of these tests with nothing yet.
  void books(int costMethod) {
    makeBaseline(costMethod);
    addGoods(kG, QStringLiteral("垫圈"), 6);
  }
  QString receive(const QString& date, double qty, double price) {
    DocHeader h;
    h.date = date;
    const QString n = storePurchaseReceipt(h, {{kG, qty, price}});
    expectPosted(checkPurchaseReceipt(n));
    return n;
  }
  double stock(const char* column) {
    return num(QStringLiteral("select %1 from jxc_kcsp where g_sn=? and ck_sn=?").arg(QLatin1String(column)),
               {kG, kMain});
  }
  // What a check and its cancel end with: the receipts' 130 in stock again, the books sound.
  void expectOnlyTheReceiptsStand() {
    EXPECT_NEAR(stock("kc_zcb"), 130, 1e-8);
    expectSoundBooks();
  }
  // A sale of the goods at 20, checked: its number.
  QString sell(double qty, const QString& date = kDay) {
    DocHeader h;
    h.date = date;
    const QString n = storeSale(h, {{kG, qty, 20}});
    expectPosted(checkSale(n));
    return n;
  }
  // Nothing left, worth nothing, and the books sound.
  void expectSoldOut() {
    EXPECT_NEAR(stock("kc_zsl"), 0, 1e-8);
    EXPECT_NEAR(stock("kc_zcb"), 0, 1e-8);
    expectSoundBooks();
  }
  double ledger(const QString& number, const char* column) {
    return num(QStringLiteral("select sum(%1) from jxc_goodslist where gl_djh=?").arg(QLatin1String(column)), {number});
  }
  void saleBeforeReceipt(int method, double value) {
    books(method);
    receive("2023-05-05", 1, 100);
    const QString second = receive("2023-05-07 10:00", 10, 5);
    DocHeader h;
    h.date = "2023-05-07";
    DocLine l{kG, 2, 20};
    if (method == 1) {
      l.layerDoc = second;
      l.link = num("select id2 from jxc_rklist where gl_djh=?", {second});
    } else {
      l.cost = 100;
    }
    expectPosted(checkSale(storeSale(h, {l})));
    EXPECT_NEAR(stock("kc_zsl"), 9, 1e-8);
    EXPECT_NEAR(stock("kc_zcb"), value, 1e-8);
    if (method == 0) { EXPECT_NEAR(stock("kc_cbj"), 13.64, 1e-8); }
    expectSoundBooks();
  }
  // The books of the goods of these tests hold (the baseline's loan moves other goods without
  // batches, as loans do).
  void expectSoundBooks() {
    const QStringList v = booksViolations().filter(kG);
    EXPECT_TRUE(v.isEmpty()) << v.join("\n").toStdString();
  }
};

// 10 at 5 and 10 at 8; an issue of 12 entered at 5 takes 10 × 5 + 2 × 8 = 66: its pieces, its
// row and the department's expense carry 66, the 8 left are worth 64.  A return of 3 takes
// back the newest pieces at what they carried (2 × 8 + 1 × 5 = 21).
TEST_P(FifoValue, DepartmentIssueAndReturnSpanningTwoBatches) {
  books(1);
  receive("2023-05-05", 10, 5);
  receive("2023-05-06", 10, 8);
  const QString issue = checkfix::storeDeptIssue(kDay, kMain, {{kG, 12, 5}});
  expectPosted(docs::runCheck(docs::kind("LY"), issue));
  EXPECT_NEAR(num("select sum(gl_sl*gl_cbj) from jxc_cklist where gl_djh=?", {issue}), 66, 1e-8);
  EXPECT_NEAR(ledger(issue, "gl_zcb"), 66, 1e-8);
  EXPECT_NEAR(num("select fy_je from jxc_yyfy where gl_djh=?", {issue}), -66, 1e-8);
  EXPECT_NEAR(stock("kc_zsl"), 8, 1e-8);
  EXPECT_NEAR(stock("kc_zcb"), 64, 1e-8);
  expectSoundBooks();

  checkfix::Line back{kG, 3, 5};
  back.link = checkfix::lineId("jxc_bmlysp", issue, kG);
  const QString ret = checkfix::storeDeptReturn("2023-05-09", kMain, issue, {back});
  expectPosted(docs::runCheck(docs::kind("LT"), ret));
  EXPECT_NEAR(ledger(ret, "gl_zcb"), -21, 1e-8);
  EXPECT_NEAR(num("select gl_zje from jxc_rklist where gl_djh=?", {ret}), 21, 1e-8);
  EXPECT_NEAR(num("select fy_je from jxc_yyfy where gl_djh=?", {ret}), 21, 1e-8);
  EXPECT_NEAR(stock("kc_zcb"), 85, 1e-8);
  expectSoundBooks();

  EXPECT_TRUE(cancelConfirmed(docs::kind("LT"), ret));
  EXPECT_TRUE(cancelConfirmed(docs::kind("LY"), issue));
  expectOnlyTheReceiptsStand();
}

// Made 5 at 12.5 and 5 at 14; a return of 7 naming the first batch takes 5 × 12.5 + 2 × 14 =
// 90.5, and the 3 left are worth 42.
TEST_P(FifoValue, ProductionReturnSpanningTwoBatches) {
  books(1);
  const QString first = checkfix::storeProductionReceipt("2023-05-05", kMain, {{kG, 5, 12.5}});
  expectPosted(docs::runCheck(docs::kind("SC"), first));
  const QString second = checkfix::storeProductionReceipt("2023-05-06", kMain, {{kG, 5, 14}});
  expectPosted(docs::runCheck(docs::kind("SC"), second));
  checkfix::Line l{kG, 7, 12.5, first};
  l.link = text("select id from jxc_goodslist where gl_djh=? and gl_flag='sc'", {first}).toLongLong();
  const QString ret = checkfix::storeProductionReturn(kDay, kMain, {l});
  expectPosted(docs::runCheck(docs::kind("ST"), ret));
  EXPECT_NEAR(ledger(ret, "gl_je"), -90.5, 1e-8);
  EXPECT_NEAR(stock("kc_zsl"), 3, 1e-8);
  EXPECT_NEAR(stock("kc_zcb"), 42, 1e-8);
  expectSoundBooks();
  EXPECT_TRUE(cancelConfirmed(docs::kind("ST"), ret));
  EXPECT_NEAR(stock("kc_zcb"), 132.5, 1e-8);
  expectSoundBooks();
}

// 1 at 100 on the 5th, 10 at 5 on the 7th at 10:00, and a sale of 2 dated the 7th (no time)
// from the second batch: in date order the sale comes first.  Under FIFO the value is in less
// out (100 − 10 + 50 = 140), what the batches hold.  Under moving average the sale below zero
// goes at the average of 100, and the receipt averages absolute values: (100 + 50) / 11 =
// 13.64 over the 9 left, 122.76.
TEST_P(FifoValue, SaleDatedBeforeTheReceiptItDrewOnUnderFifo) { saleBeforeReceipt(1, 140); }
TEST_P(FifoValue, SaleDatedBeforeTheReceiptItDrewOnUnderMovingAverage) { saleBeforeReceipt(0, 122.76); }

// Every kind that takes from the batches, with 10 at 5 and 10 at 8 in stock and a line of 12
// that spans them at a price of neither: after the check the pieces are worth 10 × 5 + 2 × 8 =
// 66, the document's rows of the goods carry that in their cost columns (an issue's positive,
// any other kind's with its quantity's sign), and in their price columns the document's own
// price where it has one (a sale at 20, a purchase return at 6) and the cost where it is
// valued at cost; the books hold by value.  After the cancel they hold again, worth the 130
// they started with.
TEST_P(FifoValue, EveryKindThatTakesFromBatchesCarriesThePiecesValue) {
  struct Case {
    const char* name;
    const char* kind;
    std::function<QString()> store;
    double cost;   // sum(gl_zcb) of the rows of the goods in the main warehouse
    double price;  // sum(gl_je) of those rows, and their gl_dj
    double unit;
    QString question = {};  // "" = the standard confirmation
  };
  const std::vector<Case> cases = {
      {"sale", "XS",
       [] {
         DocHeader h;
         h.date = kDay;
         return storeSale(h, {{kG, 12, 20}});
       },
       66, 240, 20},
      {"purchase return", "CT",
       [] {
         DocHeader h;
         h.date = kDay;
         return storePurchaseReturn(h, {{kG, 12, 6}});
       },
       -66, -72, 6, QStringLiteral("您的操作将取消当前选单据?%1，确认吗？")},
      {"department issue", "LY", [] { return checkfix::storeDeptIssue(kDay, kMain, {{kG, 12, 5}}); }, 66, 66, 5.5},
      {"production return", "ST", [] { return checkfix::storeProductionReturn(kDay, kMain, {{kG, 12, 5}}); }, -66,
       -66, 5.5},
      {"loss", "BS", [] { return checkfix::storeLoss(kDay, kMain, {{kG, 12, 5}}); }, -66, -66, 5.5},
      {"transfer", "DB", [] { return checkfix::storeTransfer(kDay, kMain, kSecond, {{kG, 12, 5}}); }, -66, -66, 5.5},
      {"processing materials", "JG",
       [] { return checkfix::storeProcessingOrder(kDay, kMain, {{kE, 2, 15}}, {{kG, 12, 5, kE}}); }, -66, -66, 5.5},
      {"outsourcing materials", "WF",
       [] { return checkfix::storeOutsourcingOrder(kDay, kMain, {kC, 4, 4}, {{kG, 12, 5}}); }, -66, -66, 5.5,
       QStringLiteral("您的操作将取消该单据及\r\n\r\n物料调整信息与本单据有关的信息，\r\n\r\n确定取消审核吗？")},
  };
  books(1);
  receive("2023-05-05", 10, 5);
  receive("2023-05-06", 10, 8);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const docs::DocumentKind& kind = docs::kind(c.kind);
    const QString n = c.store();
    const docs::Prepared p = docs::prepareCheck(kind, n);
    expectPosted(docs::runCheck(kind, n, {.accepted = p.questions}));
    EXPECT_NEAR(num("select sum(gl_sl*gl_cbj) from jxc_cklist where gl_djh=? and g_sn=?", {n, kG}), 66, 1e-8);
    EXPECT_GE(count("select count(*) from jxc_cklist where gl_djh=? and g_sn=?", {n, kG}), 2);
    const books::Rows rows = books::select(
        "select sum(gl_zcb),sum(gl_je),max(gl_cbj),max(gl_dj),count(*) from jxc_goodslist where gl_djh=? and g_sn=? "
        "and ck_sn=?",
        {n, kG, kMain});
    EXPECT_EQ(rows.integer(0, 4), 1);
    EXPECT_NEAR(rows.num(0, 0), c.cost, 1e-8);
    EXPECT_NEAR(rows.num(0, 1), c.price, 1e-8);
    EXPECT_NEAR(rows.num(0, 2), 5.5, 1e-8);
    EXPECT_NEAR(rows.num(0, 3), c.unit, 1e-8);
    if (QLatin1String(c.kind) == QLatin1String("DB")) {
      // The arriving row carries the same pieces in, as its cost and its amount.
      EXPECT_NEAR(num("select sum(gl_zcb) from jxc_goodslist where gl_djh=? and ck_sn=?", {n, kSecond}), 66, 1e-8);
      EXPECT_NEAR(num("select sum(gl_je) from jxc_goodslist where gl_djh=? and ck_sn=?", {n, kSecond}), 66, 1e-8);
    }
    EXPECT_NEAR(stock("kc_zcb"), 64, 1e-8);
    expectSoundBooks();
    const QString question = c.question.contains(QLatin1String("%1")) ? c.question.arg(n) : c.question;
    EXPECT_TRUE(cancelConfirmed(kind, n, question));
    EXPECT_NEAR(stock("kc_zsl"), 20, 1e-8);
    expectOnlyTheReceiptsStand();
  }
}

// Pieces an earlier posting left under a document's number (none in sound books) go back to
// their batch before its check takes its own: a batch of 10 at 5 that such a piece of 3 holds
// down stands at 8 worth 40 after a check taking 2.  A piece whose batch is gone refuses.
TEST_P(FifoValue, PiecesLeftUnderANumberGoBackBeforeItsCheck) {
  struct Case {
    const char* kind;
    std::function<QString()> store;
    QString question = {};  // "" = the standard confirmation
  };
  const std::vector<Case> cases = {
      {"XS",
       [] {
         DocHeader h;
         h.date = kDay;
         return storeSale(h, {{kG, 2, 20}});
       }},
      {"CT",
       [] {
         DocHeader h;
         h.date = kDay;
         return storePurchaseReturn(h, {{kG, 2, 6}});
       },
       QStringLiteral("您的操作将取消当前选单据?%1，确认吗？")},
      {"LY", [] { return checkfix::storeDeptIssue(kDay, kMain, {{kG, 2, 5}}); }},
      {"ST", [] { return checkfix::storeProductionReturn(kDay, kMain, {{kG, 2, 5}}); }},
      {"BS", [] { return checkfix::storeLoss(kDay, kMain, {{kG, 2, 5}}); }},
  };
  books(1);
  const QString receipt = receive("2023-05-05", 10, 5);
  const qlonglong batch = num("select id2 from jxc_rklist where gl_djh=?", {receipt});
  const auto expectBatch = [&](double open, double value) {
    EXPECT_NEAR(num("select gl_sysl from jxc_rklist where gl_djh=?", {receipt}), open, 1e-8);
    EXPECT_NEAR(num("select gl_zje-coalesce(gl_ckzcb,0) from jxc_rklist where gl_djh=?", {receipt}), value, 1e-8);
  };
  const auto plantPiece = [&](const QString& number, const QString& batchNumber, qlonglong batchKey) {
    books::exec("insert into jxc_cklist (gl_flag,gl_djh,gl_kdrq,g_sn,gl_sl,gl_cbj,gl_zcb,gl_sysl,gl_djh2,ck_sn,rkid,"
                "ckid,id2) values ('xs',?,?,?,3,5,15,3,?,?,?,0,0)",
                {number, kDay, kG, batchNumber, kMain, batchKey});
    books::exec("update jxc_rklist set gl_sysl=gl_sysl-3,gl_ckzcb=coalesce(gl_ckzcb,0)+15 where gl_djh=? and id2=?",
                {batchNumber, batchKey});
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind);
    const docs::DocumentKind& kind = docs::kind(c.kind);
    const QString n = c.store();
    plantPiece(n, receipt, batch);
    const docs::Prepared p = docs::prepareCheck(kind, n);
    expectPosted(docs::runCheck(kind, n, {.accepted = p.questions}));
    expectBatch(8, 40);
    expectSoundBooks();
    const QString question = c.question.contains(QLatin1String("%1")) ? c.question.arg(n) : c.question;
    EXPECT_TRUE(cancelConfirmed(kind, n, question));
    expectBatch(10, 50);
    EXPECT_NEAR(stock("kc_zcb"), 50, 1e-8);
    expectSoundBooks();
  }
  DocHeader h;
  h.date = kDay;
  const QString sale = storeSale(h, {{kG, 2, 20}});
  books::exec("insert into jxc_cklist (gl_flag,gl_djh,gl_kdrq,g_sn,gl_sl,gl_cbj,gl_zcb,gl_sysl,gl_djh2,ck_sn,rkid,ckid,"
              "id2) values ('xs',?,?,?,3,5,15,3,'CJ23050199999',?,999,0,0)",
              {sale, kDay, kG, kMain});
  const docs::ActionResult r = checkSale(sale);
  EXPECT_FALSE(r.posted());
  EXPECT_EQ(r.message, QStringLiteral("单据【CJ23050199999】的入库批次已不存在，无法退回出库数量，不能审核！"));
  expectBatch(10, 50);
}

// A batch whose value does not divide evenly by its pieces, sold piece by piece: each sale
// takes what the batch was worth before it less what it is worth after (the remaining
// quantity at the unit cost, to the cent), so the last piece takes what is left and the
// goods ends at 0 pieces worth 0.  The sales cancelled newest first give every cent back.
TEST_P(FifoValue, TheLastPieceTakesWhatItsBatchHasLeft) {
  struct Case {
    const char* name;
    double qty, value;
    std::vector<double> sales;
    std::vector<double> costs;  // what each sale's row carries
  };
  const std::vector<Case> cases = {
      {"3 for 10.00 sold one by one", 3, 10, {1, 1, 1}, {3.33, 3.34, 3.33}},
      {"a box of 6 for 10.00 sold piece by piece", 6, 10, {1, 1, 1, 1, 1, 1}, {1.67, 1.66, 1.67, 1.67, 1.66, 1.67}},
      {"7 for 10.00 sold 2, 2 and 3", 7, 10, {2, 2, 3}, {2.86, 2.85, 4.29}},
  };
  books(1);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    receive("2023-05-05", c.qty, c.value / c.qty);
    QStringList sales;
    for (size_t i = 0; i < c.sales.size(); ++i) {
      sales << sell(c.sales[i]);
      EXPECT_NEAR(ledger(sales.last(), "gl_zcb"), c.costs[i], 1e-8);
      EXPECT_NEAR(num("select ls_zcb from jxc_lsxssp where gl_djh=?", {sales.last()}), c.costs[i], 1e-8);
      expectSoundBooks();
    }
    EXPECT_NEAR(stock("kc_zsl"), 0, 1e-8);
    EXPECT_NEAR(stock("kc_zcb"), 0, 1e-8);
    for (auto it = sales.crbegin(); it != sales.crend(); ++it) {
      EXPECT_TRUE(cancelConfirmed(docs::kind("XS"), *it));
      expectSoundBooks();
    }
    EXPECT_NEAR(stock("kc_zsl"), c.qty, 1e-8);
    EXPECT_NEAR(stock("kc_zcb"), c.value, 1e-8);
    // The next case starts from nothing: this one's batch goes back out by a return.
    DocHeader h;
    h.date = kDay;
    const QString back = storePurchaseReturn(h, {{kG, c.qty, c.value / c.qty}});
    expectPosted(checkPurchaseReturn(back));
    EXPECT_NEAR(stock("kc_zsl"), 0, 1e-8);
    EXPECT_NEAR(stock("kc_zcb"), 0, 1e-8);
    expectSoundBooks();
  }
}

// A batch starts worth what its ledger row brought in: 10 received at 5 less 10 % (amount 45)
// make a batch of 4.5 a piece, a sale of all 10 takes 45 and leaves 0 pieces worth 0.
TEST_P(FifoValue, ADiscountedReceiptLineMakesItsBatchAtItsAmount) {
  books(1);
  DocHeader h;
  h.date = "2023-05-05";
  const QString n = storePurchaseReceipt(h, {{kG, 10, 5}});
  books::exec("update jxc_jhsp set jh_dzl=0.9,jh_je=45,jh_zje=45 where gl_djh=?", {n});
  books::exec("update jxc_jhd set j_yfje=45 where gl_djh=?", {n});
  expectPosted(checkPurchaseReceipt(n));
  EXPECT_NEAR(num("select gl_dj from jxc_rklist where gl_djh=?", {n}), 4.5, 1e-8);
  EXPECT_NEAR(num("select gl_zje from jxc_rklist where gl_djh=?", {n}), 45, 1e-8);
  // The ledger row keeps the document's price and discount.
  EXPECT_NEAR(ledger(n, "gl_dj"), 5, 1e-8);
  EXPECT_NEAR(ledger(n, "gl_dzl"), 0.9, 1e-8);
  EXPECT_NEAR(stock("kc_zcb"), 45, 1e-8);
  EXPECT_NEAR(ledger(sell(10), "gl_zcb"), 45, 1e-8);
  expectSoldOut();
}

// A cancel gives back exactly what its pieces took, whatever pieces stand after them: a batch
// of 5 for 7.08 sold 3, 1 and 1 (4.25, 1.41, 1.42); the middle sale's cancel gives its piece
// back at 1.41, the piece sold again takes 1.41, and 0 pieces are worth 0.
TEST_P(FifoValue, ACancelOutOfOrderGivesBackWhatItsPieceTook) {
  books(1);
  receive("2023-05-05", 5, 1.416);
  QStringList sales;
  const std::vector<double> quantities{3, 1, 1}, costs{4.25, 1.41, 1.42};
  for (size_t i = 0; i < quantities.size(); ++i) {
    sales << sell(quantities[i]);
    EXPECT_NEAR(ledger(sales.last(), "gl_zcb"), costs[i], 1e-8);
  }
  EXPECT_TRUE(cancelConfirmed(docs::kind("XS"), sales[1]));
  EXPECT_NEAR(stock("kc_zsl"), 1, 1e-8);
  EXPECT_NEAR(stock("kc_zcb"), 1.41, 1e-8);
  expectSoundBooks();
  EXPECT_NEAR(ledger(sell(1), "gl_zcb"), 1.41, 1e-8);
  expectSoldOut();
}

// A stocktake moves the ledger by exactly what its batches gained or lost: 1 received at 10/3
// (3.33) counted as 2 at 10/3 is worth 6.67, 3 received for 10.00 counted as 1 is worth 3.33;
// its income or expense is that change, and selling out leaves 0 pieces worth 0.
TEST_P(FifoValue, AStocktakeMovesTheLedgerByWhatItsBatchesGainedOrLost) {
  struct Case {
    const char* name;
    double received, counted, after, change;
  };
  const std::vector<Case> cases = {
      {"counted above book", 1, 2, 6.67, 3.34},
      {"counted below book", 3, 1, 3.33, -6.67},
  };
  books(1);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    receive("2023-05-05", c.received, 10.0 / 3);
    const QString n = checkfix::storeStocktake(kDay, kMain, {{kG, c.counted, 0}});
    books::exec("update jxc_kcpdsp set pd_dj=? where gl_djh=?", {10.0 / 3, n});
    expectPosted(docs::runCheck(docs::kind("PD"), n));
    EXPECT_NEAR(stock("kc_zsl"), c.counted, 1e-8);
    EXPECT_NEAR(stock("kc_zcb"), c.after, 1e-8);
    EXPECT_NEAR(ledger(n, "gl_je"), c.change, 1e-8);
    EXPECT_NEAR(num("select fy_je from jxc_yyfy where gl_djh=?", {n}), c.change, 1e-8);
    expectSoundBooks();
    const QString sale = sell(c.counted, QStringLiteral("2023-05-09"));
    EXPECT_NEAR(ledger(sale, "gl_zcb"), c.after, 1e-8);
    expectSoldOut();
    // The next case starts from nothing.
    EXPECT_TRUE(cancelConfirmed(docs::kind("XS"), sale));
    EXPECT_TRUE(cancelConfirmed(docs::kind("PD"), n, QStringLiteral("您的操作将取消当前的单据，确认吗？")));
    expectSoundBooks();
    DocHeader r;
    r.date = kDay;
    expectPosted(checkPurchaseReturn(storePurchaseReturn(r, {{kG, c.received, 10.0 / 3}})));
    EXPECT_NEAR(stock("kc_zsl"), 0, 1e-8);
    EXPECT_NEAR(stock("kc_zcb"), 0, 1e-8);
    expectSoundBooks();
  }
}

// A sale that takes more pieces than one list of values holds writes every one of them: 300
// batches of one goods (one a receipt line, 1.01 to 4.00) and one piece beyond them, of no
// batch, where stock may go below zero.  Each piece is named by its own id, the one of no
// batch keeps no batch number, and the cancel gives every batch back what it held.
TEST_P(FifoValue, ASaleOfMorePiecesThanOneListHoldsWritesThemAll) {
  books(1);
  setSetting(QStringLiteral("cs_kc"), 1);
  std::vector<DocLine> lines;
  double received = 0;
  for (int i = 1; i <= 300; ++i) {
    lines.push_back({kG, 1, 1 + i / 100.0});
    received += 1 + i / 100.0;
  }
  DocHeader h;
  h.date = "2023-05-05";
  expectPosted(checkPurchaseReceipt(storePurchaseReceipt(h, lines)));
  h.date = kDay;
  const QString sale = storeSale(h, {{kG, 301, 20}});
  // The one piece beyond the batches is asked for, as the screens ask.
  const docs::Prepared asked = docs::prepareCheck(docs::kind("XS"), sale);
  ASSERT_EQ(asked.questions.size(), 1);
  expectPosted(docs::runCheck(docs::kind("XS"), sale, {.accepted = asked.questions, .prepared = true}));
  EXPECT_EQ(count("select count(*) from jxc_cklist where gl_djh=?", {sale}), 301);
  EXPECT_EQ(count("select count(*) from jxc_cklist where gl_djh=? and gl_djh2 is null and rkid=0", {sale}), 1);
  EXPECT_EQ(count("select count(*) from jxc_cklist where gl_djh=? and id2<>id", {sale}), 0);
  EXPECT_EQ(count("select count(*) from jxc_rklist where g_sn=? and gl_sysl<>0", {kG}), 0);
  const double taken = num("select sum(gl_zcb) from jxc_cklist where gl_djh=? and rkid<>0", {sale});
  EXPECT_NEAR(taken, received, 1e-6);
  const double all = num("select sum(gl_zcb) from jxc_cklist where gl_djh=?", {sale});
  EXPECT_NEAR(ledger(sale, "gl_zcb"), all, 1e-8);
  EXPECT_NEAR(num("select ls_zcb from jxc_lsxssp where gl_djh=?", {sale}), ledger(sale, "gl_zcb"), 1e-8);
  // Below zero the batches hold nothing while the stock row holds the piece beyond them (the
  // books check compares the two only at or above zero): one piece at the goods' price of 6.
  EXPECT_NEAR(stock("kc_zsl"), -1, 1e-8);
  EXPECT_NEAR(stock("kc_zcb"), -6, 1e-8);
  EXPECT_TRUE(cancelConfirmed(docs::kind("XS"), sale));
  EXPECT_EQ(count("select count(*) from jxc_rklist where g_sn=? and gl_sysl<>1", {kG}), 0);
  EXPECT_NEAR(stock("kc_zcb"), received, 1e-6);
  expectSoundBooks();
}

// A transfer's rows carry the line's price per entered unit in gl_taxdj: a box of 12 at 30.
TEST_P(FifoValue, TransferRowsCarryThePricePerEnteredUnit) {
  books(1);
  receive("2023-05-05", 12, 2.5);
  const QString n = checkfix::storeTransfer(kDay, kMain, kSecond, {{kG, 12, 2.5}});
  books::exec("update jxc_dbsp set db_sl=1,db_dj=30,db_zje=30 where gl_djh=?", {n});
  expectPosted(docs::runCheck(docs::kind("DB"), n));
  const books::Rows rows =
      books::select("select gl_taxdj,gl_dj,gl_je from jxc_goodslist where gl_djh=? order by id", {n});
  ASSERT_EQ(rows.size(), 2);
  for (int i = 0; i < rows.size(); ++i) {
    EXPECT_NEAR(rows.num(i, 0), 30, 1e-8);
    EXPECT_NEAR(rows.num(i, 1), 2.5, 1e-8);
    EXPECT_NEAR(std::fabs(rows.num(i, 2)), 30, 1e-8);
  }
  EXPECT_NEAR(num("select gl_zje from jxc_rklist where gl_djh=?", {n}), 30, 1e-8);
  expectSoundBooks();
}

// A purchase return keeps its price in its price columns (what the supplier's screens show) and
// carries its pieces' value in its cost columns (what the stock loses); the difference is the
// return's income or expense, which its cancel removes.  12 at 6 from 10 at 5 and 2 at 8: 72
// off the payable, 66 off the stock (64 of 130 left), 6 of income.  2 at 33 from a batch at 35:
// 66 off the payable, 70 off the stock, 4 of expense.
TEST_P(FifoValue, PurchaseReturnKeepsItsPriceAndBooksItsDifference) {
  struct Case {
    const char* name;
    bool namesTheDearBatch;  // else it takes the oldest pieces
    double quantity, price;
    double cost, left;  // what the stock loses, what it is worth after
    QString side;
    double difference;
  };
  const std::vector<Case> cases = {
      {"dearer than its pieces", false, 12, 6, 66, 134, QStringLiteral("收入"), 6},
      {"cheaper than its pieces", true, 2, 33, 70, 130, QStringLiteral("费用"), -4},
  };
  books(1);
  receive("2023-05-05", 10, 5);
  receive("2023-05-06", 10, 8);
  const QString dear = receive("2023-05-07", 2, 35);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    DocHeader h;
    h.date = kDay;
    DocLine l{kG, c.quantity, c.price};
    if (c.namesTheDearBatch) {
      l.layerDoc = dear;
      l.link = num("select id2 from jxc_rklist where gl_djh=?", {dear});
    }
    const QString n = storePurchaseReturn(h, {l});
    expectPosted(checkPurchaseReturn(n));
    const books::Rows row = books::select(
        "select gl_je,gl_dj,gl_zcb,gl_cbj from jxc_goodslist where gl_djh=? and g_sn=? and gl_flag='ct'", {n, kG});
    ASSERT_EQ(row.size(), 1);
    EXPECT_NEAR(row.num(0, 0), -c.quantity * c.price, 1e-8);
    EXPECT_NEAR(row.num(0, 1), c.price, 1e-8);
    EXPECT_NEAR(row.num(0, 2), -c.cost, 1e-8);
    EXPECT_NEAR(row.num(0, 3), c.cost / c.quantity, 1e-8);
    EXPECT_NEAR(stock("kc_zcb"), c.left, 1e-8);
    const books::Rows cost = books::select("select fy_lx,fy_je,fy_note from jxc_yyfy where gl_djh=?", {n});
    ASSERT_EQ(cost.size(), 1);
    EXPECT_EQ(cost.str(0, 0), c.side);
    EXPECT_NEAR(cost.num(0, 1), c.difference, 1e-8);
    EXPECT_EQ(cost.str(0, 2), QStringLiteral("采购退货单") + n + QStringLiteral("成本差额"));
    expectSoundBooks();

    EXPECT_TRUE(cancelConfirmed(docs::kind("CT"), n, QStringLiteral("您的操作将取消当前选单据?%1，确认吗？").arg(n)));
    EXPECT_EQ(count("select count(*) from jxc_yyfy where gl_djh=?", {n}), 0);
    EXPECT_NEAR(stock("kc_zcb"), 200, 1e-8);
    expectSoundBooks();
  }
}

// Totals that keep more decimals than money keep a purchase return's difference too: 1 returned
// at 3.33 from a batch of 3 for 10.00 takes 3.3333 from the stock under four total decimals,
// and the 0.0033 the payable did not fall by is the return's expense, gone with its cancel.
TEST_P(FifoValue, PurchaseReturnBooksADifferenceBelowAMoneyUnitAtTheTotalDecimals) {
  books(1);
  setSetting("cs_jews", 4);
  setSetting("cs_zjews", 1);
  receive("2023-05-05", 3, 10.0 / 3);
  DocHeader h;
  h.date = kDay;
  const QString n = storePurchaseReturn(h, {{kG, 1, 3.33}});
  expectPosted(checkPurchaseReturn(n));
  EXPECT_NEAR(ledger(n, "gl_zcb"), -3.3333, 1e-8);
  EXPECT_NEAR(ledger(n, "gl_je"), -3.33, 1e-8);
  const books::Rows cost = books::select("select fy_lx,fy_je,fy_flag,fy_note from jxc_yyfy where gl_djh=?", {n});
  ASSERT_EQ(cost.size(), 1);
  EXPECT_EQ(cost.str(0, 0), QStringLiteral("费用"));
  EXPECT_NEAR(cost.num(0, 1), -0.0033, 1e-9);
  EXPECT_EQ(cost.str(0, 2), QStringLiteral("1"));
  EXPECT_EQ(cost.str(0, 3), QStringLiteral("采购退货单") + n + QStringLiteral("成本差额"));
  expectSoundBooks();
  EXPECT_TRUE(cancelConfirmed(docs::kind("CT"), n, QStringLiteral("您的操作将取消当前选单据?%1，确认吗？").arg(n)));
  EXPECT_EQ(count("select count(*) from jxc_yyfy where gl_djh=?", {n}), 0);
  expectSoundBooks();
}

// Under the moving average a purchase return leaves at the average (2 at 5) and keeps its
// price (12): the 2 the supplier pays more is its income, as under FIFO.
TEST_P(FifoValue, PurchaseReturnUnderMovingAverageLeavesAtTheAverageAndBooksTheDifference) {
  books(0);
  receive("2023-05-05", 10, 5);
  DocHeader h;
  h.date = kDay;
  const QString n = storePurchaseReturn(h, {{kG, 2, 6}});
  expectPosted(checkPurchaseReturn(n));
  EXPECT_NEAR(ledger(n, "gl_je"), -12, 1e-8);
  EXPECT_NEAR(ledger(n, "gl_zcb"), -10, 1e-8);
  EXPECT_NEAR(num("select fy_je from jxc_yyfy where gl_djh=?", {n}), 2, 1e-8);
  EXPECT_NEAR(stock("kc_zcb"), 40, 1e-8);
  expectSoundBooks();
}

// A document valued at cost shows after its check what it posted: an issue of 12 entered at 5
// from 10 at 5 and 10 at 8 says 66 (5.50 a piece) on its line and in its total, as do a loss, a
// transfer and a production return (whose header keeps minus its total).  The cancel leaves the
// posted value, and the next check writes it again from the pieces it takes, with the books as
// after the first.
TEST_P(FifoValue, DocumentsValuedAtCostShowWhatTheyPosted) {
  struct Case {
    const char* name;
    const char* kind;
    std::function<QString()> store;
    const char* line;    // select of the line's total and price
    const char* header;  // select of the header's total ("" none)
    double headerTotal;
  };
  const std::vector<Case> cases = {
      {"department issue", "LY", [] { return checkfix::storeDeptIssue(kDay, kMain, {{kG, 12, 5}}); },
       "select ly_zje,ly_dj from jxc_bmlysp where gl_djh=?", "select ly_zje from jxc_bmlyd where gl_djh=?", 66},
      {"loss", "BS", [] { return checkfix::storeLoss(kDay, kMain, {{kG, 12, 5}}); },
       "select bs_zje,bs_dj from jxc_bssp where gl_djh=?", "", 0},
      {"transfer", "DB", [] { return checkfix::storeTransfer(kDay, kMain, kSecond, {{kG, 12, 5}}); },
       "select db_zje,db_dj from jxc_dbsp where gl_djh=?", "", 0},
      {"production return", "ST", [] { return checkfix::storeProductionReturn(kDay, kMain, {{kG, 12, 5}}); },
       "select sc_zje,sc_dj from jxc_scrksp where gl_djh=?", "select sc_yfje from jxc_scrkd where gl_djh=?", -66},
  };
  books(1);
  receive("2023-05-05", 10, 5);
  receive("2023-05-06", 10, 8);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const docs::DocumentKind& kind = docs::kind(c.kind);
    const QString n = c.store();
    const auto expectAtCost = [&] {
      const books::Rows line = books::select(QString::fromLatin1(c.line), {n});
      ASSERT_EQ(line.size(), 1);
      EXPECT_NEAR(line.num(0, 0), 66, 1e-8);
      EXPECT_NEAR(line.num(0, 1), 5.5, 1e-8);
      if (*c.header) { EXPECT_NEAR(num(c.header, {n}), c.headerTotal, 1e-8); }
    };
    expectPosted(docs::runCheck(kind, n, {.accepted = docs::prepareCheck(kind, n).questions}));
    expectAtCost();
    const QString ledgerAfterCheck = text("select sum(gl_zcb)||'/'||sum(gl_je) from jxc_goodslist where gl_djh=?", {n});
    EXPECT_TRUE(cancelConfirmed(kind, n));
    expectAtCost();
    expectOnlyTheReceiptsStand();
    expectPosted(docs::runCheck(kind, n, {.accepted = docs::prepareCheck(kind, n).questions}));
    expectAtCost();
    EXPECT_EQ(text("select sum(gl_zcb)||'/'||sum(gl_je) from jxc_goodslist where gl_djh=?", {n}), ledgerAfterCheck);
    EXPECT_NEAR(stock("kc_zcb"), 64, 1e-8);
    expectSoundBooks();
    EXPECT_TRUE(cancelConfirmed(kind, n));
    expectOnlyTheReceiptsStand();
  }
}

VERINTO_ENGINES(FifoValue);

// 1,000 washers bought for 2.80 (money in 4 decimals, totals in 2): a piece is worth 0.0028.
// Sold 995 (2.79), then 3 (0.00: the 2 left are worth 0.01).  A give-back of 1 of those 3 takes
// its share of what they hold, 0.00, never −0.01: the 3 in stock are worth the 0.01 their open
// batches hold.  A sales return naming the sale line and a department return naming the issue
// line take the same rule.
class FifoPiecesBelowACent : public FifoValue {
 protected:
  void washers() {
    books(1);
    setSetting(QStringLiteral("cs_xsws"), 4);
    setSetting(QStringLiteral("cs_zjews"), 1);
    setSetting(QStringLiteral("cs_jews"), 2);
    receive("2023-05-05", 1000, 0.0028);
    ASSERT_NEAR(stock("kc_zcb"), 2.8, 1e-8);
  }
  double openBatches() {
    return num("select coalesce(sum(gl_zje-coalesce(gl_ckzcb,0)),0) from jxc_rklist where g_sn=? and gl_sysl>0", {kG});
  }
  // The give-back of 1 came back at 0.00: its batch and pieces, and the 3 in stock worth the
  // 0.01 their open batches hold.
  void expectGivenBackAtNothing(const QString& back) {
    EXPECT_NEAR(num("select gl_zje from jxc_rklist where gl_djh=?", {back}), 0, 1e-8);
    EXPECT_EQ(count("select count(*) from jxc_cklist where gl_djh=? and gl_zcb<0", {back}), 0);
    EXPECT_NEAR(stock("kc_zsl"), 3, 1e-8);
    EXPECT_NEAR(stock("kc_zcb"), 0.01, 1e-8);
    EXPECT_NEAR(openBatches(), 0.01, 1e-8);
    expectSoundBooks();
  }
  QString checked(const char* kind, const QString& n) {
    const docs::Prepared p = docs::prepareCheck(docs::kind(kind), n);
    expectPosted(docs::runCheck(docs::kind(kind), n, {.accepted = p.questions}));
    return n;
  }
};

TEST_P(FifoPiecesBelowACent, ASalesReturnOfPartOfALineTakesItsShareOfWhatItsPiecesHold) {
  washers();
  sell(995);
  const QString second = sell(3);
  DocHeader h;
  h.date = "2023-05-13";
  DocLine l{kG, 1, 20};
  l.layerDoc = second;
  l.link = qlonglong(num("select idck from jxc_lsxssp where gl_djh=?", {second}));
  const QString back = checked("XT", storeSalesReturn(h, {l}));
  EXPECT_NEAR(num("select th_zcb from jxc_xsthsp where gl_djh=?", {back}), 0, 1e-8);
  expectGivenBackAtNothing(back);
}

TEST_P(FifoPiecesBelowACent, ADepartmentReturnOfPartOfAnIssueTakesItsShareOfWhatItsPiecesHold) {
  washers();
  checked("LY", checkfix::storeDeptIssue(kDay, kMain, {{kG, 995, 0.0028}}));
  const QString second = checked("LY", checkfix::storeDeptIssue(kDay, kMain, {{kG, 3, 0.0028}}));
  checkfix::Line line{kG, 1, 0.0028};
  line.link = checkfix::lineId("jxc_bmlysp", second, kG);
  const QString back = checked("LT", checkfix::storeDeptReturn("2023-05-13", kMain, second, {line}));
  EXPECT_NEAR(ledger(back, "gl_zcb"), 0, 1e-8);
  expectGivenBackAtNothing(back);
}

// Sold 995, 3 and 1 (2.79, 0.00, 0.01), then the sale of 3 cancelled: its pieces go back worth
// the 0.00 they took, so the batch holds 4 worth 0.00.  A further sale of 1 takes 0.00 of it,
// never −0.01, and the 3 left stand worth 0.00.
TEST_P(FifoPiecesBelowACent, ATakeAfterACancelInTheMiddleTakesNoMoreThanIsLeft) {
  washers();
  sell(995);
  const QString middle = sell(3);
  sell(1);
  ASSERT_NEAR(stock("kc_zcb"), 0, 1e-8);
  EXPECT_TRUE(cancelConfirmed(docs::kind("XS"), middle));
  EXPECT_NEAR(stock("kc_zsl"), 4, 1e-8);
  EXPECT_NEAR(stock("kc_zcb"), 0, 1e-8);
  const QString last = sell(1);
  EXPECT_NEAR(num("select ls_zcb from jxc_lsxssp where gl_djh=?", {last}), 0, 1e-8);
  EXPECT_NEAR(ledger(last, "gl_zcb"), 0, 1e-8);
  EXPECT_EQ(count("select count(*) from jxc_cklist where gl_djh=? and gl_zcb<0", {last}), 0);
  EXPECT_NEAR(stock("kc_zsl"), 3, 1e-8);
  EXPECT_NEAR(stock("kc_zcb"), 0, 1e-8);
  EXPECT_NEAR(openBatches(), 0, 1e-8);
  expectSoundBooks();
}

VERINTO_ENGINES(FifoPiecesBelowACent);

}  // namespace
