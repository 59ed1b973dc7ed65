/*
 * Tests how the header of a pending receipt or return is changed after it was saved. A change of
 * date gives the document a new number and takes its lines along, a change of amounts rewrites the
 * balancing line of a receipt, and a return is also tested against the stock of its warehouse. The
 * change functions return the number the document has afterwards, which the tests use to read the
 * rows back. Refused changes throw CoreError and must leave the books as they were.
 */
#include <gtest/gtest.h>

#include "core/errors.h"
#include "core/purchaseposting.h"
#include "documents/headerchange.h"
#include "purchasing/pendingheader.h"
#include "receiptfixture.h"

using testing_support::count;
using testing_support::num;
using testing_support::storePurchaseReceipt;
using testing_support::storePurchaseReturn;
using testing_support::text;

namespace {

// Adds a complete header entry and a way to put goods in stock to the receipt fixture.
class PendingHeaderTest : public ReceiptTest {
 protected:
  // Due and settled start equal, meaning paid in full; a test that needs a difference overwrites
  // settled. The receipt test on the balancing line uses this header too.
  static documents::TradeEntry returnHeader(double payable, const QString& date = QStringLiteral("2023-05-06")) {
    return {.partnerSn = QStringLiteral("100001"),
            .warehouseSn = QStringLiteral("100001"),
            .handlerSn = QStringLiteral("100001"),
            .date = date,
            .due = payable,
            .settled = payable,
            .account = QStringLiteral("现金")};
  }
  // Stock is entered at a unit cost of 10 with a matching total, so a quantity of 10 is worth 100.
  // Total and unit cost have to agree for a moving average to make sense.
  static void stock(const QString& warehouse, const QString& goods, double qty) {
    dm().execSql(QStringLiteral("insert into jxc_kcsp (ck_sn,g_sn,kc_sl,kc_zsl,kc_cbj,kc_zcb) values (?,?,?,?,10,?)"),
                 {warehouse, goods, qty, qty, qty * 10});
  }
};
// Instantiates the TEST_P cases for the database engines. The plain TEST below works on values in
// memory and is not part of this suite.
VERINTO_ENGINES(PendingHeaderTest);

// A stored key that the list no longer offers is appended with its stored name, so the function
// changes the list it is given: two items become three and index 2 is selected. An empty key adds
// nothing and gives -1.
TEST(HeaderChangeRulesTest, StoredValuesMissingFromTheListAreKept) {
  QList<documents::KeyedItem> items{{"1", "甲"}, {"2", "乙"}};
  EXPECT_EQ(documents::preselectStored(items, "2", "乙"), 1);
  EXPECT_EQ(documents::preselectStored(items, "9", "离职员工"), 2);
  ASSERT_EQ(items.size(), 3);
  EXPECT_EQ(items[2].key, QStringLiteral("9"));
  EXPECT_EQ(documents::preselectStored(items, "", ""), -1);
  // The date question compares with today and is asked only for a later day; today itself gives an
  // empty text.
  EXPECT_EQ(documents::futureDateQuestion("2023-05-06", "2023-05-06"), QString());
  EXPECT_EQ(documents::futureDateQuestion("2023-05-07", "2023-05-06"),
            QStringLiteral("您选择的日期：2023-05-07，\r\n\r\n大于计算机的当前日期：2023-05-06，\r\n\r\n确认继续吗？"));
}

TEST_P(PendingHeaderTest, TheDateGivesANumberAndTheStoredDateItsNumberBack) {
  const QString n = storePurchaseReceipt({}, {{"G1", 1, 10}});
  // The stored date has a time and the new one has not, yet they count as the same day, so the
  // document gets its own number back instead of using up another.
  EXPECT_EQ(documents::numberForDate(receipt(), n, QStringLiteral("2023-05-06 09:00"), QStringLiteral("2023-05-06")), n);
  EXPECT_EQ(documents::numberForDate(receipt(), n, QStringLiteral("2023-05-06 09:00"), QStringLiteral("2023-05-02")),
            QStringLiteral("CJ23050210001"));
}

// Lines are found by document number and not by operator. A line left under the old number would
// no longer have a header.
TEST_P(PendingHeaderTest, ReceiptDateChangeMovesEveryLineWhoeverEnteredIt) {
  const QString n = storePurchaseReceipt({}, {{"G1", 1, 10}});
  draftLine(n, QStringLiteral("别人"), QStringLiteral("G2"));
  documents::TradeEntry e = entry(14, 14);
  e.date = QStringLiteral("2023-05-02");
  const QString moved = purchasing::changeReceiptHeader(n, e);
  EXPECT_EQ(moved, QStringLiteral("CJ23050210001"));
  EXPECT_EQ(count(QStringLiteral("select count(*) from jxc_jhsp where gl_djh=?"), {moved}), 2);
  EXPECT_EQ(count(QStringLiteral("select count(*) from jxc_jhsp where gl_djh=?"), {n}), 0);
}

// A receipt of 112.60 saved at 108.60 paid, its 4.00 on a balancing line (优惠商品): the line
// follows every change of the header, and the lines add up to what is paid.
TEST_P(PendingHeaderTest, ReceiptBalancingLineFollowsTheHeader) {
  // Each case starts from 2 x 56.30 = 112.60 with 108.60 paid, which gives a balancing line of
  // -4.00, and then changes the paid amount or the settlement.
  testing_support::setSetting(QStringLiteral("cs_xsjgts"), 1);
  struct Case {
    const char* name;
    double paid;
    int settlement;
    double line;  // the balancing line afterwards (0: none)
    double owed;  // the supplier's balance rises by
  };
  // The line becomes paid minus due: 110.60 - 112.60 = -2.00. Paid in full the difference is 0 and
  // the line goes. With settlement 1 the 4.00 is owed to the supplier instead, so no line may
  // remain or the amount would count twice.
  const Case cases[] = {
      {"paid in full", 112.60, 0, 0, 0},
      {"another difference", 110.60, 0, -2.00, 0},
      {"the rest to the payable", 108.60, 1, 0, 4.00},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    testing_support::DocHeader h;
    h.paid = 108.60;
    h.settlement = 0;
    const QString n = storePurchaseReceipt(h, {{"G1", 2, 56.30}});
    settleReceiptDiscount(n, 108.60, 112.60);
    ASSERT_NEAR(num(QStringLiteral("select jh_zje from jxc_jhsp where g_sn='00000000' and gl_djh=?"), {n}), -4, 1e-8);
    documents::TradeEntry e = returnHeader(112.60);
    e.settled = c.paid;
    e.settlement = c.settlement;
    // The date is unchanged, so the receipt must keep its number.
    EXPECT_EQ(purchasing::changeReceiptHeader(n, e), n);
    EXPECT_EQ(count(QStringLiteral("select count(*) from jxc_jhsp where g_sn='00000000' and gl_djh=?"), {n}),
              c.line == 0 ? 0 : 1);
    // A sum over no rows is null in SQL; the coalesce turns it into the 0 expected where the line
    // is gone.
    EXPECT_NEAR(num(QStringLiteral("select coalesce(sum(jh_zje),0) from jxc_jhsp where g_sn='00000000' and gl_djh=?"),
                    {n}),
                c.line, 1e-8);
    // The cases share the same books and the supplier's balance carries over from one to the next,
    // so only the rise caused by this check is compared.
    const double owedBefore = num(QStringLiteral("select ghs_lwje from jxc_ghsxx where ghs_sn='100001'"));
    const docs::ActionResult r = docs::runCheck(receipt(), n, {});
    ASSERT_TRUE(r.posted()) << r.message.toStdString();
    // With settlement 0 the ledger adds up to what was paid, because the balancing line is posted
    // with the goods. With settlement 1 it shows the full 112.60, while the cash row below still
    // shows the paid amount, as money going out.
    EXPECT_NEAR(num(QStringLiteral("select sum(gl_je) from jxc_goodslist where gl_djh=?"), {n}),
                c.settlement == 0 ? c.paid : 112.60, 1e-8);
    EXPECT_NEAR(num(QStringLiteral("select sum(xj_je) from jxc_xjyh where gl_djh=?"), {n}), -c.paid, 1e-8);
    EXPECT_NEAR(num(QStringLiteral("select ghs_lwje from jxc_ghsxx where ghs_sn='100001'")) - owedBefore, c.owed, 1e-8);
  }
  const QStringList v = testing_support::booksViolations();
  EXPECT_TRUE(v.isEmpty()) << v.join('\n').toStdString();
}

TEST_P(PendingHeaderTest, ReceiptCheckedMeanwhileOrWithoutHandlerIsRefusedAndUnchanged) {
  const QString n = storePurchaseReceipt({}, {{"G1", 1, 10}});
  documents::TradeEntry e = entry(10, 10);
  e.date = QStringLiteral("2023-05-02");
  e.handlerSn.clear();
  // The inner handler compares the message and throws again; without that the outer EXPECT_THROW
  // would see no exception and fail.
  EXPECT_THROW(
      try { purchasing::changeReceiptHeader(n, e); } catch (const CoreError& err) {
        EXPECT_EQ(QString::fromUtf8(err.what()), QStringLiteral("请选择经办人！"));
        throw;
      },
      CoreError);
  // The handler is put back so that the second refusal can only come from the status, set here as
  // if the receipt had been checked while its header was open for change.
  e.handlerSn = QStringLiteral("100001");
  dm().execSql(QStringLiteral("update jxc_jhd set j_status=1 where gl_djh=?"), {n});
  // Taken after the status update, so the comparison covers just what the refused change might
  // have written.
  const QString before = testing_support::booksSnapshot();
  EXPECT_THROW(
      try { purchasing::changeReceiptHeader(n, e); } catch (const CoreError& err) {
        EXPECT_EQ(QString::fromUtf8(err.what()), QStringLiteral("该单据已审核，不能修改！"));
        throw;
      },
      CoreError);
  EXPECT_EQ(testing_support::booksSnapshot(), before);
  EXPECT_EQ(count(QStringLiteral("select count(*) from jxc_jhsp where gl_djh=?"), {n}), 1);
}

// The header amounts are entered as positive figures and stored negative. The 50 is kept as
// entered although the line is worth 2 x 10 = 20.
TEST_P(PendingHeaderTest, ReturnAmountsAreStoredNegatedAndANewDateMovesItsLines) {
  stock(QStringLiteral("100001"), QStringLiteral("G1"), 10);
  const QString n = storePurchaseReturn({}, {{"G1", 2, 10}});
  const QString moved = purchasing::changeReturnHeader(n, returnHeader(50, QStringLiteral("2023-05-03")));
  EXPECT_EQ(moved, QStringLiteral("CT23050310001"));
  EXPECT_DOUBLE_EQ(num(QStringLiteral("select th_yfje from jxc_thd where gl_djh=?"), {moved}), -50);
  EXPECT_DOUBLE_EQ(num(QStringLiteral("select th_sfje from jxc_thd where gl_djh=?"), {moved}), -50);
  EXPECT_EQ(text(QStringLiteral("select th_thrq from jxc_thd where gl_djh=?"), {moved}), QStringLiteral("2023-05-03 10:00"));
  EXPECT_EQ(count(QStringLiteral("select count(*) from jxc_thsp where gl_djh=?"), {moved}), 1);
}

// Two tests guard a return: the new warehouse must hold its goods at all, and under moving average
// the stock must cover the quantity.
TEST_P(PendingHeaderTest, ReturnWarehouseAndStockTests) {
  testing_support::addWarehouse(QStringLiteral("100009"), QStringLiteral("北仓"));
  stock(QStringLiteral("100001"), QStringLiteral("G1"), 1);
  const QString n = storePurchaseReturn({}, {{"G1", 2, 10}});
  documents::TradeEntry h = returnHeader(20);
  h.warehouseSn = QStringLiteral("100009");
  // G1 is in stock in warehouse 100001 only, so the move to 100009 is refused. The change itself
  // repeats the test and throws, leaving the stored warehouse as it was.
  EXPECT_EQ(purchasing::prepareReturnHeaderChange(n, h).refusal,
            QStringLiteral("当前仓库中不存在商品：“G1”，不能更换仓库！"));
  EXPECT_THROW(purchasing::changeReturnHeader(n, h), CoreError);
  EXPECT_EQ(text(QStringLiteral("select ck_sn from jxc_thd where gl_djh=?"), {n}), QStringLiteral("100001"));
  // Moving average: 1 in stock for 2 returned is short; under FIFO no stock test is made.
  h.warehouseSn = QStringLiteral("100001");
  struct Case {
    const char* costing;
    bool negativeAllowed;
    bool refused, asked;
  } cases[] = {{"0", false, true, false}, {"0", true, false, true}, {"1", false, false, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.costing);
    testing_support::setSetting(QStringLiteral("cs_cs032"), QString::fromLatin1(c.costing));
    testing_support::setSetting(QStringLiteral("cs_kc"), c.negativeAllowed ? 1 : 0);
    // A shortage is refused when negative stock is not allowed and becomes a question when it is.
    const purchasing::ReturnHeaderCheck check = purchasing::prepareReturnHeaderChange(n, h);
    EXPECT_EQ(!check.refusal.isEmpty(), c.refused);
    EXPECT_EQ(!check.question.isEmpty(), c.asked);
    // A question does not stop the change: the call goes through without an answer, so it is up to
    // the caller to ask first. Only a refusal throws.
    if (c.refused) EXPECT_THROW(purchasing::changeReturnHeader(n, h), CoreError);
    else EXPECT_EQ(purchasing::changeReturnHeader(n, h), n);
  }
}

}  // namespace
