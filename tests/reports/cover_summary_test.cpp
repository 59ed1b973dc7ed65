// Under FIFO a batch that covers pieces owed books what they took above or below what they were
// booked at as a ledger row of no quantity under its own document, dated with that document's
// own row.  It is stock value, not a document line: the purchase-sales-stock summary counts it
// with the document's in-value and the goods ledger lists it inbound with what it adds to the
// stock, whatever its sign and whatever the document's code, so that at cost the month closes
// (opening + in - out = closing, the book's value); every report or query of document lines
// reads as if it were not there.  On both engines.
#include <gtest/gtest.h>

#include <functional>

#include "cancelbooks.h"
#include "checkfixtures.h"
#include "core/docactions.h"
#include "core/documentkinds.h"
#include "core/fifoowed.h"
#include "core/outsourcingreturn.h"
#include "inventory/ledger.h"
#include "processing/outsourcingquery.h"
#include "processing/processingquery.h"
#include "production/deptreturns.h"
#include "production/productionqueries.h"
#include "purchasing/receiptqueries.h"
#include "purchasing/receiptreturnquery.h"
#include "reports/ledgerlines.h"
#include "reports/salesstats.h"
#include "reports/stocksummary.h"
#include "sales/deliveryqueries.h"
#include "sales/returns.h"
#include "sales/salesquery.h"
#include "support/books.h"
#include "support/fixedclock.h"

