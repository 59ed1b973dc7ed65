// Receivable and payable documents, receipts and payments: save, modify,
// delete, check and cancel, and the paid-later amount of the documents they are
// made against.
#include "accounts/moneydocs.h"
#include "accounts/moneylists.h"

#include <gtest/gtest.h>

#include <random>

#include "accounts/accountsfixture.h"
#include "core/documentkinds.h"
#include "core/doccheck.h"
#include "core/documentmoney.h"
#include "db/database.h"
#include "db/datamodule.h"
#include "support/plans.h"

using namespace testing_support;
using namespace accounts;
using Status = docs::ActionResult::Status;

namespace {

// Helpers for documents of the fixed partner 100001, which exists both as a customer and as a
// supplier, so one test body can run over the receivable and the payable side. Saving only stores
// the document in jxc_ysyfk_dj; its ledger rows in jxc_ysyfk, and with them the balance, come with
// the check.
class MoneyDocs : public AccountsTest {
 protected:
  static QString save(const MoneySide& side, const QString& date, double amount, double writeOff = 0) {
    const MoneySaveResult r = saveMoneyDocument(side, MoneyEntry{.date = date,
                                                                 .partner = "100001",
                                                                 .handler = "100001",
                                                                 .account = "现金",
                                                                 .amount = amount,
                                                                 .writeOff = writeOff,
                                                                 .note = "测试"});
    // A non-fatal expectation, because the ASSERT macros cannot be used in a function that returns
    // a value. After a refusal the test therefore goes on with whatever number the result holds.
    EXPECT_TRUE(r.saved()) << r.refusal.toStdString();
    return r.number;
  }
  // Reads the partner's stored balance, not a sum of the ledger rows: kh_lwje of the customer for
  // receivables and receipts, ghs_lwje of the supplier for payables and payments.
  static double ledgerBalance(const MoneySide& side) {
    return num(side.kind == MoneyKind::Receivable || side.kind == MoneyKind::Receipt
                   ? "select kh_lwje from jxc_khxx where kh_sn='100001'"
                   : "select ghs_lwje from jxc_ghsxx where ghs_sn='100001'");
  }
};

// YS and YF: a back-dated document rewrites the later balances, two rows of one
// minute go by id, a negative amount lowers the balance, and the cancel takes
// the row away again.
TEST_P(MoneyDocs, ReceivableAndPayableCheckAndCancel) {
  for (MoneyKind kind : {MoneyKind::Receivable, MoneyKind::Payable}) {
    const MoneySide& side = moneySide(kind);
    SCOPED_TRACE(side.prefix);
    const QString later = save(side, "2023-05-10", 100);
    const QString sameMinute = save(side, "2023-05-10", 25);
    const QString earlier = save(side, "2023-05-01", -30);
    // A number is the side's prefix followed by the document's own date as yymmdd, here 230510,
    // and not the day it was entered.
    EXPECT_TRUE(later.startsWith(side.prefixText() + "230510"));
    EXPECT_NE(later, sameMinute);
    // Only a date was given; the save adds the time. Both documents of 10 May therefore carry the
    // same minute, and it takes the id to order them.
    EXPECT_EQ(text("select k_rq from jxc_ysyfk_dj where gl_djh=?", {later}), "2023-05-10 09:30");
    EXPECT_EQ(text("select k_fkfs from jxc_ysyfk_dj where gl_djh=?", {later}), side.payWay);

    EXPECT_EQ(checkMoneyDocument(side, later).status, Status::Posted);
    EXPECT_NEAR(ledgerBalance(side), 100, 1e-8);
    EXPECT_EQ(checkMoneyDocument(side, sameMinute).status, Status::Posted);
    EXPECT_NEAR(num("select k_ljje from jxc_ysyfk where gl_djh=?", {sameMinute}), 125, 1e-8);
    EXPECT_EQ(checkMoneyDocument(side, earlier).status, Status::Posted);
    // The row of 1 May becomes the first in the ledger, so its balance is just its own -30. The
    // two later rows move down by 30, from 100 to 70 and from 125 to 95, and the partner's balance
    // follows the last one.
    EXPECT_NEAR(num("select k_ljje from jxc_ysyfk where gl_djh=?", {earlier}), -30, 1e-8);
    EXPECT_NEAR(num("select k_ljje from jxc_ysyfk where gl_djh=?", {later}), 70, 1e-8);
    EXPECT_NEAR(num("select k_ljje from jxc_ysyfk where gl_djh=?", {sameMinute}), 95, 1e-8);
    EXPECT_NEAR(ledgerBalance(side), 95, 1e-8);
    EXPECT_EQ(text("select k_checker from jxc_ysyfk_dj where gl_djh=?", {later}), "测试员");
    // The check is stamped with the current day of the test and not with the document's date of 10
    // May.
    EXPECT_EQ(text("select k_chkrq from jxc_ysyfk_dj where gl_djh=?", {later}), "2023-05-06");
    // The amount is part of the log text, so the checks of 100 and 25 do not match and exactly one
    // entry is expected.
    EXPECT_EQ(count("select count(*) from jxc_log where log_note=?",
                    {QString(QString::fromUtf8(side.checkLog) +
                             (kind == MoneyKind::Receivable ? "普通客户" : "普通供货商") + "，金额：-30")}),
              1);
    expectBooksHold();

    // Checked: neither changed nor deleted.
    MoneyEntry change{.number = later, .date = "2023-05-10", .handler = "100001", .amount = 50};
    EXPECT_EQ(saveMoneyDocument(side, change).refusal, "该单据已审核，不能修改！");
    EXPECT_EQ(deleteMoneyDocument(side, later), "该单据已审核，不能删除！");

    // A second check posts nothing; the cancel removes the row once.
    EXPECT_EQ(checkMoneyDocument(side, later).status, Status::AlreadyChecked);
    // The repeated check must not add a second ledger row, which would count the 100 twice in all
    // later balances.
    EXPECT_EQ(count("select count(*) from jxc_ysyfk where gl_djh=?", {later}), 1);
    EXPECT_EQ(cancelMoneyDocument(side, earlier).status, Status::Cancelled);
    // The second cancel finds no posted row and reports NoLines, so cancelling twice cannot lower
    // the balance twice.
    EXPECT_EQ(cancelMoneyDocument(side, earlier).status, Status::NoLines);
    EXPECT_EQ(count("select count(*) from jxc_ysyfk where gl_djh=?", {earlier}), 0);
    EXPECT_EQ(text("select k_check from jxc_ysyfk_dj where gl_djh=?", {earlier}), "0");
    EXPECT_EQ(text("select k_checker from jxc_ysyfk_dj where gl_djh=?", {earlier}), "");
    // With the -30 gone the later rows return to 100 and 125: a cancel recalculates the rows after
    // the removed one, just as a back-dated check does.
    EXPECT_NEAR(num("select k_ljje from jxc_ysyfk where gl_djh=?", {later}), 100, 1e-8);
    EXPECT_NEAR(ledgerBalance(side), 125, 1e-8);
    expectBooksHold();

    // Unchecked again: modified, then deleted.
    change.number = earlier;
    change.date = "2023-05-02";
    // A filled number makes the save change that document instead of drawing a new one. The entry
    // names no partner, which a new document would be refused for.
    EXPECT_TRUE(saveMoneyDocument(side, change).saved());
    EXPECT_NEAR(num("select k_yfje from jxc_ysyfk_dj where gl_djh=?", {earlier}), 50, 1e-8);
    EXPECT_EQ(text("select k_rq from jxc_ysyfk_dj where gl_djh=?", {earlier}), "2023-05-02 09:30");
    // deleteMoneyDocument returns the refusal text, so an empty string means the document was
    // deleted.
    EXPECT_EQ(deleteMoneyDocument(side, earlier), "");
    EXPECT_EQ(count("select count(*) from jxc_ysyfk_dj where gl_djh=?", {earlier}), 0);
    for (const QString& n : {later, sameMinute}) EXPECT_EQ(cancelMoneyDocument(side, n).status, Status::Cancelled);
    EXPECT_NEAR(ledgerBalance(side), 0, 1e-8);
    expectBooksHold();
  }
}

TEST_P(MoneyDocs, EntryRefusals) {
  struct Case {
    MoneyKind kind;
    MoneyEntry entry;
    const char* refusal;
  };
  // Some entries lack more than one thing, which fixes the order of the checks: a zero amount is
  // reported before a missing handler (the receipt), and a missing handler before a missing
  // account (the first payment). Reordering the checks changes which message the user sees.
  const Case cases[] = {
      {MoneyKind::Receivable, {.date = "2023-05-06", .partner = "100001", .handler = "100001"}, "应收款不能为0！"},
      {MoneyKind::Payable, {.date = "2023-05-06", .partner = "100001", .handler = "100001"}, "应付款不能为0！"},
      {MoneyKind::Receipt, {.date = "2023-05-06", .partner = "100001", .account = "现金"}, "收款不能为0！"},
      {MoneyKind::Payment, {.date = "2023-05-06", .partner = "100001", .amount = 5}, "经办人不能为空！"},
      {MoneyKind::Receivable, {.date = "2023-05-06", .handler = "100001", .amount = 5}, "请选择客户！"},
      {MoneyKind::Payable, {.date = "2023-05-06", .handler = "100001", .amount = 5}, "请选择供货商！"},
      {MoneyKind::Receipt,
       {.date = "2023-05-06", .partner = "100001", .handler = "100001", .account = "旧账户", .amount = 5},
       "该收款账户已不存在，请重新选择收款账户！"},
      {MoneyKind::Payment,
       {.date = "2023-05-06", .partner = "100001", .handler = "100001", .account = "", .amount = 5},
       "该付款账户已不存在，请重新选择付款账户！"},
  };
  // Taken once before all the cases: a refused save must leave no trace in the books, whichever
  // check stopped it.
  const QString before = booksSnapshot();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.refusal);
    EXPECT_EQ(saveMoneyDocument(moneySide(c.kind), c.entry).refusal, QString::fromUtf8(c.refusal));
  }
  EXPECT_EQ(booksSnapshot(), before);
}

