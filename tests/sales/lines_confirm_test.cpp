// The delivery line editor's OK chain as a table: discount, quantity, minimum discount,
// stock or batch, purchase price and cost price, in that order.
#include <gtest/gtest.h>

#include "documents/lineeditor.h"
#include "sales/lineconfirm.h"
#include "deliveryfixture.h"

using testing_support::setSetting;

namespace {

// Feeds single lines to sales::checkSaleLine and compares its verdict: a refusal text, empty when
// the line passes, and the list of questions for the operator. A second test drives the line
// editor's model from loading through a typed total to confirm(), which returns the values to
// store.
class LinesConfirmChain : public DeliveryTest {};
VERINTO_ENGINES(LinesConfirmChain);

TEST_P(LinesConfirmChain, ChecksInOrder) {
  // Must be set before the table runs: 0.85 itself still passes and 0.8499 is refused.
  setSetting(QStringLiteral("cs_zdzk"), QStringLiteral("0.85"));
  const QString minimum = QStringLiteral("商品的最低折扣为：“0.85”，\r\n\r\n打折率不能低于最低折扣！");
  struct Case {
    const char* label;
    sales::SaleLineCheck line;
    QString refusal;
    QStringList questions;
  };
  // Passes with stock exactly used up, 5 of 5, and a price of 10 well above both costs of 4, so a
  // case meets only the checks that its own change touches.
  const sales::SaleLineCheck ok{.price = 10, .discount = 1, .qty = 5, .factor = 1, .available = 5,
                                .purchasePrice = 4, .cost = 4};
  // Changes a copy, so no case sees the change of another.
  auto with = [&](auto change) {
    sales::SaleLineCheck l = ok;
    change(l);
    return l;
  };
  // A shortage is refused unless negativeStock is set, when it becomes a question; fifo only picks
  // which question. With factor 12 a quantity of 1 needs 12 pieces, so 11 in stock are too few.
  // Cost is compared separately from the purchase price: a price of 10 against 1 and 11 asks about
  // the cost alone.
  const Case cases[] = {
      {"all pass, stock 5 quantity 5", ok, {}, {}},
      {"discount 0", with([](auto& l) { l.discount = 0; }), QStringLiteral("打折率错误，重新输入！"), {}},
      {"quantity 0", with([](auto& l) { l.qty = 0; }), QStringLiteral("数量不能为0或负数，重新输入！"), {}},
      {"minimum discount equal passes", with([](auto& l) { l.discount = 0.85; }), {}, {}},
      {"0.0001 below the minimum", with([](auto& l) { l.discount = 0.8499; }), minimum, {}},
      {"stock 5 quantity 5.01 refused", with([](auto& l) { l.qty = 5.01; }), sales::kSaleShortRefusal, {}},
      {"factor 12 needs 12", with([](auto& l) { l.qty = 1; l.factor = 12; l.available = 11; l.price = 120; }),
       sales::kSaleShortRefusal, {}},
      {"negative stock asks", with([](auto& l) { l.qty = 6; l.negativeStock = true; }), {},
       {sales::kSaleShortQuestion}},
      {"fifo batch asks", with([](auto& l) { l.qty = 6; l.negativeStock = true; l.fifo = true; }), {},
       {sales::kSaleBatchQuestion}},
      {"fifo batch refused", with([](auto& l) { l.qty = 6; l.fifo = true; }), sales::kSaleShortRefusal, {}},
      {"price equal to purchase price asks nothing", with([](auto& l) { l.price = 4.004; }), {}, {}},
      {"below purchase and cost", with([](auto& l) { l.price = 3.99; }), {},
       {QStringLiteral("打折后售价小于进价，继续销售吗?"), QStringLiteral("该商品销售价格低于其成本价格，是否继续销售?")}},
      {"below cost only", with([](auto& l) { l.purchasePrice = 1; l.cost = 11; }), {},
       {QStringLiteral("该商品销售价格低于其成本价格，是否继续销售?")}},
      {"price 0 sees both questions", with([](auto& l) { l.price = 0; l.qty = 4; }), {},
       {QStringLiteral("打折后售价小于进价，继续销售吗?"), QStringLiteral("该商品销售价格低于其成本价格，是否继续销售?")}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    const sales::SaleLineVerdict v = sales::checkSaleLine(c.line);
    EXPECT_EQ(v.refusal, c.refusal);
    // Compares the whole list, so a missing, extra or misplaced question fails the case.
    EXPECT_EQ(v.questions, c.questions);
  }
}

// Price 0 with a typed total of 100 and quantity 4: stored at 25, undiscounted and untaxed.
TEST_P(LinesConfirmChain, PriceFromATypedTotal) {
  // With discounts on, a total typed over a price of 0 changes nothing until OK.
  documents::LineEditorSettings settings = documents::currentLineEditorSettings(sale(), false, true);
  // Set before the model is built from these settings.
  settings.discountFeature = true;
  documents::LineEditorModel m(settings);
  m.load(0, 4, 13, 1);
  m.typeTotal(100);
  // The price comes from 100 / 4 = 25. The 13 loaded as tax rate is dropped to 0, so the price
  // with tax is also 25 and the amount stays the 100 that was typed.
  const documents::LineValues v = m.confirm(1);
  EXPECT_NEAR(v.price, 25, 1e-8);
  EXPECT_NEAR(v.taxPrice, 25, 1e-8);
  EXPECT_NEAR(v.discount, 1, 1e-8);
  EXPECT_NEAR(v.taxRate, 0, 1e-8);
  EXPECT_NEAR(v.amount, 100, 1e-8);
  EXPECT_NEAR(v.taxAmount, 0, 1e-8);
}

}  // namespace
