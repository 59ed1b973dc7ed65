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
#include "core/outsourcingreturn.h"
#include "support/books.h"
#include "support/fixedclock.h"
#include "db/database.h"
#include "inventory/settlement.h"
#include "platform/clock.h"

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
  // The income (fy_flag 2) or expense (1) rows a document wrote.
  static double moneyRows(const QString& number, const char* flag) {
    return num("select coalesce(sum(fy_je),0) from jxc_yyfy where gl_djh=? and fy_flag=?", {number, QString::fromLatin1(flag)});
  }
  // Batches of the goods that hold no pieces but keep a value.
  static int emptyBatchesWithValue() {
    return count("select count(*) from jxc_rklist where g_sn=? and gl_sysl<=0 and abs(gl_zje-coalesce(gl_ckzcb,0))>0.000001",
                 {kOwed});
  }
  // The cancel with every question it asks answered Yes; whether it was committed.
  static bool cancelAnsweringYes(const char* kind, const QString& number, QStringList* asked = nullptr) {
    const docs::Prepared p = docs::prepareCancel(docs::kind(kind), number);
    if (asked) *asked = p.questions;
    if (p.refused()) return false;
    return docs::runCancel(docs::kind(kind), number, {.accepted = p.questions}).cancelled();
  }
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
  // 10 received at 5 on 04-28, 12 sold on 05-06 (2 owed at 6), the emptied batch counted 10 at
  // 0.50 by a stocktake of 05-08: its correction (+11.00) and income row stand on 05-08.
  QString stocktakeOverAnEmptiedBatch() {
    books(true);
    const QString receipt = receive("2023-04-28", 10, 5);
    sell("2023-05-06", 12);
    const QString take = checkfix::storeStocktake(QStringLiteral("2023-05-08"), kMain, {});
    books::exec("insert into jxc_kcpdsp (gl_djh,g_sn,pd_sl,pd_dj,pd_zje,kc_sl,kc_zsl,idck,gl_djh2,pd_rkrq,a_name) select "
                "?,g_sn,10,0.5,5,0,0,id2,gl_djh,gl_kdrq,'' from jxc_rklist where gl_djh=?",
                {take, receipt});
    const docs::Prepared p = docs::prepareCheck(docs::kind("PD"), take);
    expectPosted(docs::runCheck(docs::kind("PD"), take, {.accepted = p.questions}));
    expectBook(8, 4);
    EXPECT_EQ(text("select substr(min(gl_kdrq),1,10)||'/'||substr(max(gl_kdrq),1,10) from jxc_cklist where "
                   "gl_flag='bc'").toStdString(),
              "2023-05-08/2023-05-08");
    EXPECT_EQ(text("select substr(gl_kdrq,1,10) from jxc_goodslist where gl_djh=? and gl_sl=0", {take}).toStdString(),
              "2023-05-08");
    EXPECT_EQ(text("select min(substr(fy_rq,1,10)) from jxc_yyfy where gl_djh=?", {take}).toStdString(), "2023-05-08");
    return take;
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
  // The goods is named with its code beside the name, which another goods of the set shares.
  const QString elsewhere = QStringLiteral("商品“垫片（") + kOwed + QStringLiteral("）”一行指定的单据【") + batch +
                            QStringLiteral("】的入库批次在仓库“主仓库”，不在本单据的仓库“配料仓库”中，不能审核！");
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
// 10 received at 8 cover them at the batch's own value, 16: the batch opens at 8 worth 64, the
// 4 the pieces cost above what they were booked at is the receipt's expense, and the book's 8
// are worth 64.  8 sold take those 64: 0 pieces worth 0.00 and no batch open.  No checked
// sale's cost changed on the way.
TEST_P(FifoBatches, PiecesOwedAreCoveredByTheNextBatch) {
  books(true);
  receive("2023-05-05", 10, 5);
  const QString first = sell("2023-05-06", 12);
  EXPECT_NEAR(saleCost(first), 62, 1e-8);
  expectBook(-2, -12);
  const QString covering = receive("2023-05-07", 10, 8);
  EXPECT_NEAR(openQty(), 8, 1e-8);
  EXPECT_NEAR(openValue(), 64, 1e-8);
  expectBook(8, 64);
  const QString second = sell("2023-05-08", 8);
  EXPECT_NEAR(saleCost(second), 64, 1e-8);
  EXPECT_NEAR(saleCost(first), 62, 1e-8);
  expectBook(0, 0);
  EXPECT_EQ(count("select count(*) from jxc_rklist where g_sn=? and gl_sysl>0", {kOwed}), 0);

  // The covering receipt stands while the later sale drew on its batch; once that sale is
  // cancelled, the receipt's cancel (asked: the stock goes below zero) gives the 2 pieces back
  // to owing.
  EXPECT_TRUE(docs::prepareCancel(docs::kind("CJ"), covering).refused());
  expectBook(0, 0);
  EXPECT_TRUE(cancelConfirmed(docs::kind("XS"), second));
  expectBook(8, 64);
  EXPECT_TRUE(cancelAnsweringYes("CJ", covering));
  expectBook(-2, -12);
  EXPECT_NEAR(openQty(), 0, 1e-8);
  EXPECT_NEAR(saleCost(first), 62, 1e-8);
}

// A batch that covers exactly the pieces still owed takes them to its last piece, at what it
// brought in: 2 owed at 6 (12) covered by 2 received at 8 (16) leave the book at 0 pieces worth
// 0.00, the 4 above what they were booked at the receipt's expense.  The next batch owes
// nothing: 10 received at 8 open worth 80, and their sale leaves 0 pieces worth 0.00.
TEST_P(FifoBatches, AnExactCoverLeavesNothingOwed) {
  books(true);
  receive("2023-05-05", 10, 5);
  const QString first = sell("2023-05-06", 12);
  receive("2023-05-07", 2, 8);
  EXPECT_NEAR(openQty(), 0, 1e-8);
  expectBook(0, 0);
  receive("2023-05-08", 10, 8);
  EXPECT_NEAR(openValue(), 80, 1e-8);
  expectBook(10, 80);
  const QString last = sell("2023-05-09", 10);
  EXPECT_NEAR(saleCost(last), 80, 1e-8);
  EXPECT_NEAR(saleCost(first), 62, 1e-8);
  expectBook(0, 0);
}

// The owing sale cancelled after its pieces were covered gives the covering batch back what
// they took (16, 4 above the 12 they were booked at: the receipt's expense, which goes with
// them): both batches whole again, 20 worth 130.
TEST_P(FifoBatches, CancellingTheOwingSaleGivesTheCoveringBatchBackWhatItTook) {
  books(true);
  receive("2023-05-05", 10, 5);
  const QString sale = sell("2023-05-06", 12);
  const QString covering = receive("2023-05-07", 10, 8);
  expectBook(8, 64);
  EXPECT_NEAR(moneyRows(covering, "1"), -4, 1e-8);
  EXPECT_TRUE(cancelConfirmed(docs::kind("XS"), sale));
  expectBook(20, 130);
  EXPECT_NEAR(openQty(), 20, 1e-8);
  EXPECT_EQ(count("select count(*) from jxc_yyfy where gl_djh=?", {covering}), 0);
  EXPECT_EQ(count("select count(*) from jxc_rklist where g_sn=? and gl_sysl<>gl_sl", {kOwed}), 0);
}

// Pieces owed in one warehouse are covered by a transfer into it, oldest owed first, and a
// sales return's own batch covers what is still owed.  2 at 5 in stock, a sale of 5 owes 3
// (booked at 6: 18), a later sale of 2 owes 2 more (12): -5 worth -30.  4 transferred in at 7
// (28) cover the older 3 (21) and 1 of the newer (7), 4 above what they were booked at (the
// transfer's expense): -1 worth -6, the newer sale still owing 1 worth 6.  A return of 2 of
// the older sale's pieces (12) covers that 1 at 6: 1 in stock worth 6.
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
  expectBook(-1, -6);
  EXPECT_NEAR(openQty(), 0, 1e-8);
  EXPECT_NEAR(openValue(), 0, 1e-8);

  DocHeader h;
  h.date = kDay;
  DocLine back{kOwed, 2, 20};
  back.layerDoc = older;
  back.link = count("select idck from jxc_lsxssp where gl_djh=?", {older});
  const QString ret = storeSalesReturn(h, {back});
  expectPosted(checkSalesReturn(ret));
  expectBook(1, 6);
  EXPECT_NEAR(openQty(), 1, 1e-8);
  EXPECT_NEAR(openValue(), 6, 1e-8);
  EXPECT_NEAR(num("select sum(gl_sl) from jxc_cklist where gl_flag='bq' and gl_djh=?", {newer}), 2, 1e-8);
}