// A receipt or payment owns its ledger row, a write-off's receivable row and
// balancing goods row, and its cash row; the cancel removes every one of them.
TEST_P(MoneyDocs, ReceiptAndPaymentCancelRemovesEveryOwnedRow) {
  for (MoneyKind kind : {MoneyKind::Receipt, MoneyKind::Payment}) {
    for (double writeOff : {0.0, 5.0}) {
      const MoneySide& side = moneySide(kind);
      SCOPED_TRACE(std::string(side.prefix) + " write-off " + std::to_string(writeOff));
      // Only checked cash rows are summed. The balance is compared with its value before the
      // posting, so the test does not depend on what the account held at the start.
      const double cashBefore =
          num("select sum(xj_je) from jxc_xjyh where "
              "xj_kmmc='现金' and xj_chk='1'");
      const QString n = save(side, "2023-05-06", 200, writeOff);
      EXPECT_EQ(text("select k_fkfs from jxc_ysyfk_dj where gl_djh=?", {n}), "现金");
      EXPECT_EQ(checkMoneyDocument(side, n).status, Status::Posted);
      // Without a write-off the document owns one ledger row. With one it owns a second, which has
      // a number of its own and points back through gl_djh2; that is why the counts below search
      // both columns.
      const int owned = writeOff == 0 ? 1 : 2;
      EXPECT_EQ(count("select count(*) from jxc_ysyfk where gl_djh=? or gl_djh2=?", {n, n}), owned);
      // The balancing goods row exists only together with a write-off, so 0 or 1 is expected here.
      EXPECT_EQ(count("select count(*) from jxc_goodslist where gl_djh2=?", {n}), owned - 1);
      EXPECT_EQ(count("select count(*) from jxc_xjyh where gl_djh=?", {n}), 1);
      // The write-off settles the debt like money does: 200 received and 5 written off bring the
      // balance to -205, although only the 200 passes through the cash account.
      EXPECT_NEAR(ledgerBalance(side), -200 - writeOff, 1e-8);
      expectBooksHold();
      const QString log = kind == MoneyKind::Receipt ? "取消审核收款，单据号：" + n + "，客户：普通客户，金额：200"
                                                     : QString("取消审核付款，供货商：普通供货商，金额：200");
      // The payment's log text carries no document number, so it is the same in both write-off
      // rounds. The count is therefore compared with its earlier value and not with 1.
      const int logged = count("select count(*) from jxc_log where log_note=?", {log});
      EXPECT_EQ(cancelMoneyDocument(side, n).status, Status::Cancelled);
      EXPECT_EQ(count("select count(*) from jxc_ysyfk where gl_djh=? or gl_djh2=?", {n, n}), 0);
      EXPECT_EQ(count("select count(*) from jxc_goodslist where gl_djh2=?", {n}), 0);
      EXPECT_EQ(count("select count(*) from jxc_xjyh where gl_djh=?", {n}), 0);
      EXPECT_EQ(text("select k_check from jxc_ysyfk_dj where gl_djh=?", {n}), "0");
      EXPECT_NEAR(ledgerBalance(side), 0, 1e-8);
      EXPECT_NEAR(num("select sum(xj_je) from jxc_xjyh where xj_kmmc='现金' "
                      "and xj_chk='1'"),
                  cashBefore, 1e-8);
      EXPECT_EQ(count("select count(*) from jxc_log where log_note=?", {log}), logged + 1);
      expectBooksHold();
      EXPECT_EQ(deleteMoneyDocument(side, n), "");
    }
  }
}

