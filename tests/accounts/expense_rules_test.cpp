// Expenses and income: save, check into the journal, cancel, delete, the register's lists
// and voucher; expense types and departments.
#include <gtest/gtest.h>

#include <QMap>

#include "accounts/cashaccounts.h"
#include "accounts/departments.h"
#include "accounts/expenses.h"
#include "core/balances.h"
#include "core/bookslinks.h"
#include "db/database.h"
#include "support/books.h"
#include "support/plans.h"

using namespace testing_support;
using namespace accounts;
using Status = docs::ActionResult::Status;

namespace {

// Fixture that runs the expense rules against a set of books where both the time and the opening
// money are known. The clock stands at 2024-05-20 09:30 and the account 甲行 holds 1000 from
// 2024-05-01, so stamps and balances can be compared with exact numbers. The tests act through
// saveExpense, checkExpenseNumber and cancelExpenseNumber, then read the results back with plain
// SQL: entries from jxc_yyfy, journal rows from jxc_xjyh.
class ExpenseRules : public BooksTest {
 protected:
  void SetUp() override {
    BooksTest::SetUp();
    // A skip raised in the base SetUp returns from that function alone, so this one has to stop by
    // itself before it touches the books.
    if (IsSkipped()) return;
    fyAt("2024-05-20", 9, 30);
    // The tests count on a saved row staying unchecked until they check it themselves; the first
    // test reads fy_chk as 0 right after a save.
    setSetting(QStringLiteral("cs_shdj"), 0);
    // The 1000 is the base of the balances expected below, such as 920 after an expense of 80. It
    // is dated before the entries, so it counts in their running balances. A failed ASSERT here
    // also keeps the test body from running.
    ASSERT_EQ(addCashAccount({.type = "甲行合计", .name = "甲行", .amount = 1000, .date = "2024-05-01"}), "");
  }
  void TearDown() override {
    // The fixed time is held outside the fixture object and would carry over into later tests.
    // TearDown also runs after a skipped SetUp, so the release can come without a preceding fix.
    platform::clock::release();
    BooksTest::TearDown();
  }
  // The day must be in ISO form, yyyy-MM-dd; other text parses to an invalid date.
  static void fyAt(const char* day, int hour, int minute) {
    platform::clock::fix(QDateTime(QDate::fromString(QString::fromLatin1(day), Qt::ISODate), QTime(hour, minute)));
  }
  // Builds an entry that saves as it stands, so a test changes just the field it is about. The
  // rowId is left at its default, which makes the save an insert; a test that wants a modification
  // sets it. The default type is an expense type, so income callers pass "收入" themselves.
  static ExpenseEntry fyEntry(double amount, const QString& date = "2024-05-10", const QString& account = "甲行",
                              const QString& type = "费用") {
    return ExpenseEntry{.type = type,
                        .amount = amount,
                        .handler = "100001",
                        .department = "100002",
                        .account = account,
                        .note = "测试",
                        .date = date};
  }
  // EXPECT is used because a function that returns a value cannot hold an ASSERT. After a refused
  // save the test therefore goes on with whatever number the result carries, and later failures
  // may just follow from this one.
  static QString fySave(ExpenseKind kind, const ExpenseEntry& e) {
    const MoneySaveResult r = saveExpense(expenseSide(kind), e);
    EXPECT_TRUE(r.saved()) << r.refusal.toStdString();
    return r.number;
  }
  // Presumes one row per number. Where a number has two rows, as in DeleteBySelectedRow, the test
  // picks the id itself.
  static qlonglong fyId(const QString& number) {
    return qlonglong(num("select id from jxc_yyfy where gl_djh=?", {number}));
  }
  // Wraps the list's own SQL as a subquery, so the count covers exactly the filters and parameters
  // that the list hands out. The wrapper adds no placeholders, which keeps the parameter order
  // valid.
  static int rowsOf(const Statement& s) { return count("select count(*) from (" + s.sql + ") q", s.params); }
  // The sum over no rows is null in SQL, and coalesce turns it into 0. The column name is pasted
  // into the text, not bound, so pass a literal.
  static double sumOf(const Statement& s, const char* column) {
    return num("select coalesce(sum(" + QString::fromLatin1(column) + "),0) from (" + s.sql + ") q", s.params);
  }
  // Both ends count as whole days: an entry of 2024-05-31 stamped 09:30 is inside, one of
  // 2024-06-01 is outside.
  static ExpenseListFilter may() { return ExpenseListFilter{.start = "2024-05-01", .end = "2024-05-31"}; }
  // Checks the books' general invariants after balances have moved. An empty list means they hold;
  // otherwise the violations are printed one per line.
  void expectFyBooksHold() {
    const QStringList v = booksViolations();
    EXPECT_TRUE(v.isEmpty()) << v.join("\n").toStdString();
  }
};

// Expense and income of 80: sign, flags, category, what the dialog shows again, the
// check's journal row and the voucher.
TEST_P(ExpenseRules, BothSidesSaveCheckAndVoucher) {
  struct Case {
    ExpenseKind kind;
    // The amount as the operator enters it, before the side's sign is applied.
    double typed;
    // The signed amount expected in both fy_je and the journal's xj_je; it is also what the
    // account balance moves by.
    double stored;
    const char* flag;
    const char* category;
    const char* journalKind;
    const char* title;
    double shown;  // the voucher's amount
    double balanceAfter;
  };
  // An expense is stored with its sign turned, an income as typed. The third case is a negative
  // expense: -80 becomes +80 and lifts the account from 1000 to 1080, yet flag, category, journal
  // kind and voucher title stay those of an expense. They follow the kind, not the sign.
  const Case cases[] = {
      {ExpenseKind::Expense, 80, -80, "1", "费用", "费用付款", "付款单", 80, 920},
      {ExpenseKind::Income, 80, 80, "2", "收入", "收入收款", "收款单", 80, 1080},
      {ExpenseKind::Expense, -80, 80, "1", "费用", "费用付款", "付款单", -80, 1080},
  };
  // The cases share one account. Each pass cancels and deletes its row at the end, so the next one
  // starts from 1000 again.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    SCOPED_TRACE(c.category);
    const QString n = fySave(c.kind, fyEntry(c.typed, "2024-05-10", "甲行", c.kind == ExpenseKind::Income ? "收入" : "费用"));
    // The date part of the number comes from the entry, 2024-05-10 giving 240510, and not from the
    // clock, which stands at 05-20.
    EXPECT_TRUE(n.startsWith(expenseSide(c.kind).prefixText() + "240510"));
    EXPECT_NEAR(num("select fy_je from jxc_yyfy where gl_djh=?", {n}), c.stored, 1e-8);
    EXPECT_EQ(text("select fy_flag from jxc_yyfy where gl_djh=?", {n}), c.flag);
    EXPECT_EQ(text("select fy_sc from jxc_yyfy where gl_djh=?", {n}), c.category);
    EXPECT_EQ(text("select fy_chk from jxc_yyfy where gl_djh=?", {n}), "0");
    // The stamp joins two sources: the day from the entry and the time of day from the clock.
    EXPECT_EQ(text("select fy_rq from jxc_yyfy where gl_djh=?", {n}), "2024-05-10 09:30");
    EXPECT_EQ(text("select a_name from jxc_yyfy where gl_djh=?", {n}), "测试员");
    // Reading back undoes the sign: a stored -80 of an expense shows as 80 again. The side is
    // compared by address, so expenseSide has to return the same object for a kind on every call.
    const StoredExpense stored = storedExpense(fyId(n));
    EXPECT_NEAR(stored.entry.amount, c.typed, 1e-8);
    EXPECT_EQ(stored.side, &expenseSide(c.kind));

    EXPECT_EQ(checkExpenseNumber(n).status, Status::Posted);
    EXPECT_EQ(text("select fy_chk from jxc_yyfy where gl_djh=?", {n}), "1");
    EXPECT_EQ(count("select count(*) from jxc_xjyh where gl_djh=?", {n}), 1);
    EXPECT_EQ(text("select xj_dlx from jxc_xjyh where gl_djh=?", {n}), c.journalKind);
    EXPECT_NEAR(num("select xj_je from jxc_xjyh where gl_djh=?", {n}), c.stored, 1e-8);
    // The journal's ghs_name column takes the department's name here; 100002 is 生产部 in the test
    // books.
    EXPECT_EQ(text("select ghs_name from jxc_xjyh where gl_djh=?", {n}), "生产部");
    EXPECT_EQ(text("select xj_chk from jxc_xjyh where gl_djh=?", {n}), "1");
    // The balance is 1000 plus the stored amount, for example 1000 - 80 = 920.
    EXPECT_NEAR(accountLatestBalance("甲行").toDouble(), c.balanceAfter, 1e-8);

    QMap<QString, QString> v;
    for (const auto& [k, val] : expenseVoucherValues(fyId(n))) v.insert(k, val);
    EXPECT_TRUE(v.value("bTitle").endsWith(c.title));
    EXPECT_EQ(v.value("gldjh"), n);
    EXPECT_EQ(v.value("fkfs"), "甲行");
    // The voucher has one box per digit. For 80.00 the boxes fen, jiao and yuan hold 0 and shi
    // holds 8. The box left of the first digit, here bai, holds the currency mark from cs_hbfh, or
    // "-" when the amount is negative.
    EXPECT_EQ(v.value("fen"), "0");
    EXPECT_EQ(v.value("jiao"), "0");
    EXPECT_EQ(v.value("yuan"), "0");
    EXPECT_EQ(v.value("shi"), c.shown > 0 ? "8" : "8");
    EXPECT_EQ(v.value("bai"), c.shown > 0 ? books::setting("cs_hbfh") : QString("-"));

    // The cancel must come before the delete, because a checked row is refused for deletion. It
    // takes the journal row away and brings the balance back to 1000.
    EXPECT_EQ(cancelExpenseNumber(n).status, Status::Cancelled);
    EXPECT_EQ(count("select count(*) from jxc_xjyh where gl_djh=?", {n}), 0);
    EXPECT_NEAR(accountLatestBalance("甲行").toDouble(), 1000, 1e-8);
    EXPECT_EQ(deleteExpenseRow(fyId(n)), "");
  }
  expectFyBooksHold();
}

