#include "documents/batchactions.h"

#include <QElapsedTimer>
#include <deque>
#include <optional>

#include "core/bookssql.h"
#include "core/errors.h"
#include "core/numbering.h"
#include "core/oplog.h"
#include "db/database.h"

namespace documents {

using docs::ActionResult;
using docs::Answers;
using docs::Prepared;
using Status = docs::ActionResult::Status;

QStringList BatchSummary::messages() const {
  QStringList texts;
  for (const BatchOutcome& o : refusals) texts << o.result.message;
  if (!interruption.isEmpty()) texts << interruption;
  return texts;
}

QString vanishedHeaderMessage(const QString& number) { return docs::deletedMeanwhileMessage(number); }

namespace {

// A run ends after this long, so other operators wait at most that long for the writer lock.
constexpr qint64 kRunMillis = 250;
// Rounds of asking when the books change between the operator's answer and the action (the
// single action does the same).
constexpr int kRounds = 3;
// Numbers named one by one in the report of an interrupted walk.
constexpr int kNamedInReport = 20;

// What the walk does with one number: its questions or refusal, then the action.
struct Step {
  std::function<Prepared(const QString& number)> prepare;
  std::function<ActionResult(const QString& number, const Answers& answers)> run;
  bool batch = false;  // the answers say "batch" (a cancel leaves its confirmation out)
  const char* failedText = "";  // "审核失败：": the report of a database failure
};

// The walk cannot go on: the database is out of reach (or a run could not be committed).
struct WalkStopped {
  QString message;
  QStringList mayStand;  // the run's documents when its commit may stand though unconfirmed
};

bool connectionLost() {
  Connection& c = books::conn();
  if (!c.isOpen()) return true;
  try {
    c.scalar(QStringLiteral("select 1"));
    return false;
  } catch (const SqlError&) {
    return true;
  }
}

void collect(BatchSummary& s, const QString& number, Status status, const QString& message) {
  ActionResult r;
  r.status = status;
  r.message = message;
  s.refusals.push_back({number, r});
}

// Walks the numbers in runs that share one outer transaction.  Each document's work inside a
// run is a savepoint of its own, so a refusal or a failure rolls back only that document.
// The run's commit makes its documents durable together; a question closes the run first.
class Walk {
 public:
  Walk(BatchSummary& summary, const AskQuestion& ask) : s_(summary), ask_(ask) {}

  void document(const QString& number, const Step& step) {
    ++s_.total;
    QStringList accepted;
    for (int round = 1;; ++round) {
      std::optional<Transaction> own;
      ActionResult r;
      try {
        openRun();
        own.emplace(books::conn());
        const Prepared p = step.prepare(number);
        s_.settingsReread = s_.settingsReread || p.settingsReread;
        QStringList unanswered;
        for (const QString& q : p.questions)
          if (!accepted.contains(q)) unanswered << q;
        if (!unanswered.isEmpty()) {
          // Nobody waits for the writer lock while the operator reads the question.
          own->commit();
          own.reset();
          closeRun();
          for (const QString& q : unanswered) {
            if (!ask_ || !ask_(q)) {
              ++s_.declined;
              return;
            }
            accepted << q;
          }
        }
        if (p.refused()) {
          if (own) own->commit();
          collect(s_, number, Status::Refused, p.refusal);
          return;
        }
        if (!own) {
          openRun();
          own.emplace(books::conn());
        }
        r = step.run(number, Answers{accepted, step.batch});
        s_.settingsReread = s_.settingsReread || r.settingsReread;
        own->commit();
      } catch (const CoreError& e) {
        own.reset();
        collect(s_, number, Status::Refused, e.message());
        return;
      } catch (const SqlError& e) {
        own.reset();  // back to the document's savepoint: nothing of it stays
        if (connectionLost()) throw WalkStopped{e.message(), {}};
        collect(s_, number, Status::Refused,
                QStringLiteral("单据") + number + QString::fromUtf8(step.failedText) + e.message());
        return;
      }
      if (r.status == Status::Unanswered && round < kRounds) continue;
      record(number, r);
      if (clock_.elapsed() >= kRunMillis) closeRun();
      return;
    }
  }

