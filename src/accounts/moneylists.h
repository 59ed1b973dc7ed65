#pragma once
#include <QString>

#include "accounts/moneydocs.h"
#include "db/database.h"

// The lists of the money-document screens and their dialogs, as bound statements.
namespace accounts {

struct MoneyListFilter {
  QString start = {};         // "yyyy-MM-dd"
  QString end = {};           // "yyyy-MM-dd"; the whole day counts
  QString partner = {};       // the chosen partner's code
  bool partnerTyped = false;  // the name edit is not empty: only that partner's documents
  QString key = {};           // contains-match on the number or the remark
};

// The documents of the side in the period, newest first, with u_name and the partner's name
// (kh_name / ghs_name); a document whose handler was deleted is listed with an empty name.
Statement moneyDocumentList(const MoneySide& side, const MoneyListFilter& f);
// One document with u_name and the partner's name (the preview's dataset).
Statement moneyDocumentRow(const MoneySide& side, const QString& number);
// A stored document as its entry dialog shows it for a change.
struct StoredMoney {
  bool found = false;
  bool checked = false;
  MoneyEntry entry;
  QString partnerName = {};
};
StoredMoney storedMoney(const MoneySide& side, const QString& number);

// The partner's name ("" for an unknown code).
QString moneyPartnerName(const MoneySide& side, const QString& code);

// The active staff (u_name, u_sn) in list order.
Statement activeStaff();
// Every cash and bank account (yh_name, yh_sn) in list order.
Statement cashAccounts();
// The balance a preview shows: the partner's latest balance, and for an unchecked YS or YF
// document the balance as it will stand after its check.
QString previewBalance(const MoneySide& side, const QString& number);

}  // namespace accounts
