// A FIFO purchase return on the screens that show it: 20 bought (10 at 5, 10 at 8), 12
// returned at 6 take 10 at 5 and 2 at 8 (66) from the stock while the supplier takes them back
// at 72.  The supplier's statement, the return statistics and the payable's detail show the
// price (72, and no settlement difference); the stock summary at cost shows what the stock
// lost (66), as it does for a sale, and closes on the 64 the batches hold.
#include <gtest/gtest.h>

#include <functional>
#include <map>

#include "accounts/ledgerviews.h"
#include "core/doccheck.h"
#include "db/datamodule.h"
#include "documents/dateranges.h"
#include "inventory/stockrepair.h"
#include "reports/ledgerlines.h"
#include "reports/stocksummary.h"
#include "support/books.h"

namespace return_price_tests {

using namespace testing_support;

const QString kGoods = QStringLiteral("7001");

// The summary's rows of May by goods, at cost or not.
std::map<QString, reports::SummaryRow> maySummary(bool atCost) {
  reports::SummarySearch s;
  s.range = {QDate(2023, 5, 1), QDate(2023, 5, 31)};
  s.atCost = atCost;
  std::map<QString, reports::SummaryRow> rows;
  for (const reports::SummaryRow& r : reports::purchaseSalesStockSummary(s)) rows[r.goods] = r;
  return rows;
}

class ReturnPrice : public BooksTest {
 public:
  void SetUp() override {
    BooksTest::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    setSetting("cs_cs032", 1);  // FIFO
    addGoods(kGoods, QStringLiteral("垫圈"), 5);
    // The screens list goods of a class.
    dm().execSql("insert into jxc_goodsclass (gc_sn,gc_name,gc_key,gc_pid,gc_cid) values ('91','五金',90,1,1)");
    dm().execSql("update jxc_goods set gc_sn='91' where g_sn=?", {kGoods});
    for (const auto& [date, price] : {std::pair{"2023-05-02", 5.0}, std::pair{"2023-05-03", 8.0}}) {
      DocHeader h;
      h.date = QString::fromLatin1(date);
      ASSERT_EQ(checkPurchaseReceipt(storePurchaseReceipt(h, {{kGoods, 10, price}})).status,
                docs::ActionResult::Status::Posted);
    }
    DocHeader h;
    h.date = QStringLiteral("2023-05-06");
    number_ = storePurchaseReturn(h, {{kGoods, 12, 6}});
    ASSERT_EQ(checkPurchaseReturn(number_).status, docs::ActionResult::Status::Posted);
  }

  static documents::DateRange may() { return {QDate(2023, 5, 1), QDate(2023, 5, 31)}; }

  // The rows of the return in a ledger-line screen's first view.
  std::vector<std::map<QString, QVariant>> screenRows(const char* screen) const {
    const reports::LedgerReport* r = reports::ledgerReport(QString::fromLatin1(screen));
    EXPECT_NE(r, nullptr);
    if (!r) return {};
    const Statement st = reports::ledgerStatement(*r, 0, {may(), {}, {}, {}, {}, {}});
    return rowsOf(st, [&](const std::map<QString, QVariant>& row) { return row.at("gl_djh").toString() == number_; });
  }

  static std::vector<std::map<QString, QVariant>> rowsOf(
      const Statement& st, const std::function<bool(const std::map<QString, QVariant>&)>& keep) {
    Query& q = dm().query(QStringLiteral("QueryTmp"));
    dm().openQuery(q, st.sql, st.params);
    std::vector<std::map<QString, QVariant>> out;
    while (q.next()) {
      std::map<QString, QVariant> row;
      for (int i = 0; i < q.fieldCount(); ++i) row[q.fieldName(i).toLower()] = q.value(i);
      if (keep(row)) out.push_back(row);
    }
    q.close();
    return out;
  }

