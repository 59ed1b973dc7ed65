// Recipe ingredient sale: quantities times sets, level prices, costs by method, the short
// and missing ingredients, and the two remarks.
#include <gtest/gtest.h>

#include <string>

#include "sales/recipesale.h"
#include "deliveryfixture.h"

using testing_support::count;
using testing_support::num;
using testing_support::setSetting;

namespace {

class LinesRecipe : public DeliveryTest {
 protected:
  void SetUp() override {
    DeliveryTest::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    testing_support::addGoods(QStringLiteral("R1"), QStringLiteral("套装"), 0, 0);
    testing_support::addGoods(QStringLiteral("G3"), QStringLiteral("垫片"), 1, 1.5);
    dm().execSql(QStringLiteral("update jxc_goods set g_sj=10,g_sj2=8"));
    ingredient(QStringLiteral("G1"), 2);
    ingredient(QStringLiteral("G2"), 0.5);
  }
  static void ingredient(const QString& goods, double perSet) {
    dm().execSql(QStringLiteral("insert into jxc_plxx (g_sn,pl_gsn,ck_sn,pl_sl) values ('R1',?,'100001',?)"), {goods, perSet});
  }
  sales::RecipeSaleResult sell(double sets, bool answer = true) {
    return sales::sellRecipe(*draft_, {QStringLiteral("100001"), QStringLiteral("100001"), QStringLiteral("2023-05-06")},
                             {QStringLiteral("R1"), QStringLiteral("套装"), sets}, [&](const QString& q) {
                               asked_ << q;
                               return answer;
                             });
  }
  static double qtyOf(const char* goods) {
    return num(QStringLiteral("select ls_sl from jxc_lsxssp where g_sn=?"), {QString::fromLatin1(goods)});
  }
  QStringList asked_;
};
VERINTO_ENGINES(LinesRecipe);

// The customer's own level picks the price column, even with price levels switched off for
// the other screens.
TEST_P(LinesRecipe, MovingAverageQuantitiesLevelPricesAndRemark) {
  receive(QStringLiteral("G1"), 10, 4);
  receive(QStringLiteral("G2"), 10, 3);
  struct Case {
    const char* level;
    int levelsOn;
    double price;
  };
  for (const Case& k : {Case{"1000", 0, 10}, Case{"1002", 0, 8}, Case{"1002", 1, 8}, Case{"", 0, 10}}) {
    SCOPED_TRACE(std::string(k.level) + " levels " + std::to_string(k.levelsOn));
    dm().execSql(QStringLiteral("delete from jxc_lsxssp"));
    setSetting(QStringLiteral("cs_cs013"), k.levelsOn);
    dm().execSql(QStringLiteral("update jxc_khxx set kt_sn=? where kh_sn='100001'"), {QString::fromLatin1(k.level)});
    const sales::RecipeSaleResult r = sell(3);
    EXPECT_EQ(r.linesAdded, 2);
    EXPECT_NEAR(qtyOf("G1"), 6, 1e-8);
    EXPECT_NEAR(qtyOf("G2"), 1.5, 1e-8);
    EXPECT_NEAR(num(QStringLiteral("select ls_dj from jxc_lsxssp where g_sn='G1'")), k.price, 1e-8);
    EXPECT_NEAR(num(QStringLiteral("select ls_zje from jxc_lsxssp where g_sn='G1'")), k.price * 6, 1e-8);
    EXPECT_NEAR(num(QStringLiteral("select ls_zcb from jxc_lsxssp where g_sn='G1'")), 24, 1e-8);
    EXPECT_EQ(r.note, QStringLiteral("套装：【数量：3】 配料出库。"));
  }
}

// Price and cost show rounded to the price decimals; the line's totals come from the exact
// level price and stock cost and are rounded once.
TEST_P(LinesRecipe, MovingAverageTotalsFromExactPriceAndCost) {
  receive(QStringLiteral("G1"), 10, 4);
  receive(QStringLiteral("G2"), 10, 3);
  setSetting(QStringLiteral("cs_cs013"), 0);
  dm().execSql(QStringLiteral("update jxc_khxx set kt_sn='1002' where kh_sn='100001'"));
  dm().execSql(QStringLiteral("update jxc_goods set g_sj2=8.125 where g_sn='G1'"));
  dm().execSql(QStringLiteral("update jxc_kcsp set kc_cbj=4.333333 where g_sn='G1'"));
  ASSERT_EQ(sell(3).linesAdded, 2);
  const auto g1 = [](const char* column) {
    return num(QStringLiteral("select ") + QLatin1String(column) + QStringLiteral(" from jxc_lsxssp where g_sn='G1'"));
  };
  EXPECT_NEAR(g1("ls_dj"), 8.13, 1e-8);
  EXPECT_NEAR(g1("ls_taxdj"), 8.13, 1e-8);
  EXPECT_NEAR(g1("ls_cbj"), 4.33, 1e-8);
  EXPECT_NEAR(g1("ls_zje"), 48.75, 1e-8);  // 8.125 x 6, not 8.13 x 6 = 48.78
  EXPECT_NEAR(g1("ls_je"), 48.75, 1e-8);
  EXPECT_NEAR(g1("ls_zcb"), 26, 1e-8);     // 4.333333 x 6, not 4.33 x 6 = 25.98
}

// Going on past a short ingredient still gives the ingredient without a stock row its line,
// at the goods' average cost.
TEST_P(LinesRecipe, ShortAndMissingIngredientsAllGetTheirLines) {
  receive(QStringLiteral("G1"), 1, 4);   // short: 6 needed
  receive(QStringLiteral("G2"), 10, 3);
  ingredient(QStringLiteral("G3"), 1);   // no stock row at all
  sales::RecipeSaleResult r = sell(3);
  EXPECT_EQ(asked_, QStringList{QStringLiteral("至少一个配料：G1，库存数量小于出库数量，出库后将产生负库存，继续出库吗?")});
  EXPECT_EQ(r.linesAdded, 3);
  EXPECT_NEAR(qtyOf("G3"), 3, 1e-8);
  EXPECT_NEAR(num(QStringLiteral("select ls_cbj from jxc_lsxssp where g_sn='G3'")), 1.5, 1e-8);
  // No: nothing written.  Negative stock off: the refusal.
  dm().execSql(QStringLiteral("delete from jxc_lsxssp"));
  r = sell(3, false);
  EXPECT_TRUE(r.declined);
  setSetting(QStringLiteral("cs_kc"), 0);
  r = sell(3);
  EXPECT_EQ(r.refusal, QStringLiteral("至少一个配料：G1，库存数量小于出库数量，不能出库！"));
  EXPECT_EQ(count(QStringLiteral("select count(*) from jxc_lsxssp")), 0);
}

TEST_P(LinesRecipe, NothingForAnEmptyChoiceOrNoSets) {
  receive(QStringLiteral("G1"), 10, 4);
  receive(QStringLiteral("G2"), 10, 3);
  for (double sets : {0.0, -1.0}) EXPECT_FALSE(sell(sets).refusal.isEmpty());
  const sales::RecipeSaleResult r = sales::sellRecipe(
      *draft_, {QStringLiteral("100001"), QStringLiteral("100001"), QStringLiteral("2023-05-06")}, {QString(), QString(), 3},
      [](const QString&) { return true; });
  EXPECT_FALSE(r.refusal.isEmpty());
  EXPECT_EQ(count(QStringLiteral("select count(*) from jxc_lsxssp")), 0);
}

TEST_P(LinesRecipe, FifoCollectsShortagesInOneMessage) {
  setSetting(QStringLiteral("cs_cs032"), 1);
  receive(QStringLiteral("G1"), 10, 4);
  ingredient(QStringLiteral("G3"), 1);  // G2 and G3 have no batches
  const sales::RecipeSaleResult r = sell(3);
  EXPECT_EQ(r.linesAdded, 1);
  EXPECT_NEAR(qtyOf("G1"), 6, 1e-8);
  EXPECT_NEAR(num(QStringLiteral("select ls_cbj from jxc_lsxssp where g_sn='G1'")), 4, 1e-8);
  EXPECT_EQ(r.note, QStringLiteral("套装：【数量：3】  配料出库。"));
  EXPECT_TRUE(r.shortage.contains(QStringLiteral("G2")));
  EXPECT_TRUE(r.shortage.contains(QStringLiteral("G3")));
  EXPECT_TRUE(r.shortage.endsWith(QStringLiteral("库存不足，不能出库。")));
}

// The proposed cost is the oldest batch's that still holds something: a batch spent by earlier
// sales (or left with less than the quantity tolerance) no longer names what the stock costs.
TEST_P(LinesRecipe, FifoCostComesFromTheOldestOpenBatch) {
  setSetting(QStringLiteral("cs_cs032"), 1);
  receive(QStringLiteral("G1"), 4, 4);
  receive(QStringLiteral("G1"), 10, 6);
  receive(QStringLiteral("G2"), 3, 2);
  receive(QStringLiteral("G2"), 10, 7);
  dm().execSql(QStringLiteral("update jxc_rklist set gl_sysl=0 where g_sn='G1' and gl_dj=4"));
  dm().execSql(QStringLiteral("update jxc_rklist set gl_sysl=0.000000001 where g_sn='G2' and gl_dj=2"));
  const sales::RecipeSaleResult r = sell(1);
  ASSERT_EQ(r.linesAdded, 2) << r.shortage.toStdString();
  EXPECT_NEAR(num(QStringLiteral("select ls_cbj from jxc_lsxssp where g_sn='G1'")), 6, 1e-8);
  EXPECT_NEAR(num(QStringLiteral("select ls_cbj from jxc_lsxssp where g_sn='G2'")), 7, 1e-8);
  // While the oldest batch holds something, its price is proposed.
  dm().execSql(QStringLiteral("delete from jxc_lsxssp"));
  dm().execSql(QStringLiteral("update jxc_rklist set gl_sysl=1 where g_sn='G1' and gl_dj=4"));
  ASSERT_EQ(sell(1).linesAdded, 2);
  EXPECT_NEAR(num(QStringLiteral("select ls_cbj from jxc_lsxssp where g_sn='G1'")), 4, 1e-8);
}

// The lines leave from the delivery's warehouse: its batches are tested and give the cost,
// whatever warehouse the recipe rows name.
TEST_P(LinesRecipe, FifoTestsAndPricesInTheDeliverysWarehouse) {
  setSetting(QStringLiteral("cs_cs032"), 1);
  testing_support::addWarehouse(QStringLiteral("100002"), QStringLiteral("二号仓"));
  dm().execSql(QStringLiteral("update jxc_plxx set ck_sn='100002'"));
  receive(QStringLiteral("G1"), 10, 4);
  receive(QStringLiteral("G2"), 10, 3);
  const sales::RecipeSaleResult r = sell(3);
  EXPECT_EQ(r.linesAdded, 2);
  EXPECT_TRUE(r.shortage.isEmpty()) << r.shortage.toStdString();
  EXPECT_NEAR(num(QStringLiteral("select ls_cbj from jxc_lsxssp where g_sn='G1'")), 4, 1e-8);
  EXPECT_NEAR(num(QStringLiteral("select ls_cbj from jxc_lsxssp where g_sn='G2'")), 3, 1e-8);
  // Stock only in the recipe's warehouse is not the delivery's.
  dm().execSql(QStringLiteral("delete from jxc_lsxssp"));
  dm().execSql(QStringLiteral("update jxc_plxx set ck_sn='100001'"));
  dm().execSql(QStringLiteral("update jxc_rklist set ck_sn='100002' where g_sn='G2'"));
  const sales::RecipeSaleResult moved = sell(1);
  EXPECT_EQ(moved.linesAdded, 1);
  EXPECT_TRUE(moved.shortage.contains(QStringLiteral("G2")));
}

}  // namespace