// The dialog's refusals, in the order it tests them; nothing is written.
TEST_P(ExpenseRules, SaveRefusals) {
  struct Case {
    ExpenseKind kind;
    ExpenseEntry e;
    const char* refusal;
  };
  ExpenseEntry noType = fyEntry(5);
  noType.type.clear();
  ExpenseEntry noHandler = fyEntry(5);
  noHandler.handler.clear();
  // The "add a department" item of the combo box can reach the save as if it were a department; it
  // is refused like an empty one.
  ExpenseEntry addDept = fyEntry(5);
  addDept.department = kAddDepartmentItem;
  ExpenseEntry noDept = fyEntry(5);
  noDept.department.clear();
  // Each case breaks a single field of an otherwise valid entry, so the message can be traced to
  // that field. A missing type is worded by side, 费用 or 收入.
  const Case cases[] = {{ExpenseKind::Expense, fyEntry(0), "金额必须填写！"},
                        {ExpenseKind::Expense, noType, "请选择费用类型！"},
                        {ExpenseKind::Income, noType, "请选择收入类型！"},
                        {ExpenseKind::Expense, noHandler, "请选择经办人！"},
                        {ExpenseKind::Income, addDept, "请选择部门！"},
                        {ExpenseKind::Expense, noDept, "请选择部门！"}};
  // Taken once before the loop, so the comparison at the end covers the refused saves together.
  const QString before = booksSnapshot();
  for (const Case& c : cases) EXPECT_EQ(saveExpense(expenseSide(c.kind), c.e).refusal, c.refusal);
  EXPECT_EQ(booksSnapshot(), before);
}

