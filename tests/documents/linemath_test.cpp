#include <gtest/gtest.h>

#include "docfixture.h"
#include "documents/linemath.h"

using documents::LineCell;
using documents::LineValues;
using testing_support::num;

namespace {

TEST(LineArithmetic, TypedValuesOutsideTheRangeFallBackAsTheGridsAlwaysTookThem) {
  struct Case {
    LineCell cell;
    const char* typed;
    double expected;
  };
  const Case cases[] = {
      {LineCell::Qty, "", 1},       {LineCell::Qty, "0", 1},       {LineCell::Qty, "-3", 1},
      {LineCell::Qty, "abc", 1},    {LineCell::Qty, "2.5", 2.5},   {LineCell::Discount, "", 1},
      {LineCell::Discount, "0", 1}, {LineCell::Discount, "-1", 1}, {LineCell::Discount, "0.8", 0.8},
      {LineCell::Price, "", 0},     {LineCell::Price, "-5", 0},    {LineCell::Price, "7", 7},
      {LineCell::TaxPrice, "", 0},  {LineCell::TaxPrice, "-1", 0}, {LineCell::TaxRate, "", 0},
      {LineCell::TaxRate, "-17", 0}, {LineCell::TaxRate, "13", 13},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    EXPECT_DOUBLE_EQ(documents::acceptedCellValue(c.cell, QString::fromUtf8(c.typed)), c.expected);
  }
}

LineValues sampleLine() {
  LineValues l;
  l.price = 10;
  l.qty = 3;
  l.baseQty = 3;
  l.taxRate = 13;
  l.taxPrice = 11.3;
  l.discount = 1;
  return documents::withAmounts(l, {2, 2});
}

TEST(LineArithmetic, EachCellKeepsTheRelationsOfTheLine) {
  documents::EditContext c;
  c.decimals = {2, 2};
  // Price: the tax price follows; amounts follow.
  LineValues l = documents::applyCell(sampleLine(), LineCell::Price, 20, c);
  EXPECT_DOUBLE_EQ(l.taxPrice, 22.6);
  EXPECT_DOUBLE_EQ(l.amount, 60);
  EXPECT_DOUBLE_EQ(l.total, 67.8);
  EXPECT_DOUBLE_EQ(l.taxAmount, 7.8);
  // Tax price typed: the price is derived.
  l = documents::applyCell(sampleLine(), LineCell::TaxPrice, 22.6, c);
  EXPECT_DOUBLE_EQ(l.price, 20);
  // Tax rate: the amount without tax stays, tax price, total and tax follow.
  l = documents::applyCell(sampleLine(), LineCell::TaxRate, 17, c);
  EXPECT_DOUBLE_EQ(l.amount, 30);
  EXPECT_DOUBLE_EQ(l.taxPrice, 11.7);
  EXPECT_DOUBLE_EQ(l.total, 35.1);
  EXPECT_DOUBLE_EQ(l.taxAmount, 5.1);
  // Discount.
  l = documents::applyCell(sampleLine(), LineCell::Discount, 0.5, c);
  EXPECT_DOUBLE_EQ(l.amount, 15);
  EXPECT_DOUBLE_EQ(l.total, 16.95);
  // Quantity in a unit of factor 12; with separate stock-in documents nothing is received yet.
  c.unitFactor = 12;
  l = documents::applyCell(sampleLine(), LineCell::Qty, 2, c);
  EXPECT_DOUBLE_EQ(l.baseQty, 24);
  EXPECT_DOUBLE_EQ(l.received, 2);
  c.separateStockIn = true;
  EXPECT_DOUBLE_EQ(documents::applyCell(sampleLine(), LineCell::Qty, 2, c).received, 0);
}

TEST(LineArithmetic, RoundsHalfAwayFromZeroToTheConfiguredDecimals) {
  LineValues l;
  l.price = 0.125;
  l.taxPrice = 0.125;
  l.qty = 1;
  l.discount = 1;
  EXPECT_DOUBLE_EQ(documents::withAmounts(l, {2, 2}).amount, 0.13);
  EXPECT_DOUBLE_EQ(documents::withAmounts(l, {2, 0}).amount, 0);
}

class CellEditTest : public DocumentsTest {};

TEST_P(CellEditTest, AnEditedCellRewritesTheLineAndOnThePendingPageTheHeaderTotals) {
  testing_support::setSetting(QStringLiteral("cs_fzdw"), 1);
  dm().execSql(QStringLiteral("insert into jxc_goodsdw (g_sn,dw_name,g_sptm,g_zhxs) values ('G1','箱','BOX1',12)"));
  const QString n = testing_support::storePurchaseReceipt({.due = 30, .paid = 30, .settlement = 1}, {{"G1", 3, 10}});
  dm().execSql(QStringLiteral("update jxc_jhsp set dw_name='箱' where gl_djh=?"), {n});
  const qlonglong id = testing_support::text(QStringLiteral("select id from jxc_jhsp where gl_djh=?"), {n}).toLongLong();
  ASSERT_TRUE(documents::applyCellEdit(receipt(), id, LineCell::Qty, QStringLiteral("-2"), documents::LinePage::Pending));
  EXPECT_DOUBLE_EQ(num(QStringLiteral("select jh_sl from jxc_jhsp where id=?"), {id}), 1);
  EXPECT_DOUBLE_EQ(num(QStringLiteral("select jh_zsl from jxc_jhsp where id=?"), {id}), 12);
  EXPECT_DOUBLE_EQ(num(QStringLiteral("select j_yfje from jxc_jhd where gl_djh=?"), {n}), 10);
  EXPECT_DOUBLE_EQ(num(QStringLiteral("select j_sfje from jxc_jhd where gl_djh=?"), {n}), 10);
  // Auxiliary units off: factor 1.
  testing_support::setSetting(QStringLiteral("cs_fzdw"), 0);
  ASSERT_TRUE(documents::applyCellEdit(receipt(), id, LineCell::Qty, QStringLiteral("2"), documents::LinePage::Entry));
  EXPECT_DOUBLE_EQ(num(QStringLiteral("select jh_zsl from jxc_jhsp where id=?"), {id}), 2);
  EXPECT_FALSE(documents::applyCellEdit(receipt(), 999999, LineCell::Qty, QStringLiteral("2"), documents::LinePage::Entry));
}

TEST_P(CellEditTest, PendingTotalsKeepThePaidAmountWhenTheRestStaysPayableAndPaidStartsAtZero) {
  testing_support::setSetting(QStringLiteral("cs_cgje"), 1);
  const QString n = testing_support::storePurchaseReceipt({.due = 30, .paid = 5, .settlement = 1}, {{"G1", 3, 10}});
  dm().execSql(QStringLiteral("insert into jxc_jhsp (gl_djh,g_sn,jh_zje,jh_sl,a_name) values (?,'00000000',-2,0,'测试员')"), {n});
  const qlonglong id = testing_support::text(QStringLiteral("select min(id) from jxc_jhsp where gl_djh=?"), {n}).toLongLong();
  ASSERT_TRUE(documents::applyCellEdit(receipt(), id, LineCell::Price, QStringLiteral("20"), documents::LinePage::Pending));
  EXPECT_DOUBLE_EQ(num(QStringLiteral("select j_yfje from jxc_jhd where gl_djh=?"), {n}), 60);
  EXPECT_DOUBLE_EQ(num(QStringLiteral("select j_sfje from jxc_jhd where gl_djh=?"), {n}), 5);
  // Settled at the amount paid, paid as the total with the balancing line: paid follows the new
  // total with the balancing line.
  dm().execSql(QStringLiteral("update jxc_jhd set j_jsfs=0,j_sfje=58 where gl_djh=?"), {n});
  ASSERT_TRUE(documents::applyCellEdit(receipt(), id, LineCell::Price, QStringLiteral("10"), documents::LinePage::Pending));
  EXPECT_DOUBLE_EQ(num(QStringLiteral("select j_yfje from jxc_jhd where gl_djh=?"), {n}), 30);
  EXPECT_DOUBLE_EQ(num(QStringLiteral("select j_sfje from jxc_jhd where gl_djh=?"), {n}), 28);
}

// With the default setting (paid follows the payable) a line change on a pending purchase or
// sale moves the paid amount with the total only where it followed the total before: a cash
// document's; a credit document's 0 and a part payment stay as the operator typed them.
TEST_P(CellEditTest, APendingLineChangeKeepsAPaidAmountThatDidNotFollowTheTotal) {
  struct Case {
    const char* kind;
    double paid, paidAfter;
  };
  const Case cases[] = {
      {"CJ", 0, 0},    // a credit receipt stays on credit
      {"CJ", 30, 20},  // a cash receipt pays the new total
      {"CJ", 12, 12},  // a part payment stays
      {"XS", 0, 0},    // a sale on credit stays on credit
      {"XS", 30, 20},  // a cash sale receives the new total
  };
  testing_support::setSetting(QStringLiteral("cs_cgje"), 0);
  testing_support::setSetting(QStringLiteral("cs_xsje"), 0);
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.kind) + " paid " + std::to_string(c.paid));
    const docs::DocumentKind& k = docs::kind(c.kind);
    const bool sale = QLatin1String(c.kind) == QLatin1String("XS");
    const testing_support::DocHeader h{.due = 30, .paid = c.paid, .settlement = 1};
    const QString n = sale ? testing_support::storeSale(h, {{"G1", 3, 10}}) : testing_support::storePurchaseReceipt(h, {{"G1", 3, 10}});
    const qlonglong id =
        testing_support::text(QStringLiteral("select id from ") + k.lines() + QStringLiteral(" where gl_djh=?"), {n}).toLongLong();
    ASSERT_TRUE(documents::applyCellEdit(k, id, LineCell::Qty, QStringLiteral("2"), documents::LinePage::Pending));
    const QString head = QStringLiteral(" from ") + k.header() + QStringLiteral(" where gl_djh=?");
    EXPECT_DOUBLE_EQ(num(QStringLiteral("select ") + docs::DocumentKind::col(k.head.payable) + head, {n}), 20);
    EXPECT_DOUBLE_EQ(num(QStringLiteral("select ") + docs::DocumentKind::col(k.head.paid) + head, {n}), c.paidAfter);
    // The next change still finds what the operator typed (or the followed total).
    ASSERT_TRUE(documents::applyCellEdit(k, id, LineCell::Qty, QStringLiteral("4"), documents::LinePage::Pending));
    EXPECT_DOUBLE_EQ(num(QStringLiteral("select ") + docs::DocumentKind::col(k.head.paid) + head, {n}),
                     c.paidAfter == 20 ? 40 : c.paidAfter);
  }
}

TEST_P(CellEditTest, TheBalancingGoodsNeverCountsInThePayable) {
  DocumentsTest::draftLine(QStringLiteral("CJ23050610001"), QStringLiteral("测试员"), QStringLiteral("G1"), 2, 10);
  DocumentsTest::draftLine(QStringLiteral("CJ23050610001"), QStringLiteral("测试员"), QStringLiteral("00000000"), 0, 0);
  dm().execSql(QStringLiteral("update jxc_jhsp set jh_zje=-5 where g_sn='00000000'"));
  EXPECT_DOUBLE_EQ(documents::payableTotal(receipt(), QStringLiteral("CJ23050610001")), 20);
  testing_support::setSetting(QStringLiteral("cs_cgje"), 0);
  EXPECT_DOUBLE_EQ(documents::followingPaid(receipt(), 20, 0), 20);
  testing_support::setSetting(QStringLiteral("cs_cgje"), 1);
  EXPECT_DOUBLE_EQ(documents::followingPaid(receipt(), 20, 0), 0);
}

VERINTO_ENGINES(CellEditTest);

}  // namespace