  void finish() { closeRun(); }

  // The open run is rolled back: its documents stay as they were.
  void abandon() {
    run_.reset();
    runDone_.clear();
  }

 private:
  void openRun() {
    if (run_) return;
    try {
      run_.emplace(books::conn());
    } catch (const SqlError& e) {
      throw WalkStopped{e.message(), {}};
    }
    clock_.start();
  }

  void closeRun() {
    if (!run_) return;
    try {
      run_->commit();
    } catch (const SqlError& e) {
      run_.reset();
      const QStringList mayStand = e.commitMayStand() ? runDone_ : QStringList();
      runDone_.clear();
      throw WalkStopped{e.message(), mayStand};
    }
    run_.reset();
    s_.done += int(runDone_.size());
    s_.doneNumbers << runDone_;
    runDone_.clear();
  }

  void record(const QString& number, ActionResult r) {
    if (r.posted() || r.cancelled()) {
      runDone_ << number;
      return;
    }
    // Already checked (only namesakes went) or nothing under the number: nothing to report.
    if (r.status == Status::AlreadyChecked || r.status == Status::NoLines) return;
    if (r.status == Status::Unanswered && r.message.isEmpty()) r.message = r.questions.join(QStringLiteral("\r\n\r\n"));
    s_.refusals.push_back({number, r});
  }