// 10 at 5, 12 sold with the reference price 6 (cost 62, 2 owed at 12.00), then 10 received at
// 0.50: the 2 covered pieces leave the batch at its own value (1.00), so it keeps 8 worth 4.00;
// what they were booked at above that (11.00) is the receipt's income, booked with a ledger
// row of no quantity.  The next sale of 8 costs 4.00 and nothing left keeps a value.
TEST_P(FifoBatches, ACheaperCoverTakesTheBatchsOwnValueAndBooksTheRestAsIncome) {
  books(true);
  receive("2023-05-05", 10, 5);
  const QString first = sell("2023-05-06", 12);
  EXPECT_NEAR(saleCost(first), 62, 1e-8);
  const QString covering = receive("2023-05-07", 10, 0.5);
  EXPECT_NEAR(openQty(), 8, 1e-8);
  EXPECT_NEAR(openValue(), 4, 1e-8);
  expectBook(8, 4);
  EXPECT_NEAR(moneyRows(covering, "2"), 11, 1e-8);
  EXPECT_NEAR(moneyRows(covering, "1"), 0, 1e-8);
  EXPECT_NEAR(num("select sum(gl_zje) from jxc_goodslist where gl_djh=? and gl_sl=0", {covering}), 11, 1e-8);
  const QString second = sell("2023-05-08", 8);
  EXPECT_NEAR(saleCost(second), 4, 1e-8);
  EXPECT_NEAR(saleCost(first), 62, 1e-8);
  expectBook(0, 0);
  EXPECT_EQ(emptyBatchesWithValue(), 0);
}

// A gift line at 0 that takes beyond the batch owes like any line (its pieces booked at the
// reference price 6), and the next batch covers them at its own value: 10 at 5, a gift of 12
// (cost 62), 10 received at 0.50: 8 in stock worth 4.00, the receipt's income 11.00.
TEST_P(FifoBatches, AGiftLineOwesAndIsCoveredLikeAnyLine) {
  books(true);
  receive("2023-05-05", 10, 5);
  DocHeader h;
  h.date = QStringLiteral("2023-05-06");
  DocLine gift{kOwed, 12, 0};
  gift.gift = QStringLiteral("赠品");
  const QString sale = storeSale(h, {gift});
  expectPosted(checkSale(sale, true));
  EXPECT_NEAR(saleCost(sale), 62, 1e-8);
  expectBook(-2, -12);
  const QString covering = receive("2023-05-07", 10, 0.5);
  expectBook(8, 4);
  EXPECT_NEAR(moneyRows(covering, "2"), 11, 1e-8);
  EXPECT_TRUE(cancelConfirmed(docs::kind("XS"), sale));
  expectBook(20, 55);
  EXPECT_EQ(count("select count(*) from jxc_yyfy where gl_djh=?", {covering}), 0);
}

