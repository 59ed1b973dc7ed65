// The stock screens' rules read against what the operator sees: the outbound cost sync on a
// carton line with tax, opening stock changed after another operator deleted it, opening
// stock and the monthly summary, the stock query's print, and the receivable reminder's
// customer box.  One table of cases on one account set, on both engines.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <functional>

#include "core/bookssql.h"
#include "core/doccheck.h"
#include "core/documentkinds.h"
#include "core/errors.h"
#include "core/rounding.h"
#include "db/datamodule.h"
#include "inventory/openingstock.h"
#include "masterdata/goods.h"
#include "db/database.h"
#include "inventory/stockquery.h"
#include "inventory/stockrepair.h"
#include "ledgerfixture.h"
#include "platform/paths.h"
#include "platform/report/report.h"
#include "support/casetable.h"
#include "support/testsupport.h"

namespace stock_followups_tests {

using namespace testing_support;
using namespace ledgerfix;
namespace op = inventory::opening;

const QString kCarton = QStringLiteral("S7000001");
const QString kOpen = QStringLiteral("S7000002");
const QString kBatch = QStringLiteral("S7000003");
const QString kShown = QStringLiteral("S7000004");
const QString kBulk = QStringLiteral("S7000005");
const QString kOpeningWarehouse = QStringLiteral("300001");
const QString kDialogWarehouse = QStringLiteral("300002");

class StockFollowUps : public MayBooks {};

// The quantity, cost and profit columns of a document's ledger rows, as text.
QString costsOf(const QString& number) {
  const books::Rows r = books::select(
      "select gl_sl,gl_cbj,gl_zcb,gl_lr,gl_je from jxc_goodslist where gl_djh=? order by id", {number});
  QStringList rows;
  for (int i = 0; i < r.size(); ++i) {
    QStringList cells;
    for (int c = 0; c < 5; ++c) cells << QString::number(round8(r.num(i, c)), 'f', 6);
    rows << cells.join('/');
  }
  return rows.join(';');
}

// Cartons of 12 at 80 a carton with 13% tax, entered at the cost of 5 a piece.
DocLine cartons(double qty) {
  DocLine l{kCarton, qty, 80};
  l.factor = 12;
  l.taxRate = 13;
  l.cost = 60;
  return l;
}

// Item: the sync writes a carton line's cost per carton, its base cost and its total cost
// from the base quantity; the profit is the amount without tax less the cost; cancelling
// and checking again gives the same ledger.
void cartonLineWithTax() {
  addGoods(kCarton, "纸箱螺丝", 5);
  dm().execSql("update jxc_goods set g_zhxs=12 where g_sn=?", {kCarton});
  DocHeader h;
  h.date = "2023-05-01";
  expectPosted(checkPurchaseReceipt(storePurchaseReceipt(h, {{kCarton, 100, 5}})));
  DocHeader s;
  s.date = "2023-05-05";
  const QString sale = storeSale(s, {cartons(2)});
  expectPosted(checkSale(sale));
  DocHeader t;
  t.date = "2023-05-06";
  const QString salesReturn = storeSalesReturn(t, {cartons(1)});
  expectPosted(checkSalesReturn(salesReturn));
  // A department issue of one carton.
  const QString issue = checkfix::storeDeptIssue("2023-05-07", kMain, {{kCarton, 1, 60}});
  dm().execSql("update jxc_bmlysp set g_zhxs=12,ly_zsl=12 where gl_djh=?", {issue});
  expectPosted(docs::runCheck(docs::kind("LY"), issue));
  // A receipt dated the 3rd, entered later, lifts the cost before the sale to 6.5 a piece.
  h.date = "2023-05-03";
  expectPosted(checkPurchaseReceipt(storePurchaseReceipt(h, {{kCarton, 100, 8}})));

  inventory::syncOutboundCost({.startDate = "2023-05-01", .warehouse = kMain, .documents = true});

  const double c = num("select gl_cbj from jxc_goodslist where gl_djh=?", {sale});
  EXPECT_NEAR(c, 6.5, 1e-8);
  EXPECT_NEAR(num("select ls_cbj from jxc_lsxssp where gl_djh=?", {sale}), 78, 1e-8) << "per carton";
  EXPECT_NEAR(num("select ls_cbj2 from jxc_lsxssp where gl_djh=?", {sale}), 6.5, 1e-8) << "per piece";
  EXPECT_NEAR(num("select ls_zcb from jxc_lsxssp where gl_djh=?", {sale}), 24 * 6.5, 1e-8);
  EXPECT_NEAR(num("select gl_zcb from jxc_goodslist where gl_djh=?", {sale}), 156, 1e-8);
  EXPECT_NEAR(num("select gl_lr from jxc_goodslist where gl_djh=?", {sale}), 160 - 156, 1e-8) << "without the tax";
  EXPECT_NEAR(num("select ls_lr from jxc_lsxsd where gl_djh=?", {sale}), 4, 1e-8);

  // The return and the issue after it go at the synced cost too: 6.5 a piece, 78 a carton.
  EXPECT_NEAR(num("select gl_cbj from jxc_goodslist where gl_djh=?", {salesReturn}), 6.5, 1e-8);
  EXPECT_NEAR(num("select th_cbj from jxc_xsthsp where gl_djh=?", {salesReturn}), 78, 1e-8);
  EXPECT_NEAR(num("select th_zcb from jxc_xsthsp where gl_djh=?", {salesReturn}), 78, 1e-8);
  EXPECT_NEAR(num("select gl_zcb from jxc_goodslist where gl_djh=?", {salesReturn}), -78, 1e-8);
  EXPECT_NEAR(num("select gl_lr from jxc_goodslist where gl_djh=?", {salesReturn}), -80 + 78, 1e-8);
  EXPECT_NEAR(num("select th_lr from jxc_xsthd where gl_djh=?", {salesReturn}), 78 - 80, 1e-8);

  EXPECT_NEAR(num("select gl_dj from jxc_goodslist where gl_djh=?", {issue}), 6.5, 1e-8);
  EXPECT_NEAR(num("select ly_dj from jxc_bmlysp where gl_djh=?", {issue}), 78, 1e-8) << "per carton";
  EXPECT_NEAR(num("select ly_zje from jxc_bmlysp where gl_djh=?", {issue}), 78, 1e-8);
  EXPECT_NEAR(num("select ly_zje from jxc_bmlyd where gl_djh=?", {issue}), 78, 1e-8);

  // Cancelling and checking again posts what the sync wrote.
  const QString saleLedger = costsOf(sale), returnLedger = costsOf(salesReturn);
  ASSERT_TRUE(cancelConfirmed(docs::kind("XT"), salesReturn));
  ASSERT_TRUE(cancelConfirmed(docs::kind("XS"), sale));
  expectPosted(checkSale(sale));
  expectPosted(checkSalesReturn(salesReturn));
  EXPECT_EQ(costsOf(sale).toStdString(), saleLedger.toStdString());
  EXPECT_EQ(costsOf(salesReturn).toStdString(), returnLedger.toStdString());
}

// Items: opening stock changed after another operator deleted it is refused inside the
// transaction, and the opening screens leave the monthly stock summary alone.
void openingStockGoneAndTheMonthlySummary() {
  platform::clock::fix(QDateTime(QDate(2026, 3, 10), QTime(9, 0)));
  addGoods(kOpen, "期初螺丝", 2.5);
  addGoods(kBatch, "期初垫片", 2);
  addGoods(kBulk, "期初螺母", 1.5);
  dm().execSql("update jxc_goods set gc_sn='S7CLASS' where g_sn=?", {kBulk});
  addWarehouse(kOpeningWarehouse, "期初仓");
  dm().execSql("insert into jxc_kcjs (js_rq,ck_sn,js_sl,js_zje) values ('2026-03',?,100,1000)", {kOpeningWarehouse});
  const auto summary = [&] {
    return text("select js_sl||'/'||js_zje from jxc_kcjs where ck_sn=?", {kOpeningWarehouse}).toStdString();
  };
  const std::string untouched = summary();

  op::addOpening({.goods = kOpen, .warehouse = kOpeningWarehouse, .qty = 10, .cost = 3});
  EXPECT_EQ(summary(), untouched) << "add";
  op::modifyOpening({.goods = kOpen, .warehouse = kOpeningWarehouse, .qty = 4, .cost = 3});
  EXPECT_EQ(summary(), untouched) << "modify";
  EXPECT_EQ(op::deleteOpenings(kOpeningWarehouse, {kOpen}).deleted, 1);
  EXPECT_EQ(summary(), untouched) << "delete";
  EXPECT_EQ(op::bulkOpen({.warehouse = kOpeningWarehouse, .classSn = "S7CLASS", .qty = 2}), 1);
  EXPECT_EQ(summary(), untouched) << "bulk";

  // The other operator deleted it: the modify writes nothing and says why.
  const QString before = booksSnapshot();
  const double total = num("select g_kc from jxc_goods where g_sn=?", {kOpen});
  try {
    op::modifyOpening({.goods = kOpen, .warehouse = kOpeningWarehouse, .qty = 4, .cost = 3});
    ADD_FAILURE() << "modified opening stock that is gone";
  } catch (const CoreError& e) {
    EXPECT_EQ(e.message(), QString::fromUtf8(op::kOpeningGone));
  }
  EXPECT_NEAR(num("select g_kc from jxc_goods where g_sn=?", {kOpen}), total, 1e-8);
  EXPECT_EQ(booksSnapshot(), before);

  // FIFO: a batch deleted meanwhile absorbs no batch another operator added on its date.
  setSetting("cs_cs032", 1);
  op::addBatch({.goods = kBatch, .warehouse = kOpeningWarehouse, .qty = 10, .cost = 2, .receiptDate = "2024-03-01"});
  EXPECT_EQ(summary(), untouched) << "add batch";
  const qlonglong gone = qlonglong(num("select id from jxc_rklist where g_sn=?", {kBatch}));
  EXPECT_EQ(op::deleteOpenings(kOpeningWarehouse, {kBatch}).deleted, 1);
  op::addBatch({.goods = kBatch, .warehouse = kOpeningWarehouse, .qty = 7, .cost = 2, .receiptDate = "2024-03-01"});
  const QString withOther = booksSnapshot();
  EXPECT_THROW(op::modifyBatch({.goods = kBatch, .warehouse = kOpeningWarehouse, .qty = 4, .cost = 2, .receiptDate = "2024-03-01",
                                .batchId = gone}),
               CoreError);
  EXPECT_EQ(booksSnapshot(), withOther);
  EXPECT_NEAR(num("select sum(gl_sl) from jxc_rklist where g_sn=?", {kBatch}), 7, 1e-8);
  EXPECT_EQ(summary(), untouched);
  setSetting("cs_cs032", 0);
  platform::clock::fix(QDateTime(QDate(2023, 5, 20), QTime(9, 0)));
}

// Item: the stock query prints its first page through the shipped template, with the
// Item: opening stock entered in the goods dialog counted in the month's stock summary; the
// opening-stock screens take it back out when they change or delete that opening, under
// either cost method, so the settlement's summary is right.
void goodsDialogOpeningLeavesTheSummary() {
  platform::clock::fix(QDateTime(QDate(2026, 3, 10), QTime(9, 0)));
  addWarehouse(kDialogWarehouse, "录入仓");
  dm().execSql("insert into jxc_kcjs (js_rq,ck_sn,js_sl,js_zje) values ('2026-03',?,100,1000)", {kDialogWarehouse});
  const auto summary = [&] {
    return text("select js_sl||'/'||js_zje from jxc_kcjs where ck_sn=?", {kDialogWarehouse}).toStdString();
  };
  const std::string untouched = summary();
  struct Case {
    const char* what;
    int costMethod;
    std::function<void(const QString&)> change;
    const char* stockAfter;
  };
  const Case cases[] = {
      {"modified", 0,
       [](const QString& g) { op::modifyOpening({.goods = g, .warehouse = kDialogWarehouse, .qty = 4, .cost = 3}); }, "4"},
      {"deleted", 0, [](const QString& g) { EXPECT_EQ(op::deleteOpenings(kDialogWarehouse, {g}).deleted, 1); }, ""},
      {"batch modified", 1,
       [](const QString& g) {
         const qlonglong batch = qlonglong(num("select id from jxc_rklist where g_sn=? and ck_sn=?", {g, kDialogWarehouse}));
         op::modifyBatch({.goods = g, .warehouse = kDialogWarehouse, .qty = 6, .cost = 2.5, .receiptDate = "2024-03-01",
                          .batchId = batch});
       },
       "6"},
      {"batch added", 1,
       [](const QString& g) {
         op::addBatch({.goods = g, .warehouse = kDialogWarehouse, .qty = 2, .cost = 2, .receiptDate = "2024-03-02"});
       },
       "12"},
      {"deleted under FIFO", 1, [](const QString& g) { EXPECT_EQ(op::deleteOpenings(kDialogWarehouse, {g}).deleted, 1); }, ""},
  };
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    setSetting("cs_cs032", c.costMethod);
    const QString g = QStringLiteral("S70001%1").arg(++n, 2, 10, QLatin1Char('0'));
    addGoods(g, "录入螺丝", 2.5);
    {
      books::StatementScope scope;
      Transaction t(books::conn());
      masterdata::goods::writeOpeningStock(
          {.code = g, .name = "录入螺丝", .warehouseSn = kDialogWarehouse, .warehouseName = "录入仓", .price = 2.5, .qty = 10});
      t.commit();
    }
    EXPECT_NEAR(num("select js_sl from jxc_kcjs where ck_sn=?", {kDialogWarehouse}), 110, 1e-8);
    EXPECT_NEAR(num("select js_zje from jxc_kcjs where ck_sn=?", {kDialogWarehouse}), 1025, 1e-8);
    // The mark is kept out of the remark the ledgers show.
    EXPECT_EQ(text("select gl_bz from jxc_goodslist where g_sn=? and gl_flag='qc'", {g}), "");
    EXPECT_EQ(count("select count(*) from jxc_qcjs m inner join jxc_goodslist l on l.id=m.gl_id where l.g_sn=?", {g}), 1);
    c.change(g);
    EXPECT_EQ(count("select count(*) from jxc_qcjs m inner join jxc_goodslist l on l.id=m.gl_id where l.g_sn=?", {g}), 0);
    EXPECT_EQ(summary(), untouched);
    EXPECT_EQ(text("select kc_sl from jxc_kcsp where g_sn=? and ck_sn=?", {g, kDialogWarehouse}).isEmpty(),
              QString::fromLatin1(c.stockAfter).isEmpty());
    // Changed again, it is not taken back twice.
    if (*c.stockAfter && c.costMethod == 0) op::modifyOpening({.goods = g, .warehouse = kDialogWarehouse, .qty = 1, .cost = 2});
    EXPECT_EQ(summary(), untouched) << "again";
  }
  setSetting("cs_cs032", 0);
  platform::clock::fix(QDateTime(QDate(2023, 5, 20), QTime(9, 0)));
}

