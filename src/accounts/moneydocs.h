#pragma once
#include <QString>
#include <functional>

#include "core/docactions.h"

// The money documents of jxc_ysyfk_dj: receivable (YS) and payable (YF)
// documents, customer receipts (SK) and supplier payments (FK).  One
// description per side; the routines never ask anything, each runs in one
// transaction and re-reads the check bit inside it, so a document checked by
// another operator meanwhile is neither changed, deleted nor posted twice.
namespace accounts {

enum class MoneyKind { Receivable, Payable, Receipt, Payment };  // YS, YF, SK, FK

// Everything that differs between the four kinds, as data.
struct MoneySide {
  MoneyKind kind;
  const char* prefix;             // "YS"
  const char* partnerKind;        // "kh" / "ghs"
  const char* partnerTable;       // "jxc_khxx"
  const char* partnerSn;          // "kh_sn"
  const char* partnerName;        // "kh_name"
  const char* partnerForbid;      // "kh_forbid"
  const char* docText;            // k_djtxt: "增加应收款", "收款"
  const char* payWay;             // k_fkfs of YS/YF ("应收款"); SK/FK store the account
  const char* amountColumn;       // "k_yfje" (YS/YF) or "k_sfje" (SK/FK)
  int flag;                       // k_flag: 1 raises the balance, -1 lowers it
  const char* noPartner;          // "请选择客户！"
  const char* zeroAmount;         // "应收款不能为0！"
  const char* noAccount;          // "" for YS/YF
  const char* addLog;             // "增加应收款，客户："
  const char* modifyLog;          // "修改应收款，客户："
  const char* checkLog;           // YS/YF only: "审核应收款，客户："
  const char* cancelLog;          // "取消审核应收款，客户：" / "取消审核收款，"
  bool cancelLogNumber;           // the cancel line names the number ("单据号：")
  const char* cancelPartnerWord;  // after the number: "客户：" / "供货商：" ("" for YS/YF)
  // SK/FK: the business core's check and posting (nullptr for YS/YF, which post themselves).
  docs::ActionResult (*coreCheck)(const QString& number);
  void (*corePost)(const QString& number);
  bool money() const { return kind == MoneyKind::Receipt || kind == MoneyKind::Payment; }
  QString prefixText() const { return QString::fromLatin1(prefix); }
  QString partnerKindText() const { return QString::fromLatin1(partnerKind); }
};

const MoneySide& moneySide(MoneyKind kind);
// The side of a money document number (YS, YF, SK, FK); nullptr for another
// prefix.
const MoneySide* moneySideOfNumber(const QString& number);

// What the entry dialog hands over.
struct MoneyEntry {
  QString number = {};   // "" adds a new document; otherwise the document to modify
  QString date = {};     // "yyyy-MM-dd" (the time of saving is appended)
  QString partner = {};  // k_ghskh; ignored on modify
  QString handler = {};  // u_sn
  QString account = {};  // SK/FK: the account name (k_fkfs)
  double amount = 0;     // k_yfje (YS/YF) or k_sfje (SK/FK)
  double writeOff = 0;   // SK/FK: k_mlje
  QString note = {};     // trimmed, at most 64 characters
};

struct MoneySaveResult {
  QString refusal;      // "" when saved
  QString number = {};  // the saved document's number
  bool saved() const { return refusal.isEmpty(); }
};

// Runs a save in one transaction (with a statement scope); a CoreError raised inside rolls
// it back and becomes the refusal.  `body` answers the saved number.
MoneySaveResult savedInOneTransaction(const std::function<QString()>& body);

// Adds (entry.number empty) or modifies an unchecked document.  The number is
// drawn inside the write transaction.  A receipt or payment needs an account
// that exists in jxc_yhzh. Changing the amount of a receipt or payment made
// against a document moves that document's paid-later amount by the difference.
MoneySaveResult saveMoneyDocument(const MoneySide& side, const MoneyEntry& entry);

// Deletes an unchecked document; a receipt or payment made against a document
// takes its amount back from that document's paid-later amount (never below 0).
// Returns the refusal,
// "" when deleted.
QString deleteMoneyDocument(const MoneySide& side, const QString& number);

// The check: YS/YF write their own ledger row and recompute the partner; SK/FK
// post through the business core.  AlreadyChecked when it was checked before,
// NoLines when there is no such document, Refused (with the message) when its
// account is gone.
docs::ActionResult checkMoneyDocument(const MoneySide& side, const QString& number);

// Cancels the check: the ledger rows (and the write-off's rows, the balancing
// goods row and the cash row of a receipt or payment) go, the partner's and the
// account's balances are recomputed and the document is unchecked again.
// NoLines when it was not checked (by now).
docs::ActionResult cancelMoneyDocument(const MoneySide& side, const QString& number);

// A receipt or payment against one sales or purchase document is core/documentmoney.h's
// saveDocumentMoney; the modify and delete above move that document's paid-later amount.

// The number the next document of the side dated `date` would get (the dialogs' preview;
// the save draws its own inside its transaction).
QString nextMoneyNumber(const MoneySide& side, const QString& date);

// True when saving checks at once (cs_shdj neither "0" nor "False"; empty
// counts as on).
bool saveChecks();

}  // namespace accounts
