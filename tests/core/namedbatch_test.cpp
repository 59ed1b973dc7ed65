// Under FIFO a line that names a batch of its own warehouse takes that batch first, up to what
// it holds, and the rest from the warehouse's open batches oldest first; a production return
// takes its named production batch, then the warehouse's production batches, then any other.
// A named batch lying in another warehouse refuses the check; a name that finds no batch of
// the line's goods is passed on.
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

class NamedBatches : public FixedClockTest<BooksTest> {
 protected:
  NamedBatches() : FixedClockTest(QDateTime(QDate(2023, 5, 12), QTime(9, 0))) {}
  void SetUp() override {
    FixedClockTest::SetUp();
    if (IsSkipped()) return;
    makeBaseline(1);
    setSetting(QStringLiteral("cs_kc"), 0);
  }
  static QString receive(const QString& goods, const QString& date, double qty, double price,
                         const QString& warehouse = kMain) {
    DocHeader h;
    h.date = date;
    h.warehouse = warehouse;
    const QString n = storePurchaseReceipt(h, {{goods, qty, price}});
    expectPosted(checkPurchaseReceipt(n));
    return n;
  }
  static qlonglong linkOf(const QString& batch) { return count("select id2 from jxc_rklist where gl_djh=?", {batch}); }
  // What the document's pieces took from the batch: quantity and value.
  static std::pair<double, double> takenFrom(const QString& number, const QString& batch) {
    return {num("select coalesce(sum(gl_sl),0) from jxc_cklist where gl_djh=? and gl_djh2=?", {number, batch}),
            num("select coalesce(sum(gl_zcb),0) from jxc_cklist where gl_djh=? and gl_djh2=?", {number, batch})};
  }
  static docs::ActionResult checkAccepting(const char* kind, const QString& number) {
    const docs::Prepared p = docs::prepareCheck(docs::kind(kind), number);
    return docs::runCheck(docs::kind(kind), number, {.accepted = p.questions});
  }

  // Every kind whose line may name a batch, storing one line of `qty` of the goods that names
  // the batch (number, link) from the warehouse.
  struct Kind {
    const char* name;
    const char* kind;
    std::function<QString(const QString& goods, const QString& warehouse, double qty, const QString& batch,
                          qlonglong link)>
        store;
  };
  static std::vector<Kind> namingKinds() {
    const auto trading = [](QString (*store)(const DocHeader&, const std::vector<DocLine>&)) {
      return [store](const QString& goods, const QString& w, double qty, const QString& batch, qlonglong link) {
        DocHeader h;
        h.date = kDay;
        h.warehouse = w;
        DocLine l{goods, qty, 20};
        l.layerDoc = batch;
        l.link = link;
        return store(h, {l});
      };
    };
    return {
        {"sale", "XS", trading(storeSale)},
        {"purchase return", "CT", trading(storePurchaseReturn)},
        {"department issue", "LY",
         [](const QString& g, const QString& w, double qty, const QString& batch, qlonglong link) {
           return checkfix::storeDeptIssue(kDay, w, {{g, qty, 5, batch, link}});
         }},
        {"loss", "BS",
         [](const QString& g, const QString& w, double qty, const QString& batch, qlonglong link) {
           return checkfix::storeLoss(kDay, w, {{g, qty, 5, batch, link}});
         }},
        {"transfer", "DB",
         [](const QString& g, const QString& w, double qty, const QString& batch, qlonglong link) {
           return checkfix::storeTransfer(kDay, w, w == kMain ? kSecond : kMain, {{g, qty, 5, batch, link}});
         }},
    };
  }
};

// Over 10 @5 and 10 @8, a line of 12 naming the @8 batch takes its 10 and 2 of the @5 batch:
// 80 + 10 = 90.  Each kind on goods of its own.
TEST_P(NamedBatches, ANamedBatchHoldingLessTakesTheRestOldestFirst) {
  int code = 30000100;
  for (const Kind& k : namingKinds()) {
    SCOPED_TRACE(k.name);
    const QString goods = QString::number(++code);
    addGoods(goods, QStringLiteral("垫片"), 6);
    const QString older = receive(goods, "2023-05-05", 10, 5);
    const QString named = receive(goods, "2023-05-06", 10, 8);
    const QString n = k.store(goods, kMain, 12, named, linkOf(named));
    expectPosted(checkAccepting(k.kind, n));
    const auto [namedQty, namedValue] = takenFrom(n, named);
    const auto [olderQty, olderValue] = takenFrom(n, older);
    EXPECT_NEAR(namedQty, 10, 1e-8);
    EXPECT_NEAR(namedValue, 80, 1e-8);
    EXPECT_NEAR(olderQty, 2, 1e-8);
    EXPECT_NEAR(olderValue, 10, 1e-8);
    EXPECT_NEAR(num("select coalesce(sum(gl_sysl),0) from jxc_rklist where g_sn=? and ck_sn=?", {goods, kMain}), 8, 1e-8);
    EXPECT_NEAR(num("select kc_zcb from jxc_kcsp where g_sn=? and ck_sn=?", {goods, kMain}), 40, 1e-8);
    const QStringList v = booksViolations().filter(goods);
    EXPECT_TRUE(v.isEmpty()) << v.join("\n").toStdString();
  }
}

