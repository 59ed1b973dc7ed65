#pragma once
#include <QString>

// A payment to the supplier against one purchase receipt (CJ), or a refund against one
// purchase return (CT): a payment document (FK) in jxc_ysyfk_dj that names the document
// (gl_djh2), posted at once when saving means checking (cs_shdj); the document's paid-later
// amount follows it (core/paidlater.h) and its remark gets the payment's text.
//
// A screen opens with proposePayment, lets the operator change the amount, date, handler,
// account and note, shows paymentRefusal when there is one, and saves with savePayment.
// Nothing here shows a dialog; a database failure is thrown after the rollback.
namespace purchasing {

// What the dialog shows when it opens.
struct PaymentProposal {
  bool found = false;  // the number names a receipt or a return
  QString number;
  QString supplierSn;
  QString supplierName;
  QString handlerName;         // the document's handler (the handler combo's first choice)
  QString account;             // the document's cash or bank account (j_kmmc / th_kmmc)
  double due = 0;              // j_yfje / th_yfje
  double paidAtEntry = 0;      // j_sfje / th_sfje
  double paidLater = 0;        // j_hkje / th_hkje
  double supplierBalance = 0;  // the supplier's payable balance now
  double amount = 0;           // proposed: due − paid at entry − paid later
};
PaymentProposal proposePayment(const QString& documentNumber);

struct DocumentPayment {
  QString documentNumber;
  QString date;       // "yyyy-MM-dd"; the current time is added at saving
  double amount = 0;  // may be negative, never 0
  QString handlerSn;
  QString account;  // the account's name; required
  QString note;     // as typed (trimmed and cleaned at saving)
};

// "付款不能为0！", "经办人不能为空！", "请选择付款账户！" (a payment posted without an account would
// move no account's money), or "" when the payment may be saved.
QString paymentRefusal(const DocumentPayment& payment);

struct PaymentSaved {
  QString number;        // the FK document's number
  bool posted = false;   // checked at once (cs_shdj)
  QString documentNote;  // the paid document's remark afterwards
};

// In one transaction: the FK document (number of the payment date), the log line
// "增加付款，供货商：…，金额：…", its posting when saving means checking, the paid-later amount
// and the remark of the paid document.  The remark keeps the payment's text whole: when the
// two do not fit in 200 characters the old remark is shortened.  Refused (CoreError,
// nothing written) with a refusal of paymentRefusal or when the document is gone.
PaymentSaved savePayment(const DocumentPayment& payment);

// The remark of a paid document: the old remark, cut so that the payment's text fits, then
// the payment's text; at most `limit` characters.
QString paidDocumentNote(const QString& oldNote, const QString& paymentText, int limit = 200);

}  // namespace purchasing