// Receivable numbers stay clear of the write-off rows the receipts' checks wrote.
TEST_P(MoneyDocs, NumbersAreDrawnAtSaveClearOfTheLedger) {
  // Checking a receipt with a write-off draws a YS number for the extra ledger row. No YS document
  // is stored under it, so a search of jxc_ysyfk_dj alone would hand out YS23050610001 again.
  const QString receipt = save(moneySide(MoneyKind::Receipt), "2023-05-06", 50, 2);
  ASSERT_EQ(checkMoneyDocument(moneySide(MoneyKind::Receipt), receipt).status, Status::Posted);
  EXPECT_EQ(text("select gl_djh from jxc_ysyfk where gl_djh2=?", {receipt}), "YS23050610001");
  // Asking for the next number does not use it up: the first save below receives the same
  // YS23050610002.
  EXPECT_EQ(nextMoneyNumber(moneySide(MoneyKind::Receivable), "2023-05-06"), "YS23050610002");
  const QString first = save(moneySide(MoneyKind::Receivable), "2023-05-06", 10);
  const QString second = save(moneySide(MoneyKind::Receivable), "2023-05-06", 10);
  EXPECT_EQ(first, "YS23050610002");
  EXPECT_EQ(second, "YS23050610003");
}

// The preview shows a receivable document's balance as it will stand after its check; a
// receipt shows the balance as it stands.
TEST_P(MoneyDocs, PreviewBalance) {
  const MoneySide& ys = moneySide(MoneyKind::Receivable);
  const QString doc = save(ys, "2023-05-06", 50);
  // Before the check the preview adds the document to the partner's balance, 0 + 50. After it the
  // balance already contains the 50, so adding it again would show 100.
  EXPECT_EQ(previewBalance(ys, doc).toDouble(), 50);
  ASSERT_EQ(checkMoneyDocument(ys, doc).status, Status::Posted);
  EXPECT_EQ(previewBalance(ys, doc).toDouble(), 50);
  const QString receipt = save(moneySide(MoneyKind::Receipt), "2023-05-06", 20);
  // The receipt is still unchecked and its 20 is left out: the result is 50 and not 30.
  EXPECT_EQ(previewBalance(moneySide(MoneyKind::Receipt), receipt).toDouble(), 50);
}