// A line naming a batch that is no batch of its goods (another goods' receipt) takes the
// oldest batches as a line naming none.
TEST_P(NamedBatches, ANameThatFindsNoBatchOfTheGoodsIsPassedOn) {
  int code = 30000200;
  for (const Kind& k : namingKinds()) {
    SCOPED_TRACE(k.name);
    const QString goods = QString::number(++code);
    addGoods(goods, QStringLiteral("垫片"), 6);
    const QString older = receive(goods, "2023-05-05", 10, 5);
    receive(goods, "2023-05-06", 10, 8);
    const QString other = QString::number(++code + 50);
    addGoods(other, QStringLiteral("螺母"), 6);
    const QString foreign = receive(other, "2023-05-06", 10, 9);
    const QString n = k.store(goods, kMain, 4, foreign, linkOf(foreign));
    expectPosted(checkAccepting(k.kind, n));
    EXPECT_NEAR(takenFrom(n, older).first, 4, 1e-8);
    EXPECT_NEAR(takenFrom(n, older).second, 20, 1e-8);
  }
}

// A production return naming a production batch of another warehouse is refused with the
// line's goods and the batch, and nothing moves; naming one of its own warehouse that holds
// less, it takes that batch, then the warehouse's other production batches, then the others
// oldest first.
TEST_P(NamedBatches, AProductionReturnTakesItsNamedBatchOnlyInItsWarehouse) {
  const QString goods = QStringLiteral("30000300");
  addGoods(goods, QStringLiteral("成品"), 6);
  const auto produce = [&](const QString& date, double qty, double price, const QString& warehouse) {
    const QString n = checkfix::storeProductionReceipt(date, warehouse, {{goods, qty, price}});
    expectPosted(checkAccepting("SC", n));
    return n;
  };
  const QString bought = receive(goods, "2023-05-01", 10, 3);
  const QString elsewhere = produce("2023-05-02", 10, 4, kSecond);
  const QString oldest = produce("2023-05-03", 2, 5, kMain);
  const QString named = produce("2023-05-04", 3, 7, kMain);

  const QString refused = checkfix::storeProductionReturn(kDay, kMain, {{goods, 4, 7, elsewhere, linkOf(elsewhere)}});
  const QString before = booksSnapshot();
  const docs::ActionResult r = checkAccepting("ST", refused);
  EXPECT_EQ(r.status, docs::ActionResult::Status::Refused);
  const QString message = QStringLiteral("商品“成品”一行指定的单据【") + elsewhere +
                          QStringLiteral("】的入库批次在仓库“配料仓库”，不在本单据的仓库“主仓库”中，不能审核！");
  EXPECT_EQ(r.message.toStdString(), message.toStdString());
  EXPECT_TRUE(booksSnapshot() == before) << "the refused check moved something";

  // 3 @7 named, the warehouse's other production batch 2 @5, then the purchase 1 @3.
  const QString n = checkfix::storeProductionReturn(kDay, kMain, {{goods, 6, 7, named, linkOf(named)}});
  expectPosted(checkAccepting("ST", n));
  EXPECT_EQ(takenFrom(n, named), std::make_pair(3.0, 21.0));
  EXPECT_EQ(takenFrom(n, oldest), std::make_pair(2.0, 10.0));
  EXPECT_EQ(takenFrom(n, bought), std::make_pair(1.0, 3.0));
  EXPECT_EQ(takenFrom(n, elsewhere), std::make_pair(0.0, 0.0));
  const QStringList v = booksViolations().filter(goods);
  EXPECT_TRUE(v.isEmpty()) << v.join("\n").toStdString();
}

}  // namespace

VERINTO_ENGINES(NamedBatches);
