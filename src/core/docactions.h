#pragma once
#include <QString>
#include <QStringList>

#include "core/documentkinds.h"

// Checking a document and cancelling its check, in two steps that never show a dialog.
//
// A screen first prepares the action: the answer is a refusal, or the questions to ask
// (the shortage question, the cancel's confirmation), in the order they are to be asked.
// The screen asks them one by one; a "No" ends the action there and nothing changes. When
// every question was answered "Yes", a refusal that came after them is shown; otherwise the
// screen runs the action with the accepted questions.  The run repeats every guard, runs in
// one transaction and answers a typed result.  A question that comes up in the run but was
// not accepted (the stock changed meanwhile) ends it Unanswered, with nothing written: the
// screen prepares again.  Database failures are thrown (rolled back) and reach the
// application's handler.
//
//   docs::Prepared p = docs::prepareCancel(kind, number);
//   for (const QString& q : p.questions) if (!ask(q)) return;
//   if (p.refused()) { show(p.refusal); return; }
//   docs::ActionResult r = docs::runCancel(kind, number, {p.questions});
//
// asking.h in core/ui does exactly this through the message service, and tells the operator
// when the prepare or the run read the settings again (settingsReread).

namespace docs {

struct Prepared {
  QStringList questions = {};  // asked in order; "No" stops
  QString refusal = {};        // shown after the questions were answered "Yes"; "" when none
  // The settings were read again here because another operator changed them (followStoredSettings):
  // the screen tells the operator so, once.
  bool settingsReread = false;
  bool refused() const { return !refusal.isEmpty(); }
};

struct Answers {
  QStringList accepted;  // the questions answered "Yes"
  // The stocktake screens' batch cancel: the cancel's confirmation is not asked.
  bool batch = false;
  // The check follows prepareCheck, as the screens' check of one pending document or of all
  // does: the kind's own check refusal (checkRefusal) is tested again inside the check's
  // transaction.  A check that was not prepared (the one that ends a save, which runs its
  // own tests) leaves that refusal out.
  bool prepared = false;
};

// The result of a check or a cancel (and of the money checks).
struct ActionResult {
  enum class Status {
    Posted,          // the check posted the document now
    AlreadyChecked,  // the number's header was checked before; only its unchecked namesakes were deleted
    Renumbered,      // the operator's own document had to give the number up: nothing of his was posted;
                     // movedTo is its number now and message tells him so
    NoLines,         // nothing under the number: nothing done
    Cancelled,       // the cancel was committed
    Refused,         // nothing written; message says why
    Unanswered,      // a question came up that was not accepted; nothing written
    Declined,        // the operator answered a question "No"; nothing written
  };
  Status status = Status::NoLines;
  QString message;
  // Renumbered: the number the checking operator's own document was moved to (by this
  // check, or by an earlier one that another operator ran); his screen follows it there.
  QString movedTo;
  QStringList questions;  // Unanswered: the questions to ask
  // The settings were read again during the run because another operator changed them,
  // whatever the status: the screen tells the operator so, once.
  bool settingsReread = false;

  // Nothing written, for the reason `why`.
  static ActionResult refused(const QString& why) {
    ActionResult r;
    r.status = Status::Refused;
    r.message = why;
    return r;
  }

  bool posted() const { return status == Status::Posted; }
  bool cancelled() const { return status == Status::Cancelled; }
};

// What a check tells when the number was checked, or deleted, by another operator since the
// list it was picked from was read.
inline QString checkedMeanwhileMessage() { return QStringLiteral("该单据已被其他操作员审核！"); }
inline QString deletedMeanwhileMessage(const QString& number) {
  return QStringLiteral("单据") + number + QStringLiteral("已被删除，不能审核！");
}

// The shortage question or refusal of a check, for kinds whose check tests stock.
Prepared prepareCheck(const DocumentKind& kind, const QString& number);
// Checks and posts (kinds with a posting routine: kind.checkable()).
ActionResult runCheck(const DocumentKind& kind, const QString& number, const Answers& answers = {});

// The refusal or the questions of cancelling the check; `batch` leaves the confirmation out.
Prepared prepareCancel(const DocumentKind& kind, const QString& number, bool batch = false);
ActionResult runCancel(const DocumentKind& kind, const QString& number, const Answers& answers);

}  // namespace docs
