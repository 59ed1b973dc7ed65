#pragma once
#include <QString>
#include <QStringList>
#include <functional>

#include "core/docactions.h"
#include "core/doctarget.h"
#include "documents/draftlines.h"
#include "documents/pendingdocs.h"
#include "documents/tradeentry.h"

// The sales delivery (商品销售单, prefix XS): saving the delivery being entered, checking a
// saved one, deleting a pending delivery or one of its lines, and handing a checked delivery
// over to a whole return.  Nothing here shows a dialog.
//
// A screen saves in two steps:
//   DeliverySavePrepared p = prepareDeliverySave(draft, entry);
//   if (!p.refusal.isEmpty()) { show(p.refusal); return; }
//   for (q : p.questions) if (!ask(q)) return;            // nothing changed
//   documents::SaveResult r = runDeliverySave(draft, entry, p.questions);   // one transaction
//   if (!r.message.isEmpty()) show(r.message);             // a check that did not post
// runDeliverySave throws on a database failure: everything is rolled back, the lines stay
// under the draft's number and the screen may save again.
namespace sales {

const docs::DocumentKind& deliveryKind();

// Whether a saved delivery is checked at once (cs_shdj): on unless "0" or "False".
bool checkOnSave();

struct DeliverySavePrepared {
  QString refusal;        // the first refusal, "" when none
  QStringList questions;  // in order: shortage, prepayment, the confirmation
  bool settingsReread = false;  // read again first: another operator had changed them
  // The shortage question when the operator already accepted every goods it finds short while
  // entering (draft.shortageAccepted()): not asked again, but passed on with the answers.
  QStringList answered;
  // What the save runs with: the questions, answered Yes, and those answered before.
  QStringList accepted() const { return questions + answered; }
};
DeliverySavePrepared prepareDeliverySave(const documents::DraftLines& draft, const documents::TradeEntry& entry);

// In one transaction: the number re-checks (a saved header or another operator's lines
// under it: a free number of the date takes all of the operator's lines), the header, the
// contract link, the settled difference (settlement 0) and, when saving means checking, the
// approval precheck and the check with the questions `accepted`.  The draft follows the
// number afterwards.
documents::SaveResult runDeliverySave(documents::DraftLines& draft, const documents::TradeEntry& entry,
                                   const QStringList& accepted);

// The prepayment question when the customer's prepayment does not cover what stays open of
// a delivery settled to receivables (cs_cs001 on); "" otherwise.
QString prepaymentQuestion(const QString& customerSn, double unpaid);

// The questions (shortage, prepayment) or the refusal of checking a saved delivery.
docs::Prepared prepareDeliveryCheck(const QString& number);
// The prepayment question of a saved delivery ("" when none).
QString storedPrepaymentQuestion(const QString& number);
// Checks and posts with the questions answered "Yes".
docs::ActionResult checkDelivery(const QString& number, const QStringList& accepted);

// Deletes a pending delivery with its lines, logs it and deletes its contract; false when no
// unchecked header of the number exists.
documents::PendingChange deletePendingDelivery(const QString& number);
// Deletes one line of a pending delivery; the header totals follow, or the header goes with
// the last line (logged).
documents::LineDeletion deletePendingDeliveryLine(const QString& number, qlonglong lineId);

// "整单退货": a refusal (the sale is missing, unchecked, or already returned in full), or ""
// with `target` set to the return screen's entry taking the delivery over.
QString wholeReturn(const QString& number, docs::DocTarget* target);

}  // namespace sales
