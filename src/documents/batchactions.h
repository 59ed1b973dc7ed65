#pragma once
#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

#include "core/docactions.h"

// Checking or cancelling the check of every document of a list (the pending list's "审核全部",
// the query's "全部取消").  The screen asks its one question about the whole list first and
// then passes the numbers.  Each document is walked as the single action treats it:
//
// - its questions (a shortage under either costing method, a sale's prepayment, a cancel's
//   own) go to `ask` one by one, with the same texts as the single action asks them; "Yes"
//   to all runs the action with those answers, "No" leaves the document as it was and counts
//   it as declined.  No transaction is open while a question waits for the operator: the
//   action repeats its tests inside its own transaction afterwards.  Without `ask` every
//   question counts as answered "No".
// - a refusal is collected with its text and the walk goes on with the next number.
// - a database failure rolls back that document only (its savepoint); it is collected with
//   the document's number and the driver's message, and the walk goes on.  Only a lost
//   connection stops the walk; `interruption` then says what was done.
//
// Documents are committed in runs of a few hundred milliseconds (a disk sync per run instead
// of per document); a run is committed before any question is asked.
namespace documents {

struct BatchOutcome {
  QString number;
  docs::ActionResult result;
};

struct BatchSummary {
  int total = 0;     // numbers walked
  int done = 0;      // documents checked (posted) or cancelled, committed
  int declined = 0;  // a question answered "No" (or not asked): left as they were
  std::vector<BatchOutcome> refusals;  // refusals and failures in walk order, each with its text
  QStringList doneNumbers;             // the documents done, in walk order
  // Set when the walk stopped before its end (the database went out of reach): what was
  // done, and that the rest stayed as it was.
  QString interruption;
  // A prepare or a run read the settings again because another operator changed them.
  bool settingsReread = false;
  // The texts to show after the walk: each refusal's, then the interruption's.
  QStringList messages() const;
};

using AskQuestion = std::function<bool(const QString& question)>;
using MoreQuestions = std::function<QStringList(const QString& number)>;

// Checks each number: a header that vanished since the list was read posts nothing and is
// reported ("单据…已被删除，不能审核！"); the approval precheck and the kind's check
// (docs::prepareCheck / runCheck) follow.  `moreQuestions` gives the questions a kind's
// check asks beyond the core's (a sale's prepayment); they are asked after the core's.
BatchSummary checkAll(const docs::DocumentKind& kind, const QStringList& numbers, const AskQuestion& ask = {},
                      const MoreQuestions& moreQuestions = {});

// Cancels the check of each number without the per-document confirmation (docs::prepareCancel
// with batch); the cancel's other questions (a shortage the cancel would cause) go to `ask`.
BatchSummary cancelAll(const docs::DocumentKind& kind, const QStringList& numbers, const AskQuestion& ask = {});

// checkAll over a list mixing kinds (losses and overflows): each number goes to the kind its
// prefix names, in list order.
BatchSummary checkAllByPrefix(const QStringList& numbers, const AskQuestion& ask = {});

// cancelAll over a list mixing kinds (a query of receipts and returns, of sales and
// returns): each number goes to the kind its prefix names, in list order; one summary of
// the whole walk.
BatchSummary cancelAllByPrefix(const QStringList& numbers, const AskQuestion& ask = {});

// "取消审核完成，共 N 个单据，…取消审核 M 个单据，…": the message after cancelAll.
QString cancelAllMessage(const BatchSummary& summary);

// What the screen shows after a walk, before its totals: every refusal and failure (one text
// alone as the single action shows it; several each under its number) and the interruption;
// "" when there is nothing to report.
QString refusalReport(const BatchSummary& summary);

// The report of a check of a number whose header is gone.
QString vanishedHeaderMessage(const QString& number);

}  // namespace documents
