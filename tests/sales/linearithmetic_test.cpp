// The delivery line arithmetic: the pure functions, a typed cell of a stored line, the
// whole-document discount and the totals.
#include <gtest/gtest.h>

#include "sales/linearithmetic.h"
#include "deliveryfixture.h"

using documents::LineCell;
using documents::LinePage;
using documents::LineValues;
using testing_support::num;
using testing_support::setSetting;

namespace {

// Price 10, tax 13 %, quantity 3, discount 0.9 whatever the order the cells are typed in.
TEST(SaleLineMath, PriceTaxQuantityDiscount) {
  const documents::EditContext c{.decimals = {2, 2}};
  const std::vector<std::vector<std::pair<LineCell, double>>> orders = {
      {{LineCell::TaxRate, 13}, {LineCell::Price, 10}, {LineCell::Qty, 3}, {LineCell::Discount, 0.9}},
      {{LineCell::Qty, 3}, {LineCell::Discount, 0.9}, {LineCell::Price, 10}, {LineCell::TaxRate, 13}},
      {{LineCell::TaxRate, 13}, {LineCell::TaxPrice, 11.3}, {LineCell::Discount, 0.9}, {LineCell::Qty, 3}}};
  for (const auto& order : orders) {
    LineValues l;
    for (const auto& [cell, v] : order) l = documents::applyCell(l, cell, v, c);
    EXPECT_NEAR(l.taxPrice, 11.30, 1e-9);
    EXPECT_NEAR(l.amount, 27.00, 1e-9);
    EXPECT_NEAR(l.total, 30.51, 1e-9);
    EXPECT_NEAR(l.taxAmount, 3.51, 1e-9);
  }
}

// The whole-document discount: every amount from price, rate and quantity, rounded only when
// the totals have decimals of their own.
TEST(SaleLineMath, DocumentDiscount) {
  LineValues l;
  l.price = 3.333;
  l.qty = 3;
  l.taxRate = 13;
  l.taxPrice = 999;  // not read
  const LineValues rounded = sales::withDocumentDiscount(l, 0.85, 1);
  EXPECT_DOUBLE_EQ(rounded.discount, 0.85);
  EXPECT_NEAR(rounded.amount, 8.5, 1e-9);   // 8.49915
  EXPECT_NEAR(rounded.total, 9.6, 1e-9);    // 9.6040395
  const LineValues exact = sales::withDocumentDiscount(l, 0.85, std::nullopt);
  EXPECT_NEAR(exact.amount, 8.49915, 1e-8);
  EXPECT_NEAR(exact.total, 9.6040395, 1e-8);
  EXPECT_NEAR(exact.taxAmount, (999 - 3.333) * 0.85 * 3, 1e-6);
}

class SaleLines : public DeliveryTest {
 protected:
  qlonglong line() { return addLine(QStringLiteral("G1"), 2, 10); }
  double col(const char* c, qlonglong id) {
    return num(QStringLiteral("select %1 from jxc_lsxssp where id=?").arg(QLatin1String(c)), {id});
  }
};
VERINTO_ENGINES(SaleLines);

TEST_P(SaleLines, TypedCellsOfAStoredLine) {
  const qlonglong id = line();
  for (const auto& [field, text] : std::vector<std::pair<const char*, const char*>>{
           {"ls_tax", "13"}, {"ls_dj", "10"}, {"ls_sl", "3"}, {"ls_dzl", "0.9"}})
    ASSERT_TRUE(sales::editLineCell(id, QString::fromLatin1(field), QString::fromLatin1(text), LinePage::Entry).applied);
  EXPECT_NEAR(col("ls_taxdj", id), 11.30, 1e-8);
  EXPECT_NEAR(col("ls_je", id), 27.00, 1e-8);
  EXPECT_NEAR(col("ls_zje", id), 30.51, 1e-8);
  EXPECT_NEAR(col("ls_taxje", id), 3.51, 1e-8);
  EXPECT_NEAR(col("ls_cksl", id), 3, 1e-8);

  // A tax-rate change keeps the amount before tax.
  sales::editLineCell(id, QStringLiteral("tax"), QStringLiteral("0"), LinePage::Entry);
  EXPECT_NEAR(col("ls_je", id), 27.00, 1e-8);
  EXPECT_NEAR(col("ls_taxdj", id), 10, 1e-8);
  EXPECT_NEAR(col("ls_zje", id), 27.00, 1e-8);
}

// Cleared and negative inputs; the quantity to issue stays 0 with separate stock-out documents;
// the total cost follows the quantity.
TEST_P(SaleLines, ClearedAndNegativeInputs) {
  const qlonglong id = line();
  dm().execSql(QStringLiteral("update jxc_lsxssp set ls_cbj=4 where id=?"), {id});
  struct Case {
    const char* field;
    const char* typed;
    const char* column;
    double stored;
  };
  const std::vector<Case> cases = {{"sl", "", "ls_sl", 1},   {"sl", "-5", "ls_sl", 1},  {"dj", "", "ls_dj", 0},
                                   {"dj", "-3", "ls_dj", 0}, {"dzl", "", "ls_dzl", 1},  {"tax", "", "ls_tax", 0},
                                   {"sl", "7", "ls_zcb", 28}};
  for (const Case& c : cases) {
    sales::editLineCell(id, QString::fromLatin1(c.field), QString::fromLatin1(c.typed), LinePage::Entry);
    EXPECT_NEAR(col(c.column, id), c.stored, 1e-8) << c.field << " " << c.typed;
  }
  setSetting(QStringLiteral("cs_spck"), 1);
  sales::editLineCell(id, QStringLiteral("sl"), QStringLiteral("4"), LinePage::Entry);
  EXPECT_NEAR(col("ls_cksl", id), 0, 1e-8);
  // A text that is no number is refused; the line stays as it was.
  const sales::CellEditResult r = sales::editLineCell(id, QStringLiteral("sl"), QStringLiteral("abc"), LinePage::Entry);
  EXPECT_FALSE(r.applied);
  EXPECT_EQ(r.message, QStringLiteral("“abc”不是有效的数值，请重新输入！"));
  EXPECT_NEAR(col("ls_sl", id), 4, 1e-8);
}

TEST_P(SaleLines, MinimumDiscount) {
  setSetting(QStringLiteral("cs_zdzk"), 0.8);
  const qlonglong id = line();
  sales::CellEditResult r = sales::editLineCell(id, QStringLiteral("dzl"), QStringLiteral("0.7"), LinePage::Entry);
  EXPECT_EQ(r.message, QStringLiteral("商品的最低折扣为：“0.8”，\r\n\r\n打折率不能低于最低折扣！\r\n\r\n已恢复到无折扣状态！"));
  EXPECT_NEAR(col("ls_dzl", id), 1, 1e-8);
  EXPECT_NEAR(col("ls_je", id), 20, 1e-8);
  r = sales::editLineCell(id, QStringLiteral("dzl"), QStringLiteral("0.8"), LinePage::Entry);
  EXPECT_TRUE(r.message.isEmpty());
  EXPECT_NEAR(col("ls_je", id), 16, 1e-8);
}

// The whole-document discount on the operator's lines, with own total decimals on and off;
// another operator's line under the same number is not touched.
TEST_P(SaleLines, DocumentDiscountOnStoredLines) {
  struct Case {
    int ownDecimals;
    double amount;
  };
  for (const Case& c : std::vector<Case>{{1, 8.5}, {0, 8.49915}}) {
    setSetting(QStringLiteral("cs_zjews"), c.ownDecimals);
    setSetting(QStringLiteral("cs_jews"), 1);
    const qlonglong mine = addLine(QStringLiteral("G1"), 3, 3.333);
    const qlonglong theirs = saleLine(draft_->number(), QStringLiteral("别人"), QStringLiteral("G2"), 1, 5);
    sales::applyDocumentDiscount(*draft_, 0.85);
    EXPECT_NEAR(col("ls_je", mine), c.amount, 1e-8);
    EXPECT_NEAR(col("ls_dzl", mine), 0.85, 1e-8);
    EXPECT_NEAR(col("ls_dzl", theirs), 1, 1e-8);
    sales::applyDocumentDiscount(*draft_, 0);  // nothing below or at 0
    EXPECT_NEAR(col("ls_dzl", mine), 0.85, 1e-8);
    dm().execSql(QStringLiteral("delete from jxc_lsxssp"));
  }
}

// The receivable counts the operator's own lines and leaves balancing lines out; the received
// amount follows it only while cs_xsje is "0".
TEST_P(SaleLines, EntryTotals) {
  addLine(QStringLiteral("G1"), 2, 10);
  saleLine(draft_->number(), kMe, books::kBalancingGoods, 1, -3);
  saleLine(draft_->number(), QStringLiteral("别人"), QStringLiteral("G1"), 5, 10);
  EXPECT_DOUBLE_EQ(sales::entryReceivable(*draft_), 20);
  setSetting(QStringLiteral("cs_xsje"), 0);
  EXPECT_DOUBLE_EQ(sales::followingReceived(20, 7), 20);
  setSetting(QStringLiteral("cs_xsje"), 1);
  EXPECT_DOUBLE_EQ(sales::followingReceived(20, 7), 7);

  documents::DraftLines onlyBalancing(sale(), kMe, QStringLiteral("2023-05-07"));
  onlyBalancing.store([&](const QString& n) { saleLine(n, kMe, books::kBalancingGoods, 1, 9); });
  EXPECT_DOUBLE_EQ(sales::entryReceivable(onlyBalancing), 0);
}

// A pending delivery's header amounts follow an edited line; the received amount where it
// followed the total (a cash sale).
TEST_P(SaleLines, PendingAmountsFollowTheLines) {
  testing_support::DocHeader h;
  h.paid = 20;
  const QString n = testing_support::storeSale(h, {{QStringLiteral("G1"), 2, 10}});
  const qlonglong id = testing_support::count(QStringLiteral("select max(id) from jxc_lsxssp where gl_djh=?"), {n});
  setSetting(QStringLiteral("cs_xsje"), 0);
  sales::editLineCell(id, QStringLiteral("ls_sl"), QStringLiteral("5"), LinePage::Pending);
  EXPECT_DOUBLE_EQ(headerNum("ls_yfje", n), 50);
  EXPECT_DOUBLE_EQ(headerNum("ls_sfje", n), 50);
  // Settled to receivables with the received amount typed: only the receivable follows.
  setSetting(QStringLiteral("cs_xsje"), 1);
  dm().execSql(QStringLiteral("update jxc_lsxsd set ls_sfje=7,ls_jsfs=1 where gl_djh=?"), {n});
  sales::editLineCell(id, QStringLiteral("sl"), QStringLiteral("3"), LinePage::Pending);
  EXPECT_DOUBLE_EQ(headerNum("ls_yfje", n), 30);
  EXPECT_DOUBLE_EQ(headerNum("ls_sfje", n), 7);
}

}  // namespace
