#pragma once
#include <QList>
#include <QPair>
#include <QString>

#include "accounts/moneydocs.h"
#include "core/docactions.h"
#include "db/database.h"

// The cash and bank journal jxc_xjyh: the cash entries (payment out XC, receipt in XJ,
// transfer XZ), their check, cancel and delete, the recalculation of running balances and
// the lists of the journal screen.  Nothing here asks; every write is one transaction that
// re-reads what it acts on, so a number checked or deleted by another operator meanwhile
// is left alone.
namespace accounts {

enum class CashEntryKind { Payment, Receipt };  // XC, XJ

struct CashEntrySide {
  CashEntryKind kind;
  const char* prefix;     // "XC"
  const char* kindText;   // xj_dlx: "现金银行付款"
  int sign;               // xj_je = sign * amount
  const char* caption;    // "出款"
  const char* titleTail;  // voucher title after the company's short name: "付款单"
  const char* nameTail;   // voucher fymc after the account: "(出款)"
  QString prefixText() const { return QString::fromLatin1(prefix); }
};
const CashEntrySide& cashEntrySide(CashEntryKind kind);
// The side of an XC or XJ number; nullptr for any other.
const CashEntrySide* cashEntrySideOfNumber(const QString& number);

inline constexpr const char* kCashTransferKind = "现金银行转账";
inline constexpr const char* kCashOpeningKind = "期初金额";

// A payment or receipt as its dialog hands it over.
struct CashEntry {
  qlonglong rowId = 0;  // 0 adds; otherwise the unchecked row to modify
  QString account = {};
  double amount = 0;  // as typed; a negative amount is stored with the opposite sign
  QString handler = {};
  QString note = {};
  QString date = {};  // "yyyy-MM-dd"; the time of saving is appended
};

struct CashTransfer {
  QString from = {};
  QString to = {};
  double amount = 0;
  QString handler = {};
  QString note = {};
  QString date = {};
};

// The new number (adding); the row's number (modifying).
using CashSaveResult = MoneySaveResult;

// The stored row of an entry as its dialog shows it for a change (rowId 0 when gone).
CashEntry storedCashEntry(qlonglong rowId);
// The handlers the cash dialogs offer: active staff with a name (u_name, u_sn), list order.
Statement cashHandlers();

// Adds or modifies a payment or receipt.  The number is drawn inside the transaction; a
// modified row keeps its number and must still be an unchecked row of the side.
CashSaveResult saveCashEntry(const CashEntrySide& side, const CashEntry& entry);
// Saves a transfer as its two rows in one transaction; the balance of the outgoing account
// (its checked rows) is tested again inside it.
CashSaveResult saveCashTransfer(const CashTransfer& transfer);

// Checks every still unchecked row of the number and recomputes each account touched from
// the earliest date checked.  AlreadyChecked when no row was left unchecked, NoLines when
// the number has no rows.
docs::ActionResult checkCashNumber(const QString& number);
// Only the journal's own entries (XC, XJ, XZ) can be cancelled; "" when the number may be.
QString cashCancelRefusal(const QString& number);
// Resets the checked rows of an XC, XJ or XZ number and recomputes every account touched.
docs::ActionResult cancelCashNumber(const QString& number);
// Deletes the rows of a number when every one is an unchecked XC, XJ or XZ row; returns the
// refusal, "" when deleted.
QString deleteCashNumber(const QString& number);
// Recomputes the running balance of one account (or of every account when `account` is
// empty) from the date on.
void recalcCashAccounts(const QString& account, const QString& fromDate);

// The filter of the journal's lists.
struct CashListFilter {
  QString start;      // "yyyy-MM-dd"
  QString end;        // "yyyy-MM-dd"; the whole day counts
  QString account;    // "" for every account
  QString key = {};   // contains-match on number, kind, partner and note
};
// Unchecked rows, newest first.
Statement cashUncheckedList(const CashListFilter& f);
// Checked rows by account, date and id.
Statement cashCheckedDetail(const CashListFilter& f);
// Per account with checked movements in the period: xj_kmmc, the sum sfje of those
// movements (key filter applied) and ljje, the balance of its latest checked row up to the
// end date (key filter not applied).
Statement cashCheckedSummary(const CashListFilter& f);

// The variables of the voucher of one journal row (bTitle, sf, aname, uname, fymc, fkfs,
// pnote, rq, gldjh and the amount cells), unquoted; empty when the row is gone.
QList<QPair<QString, QString>> cashVoucherValues(qlonglong rowId);
// The variables of a voucher printed from a dialog before saving.
QList<QPair<QString, QString>> cashEntryVoucherValues(const CashEntrySide& side, const CashEntry& entry,
                                                      const QString& handlerName);

}  // namespace accounts
