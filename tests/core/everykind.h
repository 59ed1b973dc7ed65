#pragma once
// Books with one checked document of every kind the stock documents post, all in May 2023,
// on the cancel tests' baseline: the fixture of the ledger views and the reports.
#include <QDateTime>
#include <QString>

#include "cancelbooks.h"
#include "checkfixtures.h"
#include "core/docactions.h"
#include "core/doccheck.h"
#include "core/documentkinds.h"
#include "db/datamodule.h"
#include "platform/clock.h"
#include "support/books.h"

namespace everykind {

using namespace cancelbooks;
using testing_support::DocHeader;
using testing_support::DocLine;

// Books with the clock on 20 May 2023 09:00 and moving-average costing.
class MayBooks : public testing_support::BooksTest {
 protected:
  void SetUp() override {
    BooksTest::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    platform::clock::fix(QDateTime(QDate(2023, 5, 20), QTime(9, 0)));
    testing_support::setSetting("cs_cs032", 0);  // moving average
  }
  void TearDown() override {
    platform::clock::release();
    BooksTest::TearDown();
  }
};

// The numbers of the documents made by makeEveryKind.
struct EveryKind {
  Baseline base;
  QString sale;  // goods C, 2 at 12, costing 8
  QString purchaseReturn, salesReturn, exchange, transfer, stocktake, loss, overflow, split, bundle;
  QString productionReturn, deptReturn, processing, outsourcingReceipt, loanReturn;
};

// The baseline (receipts in both warehouses, a sale, a production receipt, a department
// issue, a customer loan, an outsourcing order) and one checked document of every other
// kind, all in May 2023; plus an opening row of 4 and one of 0 for goods A, and a gift
// exchange (dh) and a material adjustment (wt) row written as their postings write them.
inline EveryKind makeEveryKind(int costMethod = 0) {
  EveryKind k;
  k.base = makeBaseline(costMethod);
  const Baseline& b = k.base;
  {
    DocHeader h;
    h.date = "2023-05-05";
    DocLine l{kA, 2, 5};
    l.layerDoc = b.receiptMain;
    l.link = checkfix::lineId("jxc_jhsp", b.receiptMain, kA);
    k.purchaseReturn = storePurchaseReturn(h, {l});
    expectPosted(checkPurchaseReturn(k.purchaseReturn));
  }
  {
    DocHeader h;
    h.date = "2023-05-11";
    DocLine l{kA, 1, 9};
    l.layerDoc = b.laterSale;
    k.salesReturn = storeSalesReturn(h, {l});
    expectPosted(checkSalesReturn(k.salesReturn));
  }
  {
    DocHeader h;
    h.date = "2023-05-12";
    DocLine l{kC, 2, 12};
    l.cost = 8;
    k.sale = storeSale(h, {l});
    expectPosted(checkSale(k.sale));
  }
  k.exchange = checkfix::storeExchange("2023-05-12", kMain, {{kA, 2, 9}, {kB, -1, 4}});
  checkfix::checkExchange(k.exchange);
  k.transfer = checkfix::storeTransfer("2023-05-06", kMain, kSecond, {{kB, 3, 3}});
  checkfix::checkTransfer(k.transfer);
  k.stocktake = checkfix::storeStocktake("2023-05-07", kMain, {{kC, 45, 8}});
  expectPosted(docs::runCheck(docs::kind("PD"), k.stocktake));
  k.loss = checkfix::storeLoss("2023-05-07", kMain, {{kD, 1, 2}});
  checkfix::checkLoss(k.loss);
  k.overflow = checkfix::storeOverflow("2023-05-07", kMain, {{kD, 2, 2}});
  checkfix::checkOverflow(k.overflow);
  k.split = checkfix::storeSplit("2023-05-08", kMain, {kE, 1, 20}, {{kA, 2, 5.5}, {kB, 2, 4}});
  checkfix::checkSplit(k.split);
  k.bundle = checkfix::storeBundle("2023-05-08", kMain, {kE, 1, 18}, {{kA, 2, 5}, {kB, 2, 4}});
  checkfix::checkBundle(k.bundle);
  {
    checkfix::Line l{kE, 2, 20, b.production};
    // The return names the receipt's batch by the receipt's ledger row.
    l.link = testing_support::text("select id from jxc_goodslist where gl_djh=? and gl_flag='sc'", {b.production})
                 .toLongLong();
    k.productionReturn = checkfix::storeProductionReturn("2023-05-09", kMain, {l});
    cancelbooks::expectPosted(docs::runCheck(docs::kind("ST"), k.productionReturn));
  }
  {
    checkfix::Line l{kA, 2, 5};
    l.link = checkfix::lineId("jxc_bmlysp", b.issue, kA);
    k.deptReturn = checkfix::storeDeptReturn("2023-05-09", kMain, b.issue, {l});
    cancelbooks::expectPosted(docs::runCheck(docs::kind("LT"), k.deptReturn));
  }
  {
    checkfix::Line a{kA, 2, 5, kE};
    k.processing = checkfix::storeProcessingOrder("2023-05-09", kMain, {{kE, 2, 15}}, {a});
    cancelbooks::expectPosted(docs::runCheck(docs::kind("JG"), k.processing));
  }
  k.outsourcingReceipt = checkfix::storeOutsourcingReceipt("2023-05-09", b.outsourcing, 4, 10);
  cancelbooks::expectPosted(docs::runCheck(docs::kind("WS"), k.outsourcingReceipt));
  {
    checkfix::Line given{kA, 2, 5};
    given.link = checkfix::lineId("jxc_khjhsp", b.loan, kA);
    checkfix::Line kept{kB, 1, 3};
    kept.link = checkfix::lineId("jxc_khjhsp", b.loan, kB);
    k.loanReturn = checkfix::makeCustomerLoanReturn("2023-05-09", kMain, {given}, {kept});
  }
  // Rows without a posting of their own here: an opening row of 4 and one of 0, a gift
  // exchange and a material adjustment.
  const char* insert =
      "insert into jxc_goodslist (gl_flag,gl_djh,gl_kdrq,g_sn,g_name,ck_sn,ck_name,gl_dj,gl_sl,gl_je,gl_zje,gl_cbj,"
      "gl_zcb,gl_kc,gl_pjjj,gl_kczje,ghs_name) values (?,?,?,?,'螺丝',?,'配料仓库',?,?,?,?,0,0,0,0,0,?)";
  dm().execSql(insert, {"qc", "", "2023-05-01", kC, kSecond, 8, 4, 32, 32, "期初"});
  dm().execSql(insert, {"qc", "", "2023-05-01", kD, kSecond, 2, 0, 0, 0, "期初"});
  dm().execSql(insert, {"dh", "DH23051300001", "2023-05-13", kB, kSecond, 3, 1, 3, 3, "会员"});
  dm().execSql(insert, {"wt", "WT23051300001", "2023-05-13", kD, kSecond, 2, -1, -2, -2, "加工厂"});
  return k;
}

}  // namespace everykind