// 10 at 5, 12 sold at the reference price 6, 2 received at 8 cover the 2 owed (an expense of
// 4.00), 10 received at 8, 10 sold (80.00), then the first sale cancelled: 12 in stock worth
// 66.00 (10 at 5 + 2 at 8), the batches 66.00, the 4.00 row gone, no empty batch with a value.
TEST_P(FifoBatches, CancellingTheOwingSaleAfterItsCoverWasDrawnOnLeavesEveryPieceAtItsValue) {
  books(true);
  receive("2023-05-05", 10, 5);
  const QString first = sell("2023-05-06", 12);
  const QString cover = receive("2023-05-07", 2, 8);
  EXPECT_NEAR(moneyRows(cover, "1"), -4, 1e-8);
  expectBook(0, 0);
  receive("2023-05-08", 10, 8);
  const QString later = sell("2023-05-09", 10);
  EXPECT_NEAR(saleCost(later), 80, 1e-8);
  EXPECT_TRUE(cancelConfirmed(docs::kind("XS"), first));
  expectBook(12, 66);
  EXPECT_NEAR(openQty(), 12, 1e-8);
  EXPECT_NEAR(openValue(), 66, 1e-8);
  EXPECT_EQ(count("select count(*) from jxc_yyfy where gl_djh=?", {cover}), 0);
  EXPECT_EQ(count("select count(*) from jxc_goodslist where gl_djh=? and gl_sl=0", {cover}), 0);
  EXPECT_EQ(count("select count(*) from jxc_cklist where gl_flag in ('bq','bc')"), 0);
  EXPECT_EQ(emptyBatchesWithValue(), 0);
}

// The covering receipt's cancel makes the pieces it covered owed again at what they were
// booked at and takes its correction away: asked with negative stock allowed, refused
// without.
TEST_P(FifoBatches, CancellingTheCoveringReceiptAsksAndOwesThePiecesAgain) {
  books(true);
  receive("2023-05-05", 10, 5);
  sell("2023-05-06", 12);
  const QString covering = receive("2023-05-07", 10, 8);
  expectBook(8, 64);
  EXPECT_NEAR(moneyRows(covering, "1"), -4, 1e-8);

  setSetting(QStringLiteral("cs_kc"), 0);
  const docs::Prepared refused = docs::prepareCancel(docs::kind("CJ"), covering);
  EXPECT_TRUE(refused.refused());
  EXPECT_TRUE(refused.refusal.contains(QStringLiteral("不能取消审核"))) << refused.refusal.toStdString();
  expectBook(8, 64);

  setSetting(QStringLiteral("cs_kc"), 1);
  QStringList asked;
  EXPECT_TRUE(cancelAnsweringYes("CJ", covering, &asked));
  EXPECT_TRUE(asked.filter(QStringLiteral("取消审核将会出现负库存，是否继续？")).size() == 1) << asked.join("|").toStdString();
  expectBook(-2, -12);
  EXPECT_EQ(count("select count(*) from jxc_cklist where gl_flag in ('bq','bc')"), 0);
  EXPECT_EQ(count("select count(*) from jxc_yyfy where gl_djh=?", {covering}), 0);
  // Covered again by the next batch, at its value.
  receive("2023-05-09", 10, 0.5);
  expectBook(8, 4);
}

// A stocktake that counts an emptied batch of an older day covers on its own day: 10 received at
// 5 on 04-28, 12 sold on 05-06 (2 owed at 6), the batch counted 10 at 0.50 on 05-08 (+11.00,
// its income row on 05-08 too).  Settled at 05-03 and the stocktake cancelled, the 2 are owed
// again at 12.00.  Books written before the correction took its document's day (dated on the
// batch's 04-28, folded into the settled books) refuse the stocktake's cancel.
TEST_P(FifoBatches, AStocktakeCoversOnItsOwnDay) {
  const QString take = stocktakeOverAnEmptiedBatch();
  {
    Transaction tx(books::conn());
    inventory::settlement::settle(QStringLiteral("2023-05-03"), platform::clock::todayText());
    tx.commit();
  }
  EXPECT_TRUE(cancelAnsweringYes("PD", take));
  expectBook(-2, -12);
}

TEST_P(FifoBatches, ACorrectionFoldedIntoSettledBooksRefusesItsCoveringDocumentsCancel) {
  const QString take = stocktakeOverAnEmptiedBatch();
  books::exec("update jxc_cklist set gl_kdrq='2023-04-28' where gl_flag='bc'");
  books::exec("update jxc_goodslist set gl_kdrq='2023-04-28 00:00:00' where gl_djh=? and gl_sl=0", {take});
  {
    Transaction tx(books::conn());
    inventory::settlement::settle(QStringLiteral("2023-05-03"), platform::clock::todayText());
    tx.commit();
  }
  // (The books themselves no longer hold: the rows were re-dated behind the walk's back.)
  const QString before = booksSnapshot();
  const docs::Prepared undo = docs::prepareCancel(docs::kind("PD"), take);
  const docs::ActionResult r = docs::runCancel(docs::kind("PD"), take, {.accepted = undo.questions});
  EXPECT_EQ(r.status, docs::ActionResult::Status::Refused);
  EXPECT_EQ(r.message.toStdString(), "该日期已结算（结算日期：2023-05-03），不能取消审核！");
  EXPECT_TRUE(booksSnapshot() == before) << "the refused cancel moved something";
}