  QString number_;
};

TEST_P(ReturnPrice, TheSuppliersScreensShowThePrice) {
  for (const char* screen : {"TF_Shdzd", "TF_Rkthtj"}) {
    SCOPED_TRACE(screen);
    const auto rows = screenRows(screen);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_NEAR(rows[0].at("gl_zje").toDouble(), -72, 1e-8);
    EXPECT_NEAR(rows[0].at("gl_dj").toDouble(), 6, 1e-8);
  }
  // The payable's detail: the return's goods line at its price and nothing it settled beyond it.
  accounts::LedgerFilter f;
  f.start = QStringLiteral("2023-05-01");
  f.end = QStringLiteral("2023-05-31");
  const auto lines = rowsOf(accounts::ledgerDetail(accounts::payablesLedger(), f),
                            [&](const std::map<QString, QVariant>& row) {
                              return row.count("gl_djh") && row.at("gl_djh").toString() == number_;
                            });
  ASSERT_FALSE(lines.empty());
  for (const auto& row : lines)
    for (const auto& [name, value] : row)
      EXPECT_NE(value.toString(), QStringLiteral("结算差额")) << name.toStdString();
}

TEST_P(ReturnPrice, TheStockSummaryAtCostClosesOnTheBatches) {
  std::map<QString, reports::SummaryRow> rows = maySummary(true);
  ASSERT_TRUE(rows.count(kGoods));
  const reports::SummaryRow& r = rows.at(kGoods);
  EXPECT_NEAR(r.inValue, 130, 1e-8);
  EXPECT_NEAR(r.outQty, 12, 1e-8);
  EXPECT_NEAR(r.outValue, 66, 1e-8);
  EXPECT_NEAR(r.closingQty, 8, 1e-8);
  EXPECT_NEAR(r.closingValue, 64, 1e-8);
  EXPECT_NEAR(r.diffValue, 0, 1e-8);
  // Without costs the return counts at its price, as a sale does.
  rows = maySummary(false);
  ASSERT_TRUE(rows.count(kGoods));
  EXPECT_NEAR(rows.at(kGoods).outValue, 72, 1e-8);
}

VERINTO_ENGINES(ReturnPrice);

// Under the moving average with negative stock allowed: 10 received at 5, then 11 returned at
// 10 (110) take the stock across zero.  The return leaves at the average (55, its income 55),
// the stock keeps -1 worth -5, and the summary at cost closes: 0 + 50 - 55 = -5, 差额 0.
class AverageReturn : public BooksTest {};

TEST_P(AverageReturn, TheStockSummaryAtCostClosesOnAReturnAcrossZero) {
  setSetting("cs_cs032", 0);
  setSetting("cs_kc", 1);
  addGoods(kGoods, QStringLiteral("垫圈"), 5);
  dm().execSql("insert into jxc_goodsclass (gc_sn,gc_name,gc_key,gc_pid,gc_cid) values ('91','五金',90,1,1)");
  dm().execSql("update jxc_goods set gc_sn='91' where g_sn=?", {kGoods});
  DocHeader in;
  in.date = QStringLiteral("2023-05-02");
  ASSERT_EQ(checkPurchaseReceipt(storePurchaseReceipt(in, {{kGoods, 10, 5}})).status, docs::ActionResult::Status::Posted);
  DocHeader out;
  out.date = QStringLiteral("2023-05-06");
  const QString n = storePurchaseReturn(out, {{kGoods, 11, 10}});
  ASSERT_EQ(checkPurchaseReturn(n, true).status, docs::ActionResult::Status::Posted);
  EXPECT_NEAR(num("select fy_je from jxc_yyfy where gl_djh=?", {n}), 55, 1e-8);

  std::map<QString, reports::SummaryRow> rows = maySummary(true);
  ASSERT_TRUE(rows.count(kGoods));
  const reports::SummaryRow& r = rows.at(kGoods);
  EXPECT_NEAR(r.inValue, 50, 1e-8);
  EXPECT_NEAR(r.outQty, 11, 1e-8);
  EXPECT_NEAR(r.outValue, 55, 1e-8);
  EXPECT_NEAR(r.closingQty, -1, 1e-8);
  EXPECT_NEAR(r.closingValue, -5, 1e-8);
  EXPECT_NEAR(r.diffQty, 0, 1e-8);
  EXPECT_NEAR(r.diffValue, 0, 1e-8);
  // Without costs the return counts at its price.
  rows = maySummary(false);
  ASSERT_TRUE(rows.count(kGoods));
  EXPECT_NEAR(rows.at(kGoods).outValue, 110, 1e-8);
}

VERINTO_ENGINES(AverageReturn);

// 10 received at 5 on the 10th, 5 returned at 12 on the 15th, then 10 received at 8 dated the
// 12th.  Under moving average the late receipt's walk takes the return at the new average
// (6.5 a piece, 32.50: 15 pieces worth 97.50 stay) while its cost columns still say 25 and its
// income 35, so the summary at cost is 7.50 apart; the outbound cost sync takes the return to
// the average before it and its income to 27.50, and the summary closes.  Under FIFO the return
// took the pieces of the 10th (25, its income 35), and the sync is refused there.
class ReturnCostSync : public BooksTest {
 protected:
  struct Case {
    int method;                     // cs_cs032
    double diffBefore;              // the summary's 差额 before the sync
    double unitCost, cost, income;  // the return's after the sync
    double closing;                 // what the 15 pieces left are worth
    int repriced;
  };
  void syncAfterALateReceipt(const Case& c) {
    setSetting("cs_cs032", c.method);
    dm().execSql("insert into jxc_goodsclass (gc_sn,gc_name,gc_key,gc_pid,gc_cid) values ('91','五金',90,1,1)");
    addGoods(kGoods, QStringLiteral("垫圈"), 5);
    dm().execSql("update jxc_goods set gc_sn='91' where g_sn=?", {kGoods});
    DocHeader h;
    h.date = QStringLiteral("2023-05-10");
    ASSERT_EQ(checkPurchaseReceipt(storePurchaseReceipt(h, {{kGoods, 10, 5}})).status, docs::ActionResult::Status::Posted);
    h.date = QStringLiteral("2023-05-15");
    const QString r = storePurchaseReturn(h, {{kGoods, 5, 12}});
    ASSERT_EQ(checkPurchaseReturn(r).status, docs::ActionResult::Status::Posted);
    h.date = QStringLiteral("2023-05-12");
    ASSERT_EQ(checkPurchaseReceipt(storePurchaseReceipt(h, {{kGoods, 10, 8}})).status, docs::ActionResult::Status::Posted);
    const auto costOf = [&] { return num("select gl_zcb from jxc_goodslist where gl_djh=? and gl_flag='ct'", {r}); };
    EXPECT_NEAR(costOf(), -25, 1e-8);
    EXPECT_NEAR(maySummary(true).at(kGoods).diffValue, c.diffBefore, 1e-8);

    if (c.method == 1) {
      // Under FIFO the sync is refused by the rules themselves: the return keeps its pieces.
      EXPECT_THROW(inventory::syncOutboundCost({.startDate = "2023-05-01", .warehouse = "-1", .documents = true}),
                   CoreError);
    } else {
      const inventory::OutboundCostResult synced =
          inventory::syncOutboundCost({.startDate = "2023-05-01", .warehouse = "-1", .documents = true});
      EXPECT_EQ(synced.rowsRepriced, c.repriced);
    }
    EXPECT_NEAR(num("select gl_cbj from jxc_goodslist where gl_djh=? and gl_flag='ct'", {r}), c.unitCost, 1e-8);
    EXPECT_NEAR(costOf(), -c.cost, 1e-8);
    EXPECT_NEAR(num("select gl_je from jxc_goodslist where gl_djh=? and gl_flag='ct'", {r}), -60, 1e-8)
        << "the price to the supplier stays";
    EXPECT_EQ(num("select count(*) from jxc_yyfy where gl_djh=?", {r}), 1);
    EXPECT_NEAR(num("select fy_je from jxc_yyfy where gl_djh=?", {r}), c.income, 1e-8);
    EXPECT_EQ(text("select fy_note from jxc_yyfy where gl_djh=?", {r}), QStringLiteral("采购退货单") + r + "成本差额");
    const reports::SummaryRow row = maySummary(true).at(kGoods);
    EXPECT_NEAR(row.outValue, c.cost, 1e-8);
    EXPECT_NEAR(row.closingQty, 15, 1e-8);
    EXPECT_NEAR(row.closingValue, c.closing, 1e-8);
    EXPECT_NEAR(row.diffValue, 0, 1e-8);
    EXPECT_TRUE(booksViolations().isEmpty()) << booksViolations().join('\n').toStdString();
  }
};

TEST_P(ReturnCostSync, UnderMovingAverageTheSyncRecostsTheReturnAndItsIncome) {
  syncAfterALateReceipt({.method = 0, .diffBefore = 7.5, .unitCost = 6.5, .cost = 32.5, .income = 27.5,
                         .closing = 97.5, .repriced = 1});
}

TEST_P(ReturnCostSync, UnderFifoTheSyncLeavesTheReturnAtItsPieces) {
  syncAfterALateReceipt({.method = 1, .diffBefore = 0, .unitCost = 5, .cost = 25, .income = 35,
                         .closing = 5 * 5 + 10 * 8, .repriced = 0});
}

// The return's income is rewritten in the sync's own transaction: a failure writing it leaves
// the return's cost and every other row as they were.
TEST_P(ReturnCostSync, AFailureWritingTheIncomeLeavesTheReturnAsItWas) {
  setSetting("cs_cs032", 0);
  addGoods(kGoods, QStringLiteral("垫圈"), 5);
  DocHeader h;
  h.date = QStringLiteral("2023-05-10");
  ASSERT_EQ(checkPurchaseReceipt(storePurchaseReceipt(h, {{kGoods, 10, 5}})).status, docs::ActionResult::Status::Posted);
  h.date = QStringLiteral("2023-05-15");
  ASSERT_EQ(checkPurchaseReturn(storePurchaseReturn(h, {{kGoods, 5, 12}})).status, docs::ActionResult::Status::Posted);
  h.date = QStringLiteral("2023-05-12");
  ASSERT_EQ(checkPurchaseReceipt(storePurchaseReceipt(h, {{kGoods, 10, 8}})).status, docs::ActionResult::Status::Posted);
  const QString before = booksSnapshot();
  injectTableFailure("jxc_yyfy");
  EXPECT_THROW(inventory::syncOutboundCost({.startDate = "2023-05-01", .warehouse = "-1", .documents = true}), SqlError);
  removeTableFailure("jxc_yyfy");
  EXPECT_EQ(booksSnapshot(), before);
}

VERINTO_ENGINES(ReturnCostSync);

// The summary at cost waits for the outbound cost sync under the moving average, and closes
// after it.  7101: 10 received at 5 on the 1st, 2 sold on the 5th (cost 5, 10), then 10 at 8
// dated the 3rd checked: the walk takes the sale at 6.50 (13), its cost columns say 10, 差额 3.
// 7102: 10 at 5 on the 1st, 2 sold on the 2nd (cost 5), 12 at 8 on the 3rd (136 for 20, 6.80
// a piece), 1 returned on the 4th at its sale's cost of 5 while the walk takes it in at 6.80.
class CostModeWaitsForTheSync : public BooksTest {};

TEST_P(CostModeWaitsForTheSync, ASaleBehindABackDatedReceiptAndAReturnAfterTheAverageMoved) {
  setSetting("cs_cs032", 0);
  dm().execSql("insert into jxc_goodsclass (gc_sn,gc_name,gc_key,gc_pid,gc_cid) values ('91','五金',90,1,1)");
  const auto receive = [](const QString& goods, const char* date, double qty, double price) {
    DocHeader h;
    h.date = QString::fromLatin1(date);
    ASSERT_TRUE(checkPurchaseReceipt(storePurchaseReceipt(h, {{goods, qty, price}})).posted());
  };
  const auto sell = [](const QString& goods, const char* date) {
    DocHeader h;
    h.date = QString::fromLatin1(date);
    DocLine l{goods, 2, 9};
    l.cost = 5;
    const QString sale = storeSale(h, {l});
    EXPECT_TRUE(checkSale(sale).posted());
    return sale;
  };
  for (const char* goods : {"7101", "7102"}) {
    addGoods(QString::fromLatin1(goods), QStringLiteral("垫圈"), 5);
    dm().execSql("update jxc_goods set gc_sn='91' where g_sn=?", {QString::fromLatin1(goods)});
  }
  receive("7101", "2023-05-01", 10, 5);
  sell("7101", "2023-05-05");
  receive("7101", "2023-05-03", 10, 8);
  receive("7102", "2023-05-01", 10, 5);
  const QString sale = sell("7102", "2023-05-02");
  receive("7102", "2023-05-03", 12, 8);
  DocHeader h;
  h.date = "2023-05-04";
  DocLine back{"7102", 1, 9};
  back.cost = 5;
  back.layerDoc = sale;
  back.link = qlonglong(num("select idck from jxc_lsxssp where gl_djh=?", {sale}));
  ASSERT_TRUE(checkSalesReturn(storeSalesReturn(h, {back})).posted());
  ASSERT_FALSE(HasFatalFailure());

  auto rows = maySummary(true);
  EXPECT_NEAR(rows.at("7101").diffValue, 3, 1e-8);
  EXPECT_NEAR(rows.at("7102").diffValue, 5 - 6.8, 1e-8);
  inventory::syncOutboundCost({.startDate = "2023-05-01", .warehouse = "-1", .documents = true});
  rows = maySummary(true);
  for (const char* goods : {"7101", "7102"}) {
    SCOPED_TRACE(goods);
    EXPECT_NEAR(rows.at(goods).diffValue, 0, 1e-8);
    EXPECT_NEAR(rows.at(goods).diffQty, 0, 1e-8);
  }
  EXPECT_TRUE(booksViolations().isEmpty()) << booksViolations().join('\n').toStdString();
}

VERINTO_ENGINES(CostModeWaitsForTheSync);

}  // namespace return_price_tests