// A modify keeps the number when the date moves, stamps the new time, sanitises the note;
// a checked row and another side's row are refused.
TEST_P(ExpenseRules, ModifyKeepsNumber) {
  const QString n = fySave(ExpenseKind::Expense, fyEntry(30));
  ExpenseEntry e = fyEntry(45, "2024-05-12");
  // The row id turns the save into a modification of that row.
  e.rowId = fyId(n);
  e.note = "它's＂全角";
  // Moves the clock so that the new stamp differs from the old one in both parts: 2024-05-10 09:30
  // becomes 2024-05-12 14:05.
  fyAt("2024-05-21", 14, 5);
  const MoneySaveResult r = saveExpense(expenseSide(ExpenseKind::Expense), e);
  ASSERT_TRUE(r.saved()) << r.refusal.toStdString();
  // The number still carries 240510 although the row is now dated 05-12; the journal and vouchers
  // refer to a row by this number.
  EXPECT_EQ(r.number, n);
  EXPECT_EQ(text("select fy_rq from jxc_yyfy where gl_djh=?", {n}), "2024-05-12 14:05");
  EXPECT_NEAR(num("select fy_je from jxc_yyfy where gl_djh=?", {n}), -45, 1e-8);
  // Two things are pinned down: the ASCII apostrophe is gone from the note and the ordinary text
  // survives. What takes the apostrophe's place is left open.
  EXPECT_FALSE(text("select fy_note from jxc_yyfy where gl_djh=?", {n}).contains('\''));
  EXPECT_TRUE(text("select fy_note from jxc_yyfy where gl_djh=?", {n}).contains("全角"));
  // Tried while the row is still unchecked, so the refusal can come just from the mismatch of
  // sides. The two refusals after the check then concern the checked state.
  EXPECT_EQ(saveExpense(expenseSide(ExpenseKind::Income), e).refusal, "只能修改费用和收入信息！");
  ASSERT_EQ(checkExpenseNumber(n).status, Status::Posted);
  EXPECT_EQ(saveExpense(expenseSide(ExpenseKind::Expense), e).refusal, "该单据已审核，不能修改！");
  EXPECT_EQ(deleteExpenseRow(fyId(n)), "该单据已审核，不能删除！");
}

