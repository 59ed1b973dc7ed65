// Customer receipts and supplier payments.
#include <gtest/gtest.h>

#include "core/comm.h"
#include "db/datamodule.h"
#include "support/books.h"

using namespace testing_support;
using Status = docs::ActionResult::Status;

namespace {

// The clock stands at 6 May 2023, 9:30, because the tests expect that day in the check date and in
// the write-off numbers.
class MoneyPosting : public BooksTest {
 protected:
  void SetUp() override {
    BooksTest::SetUp();
    if (IsSkipped()) return;
    platform::clock::fix(QDateTime(QDate(2023, 5, 6), QTime(9, 30)));
  }
  void TearDown() override {
    platform::clock::release();
    BooksTest::TearDown();
  }
  // Puts the violations themselves into the failure message, one per line, instead of only
  // reporting that there are some.
  void expectBooksHold() {
    const QStringList v = booksViolations();
    EXPECT_TRUE(v.isEmpty()) << v.join("\n").toStdString();
  }
};

// What differs between a customer receipt and a supplier payment; the test body is shared, so a
// new expectation for one side only belongs here.
struct SideCase {
  const char* kind;
  const char* partnerType;
  const char* balanceSql;
  const char* writeOffPrefix;
  const char* writeOffText;
  const char* writeOffAccount;
  const char* notePrefix;
  const char* ledgerFlag;
  // A write-off of 0.3 costs profit on the customer side only: -0.3 there, 0 for a supplier.
  double profit;
  const char* cashKind;
  // Signed as the cash book sees it: money received is positive, money paid out negative.
  double cashAmount;
  const char* logHead;
};

TEST_P(MoneyPosting, ReceiptAndPaymentWithAWriteOff) {
  const std::vector<SideCase> sides = {
      {"SK", "kh", "select kh_lwje from jxc_khxx where kh_sn='100001'", "YS", "增加应收款(抹零)", "应收款",
       "收款单抹零登记：", "xs", -0.3, "收款单", 500, "审核收款，客户："},
      {"FK", "ghs", "select ghs_lwje from jxc_ghsxx where ghs_sn='100001'", "YF", "增加应付款(抹零)", "应付款",
       "付款单抹零登记：", "cj", 0, "付款单", -500, "审核付款，供货商："},
  };
  for (const SideCase& s : sides) {
    SCOPED_TRACE(s.kind);
    // Read before the document is stored, so the comparison further down covers storing and
    // checking together.
    const double before = num(s.balanceSql);
    MoneyDoc d;
    d.kind = s.kind;
    d.paid = 500;
    d.writeOff = 0.3;
    d.note = "五月货款";
    const QString n = storeMoneyDocument(d);
    // The kind is a plain char pointer; wrapping the literal makes this a comparison of text
    // rather than of addresses.
    const docs::ActionResult r = s.kind == QLatin1String("SK") ? checkCustomerReceipt(n) : checkSupplierPayment(n);
    ASSERT_EQ(r.status, Status::Posted) << r.message.toStdString();
    // The write-off is booked under a number of its own: prefix, day 230506, then 10001. The
    // prefixes differ, so both sides start at 10001.
    const QString y = QString(s.writeOffPrefix) + "23050610001";
    EXPECT_DOUBLE_EQ(num("select k_sfje from jxc_ysyfk where gl_djh=?", {n}), 500);
    EXPECT_EQ(text("select k_type from jxc_ysyfk where gl_djh=?", {n}), s.partnerType);
    // The write-off lowers the amount owed and is no money received: -0.3 stands in k_yfje while
    // k_sfje stays 0.
    EXPECT_DOUBLE_EQ(num("select k_yfje from jxc_ysyfk where gl_djh=?", {y}), -0.3);
    EXPECT_DOUBLE_EQ(num("select k_sfje from jxc_ysyfk where gl_djh=?", {y}), 0);
    EXPECT_EQ(text("select k_note from jxc_ysyfk where gl_djh=?", {y}), s.notePrefix + n);
    EXPECT_EQ(text("select k_djtxt from jxc_ysyfk where gl_djh=?", {y}), s.writeOffText);
    EXPECT_EQ(text("select k_fkfs from jxc_ysyfk where gl_djh=?", {y}), s.writeOffAccount);
    EXPECT_EQ(text("select gl_djh2 from jxc_ysyfk where gl_djh=?", {y}), n);
    // The write-off also gets a ledger row on a fixed discount item. Its quantity is 0, so it
    // carries an amount without moving any goods.
    EXPECT_EQ(text("select gl_flag from jxc_goodslist where gl_djh=?", {y}), s.ledgerFlag);
    EXPECT_EQ(text("select g_sn from jxc_goodslist where gl_djh=?", {y}), "00000000");
    EXPECT_EQ(text("select g_name from jxc_goodslist where gl_djh=?", {y}), "优惠商品");
    EXPECT_EQ(text("select g_jm from jxc_goodslist where gl_djh=?", {y}), "YHSP");
    EXPECT_DOUBLE_EQ(num("select gl_je from jxc_goodslist where gl_djh=?", {y}), -0.3);
    EXPECT_DOUBLE_EQ(num("select gl_zje from jxc_goodslist where gl_djh=?", {y}), -0.3);
    EXPECT_DOUBLE_EQ(num("select gl_lr from jxc_goodslist where gl_djh=?", {y}), s.profit);
    EXPECT_DOUBLE_EQ(num("select gl_sl from jxc_goodslist where gl_djh=?", {y}), 0);
    EXPECT_EQ(text("select gl_djh2 from jxc_goodslist where gl_djh=?", {y}), n);
    // The ledger row is tied to its write-off entry by id2, and to the receipt or payment by
    // gl_djh2 above.
    EXPECT_EQ(num("select id2 from jxc_goodslist where gl_djh=?", {y}), num("select id from jxc_ysyfk where gl_djh=?", {y}));
    EXPECT_EQ(text("select gl_note from jxc_goodslist where gl_djh=?", {y}), s.notePrefix + n);
    EXPECT_DOUBLE_EQ(num("select xj_je from jxc_xjyh where gl_djh=?", {n}), s.cashAmount);
    EXPECT_EQ(text("select xj_dlx from jxc_xjyh where gl_djh=?", {n}), s.cashKind);
    EXPECT_EQ(text("select xj_kmmc from jxc_xjyh where gl_djh=?", {n}), "现金");
    // In SQL a comparison with '' does not match NULL, so a count of 1 proves that empty text was
    // stored.
    EXPECT_EQ(count("select count(*) from jxc_xjyh where gl_djh=? and ck_name=''", {n}), 1) << "ck_name is empty text";
    EXPECT_EQ(text("select k_check from jxc_ysyfk_dj where gl_djh=?", {n}), "1");
    EXPECT_EQ(text("select k_checker from jxc_ysyfk_dj where gl_djh=?", {n}), "测试员");
    EXPECT_EQ(text("select k_chkrq from jxc_ysyfk_dj where gl_djh=?", {n}), "2023-05-06");
    // Both parts reduce the balance: 500 paid plus 0.3 written off. The tolerance absorbs the
    // rounding of binary fractions.
    EXPECT_NEAR(num(s.balanceSql), before - 500.3, 1e-8);
    const QString name = text(s.kind == QLatin1String("SK") ? "select kh_name from jxc_khxx where kh_sn='100001'"
                                                             : "select ghs_name from jxc_ghsxx where ghs_sn='100001'");
    // The logged amount is the 500 that changed hands, without the 0.3 written off.
    EXPECT_EQ(text("select log_note from jxc_log where log_note like ?", {QString(QString(s.logHead) + "%")}),
              s.logHead + name + "，金额：500") << "the amount received or paid";
    // Checked once, never posted again.
    const QString after = booksSnapshot();
    // The second check must report the document as already checked and leave the books exactly as
    // the first one did.
    const docs::ActionResult again = s.kind == QLatin1String("SK") ? checkCustomerReceipt(n) : checkSupplierPayment(n);
    EXPECT_EQ(again.status, Status::AlreadyChecked);
    EXPECT_EQ(booksSnapshot(), after);
  }
  expectBooksHold();
}

// With no warehouse marked as default, the write-off's ledger row falls to the warehouse with the
// lowest id. A date with a time must reach the write-off entry, the cash row and the ledger row
// uncut.
TEST_P(MoneyPosting, DateWithTimeNegativeWriteOffAndTheDefaultWarehouse) {
  dm().execSql("update jxc_ckxx set ck_default=0");
  const QString lowest = text("select ck_sn from jxc_ckxx order by id limit 1");
  MoneyDoc d;
  d.date = "2023-05-06 14:30";
  d.paid = 100;
  d.due = 99.8;
  // A negative write-off raises the amount owed: 100 paid against 99.8 due leaves -0.2, which is
  // booked as +0.2.
  d.writeOff = -0.2;
  const QString n = storeMoneyDocument(d);
  ASSERT_EQ(checkCustomerReceipt(n).status, Status::Posted);
  EXPECT_DOUBLE_EQ(num("select k_yfje from jxc_ysyfk where gl_djh='YS23050610001'"), 0.2);
  EXPECT_EQ(text("select k_rq from jxc_ysyfk where gl_djh='YS23050610001'"), "2023-05-06 14:30");
  EXPECT_EQ(text("select xj_rq from jxc_xjyh where gl_djh=?", {n}), "2023-05-06 14:30");
  EXPECT_EQ(text("select gl_kdrq from jxc_goodslist where gl_djh='YS23050610001'"), "2023-05-06 14:30");
  EXPECT_EQ(text("select ck_sn from jxc_goodslist where gl_djh='YS23050610001'"), lowest);
  expectBooksHold();
}

// Paid and due are equal, so the receipt's own entry is the only one and no ledger row appears.
// The balance ends where it opened, at 10.
TEST_P(MoneyPosting, NoWriteOffWritesNoWriteOffRows) {
  MoneyDoc d;
  d.paid = 80;
  d.due = 80;
  d.opening = 10;
  const QString n = storeMoneyDocument(d);
  ASSERT_EQ(checkCustomerReceipt(n).status, Status::Posted);
  EXPECT_EQ(count("select count(*) from jxc_ysyfk"), 1);
  EXPECT_EQ(count("select count(*) from jxc_goodslist"), 0);
  EXPECT_DOUBLE_EQ(num("select kh_lwje from jxc_khxx where kh_sn='100001'"), 10 + 80 - 80);
  expectBooksHold();
}

// Here 50 paid and 0.5 written off settle the 50.5 due, so the opening 10 is all that remains.
// Counting it a second time would give 20.
TEST_P(MoneyPosting, TheOpeningAmountIsCountedOnce) {
  MoneyDoc d;
  d.paid = 50;
  d.due = 50.5;
  d.writeOff = 0.5;
  d.opening = 10;
  const QString n = storeMoneyDocument(d);
  ASSERT_EQ(checkCustomerReceipt(n).status, Status::Posted);
  EXPECT_DOUBLE_EQ(num("select kh_lwje from jxc_khxx where kh_sn='100001'"), 10 + 50.5 - 50 - 0.5);
  expectBooksHold();
}

// Only the customer is missing, yet the message names handler or customer, since one text covers
// both. The snapshot is taken after storing, so it shows that the refused check itself wrote
// nothing.
TEST_P(MoneyPosting, MissingPartnerIsRefusedAndNothingIsWritten) {
  MoneyDoc d;
  d.partner = "999999";
  d.paid = 10;
  const QString n = storeMoneyDocument(d);
  const QString before = booksSnapshot();
  const docs::ActionResult r = checkCustomerReceipt(n);
  EXPECT_EQ(r.status, Status::Refused);
  EXPECT_EQ(r.message, "单据" + n + "的经手人或客户不存在，不能审核！");
  EXPECT_EQ(booksSnapshot(), before);
}

VERINTO_ENGINES(MoneyPosting);

}  // namespace