// 12 sold over 10, settled, 10 received at 8: the book's 8 are worth 64.00, the batches' 8 too;
// 8 sold: 0 pieces worth 0.00 and no batch open.  The summary's 出库批次表 counts the sale's
// pieces, not its covers.
TEST_P(FifoBatches, PiecesOwedStayOwedAcrossASettlement) {
  books(true);
  receive("2023-05-05", 10, 5);
  sell("2023-05-06", 12);
  {
    Transaction tx(books::conn());
    inventory::settlement::settle(QStringLiteral("2023-05-06"), platform::clock::todayText());
    tx.commit();
  }
  expectBook(-2, -12);
  EXPECT_EQ(count("select count(*) from jxc_cklist where g_sn=? and rkid=0 and gl_djh2 is null", {kOwed}), 1);
  receive("2023-05-07", 10, 8);
  EXPECT_NEAR(openQty(), 8, 1e-8);
  EXPECT_NEAR(openValue(), 64, 1e-8);
  expectBook(8, 64);
  sell("2023-05-08", 8);
  expectBook(0, 0);
  EXPECT_EQ(count("select count(*) from jxc_rklist where g_sn=? and gl_sysl>0", {kOwed}), 0);
  const double pieces = num("select coalesce(sum(gl_sl),0) from jxc_cklist where gl_kdrq<=? and gl_flag not in ('bq','bc')",
                            {QStringLiteral("2023-05-07 23:59:00")});
  for (const inventory::settlement::SummaryRow& row :
       inventory::settlement::summaryRows(QStringLiteral("2023-05-07")))
    if (row.item == QStringLiteral("出库批次表")) { EXPECT_NEAR(row.quantity, pieces, 1e-8); }
}

// An owed piece partly given back before the settlement stays with its give-back: 2 sold from
// nothing (owed at 6), 1 of them returned (its own batch covers 1 of the 2), 10 received at 8
// cover the other; settled while that batch is open, the sale's piece still states that 1 of
// its 2 came back (the baseline's own goods are no FIFO books: only this goods is judged).
TEST_P(FifoBatches, AnOwedPieceKeepsItsGiveBackAcrossASettlement) {
  books(true);
  const QString sale = sell("2023-05-05", 2);
  DocHeader h;
  h.date = QStringLiteral("2023-05-05");
  DocLine back{kOwed, 1, 20};
  back.layerDoc = sale;
  back.link = count("select idck from jxc_lsxssp where gl_djh=?", {sale});
  expectPosted(checkSalesReturn(storeSalesReturn(h, {back})));
  receive("2023-05-06", 10, 8);
  expectBook(9, 72);
  {
    Transaction tx(books::conn());
    inventory::settlement::settle(QStringLiteral("2023-05-06"), platform::clock::todayText());
    tx.commit();
  }
  const QStringList v = booksViolations().filter(sale);
  EXPECT_TRUE(v.isEmpty()) << v.join("\n").toStdString();
  expectBook(9, 72);
  sell("2023-05-07", 9);
  expectBook(0, 0);
}

// A batch dated before the piece it covers (a cancel gave pieces back to it): 2 received at 5
// on the 5th and sold on the 6th, 1 sold on the 7th (owed at 6), the first sale cancelled, so
// the receipt's batch covers the 1 owed (its income 1.00), and its last piece is sold on the
// 8th.  Settled on the 5th, the cover stays with the later sale's piece, which owes nothing:
// 0 pieces worth 0.00.  The later sale's cancel
// would take back the 1.00 the settlement carried in the receipt's books: refused, nothing
// moves.
TEST_P(FifoBatches, ACoverDatedBeforeItsPieceStaysAcrossASettlement) {
  books(true);
  const QString receipt = receive("2023-05-05", 2, 5);
  const QString first = sell("2023-05-06", 2);
  const QString later = sell("2023-05-07", 1);
  expectBook(-1, -6);
  EXPECT_TRUE(cancelConfirmed(docs::kind("XS"), first));
  expectBook(1, 5);
  const QString lastOfDay = sell("2023-05-08", 1);
  expectBook(0, 0);
  {
    Transaction tx(books::conn());
    inventory::settlement::settle(QStringLiteral("2023-05-05"), platform::clock::todayText());
    tx.commit();
  }
  EXPECT_NEAR(openQty(), 0, 1e-8);
  expectBook(0, 0);
  const QString before = booksSnapshot();
  const docs::Prepared p = docs::prepareCancel(docs::kind("XS"), later);
  const docs::ActionResult r = docs::runCancel(docs::kind("XS"), later, {.accepted = p.questions});
  EXPECT_EQ(r.status, docs::ActionResult::Status::Refused);
  EXPECT_EQ(r.message.toStdString(), "该单据的负库存已由单据【" + receipt.toStdString() +
                                         "】补足，其差额已结算（结算日期：2023-05-05），不能取消审核！");
  EXPECT_TRUE(booksSnapshot() == before) << "the refused cancel moved something";
  expectBook(0, 0);
  // 1 more sold from nothing on the 9th (owed at 6); the sale of the 8th cancelled gives the
  // settled batch its piece back, which covers the 1 owed (income 1.00 anew, the carried 1.00
  // staying carried): 0 pieces worth 0.00.
  sell("2023-05-09", 1);
  expectBook(-1, -6);
  EXPECT_TRUE(cancelConfirmed(docs::kind("XS"), lastOfDay));
  expectBook(0, 0);
  EXPECT_NEAR(moneyRows(receipt, "2"), 1, 1e-8);
}