// "不记入账户": checked without a journal row; its cancel removes nothing from the journal.
TEST_P(ExpenseRules, NoAccountPostsNothing) {
  const QString n = fySave(ExpenseKind::Expense, fyEntry(60, "2024-05-10", kNoExpenseAccount));
  // Counts the whole journal, not this number's rows, so a posting under a different number would
  // show as well.
  const int journal = count("select count(*) from jxc_xjyh");
  EXPECT_EQ(checkExpenseNumber(n).status, Status::Posted);
  EXPECT_EQ(text("select fy_chk from jxc_yyfy where gl_djh=?", {n}), "1");
  EXPECT_EQ(count("select count(*) from jxc_xjyh"), journal);
  // The cancel goes by the entry's check flag: it reports Cancelled and resets fy_chk to 0 even
  // though there was no journal row to remove.
  EXPECT_EQ(cancelExpenseNumber(n).status, Status::Cancelled);
  EXPECT_EQ(count("select count(*) from jxc_xjyh"), journal);
  EXPECT_EQ(text("select fy_chk from jxc_yyfy where gl_djh=?", {n}), "0");
}

// Cancelling recomputes the account from the row's date: later balances drop the amount.
TEST_P(ExpenseRules, CancelRecomputesFromRowDate) {
  const QString early = fySave(ExpenseKind::Expense, fyEntry(100, "2024-05-05"));
  const QString late = fySave(ExpenseKind::Income, fyEntry(10, "2024-05-15", "甲行", "收入"));
  ASSERT_EQ(checkExpenseNumber(early).status, Status::Posted);
  ASSERT_EQ(checkExpenseNumber(late).status, Status::Posted);
  // The running balance at the later row is 1000 - 100 + 10 = 910.
  EXPECT_NEAR(num("select xj_ljje from jxc_xjyh where gl_djh=?", {late}), 910, 1e-8);
  EXPECT_EQ(cancelExpenseNumber(early).status, Status::Cancelled);
  // With the row of 05-05 gone, the balance stored at 05-15 must be rewritten to 1000 + 10 = 1010.
  EXPECT_NEAR(num("select xj_ljje from jxc_xjyh where gl_djh=?", {late}), 1010, 1e-8);
  // A second cancel finds nothing checked under the number and says so with NoLines, leaving the
  // balances as they are.
  EXPECT_EQ(cancelExpenseNumber(early).status, Status::NoLines);
  expectFyBooksHold();
}