// warehouse shown and the company's data.
void stockQueryPrint() {
  addGoods(kShown, "打印螺丝", 4);
  DocHeader h;
  h.date = "2023-05-02";
  expectPosted(checkPurchaseReceipt(storePurchaseReceipt(h, {{kShown, 25, 4}})));
  platform::paths::ensureDir(platform::paths::reportDir());
  const QString file = platform::paths::reportDir() + "/kccx.vrt";
  QFile::remove(file);
  ASSERT_TRUE(QFile::copy(shippedReportDir() + "/kccx.vrt", file));
  const Statement st = inventory::stock::stockStatement({.warehouse = kMain, .text = "打印螺丝"});
  Query q(&dm().ADOConn);
  q.setSql(st.sql, st.params);
  platform::report::Report r;
  ASSERT_TRUE(r.load("kccx.fr3"));
  r.setLines(platform::report::ReportDataset::fromQuery(q));
  ASSERT_EQ(r.lines().rowCount(), 1);
  for (const auto& [name, value] : {std::pair{"ckName", "总仓库"}, {"comName", "华安贸易"}, {"comTele", "0571-1234"},
                                    {"comLxr", "王经理"}, {"comNote", "谢谢惠顾"}, {"comAddress", "解放路1号"}})
    r.setVariable(name, value);
  const platform::report::ReportDocument doc = r.render();
  ASSERT_EQ(doc.pageCount(), 1);
  for (const char* shown : {"华安贸易", "当前库存查询", "仓库：总仓库", "打印螺丝", "25", "4.00", "100.00",
                            "解放路1号　电话：0571-1234　联系人：王经理", "共1种商品。谢谢惠顾"})
    EXPECT_TRUE(doc.pageShows(0, QString::fromUtf8(shown))) << shown;
}

