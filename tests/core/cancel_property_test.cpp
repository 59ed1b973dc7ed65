// Cancelling a check takes back everything the check did: for every document type, on both
// cost methods, checking a document and cancelling the check leaves every table of the
// account set as it was before the check (the operation log apart).
#include <gtest/gtest.h>

#include <QSet>
#include <functional>

#include "cancelbooks.h"
#include "checkfixtures.h"
#include "core/bookslinks.h"
#include "core/bookssql.h"
#include "core/cancelframe.h"
#include "core/comm.h"
#include "core/smallroutines.h"
#include "db/datamodule.h"

using namespace testing_support;
using namespace cancelbooks;

namespace {

struct Case {
  const char* name;
  // Values the check derives onto the document's own lines and header, which the cancel
  // leaves as computed and the next check derives again (links, line costs, profit);
  // "*table.column" for every row.
  QStringList derived;
  // Stores the document unchecked; answers its number.
  std::function<QString(const Baseline&)> store;
  // The check written in the fixtures, for kinds whose check routine is not built yet;
  // kinds with a posting routine are checked through it.
  std::function<void(const QString&)> check;
  const docs::DocumentKind* kind;
  QString question;          // "" = the standard confirmation
  bool createdByCheck = false;  // the check creates the document (loan returns): compare from before it
  // A variant of a checkable kind that only the fixtures' check posts (a receipt of several
  // outsourcing orders, which no screen here enters).
  bool fixtureOnly = false;
};

// The link of the sale's first line of the goods, which its consumption rows carry.
QString saleLink(const QString& sale, const QString& goods) {
  return text("select idck from jxc_lsxssp where gl_djh=? and g_sn=? order by id", {sale, goods});
}

std::vector<Case> cases() {
  return {
      {"purchase receipt",
       {"jxc_jhsp.id2"},
       [](const Baseline& b) {
         DocHeader h;
         h.date = kDay;
         h.paid = 30;
         h.invoice = 20;
         h.invoiceNo = "FP1";
         h.freight = 4;
         h.packing = 1;
         h.freightPayer = "我方付运费";
         DocLine ordered{kA, 10, 5.2};
         ordered.orderLine = b.purchaseOrderLine;
         return settledZero(storePurchaseReceipt(h, {ordered, {kD, 5, 2.1}, {kA, 2, 5.6}}), "jxc_jhd", "j_hkje");
       },
       {}, &docs::kind("CJ"), {}, false},
      {"purchase return",
       {"jxc_thsp.idck"},
       [](const Baseline& b) {
         DocHeader h;
         h.date = kDay;
         h.paid = 6;
         DocLine l{kA, 3, 5};
         l.layerDoc = b.receiptMain;
         l.link = checkfix::lineId("jxc_jhsp", b.receiptMain, kA);
         return settledZero(storePurchaseReturn(h, {l, {kB, 2, 3}}), "jxc_thd", "th_hkje");
       },
       {}, &docs::kind("CT"),
       QStringLiteral("您的操作将取消当前选单据?%1，确认吗？"), false},
      {"sale",
       {"jxc_lsxssp.id2", "jxc_lsxssp.idck", "jxc_lsxssp.ls_dhbz", "jxc_lsxssp.ls_cbj", "jxc_lsxssp.ls_cbj2",
        "jxc_lsxssp.ls_zcb", "jxc_lsxsd.ls_lr", "jxc_lsxsd.ls_dhbz"},
       [](const Baseline& b) {
         DocHeader h;
         h.date = kDay;
         h.paid = 40;
         h.freight = 3;
         h.freightPayer = "我方付运费";
         DocLine ordered{kA, 4, 9};
         ordered.orderLine = b.salesOrderLine;
         return settledZero(storeSale(h, {ordered, {kC, 3, 12}, {kA, 1, 9}}), "jxc_lsxsd", "ls_hkje");
       },
       {}, &docs::kind("XS"), {}, false},
      {"sales return",
       {"jxc_xsthsp.idck", "jxc_xsthsp.th_cbj", "jxc_xsthsp.th_zcb", "jxc_xsthd.th_lr", "jxc_xsthd.th_qk"},
       [](const Baseline& b) {
         DocHeader h;
         h.date = kDay;
         h.paid = 9;
         DocLine l{kA, 2, 9};
         l.layerDoc = b.laterSale;
         l.link = saleLink(b.laterSale, kA).toLongLong();
         return settledZero(storeSalesReturn(h, {l}), "jxc_xsthd", "th_hkje");
       },
       {}, &docs::kind("XT"), {}, false},
      {"exchange", {},
       [](const Baseline&) { return checkfix::storeExchange(kDay, kMain, {{kA, 2, 9}, {kB, -1, 4}}); },
       &checkfix::checkExchange, &docs::kind("XH"), {}, false},
      {"transfer",
       {"jxc_dbsp.idck", "jxc_dbsp.db_dj", "jxc_dbsp.db_zje"},
       [](const Baseline&) { return checkfix::storeTransfer(kDay, kMain, kSecond, {{kA, 5, 5}, {kC, 2, 8}}); },
       {}, &docs::kind("DB"), {}, false},
      {"transfer into a warehouse that never held the goods",
       {"jxc_dbsp.idck", "jxc_dbsp.db_dj", "jxc_dbsp.db_zje"},
       [](const Baseline&) {
         // The stock row the check makes in the new warehouse goes with the cancel.
         addWarehouse(QStringLiteral("100003"), QStringLiteral("三号库"));
         ensureDiscountGoodsStockRows(kDay.left(7));  // every warehouse's row of the balancing goods
         return checkfix::storeTransfer(kDay, kMain, QStringLiteral("100003"), {{kA, 3, 5}});
       },
       {}, &docs::kind("DB"), {}, false},
      {"stocktake",
       {"jxc_kcpdsp.id2"},
       [](const Baseline&) {
         const double a = num("select kc_sl from jxc_kcsp where g_sn=? and ck_sn=?", {kA, kMain});
         const double b = num("select kc_sl from jxc_kcsp where g_sn=? and ck_sn=?", {kB, kMain});
         return checkfix::storeStocktake(kDay, kMain, {{kA, a - 2, 5}, {kB, b + 1, 3}});
       },
       {}, &docs::kind("PD"), QStringLiteral("您的操作将取消当前的单据，确认吗？"), false},
      {"stocktake counted while stock at hand and book stock differ",
       {"jxc_kcpdsp.id2"},
       [](const Baseline&) {
         // Goods received on the books but not yet into the warehouse: the book stock is 3 above.
         dm().execSql("update jxc_kcsp set kc_zsl=kc_zsl+3 where g_sn=? and ck_sn=?", {kA, kMain});
         const double a = num("select kc_sl from jxc_kcsp where g_sn=? and ck_sn=?", {kA, kMain});
         return checkfix::storeStocktake(kDay, kMain, {{kA, a + 1, 5}});
       },
       {}, &docs::kind("PD"), QStringLiteral("您的操作将取消当前的单据，确认吗？"), false},
      {"split", {},
       [](const Baseline&) { return checkfix::storeSplit(kDay, kMain, {kE, 1, 20}, {{kA, 2, 5.5}, {kB, 2, 4}}); },
       &checkfix::checkSplit, &docs::kind("CF"), {}, false},
      {"bundle", {},
       [](const Baseline&) { return checkfix::storeBundle(kDay, kMain, {kE, 1, 18}, {{kA, 2, 5}, {kB, 2, 4}}); },
       &checkfix::checkBundle, &docs::kind("KB"), {}, false},
      {"loss",
       {"jxc_bssp.idck", "jxc_bssp.bs_dj", "jxc_bssp.bs_zje"},
       [](const Baseline&) { return checkfix::storeLoss(kDay, kMain, {{kA, 2, 5}, {kB, 1, 3}}); },
       &checkfix::checkLoss, &docs::kind("BS"), {}, false},
      {"overflow",
       {"jxc_bysp.idck"},
       [](const Baseline&) { return checkfix::storeOverflow(kDay, kMain, {{kA, 3, 5}}); }, &checkfix::checkOverflow,
       &docs::kind("BY"), {}, false},
      {"production receipt", {},
       [](const Baseline&) { return checkfix::storeProductionReceipt(kDay, kMain, {{kE, 4, 19}}); },
       {}, &docs::kind("SC"), {}, false},
      {"production return",
       {"jxc_scrksp.idck", "jxc_scrksp.sc_dj", "jxc_scrksp.sc_zje", "jxc_scrkd.sc_yfje", "jxc_scrkd.sc_sfje"},
       [](const Baseline& b) {
         // A return line names the receipt's batch by the receipt's ledger row.
         checkfix::Line l{kE, 2, 19, b.production};
         l.link = text("select id from jxc_goodslist where gl_djh=? and gl_flag='sc'", {b.production}).toLongLong();
         return checkfix::storeProductionReturn(kDay, kMain, {l});
       },
       {}, &docs::kind("ST"), {}, false},
      {"department issue",
       {"jxc_bmlysp.id2", "jxc_bmlysp.ly_hhsl", "jxc_bmlysp.ly_qxsl", "jxc_bmlysp.idck", "jxc_bmlysp.ly_dj",
        "jxc_bmlysp.ly_zje", "jxc_bmlyd.ly_zje"},
       [](const Baseline&) { return checkfix::storeDeptIssue(kDay, kMain, {{kA, 3, 5}, {kD, 2, 2}}); },
       {}, &docs::kind("LY"), {}, false},
      {"department return", {"jxc_bmlysp.ly_dj", "jxc_bmlysp.ly_zje", "jxc_bmlyd.ly_zje"},
       [](const Baseline& b) {
         checkfix::Line l{kA, 2, 5};
         l.link = checkfix::lineId("jxc_bmlysp", b.issue, kA);
         return checkfix::storeDeptReturn(kDay, kMain, b.issue, {l});
       },
       {}, &docs::kind("LT"), {}, false},
      {"scrap", {},
       [](const Baseline& b) {
         checkfix::Line l{kB, 1, 3};
         l.link = checkfix::lineId("jxc_bmlysp", b.issue, kB);
         return checkfix::storeDeptReturn(kDay, kMain, b.issue, {l}, QStringLiteral("LF"));
       },
       {}, &docs::kind("LT"), {}, false},
      {"processing order",
       // The check marks the lines, re-costs the materials and the products from the batches
       // under FIFO, and leaves each goods' last production price.
       {"jxc_scjgdlb.jg_rksl", "jxc_scjgdlb.id2", "jxc_scjgdlb.jg_cb", "jxc_scjgdlb.jg_zcb", "jxc_scjgdpl.id2",
        "jxc_scjgdpl.jg_rksl", "jxc_scjgdpl.pl_dj", "jxc_scjgdpl.pl_cb", "jxc_scjgdpl.pl_zcb", "*jxc_goods.g_scjj"},
       [](const Baseline&) {
         checkfix::Line a{kA, 2, 5, kE};
         checkfix::Line d{kD, 4, 2, kE};
         d.warehouse = kSecond;
         return checkfix::storeProcessingOrder(kDay, kMain, {{kE, 2, 15}}, {a, d});
       },
       {}, &docs::kind("JG"), {}, false},
      {"production plan",
       // The check marks the lines; the cancel leaves the marks until the next check.
       {"jxc_planlb.id2", "jxc_planlb.jg_scsl", "jxc_planpl.pl_jgzsl"},
       [](const Baseline&) {
         const QString n = QStringLiteral("PL23050800001");
         dm().execSql("insert into jxc_plan (gl_djh,jg_ddh,kh_sn,de_sn,u_sn,a_name,jg_jhrq,jg_rq,jg_note,jg_status,"
                      "jg_checker,jg_chkrq) values (?,'DD-1','','100002','100001',?,?,?,'',0,'','')",
                      {n, books::operatorName(), kDay, kDay});
         dm().execSql("insert into jxc_planlb (gl_djh,g_sn,jg_sl,jg_cb,jg_zcb,a_name) values (?,?,2,10,20,?)",
                      {n, kE, books::operatorName()});
         dm().execSql("insert into jxc_planpl (gl_djh,g_sn,pl_gsn,pl_sl,pl_dj,pl_cb,pl_zsl,pl_zcb,pl_note,ck_sn,a_name) "
                      "values (?,?,?,2,5,10,4,20,'',?,?)",
                      {n, kE, kA, kMain, books::operatorName()});
         return n;
       },
       {}, &docs::kind("PL"), QStringLiteral("您的操作将取消该单据的审核，确定取消吗？"), false},
      {"outsourcing order",
       // The check keys the product rows and, under FIFO, re-costs them and their materials
       // from the batches.
       {"jxc_wfjgd.id2", "jxc_wfjgd.wf_cb", "jxc_wfjgd.wf_zcb", "jxc_wfjgdpl.pl_dj", "jxc_wfjgdpl.pl_cb",
        "jxc_wfjgdpl.pl_zcb"},
       [](const Baseline&) { return checkfix::storeOutsourcingOrder(kDay, kMain, {kC, 5, 4}, {{kD, 10, 2}}, 6); },
       {}, &docs::kind("WF"),
       QStringLiteral("您的操作将取消该单据及\r\n\r\n物料调整信息与本单据有关的信息，\r\n\r\n确定取消审核吗？"), false},
      {"outsourcing receipt", {},
       [](const Baseline& b) {
         // The order row's material cost, which the receipt's products take.
         dm().execSql("update jxc_wfjgd set wf_cb=4.5 where gl_djh=?", {b.outsourcing});
         return checkfix::storeOutsourcingReceipt(kDay, b.outsourcing, 4, 10);
       },
       {}, &docs::kind("WS"), {}, false},
      {"outsourcing receipt of several orders", {},
       [](const Baseline& b) { return checkfix::storeOutsourcingReceipt(kDay, b.outsourcing, 3, 0, true); },
       &checkfix::checkOutsourcingReceipt, &docs::kind("WS"), {}, false, true},
      {"outsourcing receipt of several orders, partly paid", {},
       [](const Baseline& b) { return checkfix::storeOutsourcingReceipt(kDay, b.outsourcing, 3, 30, true); },
       &checkfix::checkOutsourcingReceipt, &docs::kind("WS"), {}, false, true},
      {"customer loan", {},
       [](const Baseline&) { return checkfix::storeCustomerLoan(kDay, kMain, {{kA, 2, 5}, {kC, 1, 8}}); },
       &checkfix::checkCustomerLoan, &docs::kind("JH"), {}, false},
      {"customer loan return", {},
       [](const Baseline& b) {
         checkfix::Line given{kA, 2, 5};
         given.link = checkfix::lineId("jxc_khjhsp", b.loan, kA);
         checkfix::Line kept{kB, 1, 3};
         kept.link = checkfix::lineId("jxc_khjhsp", b.loan, kB);
         return checkfix::makeCustomerLoanReturn(kDay, kMain, {given}, {kept});
       },
       [](const QString&) {}, &docs::kind("HH"), QString(), true},
  };
}

class CancelProperty : public BooksTest {
 protected:
  void SetUp() override {
    BooksTest::SetUp();
    if (IsSkipped()) return;
    platform::clock::fix(QDateTime(QDate(2023, 5, 12), QTime(9, 0)));
  }
  void TearDown() override {
    platform::clock::release();
    BooksTest::TearDown();
  }

