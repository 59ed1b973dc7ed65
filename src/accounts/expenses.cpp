/*
 * Keeps expense and income rows in jxc_yyfy and posts them to the cash journal jxc_xjyh. Saving
 * writes an unchecked row only; checking marks the rows of a number and inserts a checked journal
 * row for each one that has an account, and cancelling removes those journal rows and the marks.
 * Both recompute the account's running balance from the row's date once the journal has changed.
 * What separates expense from income (prefix, sign, flag, texts) comes from kExpenseSides. Amounts
 * are stored signed, expenses negative, and are turned back for dialog and voucher. Types live in
 * jxc_fylx and are named in the expense rows by their text, so renaming or deleting one has to
 * look at those rows.
 */
#include "accounts/expenses.h"

#include "accounts/cashaccounts.h"
#include "accounts/vouchercells.h"
#include "core/balances.h"
#include "core/bookslinks.h"
#include "core/bookssql.h"
#include "core/closedbooks.h"
#include "core/corehelpers.h"
#include "core/errors.h"
#include "core/formats.h"
#include "core/loginstate.h"
#include "core/numbering.h"
#include "core/oplog.h"
#include "core/rounding.h"
#include "db/database.h"
#include "platform/clock.h"

using namespace books;
using core_detail::numberText;
using Status = docs::ActionResult::Status;

