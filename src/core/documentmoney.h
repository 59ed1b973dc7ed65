#pragma once
#include <QString>

// Money recorded against one stored document after it was saved: a receipt from the customer
// against a sale (XS) or sales return (XT), a payment to the supplier against a purchase
// receipt (CJ) or purchase return (CT).  One routine serves both sides; what differs is the
// side's description below.  The receipt or payment is a money document (SK / FK) of
// jxc_ysyfk_dj naming the document (gl_djh2), posted at once when saving means checking
// (cs_shdj); the document's paid-later amount follows it (core/paidlater.h) and its remark
// gets the money's text.
//
// A screen opens with proposeDocumentMoney, lets the operator change the amount, date,
// handler, account and remark, shows documentMoneyRefusal when there is one, and saves with
// saveDocumentMoney.  Nothing here shows a dialog.
namespace docs {

// What differs between receipts and payments against a document, as data.
struct DocumentMoneySide {
  const char* moneyPrefix = "";   // "SK" / "FK": the money document's prefix and k_djlx
  const char* againstKinds = "";  // "XS XT" / "CJ CT": the documents it may be made against
  const char* partnerKind = "";   // "kh" / "ghs"
  const char* partnerTable = "";  // "jxc_khxx"
  const char* partnerSn = "";     // "kh_sn"
  const char* partnerName = "";   // "kh_name"
  const char* docText = "";       // k_djtxt: "单据收款"
  const char* word = "";          // "收款": k_note "单据【…】收款 …", remark "  收款:…金额:…，收款日期：…"
  const char* zeroAmount = "";    // "收款不能为0！"
  const char* noAccount = "";     // "请选择收款账户！"
  const char* goneAccount = "";   // the chosen account was deleted meanwhile
  const char* addLog = "";        // "增加收款，客户："
  void (*post)(const QString& moneyNumber) = nullptr;  // postCustomerReceipt / postSupplierPayment
  QString moneyPrefixText() const { return QString::fromLatin1(moneyPrefix); }
  QString text(const char* utf8) const { return QString::fromUtf8(utf8); }
};

// The side money against the document is recorded on; nullptr for a number of another kind.
const DocumentMoneySide* documentMoneySide(const QString& documentNumber);

// What the dialog shows when it opens.
struct DocumentMoneyProposal {
  bool found = false;  // the number names a document money may be recorded against
  QString number = {};
  QString partnerSn = {};
  QString partnerName = {};
  QString handlerName = {};     // the document's handler (the handler combo's choice)
  QString account = {};         // the document's cash or bank account
  double due = 0;               // ls_yfje / th_yfje / j_yfje
  double paidAtEntry = 0;       // ls_sfje / th_sfje / j_sfje
  double paidLater = 0;         // ls_hkje / th_hkje / j_hkje
  double partnerBalance = 0;    // the partner's ledger balance now
  double amount = 0;            // proposed: due − paid at entry − paid later
};
DocumentMoneyProposal proposeDocumentMoney(const QString& documentNumber);

struct DocumentMoney {
  QString documentNumber = {};
  QString date = {};      // "yyyy-MM-dd"; the current time is added at saving
  double amount = 0;      // may be negative, never 0
  QString handlerSn = {};
  QString account = {};   // the account's name; required
  QString note = {};      // as typed (trimmed, cleaned and cut to 64 characters at saving)
  // Only the document's debt is cleared: no money document, no log line, no posting, the
  // remark unchanged; neither handler nor account is needed.
  bool clearOnly = false;
};

// The side's "…不能为0！", "经办人不能为空！", the side's "请选择…账户！" (a posted receipt or
// payment would write a cash row without an account), a refusal for a number of another
// kind, or "" when it may be saved.
QString documentMoneyRefusal(const DocumentMoney& money);

struct DocumentMoneySaved {
  QString number = {};        // the SK / FK document's number ("" when only the debt was cleared)
  bool posted = false;        // checked at once (cs_shdj)
  QString documentNote = {};  // the document's remark afterwards
};

// In one transaction: the money document (numbered for its date), the log line, its posting
// when saving means checking, the document's paid-later amount and its remark.  The remark
// keeps the money's text whole: when the two do not fit in 200 characters the old remark is
// shortened.  Refused (CoreError, nothing written) with a refusal of documentMoneyRefusal,
// when the document is gone or the account was deleted; a database failure is thrown after
// the rollback.
DocumentMoneySaved saveDocumentMoney(const DocumentMoney& money);

// The remark of a document money was recorded against: the old remark, cut so that the
// money's text fits, then the money's text; at most `limit` characters.
QString paidDocumentNote(const QString& oldNote, const QString& moneyText, int limit = 200);

// True when saving a money document checks it at once (cs_shdj neither "0" nor "False";
// empty counts as on).
bool moneyChecksOnSave();

}  // namespace docs