  void runAll(int costMethod) {
    const Baseline b = makeBaseline(costMethod);
    ASSERT_FALSE(HasFatalFailure());
    // (Under FIFO the loan of the baseline moves stock without layers, as loans do.)
    if (costMethod == 0) {
      ASSERT_TRUE(booksViolations().isEmpty()) << booksViolations().join("\n").toStdString();
    }
    for (const Case& c : cases()) {
      SCOPED_TRACE(c.name);
      QString number;
      checkfix::Snapshot before;
      if (c.createdByCheck) {
        before = checkfix::snapshotAll();
        number = c.store(b);
      } else {
        number = c.store(b);
        before = checkfix::snapshotAll(c.derived, number);
      }
      // A kind checked through its description; under FIFO a kind whose batch branch is not
      // built yet (the stocktake) is checked by the fixtures' check.
      if (c.kind->checkable() && !c.fixtureOnly && !(costMethod == 1 && c.check))
        expectPosted(docs::runCheck(*c.kind, number));
      else if (c.check)
        c.check(number);
      ASSERT_FALSE(HasFatalFailure());
      // The order lines the documents came from moved with the check.
      if (QString::fromLatin1(c.name) == QLatin1String("purchase receipt")) {
        EXPECT_DOUBLE_EQ(num("select jh_rksl from jxc_cgsp where id=?", {b.purchaseOrderLine}), 10);
      }
      if (QString::fromLatin1(c.name) == QLatin1String("sale")) {
        EXPECT_DOUBLE_EQ(num("select ls_cksl from jxc_xssp where id=?", {b.salesOrderLine}), 4);
      }
      // A scrap document's check and a plan's only mark them checked: they write no ledger rows.
      if (!number.startsWith(QLatin1String("LF")) && !number.startsWith(QLatin1String("PL"))) {
        EXPECT_GT(count("select count(*) from jxc_goodslist where gl_djh=?", {number}), 0);
      }
      EXPECT_NE(checkfix::describeDifferences(before, checkfix::snapshotAll(c.derived, number)), "");

      const QString question = c.question.contains(QLatin1String("%1")) ? c.question.arg(number) : c.question;
      const QString asked = question.isEmpty() ? books::cancel::standardQuestion(number) : question;
      // Prepared, the cancel names its confirmation and writes nothing; "No" changes nothing.
      const checkfix::Snapshot checked = c.createdByCheck ? checkfix::snapshotAll() : checkfix::snapshotAll(c.derived, number);
      const docs::Prepared prepared = docs::prepareCancel(*c.kind, number);
      EXPECT_EQ(prepared.questions, QStringList{asked});
      EXPECT_EQ(prepared.refusal, "");
      EXPECT_FALSE(cancelConfirmed(*c.kind, number, question, /*yes=*/false));
      EXPECT_EQ(checkfix::describeDifferences(
                    checked, c.createdByCheck ? checkfix::snapshotAll() : checkfix::snapshotAll(c.derived, number))
                    .toStdString(),
                "");
      EXPECT_TRUE(cancelConfirmed(*c.kind, number, question));
      const checkfix::Snapshot after = c.createdByCheck ? checkfix::snapshotAll() : checkfix::snapshotAll(c.derived, number);
      EXPECT_EQ(checkfix::describeDifferences(before, after).toStdString(), "");
      EXPECT_EQ(count("select count(*) from jxc_goodslist where gl_djh=?", {number}), 0);
    }
  }
};

// Every kind whose check can be cancelled has its case here.
TEST(CancelPropertyCases, CoverEveryKindWithACancel) {
  QSet<const docs::DocumentKind*> covered;
  for (const Case& c : cases()) covered.insert(c.kind);
  for (const docs::DocumentKind& k : docs::documentKinds())
    if (k.cancel) {
      EXPECT_TRUE(covered.contains(&k)) << k.prefix;
    }
}

TEST_P(CancelProperty, EveryDocumentTypeUnderMovingAverage) { runAll(0); }
TEST_P(CancelProperty, EveryDocumentTypeUnderFifo) { runAll(1); }

VERINTO_ENGINES(CancelProperty);

}  // namespace
