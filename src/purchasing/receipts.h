#pragma once
#include <QString>
#include <functional>

#include "core/docactions.h"
#include "core/doctarget.h"
#include "documents/draftlines.h"
#include "documents/pendingdocs.h"
#include "documents/tradeentry.h"

// The purchase receipt (采购进货单, prefix CJ): saving the document being entered, deleting a
// pending receipt or one of its lines, changing a pending receipt's header, and handing a
// checked receipt over to a whole return.  Checking and cancelling go through the kind's
// description (docs::prepareCheck/runCheck, documents::checkAll/cancelAll).
//
// A screen saves in two steps:
//   SavePrepared p = prepareSave(draft, entry);
//   if (!p.refusal.isEmpty()) { show(p.refusal); return; }
//   if (!ask(p.question)) return;             // nothing changed
//   documents::SaveResult r = runSave(draft, entry);  // one transaction
//   if (!r.message.isEmpty()) show(r.message); // a check that refused: the receipt is pending
// runSave throws on a database failure: everything is rolled back, the lines stay as they
// were under the draft's number, and the screen enables "保存(F5)" again.
namespace purchasing {

const docs::DocumentKind& receiptKind();

// Whether a saved receipt is checked at once (cs_shdj): on unless the setting is "0" or
// "False"; an empty setting counts as on.  The one place the setting is read.
bool checkOnSave();

// The first of the four refusals, "" when none; the confirmation to ask (by checkOnSave).
using SavePrepared = documents::SavePrepared;
SavePrepared prepareSave(const documents::DraftLines& draft, const documents::TradeEntry& entry);

// In one transaction: the number re-checks (a saved header or another operator's lines
// under it: a free number of the date takes all of the operator's lines), the header, the
// received quantities (unless stock-in documents are in use), the contract link, the
// settled difference (settlement 0), and, when saving means checking, the approval precheck
// and the check.  A check that refuses leaves the receipt saved and pending; the log gets
// "增加未审核进货单…" when no check was tried.  The draft follows the number afterwards.
documents::SaveResult runSave(documents::DraftLines& draft, const documents::TradeEntry& entry);

// Deletes a pending (unchecked) receipt, or purchase order (by its number's prefix), with its
// lines, logs it and deletes its contract; false when no unchecked header of the number
// exists (nothing done).
documents::PendingChange deletePendingReceipt(const QString& number);

// Deletes one line of a pending receipt or purchase order.  Lines left: the header totals are
// rewritten from them.  None left: the header goes too and the log says why (a receipt's).
using documents::LineDeletion;
using documents::deletePendingLine;
LineDeletion deletePendingLine(const QString& number, qlonglong lineId);

// A pending receipt's header changed in the header dialog.  A new date moves the receipt,
// header and lines, to a free number of that date (its save time becomes now); the settled
// difference and the contract link follow as at save.  Refused (CoreError) when the receipt
// is no longer pending.  Returns the receipt's number afterwards.
QString changePendingHeader(const QString& number, const documents::TradeEntry& entry);

// The query's "整单退货" of a checked receipt: a refusal text, or "" with `target` set to
// the return screen's entry taking the receipt over.
QString wholeReturn(const QString& number, docs::DocTarget* target);
// The query's "整单领用": the department issue screen takes the receipt over.
QString wholeIssue(const QString& number, docs::DocTarget* target);

}  // namespace purchasing