// A receipt whose account was removed after it was saved is not posted.
TEST_P(MoneyDocs, CheckRefusesAMissingAccount) {
  const MoneySide& side = moneySide(MoneyKind::Receipt);
  dm().execSql(
      "insert into jxc_yhzh (yh_sn,yh_type,yh_name,yh_zje,yh_note) "
      "values ('900001','银行','临时账户',0,'')");
  const QString n =
      saveMoneyDocument(
          side,
          MoneyEntry{
              .date = "2023-05-06", .partner = "100001", .handler = "100001", .account = "临时账户", .amount = 10})
          .number;
  // Stops here when the save failed, since the check below would otherwise run on an empty number
  // and prove nothing about the account.
  ASSERT_FALSE(n.isEmpty());
  dm().execSql("delete from jxc_yhzh where yh_sn='900001'");
  const QString before = booksSnapshot();
  const docs::ActionResult r = checkMoneyDocument(side, n);
  // The account is looked up again at the check, with the same message as at the save. The
  // snapshot shows that the refusal comes without a partial posting left behind.
  EXPECT_EQ(r.status, Status::Refused);
  EXPECT_EQ(r.message, "该收款账户已不存在，请重新选择收款账户！");
  EXPECT_EQ(booksSnapshot(), before);
}

// Another operator's connection checks or cancels meanwhile: the stale screen's
// check, modify, delete and cancel act on what is stored now.
TEST_P(MoneyDocs, SecondOperatorMeanwhile) {
  for (MoneyKind kind : {MoneyKind::Receivable, MoneyKind::Receipt}) {
    const MoneySide& side = moneySide(kind);
    SCOPED_TRACE(side.prefix);
    const QString n = save(side, "2023-05-06", 40);
    // A separate connection to the same database sees only what has been stored, so its reads show
    // that the routines' changes really reached the database and are not just visible to the
    // connection that made them.
    Connection second(QStringLiteral("second_operator"));
    second.open(target_);
    // The other operator's check (the mark is what every routine re-reads).
    EXPECT_EQ(checkMoneyDocument(side, n).status, Status::Posted);
    EXPECT_EQ(second.scalar("select k_check from jxc_ysyfk_dj where gl_djh=?", {n}), "1");
    EXPECT_EQ(checkMoneyDocument(side, n).status, Status::AlreadyChecked);
    EXPECT_EQ(second.scalar("select count(*) from jxc_ysyfk where gl_djh=?", {n}), "1");
    EXPECT_EQ(
        saveMoneyDocument(
            side, MoneyEntry{.number = n, .date = "2023-05-06", .handler = "100001", .account = "现金", .amount = 1})
            .refusal,
        "该单据已审核，不能修改！");
    EXPECT_EQ(deleteMoneyDocument(side, n), "该单据已审核，不能删除！");
    EXPECT_EQ(cancelMoneyDocument(side, n).status, Status::Cancelled);
    EXPECT_EQ(cancelMoneyDocument(side, n).status, Status::NoLines);
    EXPECT_EQ(second.scalar("select count(*) from jxc_ysyfk where gl_djh=?", {n}), "0");
    // Checked through the second connection behind the screen's back.
    second.exec("update jxc_ysyfk_dj set k_check=1 where gl_djh=?", {n});
    // The mark was set with no ledger row behind it, and the delete is still refused: k_check as
    // stored at that moment decides, not the status the earlier cancel returned.
    EXPECT_EQ(deleteMoneyDocument(side, n), "该单据已审核，不能删除！");
    // Clears the mark again, because the delete at the end of the round is expected to succeed.
    second.exec("update jxc_ysyfk_dj set k_check=0 where gl_djh=?", {n});
    second.close();
    EXPECT_EQ(deleteMoneyDocument(side, n), "");
    expectBooksHold();
  }
}