// A check by another operator meanwhile: the stale screen's check posts nothing more.
TEST_P(ExpenseRules, CheckTwiceFromTwoConnectionsPostsOnce) {
  const QString n = fySave(ExpenseKind::Expense, fyEntry(25));
  // A second session on the same database stands in for the other operator; it needs a connection
  // name of its own.
  Connection second(QStringLiteral("second_fy_operator"));
  second.open(target_);
  EXPECT_EQ(checkExpenseNumber(n).status, Status::Posted);
  // Read through the other connection, so the check has to be visible outside the session that
  // made it.
  EXPECT_EQ(second.scalar("select fy_chk from jxc_yyfy where gl_djh=?", {n}), "1");
  EXPECT_EQ(checkExpenseNumber(n).status, Status::AlreadyChecked);
  EXPECT_EQ(second.scalar("select count(*) from jxc_xjyh where gl_djh=?", {n}), "1");
  // Checked behind the screen's back without a journal row: still nothing posted.
  const QString other = fySave(ExpenseKind::Expense, fyEntry(5));
  // Sets the flag without posting. The check that follows must trust the stored flag, not the
  // absence of a journal row, or it would post an entry that is already marked as checked.
  second.exec("update jxc_yyfy set fy_chk='1' where gl_djh=?", {other});
  second.close();
  EXPECT_EQ(checkExpenseNumber(other).status, Status::AlreadyChecked);
  EXPECT_EQ(count("select count(*) from jxc_xjyh where gl_djh=?", {other}), 0);
  EXPECT_EQ(checkExpenseNumber("FY999999999").status, Status::NoLines);
}

// Rows written by other postings: listed and checkable, never cancelled or deleted here,
// and their number's other journal rows are left alone.
TEST_P(ExpenseRules, ForeignRowsAreLeftToTheirDocuments) {
  for (const char* number : {"PD240510001", "LY240510001", "CJ240510001"}) {
    SCOPED_TRACE(number);
    // Flag, type and category are those of an ordinary checked expense. What sets the row apart is
    // its number, which starts with neither FY nor SR.
    books::exec("insert into jxc_yyfy (gl_djh,fy_rq,fy_lx,fy_je,fy_flag,u_sn,de_sn,fy_kmmc,fy_chk,fy_note,a_name,fy_sc)"
                " values (?,'2024-05-10 08:00','费用',-7,'1','100001','100002','甲行','1','','x','费用')",
                {QString(number)});
    // A journal row of another kind under the same number. A cancel that deleted by number alone
    // would take it along.
    books::exec("insert into jxc_xjyh (gl_djh,xj_rq,xj_chk,xj_dlx,u_name,xj_je,xj_ljje,xj_kmmc,xj_note,a_name,"
                "ghs_sn,ghs_name,ck_name) values (?,'2024-05-10 08:00','1','采购付款','',-3,0,'甲行','','x','','','')",
                {QString(number)});
    const QString before = booksSnapshot();
    const docs::ActionResult r = cancelExpenseNumber(number);
    EXPECT_EQ(r.status, Status::Refused);
    EXPECT_FALSE(r.message.isEmpty());
    // The row is unchecked first, so the refusal cannot be the one for checked rows. The flag is
    // set back afterwards because the snapshot was taken with it at 1.
    books::exec("update jxc_yyfy set fy_chk='0' where gl_djh=?", {QString(number)});
    EXPECT_EQ(deleteExpenseRow(fyId(number)), "只能删除费用和收入信息！");
    books::exec("update jxc_yyfy set fy_chk='1' where gl_djh=?", {QString(number)});
    EXPECT_EQ(booksSnapshot(), before);
  }
  // One checked row was inserted for each of the three numbers, and none is left unchecked.
  EXPECT_EQ(rowsOf(expenseCheckedDetail(may())), 3);
  EXPECT_EQ(rowsOf(expenseUncheckedList(may())), 0);
}

