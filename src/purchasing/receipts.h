#pragma once
#include <QString>
#include <functional>

#include "core/docactions.h"
#include "core/doctarget.h"
#include "documents/draftlines.h"
#include "documents/pendingdocs.h"

// The purchase receipt (采购进货单, prefix CJ): saving the document being entered, deleting a
// pending receipt or one of its lines, changing a pending receipt's header, and handing a
// checked receipt over to a whole return.  Checking and cancelling go through the kind's
// description (docs::prepareCheck/runCheck, documents::checkAll/cancelAll).
//
// A screen saves in two steps:
//   SavePrepared p = prepareSave(draft, entry);
//   if (!p.refusal.isEmpty()) { show(p.refusal); return; }
//   if (!ask(p.question)) return;             // nothing changed
//   SaveResult r = runSave(draft, entry);     // one transaction
//   if (!r.message.isEmpty()) show(r.message); // a check that refused: the receipt is pending
// runSave throws on a database failure: everything is rolled back, the lines stay as they
// were under the draft's number, and the screen enables "保存(F5)" again.
namespace purchasing {

const docs::DocumentKind& receiptKind();

// Whether a saved receipt is checked at once (cs_shdj): on unless the setting is "0" or
// "False"; an empty setting counts as on.  The one place the setting is read.
bool checkOnSave();

// What the entry tab shows, as the save and the entry print read it.
struct ReceiptEntry {
  QString supplierText = {};  // the supplier edit as typed (tested for emptiness, printed)
  QString supplierSn;     // the supplier last confirmed (or the default supplier)
  QString warehouseSn;
  QString warehouseText = {};
  QString handlerSn;
  QString handlerText = {};
  QString date;           // "yyyy-MM-dd"
  double payable = 0;     // 应付金额 (the lines' total)
  double paid = 0;        // 实付金额
  int settlement = 0;     // 0 按实付款结算, 1 余款记入应付帐
  QString account;        // cash or bank account text
  QString note;
  QString sourceNumber = {};  // 原始单号
  QString invoiceNo = {};
  double invoice = 0;
  double freight = 0;
  double packing = 0;
  bool wePayFreight = true;  // "我方付费"
  QString contractSn = {};   // a contract handed over for this document ("" none)
};

// The first of the four refusals, "" when none; the confirmation to ask (by checkOnSave).
using SavePrepared = documents::SavePrepared;
SavePrepared prepareSave(const documents::DraftLines& draft, const ReceiptEntry& entry);
// The four refusals of prepareSave ("" when none); purchase orders refuse alike.
QString saveRefusal(const documents::DraftLines& draft, const ReceiptEntry& entry);
// The paid amount as a save stores it: rounded to the total decimals when own total decimals
// are on (cs_zjews).
double savedPaid(double paid);
// Settled at the amount paid with the spread rule (cs_xsjgts "0"): the header's payable is
// the amount paid.
bool payableIsPaid(const ReceiptEntry& entry);
// The header's save time: the document's date and the current time ("yyyy-MM-dd HH:mm").
QString savedAt(const QString& date);
// The log line of a document saved unchecked: the kind's text + number + "，共N种商品".
void logSavedUnchecked(const docs::DocumentKind& kind, const QString& number, int lines);

struct SaveResult {
  enum class Status { Saved, Checked, CheckRefused };
  Status status = Status::Saved;
  QString number;   // the number the receipt was saved under (after the re-checks)
  QString message;  // CheckRefused: why the check did not post (the receipt stays pending)
};

// In one transaction: the number re-checks (a saved header or another operator's lines
// under it: a free number of the date takes all of the operator's lines), the header, the
// received quantities (unless stock-in documents are in use), the contract link, the
// settled difference (settlement 0), and, when saving means checking, the approval precheck
// and the check.  A check that refuses leaves the receipt saved and pending; the log gets
// "增加未审核进货单…" when no check was tried.  The draft follows the number afterwards.
SaveResult runSave(documents::DraftLines& draft, const ReceiptEntry& entry);

// The end of a purchase document's save, inside its transaction: when saving means checking
// (checkOnSave), the approval precheck and the kind's check with the questions `accepted`
// (a question not among them, or a refusal, leaves the document pending with the reason in
// `result`); otherwise the log's "…共N种商品" line of the kind.
void checkAfterSave(const docs::DocumentKind& kind, const QString& number, const QString& date, int lines,
                    const QStringList& accepted, SaveResult& result);

// Deletes a pending (unchecked) receipt, or purchase order (by its number's prefix), with its
// lines, logs it and deletes its contract; false when no unchecked header of the number
// exists (nothing done).
bool deletePendingReceipt(const QString& number);

// Deletes one line of a pending receipt or purchase order.  Lines left: the header totals are
// rewritten from them.  None left: the header goes too and the log says why (a receipt's).
using documents::LineDeletion;
using documents::deletePendingLine;
LineDeletion deletePendingLine(const QString& number, qlonglong lineId);

// A pending receipt's header changed in the header dialog.  A new date moves the receipt,
// header and lines, to a free number of that date (its save time becomes now); the settled
// difference and the contract link follow as at save.  Refused (CoreError) when the receipt
// is no longer pending.  Returns the receipt's number afterwards.
QString changePendingHeader(const QString& number, const ReceiptEntry& entry);

// The query's "整单退货" of a checked receipt: a refusal text, or "" with `target` set to
// the return screen's entry taking the receipt over.
QString wholeReturn(const QString& number, docs::DocTarget* target);
// The query's "整单领用": the department issue screen takes the receipt over.
QString wholeIssue(const QString& number, docs::DocTarget* target);

}  // namespace purchasing
