// Under FIFO a line's named batch counts only in its own document's warehouse and goods, and
// with negative stock allowed the pieces taken beyond the batches are owed until the next
// batch of that goods and warehouse covers them, so that the batches and the book stay one
// figure in quantity and value.  A give-back that would raise a batch or a piece above its own
// quantity refuses the cancel.
#include <gtest/gtest.h>

#include <functional>

#include "cancelbooks.h"
#include "checkfixtures.h"
#include "core/comm.h"
#include "core/docactions.h"
#include "core/doccheck.h"
#include "core/documentkinds.h"
#include "support/books.h"
#include "support/fixedclock.h"

using namespace testing_support;
using namespace cancelbooks;

namespace {

const QString kOwed = QStringLiteral("30000019");

class FifoBatches : public FixedClockTest<BooksTest> {
 protected:
  FifoBatches() : FixedClockTest(QDateTime(QDate(2023, 5, 12), QTime(9, 0))) {}
  // FIFO, the goods of these tests (reference purchase price 6) with nothing yet.
  void books(bool negativeStock) {
    makeBaseline(1);
    setSetting(QStringLiteral("cs_kc"), negativeStock ? 1 : 0);
    addGoods(kOwed, QStringLiteral("垫片"), 6);
  }
  static QString receive(const QString& date, double qty, double price, const QString& warehouse = kMain) {
    DocHeader h;
    h.date = date;
    h.warehouse = warehouse;
    const QString n = storePurchaseReceipt(h, {{kOwed, qty, price}});
    expectPosted(checkPurchaseReceipt(n));
    return n;
  }
  // A sale of the goods at 20 from the main warehouse, checked with every question answered Yes.
  static QString sell(const QString& date, double qty) {
    DocHeader h;
    h.date = date;
    const QString n = storeSale(h, {{kOwed, qty, 20}});
    expectPosted(checkSale(n, true));
    return n;
  }
  static double stock(const char* column, const QString& warehouse = kMain) {
    return num(QStringLiteral("select coalesce(sum(%1),0) from jxc_kcsp where g_sn=? and ck_sn=?").arg(QLatin1String(column)),
               {kOwed, warehouse});
  }
  // The open batches of the goods in the main warehouse: quantity and value.
  static double openQty() {
    return num("select coalesce(sum(gl_sysl),0) from jxc_rklist where g_sn=? and ck_sn=? and gl_sysl>0", {kOwed, kMain});
  }
  static double openValue() {
    return num("select coalesce(sum(gl_zje-coalesce(gl_ckzcb,0)),0) from jxc_rklist where g_sn=? and ck_sn=? and "
               "gl_sysl>0",
               {kOwed, kMain});
  }
  static double saleCost(const QString& sale) { return num("select sum(ls_zcb) from jxc_lsxssp where gl_djh=?", {sale}); }
  // The books of the goods of these tests hold, owed pieces counted against the batches.
  static void expectSoundBooks() {
    const QStringList v = booksViolations().filter(kOwed);
    EXPECT_TRUE(v.isEmpty()) << v.join("\n").toStdString();
  }
  static void expectBook(double qty, double value) {
    EXPECT_NEAR(stock("kc_zsl"), qty, 1e-8);
    EXPECT_NEAR(stock("kc_zcb"), value, 1e-8);
    expectSoundBooks();
  }
};

// A document of the second warehouse whose line names a batch of the main one: the check is
// refused with a message that names the goods' line and the batch, and nothing moves.  Every
// kind whose line may name a batch: sale, purchase return, department issue, loss and
// transfer.  (A named batch of the document's own warehouse that holds less than the line is
// taken first and the rest oldest first: namedbatch_test.)
TEST_P(FifoBatches, ANamedBatchCountsOnlyInItsOwnWarehouse) {
  books(false);
  const QString batch = receive("2023-05-05", 10, 5);
  receive("2023-05-06", 10, 5);
  receive("2023-05-05", 10, 5, kSecond);
  const qlonglong link = count("select id2 from jxc_rklist where gl_djh=?", {batch});
  struct Case {
    const char* name;
    const char* kind;
    std::function<QString(const QString& warehouse, double qty)> store;
  };
  const auto named = [&](double qty) {
    DocLine l{kOwed, qty, 20};
    l.layerDoc = batch;
    l.link = link;
    return l;
  };
  // A trading document of the day from the warehouse, of the one named line.
  const auto trading = [&](QString (*store)(const DocHeader&, const std::vector<DocLine>&)) {
    return [&, store](const QString& w, double qty) {
      DocHeader h;
      h.date = kDay;
      h.warehouse = w;
      return store(h, {named(qty)});
    };
  };
  const std::vector<Case> cases = {
      {"sale", "XS", trading(storeSale)},
      {"purchase return", "CT", trading(storePurchaseReturn)},
      {"department issue", "LY",
       [&](const QString& w, double qty) { return checkfix::storeDeptIssue(kDay, w, {{kOwed, qty, 5, batch, link}}); }},
      {"loss", "BS", [&](const QString& w, double qty) { return checkfix::storeLoss(kDay, w, {{kOwed, qty, 5, batch, link}}); }},
      {"transfer", "DB",
       [&](const QString& w, double qty) {
         return checkfix::storeTransfer(kDay, w, w == kMain ? kSecond : kMain, {{kOwed, qty, 5, batch, link}});
       }},
  };
  const QString elsewhere = QStringLiteral("商品“") + kOwed + QStringLiteral("”一行指定的单据【") + batch +
                            QStringLiteral("】的入库批次在仓库“") + kMain + QStringLiteral("”，不在本单据的仓库“") +
                            kSecond + QStringLiteral("”中，不能审核！");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const docs::DocumentKind& kind = docs::kind(c.kind);
    const QString n = c.store(kSecond, 4);
    const QString before = booksSnapshot();
    const docs::Prepared p = docs::prepareCheck(kind, n);
    const docs::ActionResult r = docs::runCheck(kind, n, {.accepted = p.questions});
    EXPECT_EQ(r.status, docs::ActionResult::Status::Refused);
    EXPECT_EQ(r.message.toStdString(), elsewhere.toStdString());
    EXPECT_TRUE(booksSnapshot() == before) << "the refused check moved something";
  }
  EXPECT_NEAR(stock("kc_zsl"), 20, 1e-8);
  EXPECT_NEAR(stock("kc_zsl", kSecond), 10, 1e-8);
  expectSoundBooks();
}