// Every kind that owes against every kind that makes a batch: 10 at 5 in the main warehouse,
// 12 taken by the owing document (2 owed), 10 brought in by the covering one: the covering
// batch covers the 2 at its own value, the books hold, and the owing document's cancel gives
// the 2 back to the covering batch and takes every correction with it.
TEST_P(FifoBatches, EveryOwingKindIsCoveredByEveryBatchMakingKind) {
  books(true);
  // Each pair takes a goods of its own (reference purchase price 6).
  struct Kind {
    const char* name;
    const char* prefix;
    std::function<QString(const QString& goods)> store;
  };
  const auto trading = [](QString (*store)(const DocHeader&, const std::vector<DocLine>&), const char* date,
                          double qty, double price) {
    return [=](const QString& g) {
      DocHeader h;
      h.date = QString::fromLatin1(date);
      return store(h, {{g, qty, price}});
    };
  };
  const std::vector<Kind> owing = {
      {"sale", "XS", trading(storeSale, "2023-05-06", 12, 20)},
      {"purchase return", "CT", trading(storePurchaseReturn, "2023-05-06", 12, 5)},
      {"transfer", "DB", [](const QString& g) { return checkfix::storeTransfer("2023-05-06", kMain, kSecond, {{g, 12, 5}}); }},
      {"loss", "BS", [](const QString& g) { return checkfix::storeLoss("2023-05-06", kMain, {{g, 12, 5}}); }},
      {"department issue", "LY", [](const QString& g) { return checkfix::storeDeptIssue("2023-05-06", kMain, {{g, 12, 5}}); }},
      {"production return", "ST",
       [](const QString& g) { return checkfix::storeProductionReturn("2023-05-06", kMain, {{g, 12, 5}}); }},
  };
  const auto post = [](const char* prefix, const QString& number) {
    const docs::Prepared p = docs::prepareCheck(docs::kind(prefix), number);
    expectPosted(docs::runCheck(docs::kind(prefix), number, {.accepted = p.questions}));
  };
  const std::vector<Kind> covering = {
      {"receipt", "CJ", trading(storePurchaseReceipt, "2023-05-07", 10, 0.5)},
      {"overflow", "BY", [](const QString& g) { return checkfix::storeOverflow("2023-05-07", kMain, {{g, 10, 0.5}}); }},
      {"production receipt", "SC",
       [](const QString& g) { return checkfix::storeProductionReceipt("2023-05-07", kMain, {{g, 10, 0.5}}); }},
      {"sales return", "XT", trading(storeSalesReturn, "2023-05-07", 10, 20)},
      {"transfer in", "DB",
       [&](const QString& g) {
         DocHeader h;
         // Received there before the owing transfer's pieces came in, so that the covering
         // transfer takes these.
         h.date = QStringLiteral("2023-05-04");
         h.warehouse = kSecond;
         post("CJ", storePurchaseReceipt(h, {{g, 30, 0.5}}));
         return checkfix::storeTransfer("2023-05-07", kSecond, kMain, {{g, 10, 0.5}});
       }},
  };
  const auto stockOf = [](const QString& g, const char* column) {
    return num(QStringLiteral("select coalesce(sum(%1),0) from jxc_kcsp where g_sn=? and ck_sn=?").arg(QLatin1String(column)),
               {g, kMain});
  };
  const auto open = [](const QString& g, const char* what) {
    return num(QStringLiteral("select coalesce(sum(%1),0) from jxc_rklist where g_sn=? and ck_sn=? and gl_sysl>0")
                   .arg(QLatin1String(what)),
               {g, kMain});
  };
  // The book holds `qty` (below 0: owed, no batch open), and the books check passes.
  const auto expectSound = [&](const QString& g, double qty) {
    EXPECT_NEAR(stockOf(g, "kc_zsl"), qty, 1e-8);
    EXPECT_NEAR(open(g, "gl_sysl"), std::max(qty, 0.0), 1e-8);
    if (qty >= 0) { EXPECT_NEAR(stockOf(g, "kc_zcb"), open(g, "gl_zje-coalesce(gl_ckzcb,0)"), 1e-8); }
    const QStringList v = booksViolations().filter(g);
    EXPECT_TRUE(v.isEmpty()) << v.join("\n").toStdString();
  };
  int next = 0;
  for (const Kind& o : owing)
    for (const Kind& c : covering) {
      SCOPED_TRACE(std::string(o.name) + " covered by " + c.name);
      const QString g = QString::number(31000000 + ++next);
      addGoods(g, QStringLiteral("垫片") + QString::number(next), 6);
      DocHeader h;
      h.date = QStringLiteral("2023-05-05");
      post("CJ", storePurchaseReceipt(h, {{g, 10, 5}}));
      const QString owes = o.store(g);
      post(o.prefix, owes);
      EXPECT_NEAR(stockOf(g, "kc_zsl"), -2, 1e-8);
      const QString covers = c.store(g);
      post(c.prefix, covers);
      EXPECT_NEAR(num("select coalesce(sum(gl_sl),0) from jxc_cklist where gl_flag='bq' and gl_djh=?", {owes}), 2, 1e-8);
      expectSound(g, 8);
      // The covering document's cancel asks (the stock goes below zero) and owes the 2 again at
      // what they were booked at; checked again, it covers them again.
      const docs::Prepared back = docs::prepareCancel(docs::kind(c.prefix), covers);
      ASSERT_FALSE(back.refused()) << back.refusal.toStdString();
      EXPECT_EQ(back.questions.filter(QStringLiteral("取消审核将会出现负库存，是否继续？")).size(), 1)
          << back.questions.join("|").toStdString();
      EXPECT_TRUE(docs::runCancel(docs::kind(c.prefix), covers, {.accepted = back.questions}).cancelled());
      expectSound(g, -2);
      EXPECT_EQ(count("select count(*) from jxc_cklist where gl_flag in ('bq','bc') and g_sn=?", {g}), 0);
      post(c.prefix, covers);
      expectSound(g, 8);
      const docs::Prepared p = docs::prepareCancel(docs::kind(o.prefix), owes);
      ASSERT_FALSE(p.refused()) << p.refusal.toStdString();
      EXPECT_TRUE(docs::runCancel(docs::kind(o.prefix), owes, {.accepted = p.questions}).cancelled());
      expectSound(g, 20);
      EXPECT_EQ(count("select count(*) from jxc_cklist where gl_flag in ('bq','bc') and g_sn=?", {g}), 0);
      EXPECT_EQ(count("select count(*) from jxc_goodslist where gl_djh=? and gl_sl=0 and g_sn=?", {covers, g}), 0);
      EXPECT_EQ(count("select count(*) from jxc_rklist where g_sn=? and gl_sysl<=0 and "
                      "abs(gl_zje-coalesce(gl_ckzcb,0))>0.000001",
                      {g}),
                0);
    }
}

