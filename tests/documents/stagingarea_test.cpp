/*
 * Goods picked for a document wait as rows in jxc_tempspxf2 under the operator's name until they
 * are confirmed into a draft's own lines, and these tests follow that path against the database. A
 * pick is first checked for size and quantity, then staged with default prices or in a batch that
 * asks about duplicates. Staged rows can be edited in place, and copyInto moves them to the draft
 * and leaves the staging table empty for that operator. The last test covers the goods list from
 * which picks are made.
 */
#include <gtest/gtest.h>

#include "docfixture.h"
#include "documents/draftlines.h"
#include "core/bookssql.h"
#include "documents/stagingarea.h"

using documents::LineCell;
using documents::StagingArea;
using testing_support::count;

namespace {

class StagingAreaTest : public DocumentsTest {
 protected:
  void SetUp() override {
    // The base may skip or fail fatally, and a fatal failure there does not stop this override by
    // itself. The check keeps the inserts from running after a setup that did not finish.
    DocumentsTest::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    // Together with G1 and G2 from the base fixture this makes five goods, the number the batch
    // and goods list tests count on.
    for (int i = 3; i <= 5; ++i)
      testing_support::addGoods(QStringLiteral("G%1").arg(i), QStringLiteral("货%1").arg(i), i, i);
  }
  StagingArea area{kMe};
  // Counts the operator's own rows directly in the table, so the tests do not depend on what
  // StagingArea reports about itself.
  static int staged() { return count(QStringLiteral("select count(*) from jxc_tempspxf2 where a_name=?"), {kMe}); }
};

// The limit of 300 is inclusive: 300 goods pass and 301 are refused. A quantity of 0 is refused
// for two or more goods, or for one goods when autoPick is set.
TEST(PickRefusalTest, BatchLimitAndDefaultQuantity) {
  struct Case {
    int selected;
    double qty;
    bool autoPick;
    const char* refusal;
  } cases[] = {
      {300, 1, false, nullptr},
      {301, 1, false, "批量添加不能超过300行！"},
      {1, 0, false, nullptr},  // one goods goes through the editor
      {2, 0, false, "默认添加数量必须大于0！"},
      {1, 0, true, "默认添加数量必须大于0！"},
      {2, -1, false, "默认添加数量必须大于0！"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.selected);
    const auto refusal = documents::pickRefusal(c.selected, c.qty, c.autoPick);
    if (c.refusal) EXPECT_EQ(refusal, QString::fromUtf8(c.refusal));
    else EXPECT_FALSE(refusal);
  }
}

// G2 is already staged and G4 is on the draft, so two of the five picks are duplicates, yet one
// answer settles both. Yes stages all five beside the first G2 row, giving 6 rows. No stages only
// G1, G3 and G5, giving 4.
TEST_P(StagingAreaTest, FiveGoodsWithTwoDuplicatesAskOnce) {
  const QStringList five{"G1", "G2", "G3", "G4", "G5"};
  for (bool yes : {true, false}) {
    SCOPED_TRACE(yes);
    // Both tables are emptied so that the second round meets the same two duplicates and not the
    // rows the first one left.
    area.clear();
    dm().execSql(QStringLiteral("delete from jxc_jhsp"));
    area.stageDefault(QStringLiteral("G2"), 1);
    // Another operator's line under the same number counts too.
    draftLine(QStringLiteral("CJ23050610001"), QStringLiteral("别人"), QStringLiteral("G4"));
    int asked = 0;
    const int n = documents::stageBatch(area, receipt(), QStringLiteral("CJ23050610001"), five, 2, [&](const QString& q) {
      EXPECT_EQ(q, QStringLiteral("该商品已添加，需要重复添加吗？"));
      ++asked;
      return yes;
    });
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(n, yes ? 5 : 3);
    EXPECT_EQ(staged(), yes ? 6 : 4);
  }
}

// Rounding of the price and of the amount are separate. With own totals on and 0 decimals, 3 at
// 3.33 makes 9.99 and is stored as 10, while the price stays 3.33.
TEST_P(StagingAreaTest, DefaultStagingPricesAndRounds) {
  struct Case {
    const char* name;
    const char* cgdj;
    bool ownTotals;
    double preset, qty;
    double price, amount;
  } cases[] = {
      {"preset price 2.125 rounds to 2.13", "2", false, 2.125, 1, 2.13, 2.13},
      {"quantity 2.5 at 4", "2", false, 4, 2.5, 4, 10},
      {"own totals with 0 decimals", "2", true, 3.33, 3, 3.33, 10},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    area.clear();
    testing_support::setSetting(QStringLiteral("cs_cgdj"), QString::fromLatin1(c.cgdj));
    testing_support::setSetting(QStringLiteral("cs_zjews"), c.ownTotals ? 1 : 0);
    // The 0 decimals are set in each case but count only with cs_zjews on: the first case keeps
    // its amount of 2.13.
    testing_support::setSetting(QStringLiteral("cs_jews"), 0);
    dm().execSql(QStringLiteral("update jxc_goods set g_jj=? where g_sn='G1'"), {c.preset});
    const qlonglong id = area.stageDefault(QStringLiteral("G1"), c.qty);
    // Price and taxed price are compared with the same value, as are amount and total, because a
    // default row carries a tax rate of 0. The tolerance allows for floating-point storage.
    EXPECT_EQ(count(QStringLiteral("select count(*) from jxc_tempspxf2 where id=? and abs(ts_dj-?)<1e-8 and "
                                   "abs(ts_taxdj-?)<1e-8 and abs(ts_je-?)<1e-8 and abs(ts_zje-?)<1e-8 and abs(ts_zsl-?)<1e-8 "
                                   "and ts_dzl=1 and ts_tax=0 and dw_name='个'"),
                    {id, c.price, c.price, c.amount, c.amount, c.qty}),
              1);
  }
}

// The steps edit one row in turn, so each starts from the values the previous one left. At 13
// percent a price of 10 gives a taxed price of 11.3, and typing 22.6 as the taxed price works back
// to 22.6 / 1.13 = 20. A typed 0 becomes 1 for quantity and discount, while a negative price
// becomes 0.
TEST_P(StagingAreaTest, InPlaceEditsReplaceAndRound) {
  const qlonglong id = area.stageDefault(QStringLiteral("G1"), 1);
  struct Step {
    LineCell cell;
    const char* typed;
    double price, qty, taxRate, taxPrice, discount, amount, total, tax;
  } steps[] = {
      {LineCell::Price, "10", 10, 1, 0, 10, 1, 10, 10, 0},
      {LineCell::Qty, "3", 10, 3, 0, 10, 1, 30, 30, 0},
      {LineCell::TaxRate, "13", 10, 3, 13, 11.3, 1, 30, 33.9, 3.9},
      {LineCell::Qty, "0", 10, 1, 13, 11.3, 1, 10, 11.3, 1.3},
      {LineCell::Discount, "0", 10, 1, 13, 11.3, 1, 10, 11.3, 1.3},
      {LineCell::Price, "-5", 0, 1, 13, 0, 1, 0, 0, 0},
      {LineCell::TaxPrice, "22.6", 20, 1, 13, 22.6, 1, 20, 22.6, 2.6},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(s.typed);
    ASSERT_TRUE(area.editCell(id, s.cell, QString::fromLatin1(s.typed)));
    const auto rows = area.rows();
    ASSERT_EQ(rows.size(), 1);
    const auto& v = rows[0].values;
    EXPECT_NEAR(v.price, s.price, 1e-8);
    EXPECT_NEAR(v.qty, s.qty, 1e-8);
    EXPECT_NEAR(v.taxRate, s.taxRate, 1e-8);
    EXPECT_NEAR(v.taxPrice, s.taxPrice, 1e-8);
    EXPECT_NEAR(v.discount, s.discount, 1e-8);
    EXPECT_NEAR(v.amount, s.amount, 1e-8);
    EXPECT_NEAR(v.total, s.total, 1e-8);
    EXPECT_NEAR(v.taxAmount, s.tax, 1e-8);
  }
  // An id that matches no staged row is reported as false.
  EXPECT_FALSE(area.editCell(id + 1000, LineCell::Qty, QStringLiteral("2")));
}

TEST_P(StagingAreaTest, ConfirmCopiesEveryStagedRowUnderTheOperatorsOwnNumber) {
  documents::DraftLines draft(receipt(), kMe, QStringLiteral("2023-05-06"));
  const QString first = draft.number();
  // The draft already holds one G5 line of the operator, so the copy has to bring it along to the
  // new number: 1 + 3 makes the 4 lines expected below.
  draft.store([&](const QString& n) { draftLine(n, kMe, QStringLiteral("G5")); });
  draftLine(first, QStringLiteral("别人"));  // the number is taken meanwhile
  area.stageAll({"G1", "G2", "G3"}, 2);
  // A row with discount 0 is shown, counted and copied alike.
  dm().execSql(QStringLiteral("update jxc_tempspxf2 set ts_dzl=0 where g_sn='G3'"));
  EXPECT_EQ(area.rows().size(), 3);
  EXPECT_EQ(area.copyInto(draft), 3);
  EXPECT_NE(draft.number(), first);
  EXPECT_EQ(linesOf(draft.number(), kMe), 4);
  EXPECT_EQ(linesOf(first, kMe), 0);
  EXPECT_EQ(staged(), 0);
  // Oldest pick first, received at once without separate stock-in documents.
  EXPECT_EQ(dm().queryScalar(QStringLiteral("select g_sn from jxc_jhsp where gl_djh=? and a_name=? and g_sn<>'G5' "
                                            "order by id limit 1"),
                             {draft.number(), kMe}),
            QStringLiteral("G1"));
  EXPECT_EQ(count(QStringLiteral("select count(*) from jxc_jhsp where gl_djh=? and jh_rksl=2 and jh_sl=2"), {draft.number()}), 3);
}

TEST_P(StagingAreaTest, ReceivedQuantityFollowsTheStockInSettingAndOrdersReceiveTheirQuantity) {
  // With this setting on, a receipt's lines start with a received quantity of 0. The order further
  // down is made under the same setting and still gets its full 3.
  testing_support::setSetting(QStringLiteral("cs_sprk"), 1);
  area.stageAll({"G1"}, 2);
  documents::DraftLines receiptDraft(receipt(), kMe, QStringLiteral("2023-05-06"));
  area.copyInto(receiptDraft);
  EXPECT_EQ(count(QStringLiteral("select count(*) from jxc_jhsp where gl_djh=? and jh_rksl=0 and jh_sl=2"),
                  {receiptDraft.number()}),
            1);
  area.stageAll({"G2"}, 3);
  documents::DraftLines orderDraft(docs::kind("CD"), kMe, QStringLiteral("2023-05-06"));
  // The first copy emptied the staging area, so only G2 is left to copy.
  EXPECT_EQ(area.copyInto(orderDraft), 1);
  EXPECT_TRUE(orderDraft.number().startsWith(QLatin1String("CD")));
  EXPECT_EQ(count(QStringLiteral("select count(*) from jxc_cgsp where gl_djh=? and g_sn='G2' and jh_rksl=3"),
                  {orderDraft.number()}),
            1);
}

TEST_P(StagingAreaTest, GoodsListsByCheckBoxesAndASortThatOnlyNamesListedColumns) {
  testing_support::addWarehouse(QStringLiteral("01"), QStringLiteral("主仓"));
  // Only G2 has a stock row in warehouse 01, so the warehouse filter alone lists just G2, while
  // bindWarehouses brings back all five.
  dm().execSql(QStringLiteral("insert into jxc_kcsp (ck_sn,g_sn,kc_sl) values ('01','G2',7)"));
  const auto codes = [](const documents::GoodsListQuery& q) {
    const Statement s = documents::goodsListStatement(docs::kind("CJ"), q);
    QStringList out;
    const books::Rows r = books::select(s.sql, s.params);
    for (int i = 0; i < r.size(); ++i) out << r.str(i, 0);
    return out;
  };
  EXPECT_EQ(codes({}).size(), 5);
  EXPECT_EQ(codes({.warehouseOnly = true, .warehouse = QStringLiteral("01")}), QStringList{"G2"});
  EXPECT_EQ(codes({.warehouseOnly = true, .bindWarehouses = true, .warehouse = QStringLiteral("01")}).size(), 5);
  EXPECT_EQ(codes({.sortColumn = QStringLiteral("g_sn"), .descending = true}).first(), QStringLiteral("G5"));
  // Anything but a listed column keeps the standard order.
  EXPECT_EQ(codes({.sortColumn = QStringLiteral("g_sn;drop table jxc_goods")}).size(), 5);
  EXPECT_TRUE(codes({.supplierOnly = true, .supplier = QStringLiteral("S1")}).isEmpty());
}

// The TEST_P cases need this instantiation to run; PickRefusalTest is a plain TEST and does not
// depend on it.
VERINTO_ENGINES(StagingAreaTest);

}  // namespace
