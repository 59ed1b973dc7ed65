// The payment against one purchase document: the proposal, the FK document, its posting by
// the save-checks setting, the paid-later amount and the remark (both engines).
#include "core/doccheck.h"
#include "core/moneyposting.h"
#include "purchasing/documentpayment.h"
#include "returnfixture.h"
#include "support/testsupport.h"

using testing_support::count;
using testing_support::num;
using testing_support::text;

namespace {

// Checks a payment against one receipt or return, from the proposed amount through the saved FK
// document to its effect on the paid-later amount, the remark, the cash rows and the supplier's
// balance. The receipt cases start from the same receipt, already posted and still owing 500, and
// pay it with a filled-in payment in which a case changes just what it is about. The setting
// cs_shdj decides whether a save also posts, so a case that depends on posting sets it before
// calling savePayment.
class DocumentPaymentTest : public ReturnTest {
 protected:
  // The receipt of the worked example: due 1000, paid 300 at entry, 200 paid later.
  static QString owingReceipt() {
    // The line is 100 pieces at 10, which makes the due amount of 1000.
    const QString n = testing_support::storePurchaseReceipt(
        {.due = 1000, .paid = 300, .note = QStringLiteral("旧备注")}, {{"G1", 100, 10}});
    EXPECT_TRUE(checkPurchaseReceipt(n).posted());
    // Written straight into the column, so no FK document stands behind these 200; what is still
    // owed becomes 1000 - 300 - 200 = 500.
    books::exec(QStringLiteral("update jxc_jhd set j_hkje=200 where gl_djh=?"), {n});
    return n;
  }
  // The date has no time of day; the save adds it, which is why the stored date is expected as
  // 2023-05-06 10:00.
  static purchasing::DocumentPayment payment(const QString& number, double amount) {
    return {.documentNumber = number,
            .date = QStringLiteral("2023-05-06"),
            .amount = amount,
            .handlerSn = QStringLiteral("100001"),
            .account = QStringLiteral("现金"),
            .note = QStringLiteral("尾款")};
  }
  static double supplierBalance() {
    return num(QStringLiteral("select ghs_lwje from jxc_ghsxx where ghs_sn='100001'"));
  }
};
VERINTO_ENGINES(DocumentPaymentTest);

TEST_P(DocumentPaymentTest, ProposesWhatIsStillOwedAndSavesTheFkDocumentOfTheDay) {
  const QString receipt = owingReceipt();
  const purchasing::PaymentProposal p = purchasing::proposePayment(receipt);
  ASSERT_TRUE(p.found);
  // Both the amount paid at entry and the amount paid later are taken off: 1000 - 300 - 200.
  EXPECT_NEAR(p.amount, 500, 1e-8);
  EXPECT_EQ(p.supplierSn, QStringLiteral("100001"));
  EXPECT_EQ(p.account, QStringLiteral("现金"));
  EXPECT_NEAR(p.supplierBalance, supplierBalance(), 1e-8);

  // With 0 the save stores the FK document but leaves it unposted.
  testing_support::setSetting(QStringLiteral("cs_shdj"), 0);
  const purchasing::PaymentSaved s = purchasing::savePayment(payment(receipt, 500));
  EXPECT_EQ(s.number, QStringLiteral("FK23050610001"));
  EXPECT_FALSE(s.posted);
  // In this table gl_djh is the payment's own number, while gl_djh2 names the document being paid.
  const books::Rows fk = rows({QStringLiteral("select * from jxc_ysyfk_dj where gl_djh=?"), {s.number}});
  ASSERT_EQ(fk.size(), 1);
  EXPECT_EQ(fk.str(0, QStringLiteral("k_rq")), QStringLiteral("2023-05-06 10:00"));
  EXPECT_EQ(fk.str(0, QStringLiteral("gl_djh2")), receipt);
  EXPECT_EQ(fk.str(0, QStringLiteral("k_djlx")), QStringLiteral("FK"));
  EXPECT_EQ(fk.str(0, QStringLiteral("k_djtxt")), QStringLiteral("单据付款"));
  EXPECT_EQ(fk.str(0, QStringLiteral("k_type")), QStringLiteral("ghs"));
  EXPECT_EQ(fk.integer(0, QStringLiteral("k_flag")), -1);
  EXPECT_EQ(fk.str(0, QStringLiteral("k_note")), QStringLiteral("单据【") + receipt + QStringLiteral("】付款 尾款"));
  EXPECT_EQ(fk.str(0, QStringLiteral("k_fkfs")), QStringLiteral("现金"));
  EXPECT_EQ(lastLog(), QStringLiteral("增加付款，供货商：") + p.supplierName + QStringLiteral("，金额：500"));
  // The old remark stays in front and the payment text is appended after two spaces, with the
  // amount written without decimals.
  EXPECT_EQ(text(QStringLiteral("select j_note from jxc_jhd where gl_djh=?"), {receipt}),
            QStringLiteral("旧备注  付款:FK23050610001金额:500，付款日期：2023-05-06 10:00 尾款"));
}

TEST_P(DocumentPaymentTest, ThePaidLaterAmountFollowsTheSaveWhileTheLedgerFollowsTheCheck) {
  for (const bool checkOnSave : {true, false}) {
    SCOPED_TRACE(checkOnSave);
    const QString receipt = owingReceipt();
    testing_support::setSetting(QStringLiteral("cs_shdj"), checkOnSave ? 1 : 0);
    // Read after the receipt is posted, so the receipt's own effect on the balance is not counted
    // in the difference.
    const double before = supplierBalance();
    const purchasing::PaymentSaved s = purchasing::savePayment(payment(receipt, 500));
    EXPECT_EQ(s.posted, checkOnSave);
    // The same in both passes: 200 from before plus the 500 of this save.
    EXPECT_NEAR(num(QStringLiteral("select j_hkje from jxc_jhd where gl_djh=?"), {receipt}), 700, 1e-8);
    EXPECT_NEAR(supplierBalance(), checkOnSave ? before - 500 : before, 1e-8);
    EXPECT_EQ(count(QStringLiteral("select count(*) from jxc_xjyh where gl_djh=?"), {s.number}), checkOnSave ? 1 : 0);
    // A later check must not add the payment to the document a second time, which would make 1200.
    if (!checkOnSave) {
      // The check moves the ledger and leaves the paid-later amount.
      EXPECT_TRUE(checkSupplierPayment(s.number).posted());
      EXPECT_NEAR(supplierBalance(), before - 500, 1e-8);
      EXPECT_NEAR(num(QStringLiteral("select j_hkje from jxc_jhd where gl_djh=?"), {receipt}), 700, 1e-8);
    }
    // By now the payment is posted in both passes, either by the save or by the check above.
    EXPECT_EQ(text(QStringLiteral("select k_check from jxc_ysyfk_dj where gl_djh=?"), {s.number}).toInt(), 1);
    EXPECT_TRUE(testing_support::booksViolations().isEmpty());
  }
}

TEST_P(DocumentPaymentTest, ARefundAgainstAReturnIsNegative) {
  // Puts the ten pieces into stock that the return then takes out.
  receive({{"G1", 10, 10}});
  const QString ret = testing_support::storePurchaseReturn({.due = 100, .paid = 30}, {{"G1", 10, 10}});
  ASSERT_TRUE(checkPurchaseReturn(ret).posted());
  const purchasing::PaymentProposal p = purchasing::proposePayment(ret);
  // Money comes back from the supplier, so the sign turns: -(100 - 30) = -70, and the return
  // stores it with that sign.
  EXPECT_NEAR(p.amount, -70, 1e-8);
  purchasing::savePayment(payment(ret, -70));
  EXPECT_NEAR(num(QStringLiteral("select th_hkje from jxc_thd where gl_djh=?"), {ret}), -70, 1e-8);
  EXPECT_TRUE(
      text(QStringLiteral("select th_note from jxc_thd where gl_djh=?"), {ret}).contains(QStringLiteral("金额:-70")));
}

TEST_P(DocumentPaymentTest, RefusalsWriteNothing) {
  const QString receipt = owingReceipt();
  struct Case {
    purchasing::DocumentPayment payment;
    QString refusal;
  } cases[] = {
      {payment(receipt, 0), QStringLiteral("付款不能为0！")},
      {[&] {
         // A valid payment with a single field emptied, so only one refusal can apply.
         auto p = payment(receipt, 10);
         p.handlerSn.clear();
         return p;
       }(),
       QStringLiteral("经办人不能为空！")},
      {[&] {
         auto p = payment(receipt, 10);
         p.account.clear();
         return p;
       }(),
       QStringLiteral("请选择付款账户！")},
  };
  for (const Case& c : cases) {
    // The text can be asked for beforehand without saving, and savePayment throws for the same
    // payment.
    EXPECT_EQ(purchasing::paymentRefusal(c.payment), c.refusal);
    EXPECT_THROW(purchasing::savePayment(c.payment), CoreError);
  }
  // Counts the whole table, which works because the receipt's payment at entry creates no FK
  // document.
  EXPECT_EQ(count(QStringLiteral("select count(*) from jxc_ysyfk_dj where k_djlx='FK'")), 0);
  EXPECT_NEAR(num(QStringLiteral("select j_hkje from jxc_jhd where gl_djh=?"), {receipt}), 200, 1e-8);
}

TEST_P(DocumentPaymentTest, AFailureRollsTheWholePaymentBack) {
  const QString receipt = owingReceipt();
  // Needed to reach the failure: the handler is filled in, so the early refusals pass and only the
  // posting inside the save objects.
  testing_support::setSetting(QStringLiteral("cs_shdj"), 1);
  purchasing::DocumentPayment p = payment(receipt, 500);
  p.handlerSn = QStringLiteral("999999");  // the posting refuses a handler that does not exist
  EXPECT_THROW(purchasing::savePayment(p), CoreError);
  // The FK document, the paid-later amount and the remark must all be back as they were, since
  // they belong to one transaction.
  EXPECT_EQ(count(QStringLiteral("select count(*) from jxc_ysyfk_dj where k_djlx='FK'")), 0);
  EXPECT_NEAR(num(QStringLiteral("select j_hkje from jxc_jhd where gl_djh=?"), {receipt}), 200, 1e-8);
  EXPECT_EQ(text(QStringLiteral("select j_note from jxc_jhd where gl_djh=?"), {receipt}), QStringLiteral("旧备注"));
}

TEST_P(DocumentPaymentTest, ALongRemarkKeepsThePaymentTextWhole) {
  const QString receipt = owingReceipt();
  // 190 characters plus the 49 of the payment text would be 239, so the old remark has to give way
  // to stay within 200.
  books::exec(QStringLiteral("update jxc_jhd set j_note=? where gl_djh=?"), {QString(190, QChar(u'旧')), receipt});
  const purchasing::PaymentSaved s = purchasing::savePayment(payment(receipt, 500));
  const QString note = text(QStringLiteral("select j_note from jxc_jhd where gl_djh=?"), {receipt});
  EXPECT_EQ(note.size(), 200);
  EXPECT_TRUE(
      note.endsWith(QStringLiteral("  付款:") + s.number + QStringLiteral("金额:500，付款日期：2023-05-06 10:00 尾款")))
      << note.toStdString();
  // The save hands back the remark exactly as stored, shortening included.
  EXPECT_EQ(note, s.documentNote);
}

// Checks the shortening on plain strings, with no receipt stored and no engine involved.
TEST(DocumentPaymentNote, ALongRemarkIsShortenedSoThePaymentTextFits) {
  const QString old(190, QChar(u'旧'));
  const QString payment = QStringLiteral("  付款:FK23050610001金额:500，付款日期：2023-05-06 10:00 尾款");
  const QString note = purchasing::paidDocumentNote(old, payment);
  EXPECT_EQ(note.size(), 200);
  EXPECT_TRUE(note.endsWith(payment));
  // 1 + 49 characters fit, so nothing is cut.
  EXPECT_EQ(purchasing::paidDocumentNote(QStringLiteral("短"), payment), QStringLiteral("短") + payment);
}

}  // namespace
