// The cash and bank accounts: add, modify (rename), delete and the opening amount.
#include "accounts/cashaccounts.h"

#include <gtest/gtest.h>

#include "accounts/cashjournal.h"
#include "accounts/moneydocs.h"
#include "core/balances.h"
#include "core/bookssql.h"
#include "support/books.h"

using namespace testing_support;
using namespace accounts;
using Status = docs::ActionResult::Status;

namespace {

// Drives the cash account calls against a test database and reads the tables back with plain SQL.
// SetUp makes one account, 丙行, opened with 300 on 1 May 2024, and keeps its row id in id_, which
// the tests use to modify, delete or reopen it. Money moves through postedEntry, which saves a
// journal entry and checks it at once, so its amount counts in the running balances. The expected
// balances are therefore worked out from 300, and a change to that opening amount changes them
// too.
class CashAccounts : public BooksTest {
 protected:
  void SetUp() override {
    BooksTest::SetUp();
    // A skip in the base SetUp returns from that function alone, so it has to be asked for here
    // before the database is touched.
    if (IsSkipped()) return;
    platform::clock::fix(QDateTime(QDate(2024, 5, 20), QTime(9, 30)));
    setSetting(QStringLiteral("cs_shdj"), 0);
    // Type and name are padded with blanks on purpose; the lookup of id_ by the bare name below
    // finds the row because adding trims them.
    ASSERT_EQ(addCashAccount({.type = " 丙行合计 ", .name = " 丙行 ", .note = "备", .amount = 300, .date = "2024-05-01"}),
              "");
    id_ = books::scalar("select id from jxc_yhzh where yh_name='丙行'").toLongLong();
  }
  // GoogleTest calls TearDown after a skipped or failed SetUp as well, so the fixed clock does not
  // leak into the next test.
  void TearDown() override {
    platform::clock::release();
    BooksTest::TearDown();
  }
  // Saves an entry and checks it in one go, returning its number. The expectations are EXPECT and
  // not ASSERT because a function that returns a value cannot use ASSERT; after a failed save the
  // test goes on with whatever number came back.
  static QString postedEntry(CashEntryKind kind, const QString& account, double amount, const QString& date) {
    const CashSaveResult r = saveCashEntry(cashEntrySide(kind), {.account = account, .amount = amount,
                                                                 .handler = "张三", .date = date});
    EXPECT_TRUE(r.saved());
    EXPECT_EQ(checkCashNumber(r.number).status, Status::Posted);
    return r.number;
  }
  qlonglong id_ = 0;
};

// The opening amount is kept twice: as yh_zje on the account and as a journal row of kind 期初金额,
// already checked, whose balance is the amount itself. Its date has no time part.
TEST_P(CashAccounts, AddStoresTrimmedWithOpeningRow) {
  EXPECT_EQ(text("select yh_type from jxc_yhzh where id=?", {id_}), "丙行合计");
  EXPECT_NEAR(num("select yh_zje from jxc_yhzh where id=?", {id_}), 300, 1e-8);
  EXPECT_EQ(text("select xj_rq from jxc_xjyh where xj_kmmc='丙行' and xj_dlx='期初金额'"), "2024-05-01");
  EXPECT_EQ(text("select xj_chk from jxc_xjyh where xj_kmmc='丙行' and xj_dlx='期初金额'"), "1");
  EXPECT_NEAR(num("select xj_ljje from jxc_xjyh where xj_kmmc='丙行'"), 300, 1e-8);
  EXPECT_EQ(text("select xj_note from jxc_xjyh where xj_kmmc='丙行'"), "备");
  EXPECT_EQ(text("select yh_sn from jxc_yhzh where id=?", {id_}).size(), 6);

  struct Case {
    CashAccountEntry e;
    const char* refusal;
  };
  // Apart from the rule under test the entries are acceptable, so a wrong message points at one
  // rule. The line break sits inside the name, where trimming cannot remove it, and the long name
  // has 17 characters, one over the limit.
  const Case cases[] = {
      {{.type = "丁行合计", .name = " "}, "账户名称必须填写！"},
      {{.type = " ", .name = "丁行"}, "账户类型必须填写！"},
      {{.type = "丙行合计", .name = "丁行"}, "账户名称或账户类型不能重复！"},
      {{.type = "丁行合计", .name = "丁\n行"}, "账户名称不能包含控制字符或无效字符！"},
      {{.type = "丁行合计", .name = "一二三四五六七八九十一二三四五六七"}, "账户名称不能超过16个字符！"},
      {{.type = "丁行合计", .name = "丙行"}, "账户名称或账户类型不能重复！"},
  };
  for (const Case& c : cases) EXPECT_EQ(addCashAccount(c.e), c.refusal);
  EXPECT_EQ(count("select count(*) from jxc_yhzh where yh_name='丁行'"), 0);
}

// A rename with business: the journal, the expense rows and a pending receipt follow the
// account; balances stay as they were.
TEST_P(CashAccounts, RenameWithBusiness) {
  // These two posted entries make the balance 300 + 50 - 20 = 330.
  postedEntry(CashEntryKind::Receipt, "丙行", 50, "2024-05-02");
  postedEntry(CashEntryKind::Payment, "丙行", 20, "2024-05-03");
  // The expense row goes in by SQL, unchecked; it is tied to the account by name alone, in
  // fy_kmmc, which is why a rename has to rewrite it.
  books::exec("insert into jxc_yyfy (fy_rq,gl_djh,fy_lx,fy_je,fy_flag,fy_kmmc,fy_chk) "
              "values ('2024-05-04 10:00','FY24050410001','房租',-10,'1','丙行','0')");
  // The receipt is saved but left unchecked, so its 7 is not yet in the balance read below.
  const MoneySaveResult receipt = saveMoneyDocument(
      moneySide(MoneyKind::Receipt),
      {.date = "2024-05-04", .partner = "100001", .handler = "100001", .account = "丙行", .amount = 7});
  ASSERT_TRUE(receipt.saved()) << receipt.refusal.toStdString();
  const double before = accountLatestBalance("丙行").toDouble();
  EXPECT_NEAR(before, 330, 1e-8);

  EXPECT_EQ(cashAccountModifyRefusal("丙行"), "");
  EXPECT_EQ(cashAccountModifyRefusal("现金"), "“现金”不能修改！");
  // With business the opening amount is kept.
  ASSERT_EQ(modifyCashAccount(id_, {.type = "丙行合计", .name = "新丙行", .note = "新", .amount = 999}), "");
  EXPECT_EQ(count("select count(*) from jxc_xjyh where xj_kmmc='丙行'"), 0);
  // The three rows are the opening row and the two posted entries; the pending receipt has no
  // journal row before its check.
  EXPECT_EQ(count("select count(*) from jxc_xjyh where xj_kmmc='新丙行'"), 3);
  EXPECT_EQ(text("select fy_kmmc from jxc_yyfy where gl_djh='FY24050410001'"), "新丙行");
  EXPECT_EQ(text("select k_fkfs from jxc_ysyfk_dj where gl_djh=?", {receipt.number}), "新丙行");
  EXPECT_NEAR(num("select yh_zje from jxc_yhzh where id=?", {id_}), 300, 1e-8);
  EXPECT_NEAR(accountLatestBalance("新丙行").toDouble(), before, 1e-8);

  // The receipt's check reaches the renamed account.
  ASSERT_EQ(checkMoneyDocument(moneySide(MoneyKind::Receipt), receipt.number).status, Status::Posted);
  // 330 + 7 = 337. Had the receipt kept the old name, its 7 would have missed this account.
  EXPECT_NEAR(accountLatestBalance("新丙行").toDouble(), before + 7, 1e-8);

  // The question asked by name and the deletion by id must give the same refusal.
  EXPECT_EQ(cashAccountDeleteRefusal("新丙行"), "该账户已发生过业务，不能删除！");
  EXPECT_EQ(deleteCashAccount(id_), "该账户已发生过业务，不能删除！");
  EXPECT_EQ(cashAccountDeleteRefusal("现金"), "“现金”不能删除！");
  const QStringList v = booksViolations();
  EXPECT_TRUE(v.isEmpty()) << v.join("\n").toStdString();
}

// Account names (and types) are one whatever their case: "Bank" is refused beside "bank",
// on adding and on renaming; an account may change the case of its own name.
TEST_P(CashAccounts, DuplicatesCompareWithoutCase) {
  ASSERT_EQ(addCashAccount({.type = "Bank total", .name = "bank", .date = "2024-05-01"}), "");
  const qlonglong bank = books::scalar("select id from jxc_yhzh where yh_name='bank'").toLongLong();
  struct Case {
    CashAccountEntry e;
    const char* refusal;
  };
  // The second case needs trimming as well as case folding; the third has a free name and is
  // refused for its type.
  const Case adds[] = {
      {{.type = "Other", .name = "Bank"}, "账户名称或账户类型不能重复！"},
      {{.type = "Other", .name = " BANK "}, "账户名称或账户类型不能重复！"},
      {{.type = "BANK TOTAL", .name = "Cash box"}, "账户名称或账户类型不能重复！"},
  };
  for (const Case& c : adds) EXPECT_EQ(addCashAccount(c.e), c.refusal) << c.e.name.toStdString();
  // The one row left is "bank" itself, so none of the refused accounts was stored.
  EXPECT_EQ(count("select count(*) from jxc_yhzh where lower(yh_name) in ('bank','cash box')"), 1);
  EXPECT_EQ(modifyCashAccount(id_, {.type = "丙行合计", .name = "BANK"}), "账户名称或账户类型不能重复！");
  EXPECT_EQ(text("select yh_name from jxc_yhzh where id=?", {id_}), "丙行");
  // The duplicate test has to leave out the account's own row, or this change of case would be
  // refused.
  ASSERT_EQ(modifyCashAccount(bank, {.type = "Bank total", .name = "Bank"}), "");
  // The row is looked up without regard to case, then its spelling is compared exactly, which
  // shows that the journal took the new form.
  EXPECT_EQ(text("select xj_kmmc from jxc_xjyh where xj_dlx='期初金额' and lower(xj_kmmc)='bank'"), "Bank");
}

// Without business the modify dialog changes the opening amount too; the account can be
// deleted with its opening row.
TEST_P(CashAccounts, ModifyAndDeleteWithoutBusiness) {
  // 丙行 has just its opening row here, so the amount is accepted and that row's balance goes from
  // 300 to 450.
  ASSERT_EQ(modifyCashAccount(id_, {.type = "丙行合计", .name = "丙行", .note = "", .amount = 450}), "");
  EXPECT_NEAR(num("select xj_ljje from jxc_xjyh where xj_kmmc='丙行'"), 450, 1e-8);
  EXPECT_EQ(modifyCashAccount(id_, {.type = "其他合计", .name = "现金"}), "账户名称或账户类型不能重复！");
  EXPECT_EQ(deleteCashAccount(id_), "");
  EXPECT_EQ(count("select count(*) from jxc_xjyh where xj_kmmc='丙行'"), 0);
  EXPECT_EQ(count("select count(*) from jxc_yhzh where id=?", {id_}), 0);
}

// Changing the opening amount after business shifts every later balance by the
// difference.
TEST_P(CashAccounts, OpeningAmountShiftsBalances) {
  const QString a = postedEntry(CashEntryKind::Receipt, "丙行", 50, "2024-05-02");
  const QString b = postedEntry(CashEntryKind::Payment, "丙行", 20, "2024-05-03");
  // The balances were 350 and 330. Lowering the opening amount from 300 to 100 takes 200 off both,
  // giving 150 and 130.
  ASSERT_EQ(setCashOpeningAmount(id_, 100), "");
  EXPECT_NEAR(num("select xj_ljje from jxc_xjyh where gl_djh=?", {a}), 150, 1e-8);
  EXPECT_NEAR(num("select xj_ljje from jxc_xjyh where gl_djh=?", {b}), 130, 1e-8);
  EXPECT_NEAR(num("select yh_zje from jxc_yhzh where id=?", {id_}), 100, 1e-8);
}

// An account without an opening row gets one when its opening amount is set.
TEST_P(CashAccounts, MissingOpeningRowIsMade) {
  // The account is inserted by SQL because addCashAccount would write the opening row whose
  // absence is tested.
  books::exec("insert into jxc_yhzh (yh_sn,yh_type,yh_name,yh_zje,yh_note) values ('100099','戊行合计','戊行',0,'')");
  const qlonglong id = books::scalar("select id from jxc_yhzh where yh_name='戊行'").toLongLong();
  const QString later = postedEntry(CashEntryKind::Receipt, "戊行", 10, "2024-05-06");
  ASSERT_EQ(setCashOpeningAmount(id, 5), "");
  EXPECT_EQ(count("select count(*) from jxc_xjyh where xj_kmmc='戊行' and xj_dlx='期初金额'"), 1);
  // The clock stands on 20 May, so this date comes from the entry and not from today. Without a
  // time it sorts before the entry of the same day, whose balance becomes 5 + 10 = 15.
  EXPECT_EQ(text("select xj_rq from jxc_xjyh where xj_kmmc='戊行' and xj_dlx='期初金额'"), "2024-05-06");
  EXPECT_NEAR(num("select xj_ljje from jxc_xjyh where gl_djh=?", {later}), 15, 1e-8);
  // A later modification must find the row made above and not add a second one.
  ASSERT_EQ(modifyCashAccount(id, {.type = "戊行合计", .name = "戊行", .note = "x"}), "");
  EXPECT_EQ(count("select count(*) from jxc_xjyh where xj_kmmc='戊行' and xj_dlx='期初金额'"), 1);
}

VERINTO_ENGINES(CashAccounts);

}  // namespace
