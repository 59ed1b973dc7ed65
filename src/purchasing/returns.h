#pragma once
#include <QString>

#include "core/docactions.h"
#include "documents/draftlines.h"
#include "documents/wholereturn.h"
#include "purchasing/receipts.h"

// The purchase return (采购退货单, prefix CT): goods sent back to a supplier.  Its amounts are
// stored negated in the header (th_yfje, th_sfje, th_fpje); its lines are positive and may
// name the stock batch they take back (gl_djh2, idck).  Checking and cancelling go through
// the kind's description (docs::prepareCheck/runCheck, which call checkPurchaseReturn with
// the shortage answer; documents::checkAll; docs::cancelAsking → unpostPurchaseReturn).
//
// A screen saves in two steps, like the receipt:
//   docs::Prepared p = prepareReturnSave(draft, entry);
//   for (const QString& q : p.questions) if (!ask(q)) return;   // stock row, shortage, confirmation
//   if (p.refused()) { show(p.refusal); return; }
//   ReturnSaved r = runReturnSave(draft, entry, {p.questions, wholeReturnOf});
// The entry's values are those of the receipt (documents::TradeEntry), amounts positive as
// the screen shows them; freight, packing, source number and settlement are not used.
namespace purchasing {

const docs::DocumentKind& returnKind();

// The refusals (no line, supplier, handler, warehouse; without negative stock a goods with
// no stock row in the warehouse or a shortage), else the questions in the order they are
// asked: a goods without stock row, the shortage (both only with negative stock allowed,
// cs_kc), and the confirmation by the return's check-on-save setting.  The balancing goods needs
// no stock row.
docs::Prepared prepareReturnSave(const documents::DraftLines& draft, const documents::TradeEntry& entry);

struct ReturnSaveAnswers {
  QStringList accepted;   // the questions answered "Yes"
  QString wholeReturnOf;  // the receipt returned in full by this return ("" none)
};

// In one transaction: the number re-check (another operator's lines or a saved header under
// it move all of the operator's lines to a free number), the header with its amounts negated
// (th_jsfs 1), the whole-return mark on the receipt (j_th 1, j_dhdid the return's number;
// refused — CoreError, nothing written — when the receipt was returned in full meanwhile),
// and, when saving means checking, the approval precheck and the check with the shortage as
// accepted.  A check that refuses leaves the return saved and pending; the log gets
// "增加未审核采购退货单…" when no check was tried.  The draft follows the number afterwards.
documents::SaveResult runReturnSave(documents::DraftLines& draft, const documents::TradeEntry& entry, const ReturnSaveAnswers& answers);

// The receipt returned in full (documents/wholereturn.h); supplierSn is its partnerSn.
struct WholeReturnSource : documents::WholeReturnSource {
  QString supplierSn;
  // The receipt's invoice (j_fpno, j_fpje): the receipt and return query's whole return takes
  // it, so the return posts its reversal; the receipt screen's hand-over does not.
  QString invoiceNo = {};
  double invoice = 0;
};
// Reads the receipt, and unless refused copies every one of its lines in full into the
// return being entered (one transaction through the draft): gl_djh2 the receipt, idck the
// receipt line's stable key, id2 0.  The lines stay editable until the save.
WholeReturnSource receiveWholeReturn(documents::DraftLines& draft, const QString& receipt);
// Deletes a pending return with every line under its number (whoever entered them), logs
// it and clears the whole-return mark of the receipt it named, in one transaction; false
// when no unchecked header of the number exists (nothing done).
documents::PendingChange deletePendingReturn(const QString& number);

// Deletes one line of a pending return: lines left, the header's amounts follow them (negated);
// none left, the header goes too.  One transaction.
LineDeletion deletePendingReturnLine(const QString& number, qlonglong lineId);

}  // namespace purchasing
