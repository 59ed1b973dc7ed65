// A month with one checked document of every kind, and what the reports make of it, against
// figures worked out by hand from the documents: the purchase-sales-stock summary, the
// inbound and outbound statistics, the document query and the partner ledgers' summaries.
#include <gtest/gtest.h>

#include <map>

#include "accounts/ledgerviews.h"
#include "core/moneyposting.h"
#include "core/outsourcingreturn.h"
#include "core/processingposting.h"
#include "everykind.h"
#include "reports/documentquery.h"
#include "reports/ledgerlines.h"
#include "reports/stocksummary.h"
#include "rowtexts.h"

namespace every_kind_month_tests {

using namespace testing_support;
using everykind::kA;
using everykind::kB;
using everykind::kC;
using everykind::kD;
using everykind::kE;

class EveryKindMonth : public everykind::MayBooks {
 protected:
  // The month's documents; 1 of the processed product scrapped; the outsourcing order's
  // materials for the 6 products not received taken back; a customer receipt of 30 and a
  // supplier payment of 200.
  static everykind::EveryKind makeMonth() {
    everykind::EveryKind k = everykind::makeEveryKind();
    const qlonglong product = checkfix::lineId("jxc_scjgdlb", k.processing, kE);
    everykind::expectPosted(
        scrapProcessedLine(k.processing, product, 1, {.accepted = prepareScrap(k.processing, product, 1).questions}));
    const qlonglong row = num("select id2 from jxc_wfjgd where gl_djh=? and g_sn=?", {k.base.outsourcing, kC});
    const docs::Prepared back = prepareMaterialReturn(k.base.outsourcing, kC, row);
    everykind::expectPosted(returnUnreceivedMaterials(k.base.outsourcing, kC, row, {.accepted = back.questions}));
    MoneyDoc receipt;
    receipt.date = "2023-05-15";
    receipt.paid = 30;
    everykind::expectPosted(checkCustomerReceipt(storeMoneyDocument(receipt)));
    MoneyDoc payment;
    payment.kind = "FK";
    payment.date = "2023-05-15";
    payment.paid = 200;
    everykind::expectPosted(checkSupplierPayment(storeMoneyDocument(payment)));
    // The goods stand in the first class, as the goods dialog files a new user's goods.
    dm().execSql("update jxc_goods set gc_sn=(select min(gc_sn) from jxc_goodsclass) where g_sn like '2000000%'");
    return k;
  }
  static documents::DateRange may() { return {QDate(2023, 5, 1), QDate(2023, 5, 31)}; }

