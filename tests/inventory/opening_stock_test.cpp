// Opening stock in both cost variants: add, modify, delete, bulk opening and the FIFO
// batches, each leaving the books consistent, on both engines.
#include <gtest/gtest.h>

#include "core/bookssql.h"
#include "documents/openlots.h"
#include "db/datamodule.h"
#include "inventory/losses.h"
#include "inventory/openingstock.h"
#include "inventory/transferlines.h"
#include "platform/clock.h"
#include "support/books.h"
#include "support/fixedclock.h"
#include "support/plans.h"

namespace opening_stock_tests {

using namespace testing_support;
namespace op = inventory::opening;

const QString kOpWh = "300001";
const QString kOpWh2 = "300002";

// Runs with the clock fixed at 2026-03-10 09:00, from which the opening dates below follow, and
// with two added warehouses and three goods. Tests change the opening stock and then have
// booksViolations look for tables that disagree, so a change that reaches one table but not the
// others shows up.
class OpeningStock : public testing_support::FixedClockTest<BooksTest> {
 protected:
  OpeningStock() : FixedClockTest(QDateTime(QDate(2026, 3, 10), QTime(9, 0))) {}
  void SetUp() override {
    FixedClockTest::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    // At 0 an opening is a single quantity at one cost; the FIFO tests set 1 and open by batches.
    setSetting("cs_cs032", 0);
    addWarehouse(kOpWh, "期初仓");
    addWarehouse(kOpWh2, "期初二仓");
    // The last value is the goods' preset price, at which a bulk opening books them.
    addGoods("OP01", "螺丝", 2.5);
    addGoods("OP02", "螺母", 1.5);
    addGoods("OP03", "垫片", 0.5);
  }
  void expectBooksHold() {
    const QStringList v = booksViolations();
    EXPECT_TRUE(v.isEmpty()) << v.join("\n").toStdString();
  }
  static double stock(const QString& g, const QString& wh) {
    return num("select kc_sl from jxc_kcsp where g_sn=? and ck_sn=?", {g, wh});
  }
};

TEST_P(OpeningStock, AddIsDatedFiveYearsBackAndRefusesTwiceInOneWarehouse) {
  op::addOpening({.goods = "OP01", .warehouse = kOpWh, .qty = 10, .cost = 3});
  // Dated the first of January five years before the fixed clock: 2026 - 5 = 2021. The day of
  // entry is kept apart in gl_chkrq.
  EXPECT_EQ(text("select gl_kdrq from jxc_goodslist where g_sn='OP01' and gl_flag='qc'"), QString("2021-01-01"));
  EXPECT_EQ(text("select gl_chkrq from jxc_goodslist where g_sn='OP01' and gl_flag='qc'"), QString("2026-03-10"));
  EXPECT_EQ(text("select ghs_name from jxc_goodslist where g_sn='OP01'"), QString("期初建账"));
  EXPECT_EQ(text("select ck_name from jxc_goodslist where g_sn='OP01'"), QString("期初仓"));
  EXPECT_NEAR(stock("OP01", kOpWh), 10, 1e-8);
  EXPECT_NEAR(num("select kc_zcb from jxc_kcsp where g_sn='OP01' and ck_sn=?", {kOpWh}), 30, 1e-8);
  EXPECT_NEAR(num("select g_kc from jxc_goods where g_sn='OP01'"), 10, 1e-8);
  EXPECT_NEAR(num("select g_pjjj from jxc_goods where g_sn='OP01'"), 3, 1e-8);
  expectBooksHold();

  // The question is asked without quantity or cost, so the refusal rests on goods and warehouse
  // alone.
  EXPECT_EQ(op::addRefusal({.goods = "OP01", .warehouse = kOpWh}), QString(op::kAlreadyOpened));
  // addOpening refuses by itself as well, so a caller that skips addRefusal can't open the goods
  // twice in one warehouse.
  EXPECT_THROW(op::addOpening({.goods = "OP01", .warehouse = kOpWh, .qty = 1, .cost = 1}), CoreError);
  op::addOpening({.goods = "OP01", .warehouse = kOpWh2, .qty = 5, .cost = 3});
  // The goods' own total runs over both warehouses, 10 + 5 = 15, unlike the stock rows, which are
  // kept per warehouse.
  EXPECT_NEAR(num("select g_kc from jxc_goods where g_sn='OP01'"), 15, 1e-8);
  expectBooksHold();
}

TEST_P(OpeningStock, NegativeValuesAreRefusedAndZeroIsAllowed) {
  struct Case {
    double qty, cost;
    const char* refusal;
  };
  for (const Case& c : {Case{-1, 2, op::kNegativeQuantity}, Case{1, -2, op::kNegativeCost}, Case{0, 0, ""}}) {
    EXPECT_EQ(op::addRefusal({.goods = "OP02", .warehouse = kOpWh, .qty = c.qty, .cost = c.cost}), QString(c.refusal));
  }
  EXPECT_THROW(op::addOpening({.goods = "OP02", .warehouse = kOpWh, .qty = -1, .cost = 2}), CoreError);
  EXPECT_EQ(count("select count(*) from jxc_kcsp where g_sn='OP02'"), 0);
  op::addOpening({.goods = "OP02", .warehouse = kOpWh, .qty = 0, .cost = 0});
  EXPECT_EQ(count("select count(*) from jxc_kcsp where g_sn='OP02' and ck_sn=?", {kOpWh}), 1);
  expectBooksHold();
}

TEST_P(OpeningStock, ModifyFromTenToFourLowersTheTotalBySix) {
  op::addOpening({.goods = "OP01", .warehouse = kOpWh, .qty = 10, .cost = 3});
  op::modifyOpening({.goods = "OP01", .warehouse = kOpWh, .qty = 4, .cost = 2.5});
  EXPECT_NEAR(num("select g_kc from jxc_goods where g_sn='OP01'"), 4, 1e-8);
  EXPECT_NEAR(stock("OP01", kOpWh), 4, 1e-8);
  // The opening row in the ledger has an empty gl_djh and holds the new figures, quantity 4 and
  // value 4 * 2.5 = 10.
  EXPECT_NEAR(num("select gl_sl from jxc_goodslist where g_sn='OP01' and gl_djh=''"), 4, 1e-8);
  EXPECT_NEAR(num("select gl_kczje from jxc_goodslist where g_sn='OP01' and gl_djh=''"), 10, 1e-8);
  EXPECT_NEAR(num("select kc_cbj from jxc_kcsp where g_sn='OP01' and ck_sn=?", {kOpWh}), 2.5, 1e-8);
  expectBooksHold();
}

TEST_P(OpeningStock, GoodsWithBusinessIsNeitherModifiedNorDeleted) {
  op::addOpening({.goods = "OP01", .warehouse = kOpWh, .qty = 10, .cost = 3});
  op::addOpening({.goods = "OP02", .warehouse = kOpWh, .qty = 6, .cost = 1.5});
  DocHeader h;
  h.warehouse = kOpWh;
  // The receipt is stored but not checked, so it has no ledger row. That is why the goods can
  // still be modified, while deleting is refused, since it also looks at unchecked documents.
  const QString receipt = storePurchaseReceipt(h, {DocLine("OP01", 1, 3)});
  EXPECT_EQ(op::modifyRefusal({.goods = "OP01", .warehouse = kOpWh, .qty = 2, .cost = 3}), QString());  // unchecked: no ledger row
  // OP02 is named twice but deleted and counted once; OP01 is refused by itself and doesn't stop
  // the other.
  const op::DeleteResult r = op::deleteOpenings(kOpWh, {"OP01", "OP02", "OP02"});
  EXPECT_EQ(r.deleted, 1);
  ASSERT_EQ(r.lines.size(), 1);
  EXPECT_EQ(r.lines[0], "商品编号：OP01 商品名称：螺丝  已发生过业务，单据号：" + receipt + " 不能删除！");
  EXPECT_EQ(r.summary(), QString("成功删除：1  个商品信息。"));
  EXPECT_EQ(count("select count(*) from jxc_kcsp where g_sn='OP02' and ck_sn=?", {kOpWh}), 0);
  EXPECT_EQ(count("select count(*) from jxc_goodslist where g_sn='OP02'"), 0);
  EXPECT_NEAR(num("select g_kc from jxc_goods where g_sn='OP02'"), 0, 1e-8);
  EXPECT_EQ(count("select count(*) from jxc_log where log_note like '删除期初建账商品数据商品编号：OP02%'"), 1);

  // A ledger row of another kind is business even with quantity 0, and from then on the opening
  // can't be modified.
  dm().execSql("insert into jxc_goodslist (gl_flag,gl_djh,gl_kdrq,g_sn,ck_sn,gl_sl) values ('xs','XS1','2026-03-01','OP01',?,0)",
               {kOpWh});
  EXPECT_EQ(op::modifyRefusal({.goods = "OP01", .warehouse = kOpWh, .qty = 2, .cost = 3}), QString(op::kHasBusiness));
}

TEST_P(OpeningStock, BulkOpeningTakesTheClassExactlyAtThePresetPrice) {
  dm().execSql("update jxc_goods set gc_sn='0101' where g_sn in ('OP01','OP02')");
  // A subclass of 0101: a match by prefix would take OP03 in as well.
  dm().execSql("update jxc_goods set gc_sn='010101' where g_sn='OP03'");
  op::addOpening({.goods = "OP02", .warehouse = kOpWh, .qty = 1, .cost = 1});
  // One is opened: OP02 already has an opening in this warehouse and is passed over, and OP03 is
  // in another class. No cost is given, so OP01 gets its preset 2.5.
  EXPECT_EQ(op::bulkOpen({.warehouse = kOpWh, .classSn = "0101", .qty = 3}), 1);
  EXPECT_NEAR(stock("OP01", kOpWh), 3, 1e-8);
  EXPECT_NEAR(num("select kc_cbj from jxc_kcsp where g_sn='OP01' and ck_sn=?", {kOpWh}), 2.5, 1e-8);
  EXPECT_EQ(count("select count(*) from jxc_kcsp where g_sn='OP03' and ck_sn=?", {kOpWh}), 0);
  // Running it again finds nothing left to open, so quantities aren't added twice.
  EXPECT_EQ(op::bulkOpen({.warehouse = kOpWh, .classSn = "0101", .qty = 3}), 0);
  // Without a class the goods not yet opened there are taken whatever their class; OP03 is one of
  // them, and the account set may hold more.
  EXPECT_GE(op::bulkOpen({.warehouse = kOpWh, .qty = 2}), 1);
  EXPECT_NEAR(stock("OP03", kOpWh), 2, 1e-8);
  EXPECT_EQ(count("select count(*) from jxc_kcsp where g_sn='00000000' and ck_sn=? and kc_sl<>0", {kOpWh}), 0);
  expectBooksHold();
}

TEST_P(OpeningStock, FifoBatchesAddUpAndMergeOnModify) {
  setSetting("cs_cs032", 1);
  op::addBatch({.goods = "OP01", .warehouse = kOpWh, .qty = 10, .cost = 2, .receiptDate = "2024-03-01"});
  // A date identifies an opening batch of the goods in a warehouse, so a second batch on the same
  // day is refused.
  EXPECT_EQ(op::batchAddRefusal({.goods = "OP01", .warehouse = kOpWh, .qty = 1, .cost = 1, .receiptDate = "2024-03-01"}),
            QString(op::kBatchDateTaken));
  op::addBatch({.goods = "OP01", .warehouse = kOpWh, .qty = 30, .cost = 3, .receiptDate = "2024-05-01"});
  EXPECT_NEAR(stock("OP01", kOpWh), 40, 1e-8);
  // The average is weighted by quantity: (10 * 2 + 30 * 3) / 40 = 110 / 40 = 2.75.
  EXPECT_NEAR(num("select kc_cbj from jxc_kcsp where g_sn='OP01' and ck_sn=?", {kOpWh}), 2.75, 1e-8);
  EXPECT_NEAR(num("select kc_zcb from jxc_kcsp where g_sn='OP01' and ck_sn=?", {kOpWh}), 110, 1e-8);
  // The ledger keeps one opening row for the sum of the batches, and its idck is -1 instead of a
  // batch's id.
  EXPECT_NEAR(num("select gl_kc from jxc_goodslist where g_sn='OP01' and gl_djh=''"), 40, 1e-8);
  EXPECT_NEAR(num("select gl_pjjj from jxc_goodslist where g_sn='OP01' and gl_djh=''"), 2.75, 1e-8);
  EXPECT_NEAR(num("select gl_kczje from jxc_goodslist where g_sn='OP01' and gl_djh=''"), 110, 1e-8);
  EXPECT_EQ(text("select idck from jxc_goodslist where g_sn='OP01' and gl_djh=''"), QString("-1"));
  EXPECT_EQ(count("select count(*) from jxc_rklist where g_sn='OP01' and id2=id"), 2);
  EXPECT_NEAR(num("select g_kc from jxc_goods where g_sn='OP01'"), 40, 1e-8);
  expectBooksHold();

  // Redating the 30 onto the 10's date leaves one batch of 40 at the cost entered.
  const qlonglong later = num("select id from jxc_rklist where g_sn='OP01' and gl_kdrq='2024-05-01'");
  op::modifyBatch({.goods = "OP01", .warehouse = kOpWh, .qty = 30, .cost = 3, .receiptDate = "2024-03-01", .batchId = later});
  // The batch being modified survives and takes in the one already on that date. Its cost holds
  // for the whole 40, so the value goes from 110 to 40 * 3 = 120.
  EXPECT_EQ(count("select count(*) from jxc_rklist where g_sn='OP01'"), 1);
  EXPECT_NEAR(num("select gl_sl from jxc_rklist where id=?", {later}), 40, 1e-8);
  EXPECT_NEAR(num("select gl_sysl from jxc_rklist where id=?", {later}), 40, 1e-8);
  EXPECT_NEAR(num("select gl_zje from jxc_rklist where id=?", {later}), 120, 1e-8);
  EXPECT_NEAR(num("select kc_zcb from jxc_kcsp where g_sn='OP01' and ck_sn=?", {kOpWh}), 120, 1e-8);
  expectBooksHold();

  // Two selected batches of one goods delete it once.
  op::addBatch({.goods = "OP01", .warehouse = kOpWh, .qty = 5, .cost = 3, .receiptDate = "2024-06-01"});
  EXPECT_NEAR(num("select g_kc from jxc_goods where g_sn='OP01'"), 45, 1e-8);
  EXPECT_EQ(op::deleteOpenings(kOpWh, {"OP01", "OP01"}).deleted, 1);
  EXPECT_NEAR(num("select g_kc from jxc_goods where g_sn='OP01'"), 0, 1e-8);
  EXPECT_EQ(count("select count(*) from jxc_rklist where g_sn='OP01'"), 0);
  expectBooksHold();
}

// Batches whose values round up each: the ledger and the stock row hold what the batches
// hold, so that the last piece sold leaves nothing behind.
TEST_P(OpeningStock, FifoOpeningIsTheSumOfItsBatchesToTheCent) {
  setSetting("cs_cs032", 1);
  // 0.5 * 1.23 = 0.615 is rounded to 0.62 in each batch, 1.24 together. Worked out from the
  // totals, 1 * 1.23 would give 1.23 and miss a cent.
  op::addBatch({.goods = "OP01", .warehouse = kOpWh, .qty = 0.5, .cost = 1.23, .receiptDate = "2024-03-01"});
  op::addBatch({.goods = "OP01", .warehouse = kOpWh, .qty = 0.5, .cost = 1.23, .receiptDate = "2024-05-01"});
  EXPECT_NEAR(num("select sum(gl_zje) from jxc_rklist where g_sn='OP01' and ck_sn=?", {kOpWh}), 1.24, 1e-8);
  EXPECT_NEAR(num("select gl_zje from jxc_goodslist where g_sn='OP01' and gl_djh=''"), 1.24, 1e-8);
  EXPECT_NEAR(num("select gl_kczje from jxc_goodslist where g_sn='OP01' and gl_djh=''"), 1.24, 1e-8);
  EXPECT_NEAR(num("select kc_zcb from jxc_kcsp where g_sn='OP01' and ck_sn=?", {kOpWh}), 1.24, 1e-8);
  expectBooksHold();
  // Modifying one batch recomputes from both again.
  const qlonglong later = num("select id from jxc_rklist where g_sn='OP01' and gl_kdrq='2024-05-01'");
  op::modifyBatch({.goods = "OP01", .warehouse = kOpWh, .qty = 1.5, .cost = 1.23, .receiptDate = "2024-05-01", .batchId = later});
  // 1.5 * 1.23 = 1.845 is rounded to 1.85, and 1.85 + 0.62 = 2.47; from the total of 2 pieces it
  // would be 2.46.
  EXPECT_NEAR(num("select gl_zje from jxc_goodslist where g_sn='OP01' and gl_djh=''"), 2.47, 1e-8);
  EXPECT_NEAR(num("select kc_zcb from jxc_kcsp where g_sn='OP01' and ck_sn=?", {kOpWh}), 2.47, 1e-8);
  expectBooksHold();
  // A first batch at a cost of more decimals than money has: the batch is worth its quantity
  // at the rounded cost, and so are the ledger and the stock row.
  op::addBatch({.goods = "OP02", .warehouse = kOpWh, .qty = 3, .cost = 1.234, .receiptDate = "2024-03-01"});
  // The cost is rounded first: 1.23 * 3 = 3.69. Rounding after the product would turn 3.702 into
  // 3.70.
  EXPECT_NEAR(num("select gl_zje from jxc_rklist where g_sn='OP02' and ck_sn=?", {kOpWh}), 3.69, 1e-8);
  EXPECT_NEAR(num("select gl_zje from jxc_goodslist where g_sn='OP02' and gl_djh=''"), 3.69, 1e-8);
  EXPECT_NEAR(num("select kc_zcb from jxc_kcsp where g_sn='OP02' and ck_sn=?", {kOpWh}), 3.69, 1e-8);
  expectBooksHold();
}

// The batches of one goods are read by index whatever they hold: adding and merging opening
// batches and finding the oldest batch (the editors', a transfer's, a loss's) read no growing
// table through, a spent batch among them.
TEST_P(OpeningStock, FifoBatchesOfOneGoodsAreFoundByIndex) {
  if (!dm().ADOConn.isSqlite()) GTEST_SKIP() << "the plans are read on SQLite";
  setSetting("cs_cs032", 1);
  op::addBatch({.goods = "OP01", .warehouse = kOpWh, .qty = 10, .cost = 2, .receiptDate = "2024-03-01"});
  // Gathers the distinct SQL texts run inside the call; later calls are merged into the same set,
  // and the plans are judged together at the end.
  std::set<std::string> statements = statementsRunBy(
      [&] { op::addBatch({.goods = "OP01", .warehouse = kOpWh, .qty = 30, .cost = 3, .receiptDate = "2024-05-01"}); });
  const qlonglong later = num("select id from jxc_rklist where g_sn='OP01' and gl_kdrq='2024-05-01'");
  statements.merge(statementsRunBy([&] {
    op::modifyBatch(
        {.goods = "OP01", .warehouse = kOpWh, .qty = 30, .cost = 3, .receiptDate = "2024-03-01", .batchId = later});
  }));
  // A spent batch of a receipt, older than the opening one.
  dm().execSql("insert into jxc_rklist (gl_flag,gl_djh,gl_kdrq,g_sn,gl_dj,gl_sl,gl_zje,gl_sysl,ck_sn,id2) values "
               "('cj','CJ24020110001','2024-02-01','OP01',1,4,4,0,?,1)",
               {kOpWh});
  std::optional<documents::OpenLot> oldest, oldestOpen;
  std::optional<inventory::TransferLot> transferred;
  inventory::LossLine lost;
  QString refusal;
  statements.merge(statementsRunBy([&] {
    // The last argument is the quantity that must remain: 0 lets the spent batch through, 1 asks
    // for a batch with a unit left.
    oldest = documents::oldestLot("OP01", kOpWh, 0);
    oldestOpen = documents::oldestLot("OP01", kOpWh, 1);
    transferred = inventory::oldestTransferLot("OP01", kOpWh);
    lost = inventory::quickLossLine(true, "OP01", kOpWh, &refusal);
  }));
  // The dates are read through these optionals next, so the test must stop if one is empty.
  ASSERT_TRUE(oldest && oldestOpen && transferred);
  EXPECT_EQ(oldest->date, QString("2024-02-01"));      // the spent batch
  EXPECT_EQ(oldestOpen->date, QString("2024-03-01"));  // the merged one, holding 40
  EXPECT_NEAR(oldestOpen->remaining, 40, 1e-8);
  EXPECT_EQ(transferred->date, QString("2024-03-01"));
  EXPECT_EQ(refusal, QString());
  // The loss takes the merged batch's cost of 3; a price of 1 would mean that the spent batch had
  // been chosen.
  EXPECT_NEAR(lost.price, 3, 1e-8);
  // The opening rows' marks (one per opening row) grow with the goods, not with the books.
  EXPECT_EQ(scansOfGrowingTables(statements, {"jxc_qcjs"}), "");
}

TEST_P(OpeningStock, FifoBulkOpeningDatesTheBatches) {
  setSetting("cs_cs032", 1);
  // The return value is the number of goods opened. No goods has an opening in this new warehouse
  // yet, so the goods table without 00000000 gives the expected count.
  EXPECT_EQ(op::bulkOpen({.warehouse = kOpWh, .qty = 2, .receiptDate = "2026-03-10"}),
            count("select count(*) from jxc_goods where g_sn<>'00000000'"));
  EXPECT_EQ(text("select gl_kdrq from jxc_rklist where g_sn='OP02' and ck_sn=?", {kOpWh}), QString("2026-03-10"));
  // Batches from a bulk opening are marked like those of addBatch, with id2 equal to id.
  EXPECT_EQ(count("select count(*) from jxc_rklist where ck_sn=? and id2<>id", {kOpWh}), 0);
  expectBooksHold();
}

VERINTO_ENGINES(OpeningStock);

}  // namespace opening_stock_tests