// Item: a customer name typed in the reminder's box but never picked lists nobody.
void reminderForANameNeverPicked() {
  dm().execSql("insert into jxc_ysyfk (gl_djh,k_ghskh,k_rq,k_type,k_ljje,k_yfje,k_sfje,k_djlx) values "
               "('YS23050200001','100001','2023-05-02','kh',50,50,0,'YS')");
  auto rows = [](const Statement& st) {
    Query q(&dm().ADOConn);
    q.setSql(st.sql, st.params);
    q.open();
    int n = 0;
    while (q.next()) ++n;
    return n;
  };
  namespace stock = inventory::stock;
  EXPECT_EQ(rows(stock::receivableReminderStatement("", "")), 1) << "every customer";
  EXPECT_EQ(rows(stock::receivableReminderStatement("全部客户", "")), 1) << "every customer";
  EXPECT_EQ(rows(stock::receivableReminderStatement("某某", "100001")), 1) << "the customer picked";
  EXPECT_EQ(rows(stock::receivableReminderStatement("某某", "")), 0) << "a name never picked";
  EXPECT_EQ(rows(stock::receivableReminderStatement("某某", "", true)), 0) << "a name never picked, bound";
}

TEST_P(StockFollowUps, EachScreenRuleAsTheOperatorMeetsIt) {
  runCaseTable({
      {"outbound cost sync on a carton line with tax", cartonLineWithTax},
      {"opening stock gone meanwhile, and the monthly summary", openingStockGoneAndTheMonthlySummary},
      {"goods dialog opening taken out of the monthly summary", goodsDialogOpeningLeavesTheSummary},
      {"receivable reminder for a name never picked", reminderForANameNeverPicked},
      {"stock query print", stockQueryPrint},
  });
}

VERINTO_ENGINES(StockFollowUps);

}  // namespace stock_followups_tests