namespace accounts {

namespace {

// clang-format off
const ExpenseSide kExpenseSides[] = {
    {ExpenseKind::Expense, "FY", -1, "1", "费用", 0, "请选择费用类型！", "费用付款", "付款单"},
    {ExpenseKind::Income,  "SR",  1, "2", "收入", 1, "请选择收入类型！", "收入收款", "收款单"},
};
// clang-format on

constexpr int kExpenseNoteLength = 50;
constexpr int kExpenseTypeNameLength = 32;
constexpr int kExpenseTypeNoteLength = 100;

QString fyU8(const char* s) { return QString::fromUtf8(s); }

docs::ActionResult fyOutcome(Status s, const QString& message = {}) {
  docs::ActionResult r;
  r.status = s;
  r.message = message;
  return r;
}

// "2024-03-05" saved at 14:07 becomes "2024-03-05 14:07". The journal row made by the check takes
// over this date, so it counts on the day of the expense and not on the day of the check.
QString fyStampedDate(const QString& date) {
  return date.left(10) + QLatin1Char(' ') + platform::clock::nowText().mid(11, 5);
}

// fy_rq holds a time after the day; the suffix keeps the entries of the last day inside the
// period.
QString fyPeriodEnd(const ExpenseListFilter& f) { return f.end + QStringLiteral(" 23:59:59"); }

// Outer joins: a row whose handler or department was deleted stays listed.
const QString kFyListHead = QStringLiteral(
    "select a.*,coalesce(b.u_name,'') as u_name,coalesce(c.de_name,'') as de_name from jxc_yyfy a"
    " left outer join jxc_user b on a.u_sn=b.u_sn left outer join jxc_dept c on a.de_sn=c.de_sn where ");

// Begins with " and", so the statement must already have a condition. The alias is "a." where the
// joined tables share column names such as de_sn, and empty for the summary's inner select, which
// reads a single table.
void appendFyFilter(QString& sql, QVariantList& params, const ExpenseListFilter& f, const QString& alias) {
  sql += QStringLiteral(" and ") + alias + QStringLiteral("fy_rq>=? and ") + alias + QStringLiteral("fy_rq<=?");
  params << f.start << fyPeriodEnd(f);
  if (!f.type.isEmpty()) {
    sql += QStringLiteral(" and ") + alias + QStringLiteral("fy_lx=?");
    params << f.type;
  }
  if (!f.department.isEmpty()) {
    sql += QStringLiteral(" and ") + alias + QStringLiteral("de_sn=?");
    params << f.department;
  }
}

// withHandler may be true only where jxc_user is joined as b; the inner select of the summary has
// no such join.
void appendFyKey(QString& sql, QVariantList& params, const ExpenseListFilter& f, const QString& alias,
                 bool withHandler) {
  // The key passes through the same sanitizeInput as a note does on saving, so both sides of the
  // comparison are cleaned alike.
  const QString key = sanitizeInput(f.key.trimmed());
  if (key.isEmpty()) return;
  const QString like = likeContaining(key);
  // The bracket opened here is closed at the end of the function; without it the alternatives
  // would escape the conditions on check mark and period.
  sql += QStringLiteral(" and (") + alias + QStringLiteral("gl_djh like ? escape '\\' or ") + alias +
         QStringLiteral("fy_kmmc like ? escape '\\' or ") + alias + QStringLiteral("fy_note like ? escape '\\'");
  params << like << like << like;
  if (withHandler) {
    sql += QStringLiteral(" or b.u_name like ? escape '\\'");
    params << like;
  }
  sql += QLatin1Char(')');
}

QStringList fyJournalKinds() { return {fyU8(kExpenseSides[0].journalKind), fyU8(kExpenseSides[1].journalKind)}; }

}  // namespace

// Indexed by the enum value, so the order of kExpenseSides must follow ExpenseKind.
const ExpenseSide& expenseSide(ExpenseKind kind) { return kExpenseSides[static_cast<int>(kind)]; }

// nullptr means that the number has neither prefix; cancelling and deleting refuse such rows on
// that basis.
const ExpenseSide* expenseSideOfNumber(const QString& number) {
  for (const ExpenseSide& s : kExpenseSides)
    if (docnumber::hasPrefix(number, s.prefixText())) return &s;
  return nullptr;
}

MoneySaveResult saveExpense(const ExpenseSide& side, const ExpenseEntry& e) {
  if (isZero(e.amount)) return {.refusal = QStringLiteral("金额必须填写！")};
  if (e.type.trimmed().isEmpty()) return {.refusal = fyU8(side.missingType)};
  if (e.handler.trimmed().isEmpty()) return {.refusal = QStringLiteral("请选择经办人！")};
  // The entry kAddDepartmentItem is not a department and counts as none chosen.
  if (e.department.trimmed().isEmpty() || e.department == fyU8(kAddDepartmentItem))
    return {.refusal = QStringLiteral("请选择部门！")};
  const QString date = fyStampedDate(e.date);
  const QString note = sanitizeInput(e.note.trimmed()).left(kExpenseNoteLength);
  // An expense of 200 is stored as -200 and an income of 200 as 200. A negative input is accepted
  // and flips: an expense typed as -200 is stored as 200.
  const double signedAmount = round8(side.sign * e.amount);
  return savedInOneTransaction([&]() -> QString {
    books::closing::refuseClosed(date, books::closing::Action::Save);
    if (e.rowId == 0) {
      const QString number =
          nextDocNumberForDate(QStringLiteral("jxc_yyfy"), QStringLiteral("gl_djh"), side.prefixText(), date);
      // Handler and department are stored as codes but the account as its name, which is why the
      // check has to look whether that name still exists.
      exec(QStringLiteral("insert into jxc_yyfy (gl_djh,fy_rq,fy_lx,u_sn,de_sn,fy_kmmc,fy_chk,fy_je,fy_note,a_name,"
                          "fy_sc,fy_flag) values (?,?,?,?,?,?,'0',?,?,?,?,?)"),
           {number, date, e.type, e.handler, e.department, e.account, signedAmount, note, operatorName(),
            fyU8(side.category), fyU8(side.flag)});
      return number;
    }
    const Rows r = select(QStringLiteral("select gl_djh,fy_chk,fy_flag from jxc_yyfy where id=?"), {e.rowId});
    if (r.empty()) throw CoreError(QStringLiteral("该单据已不存在，不能修改！"));
    // Flag and number prefix must both belong to this side, which keeps out rows generated by
    // other documents and rows of the opposite side, whose sign would come out wrong.
    if (r.str(0, 2) != fyU8(side.flag) || !docnumber::hasPrefix(r.str(0, 0), side.prefixText()))
      throw CoreError(QStringLiteral("只能修改费用和收入信息！"));
    if (r.str(0, 1) == QLatin1String("1")) throw CoreError(QStringLiteral("该单据已审核，不能修改！"));
    // An unchecked row has no journal row yet, so neither journal nor balance needs to follow. The
    // condition on fy_chk keeps the update off a checked row.
    exec(QStringLiteral("update jxc_yyfy set fy_rq=?,fy_lx=?,u_sn=?,de_sn=?,fy_kmmc=?,fy_je=?,fy_note=?"
                        " where id=? and fy_chk<>'1'"),
         {date, e.type, e.handler, e.department, e.account, signedAmount, note, e.rowId});
    return r.str(0, 0);
  });
}

StoredExpense storedExpense(qlonglong rowId) {
  const Rows r = select(QStringLiteral("select gl_djh,fy_lx,fy_je,u_sn,de_sn,fy_kmmc,fy_note,fy_rq,fy_chk"
                                       " from jxc_yyfy where id=?"),
                        {rowId});
  if (r.empty()) return {};
  StoredExpense s;
  s.side = expenseSideOfNumber(r.str(0, 0));
  // A row without a side keeps its stored sign; for an expense, -200 times -1 gives back the 200
  // that was typed.
  const int sign = s.side ? s.side->sign : 1;
  s.checked = r.str(0, 8) == QLatin1String("1");
  // Adding 0.0 turns a negative zero, as -1 * 0 yields, into plain zero, so that no "-0" can be
  // displayed.
  s.entry = ExpenseEntry{.rowId = rowId,
                         .type = r.str(0, 1),
                         .amount = roundTo(sign * r.num(0, 2), 8) + 0.0,
                         .handler = r.str(0, 3),
                         .department = r.str(0, 4),
                         .account = r.str(0, 5),
                         .note = r.str(0, 6),
                         .date = r.str(0, 7).left(10)};
  return s;
}

// A number may cover several rows; the lowest id stands for the first of them.
qlonglong expenseRowId(const QString& number) {
  return qlonglong(scalarNum(QStringLiteral("select min(id) from jxc_yyfy where gl_djh=?"), {number}));
}

docs::ActionResult checkExpenseNumber(const QString& number) {
  StatementScope scope;
  Transaction tx(conn());
  // Read inside the write transaction: a row checked meanwhile by another operator is not
  // posted again.
  const Rows rows = select(QStringLiteral("select a.id,a.fy_flag,a.fy_rq,a.fy_je,a.fy_kmmc,a.fy_note,"
                                          "coalesce(b.u_name,''),coalesce(c.de_name,'') from jxc_yyfy a"
                                          " left outer join jxc_user b on a.u_sn=b.u_sn"
                                          " left outer join jxc_dept c on a.de_sn=c.de_sn"
                                          " where a.gl_djh=? and a.fy_chk<>'1' order by a.id"),
                           {number});
  if (rows.empty())
    return fyOutcome(exists(QStringLiteral("select id from jxc_yyfy where gl_djh=?"), {number}) ? Status::AlreadyChecked
                                                                                                 : Status::NoLines);
  // Only the first row's date is tested against the closing date, and it decides for the whole
  // number.
  if (const QString closed = books::closing::closedRefusal(rows.str(0, 2), books::closing::Action::Check);
      !closed.isEmpty())
    return fyOutcome(Status::Refused, closed);
  // No journal row on an account that no longer exists (deleted or renamed meanwhile).
  for (int i = 0; i < rows.size(); ++i) {
    // All accounts are tested before the first write, so one missing account refuses the whole
    // number. kNoExpenseAccount passes without a lookup, and the flag selects the wording for
    // paying or receiving.
    const QString account = rows.str(i, 4);
    if (account == fyU8(kNoExpenseAccount) || cashAccountExists(account)) continue;
    return fyOutcome(Status::Refused, rows.str(i, 1) == QLatin1String("1")
                                          ? QStringLiteral("该付款账户已不存在，请重新选择付款账户！")
                                          : QStringLiteral("该收款账户已不存在，请重新选择收款账户！"));
  }
  for (int i = 0; i < rows.size(); ++i) {
    exec(QStringLiteral("update jxc_yyfy set fy_chk='1' where id=?"), {rows.integer(i, 0)});
    const QString account = rows.str(i, 4);
    // An expense without an account is checked like the others but leaves no trace in the journal
    // and moves no balance.
    if (account == fyU8(kNoExpenseAccount)) continue;
    const QString kind = rows.str(i, 1) == QLatin1String("1") ? fyU8(kExpenseSides[0].journalKind)
                                                              : fyU8(kExpenseSides[1].journalKind);
    // The row enters the journal already checked, with the amount's sign unchanged. The journal
    // holds names, so the handler's name goes to u_name and the department's name to ghs_name,
    // with ghs_sn left empty. The number is what cancelExpenseNumber finds the row by.
    exec(QStringLiteral("insert into jxc_xjyh (gl_djh,xj_rq,xj_chk,xj_dlx,u_name,xj_je,xj_ljje,xj_kmmc,ghs_sn,"
                        "ghs_name,ck_name,xj_note,a_name) values (?,?,'1',?,?,?,0,?,'',?,'',?,?)"),
         {number, rows.str(i, 2), kind, rows.str(i, 6), round8(rows.num(i, 3)), account, rows.str(i, 7),
          rows.str(i, 5), operatorName()});
    // Must follow the insert: the new row has balance 0 until the recalculation from its date has
    // included it.
    recalcAccountBalance(account, rows.str(i, 2));
  }
  tx.commit();
  return fyOutcome(Status::Posted);
}

QString expenseCancelRefusal(const QString& number) {
  return expenseSideOfNumber(number)
             ? QString()
             : QStringLiteral("该费用由其他单据生成，不能在这里取消审核，请取消原单据的审核！");
}

docs::ActionResult cancelExpenseNumber(const QString& number) {
  const QString refusal = expenseCancelRefusal(number);
  if (!refusal.isEmpty()) return fyOutcome(Status::Refused, refusal);
  const QStringList kinds = fyJournalKinds();
  StatementScope scope;
  Transaction tx(conn());
  // Rows that are unchecked or carry another flag are passed over; if none remains, the answer is
  // NoLines, the same as for an unknown number.
  const Rows rows = select(QStringLiteral("select id,fy_kmmc,fy_rq from jxc_yyfy where gl_djh=? and fy_chk='1'"
                                          " and (fy_flag='1' or fy_flag='2')"),
                           {number});
  if (rows.empty()) return fyOutcome(Status::NoLines);
  if (const QString closed = books::closing::closedRefusal(rows.str(0, 2), books::closing::Action::Cancel);
      !closed.isEmpty())
    return fyOutcome(Status::Refused, closed);
  // The journal rows go first, so that the recalculations in the loop no longer count them. The
  // two kinds limit the delete to what checkExpenseNumber inserted, sparing other journal rows of
  // the same number.
  exec(QStringLiteral("delete from jxc_xjyh where gl_djh=? and xj_dlx in (?,?)"), {number, kinds[0], kinds[1]});
  for (int i = 0; i < rows.size(); ++i) {
    exec(QStringLiteral("update jxc_yyfy set fy_chk='0' where id=?"), {rows.integer(i, 0)});
    const QString account = rows.str(i, 1);
    if (account != fyU8(kNoExpenseAccount)) recalcAccountBalance(account, rows.str(i, 2));
  }
  tx.commit();
  return fyOutcome(Status::Cancelled);
}

QString deleteExpenseRow(qlonglong rowId) {
  StatementScope scope;
  Transaction tx(conn());
  const Rows r = select(QStringLiteral("select gl_djh,fy_chk,fy_flag from jxc_yyfy where id=?"), {rowId});
  if (r.empty()) return QStringLiteral("该单据已不存在！");
  const ExpenseSide* side = expenseSideOfNumber(r.str(0, 0));
  // Deletes one row by id, but only if its prefix and flag name the same side; a foreign prefix
  // gives a null side and is refused before the flag is read.
  if (!side || r.str(0, 2) != fyU8(side->flag)) return QStringLiteral("只能删除费用和收入信息！");
  if (r.str(0, 1) == QLatin1String("1")) return QStringLiteral("该单据已审核，不能删除！");
  // No journal row has to be removed, since one exists only while the expense is checked.
  exec(QStringLiteral("delete from jxc_yyfy where id=? and fy_chk<>'1'"), {rowId});
  tx.commit();
  return {};
}

Statement expenseUncheckedList(const ExpenseListFilter& f) {
  // kFyListHead ends in "where", so the first condition is joined directly and the filter's " and"
  // follows it.
  Statement s{kFyListHead + QStringLiteral("a.fy_chk='0'"), {}};
  appendFyFilter(s.sql, s.params, f, QStringLiteral("a."));
  s.sql += QStringLiteral(" order by a.id");
  return s;
}

Statement expenseCheckedDetail(const ExpenseListFilter& f) {
  Statement s{kFyListHead + QStringLiteral("a.fy_chk='1' and (a.fy_flag='1' or a.fy_flag='2')"), {}};
  appendFyFilter(s.sql, s.params, f, QStringLiteral("a."));
  appendFyKey(s.sql, s.params, f, QStringLiteral("a."), true);
  s.sql += QStringLiteral(" order by a.id desc");
  return s;
}

Statement expenseCheckedSummary(const ExpenseListFilter& f) {
  // The inner select sums by type and department: -200 and -50 in one department and -30 in
  // another give two lines, -250 and -30. The inner join drops types without rows, and also rows
  // whose type name is missing from jxc_fylx.
  Statement s{QStringLiteral("select a.fy_lx,a.fy_note,b.fyje,coalesce(c.de_name,'') as de_name,a.fy_fx as fysc"
                             " from jxc_fylx a inner join (select fy_lx,de_sn,sum(fy_je) as fyje from jxc_yyfy"
                             " where fy_chk='1' and (fy_flag='1' or fy_flag='2')"),
              {}};
  // Both filters belong inside the subquery, before its group by, so that they limit what is
  // summed; the alias is empty there.
  appendFyFilter(s.sql, s.params, f, QString());
  appendFyKey(s.sql, s.params, f, QString(), false);
  s.sql += QStringLiteral(
      " group by fy_lx,de_sn) b on a.fy_lx=b.fy_lx left outer join jxc_dept c on b.de_sn=c.de_sn"
      " order by a.id,b.de_sn");
  return s;
}

QList<QPair<QString, QString>> expenseVoucherValues(qlonglong rowId) {
  const Rows r = select(QStringLiteral("select a.fy_sc,a.fy_je,a.a_name,coalesce(b.u_name,''),a.fy_lx,a.fy_kmmc,"
                                       "a.fy_note,a.fy_rq,a.gl_djh from jxc_yyfy a"
                                       " left outer join jxc_user b on a.u_sn=b.u_sn where a.id=?"),
                        {rowId});
  if (r.empty()) return {};
  // The category text in fy_sc, not the number, decides here between the income and the expense
  // voucher.
  const bool income = r.str(0, 0) == fyU8(kExpenseSides[1].category);
  // A stored expense of -200 is printed as 200. Adding 0.0 keeps a zero from being printed as
  // negative zero.
  const double amount = roundTo(income ? r.num(0, 1) : -r.num(0, 1), 8) + 0.0;
  QList<QPair<QString, QString>> v = {
      {QStringLiteral("bTitle"),
       QString(loginState().companyShortName + fyU8(kExpenseSides[income ? 1 : 0].titleTail))},
      {QStringLiteral("sf"), amountInWords(amount, kVoucherDecimals)},
      {QStringLiteral("aname"), r.str(0, 2)},
      {QStringLiteral("uname"), r.str(0, 3)},
      {QStringLiteral("fymc"), r.str(0, 4)},
      {QStringLiteral("fkfs"), r.str(0, 5)},
      {QStringLiteral("pnote"), r.str(0, 6)},
      {QStringLiteral("rq"), r.str(0, 7)},
      {QStringLiteral("gldjh"), r.str(0, 8)},
  };
  v += voucherAmountCells(amount, setting(QStringLiteral("cs_hbfh")));
  return v;
}

// ---- types ----

Statement expenseTypeList(int direction) {
  return Statement{QStringLiteral("select fy_lx,id,fy_note from jxc_fylx where fy_fx=? order by id"), {direction}};
}

StoredExpenseType storedExpenseType(qlonglong id) {
  const Rows r = select(QStringLiteral("select fy_lx,fy_note from jxc_fylx where id=?"), {id});
  if (r.empty()) return {};
  return {r.str(0, 0), r.str(0, 1)};
}

QString saveExpenseType(int direction, qlonglong id, const QString& name, const QString& note) {
  const QString cleaned = sanitizeName(name.trimmed());
  const QString refusal = nameRefusal(QStringLiteral("类型名称"), name, cleaned, kExpenseTypeNameLength);
  if (!refusal.isEmpty()) return refusal;
  const QString cleanNote = sanitizeName(note.trimmed()).left(kExpenseTypeNoteLength);
  return savedInOneTransaction([&]() -> QString {
           // The direction is not part of the test, so a name is unique across expense and income
           // types; expense rows hold nothing but the name to tell types apart. Excluding the own
           // id lets a type keep its name while only its note changes.
           if (exists(QStringLiteral("select id from jxc_fylx where fy_lx=? and id<>?"), {cleaned, id}))
             throw CoreError(QStringLiteral("类型已经存在，不能加入！"));
           if (id == 0) {
             exec(QStringLiteral("insert into jxc_fylx (fy_lx,fy_fx,fy_note) values (?,?,?)"),
                  {cleaned, direction, cleanNote});
             return cleaned;
           }
           const QString old = scalar(QStringLiteral("select fy_lx from jxc_fylx where id=?"), {id});
           // An empty name stands for a missing row, as saved names have passed nameRefusal.
           if (old.isEmpty()) throw CoreError(QStringLiteral("该类型已不存在！"));
           exec(QStringLiteral("update jxc_fylx set fy_lx=?,fy_note=? where id=?"), {cleaned, cleanNote, id});
           // Expense rows name their type: they follow, so checked rows stay in the summary.
           if (old != cleaned) exec(QStringLiteral("update jxc_yyfy set fy_lx=? where fy_lx=?"), {cleaned, old});
           return cleaned;
         })
      .refusal;
}

// The two built-in types are recognised by name. Use is tested without regard to the check mark,
// so an unchecked expense also blocks the delete.
QString expenseTypeDeleteRefusal(const QString& name) {
  if (name == fyU8(kExpenseSides[0].category) || name == fyU8(kExpenseSides[1].category))
    return QStringLiteral("系统内置类型，不能删除！");
  if (exists(QStringLiteral("select id from jxc_yyfy where fy_lx=?"), {name}))
    return QStringLiteral("该项目类型已发生业务，不能删除！");
  return {};
}

QString deleteExpenseType(qlonglong id) {
  return savedInOneTransaction([&]() -> QString {
           const QString name = scalar(QStringLiteral("select fy_lx from jxc_fylx where id=?"), {id});
           // A type that is already gone counts as deleted: the transaction ends without an error
           // and the refusal stays empty.
           if (name.isEmpty()) return {};
           // Repeated inside the transaction, since an expense of this type may have been saved
           // after the screen asked.
           const QString refusal = expenseTypeDeleteRefusal(name);
           if (!refusal.isEmpty()) throw CoreError(refusal);
           exec(QStringLiteral("delete from jxc_fylx where id=?"), {id});
           return name;
         })
      .refusal;
}

}  // namespace accounts