// Every kind whose check makes a batch, its batch covering 2 pieces a sale owes: its cancel
// would owe them again, the stock below zero.  Without negative stock it is refused, naming
// the goods by name, and nothing moves; with it the cancel asks: answered No nothing moves,
// answered Yes the sale owes its 2 again and the book stands at -2.
TEST_P(FifoBatches, EveryBatchMakingKindsCancelAsksBeforeOwingCoveredPiecesAgain) {
  books(true);
  const auto post = [](const char* prefix, const QString& number) {
    const docs::Prepared p = docs::prepareCheck(docs::kind(prefix), number);
    expectPosted(docs::runCheck(docs::kind(prefix), number, {.accepted = p.questions}));
  };
  const auto stockOf = [](const QString& g) {
    return num("select coalesce(sum(kc_zsl),0) from jxc_kcsp where g_sn=? and ck_sn=?", {g, kMain});
  };
  // What the document still owes of the goods: its pieces of no batch less their covers.
  const auto owedBy = [](const QString& number, const QString& g) {
    return num("select coalesce(sum(gl_sl),0) from jxc_cklist where gl_djh=? and g_sn=? and rkid=0 and gl_djh2 is "
               "null and gl_flag not in ('bq','bc')",
               {number, g}) -
           num("select coalesce(sum(gl_sl),0) from jxc_cklist where gl_djh=? and g_sn=? and gl_flag='bq'", {number, g});
  };
  // Sold on the 6th: what the main warehouse holds and 2 more.
  const auto sellBeyond = [&](const QString& g) {
    DocHeader h;
    h.date = QStringLiteral("2023-05-06");
    const QString n = storeSale(h, {{g, stockOf(g) + 2, 20}});
    post("XS", n);
    return n;
  };
  // Each case: after 10 at 5 received on the 5th, the sale (answered by `sale`) and the
  // document whose batch covers its 2 pieces, both checked; the covering document's number.
  struct Case {
    const char* name;
    const char* prefix;
    std::function<QString(const QString& g, const QString& material, QString* sale)> cover;
  };
  const QString day = QStringLiteral("2023-05-07");
  const auto trading = [&](QString (*store)(const DocHeader&, const std::vector<DocLine>&), const char* prefix,
                           double price) {
    return [=, &sellBeyond, &post](const QString& g, const QString&, QString* sale) {
      *sale = sellBeyond(g);
      DocHeader h;
      h.date = day;
      const QString n = store(h, {{g, 10, price}});
      post(prefix, n);
      return n;
    };
  };
  const auto stockDoc = [&](QString (*store)(const QString&, const QString&, const std::vector<checkfix::Line>&),
                            const char* prefix) {
    return [=, &sellBeyond, &post](const QString& g, const QString&, QString* sale) {
      *sale = sellBeyond(g);
      const QString n = store(day, kMain, {{g, 10, 0.5}});
      post(prefix, n);
      return n;
    };
  };
  const std::vector<Case> cases = {
      {"purchase receipt", "CJ", trading(storePurchaseReceipt, "CJ", 0.5)},
      {"sales return", "XT", trading(storeSalesReturn, "XT", 20)},
      {"overflow", "BY", stockDoc(checkfix::storeOverflow, "BY")},
      {"production receipt", "SC", stockDoc(checkfix::storeProductionReceipt, "SC")},
      {"transfer in", "DB",
       [&](const QString& g, const QString&, QString* sale) {
         DocHeader h;
         h.date = QStringLiteral("2023-05-04");
         h.warehouse = kSecond;
         post("CJ", storePurchaseReceipt(h, {{g, 30, 0.5}}));
         *sale = sellBeyond(g);
         const QString n = checkfix::storeTransfer(day, kSecond, kMain, {{g, 10, 0.5}});
         post("DB", n);
         return n;
       }},
      {"department return", "LT",
       [&](const QString& g, const QString&, QString* sale) {
         const QString issue = checkfix::storeDeptIssue(QStringLiteral("2023-05-05"), kMain, {{g, 4, 5}});
         post("LY", issue);
         *sale = sellBeyond(g);
         checkfix::Line back{g, 4, 5};
         back.link = checkfix::lineId(QStringLiteral("jxc_bmlysp"), issue, g);
         const QString n = checkfix::storeDeptReturn(day, kMain, issue, {back});
         post("LT", n);
         return n;
       }},
      {"stocktake", "PD",
       [&](const QString& g, const QString&, QString* sale) {
         *sale = sellBeyond(g);
         // No batch of the goods is open: the line counts 10 pieces of the spent one received.
         const QString n = checkfix::storeStocktake(day, kMain, {});
         books::exec("insert into jxc_kcpdsp (gl_djh,g_sn,pd_sl,pd_dj,pd_zje,kc_sl,kc_zsl,idck,gl_djh2,pd_rkrq,a_name) "
                     "select ?,g_sn,10,0.5,5,0,0,id2,gl_djh,gl_kdrq,? from jxc_rklist where g_sn=? and ck_sn=? and "
                     "gl_flag='cj' order by id limit 1",
                     {n, books::operatorName(), g, kMain});
         post("PD", n);
         return n;
       }},
      {"processing order", "JG",
       [&](const QString& g, const QString& material, QString* sale) {
         *sale = sellBeyond(g);
         const QString n = checkfix::storeProcessingOrder(day, kMain, {{g, 10, 2}}, {{material, 10, 1, g}});
         post("JG", n);
         return n;
       }},
      {"outsourcing receipt", "WS",
       [&](const QString& g, const QString& material, QString* sale) {
         *sale = sellBeyond(g);
         const QString order = checkfix::storeOutsourcingOrder(day, kMain, {g, 10, 2}, {{material, 10, 1}});
         post("WF", order);
         const QString n = checkfix::storeOutsourcingReceipt(day, order, 10, 0);
         post("WS", n);
         return n;
       }},
      {"outsourcing order's returned materials", "WF",
       [&](const QString& g, const QString& material, QString* sale) {
         // The goods is the order's material: the order owes 4 more, and the 4 that come back
         // cover the sale's 2 first.
         *sale = sellBeyond(g);
         const QString order = checkfix::storeOutsourcingOrder(day, kMain, {material, 4, 2}, {{g, 4, 5}});
         post("WF", order);
         const qlonglong row = count("select id2 from jxc_wfjgd where gl_djh=? and g_sn=?", {order, material});
         const docs::Prepared p = prepareMaterialReturn(order, material, row);
         expectPosted(returnUnreceivedMaterials(order, material, row, {.accepted = p.questions}));
         return order;
       }},
  };
  int next = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    setSetting(QStringLiteral("cs_kc"), 1);
    ++next;
    const QString g = QString::number(33000000 + next), material = QString::number(33100000 + next);
    const QString name = QStringLiteral("托盘") + QString::number(next);
    addGoods(g, name, 6);
    addGoods(material, QStringLiteral("钢材") + QString::number(next), 1);
    DocHeader h;
    h.date = QStringLiteral("2023-05-05");
    post("CJ", storePurchaseReceipt(h, {{g, 10, 5}, {material, 20, 1}}));
    QString sale;
    const QString covers = c.cover(g, material, &sale);
    ASSERT_FALSE(HasFailure());
    ASSERT_NEAR(owedBy(sale, g), 0, 1e-8) << "the batch did not cover the sale's pieces";
    const docs::DocumentKind& kind = docs::kind(c.prefix);
    const QString head = QStringLiteral("该单据的商品【") + name + QStringLiteral("】入库批次补足了负库存，\r\n\r\n“") + name;

    setSetting(QStringLiteral("cs_kc"), 0);
    checkfix::Snapshot before = checkfix::snapshotAll();
    const QString refusal = head + QStringLiteral("”：不能取消审核！");
    const docs::Prepared refused = docs::prepareCancel(kind, covers);
    EXPECT_EQ(refused.refusal.toStdString(), refusal.toStdString());
    const docs::ActionResult r = docs::runCancel(kind, covers, {.accepted = refused.questions});
    EXPECT_EQ(r.status, docs::ActionResult::Status::Refused);
    EXPECT_EQ(r.message.toStdString(), refusal.toStdString());
    EXPECT_EQ(checkfix::describeDifferences(before, checkfix::snapshotAll()).toStdString(), "");

    setSetting(QStringLiteral("cs_kc"), 1);
    before = checkfix::snapshotAll();
    const QString question = head + QStringLiteral("”：取消审核将会出现负库存，是否继续？");
    const docs::Prepared asked = docs::prepareCancel(kind, covers);
    ASSERT_FALSE(asked.refused()) << asked.refusal.toStdString();
    EXPECT_EQ(asked.questions.count(question), 1) << asked.questions.join("|").toStdString();
    QStringList no = asked.questions;
    no.removeAll(question);
    EXPECT_FALSE(docs::runCancel(kind, covers, {.accepted = no}).cancelled());
    EXPECT_EQ(checkfix::describeDifferences(before, checkfix::snapshotAll()).toStdString(), "");
    EXPECT_TRUE(docs::runCancel(kind, covers, {.accepted = asked.questions}).cancelled());
    EXPECT_NEAR(owedBy(sale, g), 2, 1e-8);
    EXPECT_NEAR(stockOf(g), -2, 1e-8);
    const QStringList v = booksViolations().filter(g);
    EXPECT_TRUE(v.isEmpty()) << v.join("\n").toStdString();
  }
}

