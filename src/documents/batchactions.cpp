#include "documents/batchactions.h"

#include <QElapsedTimer>

#include "core/bookssql.h"
#include "core/oplog.h"
#include "db/database.h"

namespace documents {

using docs::ActionResult;
using Status = docs::ActionResult::Status;

QStringList BatchSummary::messages() const {
  QStringList texts;
  for (const BatchOutcome& o : refusals) texts << o.result.message;
  return texts;
}

QString vanishedHeaderMessage(const QString& number) {
  return QStringLiteral("单据") + number + QStringLiteral("已被删除，不能审核！");
}

namespace {

void refuse(BatchSummary& s, const QString& number, Status status, const QString& message) {
  ActionResult r;
  r.status = status;
  r.message = message;
  s.refusals.push_back({number, r});
}

// Walks the numbers in runs that share one outer transaction.  Each document's own
// transaction inside is a savepoint, so a refusal still rolls back only that document; the
// run's commit makes the checks durable together, which saves a disk sync per document.  A
// run ends after a few hundred milliseconds, so other operators wait at most that long for
// the writer lock.  A failure rolls back the current run only (those documents stay pending,
// as if never walked) and is thrown; the runs before it stay committed.
template <typename Step>
void walkInRuns(const QStringList& numbers, Step&& step) {
  constexpr qint64 kRunMillis = 250;
  qsizetype i = 0;
  while (i < numbers.size()) {
    Transaction run(books::conn());
    QElapsedTimer clock;
    clock.start();
    do step(numbers.at(i++));
    while (i < numbers.size() && clock.elapsed() < kRunMillis);
    run.commit();
  }
}

}  // namespace

BatchSummary checkAll(const docs::DocumentKind& kind, const QStringList& numbers,
                      const std::function<QStringList(const QString&)>& moreQuestions) {
  BatchSummary s;
  walkInRuns(numbers, [&](const QString& number) {
    ++s.total;
    const QString date = books::scalar(QStringLiteral("select ") + kind.date() + QStringLiteral(" from ") +
                                           kind.header() + QStringLiteral(" where gl_djh=? order by id limit 1"),
                                       {number});
    if (date.isEmpty() && !books::exists(QStringLiteral("select id from ") + kind.header() +
                                             QStringLiteral(" where gl_djh=? limit 1"),
                                         {number})) {
      refuse(s, number, Status::Refused, vanishedHeaderMessage(number));
      return;
    }
    const QString precheck = approvalPrecheck(number, date.left(10));
    if (precheck != QLatin1String("ok")) {
      refuse(s, number, Status::Refused, precheck);
      return;
    }
    docs::Prepared p = docs::prepareCheck(kind, number);
    if (moreQuestions && !p.refused()) p.questions << moreQuestions(number);
    if (!p.questions.isEmpty()) {
      refuse(s, number, Status::Unanswered, p.questions.join(QStringLiteral("\r\n\r\n")));
      return;
    }
    if (p.refused()) {
      refuse(s, number, Status::Refused, p.refusal);
      return;
    }
    const ActionResult r = docs::runCheck(kind, number);
    if (r.posted())
      ++s.done;
    else if (r.status != Status::AlreadyChecked && r.status != Status::NoLines)
      s.refusals.push_back({number, r});
  });
  return s;
}

BatchSummary cancelAll(const docs::DocumentKind& kind, const QStringList& numbers,
                       const std::function<bool(const QString&)>& ask) {
  BatchSummary s;
  walkInRuns(numbers, [&](const QString& number) {
    ++s.total;
    const docs::Prepared p = docs::prepareCancel(kind, number, true);
    docs::Answers answers;
    answers.batch = true;
    bool declined = false;
    for (const QString& q : p.questions) {
      if (!ask || !ask(q)) {
        refuse(s, number, Status::Declined, q);
        declined = true;
        break;
      }
      answers.accepted << q;
    }
    if (declined) return;
    if (p.refused()) {
      refuse(s, number, Status::Refused, p.refusal);
      return;
    }
    const ActionResult r = docs::runCancel(kind, number, answers);
    if (r.cancelled())
      ++s.done;
    else
      s.refusals.push_back({number, r});
  });
  return s;
}

BatchSummary cancelAllByPrefix(const QStringList& numbers) {
  BatchSummary all;
  for (int i = 0; i < numbers.size();) {
    const QString prefix = numbers.at(i).left(2);
    QStringList run;
    for (; i < numbers.size() && numbers.at(i).left(2) == prefix; ++i) run << numbers.at(i);
    const docs::DocumentKind* k = docs::kindByPrefix(prefix);
    if (!k) {
      // No kind of that prefix: nothing to cancel, counted as walked.
      all.total += int(run.size());
      continue;
    }
    BatchSummary s = cancelAll(*k, run);
    all.total += s.total;
    all.done += s.done;
    for (auto& r : s.refusals) all.refusals.push_back(std::move(r));
  }
  return all;
}

QString cancelAllMessage(const BatchSummary& s) {
  return QStringLiteral("取消审核完成，共 ") + QString::number(s.total) + QStringLiteral(" 个单据，") +
         QStringLiteral("\r\n\r\n") + QStringLiteral("取消审核 ") + QString::number(s.done) + QStringLiteral(" 个单据，") +
         QStringLiteral("\r\n\r\n") + QStringLiteral("如果有未取消审核的单据，") + QStringLiteral("\r\n\r\n") +
         QStringLiteral("请单独取消审核！");
}

}  // namespace documents