namespace cover_summary_tests {

using namespace testing_support;
using namespace cancelbooks;

class CoverSummary : public FixedClockTest<BooksTest> {
 protected:
  CoverSummary() : FixedClockTest(QDateTime(QDate(2023, 5, 12), QTime(9, 0))) {}
  static void post(const char* prefix, const QString& number) {
    const docs::Prepared p = docs::prepareCheck(docs::kind(prefix), number);
    expectPosted(docs::runCheck(docs::kind(prefix), number, {.accepted = p.questions}));
  }
  // A FIFO stocktake of the day that counts the goods' batch of `receipt` (closed or not) at
  // `qty` × `price`.
  static QString stocktakeOf(const QString& day, const QString& goods, const QString& receipt, double qty, double price) {
    const QString n = checkfix::storeStocktake(day, kMain, {});
    const books::Rows b =
        books::select("select id2,gl_kdrq,gl_sysl from jxc_rklist where gl_djh=? and g_sn=?", {receipt, goods});
    books::exec("insert into jxc_kcpdsp (gl_djh,g_sn,pd_sl,pd_dj,pd_zje,kc_sl,kc_zsl,idck,gl_djh2,pd_rkrq,a_name) "
                "values (?,?,?,?,?,?,?,?,?,?,'')",
                {n, goods, qty, price, (qty - b.num(0, 2)) * price, b.num(0, 2), b.num(0, 2), b.integer(0, 0), receipt,
                 b.str(0, 1)});
    return n;
  }
  // Every report and query that lists or sums document lines, over May, one text per row.
  static QStringList documentLineReports(const QStringList& numbers) {
    const documents::DateRange may{QDate(2023, 5, 1), QDate(2023, 5, 31)};
    std::vector<std::pair<QString, Statement>> all;
    for (const reports::LedgerReport& r : reports::ledgerReports())
      for (int v = 0; v < static_cast<int>(r.views.size()); ++v)
        all.push_back({QString::fromLatin1(r.className), reports::ledgerStatement(r, v, {.range = may})});
    const reports::SalesStatsSearch stats{.range = may};
    all.push_back({"销售统计", reports::salesGoodsSummary(stats)});
    all.push_back({"销售明细", reports::soldLines(stats)});
    for (const auto view : {purchasing::QueryView::Summary, purchasing::QueryView::Detail}) {
      all.push_back({"采购查询", purchasing::receiptQuery({.view = view, .range = may})});
      all.push_back({"进退货查询", purchasing::receiptReturnRows({.view = view, .range = may})});
    }
    for (const auto view : {sales::SalesQueryView::Summary, sales::SalesQueryView::Lines, sales::SalesQueryView::Chart})
      all.push_back({"销售查询", sales::salesDocRows({.view = view, .range = may})});
    for (const auto view : {sales::DeliveryView::Summary, sales::DeliveryView::Detail}) {
      all.push_back({"发货查询", sales::deliveryQuery({.view = view, .range = may})});
      all.push_back({"退货查询", sales::returnQuery({.view = view, .range = may})});
    }
    all.push_back({"生产入库", production::productionDetails(docs::kind("SC"), {.from = may.from, .to = may.to})});
    all.push_back({"部门退回", production::returnDetails({.from = may.from, .to = may.to})});
    const processing::ProcessingQuery processed{.range = may};
    all.push_back({"生产加工", processing::processedLines(processed)});
    all.push_back({"加工配料", processing::materialLines(processed)});
    const processing::OutsourcingQuery outsourced{.range = may};
    all.push_back({"外发配料", processing::outsourcedMaterialLines(outsourced)});
    all.push_back({"外发收货", processing::receivedLines(outsourced)});
    for (const QString& n : numbers) {
      all.push_back({n, purchasing::receiptLedgerRows(n)});
      all.push_back({n, sales::salesDocLedgerRows(n)});
      all.push_back({n, sales::returnLedgerRows(n)});
      all.push_back({n, reports::salesDocumentLines(n)});
    }
    QStringList out;
    for (const auto& [name, st] : all) {
      const books::Rows rows = books::select(st.sql, st.params);
      for (int i = 0; i < rows.size(); ++i) {
        QStringList cells{name};
        for (int c = 0; c < rows.names().size(); ++c) cells << rows.str(i, c);
        out << cells.join(QLatin1Char('|'));
      }
    }
    return out;
  }
};

// 10 at 5 received, 12 sold (2 owed at the reference price 6: 12.00), then 10 brought in by the
// covering document at 0.50 (the 2 covered pieces took 1.00: 11.00 more in stock) or at 8 (they
// took 16.00: 4.00 less).  The month at cost closes for each covering kind: every document
// that makes a batch under FIFO.
TEST_P(CoverSummary, ACorrectionCountsWithItsDocumentsInValue) {
  makeBaseline(1);
  setSetting(QStringLiteral("cs_kc"), 1);
  struct Kind {
    const char* name;
    std::function<void(const QString& goods, double price)> cover;
    // What the case needs in place before the goods' first receipt and sale.
    std::function<void(const QString& goods, double price)> before = {};
  };
  const QString day = QStringLiteral("2023-05-07");
  QStringList numbers;
  const auto posted = [&numbers](const char* prefix, const QString& n) {
    numbers << n;
    post(prefix, n);
  };
  QString receipt;  // the receipt whose batch the sale emptied
  QString issued;   // the document that issued the pieces that come back
  // 10 of a material bought into the second warehouse at `price` on the 1st.
  const auto materialOf = [](const QString& goods, double price) {
    const QString m = QStringLiteral("3410") + goods.right(4);
    addGoods(m, QStringLiteral("钢材") + goods.right(2), 6);
    DocHeader h;
    h.date = QStringLiteral("2023-05-01");
    h.warehouse = kSecond;
    post("CJ", storePurchaseReceipt(h, {{m, 10, price}}));
    return m;
  };
  const std::vector<Kind> kinds = {
      {"purchase receipt",
       [&](const QString& g, double price) {
         DocHeader h;
         h.date = day;
         posted("CJ", storePurchaseReceipt(h, {{g, 10, price}}));
       }},
      {"sales return",
       [&](const QString& g, double price) {
         DocHeader h;
         h.date = day;
         DocLine l{g, 10, 20};
         const QString n = storeSalesReturn(h, {l});
         // Naming no sale, it comes back at the line's cost: the price of the case.
         books::exec("update jxc_xsthsp set th_cbj=? where gl_djh=?", {price, n});
         posted("XT", n);
       }},
      {"overflow", [&](const QString& g, double price) { post("BY", checkfix::storeOverflow(day, kMain, {{g, 10, price}})); }},
      {"transfer in",
       [&](const QString& g, double price) {
         DocHeader h;
         h.date = QStringLiteral("2023-05-01");
         h.warehouse = kSecond;
         post("CJ", storePurchaseReceipt(h, {{g, 10, price}}));
         posted("DB", checkfix::storeTransfer(day, kSecond, kMain, {{g, 10, price}}));
       }},
      // The stocktake counts the emptied batch of an older day: its correction still stands on
      // the stocktake's day.
      {"stocktake", [&](const QString& g, double price) { posted("PD", stocktakeOf(day, g, receipt, 10, price)); }},
      {"production receipt",
       [&](const QString& g, double price) { posted("SC", checkfix::storeProductionReceipt(day, kMain, {{g, 10, price}})); }},
      // The department brings back in May the 10 it was issued in April, at what they took.
      {"department return",
       [&](const QString& g, double price) {
         checkfix::Line back{g, 10, price};
         back.link = checkfix::lineId("jxc_bmlysp", issued, g);
         posted("LT", checkfix::storeDeptReturn(day, kMain, issued, {back}));
       },
       [&](const QString& g, double price) {
         DocHeader h;
         h.date = QStringLiteral("2023-04-20");
         post("CJ", storePurchaseReceipt(h, {{g, 10, price}}));
         issued = checkfix::storeDeptIssue(QStringLiteral("2023-04-21"), kMain, {{g, 10, price}});
         post("LY", issued);
       }},
      // The products are worth what their materials took: 10 of another goods at the case's
      // price, from the second warehouse.
      {"processing product",
       [&](const QString& g, double price) {
         const QString m = materialOf(g, price);
         checkfix::Line material{m, 10, price, g};
         material.warehouse = kSecond;
         posted("JG", checkfix::storeProcessingOrder(day, kMain, {{g, 10, price}}, {material}));
       }},
      {"outsourcing product",
       [&](const QString& g, double price) {
         const QString m = materialOf(g, price);
         checkfix::Line material{m, 10, price};
         material.warehouse = kSecond;
         const QString order =
             checkfix::storeOutsourcingOrder(QStringLiteral("2023-05-02"), kMain, {g, 10, 1}, {material});
         posted("WF", order);
         posted("WS", checkfix::storeOutsourcingReceipt(day, order, 10, 0));
       }},
      // The order of the 7th sent the 10 held since April to the outsourcer; they come back
      // unprocessed, dated with the order, at what they left at.
      {"outsourcing returned materials",
       [&](const QString& g, double) {
         const QString product = QStringLiteral("3420") + g.right(4);
         const qlonglong row = text("select id2 from jxc_wfjgd where gl_djh=? and g_sn=?", {issued, product}).toLongLong();
         const docs::Prepared p = prepareMaterialReturn(issued, product, row);
         expectPosted(returnUnreceivedMaterials(issued, product, row, {.accepted = p.questions}));
         numbers << issued;
       },
       [&](const QString& g, double price) {
         DocHeader h;
         h.date = QStringLiteral("2023-04-20");
         post("CJ", storePurchaseReceipt(h, {{g, 10, price}}));
         const QString product = QStringLiteral("3420") + g.right(4);
         addGoods(product, QStringLiteral("托架") + g.right(2), 2);
         issued = checkfix::storeOutsourcingOrder(day, kMain, {product, 10, 1}, {{g, 10, price}});
         post("WF", issued);
       }},
  };
  int next = 0;
  for (const Kind& k : kinds)
    for (const double price : {0.5, 8.0}) {
      SCOPED_TRACE(std::string(k.name) + (price < 1 ? " cheaper" : " dearer"));
      const QString g = QString::number(34000000 + ++next);
      addGoods(g, QStringLiteral("垫圈") + QString::number(next), 6);
      if (k.before) k.before(g, price);
      DocHeader h;
      h.date = QStringLiteral("2023-05-05");
      receipt = storePurchaseReceipt(h, {{g, 10, 5}});
      posted("CJ", receipt);
      DocHeader s;
      s.date = QStringLiteral("2023-05-06");
      posted("XS", storeSale(s, {{g, 12, 20}}));
      k.cover(g, price);
      // The correction stands with its covering document's own rows, on its day.
      EXPECT_EQ(text("select min(substr(gl_kdrq,1,10))||'/'||max(substr(gl_kdrq,1,10)) from jxc_cklist where "
                    "gl_flag='bc' and g_sn=?",
                    {g})
                    .toStdString(),
                QString(day + QLatin1Char('/') + day).toStdString());
      EXPECT_EQ(text("select min(substr(gl_kdrq,1,10))||'/'||max(substr(gl_kdrq,1,10)) from jxc_goodslist where "
                    "g_sn=? and gl_sl=0 and gl_note=?",
                    {g, coverCorrectionNote()})
                    .toStdString(),
                QString(day + QLatin1Char('/') + day).toStdString());
      const double correction = num("select coalesce(sum(gl_zcb),0) from jxc_cklist where gl_flag='bc' and g_sn=?", {g});
      EXPECT_NEAR(correction, price < 1 ? 11 : -4, 1e-8);
      const double book = num("select kc_zcb from jxc_kcsp where g_sn=? and ck_sn=?", {g, kMain});
      EXPECT_NEAR(book, price * 8, 1e-8);

      reports::SummarySearch search;
      search.range = {QDate(2023, 5, 1), QDate(2023, 5, 31)};
      search.keyword = g;
      search.exact = true;
      search.warehouse = kMain;
      search.atCost = true;
      const std::vector<reports::SummaryRow> rows = reports::purchaseSalesStockSummary(search);
      ASSERT_EQ(rows.size(), 1u);
      const reports::SummaryRow& r = rows.front();
      EXPECT_NEAR(r.closingQty, 8, 1e-8);
      EXPECT_NEAR(r.closingValue, book, 1e-8);
      EXPECT_NEAR(r.diffQty, 0, 1e-8);
      EXPECT_NEAR(r.diffValue, 0, 1e-8) << "in " << r.inValue << " out " << r.outValue;
      // In: the first receipt's 50.00, what the covering document brought and the correction.
      EXPECT_NEAR(r.inValue, 50 + price * 10 + correction, 1e-8);

      // The goods ledger of May: what the month opened with, plus in less out, is the book
      // (4.00 or 64.00), the correction listed inbound with what it adds.
      inventory::LedgerSearch ledger;
      ledger.range = search.range;
      ledger.keyword = g;
      ledger.exact = true;
      ledger.warehouse = kMain;
      const Statement st = inventory::ledgerStatement(ledger);
      const books::Rows rows2 = books::select(st.sql, st.params);
      double in = 0, out = 0, listed = 0;
      for (int i = 0; i < rows2.size(); ++i) {
        in += rows2.num(i, QStringLiteral("rkje"));
        out += rows2.num(i, QStringLiteral("ckje"));
        if (rows2.num(i, QStringLiteral("rksl")) == 0 && rows2.num(i, QStringLiteral("cksl")) == 0)
          listed += rows2.num(i, QStringLiteral("rkje"));
      }
      EXPECT_NEAR(r.openingValue + in - out, book, 1e-8) << "in " << in << " out " << out;
      EXPECT_NEAR(listed, correction, 1e-8);
    }
  // The reports of document lines read the same with the corrections gone.
  const QStringList withCorrections = documentLineReports(numbers);
  books::exec("delete from jxc_goodslist where gl_sl=0 and gl_note=?", {coverCorrectionNote()});
  const QStringList linesAlone = documentLineReports(numbers);
  for (const QString& row : withCorrections)
    EXPECT_TRUE(linesAlone.contains(row)) << "not a document line: " << row.toStdString();
  EXPECT_EQ(withCorrections.size(), linesAlone.size());
}

VERINTO_ENGINES(CoverSummary);

}  // namespace cover_summary_tests
