/*
 * Tests the line editor in two stages. The model tests load a price, quantity, tax rate and
 * discount, type into one field, and compare the values shown with the rounded ones that confirm()
 * returns. The write tests take such confirmed values and store them as a new draft line, a
 * staging row or a rewritten document line, then count the rows that match in the database. A
 * model's refusal is checked before it is confirmed.
 */
#include <gtest/gtest.h>

#include <functional>

#include "docfixture.h"
#include "documents/draftlines.h"
#include "documents/lineeditor.h"

using documents::EditedLine;
using documents::LineEditorModel;
using documents::LineEditorSettings;
using documents::LineValues;
using testing_support::count;

namespace {

// One edge case of the editor: settings, what happens in the dialog, and what it shows and
// stores at the confirmation.
struct EditorCase {
  const char* name;
  LineEditorSettings settings;
  // Passed to load() in this order, followed by a discount of 1.
  double price, qty, taxRate;  // as opened (discount 1)
  std::function<void(LineEditorModel&)> act;
  // Base units in one of the chosen unit. It is handed to confirm() and scales only the stored
  // base quantity: 2 at factor 12 gives 24, while the price stays per chosen unit.
  double factor;
  // shown before the confirmation
  double shownPrice, shownTaxPrice, shownDiscount, shownTotal;
  // stored
  double price_, taxPrice, discount, taxRate_, amount, taxAmount, total, baseQty;
};

LineEditorSettings plain() { return {}; }
// With this feature on, a typed total changes the discount and leaves the price alone: 90 on 10 x
// 10 gives 0.9.
LineEditorSettings withDiscount() {
  LineEditorSettings s;
  s.discountFeature = true;
  return s;
}
LineEditorSettings ownTotals() {
  LineEditorSettings s;
  s.ownTotalDecimals = true;
  return s;
}

const auto nothing = [](LineEditorModel&) {};
// The unrounded price for a total of 100 over 3 pieces. It is shown in full and stored as 33.33.
constexpr double kThird = 100.0 / 3;

TEST(LineEditorModelTest, EdgeCases) {
  // A typed total survives the rounding of the price: 100 over 3 stores price 33.33 and amount
  // 99.99, but total 100. With 13 percent tax, 50 over 4 gives tax price 12.5, price 12.5 / 1.13 =
  // 11.06, amount 44.24, and the tax is the rest, 5.76. With a zero price there is nothing to
  // discount, so even with the discount feature on the price comes from the total: 0 is shown
  // until the confirmation, then 50 / 4 = 12.5 is stored.
  const EditorCase cases[] = {
      {"P 10, T 13, Q 3", plain(), 10, 3, 13, nothing, 1, 10, 11.3, 1, 33.9, 10, 11.3, 1, 13, 30, 3.9, 33.9, 3},
      {"2.125 rounds half away from zero", plain(), 2.125, 1, 0, nothing, 1, 2.125, 2.13, 1, 2.13, 2.13, 2.13, 1, 0,
       2.13, 0, 2.13, 1},
      {"typed total, discount feature off", plain(), 5, 3, 0, [](LineEditorModel& m) { m.typeTotal(100); }, 1, kThird,
       kThird, 1, 100, 33.33, 33.33, 1, 0, 99.99, 0, 100, 3},
      {"typed total, discount feature on", withDiscount(), 10, 10, 0, [](LineEditorModel& m) { m.typeTotal(90); }, 1,
       10, 10, 0.9, 90, 10, 10, 0.9, 0, 90, 0, 90, 10},
      {"zero price with a total", withDiscount(), 0, 4, 0, [](LineEditorModel& m) { m.typeTotal(50); }, 1, 0, 0, 1,
       50, 12.5, 12.5, 1, 0, 50, 0, 50, 4},
      {"typed total with a tax rate, discount feature off", plain(), 0, 4, 13,
       [](LineEditorModel& m) { m.typeTotal(50); }, 1, 50.0 / 4 / 1.13, 12.5, 1, 50, 11.06, 12.5, 1, 13, 44.24, 5.76,
       50, 4},
      {"a unit without price", plain(), 10, 2, 0, [](LineEditorModel& m) { m.setUnitPrice(0); }, 12, 0, 0, 1, 0, 0, 0,
       1, 0, 0, 0, 0, 24},
      {"factor 12", plain(), 100, 2, 0, [](LineEditorModel& m) { m.setUnitPrice(120); }, 12, 120, 120, 1, 240, 120,
       120, 1, 0, 240, 0, 240, 24},
      {"typed tax price gives the price back", plain(), 10, 2, 13, [](LineEditorModel& m) { m.typeTaxPrice(22.6); },
       1, 20, 22.6, 1, 45.2, 20, 22.6, 1, 13, 40, 5.2, 45.2, 2},
      {"own total decimals round the total", ownTotals(), 1.111, 3, 0, nothing, 1, 1.111, 1.11, 1, 3.33, 1.11, 1.11, 1,
       0, 3.33, 0, 3.33, 3},
  };
  for (const EditorCase& c : cases) {
    SCOPED_TRACE(c.name);
    LineEditorModel m(c.settings);
    m.load(c.price, c.qty, c.taxRate, 1);
    c.act(m);
    // These are read before confirm(), and the tolerance of 1e-8 is tight enough to tell an
    // unrounded 33.333... from a stored 33.33.
    EXPECT_NEAR(m.price(), c.shownPrice, 1e-8);
    EXPECT_NEAR(m.taxPrice(), c.shownTaxPrice, 1e-8);
    EXPECT_NEAR(m.discount(), c.shownDiscount, 1e-8);
    EXPECT_NEAR(m.total(), c.shownTotal, 1e-8);
    ASSERT_FALSE(m.refusal());
    // The expected values below are rounded to two decimals where needed, so they may differ from
    // those just shown.
    const LineValues v = m.confirm(c.factor);
    EXPECT_NEAR(v.price, c.price_, 1e-8);
    EXPECT_NEAR(v.taxPrice, c.taxPrice, 1e-8);
    EXPECT_NEAR(v.discount, c.discount, 1e-8);
    EXPECT_NEAR(v.taxRate, c.taxRate_, 1e-8);
    EXPECT_NEAR(v.amount, c.amount, 1e-8);
    EXPECT_NEAR(v.taxAmount, c.taxAmount, 1e-8);
    EXPECT_NEAR(v.total, c.total, 1e-8);
    EXPECT_NEAR(v.baseQty, c.baseQty, 1e-8);
  }
}

TEST(LineEditorModelTest, UnchangedValuesStartNoRuleAndTheRecomputeIsNotLockedOutsideTheConfirmation) {
  LineEditorModel m(plain());
  m.load(10, 1, 0, 1);
  m.typeTotal(7);  // the price follows the total
  EXPECT_NEAR(m.price(), 7, 1e-8);
  // Setting a price equal to the current one must not trigger a recompute, or it could replace the
  // total the operator typed.
  m.setPrice(7);  // no change: the typed total stays
  EXPECT_NEAR(m.total(), 7, 1e-8);
  // A real change still recomputes after a typed total: 7 x 1.10 = 7.7 for both the tax price and
  // the total.
  m.setTaxRate(10);
  EXPECT_NEAR(m.taxPrice(), 7.7, 1e-8);
  EXPECT_NEAR(m.total(), 7.7, 1e-8);
}

TEST(LineEditorModelTest, OrderVariantKeepsTheTaxPriceUnroundedAndReceivesTheQuantity) {
  LineEditorSettings order;
  order.roundTaxPrice = false;
  // This wins over separateStockIn: the order receives its full quantity of 2, while the receipt
  // below, with separateStockIn alone, receives 0.
  order.receivedIsQty = true;
  order.separateStockIn = true;
  LineEditorModel m(order);
  m.load(2.125, 2, 10, 1);
  // 2.125 x 1.10 = 2.3375 is kept in full; rounding would give 2.34.
  EXPECT_NEAR(m.taxPrice(), 2.3375, 1e-8);
  EXPECT_NEAR(m.confirm(1).received, 2, 1e-8);
  LineEditorSettings receipt;
  receipt.separateStockIn = true;
  LineEditorModel r(receipt);
  r.load(1, 2, 0, 1);
  EXPECT_NEAR(r.confirm(1).received, 0, 1e-8);
}

TEST(LineEditorModelTest, QuantityZeroOrNegativeIsRefused) {
  for (double q : {0.0, -1.0}) {
    LineEditorModel m(plain());
    m.load(1, q, 0, 1);
    EXPECT_EQ(m.refusal(), QStringLiteral("数量不能为0或负数，重新输入！"));
  }
}

class LineEditorWriteTest : public DocumentsTest {};

// A confirmed line of 3 at 10 with 13 percent tax: amount 30, tax 3.9, total 33.9, tax price 11.3.
// The texts after the values are unit name, barcode and remark.
EditedLine threeAtTen() {
  LineEditorModel m(plain());
  m.load(10, 3, 13, 1);
  return {m.confirm(1), QStringLiteral("个"), QStringLiteral("6900"), QStringLiteral("备注")};
}

TEST_P(LineEditorWriteTest, NewLineUnderATakenNumberMovesAllTheOperatorsLines) {
  documents::DraftLines draft(receipt(), QStringLiteral("测试员"), QStringLiteral("2023-05-06"));
  // Kept as a copy because the draft changes its number further down.
  const QString first = draft.number();
  documents::storeNewLine(draft, QStringLiteral("G1"), threeAtTen());
  // Another operator's line now sits under the same number, which forces the next store to pick a
  // new one.
  draftLine(first, QStringLiteral("别人"));
  documents::storeNewLine(draft, QStringLiteral("G2"), threeAtTen());
  EXPECT_NE(draft.number(), first);
  // The line stored earlier moves along with the new one, so the operator's document is not split
  // over two numbers.
  EXPECT_EQ(linesOf(draft.number(), QStringLiteral("测试员")), 2);
  EXPECT_EQ(linesOf(first, QStringLiteral("测试员")), 0);
  EXPECT_EQ(count(QStringLiteral("select count(*) from jxc_jhsp where gl_djh=? and jh_dj=10 and jh_taxdj=11.3 and "
                                 "jh_je=30 and jh_taxje=3.9 and jh_zje=33.9 and jh_rksl=3 and jh_zsl=3 and "
                                 "dw_name='个' and g_sptm='6900' and jh_bz='备注'"),
                  {draft.number()}),
            2);
}

TEST_P(LineEditorWriteTest, StagingRowsAreWrittenAndRewritten) {
  // The returned id is the only handle to the staging row, and the rewrite below finds the row by
  // it.
  const qlonglong id = documents::stageLine(QStringLiteral("G1"), QStringLiteral("测试员"), threeAtTen());
  EXPECT_EQ(count(QStringLiteral("select count(*) from jxc_tempspxf2 where id=? and g_sn='G1' and a_name='测试员' "
                                 "and ts_dj=10 and ts_zje=33.9 and ts_sl=3"),
                  {id}),
            1);
  LineEditorModel m(plain());
  m.load(2, 5, 0, 1);
  // The rewrite replaces the unit as well as the amounts: 2 x 5 without tax gives a total of 10.
  EXPECT_TRUE(documents::restageLine(id, {m.confirm(1), QStringLiteral("箱"), {}, {}}));
  EXPECT_EQ(count(QStringLiteral("select count(*) from jxc_tempspxf2 where id=? and ts_dj=2 and ts_sl=5 and "
                                 "ts_zje=10 and dw_name='箱'"),
                  {id}),
            1);
  // An id that matches no row is reported as false, not inserted as a new row.
  EXPECT_FALSE(documents::restageLine(id + 1000, threeAtTen()));
}

TEST_P(LineEditorWriteTest, EntryLineRewriteKeepsNumberGoodsAndOperator) {
  draftLine(QStringLiteral("CJ23050610001"), QStringLiteral("别人"), QStringLiteral("G2"));
  // The draft line was just inserted, so the highest id is its row.
  const qlonglong id = testing_support::count(QStringLiteral("select max(id) from jxc_jhsp"));
  // The edited values carry no number, goods or operator, so the row must keep its own, even
  // though it belongs to someone else.
  EXPECT_TRUE(documents::rewriteLine(receipt(), id, threeAtTen(), documents::LinePage::Entry));
  EXPECT_EQ(count(QStringLiteral("select count(*) from jxc_jhsp where id=? and gl_djh='CJ23050610001' and g_sn='G2' "
                                 "and a_name='别人' and jh_zje=33.9"),
                  {id}),
            1);
  EXPECT_FALSE(documents::rewriteLine(receipt(), id + 1000, threeAtTen(), documents::LinePage::Entry));
}

VERINTO_ENGINES(LineEditorWriteTest);

}  // namespace
