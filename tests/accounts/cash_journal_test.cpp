// The cash and bank journal: cash entries, transfers, check, cancel, delete, the running
// balance and the lists.
#include "accounts/cashjournal.h"

#include <gtest/gtest.h>

#include "accounts/cashaccounts.h"
#include "core/balances.h"
#include "core/bookslinks.h"
#include "core/bookssql.h"
#include "db/database.h"
#include "support/books.h"
#include "support/plans.h"

using namespace testing_support;
using namespace accounts;
using Status = docs::ActionResult::Status;

namespace {

// Runs the cash journal through its life: an entry or transfer is saved unchecked, counts in the
// balances once checked, leaves them again when cancelled, and can then be deleted. SetUp opens 甲行
// with 1000 and 乙行 with 0 on 1 May 2024, and the expected balances build on these figures. The
// tests save with enter, check or cancel by number, then read the balance stored on a row with
// balanceOf or the account's latest one with balance. Further tests cover the lists, the printed
// voucher, recalculation and the query plans.
class CashJournal : public BooksTest {
 protected:
  void SetUp() override {
    BooksTest::SetUp();
    if (IsSkipped()) return;
    // The clock is set before the accounts and entries are made, since an entry takes its time of
    // day from it.
    at("2024-05-20", 9, 30);
    setSetting(QStringLiteral("cs_shdj"), 0);
    ASSERT_EQ(addCashAccount({.type = "甲行合计", .name = "甲行", .amount = 1000, .date = "2024-05-01"}), "");
    ASSERT_EQ(addCashAccount({.type = "乙行合计", .name = "乙行", .amount = 0, .date = "2024-05-01"}), "");
  }
  // Runs after a skipped SetUp too, so the clock is released whatever happened before.
  void TearDown() override {
    platform::clock::release();
    BooksTest::TearDown();
  }
  // Fixes the clock at a day in ISO form and a time. An entry's day comes from its own date field
  // and its hour and minute from this clock, so a test moves the clock to choose the time part of
  // xj_rq.
  static void at(const char* day, int hour, int minute) {
    platform::clock::fix(QDateTime(QDate::fromString(QString::fromLatin1(day), Qt::ISODate), QTime(hour, minute)));
  }
  // Saves an unchecked entry and returns its number; no balance moves until the caller checks that
  // number. The amount is given as the user types it, and for a payment the stored xj_je has the
  // opposite sign.
  static QString enter(CashEntryKind kind, const QString& account, double amount, const QString& date,
                       const QString& note = "测试") {
    const CashSaveResult r = saveCashEntry(cashEntrySide(kind), CashEntry{.account = account,
                                                                          .amount = amount,
                                                                          .handler = "张三",
                                                                          .note = note,
                                                                          .date = date});
    EXPECT_TRUE(r.saved()) << r.refusal.toStdString();
    return r.number;
  }
  // Reads the balance stored on the row with this number. It suits receipts and payments, which
  // have one row per number; a transfer has two rows under its number, so the tests read those
  // accounts through balance.
  static double balanceOf(const QString& number) {
    return num("select xj_ljje from jxc_xjyh where gl_djh=?", {number});
  }
  static double balance(const QString& account) { return accountLatestBalance(account).toDouble(); }
  void expectCashHolds() {
    const QStringList v = booksViolations();
    EXPECT_TRUE(v.isEmpty()) << v.join("\n").toStdString();
  }
};

// The opening row (date alone) goes before the timed rows of its day; a back-dated check
// rewrites the later balances; checking twice changes nothing.
TEST_P(CashJournal, RunningBalance) {
  // At 08:30 on the opening day the entry is stamped "2024-05-01 08:30", which sorts after the
  // opening row's bare "2024-05-01", so its balance builds on the 1000.
  at("2024-05-01", 8, 30);
  const QString sameDay = enter(CashEntryKind::Receipt, "甲行", 200, "2024-05-01");
  EXPECT_EQ(text("select xj_rq from jxc_xjyh where gl_djh=?", {sameDay}), "2024-05-01 08:30");
  EXPECT_TRUE(sameDay.startsWith("XJ240501"));
  at("2024-05-20", 9, 30);
  EXPECT_EQ(checkCashNumber(sameDay).status, Status::Posted);
  EXPECT_NEAR(balanceOf(sameDay), 1200, 1e-8);

  const QString later = enter(CashEntryKind::Payment, "甲行", 50, "2024-05-10");
  EXPECT_NEAR(num("select xj_je from jxc_xjyh where gl_djh=?", {later}), -50, 1e-8);
  EXPECT_EQ(text("select xj_dlx from jxc_xjyh where gl_djh=?", {later}), "现金银行付款");
  EXPECT_EQ(checkCashNumber(later).status, Status::Posted);
  // 1200 - 50 = 1150.
  EXPECT_NEAR(balanceOf(later), 1150, 1e-8);

  // Dated between the two checked rows: it builds on 1200 and gets 1100, and the row of 10 May has
  // to drop from 1150 to 1050.
  const QString back = enter(CashEntryKind::Payment, "甲行", 100, "2024-05-05");
  EXPECT_EQ(checkCashNumber(back).status, Status::Posted);
  EXPECT_NEAR(balanceOf(back), 1100, 1e-8);
  EXPECT_NEAR(balanceOf(later), 1050, 1e-8);
  EXPECT_NEAR(balance("甲行"), 1050, 1e-8);

  // A payment of -50 is money in.
  const QString negative = enter(CashEntryKind::Payment, "甲行", -50, "2024-05-11");
  // The sign is turned for a payment whatever the amount, so -50 is stored as +50. This entry
  // stays unchecked, which is why the balance below is still 1050.
  EXPECT_NEAR(num("select xj_je from jxc_xjyh where gl_djh=?", {negative}), 50, 1e-8);
  EXPECT_NE(negative, later);

  EXPECT_EQ(checkCashNumber(back).status, Status::AlreadyChecked);
  // A number without rows is reported apart from one that is already checked.
  EXPECT_EQ(checkCashNumber("XC24050199999").status, Status::NoLines);
  EXPECT_NEAR(balance("甲行"), 1050, 1e-8);
  expectCashHolds();
}

// Modifying keeps the number, stamps the time of the change and refuses checked rows and
// rows of another side.
TEST_P(CashJournal, ModifyEntry) {
  const QString number = enter(CashEntryKind::Payment, "甲行", 10, "2024-03-01");
  const qlonglong id = books::scalar("select id from jxc_xjyh where gl_djh=?", {number}).toLongLong();
  // The clock moves from 09:30 to 14:05 so that the new time stamp can be told from the first one.
  at("2024-05-20", 14, 5);
  // A rowId makes the save a modification of that row. Account, amount, handler, note and date all
  // differ from what was entered, and the note is padded to show that it is trimmed.
  CashEntry change{.rowId = id, .account = "乙行", .amount = 30, .handler = "李四", .note = " 改 ", .date = "2024-03-05"};
  EXPECT_EQ(saveCashEntry(cashEntrySide(CashEntryKind::Payment), change).number, number);
  EXPECT_EQ(text("select xj_rq from jxc_xjyh where id=?", {id}), "2024-03-05 14:05");
  EXPECT_EQ(text("select xj_kmmc from jxc_xjyh where id=?", {id}), "乙行");
  EXPECT_EQ(text("select xj_note from jxc_xjyh where id=?", {id}), "改");
  EXPECT_NEAR(num("select xj_je from jxc_xjyh where id=?", {id}), -30, 1e-8);
  // The number was made from the entry's first date, 1 March, although the clock stood in May.
  // Moving the entry to 5 March leaves it alone, so the date in a number need not match its row.
  EXPECT_TRUE(number.startsWith("XC240301"));
  // The row is a payment, so saving it through the receipt side is refused, even though the row is
  // still unchecked.
  EXPECT_EQ(saveCashEntry(cashEntrySide(CashEntryKind::Receipt), change).refusal, "只能修改出款和入款信息！");
  ASSERT_EQ(checkCashNumber(number).status, Status::Posted);
  EXPECT_EQ(saveCashEntry(cashEntrySide(CashEntryKind::Payment), change).refusal, "该单据已审核，不能修改！");
}

// A refused entry must leave nothing behind. The opening rows from SetUp are checked, so a count
// of unchecked rows would show a stray one.
TEST_P(CashJournal, EntryRefusals) {
  struct Case {
    CashEntry entry;
    const char* refusal;
  };
  const Case cases[] = {
      {{.account = "甲行", .amount = 0, .handler = "张三", .date = "2024-05-01"}, "金额必须填写！"},
      {{.account = "甲行", .amount = 5, .handler = " ", .date = "2024-05-01"}, "请选择经办人！"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(saveCashEntry(cashEntrySide(CashEntryKind::Receipt), c.entry).refusal, c.refusal);
  EXPECT_EQ(count("select count(*) from jxc_xjyh where xj_chk='0'"), 0);
}

// A transfer: exactly the balance passes, one cent more and unchecked receipts do not; its
// check and cancel recompute both accounts.
TEST_P(CashJournal, Transfer) {
  // This receipt is dated before the transfers tried below, so its date is no reason to leave it
  // out; it does not count because it is unchecked.
  const QString pending = enter(CashEntryKind::Receipt, "乙行", 500, "2024-05-02");
  struct Case {
    CashTransfer t;
    const char* refusal;
  };
  // 甲行 holds 1000, so 1000.01 is the smallest excess in cents. 乙行 has a balance of 0 despite the
  // pending 500, so even 1 is too much.
  const Case cases[] = {
      {{.from = "甲行", .to = "甲行", .amount = 10, .handler = "张三", .date = "2024-05-03"}, "出款、入款不能为同一个账户！"},
      {{.from = "甲行", .to = "乙行", .amount = 0, .handler = "张三", .date = "2024-05-03"}, "金额必须大于0！"},
      {{.from = "甲行", .to = "乙行", .amount = -5, .handler = "张三", .date = "2024-05-03"}, "金额必须大于0！"},
      {{.from = "甲行", .to = "乙行", .amount = 10, .handler = "", .date = "2024-05-03"}, "请选择经办人！"},
      {{.from = "甲行", .to = "乙行", .amount = 1000.01, .handler = "张三", .date = "2024-05-03"},
       "转出的金额不能大于出款账户中的金额！"},
      // Only unchecked receipts: nothing to transfer.
      {{.from = "乙行", .to = "甲行", .amount = 1, .handler = "张三", .date = "2024-05-03"},
       "转出的金额不能大于出款账户中的金额！"},
  };
  for (const Case& c : cases) EXPECT_EQ(saveCashTransfer(c.t).refusal, c.refusal);
  EXPECT_EQ(count("select count(*) from jxc_xjyh where xj_dlx='现金银行转账'"), 0);
  // With the pending receipt gone, 乙行 has just its opening row and its balances after the transfer
  // are plain to follow.
  ASSERT_EQ(deleteCashNumber(pending), "");

  // Exactly the whole balance is allowed. The apostrophe in the note must reach the table as typed
  // and not end an SQL string.
  const CashSaveResult r = saveCashTransfer(
      {.from = "甲行", .to = "乙行", .amount = 1000, .handler = "张三", .note = "O'k", .date = "2024-05-03"});
  ASSERT_TRUE(r.saved()) << r.refusal.toStdString();
  EXPECT_TRUE(r.number.startsWith("XZ240503"));
  // A transfer is two rows under one number, one for each account, and both start unchecked.
  EXPECT_EQ(count("select count(*) from jxc_xjyh where gl_djh=? and xj_chk='0'", {r.number}), 2);
  EXPECT_NEAR(num("select xj_je from jxc_xjyh where gl_djh=? and xj_kmmc='甲行'", {r.number}), -1000, 1e-8);
  // The typed note is kept as it is on the incoming row, while the outgoing row's note differs
  // from it.
  EXPECT_NE(text("select xj_note from jxc_xjyh where gl_djh=? and xj_kmmc='甲行'", {r.number}), "O'k");
  EXPECT_EQ(text("select xj_note from jxc_xjyh where gl_djh=? and xj_kmmc='乙行'", {r.number}), "O'k");

  // One check by number posts both rows: 1000 - 1000 = 0 on one account, 0 + 1000 = 1000 on the
  // other.
  EXPECT_EQ(checkCashNumber(r.number).status, Status::Posted);
  EXPECT_NEAR(balance("甲行"), 0, 1e-8);
  EXPECT_NEAR(balance("乙行"), 1000, 1e-8);
  expectCashHolds();
  // A checked transfer has to be cancelled before it can be deleted; the cancel below puts both
  // rows back to unchecked and restores 1000 and 0.
  EXPECT_EQ(deleteCashNumber(r.number), "只能删除未审核的出款、入款和转账信息！");
  EXPECT_EQ(cancelCashNumber(r.number).status, Status::Cancelled);
  EXPECT_EQ(count("select count(*) from jxc_xjyh where gl_djh=? and xj_chk='0'", {r.number}), 2);
  EXPECT_NEAR(balance("甲行"), 1000, 1e-8);
  EXPECT_NEAR(balance("乙行"), 0, 1e-8);
  // After the first cancel no checked row is left under the number, so a second one finds nothing
  // to do.
  EXPECT_EQ(cancelCashNumber(r.number).status, Status::NoLines);
  EXPECT_EQ(deleteCashNumber(r.number), "");
  EXPECT_EQ(count("select count(*) from jxc_xjyh where gl_djh=?", {r.number}), 0);
  expectCashHolds();
}

// Cancel and delete touch only the journal's own unchecked or checked entries.
TEST_P(CashJournal, CancelAndDeleteRefusals) {
  for (const char* number : {"", "SK24050110001", "FY24050110001"})
    EXPECT_EQ(cancelCashNumber(QString::fromLatin1(number)).message, "只能取消审核出款、入款和转账信息！") << number;
  // No row has this number, so an empty refusal means that the number itself is acceptable, not
  // that there is something to cancel.
  EXPECT_EQ(cashCancelRefusal("XC24050110001"), "");

  // A row of another kind under an entry's number is neither deleted nor lets the entry go.
  const QString number = enter(CashEntryKind::Payment, "甲行", 10, "2024-05-02");
  // The added row is unchecked like the entry, so its kind, 费用付款, is the reason for the refusal.
  // Both rows must remain: a deletion of just the entry would leave half of the number behind.
  books::exec("insert into jxc_xjyh (gl_djh,xj_rq,xj_chk,xj_dlx,xj_je,xj_ljje,xj_kmmc) "
              "values (?,'2024-05-02','0','费用付款',-5,0,'甲行')",
              {number});
  EXPECT_EQ(deleteCashNumber(number), "只能删除未审核的出款、入款和转账信息！");
  EXPECT_EQ(count("select count(*) from jxc_xjyh where gl_djh=?", {number}), 2);
  books::exec("delete from jxc_xjyh where gl_djh=? and xj_dlx='费用付款'", {number});
  EXPECT_EQ(deleteCashNumber(number), "");
  // An empty number is refused outright, and the opening row of 甲行 is still there afterwards.
  EXPECT_EQ(deleteCashNumber(""), "只能删除未审核的出款、入款和转账信息！");
  EXPECT_EQ(count("select count(*) from jxc_xjyh where xj_dlx='期初金额' and xj_kmmc='甲行'"), 1);
}

// Lists: the end date includes the whole last day; the summary's sums follow the key, its
// balances do not; accounts without movements in the period are not listed.
TEST_P(CashJournal, Lists) {
  // The entries are stamped 09:30 on 31 May. Compared as text, "2024-05-31 09:30" lies after
  // "2024-05-31", so a plain comparison with the end date would lose the last day.
  const QString a = enter(CashEntryKind::Receipt, "甲行", 100, "2024-05-31", "房租");
  const QString b = enter(CashEntryKind::Payment, "甲行", 40, "2024-05-31", "水费");
  for (const QString& n : {a, b}) ASSERT_EQ(checkCashNumber(n).status, Status::Posted);
  // Left unchecked, this payment belongs in the pending list but gives 乙行 no line in the summary.
  const QString open = enter(CashEntryKind::Payment, "乙行", 1, "2024-05-31");

  auto rows = [](const Statement& s) { return books::select(s.sql, s.params); };
  CashListFilter f{.start = "2024-05-31", .end = "2024-05-31", .account = ""};
  EXPECT_EQ(rows(cashUncheckedList(f)).size(), 1);
  EXPECT_EQ(rows(cashCheckedDetail(f)).size(), 2);
  books::Rows summary = rows(cashCheckedSummary(f));
  ASSERT_EQ(summary.size(), 1);
  EXPECT_EQ(summary.str(0, "xj_kmmc"), "甲行");
  // The sum covers the period, 100 - 40 = 60, while the balance includes the opening amount: 1000
  // + 60 = 1060.
  EXPECT_NEAR(summary.num(0, "sfje"), 60, 1e-8);
  EXPECT_NEAR(summary.num(0, "ljje"), 1060, 1e-8);

  // The key matches the note of the payment alone, so the sum becomes -40. The balance stays 1060,
  // because a balance worked out from the matching rows would be no real balance of the account.
  f.key = "水费";
  EXPECT_EQ(rows(cashCheckedDetail(f)).size(), 1);
  summary = rows(cashCheckedSummary(f));
  ASSERT_EQ(summary.size(), 1);
  EXPECT_NEAR(summary.num(0, "sfje"), -40, 1e-8);
  EXPECT_NEAR(summary.num(0, "ljje"), 1060, 1e-8);

  f.key = "";
  f.account = "乙行";
  EXPECT_EQ(rows(cashUncheckedList(f)).size(), 1);
  EXPECT_EQ(rows(cashCheckedSummary(f)).size(), 0);
  // A percent sign is looked for as a character. Taken as an SQL wildcard it would match both
  // checked rows.
  f.key = "%";
  f.account = "";
  EXPECT_EQ(rows(cashCheckedDetail(f)).size(), 0);
  (void)open;
}

// The voucher of a row: receipts print as 收款单 with xj_je, every other kind as 付款单
// with -xj_je (a transfer's incoming row negative).
TEST_P(CashJournal, Voucher) {
  // The voucher is read from an entry that has not been checked; checking is no condition for
  // these values.
  const QString n = enter(CashEntryKind::Payment, "甲行", 12345.67, "2024-05-02");
  const qlonglong id = books::scalar("select id from jxc_xjyh where gl_djh=?", {n}).toLongLong();
  const auto v = cashVoucherValues(id);
  QMap<QString, QString> m;
  for (const auto& [k, value] : v) m.insert(k, value);
  EXPECT_TRUE(m.value("bTitle").endsWith("付款单"));
  EXPECT_EQ(m.value("gldjh"), n);
  EXPECT_EQ(m.value("fkfs"), "甲行");
  EXPECT_EQ(m.value("fymc"), "现金银行付款");
  EXPECT_EQ(m.value("uname"), "张三");
  // 12345.67 has its first digit in the box wan, and the box before it, shiwan, takes the value of
  // the setting cs_hbfh.
  EXPECT_EQ(m.value("wan"), "1");
  EXPECT_EQ(m.value("shiwan"), books::setting("cs_hbfh"));
  EXPECT_FALSE(m.value("sf").isEmpty());

  const CashSaveResult t = saveCashTransfer({.from = "甲行", .to = "乙行", .amount = 5, .handler = "张三", .date = "2024-05-02"});
  ASSERT_TRUE(t.saved());
  // Both rows share the number, so the account name is needed to pick the incoming one.
  const qlonglong incoming =
      books::scalar("select id from jxc_xjyh where gl_djh=? and xj_kmmc='乙行'", {t.number}).toLongLong();
  QMap<QString, QString> in;
  for (const auto& [k, value] : cashVoucherValues(incoming)) in.insert(k, value);
  EXPECT_TRUE(in.value("bTitle").endsWith("付款单"));
  // The incoming row has xj_je 5 and prints as a 付款单 with -5: the digit goes in yuan and the minus
  // sign in the box before it, shi.
  EXPECT_EQ(in.value("yuan"), "5");
  EXPECT_EQ(in.value("shi"), "-");
  // An id without a row gives an empty list, not a voucher with blank boxes.
  EXPECT_TRUE(cashVoucherValues(-1).isEmpty());
}

// Recalculation mends stored balances from the date on, for one account or for all (those
// without rows included, unchanged).
TEST_P(CashJournal, Recalculation) {
  const QString n = enter(CashEntryKind::Receipt, "甲行", 25, "2024-05-03");
  ASSERT_EQ(checkCashNumber(n).status, Status::Posted);
  // Spoils the stored balances of the opening row and the entry alike, leaving the amounts in
  // xj_je from which they can be rebuilt.
  books::exec("update jxc_xjyh set xj_ljje=7 where xj_kmmc='甲行'");
  // Naming the other account must leave this one as it is, so the wrong 7 is still there.
  recalcCashAccounts("乙行", "2000-01-01");
  EXPECT_NEAR(balanceOf(n), 7, 1e-8);
  recalcCashAccounts("", "2024-05-02");
  EXPECT_NEAR(balanceOf(n), 7 + 25, 1e-8);  // from the date on: the opening row's 7 stays
  // Starting before the opening row rebuilds that row as well, so the entry gets 1000 + 25 = 1025.
  recalcCashAccounts("", "2000-01-01");
  EXPECT_NEAR(balanceOf(n), 1025, 1e-8);
  EXPECT_NEAR(balance("乙行"), 0, 1e-8);
  expectCashHolds();
}

// The checks and cancels of a receipt, a payment and a transfer, back-dated below later
// rows, find their rows by index: none reads the journal or another growing table through.
TEST_P(CashJournal, CheckAndCancelReadNoGrowingTableThrough) {
  if (!dm().ADOConn.isSqlite()) GTEST_SKIP() << "the plans are read on SQLite";
  // A checked row dated after the others gives their checks and cancels a later balance to
  // rewrite, so those statements are recorded too.
  const QString later = enter(CashEntryKind::Receipt, "甲行", 30, "2024-05-10");
  ASSERT_EQ(checkCashNumber(later).status, Status::Posted);
  const CashSaveResult transfer =
      saveCashTransfer({.from = "甲行", .to = "乙行", .amount = 100, .handler = "张三", .date = "2024-05-03"});
  ASSERT_TRUE(transfer.saved()) << transfer.refusal.toStdString();
  const QStringList numbers{enter(CashEntryKind::Receipt, "甲行", 50, "2024-05-02"),
                            enter(CashEntryKind::Payment, "乙行", 20, "2024-05-04"), transfer.number};
  // Statements are gathered as a set of texts, so a query repeated for several numbers is judged
  // once. The checks all come before the cancels because a cancel needs checked rows.
  const std::set<std::string> statements = testing_support::statementsRunBy([&] {
    for (const QString& n : numbers) EXPECT_EQ(checkCashNumber(n).status, Status::Posted) << n.toStdString();
    for (const QString& n : numbers) EXPECT_EQ(cancelCashNumber(n).status, Status::Cancelled) << n.toStdString();
  });
  // Guards the next expectation: an empty recording would have no scans and would pass without
  // proving anything.
  EXPECT_GT(statements.size(), 5u);
  EXPECT_EQ(testing_support::scansOfGrowingTables(statements), "");
}

// One account's lists (its checked rows, its summary, its pending rows) find that account's
// rows by index: none reads the journal through.
TEST_P(CashJournal, OneAccountsListsReadNoGrowingTableThrough) {
  if (!dm().ADOConn.isSqlite()) GTEST_SKIP() << "the plans are read on SQLite";
  const CashListFilter f{.start = "2024-05-01", .end = "2024-05-31", .account = "甲行"};
  std::set<std::string> statements;
  // The SQL is taken straight from the list builders with an account set; their texts are judged
  // here, not the rows they return.
  for (const Statement& st : {cashCheckedDetail(f), cashCheckedSummary(f), cashUncheckedList(f)})
    statements.insert(st.sql.toStdString());
  EXPECT_EQ(testing_support::scansOfGrowingTables(statements), "");
}

VERINTO_ENGINES(CashJournal);

}  // namespace

// A voucher's amount in words names the figure its boxes print: 10.005 kept with money
// decimals 4 prints ￥10.01 and reads 壹拾元零壹分; 9.9999 prints 10.00 and reads 壹拾元整.
TEST_P(CashJournal, VoucherWordsNameThePrintedFigure) {
  // With four money decimals 10.005 is kept as entered, so the rounding to cents is left to the
  // voucher.
  setSetting("cs_xsws", 4);
  // Halves of a cent go up: 12.345 prints 12.35, and 9.9999 carries through to the tens box as
  // 10.00. If the words were made from the unrounded amount they could name another figure than
  // the boxes. A double cannot hold 10.005 exactly, so a change to the rounding shows here first.
  const struct {
    double amount;
    const char* shi;
    const char* yuan;
    const char* jiao;
    const char* fen;
    QString words;
  } cases[] = {{10.005, "1", "0", "0", "1", QStringLiteral("壹拾元零壹分")},
               {9.9999, "1", "0", "0", "0", QStringLiteral("壹拾元整")},
               {12.345, "1", "2", "3", "5", QStringLiteral("壹拾贰元叁角伍分")}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.amount);
    const QString n = enter(CashEntryKind::Payment, "甲行", c.amount, "2024-05-02");
    const qlonglong id = books::scalar("select id from jxc_xjyh where gl_djh=?", {n}).toLongLong();
    // A fresh map for each amount, so that a box missing from one voucher cannot be filled by the
    // value of the one before.
    QMap<QString, QString> m;
    for (const auto& [k, value] : cashVoucherValues(id)) m.insert(k, value);
    EXPECT_EQ(m.value("shi"), QString::fromLatin1(c.shi));
    EXPECT_EQ(m.value("yuan"), QString::fromLatin1(c.yuan));
    EXPECT_EQ(m.value("jiao"), QString::fromLatin1(c.jiao));
    EXPECT_EQ(m.value("fen"), QString::fromLatin1(c.fen));
    EXPECT_EQ(m.value("sf"), c.words);
  }
}