// Delete takes the selected row by id, not every row of its number.
TEST_P(ExpenseRules, DeleteBySelectedRow) {
  const QString n = fySave(ExpenseKind::Expense, fyEntry(9));
  // Gives the saved number a second row that is already checked; a delete by number would remove
  // both.
  books::exec("insert into jxc_yyfy (gl_djh,fy_rq,fy_lx,fy_je,fy_flag,u_sn,de_sn,fy_kmmc,fy_chk,fy_note,a_name,fy_sc)"
              " values (?,'2024-05-10 08:00','费用',-1,'1','100001','100002','甲行','1','','x','费用')",
              {n});
  // The lower id belongs to the row saved first, which is unchecked and may be deleted.
  const qlonglong id = qlonglong(num("select min(id) from jxc_yyfy where gl_djh=?", {n}));
  EXPECT_EQ(deleteExpenseRow(id), "");
  EXPECT_EQ(count("select count(*) from jxc_yyfy where gl_djh=?", {n}), 1);
  EXPECT_EQ(deleteExpenseRow(id), "该单据已不存在！");
}

// Lists: filters, the key (the summary ignores the handler), rows whose handler or
// department is gone stay listed, the summary groups by type and department.
TEST_P(ExpenseRules, RegisterLists) {
  addStaff("100077", "李四");
  const QString a = fySave(ExpenseKind::Expense, fyEntry(10, "2024-05-03"));
  // Differs from the first entry in both type and handler, so the type filter and the handler key
  // each have one row to find.
  ExpenseEntry byLi = fyEntry(20, "2024-05-04", "甲行", "运费");
  byLi.handler = "100077";
  const QString b = fySave(ExpenseKind::Expense, byLi);
  const QString c = fySave(ExpenseKind::Income, fyEntry(5, "2024-05-31", "甲行", "收入"));
  const QString june = fySave(ExpenseKind::Expense, fyEntry(1, "2024-06-01"));
  // The three May entries are listed; the one of 06-01 is outside the range.
  EXPECT_EQ(rowsOf(expenseUncheckedList(may())), 3);
  ExpenseListFilter freight = may();
  freight.type = "运费";
  EXPECT_EQ(rowsOf(expenseUncheckedList(freight)), 1);
  for (const QString& n : {a, b, c}) ASSERT_EQ(checkExpenseNumber(n).status, Status::Posted);
  // The signed amounts add up: -10 - 20 + 5 = -25.
  EXPECT_NEAR(sumOf(expenseCheckedDetail(may()), "fy_je"), -25, 1e-8);
  // The department is the same throughout, so the three groups come from the three types 费用, 运费
  // and 收入.
  EXPECT_EQ(rowsOf(expenseCheckedSummary(may())), 3);
  ExpenseListFilter key = may();
  key.key = "李四";
  EXPECT_EQ(rowsOf(expenseCheckedDetail(key)), 1);
  EXPECT_EQ(rowsOf(expenseCheckedSummary(key)), 0);
  // The end of the number matches in the summary although the handler's name did not; the key
  // works on numbers there.
  key.key = b.right(6);
  EXPECT_EQ(rowsOf(expenseCheckedSummary(key)), 1);
  ExpenseListFilter dept = may();
  dept.department = "100003";
  EXPECT_EQ(rowsOf(expenseCheckedDetail(dept)), 0);
  // Handler and department deleted behind the register: the rows stay, with empty names.
  books::exec("delete from jxc_user where u_sn='100077'");
  // Removes the records that the lists look names up in. A lookup by inner join would drop the
  // entries, and the totals would no longer agree with the journal.
  books::exec("delete from jxc_dept where de_sn='100002'");
  EXPECT_EQ(rowsOf(expenseCheckedDetail(may())), 3);
  EXPECT_NEAR(sumOf(expenseCheckedSummary(may()), "fyje"), -25, 1e-8);
  // The missing name must be an empty string. A null would not satisfy de_name='' and the count
  // would fall to 0.
  EXPECT_EQ(count("select count(*) from (" + expenseCheckedDetail(may()).sql + ") q where de_name=''",
                  expenseCheckedDetail(may()).params),
            3);
  // A range of one day still finds the row stamped 09:30 on that day, so the end date is not taken
  // as midnight.
  EXPECT_EQ(rowsOf(expenseUncheckedList(ExpenseListFilter{.start = "2024-06-01", .end = "2024-06-01"})), 1);
  Q_UNUSED(june);
}