// The paid-later amount of sales and purchase documents and their returns
// follows the receipts and payments saved against them.
TEST_P(MoneyDocs, PaidLaterFollowsTheDocumentMoney) {
  struct Case {
    const char* prefix;
    MoneyKind side;
  };
  const Case cases[] = {
      {"XS", MoneyKind::Receipt}, {"XT", MoneyKind::Receipt}, {"CJ", MoneyKind::Payment}, {"CT", MoneyKind::Payment}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.prefix);
    // The document kind supplies the header table and its column names, so the same body can serve
    // sales, purchases and both kinds of return.
    const docs::DocumentKind* kind = docs::kindByPrefix(QString::fromLatin1(c.prefix));
    ASSERT_NE(kind, nullptr);
    const QString doc = QString::fromLatin1(c.prefix) + "23050610001";
    const QString paidLater = docs::DocumentKind::col(kind->head.paidLater);
    // A bare header is enough here: the test follows only the paid-later column, so the document
    // needs no goods lines and no posting of its own.
    dm().execSql("insert into " + kind->header() + " (gl_djh," + kind->partnerCol() + "," + paidLater +
                     ") values (?,'100001',0)",
                 {doc});
    const QString read = "select " + paidLater + " from " + kind->header() + " where gl_djh=?";
    const MoneySide& side = moneySide(c.side);
    // Has to be set in every round, because the previous one ended with it at 1, and then the
    // first save would be posted at once.
    setSetting(QStringLiteral("cs_shdj"), 0);
    // Returns the number of the money document created. With clearOnly there is none, so the
    // result is empty, and neither a handler nor an account is given.
    const auto saveAgainst = [&](double amount, bool clearOnly = false) {
      return docs::saveDocumentMoney(docs::DocumentMoney{.documentNumber = doc,
                                                         .date = "2023-05-06",
                                                         .amount = amount,
                                                         .handlerSn = clearOnly ? "" : "100001",
                                                         .account = clearOnly ? "" : "现金",
                                                         .note = "尾款",
                                                         .clearOnly = clearOnly})
          .number;
    };
    const QString n = saveAgainst(100);
    EXPECT_NEAR(num(read, {doc}), 100, 1e-8);
    EXPECT_EQ(text("select gl_djh2 from jxc_ysyfk_dj where gl_djh=?", {n}), doc);
    EXPECT_EQ(text("select k_check from jxc_ysyfk_dj where gl_djh=?", {n}), "0");
    // Modified 100 -> 60: the document follows.
    EXPECT_TRUE(
        saveMoneyDocument(
            side, MoneyEntry{.number = n, .date = "2023-05-06", .handler = "100001", .account = "现金", .amount = 60})
            .saved());
    // The change replaces the old amount: 100 - 100 + 60 = 60. Adding the new amount on top would
    // give 160.
    EXPECT_NEAR(num(read, {doc}), 60, 1e-8);
    // Check and cancel leave it.
    EXPECT_EQ(checkMoneyDocument(side, n).status, Status::Posted);
    // The amount was counted when the document was saved. Were the check to count it again, 120
    // would stand here.
    EXPECT_NEAR(num(read, {doc}), 60, 1e-8);
    EXPECT_EQ(cancelMoneyDocument(side, n).status, Status::Cancelled);
    EXPECT_NEAR(num(read, {doc}), 60, 1e-8);
    // Deleting takes it back.
    EXPECT_EQ(deleteMoneyDocument(side, n), "");
    EXPECT_NEAR(num(read, {doc}), 0, 1e-8);
    // Saved while saving checks: posted at once, in the same transaction.
    setSetting(QStringLiteral("cs_shdj"), 1);
    const QString posted = saveAgainst(30);
    EXPECT_EQ(text("select k_check from jxc_ysyfk_dj where gl_djh=?", {posted}), "1");
    EXPECT_EQ(count("select count(*) from jxc_ysyfk where gl_djh=?", {posted}), 1);
    EXPECT_NEAR(num(read, {doc}), 30, 1e-8);
    expectBooksHold();
    // The box: the debt is cleared on the document only, so the amount stands apart from the
    // money behind it by exactly what was cleared.
    const QString before = booksSnapshot();
    const int docsBefore = count("select count(*) from jxc_ysyfk_dj");
    const int ledgerBefore = count("select count(*) from jxc_ysyfk");
    EXPECT_TRUE(saveAgainst(12.5, true).isEmpty());
    // 30 from the posted document and 12.5 cleared without money.
    EXPECT_NEAR(num(read, {doc}), 42.5, 1e-8);
    EXPECT_EQ(count("select count(*) from jxc_ysyfk_dj"), docsBefore);
    EXPECT_EQ(count("select count(*) from jxc_ysyfk"), ledgerBefore);
    EXPECT_NE(booksSnapshot(), before);  // only the document's amount changed
    EXPECT_EQ(cancelMoneyDocument(side, posted).status, Status::Cancelled);
    const QStringList left = booksViolations();
    // Cancelling leaves the paid-later amount alone, so the document still shows 42.5 with only 30
    // in money behind it. That difference must be the single violation reported, and it must name
    // this document.
    ASSERT_EQ(left.size(), 1) << left.join('\n').toStdString();
    EXPECT_TRUE(left.front().contains(doc)) << left.front().toStdString();
    // Removes the document with the deliberate difference, so that the books hold again when the
    // next round checks them.
    dm().execSql("delete from " + kind->header() + " where gl_djh=?", {doc});
  }
}