// A settled month's stock summary (its jxc_kcjs row) counts the correction that an overflow's or
// a transfer's batch books when it covers pieces owed, as it counts the document's other rows:
// 10 at 5, 12 sold (2 owed at 6), 10 brought in at 0.50: the month holds 10 worth 5.00 + 11.00.
// The covering document's cancel takes all of it back (0.00); checked again and the owing sale
// cancelled, the correction goes with the sale (5.00), and the cover's cancel leaves 0.00.
TEST_P(FifoBatches, AMonthsSummaryCountsACoversCorrection) {
  books(true);
  const auto post = [](const char* prefix, const QString& number) {
    const docs::Prepared p = docs::prepareCheck(docs::kind(prefix), number);
    expectPosted(docs::runCheck(docs::kind(prefix), number, {.accepted = p.questions}));
  };
  const auto month = [](const char* column) {
    return num(QStringLiteral("select %1 from jxc_kcjs where js_rq='2023-05' and ck_sn=?").arg(QLatin1String(column)),
               {kMain});
  };
  struct Case {
    const char* name;
    const char* prefix;
    std::function<QString(const QString& g)> store;
  };
  const std::vector<Case> cases = {
      {"overflow", "BY", [](const QString& g) { return checkfix::storeOverflow("2023-05-07", kMain, {{g, 10, 0.5}}); }},
      {"transfer in", "DB",
       [](const QString& g) { return checkfix::storeTransfer("2023-05-07", kSecond, kMain, {{g, 10, 0.5}}); }},
  };
  int next = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const QString g = QString::number(35000000 + ++next);
    addGoods(g, QStringLiteral("垫块") + QString::number(next), 6);
    DocHeader there;
    there.date = QStringLiteral("2023-05-04");
    there.warehouse = kSecond;
    post("CJ", storePurchaseReceipt(there, {{g, 10, 0.5}}));
    DocHeader h;
    h.date = QStringLiteral("2023-05-05");
    post("CJ", storePurchaseReceipt(h, {{g, 10, 5}}));
    h.date = QStringLiteral("2023-05-06");
    const QString sale = storeSale(h, {{g, 12, 20}});
    post("XS", sale);
    books::exec("delete from jxc_kcjs");
    for (const QString& w : {kMain, kSecond})
      books::exec("insert into jxc_kcjs (js_rq,ck_sn,js_sl,js_zje) values ('2023-05',?,0,0)", {w});
    const QString covers = c.store(g);
    post(c.prefix, covers);
    EXPECT_NEAR(month("js_sl"), 10, 1e-8);
    EXPECT_NEAR(month("js_zje"), 16, 1e-8);
    EXPECT_TRUE(cancelAnsweringYes(c.prefix, covers));
    EXPECT_NEAR(month("js_sl"), 0, 1e-8);
    EXPECT_NEAR(month("js_zje"), 0, 1e-8);
    post(c.prefix, covers);
    EXPECT_NEAR(month("js_zje"), 16, 1e-8);
    EXPECT_TRUE(cancelAnsweringYes("XS", sale));
    EXPECT_NEAR(month("js_zje"), 5, 1e-8);
    EXPECT_TRUE(cancelAnsweringYes(c.prefix, covers));
    EXPECT_NEAR(month("js_sl"), 0, 1e-8);
    EXPECT_NEAR(month("js_zje"), 0, 1e-8);
  }
}