// Types: duplicates refused, direction kept, built-ins and used types kept, a rename
// follows into the rows so the summary keeps its total.
TEST_P(ExpenseRules, TypeRules) {
  // The first argument is the direction, 1 for income and 0 for expense; an id of 0 creates a new
  // type.
  EXPECT_EQ(saveExpenseType(1, 0, "利息收入", "银行利息"), "");
  EXPECT_EQ(count("select count(*) from jxc_fylx where fy_lx='利息收入' and fy_fx=1"), 1);
  // Four expense types are seeded. The income list holds the seeded 收入 and the type just added.
  EXPECT_EQ(rowsOf(expenseTypeList(0)), 4);
  EXPECT_EQ(rowsOf(expenseTypeList(1)), 2);
  EXPECT_EQ(saveExpenseType(0, 0, "运费", ""), "类型已经存在，不能加入！");
  EXPECT_EQ(saveExpenseType(0, 0, "  ", ""), "类型名称必须填写！");
  const qlonglong freightId = qlonglong(num("select id from jxc_fylx where fy_lx='运费'"));
  // Renaming onto another type's name is a duplicate too, but the next save keeps the type's own
  // name and passes, so the test for duplicates leaves out the row being saved.
  EXPECT_EQ(saveExpenseType(0, freightId, "包装费", ""), "类型已经存在，不能加入！");
  EXPECT_EQ(saveExpenseType(0, freightId, "运费", "改说明"), "");

  const QString n = fySave(ExpenseKind::Expense, fyEntry(70, "2024-05-10", "甲行", "运费"));
  ASSERT_EQ(checkExpenseNumber(n).status, Status::Posted);
  const double total = sumOf(expenseCheckedSummary(may()), "fyje");
  EXPECT_NEAR(total, -70, 1e-8);
  EXPECT_EQ(expenseTypeDeleteRefusal("运费"), "该项目类型已发生业务，不能删除！");
  // A type in use cannot be deleted but can be renamed. Entries hold the type by name, so the
  // rename has to rewrite them, checked ones included; otherwise they would be left with a name
  // that no type has.
  EXPECT_EQ(saveExpenseType(0, freightId, "物流费", ""), "");
  EXPECT_EQ(text("select fy_lx from jxc_yyfy where gl_djh=?", {n}), "物流费");
  EXPECT_NEAR(sumOf(expenseCheckedSummary(may()), "fyje"), total, 1e-8);

  EXPECT_EQ(deleteExpenseType(qlonglong(num("select id from jxc_fylx where fy_lx='费用'"))), "系统内置类型，不能删除！");
  EXPECT_EQ(deleteExpenseType(qlonglong(num("select id from jxc_fylx where fy_lx='收入'"))), "系统内置类型，不能删除！");
  // After the rename the use must be found under the new name, 物流费.
  EXPECT_EQ(deleteExpenseType(freightId), "该项目类型已发生业务，不能删除！");
  EXPECT_EQ(deleteExpenseType(qlonglong(num("select id from jxc_fylx where fy_lx='利息收入'"))), "");
  EXPECT_EQ(count("select count(*) from jxc_fylx where fy_lx='利息收入'"), 0);
}

