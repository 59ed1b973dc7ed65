#pragma once
#include <QList>
#include <QPair>
#include <QString>

#include "accounts/moneydocs.h"
#include "core/docactions.h"
#include "db/database.h"

// Expenses (FY) and income (SR): single-row documents of jxc_yyfy, their check into the cash
// and bank journal, the cancel and delete of the register, the register's lists and the
// expense voucher; and the expense and income types jxc_fylx.  Nothing here asks; every
// write is one transaction that re-reads the row it acts on.
//
// Other postings write expense rows too (freight, packing, stocktakes, issues, losses...).
// The register checks any unchecked row it lists, but modifies, cancels and deletes only
// its own FY and SR rows: the others are taken back by cancelling their documents.
namespace accounts {

enum class ExpenseKind { Expense, Income };  // FY, SR

struct ExpenseSide {
  ExpenseKind kind;
  const char* prefix;        // "FY"
  int sign;                  // fy_je = sign * amount
  const char* flag;          // fy_flag: "1" expense, "2" income
  const char* category;      // fy_sc: "费用" / "收入"
  int typeDirection;         // fy_fx of the types offered: 0 / 1
  const char* missingType;   // "请选择费用类型！"
  const char* journalKind;   // xj_dlx of the check's journal row: "费用付款" / "收入收款"
  const char* titleTail;     // voucher title after the company's short name: "付款单"
  QString prefixText() const { return QString::fromLatin1(prefix); }
};
const ExpenseSide& expenseSide(ExpenseKind kind);
// The side of an FY or SR number; nullptr for any other.
const ExpenseSide* expenseSideOfNumber(const QString& number);

// The account text of a row posted into no account.
inline constexpr const char* kNoExpenseAccount = "不记入账户";
// The last item of the dialogs' department combo.
inline constexpr const char* kAddDepartmentItem = "添加新部门...";

// An expense or income as its dialog hands it over.
struct ExpenseEntry {
  qlonglong rowId = 0;     // 0 adds; otherwise the unchecked row to modify
  QString type = {};       // fy_lx
  double amount = 0;       // as typed; stored as sign * amount
  QString handler = {};    // u_sn
  QString department = {}; // de_sn
  QString account = {};    // an account name or "不记入账户"
  QString note = {};
  QString date = {};       // "yyyy-MM-dd"; the time of saving is appended
};

// Adds or modifies an expense or income row.  The number is drawn inside the transaction;
// a modified row keeps its number and must still be an unchecked row of the side.
MoneySaveResult saveExpense(const ExpenseSide& side, const ExpenseEntry& entry);
// The stored row as its dialog shows it for a change (amount as typed; rowId 0 when gone),
// with the handler's and department's names for the combos.
struct StoredExpense {
  ExpenseEntry entry;
  const ExpenseSide* side = nullptr;  // nullptr: not an FY/SR row
  bool checked = false;
};
StoredExpense storedExpense(qlonglong rowId);
// The id of the row of an FY/SR number (0 when gone).
qlonglong expenseRowId(const QString& number);

// Checks every still unchecked row of the number: fy_chk "1" and, unless posted into no
// account, one checked journal row per row, then the account recomputed from the row's
// date.  AlreadyChecked when nothing was left unchecked, NoLines when the number has no row.
docs::ActionResult checkExpenseNumber(const QString& number);
// Only the register's own rows (FY, SR) may be cancelled; "" when the number may be.
QString expenseCancelRefusal(const QString& number);
// Resets the checked FY/SR row of the number, removes its journal row (the check's kind
// only) and recomputes the account from the row's date.
docs::ActionResult cancelExpenseNumber(const QString& number);
// Deletes one unchecked FY/SR row by its id; returns the refusal, "" when deleted.
QString deleteExpenseRow(qlonglong rowId);

// The register's filter.
struct ExpenseListFilter {
  QString start;            // "yyyy-MM-dd"
  QString end;              // "yyyy-MM-dd"; the whole day counts
  QString type = {};        // "" for every type
  QString department = {};  // de_sn; "" for every department
  QString key = {};         // checked lists: number, account, note (and handler: detail only)
};
// Rows keep a handler or department that was deleted (empty names).
// Unchecked rows of every flag, in id order: the row's columns, u_name, de_name.
Statement expenseUncheckedList(const ExpenseListFilter& f);
// Checked expense and income rows, newest first.
Statement expenseCheckedDetail(const ExpenseListFilter& f);
// Per type and department: fy_lx, fy_note (the type's), fyje, de_name, fysc, in type order.
Statement expenseCheckedSummary(const ExpenseListFilter& f);

// The variables of the expense voucher of one row, unquoted; empty when the row is gone.
QList<QPair<QString, QString>> expenseVoucherValues(qlonglong rowId);

// ---- expense and income types (jxc_fylx) ----
// fy_lx, id, fy_note of one direction (0 expense, 1 income), in id order.
Statement expenseTypeList(int direction);
// One type as its dialog shows it (empty when gone).
struct StoredExpenseType {
  QString name, note;
};
StoredExpenseType storedExpenseType(qlonglong id);
// Adds (id 0) or modifies a type; a new name follows into the expense rows.  Refusal or "".
QString saveExpenseType(int direction, qlonglong id, const QString& name, const QString& note);
// The refusal of deleting the type: the built-in ones and a type with business; "" otherwise.
QString expenseTypeDeleteRefusal(const QString& name);
QString deleteExpenseType(qlonglong id);

}  // namespace accounts