// The sale of 4 from the second warehouse, which holds none of the goods, naming a batch of
// the main warehouse, negative stock not allowed: refused, nothing moves.
TEST_P(FifoBatches, ASaleFromAnEmptyWarehouseNamingABatchElsewhereIsRefused) {
  books(false);
  const QString batch = receive("2023-05-05", 10, 5);
  DocHeader h;
  h.date = kDay;
  h.warehouse = kSecond;
  DocLine l{kOwed, 4, 20};
  l.layerDoc = batch;
  l.link = count("select id2 from jxc_rklist where gl_djh=?", {batch});
  const QString n = storeSale(h, {l});
  const QString before = booksSnapshot();
  EXPECT_EQ(checkSale(n).status, docs::ActionResult::Status::Refused);
  EXPECT_TRUE(booksSnapshot() == before) << "the refused check moved something";
  EXPECT_NEAR(stock("kc_zsl"), 10, 1e-8);
  EXPECT_NEAR(openQty(), 10, 1e-8);
  expectSoundBooks();
}

// 12 sold over a batch of 10 at 5 (the question answered Yes): 2 pieces owed, booked at the
// reference purchase price 6 (the sale costs 50 + 12 = 62); the book stands at -2 worth -12.
// 10 received at 8 cover them: the batch opens at 8 worth 80 - 12 = 68, the book's 8 worth
// 68.  8 sold take those 68: 0 pieces worth 0.00 and no batch open.  No checked sale's cost
// changed on the way.
TEST_P(FifoBatches, PiecesOwedAreCoveredByTheNextBatch) {
  books(true);
  receive("2023-05-05", 10, 5);
  const QString first = sell("2023-05-06", 12);
  EXPECT_NEAR(saleCost(first), 62, 1e-8);
  expectBook(-2, -12);
  const QString covering = receive("2023-05-07", 10, 8);
  EXPECT_NEAR(openQty(), 8, 1e-8);
  EXPECT_NEAR(openValue(), 68, 1e-8);
  expectBook(8, 68);
  const QString second = sell("2023-05-08", 8);
  EXPECT_NEAR(saleCost(second), 68, 1e-8);
  EXPECT_NEAR(saleCost(first), 62, 1e-8);
  expectBook(0, 0);
  EXPECT_EQ(count("select count(*) from jxc_rklist where g_sn=? and gl_sysl>0", {kOwed}), 0);

  // The covering receipt stands while the later sale drew on its batch; once that sale is
  // cancelled, the receipt's cancel gives the 2 pieces back to owing.
  EXPECT_TRUE(docs::prepareCancel(docs::kind("CJ"), covering).refused());
  expectBook(0, 0);
  EXPECT_TRUE(cancelConfirmed(docs::kind("XS"), second));
  expectBook(8, 68);
  EXPECT_TRUE(cancelConfirmed(docs::kind("CJ"), covering));
  expectBook(-2, -12);
  EXPECT_NEAR(openQty(), 0, 1e-8);
  EXPECT_NEAR(saleCost(first), 62, 1e-8);
}

