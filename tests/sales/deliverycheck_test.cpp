// Checking and cancelling deliveries: the shortage and prepayment questions, the discount of
// a delivery settled at the amount received, the batch walks, and the books afterwards.
#include <gtest/gtest.h>

#include "core/ui/asking.h"
#include "documents/batchactions.h"
#include "deliveryfixture.h"

using testing_support::count;
using testing_support::num;
using testing_support::setSetting;
using CheckStatus = docs::ActionResult::Status;

namespace {

class DeliveryCheck : public DeliveryTest {
 protected:
  static QString pendingSale(double qty, double price, int settlement = 1, double received = 0,
                             const QString& goods = QStringLiteral("G1")) {
    testing_support::DocHeader h;
    h.settlement = settlement;
    h.paid = received;
    return testing_support::storeSale(h, {{goods, qty, price}});
  }
};
VERINTO_ENGINES(DeliveryCheck);

// The shortage under moving average and FIFO: a question with negative stock allowed, a
// refusal without.
TEST_P(DeliveryCheck, ShortageByCostMethodAndNegativeStock) {
  struct Case {
    int fifo, negative;
    bool question;
    const char* starts;
  };
  const std::vector<Case> cases = {{0, 1, true, "该单据中至少一种商品库存不足"},
                                   {0, 0, false, "该单据中至少一种商品库存不足"},
                                   {1, 1, true, "该单据中至少一种商品库存批次不足"},
                                   {1, 0, false, "该单据中至少一种商品库存批次不足"}};
  setSetting(QStringLiteral("cs_cs032"), 1);  // the receipt makes its batch too
  receive(QStringLiteral("G1"), 5, 4);
  const QString n = pendingSale(8, 10);
  for (const Case& c : cases) {
    setSetting(QStringLiteral("cs_cs032"), c.fifo);
    setSetting(QStringLiteral("cs_kc"), c.negative);
    const docs::Prepared p = sales::prepareDeliveryCheck(n);
    const QString text = c.question ? p.questions.value(0) : p.refusal;
    EXPECT_TRUE(text.startsWith(QString::fromUtf8(c.starts))) << text.toStdString();
    EXPECT_EQ(p.refused(), !c.question);
  }
  setSetting(QStringLiteral("cs_cs032"), 0);
  const QString enough = pendingSale(5, 10);
  EXPECT_TRUE(sales::prepareDeliveryCheck(enough).questions.isEmpty());
}

// The prepayment question when the customer's prepayment does not cover what stays open.
TEST_P(DeliveryCheck, PrepaymentQuestion) {
  receive(QStringLiteral("G1"), 10, 4);
  setSetting(QStringLiteral("cs_cs001"), 1);
  const QString n = pendingSale(2, 10, 1, 5);  // 15 stays open, no prepayment
  const docs::Prepared p = sales::prepareDeliveryCheck(n);
  ASSERT_EQ(p.questions.size(), 1);
  EXPECT_EQ(p.questions.at(0), QStringLiteral("该客户当前的预付款余额为：0，\r\n\r\n不足以支付本单的金额。\r\n\r\n继续保存吗？"));
  EXPECT_EQ(sales::checkDelivery(n, {}).status, CheckStatus::Unanswered);
  EXPECT_DOUBLE_EQ(headerNum("ls_status", n), 0);
  EXPECT_EQ(sales::checkDelivery(n, p.questions).status, CheckStatus::Posted);
  // Settled at the amount received: no question.
  EXPECT_TRUE(sales::prepareDeliveryCheck(pendingSale(2, 10, 0, 5)).questions.isEmpty());
  setSetting(QStringLiteral("cs_cs001"), 0);
  EXPECT_TRUE(sales::prepareDeliveryCheck(pendingSale(2, 10, 1, 5)).questions.isEmpty());
}

// Settlement 0 stores the discount at check and the cancel takes it back; settlement 1 keeps 0.
// The books hold after every save, check and cancel.
TEST_P(DeliveryCheck, DiscountAndBooksThroughCheckAndCancel) {
  receive(QStringLiteral("G1"), 50, 4);
  for (int settlement : {0, 1}) {
    const QString n = pendingSale(10, 10, settlement, 90);
    // The stored header says 100 receivable, 90 received (as a screen shows them before the
    // settled difference); the check's discount is their difference.
    dm().execSql(QStringLiteral("update jxc_lsxsd set ls_yfje=100 where gl_djh=?"), {n});
    ASSERT_EQ(sales::checkDelivery(n, {}).status, CheckStatus::Posted);
    EXPECT_DOUBLE_EQ(headerNum("ls_yhje", n), settlement == 0 ? 10 : 0);
    expectBooksHold();
    const docs::Prepared p = docs::prepareCancel(sales::deliveryKind(), n);
    ASSERT_FALSE(p.refused()) << p.refusal.toStdString();
    ASSERT_EQ(docs::runCancel(sales::deliveryKind(), n, {p.questions}).status, CheckStatus::Cancelled);
    EXPECT_DOUBLE_EQ(headerNum("ls_status", n), 0);
    EXPECT_DOUBLE_EQ(headerNum("ls_yhje", n), 0);
    expectBooksHold();
  }
}

// Check-all goes on after a refusal, skips a delivery whose header was deleted meanwhile (and
// says so) and asks a delivery's prepayment question as its single check does: "No" leaves it
// pending and counts it as declined, "Yes" posts it.
TEST_P(DeliveryCheck, CheckAllGoesOnAfterARefusal) {
  receive(QStringLiteral("G1"), 10, 4);
  setSetting(QStringLiteral("cs_kc"), 0);
  setSetting(QStringLiteral("cs_cs001"), 1);
  const QString ok1 = pendingSale(2, 10, 0, 20);
  const QString short1 = pendingSale(50, 10, 0, 500);
  const QString gone = pendingSale(1, 10, 0, 10);
  const QString prepay = pendingSale(1, 10, 1, 0);
  const QString ok2 = pendingSale(3, 10, 0, 30);
  dm().execSql(QStringLiteral("delete from jxc_lsxsd where gl_djh=?"), {gone});
  const QStringList singleAsks = sales::prepareDeliveryCheck(prepay).questions;
  ASSERT_EQ(singleAsks.size(), 1);
  const auto prepayment = [](const QString& n) {
    const QString q = sales::storedPrepaymentQuestion(n);
    return q.isEmpty() ? QStringList() : QStringList{q};
  };
  QStringList asked;
  const documents::BatchSummary s = documents::checkAll(
      sales::deliveryKind(), {ok1, short1, gone, prepay, ok2},
      [&](const QString& q) {
        asked << q;
        return false;
      },
      prepayment);
  EXPECT_EQ(s.total, 5);
  EXPECT_EQ(s.done, 2);
  EXPECT_EQ(s.declined, 1);
  EXPECT_EQ(asked, singleAsks);
  ASSERT_EQ(s.refusals.size(), 2u);
  EXPECT_EQ(s.refusals.at(0).number, short1);
  EXPECT_EQ(s.refusals.at(1).result.message, documents::vanishedHeaderMessage(gone));
  EXPECT_DOUBLE_EQ(headerNum("ls_status", ok2), 1);
  EXPECT_DOUBLE_EQ(headerNum("ls_status", short1), 0);
  EXPECT_DOUBLE_EQ(headerNum("ls_status", prepay), 0);
  EXPECT_EQ(count(QStringLiteral("select count(*) from jxc_goodslist where gl_djh=?"), {gone}), 0);
  expectBooksHold();

  const documents::BatchSummary again =
      documents::checkAll(sales::deliveryKind(), {prepay}, [](const QString&) { return true; }, prepayment);
  EXPECT_EQ(again.done, 1);
  EXPECT_DOUBLE_EQ(headerNum("ls_status", prepay), 1);
  expectBooksHold();
}

// Deleting a pending delivery's lines: the header amounts follow; the last line takes the
// header with it and the log says why.
TEST_P(DeliveryCheck, PendingDeletes) {
  testing_support::DocHeader h;
  const QString n = testing_support::storeSale(h, {{QStringLiteral("G1"), 2, 10}, {QStringLiteral("G2"), 1, 4}});
  const qlonglong first = count(QStringLiteral("select min(id) from jxc_lsxssp where gl_djh=?"), {n});
  const qlonglong last = count(QStringLiteral("select max(id) from jxc_lsxssp where gl_djh=?"), {n});
  EXPECT_FALSE(sales::deletePendingDeliveryLine(n, first).headerDeleted);
  EXPECT_DOUBLE_EQ(headerNum("ls_yfje", n), 4);
  EXPECT_TRUE(sales::deletePendingDeliveryLine(n, last).headerDeleted);
  EXPECT_EQ(count(QStringLiteral("select count(*) from jxc_lsxsd where gl_djh=?"), {n}), 0);
  EXPECT_EQ(testing_support::text(QStringLiteral("select log_note from jxc_log order by id desc limit 1")),
            QStringLiteral("因删除单据的所有商品而删除商品销售单：") + n);
  const QString other = testing_support::storeSale(h, {{QStringLiteral("G1"), 1, 10}});
  EXPECT_TRUE(sales::deletePendingDelivery(other));
  EXPECT_EQ(count(QStringLiteral("select count(*) from jxc_lsxssp where gl_djh=?"), {other}), 0);
  EXPECT_FALSE(sales::deletePendingDelivery(other));
}

// The whole return hands a checked delivery over to the return screen; an unchecked one is
// refused.
TEST_P(DeliveryCheck, WholeReturnHandOver) {
  receive(QStringLiteral("G1"), 10, 4);
  const QString n = pendingSale(2, 10, 0, 20);
  docs::DocTarget t;
  EXPECT_FALSE(sales::wholeReturn(n, &t).isEmpty());
  ASSERT_EQ(sales::checkDelivery(n, {}).status, CheckStatus::Posted);
  EXPECT_TRUE(sales::wholeReturn(n, &t).isEmpty());
  EXPECT_EQ(t.kind, &docs::kind("XT"));
  EXPECT_EQ(t.number, n);
  EXPECT_EQ(t.partner, QStringLiteral("100001"));
}

}  // namespace
