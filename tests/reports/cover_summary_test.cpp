// Under FIFO a batch that covers pieces owed books what they took above or below what they were
// booked at as a ledger row of no quantity under its own document.  The purchase-sales-stock
// summary counts that row with the document's in-value, whatever its sign and whatever the
// document's code, so that at cost the month closes: opening + in - out = closing, and the
// closing is the book's value.  On both engines.
#include <gtest/gtest.h>

#include <functional>

#include "cancelbooks.h"
#include "checkfixtures.h"
#include "core/docactions.h"
#include "core/documentkinds.h"
#include "reports/stocksummary.h"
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
};

// 10 at 5 received, 12 sold (2 owed at the reference price 6: 12.00), then 10 brought in by the
// covering document at 0.50 (the 2 covered pieces took 1.00: 11.00 more in stock) or at 8 (they
// took 16.00: 4.00 less).  The month at cost closes for each covering kind.
TEST_P(CoverSummary, ACorrectionCountsWithItsDocumentsInValue) {
  makeBaseline(1);
  setSetting(QStringLiteral("cs_kc"), 1);
  struct Kind {
    const char* name;
    std::function<void(const QString& goods, double price)> cover;
  };
  const QString day = QStringLiteral("2023-05-07");
  const std::vector<Kind> kinds = {
      {"purchase receipt",
       [&](const QString& g, double price) {
         DocHeader h;
         h.date = day;
         post("CJ", storePurchaseReceipt(h, {{g, 10, price}}));
       }},
      {"sales return",
       [&](const QString& g, double price) {
         DocHeader h;
         h.date = day;
         DocLine l{g, 10, 20};
         const QString n = storeSalesReturn(h, {l});
         // Naming no sale, it comes back at the line's cost: the price of the case.
         books::exec("update jxc_xsthsp set th_cbj=? where gl_djh=?", {price, n});
         post("XT", n);
       }},
      {"overflow", [&](const QString& g, double price) { post("BY", checkfix::storeOverflow(day, kMain, {{g, 10, price}})); }},
      {"transfer in",
       [&](const QString& g, double price) {
         DocHeader h;
         h.date = QStringLiteral("2023-05-01");
         h.warehouse = kSecond;
         post("CJ", storePurchaseReceipt(h, {{g, 10, price}}));
         post("DB", checkfix::storeTransfer(day, kSecond, kMain, {{g, 10, price}}));
       }},
  };
  int next = 0;
  for (const Kind& k : kinds)
    for (const double price : {0.5, 8.0}) {
      SCOPED_TRACE(std::string(k.name) + (price < 1 ? " cheaper" : " dearer"));
      const QString g = QString::number(34000000 + ++next);
      addGoods(g, QStringLiteral("垫圈") + QString::number(next), 6);
      DocHeader h;
      h.date = QStringLiteral("2023-05-05");
      post("CJ", storePurchaseReceipt(h, {{g, 10, 5}}));
      DocHeader s;
      s.date = QStringLiteral("2023-05-06");
      post("XS", storeSale(s, {{g, 12, 20}}));
      k.cover(g, price);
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
    }
}

VERINTO_ENGINES(CoverSummary);

}  // namespace cover_summary_tests
