#pragma once
#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

#include "core/docactions.h"

// Checking or cancelling the check of every document of a list (the pending list's "审核全部",
// the query's "全部取消").  The screen asks its one question about the whole list first and
// then passes the numbers; the walk asks nothing per document.  A refusal is collected and
// the walk goes on with the next number; each document is its own (inner) transaction, so one
// refusal never undoes another document's check or cancel.  Documents are committed in runs
// of a few hundred milliseconds; a database failure rolls back the run it happened in (those
// documents stay as they were) and is thrown.
namespace documents {

struct BatchOutcome {
  QString number;
  docs::ActionResult result;
};

struct BatchSummary {
  int total = 0;  // numbers walked
  int done = 0;   // documents checked (posted) or cancelled
  std::vector<BatchOutcome> refusals;  // in walk order, each with the text to show
  // The refusal texts, one per refused document.
  QStringList messages() const;
};

// Checks each number: a header that vanished since the list was read posts nothing and is
// reported ("单据…已被删除，不能审核！"); the approval precheck and the kind's check
// (docs::prepareCheck / runCheck) follow.  A question the check would ask (a shortage) is
// not asked in a batch: the document is skipped with the question as its reason.
// `moreQuestions` gives the questions a kind's check asks beyond the core's (a sale's
// prepayment); a document with one is skipped like one with a shortage question.
BatchSummary checkAll(const docs::DocumentKind& kind, const QStringList& numbers,
                      const std::function<QStringList(const QString& number)>& moreQuestions = {});

// Cancels the check of each number without the per-document confirmation (docs::prepareCancel
// with batch).  Other questions (a shortage the cancel would cause) go to `ask` when given;
// without it, or answered "No", the document is skipped.
BatchSummary cancelAll(const docs::DocumentKind& kind, const QStringList& numbers,
                       const std::function<bool(const QString& question)>& ask = {});

// cancelAll over a list mixing kinds (a query of receipts and returns, of sales and
// returns): each number goes to the kind its prefix names, in list order, runs of one kind
// together; one summary of the whole walk.
BatchSummary cancelAllByPrefix(const QStringList& numbers);

// "取消审核完成，共 N 个单据，…取消审核 M 个单据，…": the message after cancelAll.
QString cancelAllMessage(const BatchSummary& summary);

// The report of a check of a number whose header is gone.
QString vanishedHeaderMessage(const QString& number);

}  // namespace documents