// An outsourcing order's materials come back dated with the order, so a return and the
// correction its batch books when it covers pieces owed stand in the order's month; the
// order's cancel takes each of them off that month.  10 at 5 received, 4 issued to the order,
// 8 sold (2 owed at 6): the return brings 4 back worth 20.00 and its batch covers the 2 owed
// at 10.00, correcting them by +2.00; the cancel leaves the month as the order's issue alone
// would, given back.
TEST_P(FifoBatches, AnOutsourcingOrdersCancelTakesItsReturnOffItsMonth) {
  books(true);
  const auto post = [](const char* prefix, const QString& number) {
    const docs::Prepared p = docs::prepareCheck(docs::kind(prefix), number);
    expectPosted(docs::runCheck(docs::kind(prefix), number, {.accepted = p.questions}));
  };
  const auto month = [](const char* ym, const char* column) {
    return num(QStringLiteral("select coalesce(sum(%1),0) from jxc_kcjs where js_rq=? and ck_sn=?").arg(QLatin1String(column)),
               {QString::fromLatin1(ym), kMain});
  };
  const QString product = QStringLiteral("35100001");
  addGoods(product, QStringLiteral("托架"), 2);
  receive("2023-05-05", 10, 5);
  const QString order = checkfix::storeOutsourcingOrder(QStringLiteral("2023-05-06"), kMain, {product, 4, 2}, {{kOwed, 4, 5}});
  post("WF", order);
  sell("2023-05-08", 8);
  books::exec("delete from jxc_kcjs");
  for (const char* ym : {"2023-05", "2023-06"})
    books::exec("insert into jxc_kcjs (js_rq,ck_sn,js_sl,js_zje) values (?,?,0,0)", {QString::fromLatin1(ym), kMain});

  const qlonglong row = text("select id2 from jxc_wfjgd where gl_djh=? and g_sn=?", {order, product}).toLongLong();
  const docs::Prepared p = prepareMaterialReturn(order, product, row);
  expectPosted(returnUnreceivedMaterials(order, product, row, {.accepted = p.questions}));
  EXPECT_EQ(count("select count(*) from jxc_goodslist where gl_djh=? and gl_flag='wp' and gl_sl=0 and gl_kdrq<>?",
                  {order, QStringLiteral("2023-05-06")}),
            0);
  EXPECT_NEAR(num("select coalesce(sum(gl_zje),0) from jxc_goodslist where gl_djh=? and gl_flag='wp' and gl_sl=0", {order}),
              2, 1e-8);
  EXPECT_NEAR(month("2023-05", "js_sl"), 4, 1e-8);
  EXPECT_NEAR(month("2023-05", "js_zje"), 22, 1e-8);

  EXPECT_TRUE(cancelAnsweringYes("WF", order));
  EXPECT_NEAR(month("2023-05", "js_sl"), 4, 1e-8);
  EXPECT_NEAR(month("2023-05", "js_zje"), 20, 1e-8);
  EXPECT_NEAR(month("2023-06", "js_sl"), 0, 1e-8);
  EXPECT_NEAR(month("2023-06", "js_zje"), 0, 1e-8);
  const QStringList v = booksViolations().filter(kOwed);
  EXPECT_TRUE(v.isEmpty()) << v.join("\n").toStdString();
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
