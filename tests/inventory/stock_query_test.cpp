// The stock query's pages, the stock check against the ledger, the stock alarm and the
// receivable reminders, on both engines.
#include <gtest/gtest.h>

#include <QMap>

#include "db/datamodule.h"
#include "inventory/stockquery.h"
#include "support/books.h"

namespace stock_query_tests {

using namespace testing_support;
namespace st = inventory::stock;

using StockRow = QMap<QString, QVariant>;

// The statement's rows keyed by the first column's value (goods code, or as asked).
QMap<QString, StockRow> stockRowsBy(const Statement& s, const QString& key = "g_sn") {
  // Rows with the same key overwrite one another, so a test that counts the result counts distinct
  // keys. The map also sorts its keys, which lets tests compare keys() without regard to the
  // statement's row order.
  QMap<QString, StockRow> rows;
  Query q(&dm().ADOConn);
  q.setSql(s.sql, s.params);
  q.open();
  while (q.next()) {
    StockRow r;
    // Lower-casing the names lets the tests look columns up the same way however the engine spells
    // them.
    for (int i = 0; i < q.fieldCount(); ++i) r[q.fieldName(i).toLower()] = q.value(i);
    QString k;
    // A key of g_sn+ck_sn gives SQA/SQ1. The parts must be in lower case, because the row's names
    // already are.
    for (const QString& part : key.split('+')) k += (k.isEmpty() ? "" : "/") + r[part].toString();
    rows[k] = r;
  }
  return rows;
}

// Each test starts from two warehouses and three goods without stock, then adds the stock, ledger
// or batch rows it needs through the helpers or its own SQL.
class StockQuery : public BooksTest {
 protected:
  void SetUp() override {
    BooksTest::SetUp();
    // A skip or fatal failure in the base only returns from its own SetUp, so without this test
    // the lines below would go on to use books that may not be there.
    if (IsSkipped() || HasFatalFailure()) return;
    // Under 0 the pages value stock as quantity times cost; a test that wants the stored value
    // sets 1 itself.
    setSetting("cs_cs032", 0);
    addWarehouse("SQ1", "一仓");
    addWarehouse("SQ2", "二仓");
    addGoods("SQA", "甲", 2, 2);
    // The 4.5 differs from the costs 3 and 5 that the tests put on SQB's stock rows, so a result
    // of 4.5 can only come from the goods.
    addGoods("SQB", "乙", 3, 4.5);
    addGoods("SQC", "丙", 1, 1);
    // Classes 0101 and 0102 share the parent 01, so a filter on 01 finds SQA and SQB while the
    // full code finds one. The selling prices 10 and 5 feed the sale values, and the minimums 6
    // and 0 feed the alarm.
    dm().execSql("update jxc_goods set g_sj=10,g_zdkc=6,gc_sn='0101' where g_sn='SQA'");
    dm().execSql("update jxc_goods set g_sj=5,g_zdkc=0,gc_sn='0102' where g_sn='SQB'");
    // SQC is the disabled goods; a test sees it only where a page lists such goods.
    dm().execSql("update jxc_goods set g_jy=1 where g_sn='SQC'");
  }
  // The total cost is passed in, not worked out, so a test can make it disagree with quantity
  // times cost. The sold quantity is 1 in each row, so two rows total 2.
  static void stockRow(const QString& g, const QString& w, double sl, double zsl, double cbj, double zcb) {
    dm().execSql("insert into jxc_kcsp (g_sn,ck_sn,kc_sl,kc_zsl,kc_cbj,kc_xssl,kc_zcb) values (?,?,?,?,?,1,?)",
                 {g, w, sl, zsl, cbj, zcb});
  }
  // Unlike stockRow, the value is worked out here as balance times average: 8 at 2.25 gives 18.
  static qlonglong ledgerRow(const QString& g, const QString& w, const QString& date, double kc, double pjjj) {
    dm().execSql("insert into jxc_goodslist (gl_flag,gl_djh,gl_kdrq,g_sn,g_name,ck_sn,ck_name,gl_sl,gl_kc,gl_pjjj,gl_kczje) "
                 "values ('cj','CJ1',?,?,'名',?,?,?,?,?,?)",
                 {date, g, w, w == "SQ1" ? "一仓" : "二仓", kc, kc, pjjj, kc * pjjj});
    return num("select max(id) from jxc_goodslist");
  }
};

TEST_P(StockQuery, TheFourFormsOfTheFirstPage) {
  stockRow("SQA", "SQ1", 5, 5, 2, 10);
  // The stored 57 is deliberately not 15 × 4 = 60, which shows which of the two a page used.
  stockRow("SQA", "SQ2", 15, 15, 4, 57);
  stockRow("SQB", "SQ1", 3, 2, 3, 9);
  stockRow("SQB", "SQ2", -3, -2, 5, 0);  // book quantities sum to 0: the goods' g_pjjj

  auto one = stockRowsBy(st::stockStatement({.warehouse = "SQ1"}));
  ASSERT_EQ(one.size(), 2);
  EXPECT_NEAR(one["SQA"]["cbjj"].toDouble(), 2, 1e-8);
  EXPECT_NEAR(one["SQA"]["kczje"].toDouble(), 10, 1e-8);
  // The sale value is 5 pieces at the selling price of 10.
  EXPECT_NEAR(one["SQA"]["xszje"].toDouble(), 50, 1e-8);

  auto all = stockRowsBy(st::stockStatement({.warehouse = "-1"}));
  ASSERT_EQ(all.size(), 2);
  EXPECT_NEAR(all["SQA"]["kcsl"].toDouble(), 20, 1e-8);
  EXPECT_NEAR(all["SQA"]["cbjj"].toDouble(), 3.5, 1e-8);  // (5×2 + 15×4) / 20
  // 20 × 3.5, or 10 + 60; the stored costs would give 67.
  EXPECT_NEAR(all["SQA"]["kczje"].toDouble(), 70, 1e-8);
  EXPECT_NEAR(all["SQB"]["cbjj"].toDouble(), 4.5, 1e-8);

  setSetting("cs_cs032", 1);
  one = stockRowsBy(st::stockStatement({.warehouse = "SQ2"}));
  EXPECT_NEAR(one["SQA"]["kczje"].toDouble(), 57, 1e-8);  // the stored value
  all = stockRowsBy(st::stockStatement({.warehouse = "-1"}));
  EXPECT_NEAR(all["SQA"]["cbjj"].toDouble(), 3.35, 1e-8);  // 67 / 20
  EXPECT_NEAR(all["SQA"]["kczje"].toDouble(), 67, 1e-8);
  // SQB's quantities still cancel out, so there is nothing to divide its stored cost by and the
  // goods' own average stands.
  EXPECT_NEAR(all["SQB"]["cbjj"].toDouble(), 4.5, 1e-8);

  // Filters: class with subclasses, text, zero stock, disabled goods, the search dialog.
  setSetting("cs_cs032", 0);
  // SQC is both disabled and at zero, so showing disabled goods raises the count to 3 and hiding
  // zero stock brings it back to 2.
  stockRow("SQC", "SQ1", 0, 0, 1, 0);
  EXPECT_EQ(stockRowsBy(st::stockStatement({.warehouse = "SQ1", .classSn = "01"})).size(), 2);
  EXPECT_EQ(stockRowsBy(st::stockStatement({.warehouse = "SQ1", .classSn = "0101"})).keys(), QStringList{"SQA"});
  EXPECT_EQ(stockRowsBy(st::stockStatement({.warehouse = "SQ1", .text = "乙"})).keys(), QStringList{"SQB"});
  EXPECT_EQ(stockRowsBy(st::stockStatement({.warehouse = "SQ1", .showDisabled = true})).size(), 3);
  EXPECT_EQ(stockRowsBy(st::stockStatement({.warehouse = "SQ1", .hideZero = true, .showDisabled = true})).size(), 2);
  // The condition applies to the total over the warehouses: 5 + 15 reaches 20, though neither row
  // does alone.
  EXPECT_EQ(stockRowsBy(st::stockStatement({.warehouse = "-1", .comparison = ">=", .quantity = 20})).keys(),
            QStringList{"SQA"});
  // The percent sign is searched for as a plain character; taken as a wildcard it would list all
  // the goods.
  EXPECT_EQ(stockRowsBy(st::stockStatement({.warehouse = "-1", .text = "%"})).size(), 0);
}

TEST_P(StockQuery, FooterTotalsAndTheMinimumStockColour) {
  // Stock 5 and book stock 6 differ, so the totals 8 and 9 below cannot be mixed up.
  stockRow("SQA", "SQ1", 5, 6, 2, 10);
  stockRow("SQB", "SQ1", 3, 3, 3, 9);
  const st::StockTotals t = st::stockTotals({.warehouse = "SQ1"});
  EXPECT_NEAR(t.qty, 8, 1e-8);
  EXPECT_NEAR(t.book, 9, 1e-8);
  EXPECT_NEAR(t.sold, 2, 1e-8);
  EXPECT_NEAR(t.stockValue, 19, 1e-8);
  // 5 × 10 for SQA plus 3 × 5 for SQB.
  EXPECT_NEAR(t.saleValue, 65, 1e-8);
  // The search dialog's conditions leave the totals alone.
  EXPECT_NEAR(st::stockTotals({.warehouse = "SQ1", .comparison = ">", .quantity = 100}).qty, 8, 1e-8);
  EXPECT_TRUE(st::belowMinimum(5, 6));
  // Stock equal to the minimum is not below it.
  EXPECT_FALSE(st::belowMinimum(5, 5));
}

TEST_P(StockQuery, HistoryAtADayTakesTheLastLedgerRow) {
  stockRow("SQA", "SQ1", 9, 9, 2, 18);
  stockRow("SQB", "SQ1", 1, 1, 3, 3);
  ledgerRow("SQA", "SQ1", "2024-01-05", 4, 2);
  ledgerRow("SQA", "SQ1", "2024-01-06 23:59", 7, 2.5);
  // Same minute as the row before, so the larger id makes this the day's last row.
  ledgerRow("SQA", "SQ1", "2024-01-06 23:59", 8, 2.25);
  ledgerRow("SQA", "SQ1", "2024-01-07", 9, 2);
  ledgerRow("SQB", "SQ1", "2024-01-07", 1, 3);
  // A bare date covers the whole day: the 23:59 rows count, those of the 7th do not.
  auto rows = stockRowsBy(st::historyStatement({.warehouse = "SQ1", .date = "2024-01-06"}));
  ASSERT_EQ(rows.keys(), QStringList{"SQA"});  // SQB's first row is later
  // The balance comes from the ledger row, not from the 9 now in stock.
  EXPECT_NEAR(rows["SQA"]["gl_kc"].toDouble(), 8, 1e-8);
  EXPECT_NEAR(rows["SQA"]["gl_pjjj"].toDouble(), 2.25, 1e-8);
  EXPECT_NEAR(rows["SQA"]["gl_kczje"].toDouble(), 18, 1e-8);
  rows = stockRowsBy(st::historyStatement({.warehouse = "SQ1", .date = "2024-01-07", .classSn = "0102"}));
  EXPECT_EQ(rows.keys(), QStringList{"SQB"});
}

TEST_P(StockQuery, BatchPageAndTheSafeDeletionOfExhaustedBatches) {
  const char* batch =
      "insert into jxc_rklist (gl_flag,gl_djh,gl_kdrq,g_sn,gl_dj,gl_sl,gl_zje,ck_sn,gl_sysl,gl_dqkc,id2,gl_ckzcb) "
      "values (?,?,?,?,?,?,?,?,?,0,?,?)";
  // Each batch holds what came in less what its pieces took.
  dm().execSql(batch, {"cj", "CJ1", "2024-01-01", "SQA", 2, 10, 20, "SQ1", 4, 1, 12});
  dm().execSql(batch, {"qc", "", "2024-01-01", "SQA", 2, 5, 10, "SQ1", 0, 2, 10});     // exhausted, free
  dm().execSql(batch, {"cj", "CJ2", "2024-01-02", "SQA", 3, 5, 15, "SQ1", 0, 3, 15});  // exhausted, consumed by XS1
  dm().execSql(batch, {"cj", "CJ3", "2024-01-02", "SQB", 3, 5, 15, "SQ2", 0, 4, 15});  // exhausted, other warehouse
  // This issue took all 5 pieces of CJ2. It names the batch by number and by rkid 3, the id CJ2
  // gets as the third batch in an empty table.
  dm().execSql("insert into jxc_cklist (gl_flag,gl_djh,gl_kdrq,g_sn,gl_sl,gl_cbj,gl_zcb,gl_djh2,gl_sysl,ck_sn,id2,rkid,ckid) "
               "values ('xs','XS1','2024-01-03','SQA',5,3,15,'CJ2',5,'SQ1',1,3,1)");
  auto rows = stockRowsBy(st::batchStatement({.warehouse = "SQ1"}), "gl_djh");
  ASSERT_EQ(rows.keys(), QStringList{"CJ1"});
  // What came in, 20, less the 12 taken; the 4 pieces left at 2 give the same.
  EXPECT_NEAR(rows["CJ1"]["zje"].toDouble(), 8, 1e-8);
  EXPECT_EQ(rows["CJ1"]["dnote"].toString(), QString("采购入库单"));
  // The opening batch has no document number and counts under the empty key, which makes four.
  EXPECT_EQ(stockRowsBy(st::batchStatement({.warehouse = "-1", .showZero = true}), "gl_djh").size(), 4);
  EXPECT_EQ(stockRowsBy(st::batchStatement({.warehouse = "-1", .classSn = "0102", .showZero = true}), "gl_djh").keys(),
            QStringList{"CJ3"});

  // Only the opening batch goes: CJ1 still holds 4, CJ2 has an issue against it and CJ3 lies in
  // the other warehouse.
  EXPECT_EQ(st::deleteExhaustedBatches("SQ1"), 1);
  EXPECT_EQ(count("select count(*) from jxc_rklist where gl_flag='qc'"), 0);
  EXPECT_EQ(count("select count(*) from jxc_rklist where gl_djh in ('CJ2','CJ3')"), 2);
}

TEST_P(StockQuery, TheCheckListsOnlyStockThatDiffersFromTheLastLedgerRow) {
  stockRow("SQA", "SQ1", 10, 10, 2, 20);
  stockRow("SQB", "SQ1", 10, 9.5, 3, 30);
  stockRow("SQC", "SQ1", 7, 7, 1, 7);  // disabled: listed like any other
  stockRow("SQA", "SQ2", 4, 4, 2, 8);  // no ledger row at all: not listed
  ledgerRow("SQA", "SQ1", "2024-01-01", 3, 2);
  ledgerRow("SQA", "SQ1", "2024-01-02", 10, 2);
  ledgerRow("SQB", "SQ1", "2024-01-02", 9.5, 3);
  ledgerRow("SQC", "SQ1", "2024-01-02", 6, 1);
  // With cs_sprk not set here, kc_sl is compared: SQB has 10 against 9.5 and SQC 7 against 6. SQA
  // matches its later row of 10; the older 3 does not matter.
  EXPECT_EQ(stockRowsBy(st::stockCheckStatement("-1", "")).keys(), (QStringList{"SQB", "SQC"}));
  EXPECT_EQ(stockRowsBy(st::stockCheckStatement("SQ1", "丙")).keys(), QStringList{"SQC"});
  // From here the check compares the book quantity kc_zsl instead.
  setSetting("cs_sprk", 1);
  EXPECT_TRUE(st::bookStockShown());
  const auto rows = st::stockCheckRows("SQ1", "");
  ASSERT_EQ(rows.size(), 1u);  // the book stock 9.5 of SQB agrees
  EXPECT_EQ(rows[0].goods, QString("SQC"));
  // The balance is the ledger's 6, not the 7 in stock.
  EXPECT_NEAR(rows[0].balance, 6, 1e-8);
  EXPECT_EQ(rows[0].warehouseName, QString("一仓"));
}

TEST_P(StockQuery, AlarmByTotalOrByWarehouse) {
  dm().execSql("update jxc_goods set g_kc=5 where g_sn='SQA'");    // minimum 6
  dm().execSql("update jxc_goods set g_kc=-1 where g_sn='SQB'");   // minimum 0, negative
  dm().execSql("update jxc_goods set g_kc=-2,g_zdkc=1 where g_sn='SQC'");  // disabled
  // The 7 here differs from the 5 in g_kc, so the two forms of the alarm must disagree on SQA.
  stockRow("SQA", "SQ1", 7, 7, 1, 7);
  stockRow("SQB", "SQ1", 0, 0, 1, 0);
  stockRow("SQC", "SQ1", 0, 0, 1, 0);
  // Over all warehouses g_kc is compared with the minimum: 5 is below 6 and -1 below 0. SQC's -2
  // is below 1 too, but this form leaves disabled goods out.
  const auto total = stockRowsBy(st::alarmStatement("-1", ""));
  EXPECT_EQ(total.keys(), (QStringList{"SQA", "SQB"}));
  EXPECT_NEAR(total["SQA"]["kc"].toDouble(), 5, 1e-8);
  // In one warehouse: SQA holds 7 there; SQB's 0 is not below 0; the disabled SQC is listed.
  EXPECT_EQ(stockRowsBy(st::alarmStatement("SQ1", "")).keys(), QStringList{"SQC"});
  // The start-up reminders leave disabled goods out of a warehouse's list.
  EXPECT_TRUE(stockRowsBy(st::alarmStatement("SQ1", "", true)).isEmpty());
  EXPECT_EQ(stockRowsBy(st::alarmStatement("-1", "甲")).keys(), QStringList{"SQA"});
  EXPECT_EQ(st::countText(2), QString("2 条"));
}

TEST_P(StockQuery, ReceivablesTakeEachCustomersLatestRow) {
  addCustomer("K1", "一号客户");
  addCustomer("K2", "二号客户");
  addCustomer("K10", "十号客户");
  const char* row = "insert into jxc_ysyfk (k_rq,k_ljje,k_type,k_ghskh,gl_djh) values (?,?,'kh',?,?)";
  dm().execSql(row, {"2024-01-01 09:00", 100, "K1", "a"});
  dm().execSql(row, {"2024-01-02 09:00", 0, "K1", "b"});  // latest balance 0: not listed
  dm().execSql(row, {"2024-01-01 09:00", 50, "K2", "c"});
  dm().execSql(row, {"2024-01-01 09:00", 70, "K2", "d"});  // same date, larger id
  // Concatenated text would mix K1's "…09:00"+"0" with K10's dates; the pair join does not.
  dm().execSql(row, {"2024-01-02 09:0", 30, "K10", "e"});
  const auto rows = stockRowsBy(st::receivableStatement(""), "gl_djh");
  // K1's older balance of 100 must not come back once its latest is 0, and K2 shows only d, the
  // larger id of its two rows on one date.
  EXPECT_EQ(rows.keys(), (QStringList{"d", "e"}));
  EXPECT_EQ(stockRowsBy(st::receivableStatement("K2"), "gl_djh").keys(), QStringList{"d"});
}

VERINTO_ENGINES(StockQuery);

}  // namespace stock_query_tests
