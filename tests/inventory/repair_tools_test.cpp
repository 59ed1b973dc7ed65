// The stock repair routines: average cost edit, outbound cost sync, ledger recompute, stock
// sync; each on both engines, each atomic.
#include <gtest/gtest.h>

#include <functional>

#include "core/bookssql.h"
#include "core/errors.h"
#include "inventory/stockrepair.h"
#include "ledgerfixture.h"
#include "support/failures.h"

namespace repair_tools_tests {

using namespace testing_support;
using namespace ledgerfix;

class RepairTools : public MayBooks {};

// A stock row and a ledger row of goods G written as they stand, for the average cost edit.
void repairStockRow(const QString& goods, const QString& warehouse, double qty, double cost) {
  dm().execSql("insert into jxc_kcsp (g_sn,ck_sn,kc_sl,kc_zsl,kc_cbj,kc_xssl,kc_zcb) values (?,?,?,?,?,0,?)",
               {goods, warehouse, qty, qty, cost, qty * cost});
}
qlonglong repairLedgerRow(const QString& goods, const QString& warehouse, const QString& date, double kc, double pjjj) {
  dm().execSql("insert into jxc_goodslist (gl_flag,gl_djh,gl_kdrq,g_sn,ck_sn,gl_sl,gl_kc,gl_pjjj,gl_kczje) "
               "values ('cj','CJ1',?,?,?,?,?,?,?)",
               {date, goods, warehouse, kc, kc, pjjj, kc * pjjj});
  return num("select max(id) from jxc_goodslist");
}

TEST_P(RepairTools, AverageCostOfOneWarehouseWeighsTheOthersByBookStock) {
  addGoods(kA, "螺丝", 5, 5.5);
  repairStockRow(kA, kMain, 10, 5);
  repairStockRow(kA, kSecond, 30, 7);
  const qlonglong earlier = repairLedgerRow(kA, kMain, "2023-05-02", 4, 5);
  const qlonglong last = repairLedgerRow(kA, kMain, "2023-05-03", 10, 5);
  const qlonglong sameDayLowerId = repairLedgerRow(kA, kMain, "2023-05-01", 6, 5);
  const qlonglong other = repairLedgerRow(kA, kSecond, "2023-05-03", 30, 7);

  EXPECT_EQ(inventory::averageCostRefusal({kA, kMain, 6}), QString());
  inventory::setGoodsAverageCost({.goods = kA, .warehouse = kMain, .cost = 6});
  EXPECT_NEAR(num("select kc_cbj from jxc_kcsp where g_sn=? and ck_sn=?", {kA, kMain}), 6, 1e-8);
  EXPECT_NEAR(num("select kc_cbj from jxc_kcsp where g_sn=? and ck_sn=?", {kA, kSecond}), 7, 1e-8);
  EXPECT_NEAR(num("select g_pjjj from jxc_goods where g_sn=?", {kA}), 6.75, 1e-8);
  EXPECT_NEAR(num("select g_cbj from jxc_goods where g_sn=?", {kA}), 6.75, 1e-8);
  EXPECT_NEAR(num("select gl_pjjj from jxc_goodslist where id=?", {last}), 6, 1e-8);
  EXPECT_NEAR(num("select gl_kczje from jxc_goodslist where id=?", {last}), 60, 1e-8);
  EXPECT_NEAR(num("select gl_kc from jxc_goodslist where id=?", {last}), 10, 1e-8);
  for (qlonglong untouched : {earlier, sameDayLowerId, other})
    EXPECT_NE(num("select gl_pjjj from jxc_goodslist where id=?", {untouched}), 6) << untouched;
}

TEST_P(RepairTools, AverageCostOfAllWarehousesSetsEveryOneAndTheGoods) {
  addGoods(kA, "螺丝", 5, 5.5);
  repairStockRow(kA, kMain, 10, 5);
  repairStockRow(kA, kSecond, 30, 7);
  const qlonglong main = repairLedgerRow(kA, kMain, "2023-05-03", 10, 5);
  const qlonglong second = repairLedgerRow(kA, kSecond, "2023-05-04", 30, 7);
  inventory::setGoodsAverageCost({.goods = kA, .warehouse = "-1", .cost = 0});  // 0 is accepted
  EXPECT_EQ(num("select count(*) from jxc_kcsp where g_sn=? and kc_cbj=0", {kA}), 2);
  EXPECT_EQ(num("select g_pjjj from jxc_goods where g_sn=?", {kA}), 0);
  for (qlonglong id : {main, second}) EXPECT_EQ(num("select gl_kczje from jxc_goodslist where id=?", {id}), 0);
}

TEST_P(RepairTools, NegativeAverageCostIsRefusedAndZeroBookStockKeepsTheGoodsAverage) {
  addGoods(kA, "螺丝", 5, 5.5);
  repairStockRow(kA, kMain, 0, 5);
  const QString before = booksSnapshot();
  const inventory::AverageCostEdit negative{.goods = kA, .warehouse = kMain, .cost = -1};
  EXPECT_EQ(inventory::averageCostRefusal(negative), "商品均价不能为负数！");
  inventory::setGoodsAverageCost(negative);
  EXPECT_EQ(booksSnapshot(), before);
  inventory::setGoodsAverageCost({.goods = kA, .warehouse = kMain, .cost = 9});
  EXPECT_NEAR(num("select kc_cbj from jxc_kcsp where g_sn=?", {kA}), 9, 1e-8);
  EXPECT_NEAR(num("select g_pjjj from jxc_goods where g_sn=?", {kA}), 5.5, 1e-8);
}

// A typed 0 in the only warehouse holding stock is the goods' average too: the stock rows say so.
TEST_P(RepairTools, AZeroAverageInTheOnlyWarehouseWithStockIsTheGoodsAverage) {
  addGoods(kA, "螺丝", 5, 5.5);
  repairStockRow(kA, kMain, 10, 5);
  repairLedgerRow(kA, kMain, "2023-05-03", 10, 5);
  inventory::setGoodsAverageCost({.goods = kA, .warehouse = kMain, .cost = 0});
  EXPECT_NEAR(num("select kc_zcb from jxc_kcsp where g_sn=?", {kA}), 0, 1e-8);
  EXPECT_NEAR(num("select g_pjjj from jxc_goods where g_sn=?", {kA}), 0, 1e-8);
  EXPECT_NEAR(num("select g_cbj from jxc_goods where g_sn=?", {kA}), 0, 1e-8);
}

// Under FIFO stock leaves at its batches' cost: the edit is refused in the rules themselves and
// the book and the batches stay 10 worth 50.00, for one warehouse or all.
TEST_P(RepairTools, TheAverageCostEditIsRefusedUnderFifo) {
  setSetting("cs_cs032", 1);
  addGoods(kA, "螺丝", 5);
  DocHeader h;
  h.date = "2023-05-01";
  expectPosted(checkPurchaseReceipt(storePurchaseReceipt(h, {{kA, 10, 5}})));
  const QString refusal = "当前成本核算方法为先进先出法，出库成本按入库批次计算，不能修改成本均价！";
  const QString before = booksSnapshot();
  for (const QString& warehouse : {kMain, QStringLiteral("-1")}) {
    const inventory::AverageCostEdit edit{.goods = kA, .warehouse = warehouse, .cost = 6};
    EXPECT_EQ(inventory::averageCostRefusal(edit).toStdString(), refusal.toStdString());
    try {
      inventory::setGoodsAverageCost(edit);
      ADD_FAILURE() << "not refused";
    } catch (const CoreError& e) {
      EXPECT_EQ(e.message().toStdString(), refusal.toStdString());
    }
  }
  EXPECT_EQ(booksSnapshot(), before);
  EXPECT_NEAR(num("select kc_zcb from jxc_kcsp where g_sn=?", {kA}), 50, 1e-8);
  EXPECT_NEAR(num("select sum(gl_zje-coalesce(gl_ckzcb,0)) from jxc_rklist where g_sn=?", {kA}), 50, 1e-8);
}

// Book stock that totals nothing but for the noise of adding binary fractions (0.1 + 0.2 - 0.3)
// gives no average either: the goods keeps its own.
TEST_P(RepairTools, BookStockAHairOffNothingKeepsTheGoodsAverage) {
  addGoods(kA, "螺丝", 5, 5.5);
  repairStockRow(kA, kMain, 0.1, 5);
  repairStockRow(kA, kSecond, 0.2, 5);
  repairStockRow(kA, "100009", -0.3, 5);
  inventory::setGoodsAverageCost({.goods = kA, .warehouse = kMain, .cost = 6});
  EXPECT_NEAR(num("select kc_cbj from jxc_kcsp where g_sn=? and ck_sn=?", {kA, kMain}), 6, 1e-8);
  EXPECT_NEAR(num("select g_pjjj from jxc_goods where g_sn=?", {kA}), 5.5, 1e-8);
}

// A sale dated the 5th checked before a receipt dated the 3rd: its cost is the average of
// the 1st only (5); the receipt lifts the average before the sale to 6.5.
struct RepairLateReceipt {
  QString sale, issue;
};
RepairLateReceipt repairLateReceipt() {
  addGoods(kA, "螺丝", 5);
  DocHeader h;
  h.date = "2023-05-01";
  expectPosted(checkPurchaseReceipt(storePurchaseReceipt(h, {{kA, 10, 5}})));
  RepairLateReceipt r;
  DocHeader s;
  s.date = "2023-05-05";
  DocLine l{kA, 2, 9};
  l.cost = 5;
  r.sale = storeSale(s, {l});
  expectPosted(checkSale(r.sale));
  r.issue = checkfix::storeDeptIssue("2023-05-06", kMain, {{kA, 3, 5}});
  expectPosted(docs::runCheck(docs::kind("LY"), r.issue));
  h.date = "2023-05-03";
  expectPosted(checkPurchaseReceipt(storePurchaseReceipt(h, {{kA, 10, 8}})));
  return r;
}

TEST_P(RepairTools, OutboundSyncTakesTheCostBeforeEachRowIntoLedgerAndDocuments) {
  const RepairLateReceipt r = repairLateReceipt();
  ASSERT_FALSE(HasFatalFailure());
  EXPECT_NEAR(num("select gl_cbj from jxc_goodslist where gl_djh=?", {r.sale}), 5, 1e-8);
  const inventory::OutboundCostResult result =
      inventory::syncOutboundCost({.startDate = "2023-05-01", .warehouse = "-1", .documents = true});
  EXPECT_EQ(result.pairs, 1);
  EXPECT_EQ(result.rowsRepriced, 2);
  EXPECT_NEAR(num("select gl_cbj from jxc_goodslist where gl_djh=?", {r.sale}), 6.5, 1e-8);
  EXPECT_NEAR(num("select gl_zcb from jxc_goodslist where gl_djh=?", {r.sale}), 13, 1e-8);
  EXPECT_NEAR(num("select gl_lr from jxc_goodslist where gl_djh=?", {r.sale}), 18 - 13, 1e-8);
  EXPECT_NEAR(num("select ls_cbj from jxc_lsxssp where gl_djh=?", {r.sale}), 6.5, 1e-8);
  EXPECT_NEAR(num("select ls_zcb from jxc_lsxssp where gl_djh=?", {r.sale}), 13, 1e-8);
  EXPECT_NEAR(num("select gl_dj from jxc_goodslist where gl_djh=?", {r.issue}), 6.5, 1e-8);
  EXPECT_NEAR(num("select gl_zje from jxc_goodslist where gl_djh=?", {r.issue}), 19.5, 1e-8);
  EXPECT_NEAR(num("select ly_dj from jxc_bmlysp where gl_djh=?", {r.issue}), 6.5, 1e-8);
  EXPECT_NEAR(num("select ly_zje from jxc_bmlyd where gl_djh=?", {r.issue}), 19.5, 1e-8) << "the header follows its lines";
}

// Under moving average 10 at 5 on the 1st; 4 transferred to the second warehouse on the 5th
// (成本均价) and 2 returned to production at 9 on the 6th leave at 5, the transfer bringing
// 20.00 in.  A receipt of 10 at 8 dated the 3rd, checked afterwards, re-walks both rows at
// 6.50, and the walk re-costs them (26.00 and 13.00, the return's row keeping its price of 9,
// its line showing what it took), the arriving row following its leaving row; the sync finds
// them so and keeps them: the second warehouse holds 4 worth 26.00 and the goods are worth
// the 130.00 received less the 13.00 returned.
TEST_P(RepairTools, OutboundSyncReCostsTransfersAndProductionReturnsAtTheAverage) {
  cancelbooks::makeBaseline(0);
  ASSERT_FALSE(HasFatalFailure());
  const QString kA = QStringLiteral("20000019");
  addGoods(kA, "垫片", 5);
  DocHeader h;
  h.date = "2023-05-01";
  expectPosted(checkPurchaseReceipt(storePurchaseReceipt(h, {{kA, 10, 5}})));
  const QString transfer = checkfix::storeTransfer("2023-05-05", kMain, kSecond, {{kA, 4, 5}});
  expectPosted(docs::runCheck(docs::kind("DB"), transfer));
  const QString returned = checkfix::storeProductionReturn("2023-05-06", kMain, {{kA, 2, 9}});
  expectPosted(docs::runCheck(docs::kind("ST"), returned));
  h.date = "2023-05-03";
  expectPosted(checkPurchaseReceipt(storePurchaseReceipt(h, {{kA, 10, 8}})));
  const auto row = [](const QString& n, const QString& w, const char* column) {
    return num(QStringLiteral("select %1 from jxc_goodslist where gl_djh=? and ck_sn=?").arg(QLatin1String(column)), {n, w});
  };
  EXPECT_NEAR(num("select kc_zcb from jxc_kcsp where g_sn=? and ck_sn=?", {kA, kMain}), 91, 1e-8);
  EXPECT_NEAR(row(transfer, kMain, "gl_zcb"), -26, 1e-8);
  EXPECT_NEAR(row(transfer, kSecond, "gl_zcb"), 26, 1e-8);
  inventory::syncOutboundCost({.startDate = "2023-05-01", .warehouse = "-1", .documents = true});
  EXPECT_NEAR(row(transfer, kMain, "gl_cbj"), 6.5, 1e-8);
  EXPECT_NEAR(row(transfer, kMain, "gl_zcb"), -26, 1e-8);
  EXPECT_NEAR(row(transfer, kMain, "gl_dj"), 5, 1e-8);
  EXPECT_NEAR(row(transfer, kSecond, "gl_zcb"), 26, 1e-8);
  EXPECT_NEAR(row(transfer, kSecond, "gl_je"), 26, 1e-8);
  EXPECT_NEAR(row(returned, kMain, "gl_cbj"), 6.5, 1e-8);
  EXPECT_NEAR(row(returned, kMain, "gl_zcb"), -13, 1e-8);
  EXPECT_NEAR(row(returned, kMain, "gl_dj"), 9, 1e-8);
  EXPECT_NEAR(num("select sc_dj from jxc_scrksp where gl_djh=?", {returned}), 6.5, 1e-8);
  EXPECT_NEAR(num("select kc_zcb from jxc_kcsp where g_sn=? and ck_sn=?", {kA, kSecond}), 26, 1e-8);
  EXPECT_NEAR(num("select sum(kc_zcb) from jxc_kcsp where g_sn=?", {kA}), 117, 1e-8);
  const QStringList v = booksViolations();
  EXPECT_TRUE(v.isEmpty()) << v.join("\n").toStdString();
}

TEST_P(RepairTools, OutboundSyncWithoutDocumentsChangesOnlyTheLedgerAndFailsWhole) {
  const RepairLateReceipt r = repairLateReceipt();
  ASSERT_FALSE(HasFatalFailure());
  const QString lines = text("select ls_cbj||'/'||ls_zcb from jxc_lsxssp where gl_djh=?", {r.sale});
  inventory::syncOutboundCost({.startDate = "2023-05-01", .warehouse = kMain, .documents = false});
  EXPECT_NEAR(num("select gl_cbj from jxc_goodslist where gl_djh=?", {r.sale}), 6.5, 1e-8);
  EXPECT_EQ(text("select ls_cbj||'/'||ls_zcb from jxc_lsxssp where gl_djh=?", {r.sale}), lines);
  EXPECT_NEAR(num("select ly_zje from jxc_bmlyd where gl_djh=?", {r.issue}), 15, 1e-8);

  // A failure writing the sale's line, after its ledger row was rewritten, leaves everything
  // as it was.
  dm().execSql("update jxc_goodslist set gl_cbj=5 where gl_djh=?", {r.sale});
  const QString before = booksSnapshot();
  injectTableFailure("jxc_lsxssp");
  EXPECT_THROW(inventory::syncOutboundCost({.startDate = "2023-05-01", .warehouse = "-1", .documents = true}), SqlError);
  removeTableFailure("jxc_lsxssp");
  EXPECT_EQ(booksSnapshot(), before);
}

// A sync without the documents, then one with them: the second finds the ledger already at
// the cost and still rewrites every line it walks, so the documents agree with the ledger.
// 2 at 20 on the 1st; a sale of 1 at 36 on the 5th (cost 20, profit 16) and an issue of 1 on
// the 6th (20); 2 at 32 received back-dated to the 3rd: the cost before both is 26.
TEST_P(RepairTools, OutboundSyncWithDocumentsAfterOneWithoutRewritesEveryLineItWalks) {
  addGoods(kA, "螺丝", 20);
  DocHeader h;
  h.date = "2023-05-01";
  expectPosted(checkPurchaseReceipt(storePurchaseReceipt(h, {{kA, 2, 20}})));
  DocHeader s;
  s.date = "2023-05-05";
  DocLine l{kA, 1, 36};
  l.cost = 20;
  const QString sale = storeSale(s, {l});
  expectPosted(checkSale(sale));
  const QString issue = checkfix::storeDeptIssue("2023-05-06", kMain, {{kA, 1, 20}});
  expectPosted(docs::runCheck(docs::kind("LY"), issue));
  h.date = "2023-05-03";
  expectPosted(checkPurchaseReceipt(storePurchaseReceipt(h, {{kA, 2, 32}})));
  ASSERT_NEAR(num("select ls_lr from jxc_lsxsd where gl_djh=?", {sale}), 16, 1e-8);

  EXPECT_EQ(inventory::syncOutboundCost({.startDate = "2023-05-01", .warehouse = "-1", .documents = false}).rowsRepriced, 2);
  EXPECT_NEAR(num("select gl_cbj from jxc_goodslist where gl_djh=?", {sale}), 26, 1e-8);
  EXPECT_NEAR(num("select gl_lr from jxc_goodslist where gl_djh=?", {sale}), 10, 1e-8);
  EXPECT_NEAR(num("select ls_cbj from jxc_lsxssp where gl_djh=?", {sale}), 20, 1e-8) << "the lines wait for the box";

  EXPECT_EQ(inventory::syncOutboundCost({.startDate = "2023-05-01", .warehouse = "-1", .documents = true}).rowsRepriced, 0);
  const std::pair<const char*, double> figures[] = {
      {"select ls_cbj from jxc_lsxssp where gl_djh=?", 26}, {"select ls_zcb from jxc_lsxssp where gl_djh=?", 26},
      {"select ls_lr from jxc_lsxsd where gl_djh=?", 10},   {"select ly_dj from jxc_bmlysp where gl_djh=?", 26},
      {"select ly_zje from jxc_bmlysp where gl_djh=?", 26}, {"select ly_zje from jxc_bmlyd where gl_djh=?", 26},
  };
  for (const auto& [sql, want] : figures) {
    const QString number = QString::fromLatin1(sql).contains("jxc_bmly") ? issue : sale;
    EXPECT_NEAR(num(QString::fromLatin1(sql), {number}), want, 1e-8) << sql;
  }
}

// Under FIFO the sync is refused by the rules themselves, whoever calls them: every row and
// document keeps its cost (the pieces carry their batches' costs, no running average does).
TEST_P(RepairTools, OutboundSyncIsRefusedUnderFifo) {
  repairLateReceipt();
  ASSERT_FALSE(HasFatalFailure());
  EXPECT_EQ(inventory::outboundSyncRefusal(), QString());
  setSetting("cs_cs032", 1);
  const QString refusal = QStringLiteral("当前成本核算方法为先进先出法，出库成本按入库批次计算，\r\n\r\n不能进行出库成本价同步！");
  EXPECT_EQ(inventory::outboundSyncRefusal().toStdString(), refusal.toStdString());
  const QString before = booksSnapshot();
  try {
    inventory::syncOutboundCost({.startDate = "2023-05-01", .warehouse = "-1", .documents = true});
    ADD_FAILURE() << "the sync ran under FIFO";
  } catch (const CoreError& e) {
    EXPECT_EQ(e.message().toStdString(), refusal.toStdString());
  }
  EXPECT_EQ(booksSnapshot(), before);
}

TEST_P(RepairTools, RecomputeRestoresTamperedRunningColumnsAndTheBooksHold) {
  makeBaseline(0);
  ASSERT_FALSE(HasFatalFailure());
  ASSERT_TRUE(booksViolations().isEmpty()) << booksViolations().join("\n").toStdString();
  const QString clean = text("select count(*) from jxc_goodslist");
  dm().execSql("update jxc_goodslist set gl_kc=gl_kc+7,gl_kczje=gl_kczje*2,gl_sqsl=gl_sqsl-1,gl_pjjj=gl_pjjj+1 "
               "where gl_kdrq>='2023-05-03'");
  dm().execSql("update jxc_kcsp set kc_zcb=kc_zcb+100,kc_xssl=99");
  dm().execSql("update jxc_goods set g_kc=g_kc+5");
  ASSERT_FALSE(booksViolations().isEmpty());
  const inventory::LedgerRecomputeResult r = inventory::recomputeLedger({.startDate = "2023-05-01", .warehouse = "-1"});
  EXPECT_GT(r.pairsWalked, 0);
  EXPECT_TRUE(booksViolations().isEmpty()) << booksViolations().join("\n").toStdString();
  EXPECT_EQ(text("select count(*) from jxc_goodslist"), clean);
  // The sold quantity of each stock row is the sum of its xs and xt rows.
  EXPECT_NEAR(num("select kc_xssl from jxc_kcsp where g_sn=? and ck_sn=?", {kA, kMain}), 5, 1e-8);
  EXPECT_NEAR(num("select kc_xssl from jxc_kcsp where g_sn=? and ck_sn=?", {kB, kMain}), 2, 1e-8);
}

TEST_P(RepairTools, RecomputeKeepsOneStockRowLeavesEarlierGoodsAndSyncOpeningRows) {
  addGoods(kA, "螺丝", 5);
  addGoods(kB, "螺母", 3);
  DocHeader h;
  h.date = "2023-05-01";
  expectPosted(checkPurchaseReceipt(storePurchaseReceipt(h, {{kA, 10, 5}, {kB, 4, 3}})));
  h.date = "2023-05-10";
  expectPosted(checkPurchaseReceipt(storePurchaseReceipt(h, {{kA, 10, 6}})));
  repairStockRow(kA, kMain, 0, 0);  // a duplicate stock row
  // B has no row from the 5th on: its tampered balance stays.
  dm().execSql("update jxc_goodslist set gl_kc=99 where g_sn=?", {kB});
  const char* opening =
      "insert into jxc_goodslist (gl_flag,gl_djh,gl_kdrq,g_sn,ck_sn,gl_sl,gl_kc,ghs_name) values ('qc','','2023-05-15',?,?,0,0,?)";
  for (const char* partner : {"期初结转", "库存同步", "同步", "数据结算结转"}) dm().execSql(opening, {kA, kSecond, partner});

  const inventory::LedgerRecomputeResult r = inventory::recomputeLedger({.startDate = "2023-05-05", .warehouse = kMain});
  EXPECT_EQ(r.duplicateStockRows, 1);
  EXPECT_EQ(num("select count(*) from jxc_kcsp where g_sn=? and ck_sn=?", {kA, kMain}), 1);
  EXPECT_NEAR(num("select kc_sl from jxc_kcsp where g_sn=? and ck_sn=?", {kA, kMain}), 20, 1e-8) << "the first row stays";
  EXPECT_EQ(num("select gl_kc from jxc_goodslist where g_sn=?", {kB}), 99);
  EXPECT_EQ(r.openingRowsRemoved, 2);
  EXPECT_EQ(text("select count(*) from jxc_goodslist where gl_flag='qc' and (ghs_name='同步' or ghs_name='数据结算结转')"), "2");
  EXPECT_EQ(r.pairsWalked, 1);
  EXPECT_NEAR(num("select g_kc from jxc_goods where g_sn=?", {kA}), 20, 1e-8);
}

// Goods A in the main warehouse: current and book stock 12, ledger balance 10 (at 5); 3 more
// in the second warehouse.
inventory::StockCheckRow repairDiffering() {
  addGoods(kA, "螺丝", 5);
  DocHeader h;
  h.date = "2023-05-01";
  expectPosted(checkPurchaseReceipt(storePurchaseReceipt(h, {{kA, 10, 5}})));
  h.warehouse = kSecond;
  expectPosted(checkPurchaseReceipt(storePurchaseReceipt(h, {{kA, 3, 5}})));
  dm().execSql("update jxc_kcsp set kc_sl=12,kc_zsl=12 where g_sn=? and ck_sn=?", {kA, kMain});
  return {.goods = kA, .warehouse = kMain, .warehouseName = "主仓库", .current = 12, .book = 12, .balance = 10,
          .balanceValue = 50};
}

TEST_P(RepairTools, StockSyncWaysAsATable) {
  using W = inventory::StockSyncWay;
  struct Case {
    const char* name;
    bool separateBook;  // cs_sprk on
    W way;
    double current, book;  // the stock row afterwards
    int openingRows;
    double goodsTotal;
  };
  const Case cases[] = {
      {"用当前库存数量替换结存数量", false, W::StockIntoLedger, 12, 12, 1, 15},
      {"用结存数量替换当前库存数量", false, W::LedgerIntoStock, 10, 10, 0, 13},
      {"用结存数量替换帐面库存数量", true, W::LedgerIntoBook, 12, 10, 0, 15},
      {"用帐面库存数量替换结存数量", true, W::BookIntoLedger, 12, 12, 1, 15},
      {"用当前库存数量替换帐面库存数量", true, W::CurrentIntoBook, 12, 12, 0, 15},
      {"用帐面库存数量替换当前库存数量", true, W::BookIntoCurrent, 12, 12, 0, 15},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    dm().execSql("delete from jxc_goodslist");
    dm().execSql("delete from jxc_kcsp");
    dm().execSql("delete from jxc_goods");
    dm().execSql("delete from jxc_jhd");
    dm().execSql("delete from jxc_jhsp");
    setSetting("cs_sprk", c.separateBook ? 1 : 0);
    const inventory::StockCheckRow row = repairDiffering();
    dm().execSql("update jxc_goods set g_kc=15 where g_sn=?", {kA});
    bool offered = false;
    for (const auto& w : inventory::stockSyncWays()) offered |= w.caption == QString::fromUtf8(c.name) && w.way == c.way;
    EXPECT_TRUE(offered);
    EXPECT_EQ(inventory::stockSyncWays().size(), c.separateBook ? 4 : 2);
    const inventory::StockSyncResult r = inventory::syncStock(c.way, {row});
    EXPECT_EQ(r.rows, 1);
    EXPECT_EQ(r.openingRows, c.openingRows);
    EXPECT_NEAR(num("select kc_sl from jxc_kcsp where g_sn=? and ck_sn=?", {kA, kMain}), c.current, 1e-8);
    EXPECT_NEAR(num("select kc_zsl from jxc_kcsp where g_sn=? and ck_sn=?", {kA, kMain}), c.book, 1e-8);
    EXPECT_NEAR(num("select g_kc from jxc_goods where g_sn=?", {kA}), c.goodsTotal, 1e-8);
    if (c.openingRows) {
      const books::Rows q = books::select(
          "select gl_sl,gl_dj,gl_kc,gl_sqsl,gl_kczje,gl_kdrq,ghs_name,gl_note,a_name from jxc_goodslist where gl_flag='qc'");
      ASSERT_EQ(q.size(), 1);
      EXPECT_NEAR(q.num(0, "gl_sl"), 2, 1e-8);
      EXPECT_NEAR(q.num(0, "gl_dj"), 5, 1e-8) << "today's cost price";
      EXPECT_NEAR(q.num(0, "gl_kc"), 12, 1e-8);
      EXPECT_NEAR(q.num(0, "gl_sqsl"), 10, 1e-8);
      EXPECT_NEAR(q.num(0, "gl_kczje"), 60, 1e-8);
      EXPECT_EQ(q.str(0, "gl_kdrq"), "2023-05-20");
      EXPECT_EQ(q.str(0, "ghs_name"), "同步");
      EXPECT_EQ(q.str(0, "gl_note"), "库存同步");
      EXPECT_EQ(q.str(0, "a_name"), loginState().operatorName);
      EXPECT_TRUE(booksViolations().isEmpty()) << booksViolations().join("\n").toStdString();
    }
  }
}

TEST_P(RepairTools, StockSyncAppendsNothingForAZeroDifferenceAndFailsWhole) {
  inventory::StockCheckRow row = repairDiffering();
  ASSERT_FALSE(HasFatalFailure());
  inventory::StockCheckRow same = row;
  same.book = 10.000000001;  // prints as "10" at 8 decimals
  EXPECT_EQ(inventory::syncStock(inventory::StockSyncWay::BookIntoLedger, {same}).openingRows, 0);
  EXPECT_EQ(num("select count(*) from jxc_goodslist where gl_flag='qc'"), 0);

  // The second row fails: the first row's update is rolled back with it.
  const QString before = booksSnapshot();
  inventory::StockCheckRow second = row;
  second.warehouse = kSecond;
  injectTableFailure("jxc_goods");
  EXPECT_THROW(inventory::syncStock(inventory::StockSyncWay::LedgerIntoStock, {row, second}), SqlError);
  removeTableFailure("jxc_goods");
  EXPECT_EQ(booksSnapshot(), before);
}

TEST_P(RepairTools, EveryRunFailingOnItsLastTableChangesNothing) {
  makeBaseline(0);
  ASSERT_FALSE(HasFatalFailure());
  dm().execSql("update jxc_goodslist set gl_kc=gl_kc+1 where gl_kdrq>='2023-05-03'");  // something to repair
  dm().execSql("update jxc_goodslist set gl_cbj=1 where gl_flag='xs'");
  struct Case {
    const char* name;
    const char* failing;  // a table the run writes late
    std::function<void()> run;
  };
  const Case cases[] = {
      {"average cost, one warehouse", "jxc_goods",
       [] { inventory::setGoodsAverageCost({.goods = kA, .warehouse = kMain, .cost = 6}); }},
      {"average cost, every warehouse", "jxc_goodslist",
       [] { inventory::setGoodsAverageCost({.goods = kA, .warehouse = "-1", .cost = 6}); }},
      {"outbound cost sync", "jxc_lsxssp",
       [] { inventory::syncOutboundCost({.startDate = "2023-05-01", .warehouse = "-1", .documents = true}); }},
      {"recompute", "jxc_goods", [] { inventory::recomputeLedger({.startDate = "2023-05-01", .warehouse = "-1"}); }},
      {"stock sync", "jxc_goodslist",
       [] {
         inventory::syncStock(inventory::StockSyncWay::StockIntoLedger,
                              {{.goods = kA, .warehouse = kMain, .current = 99, .book = 99, .balance = 1}});
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_NO_FATAL_FAILURE(expectFailureOnEachTable(
        {.action = c.run, .watched = [] { return View{{QStringLiteral("books"), booksSnapshot()}}; }},
        {QString::fromLatin1(c.failing)}));
  }
}

VERINTO_ENGINES(RepairTools);

}  // namespace repair_tools_tests
