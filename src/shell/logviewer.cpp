/*
 * Serves the log screen with its period menu, the search and the clearing of jxc_log. A menu
 * item's period goes through periodRange to a pair of days, which search turns into text bounds
 * for its query. clearLog tests no right itself, so mayClear has to be asked first.
 */
#include "shell/logviewer.h"

#include "core/oplog.h"
#include "core/rights.h"
#include "db/datamodule.h"
#include "platform/clock.h"

namespace logviewer {

// Built on the first call and kept, so the returned reference stays valid.
const std::vector<PeriodItem>& periodItems() {
  static const std::vector<PeriodItem> items = {
      {Period::Today, QStringLiteral("今天(&T)"), QStringLiteral("mnuToday"), false},
      {Period::Yesterday, QStringLiteral("昨天(&U)"), QStringLiteral("mnuYesterday"), false},
      {Period::DayBefore, QStringLiteral("前天(&V)"), QStringLiteral("mnuDayBefore"), true},
      {Period::LastSevenDays, QStringLiteral("最近七天(&W)"), QStringLiteral("mnuSevenDays"), false},
      {Period::LastMonth, QStringLiteral("最近一月(&X)"), QStringLiteral("mnuLastMonth"), true},
      {Period::ThisMonth, QStringLiteral("本月(&Y)"), QStringLiteral("mnuThisMonth"), false},
      {Period::PreviousMonth, QStringLiteral("上月(&Z)"), QStringLiteral("mnuPreviousMonth"), false},
      {Period::AllTime, QStringLiteral("所有时间(&A)"), QStringLiteral("mnuAllTime"), false},
  };
  return items;
}

std::pair<QDate, QDate> periodRange(Period period, const QDate& today) {
  // Month steps start from the first day, which every month has: on 31 March the previous month
  // begins on 1 February and ends the day before 1 March.
  const QDate monthStart(today.year(), today.month(), 1);
  switch (period) {
    case Period::Today:
      return {today, today};
    case Period::Yesterday:
      return {today.addDays(-1), today.addDays(-1)};
    case Period::DayBefore:
      return {today.addDays(-2), today.addDays(-2)};
    case Period::LastSevenDays:
      return {today.addDays(-7), today};
    case Period::LastMonth:
      // On 15 May this gives 1 April to 15 May, while PreviousMonth stops at 30 April.
      return {monthStart.addMonths(-1), today};
    case Period::ThisMonth:
      return {monthStart, today};
    case Period::PreviousMonth:
      return {monthStart.addMonths(-1), monthStart.addDays(-1)};
    case Period::AllTime:
      // Fixed outer days let search use the same two bounds for all periods, without a special
      // case.
      return {QDate(2000, 1, 1), QDate(9999, 12, 31)};
  }
  return {today, today};
}

std::pair<QDate, QDate> openingPeriod(const QDate& today) { return periodRange(Period::ThisMonth, today); }

QList<LogLine> search(const QDate& from, const QDate& to, const QString& text) {
  // The query names the backslash as its escape character, so likeContaining has to escape
  // wildcards with that same character.
  const QString key = likeContaining(sanitizeInput(text.trimmed()));
  QList<LogLine> out;
  Query q(&dm().ADOConn);
  // Times are compared as text: a bare day sorts before any time on that day, and the end-of-day
  // suffix takes in the last one. This needs log_time to begin with the date in kDateFormat.
  q.setSql(QStringLiteral("select * from jxc_log where log_time>=? and log_time<=? and "
                          "(lower(log_note) like lower(?) escape '\\' or lower(a_name) like lower(?) escape '\\') "
                          "order by id desc"),
           {from.toString(platform::kDateFormat), QString(to.toString(platform::kDateFormat) + platform::kEndOfDaySuffix), key, key});
  q.open();
  while (q.next())
    out << LogLine{q.value(QStringLiteral("id")).toLongLong(), q.str(QStringLiteral("log_time")),
                   q.str(QStringLiteral("a_name")), q.str(QStringLiteral("log_note"))};
  return out;
}

bool mayClear() { return hasPermission(QStringLiteral("qtcz"), 11); }

QString clearRefusal() { return QStringLiteral("您没有权限进行") + QStringLiteral("清除日志！"); }

void clearLog() {
  Transaction tx(dm().ADOConn);
  dm().execSql(QStringLiteral("delete from jxc_log"));
  tx.commit();
}

}  // namespace logviewer