  // A list as one text, sorted, for comparing and printing.
  static std::string sorted(QStringList list) {
    list.sort();
    return list.join(QLatin1Char('\n')).toStdString();
  }
};
VERINTO_ENGINES(EveryKindMonth);

TEST_P(EveryKindMonth, TheReportsCountWhatTheHandWalkCounts) {
  const everykind::EveryKind k = makeMonth();
  const everykind::Baseline& b = k.base;

  // 进销存汇总, per goods: what came in and went out (quantity, amount) and the closing stock.
  // A: in 130 bought (650), 1 returned by the customer (9, at its sale price), 2 from the split
  //    (11), 2 back from the department (10), 2 back from the loan (10); out 5 sold (45), 10
  //    issued (50), 6 lent (30), 2 returned to the supplier (10), 2 exchanged (18), 2 into the
  //    bundle (10), 2 into the processing order (10).
  // B: in 120 bought (360), 2 from the split (8), 1 from the loan return (3), 1 taken back in
  //    the exchange (4), 3 transferred in (9); out 2 sold (8), 5 issued (15), 4 lent (12), 2
  //    into the bundle (8), 3 transferred out (9), 1 given as a gift (3).  The second
  //    warehouse's last row is the gift exchange written without running figures: it closes
  //    at 0.
  // C: in 60 bought (480), 4 from the processor (16: their share, 4 of the 10 ordered, of the 40
  //    the order's materials were worth, whatever unit cost the order shows), 4 opening (32), −3
  //    counted short (−24); out 2 sold (24).
  // D: in 120 bought (240), 2 overflow (4), 12 back from the processor for the 6 products
  //    not received (24: what the order sent less the 16 its receipt brought in), an opening of
  //    0; out 20 to the processor (40), 1 lost (2), 1 by the material adjustment (2), which also
  //    closes the second warehouse at 0.
  // E: in 15 bought (300), 10 produced (200), 1 bundled (18), 2 processed (30); out 1 split
  //    (20), 2 returned from production (40), 1 scrapped at the 15 it came in at.
  struct Goods {
    QString code;
    double inQty, inValue, outQty, outValue, closingQty;
  };
  const std::vector<Goods> summary = {
      {kA, 137, 690, 29, 173, 108}, {kB, 127, 384, 17, 55, 88}, {kC, 65, 504, 2, 24, 59},
      {kD, 134, 268, 22, 44, 93},   {kE, 28, 548, 4, 75, 24},
  };
  reports::SummarySearch s;
  s.range = may();
  std::map<QString, reports::SummaryRow> got;
  for (const reports::SummaryRow& r : reports::purchaseSalesStockSummary(s)) got[r.goods] = r;
  for (const Goods& g : summary) {
    SCOPED_TRACE(g.code.toStdString());
    ASSERT_TRUE(got.count(g.code));
    const reports::SummaryRow& r = got[g.code];
    EXPECT_NEAR(r.openingQty, 0, 1e-8);
    EXPECT_NEAR(r.inQty, g.inQty, 1e-8);
    EXPECT_NEAR(r.inValue, g.inValue, 1e-8);
    EXPECT_NEAR(r.outQty, g.outQty, 1e-8);
    EXPECT_NEAR(r.outValue, g.outValue, 1e-8);
    EXPECT_NEAR(r.closingQty, g.closingQty, 1e-8);
  }

  // 入库统计: the purchase receipts' lines and the production receipt, nothing else.
  reports::LedgerSearch all;
  all.range = may();
  const QStringList inbound = reporttests::rowTexts(reports::ledgerStatement(*reports::ledgerReport("TF_Rktj"), 0, all),
                                   {"gl_djh", "g_sn", "gl_sl"});
  QStringList inboundWanted;
  for (const QString& g : {kA, kB, kC, kD, kE}) {
    const double bought[] = {100, 100, 50, 100, 10}, second[] = {30, 20, 10, 20, 5};
    const int i = int(g.right(1).toInt()) - 1;
    inboundWanted << b.receiptMain + "|" + g + "|" + QString::number(bought[i])
                  << b.receiptSecond + "|" + g + "|" + QString::number(second[i]);
  }
  inboundWanted << b.production + "|" + kE + "|10";
  EXPECT_EQ(sorted(inbound), sorted(inboundWanted));

  // 出库统计: the sales' lines and the department issue.
  const QStringList outbound = reporttests::rowTexts(reports::ledgerStatement(*reports::ledgerReport("TF_Cktj"), 0, all),
                              {"gl_djh", "g_sn", "gl_sl"});
  const QStringList outboundWanted = {b.laterSale + "|" + kA + "|5", b.laterSale + "|" + kB + "|2",
                                k.sale + "|" + kC + "|2",      b.issue + "|" + kA + "|10",
                                b.issue + "|" + kB + "|5"};
  EXPECT_EQ(sorted(outbound), sorted(outboundWanted));

  // 单据查询: every checked document of the kinds it lists, with money only on purchases,
  // sales and their returns (returns negative).  The goods exchange is kept among the sales
  // once checked, with its difference of 14 settled at once.
  const QStringList listed = reporttests::rowTexts(reports::documentQuery(may(), QString()), {"djh", "yfje", "sfje"});
  const QStringList listedWanted = {
      b.receiptMain + "|1600|100", b.receiptSecond + "|430|0", k.purchaseReturn + "|-10|0",
      b.laterSale + "|53|20",      k.exchange + "|14|14",      k.salesReturn + "|-9|0",    k.sale + "|24|0",
      b.production + "|0|0",       k.productionReturn + "|0|0", b.issue + "|0|0",
      k.deptReturn + "|0|0",       k.transfer + "|0|0",         k.loss + "|0|0",
      k.overflow + "|0|0",         k.split + "|0|0",            k.bundle + "|0|0",
      k.processing + "|0|0",       b.outsourcing + "|0|0",
  };
  EXPECT_EQ(sorted(listed), sorted(listedWanted));

  // The receivables: sales 53 and 24, the return −9, the exchange's 14 settled at once, the
  // receipt 30.  The payables: receipts 1600 and 430, the return −10, the processor's 16 of
  // which 10 paid, the payment 200.
  accounts::LedgerFilter f;
  f.start = "2023-05-01";
  f.end = "2023-05-31";
  const QStringList partner = {"k_ghskh", "qcje", "yfje", "sfje", "wfje"};
  EXPECT_EQ(sorted(reporttests::rowTexts(accounts::ledgerSummary(accounts::receivablesLedger(), f), partner)), "100001|0|82|64|18");
  EXPECT_EQ(sorted(reporttests::rowTexts(accounts::ledgerSummary(accounts::payablesLedger(), f), partner)), "100001|0|2036|310|1726");
}

}  // namespace every_kind_month_tests