// Random saves, changes and deletes of payments and receipts against one document, of
// either sign: after each the document's paid-later amount is the sum of the money
// documents against it, and the books hold.
TEST_P(MoneyDocs, PaidLaterIsAlwaysTheSumOfTheMoneyAgainstIt) {
  struct Case {
    const char* prefix;
    MoneyKind side;
  };
  const Case cases[] = {
      {"CJ", MoneyKind::Payment}, {"CT", MoneyKind::Payment}, {"XS", MoneyKind::Receipt}, {"XT", MoneyKind::Receipt}};
  // Documents must stay unchecked after saving, because a checked one can be neither changed nor
  // deleted.
  setSetting(QStringLiteral("cs_shdj"), 0);
  // The fixed seed makes each run take the same steps, so a failure can be repeated; the trace
  // names the step.
  std::mt19937 rng(20230506);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.prefix);
    const docs::DocumentKind* kind = docs::kindByPrefix(QString::fromLatin1(c.prefix));
    ASSERT_NE(kind, nullptr);
    const QString doc = QString::fromLatin1(c.prefix) + "23050610002";
    const QString paidLater = docs::DocumentKind::col(kind->head.paidLater);
    dm().execSql("insert into " + kind->header() + " (gl_djh," + kind->partnerCol() + "," + paidLater +
                     ") values (?,'100001',0)",
                 {doc});
    const MoneySide& side = moneySide(c.side);
    // Whole amounts from -60 to 60 and a few cents, never 0.
    const auto amount = [&] {
      // The remainder is converted to int before 60 is subtracted, since the unsigned value would
      // wrap. That gives -60 to 59, and moving the values from 0 upwards by one leaves 0 out. The
      // added 0.25 cannot produce 0 either: -1 becomes -0.75.
      const int a = int(rng() % 120) - 60;
      return (a >= 0 ? a + 1 : a) + (rng() % 4 == 0 ? 0.25 : 0.0);
    };
    std::vector<QString> open;
    for (int step = 0; step < 24; ++step) {
      // With no document open there is nothing to change or delete, so the step is forced to be a
      // save. This also keeps the remainder by open.size() below from dividing by zero.
      const unsigned op = open.empty() ? 0 : rng() % 3;
      QString what;
      if (op == 0) {
        const double a = amount();
        what = "save " + QString::number(a);
        const QString n = docs::saveDocumentMoney(docs::DocumentMoney{.documentNumber = doc,
                                                                      .date = "2023-05-06",
                                                                      .amount = a,
                                                                      .handlerSn = "100001",
                                                                      .account = "现金"})
                              .number;
        ASSERT_FALSE(n.isEmpty());
        open.push_back(n);
      } else {
        const std::size_t i = rng() % open.size();
        if (op == 1) {
          const double a = amount();
          what = "change " + open[i] + " to " + QString::number(a);
          ASSERT_TRUE(saveMoneyDocument(side, MoneyEntry{.number = open[i],
                                                         .date = "2023-05-06",
                                                         .handler = "100001",
                                                         .account = "现金",
                                                         .amount = a})
                          .saved());
        } else {
          what = "delete " + open[i];
          ASSERT_EQ(deleteMoneyDocument(side, open[i]), "");
          open.erase(open.begin() + std::ptrdiff_t(i));
        }
      }
      SCOPED_TRACE(what.toStdString());
      // The sum is null when the last document has been deleted, hence the coalesce to 0.
      // Comparing with k_sfje alone works because these documents have no write-off; one would
      // count in the paid-later amount as well.
      EXPECT_NEAR(num("select " + paidLater + " from " + kind->header() + " where gl_djh=?", {doc}),
                  num("select coalesce(sum(k_sfje),0) from jxc_ysyfk_dj where gl_djh2=?", {doc}), 1e-8);
      expectBooksHold();
    }
  }
}