// A batch that covers exactly the pieces still owed takes them to its last piece, at what it
// brought in: 2 owed at 6 (12) covered by 2 received at 8 (16) leave the book at 0 pieces worth
// 4, the difference still owed with no pieces.  The next batch takes it: 10 received at 8 open
// worth 84, and their sale leaves 0 pieces worth 0.00.
TEST_P(FifoBatches, WhatAnExactCoverLeavesOwedTheNextBatchTakes) {
  books(true);
  receive("2023-05-05", 10, 5);
  const QString first = sell("2023-05-06", 12);
  receive("2023-05-07", 2, 8);
  EXPECT_NEAR(openQty(), 0, 1e-8);
  expectBook(0, 4);
  receive("2023-05-08", 10, 8);
  EXPECT_NEAR(openValue(), 84, 1e-8);
  expectBook(10, 84);
  const QString last = sell("2023-05-09", 10);
  EXPECT_NEAR(saleCost(last), 84, 1e-8);
  EXPECT_NEAR(saleCost(first), 62, 1e-8);
  expectBook(0, 0);
}

// The owing sale cancelled after its pieces were covered gives the covering batch back what
// they took: both batches whole again, 20 worth 130.
TEST_P(FifoBatches, CancellingTheOwingSaleGivesTheCoveringBatchBackWhatItTook) {
  books(true);
  receive("2023-05-05", 10, 5);
  const QString sale = sell("2023-05-06", 12);
  receive("2023-05-07", 10, 8);
  expectBook(8, 68);
  EXPECT_TRUE(cancelConfirmed(docs::kind("XS"), sale));
  expectBook(20, 130);
  EXPECT_NEAR(openQty(), 20, 1e-8);
  EXPECT_EQ(count("select count(*) from jxc_rklist where g_sn=? and gl_sysl<>gl_sl", {kOwed}), 0);
}