// Departments: codes, shared names, the rename into the goods ledger, delete refusals.
TEST_P(ExpenseRules, DepartmentRules) {
  // Two departments may share a name; the six-character code tells them apart.
  const MoneySaveResult a = saveDepartment("", "车间");
  const MoneySaveResult b = saveDepartment("", "车间");
  ASSERT_TRUE(a.saved() && b.saved());
  EXPECT_NE(a.number, b.number);
  EXPECT_EQ(a.number.size(), 6);
  EXPECT_EQ(saveDepartment("", " ").refusal, "部门名称必须填写！");
  // The list's key matches names as well as codes: the name finds both departments, a code finds
  // one.
  EXPECT_EQ(rowsOf(departmentList("车间")), 2);
  EXPECT_EQ(rowsOf(departmentList(a.number)), 1);

  auto ledgerRow = [](const QString& code, const QString& name) {
    books::exec("insert into jxc_goodslist (gl_djh,ghs_sn,ghs_name) values ('LY240510001',?,?)", {code, name});
  };
  // Three ledger rows test the reach of a rename: the department's current name, an older name
  // under the same code, and the same name under another code. The first alone may change, so the
  // update has to match both code and former name.
  ledgerRow(a.number, "车间");
  ledgerRow(a.number, "旧称");
  ledgerRow(b.number, "车间");
  ASSERT_TRUE(saveDepartment(a.number, "一车间").saved());
  EXPECT_EQ(departmentName(a.number), "一车间");
  EXPECT_EQ(count("select count(*) from jxc_goodslist where ghs_sn=? and ghs_name='一车间'", {a.number}), 1);
  EXPECT_EQ(count("select count(*) from jxc_goodslist where ghs_sn=? and ghs_name='旧称'", {a.number}), 1);
  EXPECT_EQ(count("select count(*) from jxc_goodslist where ghs_sn=? and ghs_name='车间'", {b.number}), 1);

  struct Case {
    const char* table;
  };
  // The row is removed again before the next table is tried, so each refusal is due to that one
  // table.
  for (const char* table : {"jxc_scrkd", "jxc_bmlyd", "jxc_wfjgd", "jxc_plan", "jxc_scjgdwsh"}) {
    SCOPED_TRACE(table);
    books::exec("insert into " + QString::fromLatin1(table) + " (gl_djh,de_sn) values ('X1',?)", {b.number});
    EXPECT_EQ(deleteDepartment(b.number), "该部门已经在使用，不能删除！");
    books::exec("delete from " + QString::fromLatin1(table) + " where de_sn=?", {b.number});
  }
  // An unchecked expense is enough to keep its department from being deleted.
  fySave(ExpenseKind::Expense, ExpenseEntry{.type = "费用", .amount = 1, .handler = "100001",
                                            .department = b.number, .account = "甲行", .date = "2024-05-10"});
  EXPECT_EQ(deleteDepartment(b.number), "该部门已经在使用，不能删除！");
  EXPECT_EQ(deleteDepartment(kBuiltInDepartment), "该部门是系统内置部门，不能删除！");
  // Ledger rows with this code are still there, so the goods ledger does not count as use. Looking
  // up the deleted code then gives an empty name.
  EXPECT_EQ(deleteDepartment(a.number), "");
  EXPECT_EQ(departmentName(a.number), "");
}

// The checks and cancels of an expense and an income, back-dated below a later row, find
// their rows by index: none reads the journal or another growing table through.
TEST_P(ExpenseRules, CheckAndCancelReadNoGrowingTableThrough) {
  if (!dm().ADOConn.isSqlite()) GTEST_SKIP() << "the plans are read on SQLite";
  // Posted first and dated last, so the checks and cancels below are back-dated and have a later
  // balance to recompute.
  ASSERT_EQ(checkExpenseNumber(fySave(ExpenseKind::Income, fyEntry(10, "2024-05-15", "甲行", "收入"))).status,
            Status::Posted);
  // Saved before the recording starts, so the statements collected are those of checking and
  // cancelling.
  const QStringList numbers{fySave(ExpenseKind::Expense, fyEntry(100, "2024-05-05")),
                            fySave(ExpenseKind::Income, fyEntry(30, "2024-05-06", "甲行", "收入"))};
  const std::set<std::string> statements = testing_support::statementsRunBy([&] {
    for (const QString& n : numbers) EXPECT_EQ(checkExpenseNumber(n).status, Status::Posted) << n.toStdString();
    for (const QString& n : numbers) EXPECT_EQ(cancelExpenseNumber(n).status, Status::Cancelled) << n.toStdString();
  });
  // Guards the next check: with no statements recorded, the search for scans would pass without
  // having looked at anything.
  EXPECT_GT(statements.size(), 5u);
  EXPECT_EQ(testing_support::scansOfGrowingTables(statements), "");
}

// TEST_P bodies run only for an instantiated suite, so the tests above depend on this line.
VERINTO_ENGINES(ExpenseRules);

}  // namespace
