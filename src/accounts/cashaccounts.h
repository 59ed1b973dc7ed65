#pragma once
#include <QString>

#include "db/database.h"

// The cash and bank accounts jxc_yhzh and their opening rows in the journal (kind
// "期初金额", dated with the date alone, checked).  Accounts are joined to the journal and
// to expense rows by name.  Each routine is one transaction and returns its refusal, ""
// when done; questions (the delete, the opening amount of an account with business) are
// the screen's.
namespace accounts {

inline constexpr const char* kCashAccountBuiltIn = "现金";

struct CashAccountEntry {
  QString type = {};
  QString name = {};
  QString note = {};
  double amount = 0;    // opening amount
  QString date = {};    // "yyyy-MM-dd": the opening row's date (adding only)
};

// The account list of the screen (every column, in id order).
Statement cashAccountList();

// One account as its dialogs show it.
struct StoredCashAccount {
  bool found = false;
  QString type, name, note;
  double amount = 0;
  bool business = false;
};
StoredCashAccount storedCashAccount(qlonglong id);

// True when the account has a journal row other than its opening row.
bool cashAccountHasBusiness(const QString& name);
// True when an account of that name exists (names compare without regard to case); a
// blank name names none.
bool cashAccountExists(const QString& name);

// Adds the account and its opening row; an opening date on or before the books' closing date
// is refused with the closing-date message.
QString addCashAccount(const CashAccountEntry& entry);
// Modifies the account `id`: type, name, note, and the opening amount only while the
// account has no business; once a settlement carried the account its journal stays as the
// settlement left it (no opening row is made again, no balance moves).  A new name follows,
// in the same transaction, into every row that names the account: the journal, the expense
// and income rows, the receipts and payments and the partner ledger, and the documents of
// every kind in any state (a checked one cancelled and checked again posts into the renamed
// account); the running balances are recomputed from the opening date.
QString modifyCashAccount(qlonglong id, const CashAccountEntry& entry);
// Refusal of the modify button ("现金" cannot be modified), "" otherwise.
QString cashAccountModifyRefusal(const QString& name);
// Deletes an account without business, with its opening row.  An account that any
// document of any kind and state, expense, income, receipt or payment names is in use: a
// check would post into it.
QString cashAccountDeleteRefusal(const QString& name);
QString deleteCashAccount(qlonglong id);
// The opening amount of an account a settlement carried (a row of it dated on or before the
// closing date) is closed: the closing-date message; "" otherwise.
QString cashOpeningRefusal(const QString& name);
// Sets the opening amount and recomputes the account from its opening date; refused with
// cashOpeningRefusal.
QString setCashOpeningAmount(qlonglong id, double amount);

// The opening date a missing opening row is made with: the earliest date of the account's
// journal rows, or today.
QString cashOpeningDateFor(const QString& name);

}  // namespace accounts
