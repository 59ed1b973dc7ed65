/*
 * Writes payments, receipts and transfers as rows of jxc_xjyh, switches them between unchecked and
 * checked, and builds the lists and voucher values read back from them. A saved row starts with
 * mark '0' and running balance 0; checking sets the mark to '1', cancelling sets it back, and both
 * then have the touched accounts recomputed. Modifying and deleting accept unchecked rows only, so
 * a checked entry has to be cancelled first. Check, cancel and delete work on the number, not on a
 * single row, which keeps the two halves of a transfer in the same state. Amounts are stored
 * signed, money out negative.
 */
#include "accounts/cashjournal.h"

#include <QMap>
#include <functional>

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
using core_detail::toNumber;
using Status = docs::ActionResult::Status;

namespace accounts {

namespace {

// clang-format off
const CashEntrySide kCashSides[] = {
    {CashEntryKind::Payment, "XC", "现金银行付款", -1, "出款", "付款单", "(出款)"},
    {CashEntryKind::Receipt, "XJ", "现金银行收款", 1, "进款", "收款单", "(进款)"},
};
// clang-format on

constexpr int kCashNoteLength = 100;

// The texts of kCashSides are Chinese UTF-8 literals and are compared with kinds read from the
// table; decoded as Latin-1 they would match no row.
QString cashU8(const char* s) { return QString::fromUtf8(s); }

// The journal's own kinds: the only rows it cancels and deletes.
QStringList cashOwnKinds() {
  // cancelCashNumber binds these by index to exactly three placeholders, so a further kind here
  // needs a further placeholder there.
  return {cashU8(kCashSides[0].kindText), cashU8(kCashSides[1].kindText), cashU8(kCashTransferKind)};
}

// Judges by the prefix alone; cancelCashNumber and deleteCashNumber test the kind of the stored
// rows as well.
bool cashOwnNumber(const QString& number) {
  return docnumber::hasPrefix(number, "XC") || docnumber::hasPrefix(number, "XJ") ||
         docnumber::hasPrefix(number, "XZ");
}

// Keeps the day and replaces whatever follows it with the current hour and minute: "2024-03-05"
// saved at 14:07 becomes "2024-03-05 14:07". Modifying an entry therefore stamps it anew.
QString cashStampedDate(const QString& date) {
  return date.left(10) + QLatin1Char(' ') + platform::clock::nowText().mid(11, 5);
}

// The cut comes last, so the limit of 100 characters applies to the text as it is stored, after
// trimming and cleaning.
QString cashNote(const QString& note) { return sanitizeName(note.trimmed()).left(kCashNoteLength); }

docs::ActionResult cashOutcome(Status s, const QString& message = {}) {
  docs::ActionResult r;
  r.status = s;
  r.message = message;
  return r;
}

// Expects the amount already signed. xj_ljje starts at 0 because the balance is left to the
// recalculation that follows a check; u_name is the chosen handler, while a_name is the operator
// who is logged in.
void insertCashRow(const QString& number, const QString& date, const QString& kind, const QString& handler,
                   double amount, const QString& account, const QString& note) {
  exec(QStringLiteral("insert into jxc_xjyh (gl_djh,xj_rq,xj_chk,xj_dlx,u_name,xj_je,xj_ljje,xj_kmmc,xj_note,"
                      "a_name,ghs_sn,ghs_name,ck_name) values (?,?,'0',?,?,?,0,?,?,?,'','','')"),
       {number, date, kind, handler, round8(amount), account, note, operatorName()});
}

// Per account the earliest date among the rows, so that each account is walked once.
void recalcTouchedAccounts(const Rows& rows) {
  QMap<QString, QString> from;
  for (int i = 0; i < rows.size(); ++i) {
    const QString account = rows.str(i, QStringLiteral("xj_kmmc"));
    const QString date = rows.str(i, QStringLiteral("xj_rq"));
    // Dates are compared as text, which gives the right order because they are written year first
    // with fixed widths. Rows of one account at "2024-03-05 09:10" and "2024-03-02 16:40" lead to
    // one recalculation from the second.
    auto it = from.find(account);
    if (it == from.end() || date < *it) from.insert(account, date);
  }
  for (auto it = from.cbegin(); it != from.cend(); ++it) recalcAccountBalance(it.key(), it.value());
}

// Sets the check mark of the rows (id, xj_kmmc, xj_rq) and recomputes their accounts.
void markCashRows(const Rows& rows, const QString& mark) {
  // All marks are written before the first balance is recomputed, since the balances count checked
  // rows and have to see the new state of the whole number.
  for (int i = 0; i < rows.size(); ++i)
    exec(QStringLiteral("update jxc_xjyh set xj_chk=? where id=?"), {mark, rows.integer(i, 0)});
  recalcTouchedAccounts(rows);
}

// The filter conditions of the journal's lists after "xj_chk=? and xj_rq between".
void appendCashFilter(QString& sql, QVariantList& params, const CashListFilter& f, bool withKey) {
  // Each condition is appended together with its value, so the parameters stay in the order of the
  // question marks. The caller's statement must already have a where clause.
  if (!f.account.isEmpty()) {
    sql += QStringLiteral(" and xj_kmmc=?");
    params << f.account;
  }
  const QString key = f.key.trimmed();
  if (withKey && !key.isEmpty()) {
    // The brackets keep the alternatives together; without them a match on the note alone would
    // bypass the check mark, period and account conditions. One pattern is bound four times, once
    // for each column.
    sql += QStringLiteral(
        " and (gl_djh like ? escape '\\' or xj_dlx like ? escape '\\' or ghs_name like ? escape '\\'"
        " or xj_note like ? escape '\\')");
    const QString like = likeContaining(key);
    params << like << like << like << like;
  }
}

// xj_rq carries a time, and "2024-03-31 14:07" sorts after the bare "2024-03-31", so without this
// suffix the entries of the last day would drop out.
QString cashPeriodEnd(const CashListFilter& f) { return f.end + QStringLiteral(" 23:59:59"); }

Statement cashList(const CashListFilter& f, const char* checked, const QString& order) {
  Statement s{QStringLiteral("select * from jxc_xjyh where xj_chk=? and xj_rq>=? and xj_rq<=?"),
              {QString::fromLatin1(checked), f.start, cashPeriodEnd(f)}};
  appendCashFilter(s.sql, s.params, f, true);
  s.sql += order;
  return s;
}

QString cashCurrencySymbol() { return setting(QStringLiteral("cs_hbfh")); }

}  // namespace

// The enum value is the index, so the rows of kCashSides must stay in the order of CashEntryKind.
const CashEntrySide& cashEntrySide(CashEntryKind kind) { return kCashSides[static_cast<int>(kind)]; }

// Returns a pointer into the static table, which the caller must not free. A transfer number
// yields nullptr because XZ has no row there.
const CashEntrySide* cashEntrySideOfNumber(const QString& number) {
  for (const CashEntrySide& s : kCashSides)
    if (docnumber::hasPrefix(number, s.prefixText())) return &s;
  return nullptr;
}

CashEntry storedCashEntry(qlonglong rowId) {
  const Rows r = select(QStringLiteral("select xj_kmmc,u_name,xj_note,xj_je,xj_rq from jxc_xjyh where id=?"), {rowId});
  // The empty entry has rowId 0, which saveCashEntry reads as "add a new one"; a caller has to
  // test it before offering a change.
  if (r.empty()) return {};
  return CashEntry{.rowId = rowId,
                   .account = r.str(0, 0),
                   .amount = r.num(0, 3),
                   .handler = r.str(0, 1),
                   .note = r.str(0, 2),
                   .date = r.str(0, 4)};
}

Statement cashHandlers() {
  return Statement{QStringLiteral("select u_name,u_sn from jxc_user where u_jy=0 and u_name<>'' order by id"), {}};
}

CashSaveResult saveCashEntry(const CashEntrySide& side, const CashEntry& e) {
  // Only zero is refused. A payment typed as -50 is valid and is stored as -1 * -50 = 50, which
  // raises the account's balance once checked.
  if (isZero(e.amount)) return {.refusal = QStringLiteral("金额必须填写！")};
  if (e.handler.trimmed().isEmpty()) return {.refusal = QStringLiteral("请选择经办人！")};
  const QString date = cashStampedDate(e.date);
  const QString note = cashNote(e.note);
  const double signedAmount = side.sign * e.amount;
  return savedInOneTransaction([&]() -> QString {
    books::closing::refuseClosed(date, books::closing::Action::Save);
    if (e.rowId == 0) {
      const QString number =
          nextDocNumberForDate(QStringLiteral("jxc_xjyh"), QStringLiteral("gl_djh"), side.prefixText(), date);
      insertCashRow(number, date, cashU8(side.kindText), e.handler, signedAmount, e.account, note);
      return number;
    }
    // Read again inside the transaction, because the row may have been checked or deleted while
    // the dialog was open. The kind must equal that of the side, otherwise a receipt could be
    // overwritten with a payment's sign under its XJ number.
    Rows r = select(QStringLiteral("select gl_djh,xj_chk,xj_dlx from jxc_xjyh where id=?"), {e.rowId});
    if (r.empty()) throw CoreError(QStringLiteral("该单据已不存在，不能修改！"));
    if (r.str(0, 2) != cashU8(side.kindText)) throw CoreError(QStringLiteral("只能修改出款和入款信息！"));
    if (r.str(0, 1) != QLatin1String("0")) throw CoreError(QStringLiteral("该单据已审核，不能修改！"));
    // The condition on xj_chk repeats the test above in the write itself. No balance is
    // recomputed, as an unchecked row does not count in one yet.
    exec(QStringLiteral("update jxc_xjyh set xj_rq=?,u_name=?,xj_je=?,xj_kmmc=?,xj_note=? where id=? and xj_chk='0'"),
         {date, e.handler, round8(signedAmount), e.account, note, e.rowId});
    return r.str(0, 0);
  });
}

CashSaveResult saveCashTransfer(const CashTransfer& t) {
  if (t.from == t.to) return {.refusal = QStringLiteral("出款、入款不能为同一个账户！")};
  // isZero also refuses a positive amount so small that it counts as zero.
  if (t.amount <= 0 || isZero(t.amount)) return {.refusal = QStringLiteral("金额必须大于0！")};
  if (t.handler.trimmed().isEmpty()) return {.refusal = QStringLiteral("请选择经办人！")};
  // The test below rounds the difference to 8 places, so that floating-point residue does not
  // refuse a transfer of the whole balance: 0.1 + 0.2 against a balance of 0.3 leaves about
  // 0.00000000000000006, which rounds to 0 and passes.
  const QString overdrawn = QStringLiteral("转出的金额不能大于出款账户中的金额！");
  // Tested before the transaction for the dialog, and again inside it.
  auto overBalance = [&] { return roundTo(t.amount - toNumber(accountLatestBalance(t.from)), 8) > 0; };
  if (overBalance()) return {overdrawn};
  const QString date = cashStampedDate(t.date);
  return savedInOneTransaction([&]() -> QString {
    books::closing::refuseClosed(date, books::closing::Action::Save);
    if (overBalance()) throw CoreError(overdrawn);
    const QString number =
        nextDocNumberForDate(QStringLiteral("jxc_xjyh"), QStringLiteral("gl_djh"), QStringLiteral("XZ"), date);
    const QString kind = cashU8(kCashTransferKind);
    // Both rows share number, date and kind, and their amounts cancel out: 300 moved from one
    // account to another is stored as -300 and 300. checkCashNumber later finds both by the
    // number.
    insertCashRow(number, date, kind, t.handler, -t.amount, t.from, cashNote(t.note));
    insertCashRow(number, date, kind, t.handler, t.amount, t.to, t.note.left(kCashNoteLength));
    return number;
  });
}

docs::ActionResult checkCashNumber(const QString& number) {
  StatementScope scope;
  Transaction tx(conn());
  const Rows rows = select(QStringLiteral("select id,xj_kmmc,xj_rq from jxc_xjyh where gl_djh=? and xj_chk<>'1'"),
                           {number});
  // No unchecked row can mean two things, so a second query tells a number that is already checked
  // from one that has no rows.
  if (rows.empty())
    return cashOutcome(exists(QStringLiteral("select id from jxc_xjyh where gl_djh=?"), {number}) ? Status::AlreadyChecked
                                                                                                 : Status::NoLines);
  // The first row's date answers for the number, because both rows of a transfer are saved with
  // the same date.
  if (const QString closed = books::closing::closedRefusal(rows.str(0, 2), books::closing::Action::Check);
      !closed.isEmpty())
    return cashOutcome(Status::Refused, closed);
  markCashRows(rows, QStringLiteral("1"));
  tx.commit();
  return cashOutcome(Status::Posted);
}

// An empty result speaks for the prefix only; cancelCashNumber can still answer NoLines or the
// closing-date refusal.
QString cashCancelRefusal(const QString& number) {
  return cashOwnNumber(number) ? QString() : QStringLiteral("只能取消审核出款、入款和转账信息！");
}

docs::ActionResult cancelCashNumber(const QString& number) {
  const QString refusal = cashCancelRefusal(number);
  if (!refusal.isEmpty()) return cashOutcome(Status::Refused, refusal);
  const QStringList kinds = cashOwnKinds();
  StatementScope scope;
  Transaction tx(conn());
  // Filtering by kind as well as mark leaves other rows under the number alone. An unknown number
  // and one that is not checked both end in NoLines.
  const Rows rows = select(QStringLiteral("select id,xj_kmmc,xj_rq from jxc_xjyh where gl_djh=? and xj_chk='1'"
                                          " and xj_dlx in (?,?,?)"),
                           {number, kinds[0], kinds[1], kinds[2]});
  if (rows.empty()) return cashOutcome(Status::NoLines);
  if (const QString closed = books::closing::closedRefusal(rows.str(0, 2), books::closing::Action::Cancel);
      !closed.isEmpty())
    return cashOutcome(Status::Refused, closed);
  // The rows stay in the table as unchecked ones and can then be modified, deleted or checked
  // again.
  markCashRows(rows, QStringLiteral("0"));
  tx.commit();
  return cashOutcome(Status::Cancelled);
}

QString deleteCashNumber(const QString& number) {
  const QString refusal = QStringLiteral("只能删除未审核的出款、入款和转账信息！");
  if (!cashOwnNumber(number)) return refusal;
  const QStringList kinds = cashOwnKinds();
  StatementScope scope;
  Transaction tx(conn());
  const Rows rows = select(QStringLiteral("select xj_chk,xj_dlx from jxc_xjyh where gl_djh=?"), {number});
  if (rows.empty()) return QStringLiteral("该单据已不存在！");
  // All or nothing: a single checked row, or one of another kind, refuses the whole number, so
  // half a transfer cannot be deleted.
  for (int i = 0; i < rows.size(); ++i)
    if (rows.str(i, 0) != QLatin1String("0") || !kinds.contains(rows.str(i, 1))) return refusal;
  // No recalculation follows, because the loop above has shown that all these rows are unchecked.
  exec(QStringLiteral("delete from jxc_xjyh where gl_djh=?"), {number});
  tx.commit();
  return {};
}

void recalcCashAccounts(const QString& account, const QString& fromDate) {
  // Names are taken from the account list, so a name that is not in jxc_yhzh selects nothing and
  // no balance is touched.
  const Rows accounts =
      account.isEmpty() ? select(QStringLiteral("select yh_name from jxc_yhzh order by id"))
                        : select(QStringLiteral("select yh_name from jxc_yhzh where yh_name=? order by id"), {account});
  StatementScope scope;
  Transaction tx(conn());
  for (int i = 0; i < accounts.size(); ++i) recalcAccountBalance(accounts.str(i, 0), fromDate);
  tx.commit();
}

Statement cashUncheckedList(const CashListFilter& f) { return cashList(f, "0", QStringLiteral(" order by id desc")); }

// Within an account the rows come by date and then id, the same order by which cashCheckedSummary
// picks the latest row.
Statement cashCheckedDetail(const CashListFilter& f) {
  return cashList(f, "1", QStringLiteral(" order by xj_kmmc,xj_rq,id"));
}

Statement cashCheckedSummary(const CashListFilter& f) {
  // Joins two subqueries: m sums the movements of the period, n fetches the balance. With a
  // balance of 500 before the period and movements of 100 and -30 in it, an account shows sfje 70
  // and ljje 570. As m leads the join, an account without matching movements is not listed.
  Statement s{QStringLiteral("select m.xj_kmmc,m.sfje,n.ljje from (select xj_kmmc,sum(xj_je) as sfje from jxc_xjyh"
                             " where xj_chk='1' and xj_rq>=? and xj_rq<=?"),
              {f.start, cashPeriodEnd(f)}};
  appendCashFilter(s.sql, s.params, f, true);
  // The balance: the latest checked row of the account up to the end date (latest date,
  // then the highest id of that date), whatever the key.
  s.sql += QStringLiteral(
      " group by xj_kmmc) m left outer join (select x.xj_kmmc,x.xj_ljje as ljje from jxc_xjyh x where x.id in"
      " (select max(a.id) from jxc_xjyh a,(select xj_kmmc,max(xj_rq) as kdrq from jxc_xjyh"
      " where xj_chk='1' and xj_rq<=?");
  // The values must follow the text of the statement: start, end, account, four times the key,
  // then end and account again for the balance part.
  s.params << cashPeriodEnd(f);
  appendCashFilter(s.sql, s.params, f, false);
  s.sql += QStringLiteral(
      " group by xj_kmmc) y where a.xj_chk='1' and a.xj_kmmc=y.xj_kmmc and a.xj_rq=y.kdrq group by a.xj_kmmc))"
      " n on m.xj_kmmc=n.xj_kmmc order by m.xj_kmmc");
  return s;
}

QList<QPair<QString, QString>> cashVoucherValues(qlonglong rowId) {
  const Rows r = select(QStringLiteral("select xj_dlx,xj_je,a_name,u_name,xj_kmmc,xj_note,xj_rq,gl_djh"
                                       " from jxc_xjyh where id=?"),
                        {rowId});
  if (r.empty()) return {};
  // The kind decides title and sign together: a payment stored as -120 is printed as 120 under the
  // payment title, a receipt keeps its sign.
  const bool receipt = r.str(0, 0) == cashU8(kCashSides[1].kindText);
  const double amount = receipt ? r.num(0, 1) : -r.num(0, 1);
  QList<QPair<QString, QString>> v = {
      {QStringLiteral("bTitle"), QString(loginState().companyShortName + cashU8(kCashSides[receipt ? 1 : 0].titleTail))},
      {QStringLiteral("sf"), amountInWords(amount, kVoucherDecimals)},
      {QStringLiteral("aname"), r.str(0, 2)},
      {QStringLiteral("uname"), r.str(0, 3)},
      {QStringLiteral("fymc"), r.str(0, 0)},
      {QStringLiteral("fkfs"), r.str(0, 4)},
      {QStringLiteral("pnote"), r.str(0, 5)},
      {QStringLiteral("rq"), r.str(0, 6)},
      {QStringLiteral("gldjh"), r.str(0, 7)},
  };
  v += voucherAmountCells(amount, cashCurrencySymbol());
  return v;
}

// Works from the dialog's values, so the typed amount needs no change of sign and gldjh stays
// empty, the number being drawn only on saving. Unlike cashVoucherValues, fymc is the account with
// the side's tail instead of the kind, and aname is the present operator instead of the stored
// one.
QList<QPair<QString, QString>> cashEntryVoucherValues(const CashEntrySide& side, const CashEntry& e,
                                                      const QString& handlerName) {
  QList<QPair<QString, QString>> v = {
      {QStringLiteral("bTitle"), QString(loginState().companyShortName + cashU8(side.titleTail))},
      {QStringLiteral("aname"), operatorName()},
      {QStringLiteral("uname"), handlerName},
      {QStringLiteral("fymc"), QString(e.account + cashU8(side.nameTail))},
      {QStringLiteral("fkfs"), e.account},
      {QStringLiteral("pnote"), e.note.trimmed()},
      {QStringLiteral("rq"), e.date.left(10)},
      {QStringLiteral("sf"), amountInWords(e.amount, kVoucherDecimals)},
      {QStringLiteral("gldjh"), QString()},
  };
  v += voucherAmountCells(e.amount, cashCurrencySymbol());
  return v;
}

}  // namespace accounts