  BatchSummary& s_;
  const AskQuestion& ask_;
  std::optional<Transaction> run_;
  QElapsedTimer clock_;
  QStringList runDone_;  // done in the open run, durable at its commit
};

// Up to kNamedInReport of the numbers, "等" after them when there are more.
QString namedNumbers(const QStringList& numbers) {
  QString named = numbers.mid(0, kNamedInReport).join(QStringLiteral("，"));
  if (numbers.size() > kNamedInReport) named += QStringLiteral("等");
  return named;
}

QString interruptionMessage(const BatchSummary& s, const WalkStopped& stop, int walked) {
  // A run whose commit may stand: the one message of such a commit, and its documents named
  // apart from those done and those left as they were.
  QString text;
  if (stop.mayStand.isEmpty())
    text = QStringLiteral("与数据库的连接已中断，操作已停止：") + stop.message;
  else
    text = commitOutcomeUnknownMessage() + QStringLiteral("\r\n\r\n可能已经入账的 ") +
           QString::number(stop.mayStand.size()) + QStringLiteral(" 个单据：") + namedNumbers(stop.mayStand);
  text += QStringLiteral("\r\n\r\n已完成 ") + QString::number(s.done) + QStringLiteral(" 个单据");
  if (!s.doneNumbers.isEmpty()) text += QStringLiteral("（") + namedNumbers(s.doneNumbers) + QStringLiteral("）");
  text += QStringLiteral("，其余 ") + QString::number(walked - s.done - int(stop.mayStand.size())) +
          QStringLiteral(" 个单据保持原状。");
  return text;
}

BatchSummary walk(const QStringList& numbers, const AskQuestion& ask,
                  const std::function<const Step*(const QString& number)>& stepOf) {
  BatchSummary s;
  Walk w(s, ask);
  try {
    for (const QString& number : numbers) {
      if (const Step* step = stepOf(number))
        w.document(number, *step);
      else
        ++s.total;  // no kind of that prefix: nothing to do, counted as walked
    }
    w.finish();
  } catch (const WalkStopped& stop) {
    w.abandon();
    s.interruption = interruptionMessage(s, stop, int(numbers.size()));
  }
  return s;
}

Step checkStep(const docs::DocumentKind& kind, const MoreQuestions& moreQuestions) {
  return {.prepare =
              [&kind, moreQuestions](const QString& number) {
                Prepared p;
                const QString date = books::scalar(QStringLiteral("select ") + kind.date() + QStringLiteral(" from ") +
                                                       kind.header() + QStringLiteral(" where gl_djh=? order by id limit 1"),
                                                   {number});
                if (date.isEmpty() && !books::exists(QStringLiteral("select id from ") + kind.header() +
                                                         QStringLiteral(" where gl_djh=? limit 1"),
                                                     {number})) {
                  p.refusal = vanishedHeaderMessage(number);
                  return p;
                }
                if (const QString precheck = approvalPrecheck(number, date.left(10)); precheck != QLatin1String("ok")) {
                  p.refusal = precheck;
                  return p;
                }
                p = docs::prepareCheck(kind, number);
                if (moreQuestions && !p.refused()) p.questions << moreQuestions(number);
                return p;
              },
          .run =
              [&kind](const QString& number, const Answers& a) {
                Answers prepared = a;
                prepared.prepared = true;
                return docs::runCheck(kind, number, prepared);
              },
          .failedText = "审核失败："};
}

Step cancelStep(const docs::DocumentKind& kind) {
  return {.prepare = [&kind](const QString& number) { return docs::prepareCancel(kind, number, true); },
          .run = [&kind](const QString& number, const Answers& a) { return docs::runCancel(kind, number, a); },
          .batch = true,
          .failedText = "取消审核失败："};
}

// A walk over numbers of several kinds: each number takes the step of the kind its prefix
// names; a number of no kind is counted as walked.
BatchSummary walkByPrefix(const QStringList& numbers, const AskQuestion& ask,
                          const std::function<Step(const docs::DocumentKind&)>& stepOfKind) {
  std::deque<std::pair<const docs::DocumentKind*, Step>> steps;  // stable addresses
  return walk(numbers, ask, [&](const QString& number) -> const Step* {
    const docs::DocumentKind* k = docs::kindByPrefix(docnumber::prefixOf(number));
    if (!k) return nullptr;
    for (const auto& [kind, step] : steps)
      if (kind == k) return &step;
    steps.emplace_back(k, stepOfKind(*k));
    return &steps.back().second;
  });
}

}  // namespace

BatchSummary checkAll(const docs::DocumentKind& kind, const QStringList& numbers, const AskQuestion& ask,
                      const MoreQuestions& moreQuestions) {
  const Step step = checkStep(kind, moreQuestions);
  return walk(numbers, ask, [&](const QString&) { return &step; });
}

BatchSummary checkAllByPrefix(const QStringList& numbers, const AskQuestion& ask) {
  return walkByPrefix(numbers, ask, [](const docs::DocumentKind& k) { return checkStep(k, {}); });
}

BatchSummary cancelAll(const docs::DocumentKind& kind, const QStringList& numbers, const AskQuestion& ask) {
  const Step step = cancelStep(kind);
  return walk(numbers, ask, [&](const QString&) { return &step; });
}

BatchSummary cancelAllByPrefix(const QStringList& numbers, const AskQuestion& ask) {
  return walkByPrefix(numbers, ask, [](const docs::DocumentKind& k) { return cancelStep(k); });
}

QString refusalReport(const BatchSummary& s) {
  QStringList texts;
  if (s.refusals.size() == 1) {
    texts << s.refusals.front().result.message;
  } else {
    for (const BatchOutcome& o : s.refusals) {
      const QString& m = o.result.message;
      texts << (m.contains(o.number) ? m : o.number + QStringLiteral("：") + m);
    }
  }
  if (!s.interruption.isEmpty()) texts << s.interruption;
  return texts.join(QStringLiteral("\r\n\r\n"));
}

QString cancelAllMessage(const BatchSummary& s) {
  return QStringLiteral("取消审核完成，共 ") + QString::number(s.total) + QStringLiteral(" 个单据，") +
         QStringLiteral("\r\n\r\n") + QStringLiteral("取消审核 ") + QString::number(s.done) + QStringLiteral(" 个单据，") +
         QStringLiteral("\r\n\r\n") + QStringLiteral("如果有未取消审核的单据，") + QStringLiteral("\r\n\r\n") +
         QStringLiteral("请单独取消审核！");
}

}  // namespace documents
