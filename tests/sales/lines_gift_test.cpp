// Gift lines: the quick-added gift's stored values through the delivery copy, and the gift
// editor's refusal, which differs from the delivery editor's.
#include <gtest/gtest.h>

#include "sales/giftlines.h"
#include "sales/salestaging.h"
#include "deliveryfixture.h"

using testing_support::num;
using testing_support::setSetting;

namespace {

// Checks gift lines below the screens: a gift is staged by stageGift, copied to the delivery by
// copySaleStaging, and then read back from jxc_lsxssp. The refusals are checked both through that
// path and by calling the gift and sale check functions directly. The gift helper answers yes to
// every question and collects the refusal texts in told_, which keeps growing until a test clears
// it.
class LinesGift : public DeliveryTest {
 protected:
  const sales::ProposalContext giftContext{QStringLiteral("100001"), QStringLiteral("100001"), QStringLiteral("2023-05-06")};
  QStringList told_;
  // The stock is passed in by the caller, so a test can claim a quantity that differs from what
  // was received.
  bool gift(const char* goods, double stock) {
    return sales::stageGift(giftContext, QString::fromLatin1(goods), stock, kMe, [](const QString&) { return true; },
                            [this](const QString& m) { told_ << m; });
  }
};
VERINTO_ENGINES(LinesGift);

TEST_P(LinesGift, StoredValuesOfAGift) {
  receive(QStringLiteral("G1"), 10, 4);
  ASSERT_TRUE(gift("G1", 10));
  // The copy returns the number of lines moved; a wrong count would make the reads below
  // pointless, hence the ASSERT.
  ASSERT_EQ(sales::copySaleStaging(*draft_), 1);
  const QString n = draft_->number();
  const auto col = [&](const char* c) {
    return num(QStringLiteral("select %1 from jxc_lsxssp where gl_djh=?").arg(QLatin1String(c)), {n});
  };
  // Price, tax and retail price are all zero, yet the discount is 1 and the cost of 4 is kept, so
  // the gift still counts as an expense.
  testing_support::expectColumnsNear(col, {{"ls_dj", 0}, {"ls_je", 0}, {"ls_zje", 0}, {"ls_tax", 0}, {"ls_taxdj", 0},
                                           {"ls_taxje", 0}, {"ls_lsj", 0}, {"ls_sl", 1}, {"ls_dzl", 1}, {"ls_cbj", 4},
                                           {"ls_zcb", 4}});
  EXPECT_EQ(testing_support::text(QStringLiteral("select t_zp from jxc_lsxssp where gl_djh=?"), {n}), sales::kGiftMark);
}

TEST_P(LinesGift, RefusalsDifferFromTheDeliveryEditor) {
  setSetting(QStringLiteral("cs_kc"), 0);
  // The quick-add gives one piece, and a stock of 0.5 does not cover it.
  EXPECT_FALSE(gift("G1", 0.5));
  EXPECT_EQ(told_, QStringList{QStringLiteral("库存数量小于出库数量，不能出库！")});
  EXPECT_EQ(sales::checkGiftLine(3, 2, false, false).refusal, QStringLiteral("库存数量小于出库数量，不能出库！"));
  // The same shortage, 3 wanted and 2 available, but the sale check words it differently.
  EXPECT_EQ(sales::checkSaleLine({.price = 1, .qty = 3, .available = 2}).refusal, QStringLiteral("库存数量小于销售数量，不能出库！"));
  // FIFO: asked whatever negative stock says.
  EXPECT_EQ(sales::checkGiftLine(3, 2, true, false).questions, QStringList{sales::kGiftBatchQuestion});
  // The quantity check comes ahead of the batch rule, so 0 is refused with no question asked.
  EXPECT_EQ(sales::checkGiftLine(0, 2, true, false).refusal, QStringLiteral("数量不能为0或负数，重新输入！"));
  // FIFO quick-add without a whole-unit batch: refused even with negative stock allowed.
  setSetting(QStringLiteral("cs_kc"), 1);
  setSetting(QStringLiteral("cs_cs032"), 1);
  // told_ still holds the first refusal, and the comparison below expects a list of one.
  told_.clear();
  // G2 was never received here, so it has no batch. The claimed stock of 9 would be enough, which
  // leaves the batch as the reason for the refusal.
  EXPECT_FALSE(gift("G2", 9));
  EXPECT_EQ(told_, QStringList{QStringLiteral("该商品批次可用数量小于销售数量，不能销售！")});
}

}  // namespace
