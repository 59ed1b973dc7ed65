/*
 * Chooses goods for a purchase return and carries them into it. Goods are listed by supplier and
 * stock, picked into the operator's staging rows in jxc_tempspxf2, and copied from there into a
 * draft or a pending return. Under FIFO a staged row also takes the price and the link of a stock
 * batch, which has to survive the copy. The tests receive goods by checked receipts where stock
 * matters, and set cs_kc to decide whether a shortage is refused or asked about.
 */
#include <gtest/gtest.h>

#include <set>

#include "documents/stagingarea.h"
#include "purchasing/returnpicking.h"
#include "returnfixture.h"

using purchasing::PickedGoods;
using testing_support::count;
using testing_support::setSetting;
using testing_support::text;

namespace {

class ReturnPickingTest : public ReturnTest {
 protected:
  // Rows are reduced to "code:stock", for example "G1:10", and codes not starting with G are
  // skipped so that other goods in the account set do not matter. A set drops the order, so just
  // the membership is tested.
  std::set<QString> listed(bool limit, bool negative) {
    const books::Rows r = rows(purchasing::returnGoodsList(
        {.warehouse = QStringLiteral("100001"), .supplier = QStringLiteral("100001"), .supplierLimit = limit,
         .negativeStock = negative}));
    std::set<QString> codes;
    for (int i = 0; i < r.size(); ++i)
      if (r.str(i, 0).startsWith(QLatin1Char('G'))) codes.insert(r.str(i, 0) + QLatin1Char(':') + QString::number(r.num(i, 6)));
    return codes;
  }
  static int staged() { return count(QStringLiteral("select count(*) from jxc_tempspxf2 where a_name='测试员'")); }
};

// The four goods differ in one respect each: G1 came from this supplier into this warehouse, G2
// from another supplier, G3 from this supplier into another warehouse, and G4 was never received.
// The supplier limit removes G2 and G4; refusing negative stock removes G3 and G4, whose stock
// here is 0.
TEST_P(ReturnPickingTest, TheFourListsBySupplierLimitAndNegativeStock) {
  testing_support::addSupplier(QStringLiteral("200002"), QStringLiteral("第二供货商"));
  testing_support::addWarehouse(QStringLiteral("200002"), QStringLiteral("分仓库"));
  testing_support::addGoods(QStringLiteral("G3"), QStringLiteral("垫圈"), 1, 1);
  testing_support::addGoods(QStringLiteral("G4"), QStringLiteral("弹簧"), 1, 1);
  receive({{QStringLiteral("G1"), 10, 10}});
  testing_support::DocHeader other;
  other.partner = QStringLiteral("200002");
  ASSERT_TRUE(checkPurchaseReceipt(testing_support::storePurchaseReceipt(other, {{QStringLiteral("G2"), 5, 4}})).posted());
  testing_support::DocHeader elsewhere;
  elsewhere.warehouse = QStringLiteral("200002");
  ASSERT_TRUE(checkPurchaseReceipt(testing_support::storePurchaseReceipt(elsewhere, {{QStringLiteral("G3"), 7, 1}})).posted());
  using S = std::set<QString>;
  EXPECT_EQ(listed(true, true), (S{"G1:10", "G3:0"}));
  EXPECT_EQ(listed(true, false), (S{"G1:10"}));
  EXPECT_EQ(listed(false, true), (S{"G1:10", "G2:5", "G3:0", "G4:0"}));
  EXPECT_EQ(listed(false, false), (S{"G1:10", "G2:5"}));
  for (const char* value : {"", "True", "1"}) {
    // The value is put directly into the session's settings, so the function meets exactly this
    // text.
    loginState().systemSettings.insert(QStringLiteral("cs_ct"), QString::fromLatin1(value));
    EXPECT_TRUE(purchasing::returnSupplierLimit()) << value;
  }
  for (const char* value : {"0", "False"}) {
    loginState().systemSettings.insert(QStringLiteral("cs_ct"), QString::fromLatin1(value));
    EXPECT_FALSE(purchasing::returnSupplierLimit()) << value;
  }
}

TEST_P(ReturnPickingTest, GoodsWithoutStockAskOnceForThePick) {
  testing_support::addGoods(QStringLiteral("G3"), QStringLiteral("垫圈"), 1, 1);
  // The number beside each code is its stock, and a pick takes one piece. G1 with 0.5 and G3 with
  // 0 are therefore short, while G2 with 3 is not.
  const QList<PickedGoods> pick{{QStringLiteral("G1"), 0.5}, {QStringLiteral("G2"), 3}, {QStringLiteral("G3"), 0}};
  struct Case {
    bool negative;
    bool answer;
    int asked, told, staged;
  };
  // Two goods are short but there is one question or one message for the whole pick. "Yes" stages
  // all three; "No" or a refusal drops the short ones and still stages G2.
  for (const Case& c : {Case{true, true, 1, 0, 3}, Case{true, false, 1, 0, 1}, Case{false, false, 0, 1, 1}}) {
    SCOPED_TRACE(c.negative);
    setSetting(QStringLiteral("cs_kc"), c.negative ? 1 : 0);
    int asked = 0, told = 0;
    const int n = purchasing::stageReturnGoods(
        QStringLiteral("测试员"), QStringLiteral("100001"), pick,
        [&](const QString& q) {
          EXPECT_EQ(q, purchasing::kReturnShortQuestion);
          ++asked;
          return c.answer;
        },
        [&](const QString& m) {
          EXPECT_EQ(m, purchasing::kReturnShortRefusal);
          ++told;
        });
    EXPECT_EQ(asked, c.asked);
    EXPECT_EQ(told, c.told);
    EXPECT_EQ(n, c.staged);
    EXPECT_EQ(staged(), c.staged);
    // The staged rows are removed so that the next case counts its own.
    books::exec(QStringLiteral("delete from jxc_tempspxf2"));
  }
}

TEST_P(ReturnPickingTest, FifoTakesTheOldestBatchWithOneLeftAndTheCopyKeepsItsLink) {
  setSetting(QStringLiteral("cs_cs032"), 1);
  const QString oldest = receive({{QStringLiteral("G1"), 1, 8}}, QStringLiteral("2023-05-01"));
  const QString older = receive({{QStringLiteral("G1"), 10, 9}}, QStringLiteral("2023-05-02"));
  receive({{QStringLiteral("G1"), 10, 11}});
  // The oldest batch keeps half a piece, less than the one piece a pick takes, so the pick must
  // pass over it to the batch of the next day.
  books::exec(QStringLiteral("update jxc_rklist set gl_sysl=0.5 where gl_djh=?"), {oldest});
  const qlonglong key = testing_support::num(QStringLiteral("select id2 from jxc_rklist where gl_djh=?"), {older});
  // The same goods twice: no duplicate question.
  const QList<PickedGoods> pick{{QStringLiteral("G1"), 20.5}, {QStringLiteral("G1"), 20.5}};
  // Stock is 20.5, enough for the pick, so being asked anything is itself a failure.
  const auto never = [](const QString&) {
    ADD_FAILURE() << "no question";
    return false;
  };
  EXPECT_EQ(purchasing::stageReturnGoods(QStringLiteral("测试员"), QStringLiteral("100001"), pick, never,
                                         [](const QString&) { ADD_FAILURE(); }),
            2);
  const books::Rows r = books::select(QStringLiteral("select ts_dj,ts_sl,gl_djh2,idck,ts_zje from jxc_tempspxf2 order by id"));
  ASSERT_EQ(r.size(), 2);
  // The price of 9 comes from the second batch. The skipped one cost 8 and the newest 11, so the
  // price alone tells which batch was used.
  EXPECT_NEAR(r.num(0, 0), 9, 1e-8);
  EXPECT_NEAR(r.num(0, 1), 1, 1e-8);
  EXPECT_EQ(r.str(0, 2), older);
  EXPECT_EQ(r.integer(0, 3), key);
  EXPECT_EQ(documents::StagingArea(QStringLiteral("测试员")).copyInto(*returnDraft_), 2);
  const books::Rows lines =
      books::select(QStringLiteral("select gl_djh2,idck,th_sl,th_dj from jxc_thsp where gl_djh=? order by id"), {returnDraft_->number()});
  ASSERT_EQ(lines.size(), 2);
  // The second line is examined because it repeats the same goods; it must carry the batch link
  // just as the first staged row did.
  EXPECT_EQ(lines.str(1, 0), older);
  EXPECT_EQ(lines.integer(1, 1), key);
  EXPECT_NEAR(lines.num(1, 3), 9, 1e-8);
  // The editor's batch tab lists what is left, oldest first; a vanished batch has no remainder.
  const QList<purchasing::OpenLot> lots = purchasing::openLots(QStringLiteral("G1"), QStringLiteral("100001"));
  // The half-empty batch is still listed here, although the automatic pick skipped it.
  ASSERT_EQ(lots.size(), 3);
  EXPECT_EQ(lots[0].number, oldest);
  // The batch still has its full 10 after two pieces were staged and copied, because an unchecked
  // draft takes nothing from stock.
  EXPECT_NEAR(*purchasing::lotRemaining({older, key}), 10, 1e-8);
  EXPECT_FALSE(purchasing::lotRemaining({QStringLiteral("CJ000"), 999}).has_value());
}

TEST_P(ReturnPickingTest, TheEditorsStockTest) {
  struct Case {
    bool fifo, negative;
    double need, available;
    const char* refusal;
    const char* question;
  };
  // The FIFO flag changes the wording from stock to batch, and the negative-stock setting turns a
  // refusal into a question. A need equal to what is available passes, as in 5 against 5. The need
  // arrives already multiplied out: 1 * 12 = 12 against 10 is short.
  const Case cases[] = {
      {false, false, 6, 5, "库存数量小于退货数量，不能退货！", ""},
      {false, true, 6, 5, "", "库存数量小于退货数量，退货后将产生负库存，继续退货吗?"},
      {false, false, 5, 5, "", ""},
      {false, false, 1 * 12, 10, "库存数量小于退货数量，不能退货！", ""},
      {true, false, 1, 0, "当前批次可用数量小于退货数量，不能退货！", ""},
      {true, true, 1, 0, "", "当前批次可用数量小于退货数量，退货后将产生负库存，继续退货吗?"},
  };
  for (const Case& c : cases) {
    setSetting(QStringLiteral("cs_kc"), c.negative ? 1 : 0);
    const purchasing::QuantityVerdict v = purchasing::returnQuantityVerdict(c.need, c.available, c.fifo);
    EXPECT_EQ(v.refusal, QString::fromUtf8(c.refusal)) << c.need << " " << c.available;
    EXPECT_EQ(v.question, QString::fromUtf8(c.question)) << c.need << " " << c.available;
  }
  // Nothing was received in this test, so there is no batch to find even for a tiny minimum
  // quantity.
  EXPECT_FALSE(purchasing::oldestLot(QStringLiteral("G1"), QStringLiteral("100001"), 0.000001).has_value());
}

TEST_P(ReturnPickingTest, LineArithmetic) {
  documents::LineEditorSettings s;
  documents::LineEditorModel m(s);
  // Price 10, quantity 2, tax 13 percent and discount 0.9 give 10 * 2 * 0.9 = 18 before tax and 18
  // * 0.13 = 2.34 tax, together 20.34. The taxed price of 11.3 is 10 * 1.13, without the discount.
  m.load(10, 2, 13, 0.9);
  const documents::LineValues v = m.confirm(1);
  EXPECT_NEAR(v.taxPrice, 11.3, 1e-8);
  EXPECT_NEAR(v.total, 20.34, 1e-8);
  EXPECT_NEAR(v.amount, 18, 1e-8);
  EXPECT_NEAR(v.taxAmount, 2.34, 1e-8);
}

// Picks added to a pending return: its amounts follow, negated (the paid amount as it followed
// the total); a whole return's lines kept.
TEST_P(ReturnPickingTest, PicksIntoAPendingReturnRewriteItsAmounts) {
  setSetting(QStringLiteral("cs_cs032"), 0);
  setSetting(QStringLiteral("cs_cgje"), 0);
  receive({{QStringLiteral("G1"), 10, 10}, {QStringLiteral("G2"), 10, 4}});
  testing_support::DocHeader h;
  // The 20 paid equals the line's 2 * 10. This equality is what lets the paid amount follow the
  // total when a line is added.
  h.paid = 20;
  const QString number = testing_support::storePurchaseReturn(h, {{QStringLiteral("G1"), 2, 10}});
  // Both callbacks are left empty because the stock of 10 covers the pick, so there is nothing to
  // ask or tell.
  EXPECT_EQ(purchasing::stageReturnGoods(QStringLiteral("测试员"), QStringLiteral("100001"),
                                         {{QStringLiteral("G2"), 10}}, {}, {}),
            1);
  EXPECT_EQ(documents::StagingArea(QStringLiteral("测试员")).copyIntoPending(returnKind(), number).copied, 1);
  // One piece of G2 at 4 joins the 20 already there, making 24, stored negative as a return's
  // amount. The paid amount checked next moves from 20 to 24 with it.
  EXPECT_NEAR(testing_support::num(QStringLiteral("select th_yfje from jxc_thd where gl_djh=?"), {number}), -24, 1e-8);
  EXPECT_NEAR(testing_support::num(QStringLiteral("select th_sfje from jxc_thd where gl_djh=?"), {number}), -24, 1e-8);
  EXPECT_EQ(count(QStringLiteral("select count(*) from jxc_thsp where gl_djh=?"), {number}), 2);
}

VERINTO_ENGINES(ReturnPickingTest);

}  // namespace
