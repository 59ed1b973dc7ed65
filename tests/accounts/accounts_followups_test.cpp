// The accounts screens' rules read against what the operator sees: renaming a cash or bank
// account, an expense checked into an account that is gone, an account still named by
// unchecked money, the receipt's log line, and the ledger recompute for a name typed but
// never picked.  One table of cases on one account set, on both engines.
#include <gtest/gtest.h>

#include <functional>

#include "accounts/cashaccounts.h"
#include "accounts/expenses.h"
#include "accounts/ledgerviews.h"
#include "core/bookssql.h"
#include "core/docactions.h"
#include "core/doccheck.h"
#include "core/documentkinds.h"
#include "core/moneyposting.h"
#include "db/datamodule.h"
#include "accountsfixture.h"
#include "support/books.h"
#include "support/casetable.h"

namespace accounts_followups_tests {

using namespace testing_support;
using namespace accounts;
using Status = docs::ActionResult::Status;

class AccountsFollowUps : public AccountsTest {};

qlonglong accountId(const QString& name) {
  return books::scalar("select id from jxc_yhzh where yh_name=?", {name}).toLongLong();
}

// Cancels the check of a document as a screen does after its questions were answered Yes.
docs::ActionResult cancelAnswered(const char* prefix, const QString& number) {
  const docs::DocumentKind& kind = docs::kind(prefix);
  const docs::Prepared p = docs::prepareCancel(kind, number);
  EXPECT_FALSE(p.refused()) << number.toStdString() << " " << p.refusal.toStdString();
  return docs::runCancel(kind, number, {p.questions});
}

// Item: a renamed account reaches every document that names it, unchecked or checked, so a
// check, and the cancel and check again of a document checked before the rename, post into
// an account that exists.
void renameReachesEveryDocument() {
  ASSERT_EQ(addCashAccount({.type = "丙行合计", .name = "丙行", .amount = 300, .date = "2023-04-01"}), "");
  addGoods("A9000001", "改名螺丝", 5);
  DocHeader h;
  h.date = "2023-05-02";
  h.account = "丙行";
  h.paid = 50;
  const QString checkedReceipt = storePurchaseReceipt(h, {{"A9000001", 20, 5}});
  ASSERT_EQ(checkPurchaseReceipt(checkedReceipt).status, Status::Posted);
  const QString receipt = storePurchaseReceipt(h, {{"A9000001", 2, 5}});
  const QString purchaseReturn = storePurchaseReturn(h, {{"A9000001", 1, 5}});
  h.date = "2023-05-03";
  const QString checkedSale = storeSale(h, {{"A9000001", 1, 9}});
  ASSERT_EQ(checkSale(checkedSale).status, Status::Posted);
  const QString sale = storeSale(h, {{"A9000001", 2, 9}});
  const QString salesReturn = storeSalesReturn(h, {{"A9000001", 1, 9}});

  ASSERT_EQ(modifyCashAccount(accountId("丙行"), {.type = "丙行合计", .name = "丁行"}), "");
  struct Named {
    const char* sql;
    QString number;
  };
  for (const Named& n : {Named{"select j_kmmc from jxc_jhd where gl_djh=?", receipt},
                         Named{"select th_kmmc from jxc_thd where gl_djh=?", purchaseReturn},
                         Named{"select ls_kmmc from jxc_lsxsd where gl_djh=?", sale},
                         Named{"select th_kmmc from jxc_xsthd where gl_djh=?", salesReturn},
                         Named{"select j_kmmc from jxc_jhd where gl_djh=?", checkedReceipt},
                         Named{"select ls_kmmc from jxc_lsxsd where gl_djh=?", checkedSale}})
    EXPECT_EQ(text(n.sql, {n.number}), "丁行") << n.sql << " " << n.number.toStdString();
  EXPECT_EQ(count("select count(*) from jxc_ysyfk where k_fkfs='丙行'"), 0) << "the partner ledger follows";

  ASSERT_EQ(checkSale(sale).status, Status::Posted);
  EXPECT_EQ(text("select xj_kmmc from jxc_xjyh where gl_djh=?", {sale}), "丁行");
  // Checked before the rename: cancelled and checked again, its money goes to the renamed
  // account, and no ghost account appears in the journal.
  // (The sales drew on the receipt's batch: they are cancelled first, newest first.)
  ASSERT_TRUE(cancelAnswered("XS", sale).cancelled());
  ASSERT_TRUE(cancelAnswered("XS", checkedSale).cancelled());
  ASSERT_TRUE(cancelAnswered("CJ", checkedReceipt).cancelled());
  ASSERT_EQ(checkPurchaseReceipt(checkedReceipt).status, Status::Posted);
  ASSERT_EQ(checkSale(checkedSale).status, Status::Posted);
  ASSERT_EQ(checkSale(sale).status, Status::Posted);
  EXPECT_EQ(text("select xj_kmmc from jxc_xjyh where gl_djh=?", {checkedSale}), "丁行");
  EXPECT_EQ(text("select xj_kmmc from jxc_xjyh where gl_djh=?", {checkedReceipt}), "丁行");
  EXPECT_EQ(count("select count(*) from jxc_xjyh where xj_kmmc='丙行'"), 0) << "no money on an account that is gone";
  EXPECT_NEAR(num("select xj_ljje from jxc_xjyh where xj_kmmc='丁行' order by xj_rq desc,id desc limit 1"),
              300 - 50 + 50 + 50, 1e-8);
  const QStringList v = booksViolations();
  EXPECT_TRUE(v.isEmpty()) << v.join("\n").toStdString();
}

// Items: an expense checked into an account that no longer exists is refused as receipts
// and payments are; an account that an unchecked expense, income, receipt or payment names
// is in use and cannot be deleted.
void accountInUseAndGone() {
  ASSERT_EQ(addCashAccount({.type = "戊行合计", .name = "戊行", .amount = 100, .date = "2023-04-01"}), "");
  const MoneySaveResult expense = saveExpense(expenseSide(ExpenseKind::Expense),
                                              {.type = "费用", .amount = 30, .handler = "100001", .department = "100002",
                                               .account = "戊行", .note = "房租", .date = "2023-05-04"});
  ASSERT_TRUE(expense.saved()) << expense.refusal.toStdString();
  EXPECT_EQ(cashAccountDeleteRefusal("戊行"), "该账户已发生过业务，不能删除！") << "an unchecked expense";
  EXPECT_EQ(deleteCashAccount(accountId("戊行")), "该账户已发生过业务，不能删除！");

  ASSERT_EQ(addCashAccount({.type = "己行合计", .name = "己行", .amount = 100, .date = "2023-04-01"}), "");
  MoneyDoc receipt;
  receipt.account = "己行";
  receipt.paid = 20;
  receipt.date = "2023-05-04";
  const QString receiptNumber = storeMoneyDocument(receipt);
  EXPECT_EQ(cashAccountDeleteRefusal("己行"), "该账户已发生过业务，不能删除！") << "an unchecked receipt";
  dm().execSql("delete from jxc_ysyfk_dj where gl_djh=?", {receiptNumber});
  EXPECT_EQ(cashAccountDeleteRefusal("己行"), "");

  // The account went away behind the expense (a tool, another program): its check refuses
  // and writes nothing.
  dm().execSql("delete from jxc_yhzh where yh_name='戊行'");
  const QString before = booksSnapshot();
  const docs::ActionResult r = checkExpenseNumber(expense.number);
  EXPECT_EQ(r.status, Status::Refused);
  EXPECT_EQ(r.message, "该付款账户已不存在，请重新选择付款账户！");
  EXPECT_EQ(text("select fy_chk from jxc_yyfy where gl_djh=?", {expense.number}), "0");
  EXPECT_EQ(count("select count(*) from jxc_xjyh where gl_djh=?", {expense.number}), 0);
  EXPECT_EQ(booksSnapshot(), before);

  const MoneySaveResult income = saveExpense(expenseSide(ExpenseKind::Income),
                                             {.type = "收入", .amount = 5, .handler = "100001", .department = "100002",
                                              .account = "己行", .note = "利息", .date = "2023-05-05"});
  ASSERT_TRUE(income.saved()) << income.refusal.toStdString();
  dm().execSql("delete from jxc_yhzh where yh_name='己行'");
  EXPECT_EQ(checkExpenseNumber(income.number).message, "该收款账户已不存在，请重新选择收款账户！");
}

// Item: an account named only by a document of any kind, unchecked, cannot be deleted: the
// document's check would post money into it.
void accountNamedByADocumentStays() {
  addGoods("A9000002", "删户螺丝", 5);
  struct Case {
    const char* what;
    const char* header;
    std::function<QString(const DocHeader&)> store;
  };
  const Case cases[] = {
      {"receipt", "jxc_jhd", [](const DocHeader& h) { return storePurchaseReceipt(h, {{"A9000002", 2, 5}}); }},
      {"purchase return", "jxc_thd", [](const DocHeader& h) { return storePurchaseReturn(h, {{"A9000002", 1, 5}}); }},
      {"sale", "jxc_lsxsd", [](const DocHeader& h) { return storeSale(h, {{"A9000002", 1, 9}}); }},
      {"sales return", "jxc_xsthd", [](const DocHeader& h) { return storeSalesReturn(h, {{"A9000002", 1, 9}}); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_EQ(addCashAccount({.type = "庚行合计", .name = "庚行", .amount = 0, .date = "2023-04-01"}), "");
    DocHeader h;
    h.date = "2023-05-04";
    h.account = "庚行";
    h.paid = 10;
    const QString number = c.store(h);
    EXPECT_EQ(cashAccountDeleteRefusal("庚行"), "该账户已发生过业务，不能删除！");
    EXPECT_EQ(deleteCashAccount(accountId("庚行")), "该账户已发生过业务，不能删除！");
    EXPECT_EQ(count("select count(*) from jxc_yhzh where yh_name='庚行'"), 1);
    // Once no document names it, it goes.
    dm().execSql(QStringLiteral("delete from ") + c.header + QStringLiteral(" where gl_djh=?"), {number});
    EXPECT_EQ(deleteCashAccount(accountId("庚行")), "");
    EXPECT_EQ(count("select count(*) from jxc_yhzh where yh_name='庚行'"), 0);
  }
}

// Item: the receipt's log line names the amount received.
void receiptLogNamesTheAmountReceived() {
  MoneyDoc d;
  d.paid = 180;
  d.date = "2023-05-05";
  const QString number = storeMoneyDocument(d);
  ASSERT_EQ(checkCustomerReceipt(number).status, Status::Posted);
  EXPECT_EQ(count("select count(*) from jxc_log where log_note like '审核收款，客户：%，金额：180'"), 1);
}

// Item: the ledger recompute for a name typed but never picked recomputes nobody.
void recomputeForANameNeverPicked() {
  const QString tampered = "select k_ljje from jxc_ysyfk where k_type='kh' and k_ghskh='100001' order by id desc limit 1";
  ASSERT_GT(count("select count(*) from jxc_ysyfk where k_type='kh' and k_ghskh='100001'"), 0);
  const double balance = num(tampered);
  dm().execSql("update jxc_ysyfk set k_ljje=k_ljje+1000 where k_type='kh' and k_ghskh='100001'");
  EXPECT_FALSE(recalcLedgerForName(receivablesLedger(), "某某", "", "2000-01-01"));
  EXPECT_NEAR(num(tampered), balance + 1000, 1e-8) << "nobody recomputed";
  EXPECT_TRUE(recalcLedgerForName(receivablesLedger(), "某某", "100001", "2000-01-01"));
  EXPECT_NEAR(num(tampered), balance, 1e-8) << "the customer picked";
  dm().execSql("update jxc_ysyfk set k_ljje=k_ljje+1000 where k_type='kh' and k_ghskh='100001'");
  EXPECT_TRUE(recalcLedgerForName(receivablesLedger(), "  ", "100009", "2000-01-01"));
  EXPECT_NEAR(num(tampered), balance, 1e-8) << "no name: every customer";
}

TEST_P(AccountsFollowUps, EachScreenRuleAsTheOperatorMeetsIt) {
  runCaseTable({
      {"renaming an account reaches every document", renameReachesEveryDocument},
      {"an account in use, and one gone", accountInUseAndGone},
      {"an account named by a document of any kind", accountNamedByADocumentStays},
      {"the receipt's log line", receiptLogNamesTheAmountReceived},
      {"recompute for a name never picked", recomputeForANameNeverPicked},
  });
}

VERINTO_ENGINES(AccountsFollowUps);

}  // namespace accounts_followups_tests
