/*
 * Keeps documents out of settled periods by comparing dates with the newest js_rq in jxc_jsrq. The
 * refusal checks come together in closedRefusalAt, which answers a message or an empty text;
 * refuseClosed turns that message into a CoreError. Dates are compared as text, which follows the
 * calendar only while they are written as "yyyy-MM-dd".
 */
#include "core/closedbooks.h"

#include <QDate>

#include "core/errors.h"
#include "db/bookstatements.h"
#include "platform/clock.h"

namespace books::closing {

QString closingDate() { return scalar(QStringLiteral("select max(js_rq) from jxc_jsrq")); }

bool settledUpTo(const QString& day) {
  return exists(QStringLiteral("select 1 from jxc_jsrq where js_rq>=?"), {day.left(10)});
}

namespace {

const char* verbOf(Action action) {
  switch (action) {
    case Action::Save: return "保存";
    case Action::Check: return "审核";
    case Action::Cancel: return "取消审核";
    case Action::Change: return "修改";
  }
  // Reached only by a value outside the enum.
  return "保存";
}

}  // namespace

QString closedRefusal(const QString& date, Action action) {
  // Answers before closingDate runs, so an empty date costs no query.
  if (date.trimmed().isEmpty()) return {};
  return closedRefusalAt(date, closingDate(), action);
}

QString closedRefusalAt(const QString& date, const QString& closed, Action action) {
  const QString day = date.trimmed().left(10);
  // The closing day itself is refused: with "2024-03-31" closed, "2024-03-31" gets the message and
  // "2024-04-01" passes.
  if (day.isEmpty() || closed.isEmpty() || day > closed) return {};
  return QStringLiteral("该日期已结算（结算日期：") + closed + QStringLiteral("），不能") + QString::fromUtf8(verbOf(action)) +
         QStringLiteral("！");
}

void refuseClosed(const QString& date, Action action) {
  if (const QString why = closedRefusal(date, action); !why.isEmpty()) throw CoreError(why);
}

QString closedDocumentRefusal(const docs::DocumentKind& kind, const QString& number, Action action) {
  // A kind with an empty table or column name has no date to test, so its documents are not
  // refused here.
  if (!*kind.headerTable || !*kind.dateColumn) return {};
  const QString date = scalar(QStringLiteral("select ") + kind.date() + QStringLiteral(" from ") + kind.header() +
                                  QStringLiteral(" where gl_djh=? order by id limit 1"),
                              {number});
  return closedRefusal(date, action);
}

QString proposedEntryDate(const QString& today) {
  const QString closed = closingDate();
  // With "2024-12-31" closed, a today of "2024-12-30" proposes "2025-01-01".
  if (closed.isEmpty() || today.left(10) > closed) return today.left(10);
  return QDate::fromString(closed, platform::kDateFormat).addDays(1).toString(platform::kDateFormat);
}

QDate entryDay() {
  return QDate::fromString(proposedEntryDate(platform::clock::todayText()), platform::kDateFormat);
}

void recordClosingDate(const QString& date, const QString& runDay) {
  // Recording the same date again adds no row and keeps the first js_czrq.
  write(QStringLiteral("insert into jxc_jsrq (js_rq,js_czrq) select ?,? where not exists "
                       "(select 1 from jxc_jsrq where js_rq=?)"),
        {date.left(10), runDay, date.left(10)});
}

}  // namespace books::closing