// Pieces owed in one warehouse are covered by a transfer into it, oldest owed first, and a
// sales return's own batch covers what is still owed.  2 at 5 in stock, a sale of 5 owes 3
// (booked at 6: 18), a later sale of 2 owes 2 more (12): -5 worth -30.  4 transferred in at 7
// (28) cover the older 3 at 18 and, with the batch's last piece, 1 of the newer at what the
// batch has left (10): -1 worth -2, the newer sale still owing 1 worth 2.  A return of 2 of
// the older sale's pieces (12) covers that 1 at its 2: 1 in stock worth 10.
TEST_P(FifoBatches, ATransferInAndAReturnCoverWhatIsOwedOldestFirst) {
  books(true);
  receive("2023-05-05", 2, 5);
  const QString older = sell("2023-05-06", 5);   // 3 owed at 6
  const QString newer = sell("2023-05-07", 2);   // 2 more owed at 6
  expectBook(-5, -30);
  receive("2023-05-07", 4, 7, kSecond);
  const QString transfer = checkfix::storeTransfer(kDay, kSecond, kMain, {{kOwed, 4, 7}});
  const docs::Prepared p = docs::prepareCheck(docs::kind("DB"), transfer);
  expectPosted(docs::runCheck(docs::kind("DB"), transfer, {.accepted = p.questions}));
  // The older sale's 3 are covered, then 1 of the newer's.
  EXPECT_NEAR(num("select sum(gl_sl) from jxc_cklist where gl_flag='bq' and gl_djh=?", {older}), 3, 1e-8);
  EXPECT_NEAR(num("select sum(gl_sl) from jxc_cklist where gl_flag='bq' and gl_djh=?", {newer}), 1, 1e-8);
  expectBook(-1, -2);
  EXPECT_NEAR(openQty(), 0, 1e-8);
  EXPECT_NEAR(openValue(), 0, 1e-8);

  DocHeader h;
  h.date = kDay;
  DocLine back{kOwed, 2, 20};
  back.layerDoc = older;
  back.link = count("select idck from jxc_lsxssp where gl_djh=?", {older});
  const QString ret = storeSalesReturn(h, {back});
  expectPosted(checkSalesReturn(ret));
  expectBook(1, 10);
  EXPECT_NEAR(openQty(), 1, 1e-8);
  EXPECT_NEAR(openValue(), 10, 1e-8);
  EXPECT_NEAR(num("select sum(gl_sl) from jxc_cklist where gl_flag='bq' and gl_djh=?", {newer}), 2, 1e-8);
}

// A give-back that would raise a batch (a sale's piece given back twice) or a sale's piece (a
// return's give-back twice) above its own quantity refuses the cancel, and nothing moves.
TEST_P(FifoBatches, AGiveBackBeyondItsOwnQuantityRefusesTheCancel) {
  books(false);
  const QString receipt = receive("2023-05-05", 10, 5);
  const QString sale = sell("2023-05-06", 4);
  const QString returned = sell("2023-05-06", 2);
  DocHeader h;
  h.date = kDay;
  DocLine back{kOwed, 1, 20};
  back.layerDoc = returned;
  back.link = count("select idck from jxc_lsxssp where gl_djh=?", {returned});
  const QString ret = storeSalesReturn(h, {back});
  expectPosted(checkSalesReturn(ret));
  struct Case {
    const char* name;
    const char* kind;
    QString number;
    QString raise;  // what holds the target up as if it had been given back once already
    QString message;
  };
  const std::vector<Case> cases = {
      {"return given back to its sale piece", "XT", ret,
       QStringLiteral("update jxc_cklist set gl_sysl=gl_sl where gl_djh='") + returned + QStringLiteral("'"),
       QStringLiteral("单据【") + returned + QStringLiteral("】的出库记录退回后将超过其出库数量，不能取消审核！")},
      {"sale given back to its batch", "XS", sale,
       QStringLiteral("update jxc_rklist set gl_sysl=gl_sl where gl_djh='") + receipt + QStringLiteral("'"),
       QStringLiteral("单据【") + receipt + QStringLiteral("】的入库批次退回后将超过其入库数量，不能取消审核！")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    books::exec(c.raise);
    const QString before = booksSnapshot();
    const docs::DocumentKind& kind = docs::kind(c.kind);
    const docs::Prepared p = docs::prepareCancel(kind, c.number);
    const docs::ActionResult r = docs::runCancel(kind, c.number, {.accepted = p.questions});
    EXPECT_EQ(r.status, docs::ActionResult::Status::Refused);
    EXPECT_EQ(r.message.toStdString(), c.message.toStdString());
    EXPECT_TRUE(booksSnapshot() == before) << "the refused cancel moved something";
  }
}

}  // namespace

VERINTO_ENGINES(FifoBatches);
