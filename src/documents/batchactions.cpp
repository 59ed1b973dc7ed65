#include "documents/batchactions.h"

#include "core/bookssql.h"
#include "core/oplog.h"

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

}  // namespace

BatchSummary checkAll(const docs::DocumentKind& kind, const QStringList& numbers) {
  BatchSummary s;
  for (const QString& number : numbers) {
    ++s.total;
    const QString date = books::scalar(QStringLiteral("select ") + kind.date() + QStringLiteral(" from ") +
                                           kind.header() + QStringLiteral(" where gl_djh=? order by id limit 1"),
                                       {number});
    if (date.isEmpty() && !books::exists(QStringLiteral("select id from ") + kind.header() +
                                             QStringLiteral(" where gl_djh=? limit 1"),
                                         {number})) {
      refuse(s, number, Status::Refused, vanishedHeaderMessage(number));
      continue;
    }
    const QString precheck = approvalPrecheck(number, date.left(10));
    if (precheck != QLatin1String("ok")) {
      refuse(s, number, Status::Refused, precheck);
      continue;
    }
    const docs::Prepared p = docs::prepareCheck(kind, number);
    if (!p.questions.isEmpty()) {
      refuse(s, number, Status::Unanswered, p.questions.join(QStringLiteral("\r\n\r\n")));
      continue;
    }
    if (p.refused()) {
      refuse(s, number, Status::Refused, p.refusal);
      continue;
    }
    const ActionResult r = docs::runCheck(kind, number);
    if (r.posted())
      ++s.done;
    else if (r.status != Status::AlreadyChecked && r.status != Status::NoLines)
      s.refusals.push_back({number, r});
  }
  return s;
}

BatchSummary cancelAll(const docs::DocumentKind& kind, const QStringList& numbers,
                       const std::function<bool(const QString&)>& ask) {
  BatchSummary s;
  for (const QString& number : numbers) {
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
    if (declined) continue;
    if (p.refused()) {
      refuse(s, number, Status::Refused, p.refusal);
      continue;
    }
    const ActionResult r = docs::runCancel(kind, number, answers);
    if (r.cancelled())
      ++s.done;
    else
      s.refusals.push_back({number, r});
  }
  return s;
}

QString cancelAllMessage(const BatchSummary& s) {
  return QStringLiteral("取消审核完成，共 ") + QString::number(s.total) + QStringLiteral(" 个单据，") +
         QStringLiteral("\r\n\r\n") + QStringLiteral("取消审核 ") + QString::number(s.done) + QStringLiteral(" 个单据，") +
         QStringLiteral("\r\n\r\n") + QStringLiteral("如果有未取消审核的单据，") + QStringLiteral("\r\n\r\n") +
         QStringLiteral("请单独取消审核！");
}

}  // namespace documents