// A receipt of 7.50 with 0.50 written off against a sale owing 12.00 (a payment against a
// purchase receipt alike): the document owes 4.00, as its partner does, and the dialog proposes
// 4.00; a change of the write-off and the receipt's deletion take it back.
TEST_P(MoneyDocs, AWriteOffCountsInItsDocumentsOpenAmount) {
  setSetting(QStringLiteral("cs_cs032"), 0);
  setSetting(QStringLiteral("cs_kc"), 1);
  addGoods(QStringLiteral("20000001"), QStringLiteral("螺丝"), 4);
  struct Case {
    const char* prefix;
    MoneyKind side;
    const char* owing;  // the document's open amount
    const char* partnerBalance;
  };
  // The open amount is the due amount less three kinds of settlement. Each column has its own
  // coalesce, because a single null would turn the whole difference into null.
  const Case cases[] = {
      {"XS", MoneyKind::Receipt, "select coalesce(ls_yfje,0)-coalesce(ls_sfje,0)-coalesce(ls_yhje,0)-coalesce(ls_hkje,0) from jxc_lsxsd "
       "where gl_djh=?",
       "select kh_lwje from jxc_khxx where kh_sn='100001'"},
      {"CJ", MoneyKind::Payment, "select coalesce(j_yfje,0)-coalesce(j_sfje,0)-coalesce(j_yhje,0)-coalesce(j_hkje,0) from jxc_jhd "
       "where gl_djh=?",
       "select ghs_lwje from jxc_ghsxx where ghs_sn='100001'"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.prefix);
    const bool sale = std::string(c.prefix) == "XS";
    const MoneySide& side = moneySide(c.side);
    // The partner may already carry a balance, so the test measures only what this document adds
    // to it.
    const double balanceBefore = num(c.partnerBalance);
    DocHeader h;
    h.settlement = 1;
    const QString doc = sale ? storeSale(h, {{"20000001", 3, 4}}) : storePurchaseReceipt(h, {{"20000001", 3, 4}});
    ASSERT_TRUE((sale ? checkSale(doc, true) : checkPurchaseReceipt(doc)).posted());
    EXPECT_NEAR(num(c.owing, {doc}), 12, 1e-8);
    const auto owedNow = [&] { return num(c.partnerBalance) - balanceBefore; };
    EXPECT_NEAR(owedNow(), 12, 1e-8);

    const QString n = docs::saveDocumentMoney(docs::DocumentMoney{.documentNumber = doc,
                                                                  .date = "2023-05-06",
                                                                  .amount = 7.50,
                                                                  .handlerSn = "100001",
                                                                  .account = "现金"})
                          .number;
    ASSERT_FALSE(n.isEmpty());
    // The write-off is added by changing the saved document. The amount is passed again each time,
    // because the save replaces the stored figures and does not add to them.
    const auto change = [&](double amount, double writeOff) {
      ASSERT_TRUE(saveMoneyDocument(side, MoneyEntry{.number = n,
                                                     .date = "2023-05-06",
                                                     .handler = "100001",
                                                     .account = "现金",
                                                     .amount = amount,
                                                     .writeOff = writeOff})
                      .saved());
    };
    change(7.50, 0.50);
    // 12 - 7.50 - 0.50 = 4. After the write-off is lowered to 0.20, the old 0.50 has to be taken
    // back first, which gives 12 - 7.50 - 0.20 = 4.30.
    EXPECT_NEAR(num(c.owing, {doc}), 4, 1e-8);
    EXPECT_NEAR(docs::proposeDocumentMoney(doc).amount, 4, 1e-8);
    change(7.50, 0.20);
    EXPECT_NEAR(num(c.owing, {doc}), 4.30, 1e-8);
    EXPECT_EQ(deleteMoneyDocument(side, n), "");
    EXPECT_NEAR(num(c.owing, {doc}), 12, 1e-8);

    // Checked: the document and its partner owe one figure, and what the dialog proposes
    // settles both.
    const QString again = docs::saveDocumentMoney(docs::DocumentMoney{.documentNumber = doc,
                                                                      .date = "2023-05-06",
                                                                      .amount = 7.50,
                                                                      .handlerSn = "100001",
                                                                      .account = "现金"})
                              .number;
    ASSERT_TRUE(saveMoneyDocument(side, MoneyEntry{.number = again,
                                                   .date = "2023-05-06",
                                                   .handler = "100001",
                                                   .account = "现金",
                                                   .amount = 7.50,
                                                   .writeOff = 0.50})
                    .saved());
    EXPECT_EQ(checkMoneyDocument(side, again).status, Status::Posted);
    // The document's open amount already fell when the money was saved, while the partner's
    // balance moves with the check. Only from here on can the two be compared, both at 12 - 8 = 4.
    EXPECT_NEAR(owedNow(), 4, 1e-8);
    EXPECT_NEAR(num(c.owing, {doc}), 4, 1e-8);
    const docs::DocumentMoneyProposal p = docs::proposeDocumentMoney(doc);
    EXPECT_NEAR(p.amount, 4, 1e-8);
    // Pays exactly what was proposed. A proposal that overlooked the write-off would be 4.50 and
    // would leave both figures at -0.50 instead of 0.
    const QString rest = docs::saveDocumentMoney(docs::DocumentMoney{.documentNumber = doc,
                                                                     .date = "2023-05-06",
                                                                     .amount = p.amount,
                                                                     .handlerSn = "100001",
                                                                     .account = "现金"})
                             .number;
    EXPECT_EQ(checkMoneyDocument(side, rest).status, Status::Posted);
    EXPECT_NEAR(owedNow(), 0, 1e-8);
    EXPECT_NEAR(num(c.owing, {doc}), 0, 1e-8);
    expectBooksHold();
  }
}

