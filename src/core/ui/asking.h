#pragma once
#include <QString>
#include <functional>

#include "core/docactions.h"

// The screens' side of checking and cancelling: prepares the action, asks its questions
// through the message service ("No" ends it with nothing written), shows a refusal in a
// "系统提示" box, runs the action with the accepted questions and shows the run's refusal.
// A question that comes up only in the run (the stock changed meanwhile) is asked in a
// fresh round.  When the prepare or the run read the settings again because another operator
// changed them (settingsReread), the operator is told so once for the action
// (settingsRereadNotice), before its questions or after its run.
namespace docs {

// A check that finds the document checked or deleted by another operator meanwhile says so.
ActionResult checkAsking(const DocumentKind& kind, const QString& number);
// The same rounds for a kind whose check asks more than the core's (a sale's prepayment).
ActionResult askThenRun(const std::function<Prepared()>& prepare, const std::function<ActionResult(const Answers&)>& run);
// The same for the check of `number`, told as checkAsking tells it.
ActionResult askThenCheck(const QString& number, const std::function<Prepared()>& prepare,
                          const std::function<ActionResult(const Answers&)>& run);
// `batch`: the stocktake screens' cancel of several documents, without the confirmation.
ActionResult cancelAsking(const DocumentKind& kind, const QString& number, bool batch = false);

}  // namespace docs