// The checks and cancels of the four kinds, with a write-off and against a sale or a
// receipt, find their rows by index: none reads through a table that grows with the books.
TEST_P(MoneyDocs, CheckAndCancelReadNoGrowingTableThrough) {
  if (!dm().ADOConn.isSqlite()) GTEST_SKIP() << "the plans are read on SQLite";
  // Gives the two later money documents a header to be saved against; only the number and the
  // partner are needed.
  for (const char* prefix : {"XS", "CJ"}) {
    const docs::DocumentKind* kind = docs::kindByPrefix(QString::fromLatin1(prefix));
    dm().execSql("insert into " + kind->header() + " (gl_djh," + kind->partnerCol() + ") values (?,'100001')",
                 QVariantList{QString(QString::fromLatin1(prefix) + QStringLiteral("23050610001"))});
  }
  QStringList numbers;
  // All saving is done before the capture starts, so the statements examined below belong to the
  // checks and cancels alone.
  for (MoneyKind kind : {MoneyKind::Receivable, MoneyKind::Payable, MoneyKind::Receipt, MoneyKind::Payment})
    numbers << save(moneySide(kind), "2023-05-06", 200, 5);
  for (const char* doc : {"XS23050610001", "CJ23050610001"})
    numbers << docs::saveDocumentMoney(docs::DocumentMoney{.documentNumber = doc,
                                                           .date = "2023-05-06",
                                                           .amount = 80,
                                                           .handlerSn = "100001",
                                                           .account = "现金",
                                                           .note = "尾款"})
                   .number;
  const std::set<std::string> statements = statementsRunBy([&] {
    // The side is found from the number's prefix, since the list mixes all four kinds. Everything
    // is checked before the first cancel, so the cancels run while the other documents' rows are
    // still in the ledger.
    for (const QString& n : numbers) EXPECT_EQ(checkMoneyDocument(*moneySideOfNumber(n), n).status, Status::Posted) << n.toStdString();
    for (const QString& n : numbers)
      EXPECT_EQ(cancelMoneyDocument(*moneySideOfNumber(n), n).status, Status::Cancelled) << n.toStdString();
  });
  // The set holds distinct statements. Requiring more than 20 keeps the scan check from passing
  // because little or nothing was captured.
  EXPECT_GT(statements.size(), 20u);
  EXPECT_EQ(scansOfGrowingTables(statements), "");
}

VERINTO_ENGINES(MoneyDocs);

}  // namespace
