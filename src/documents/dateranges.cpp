/*
 * Turns a preset and a given day into a pair of dates, and such a pair into text bounds. The day
 * is passed in, not read from a clock, so equal arguments give equal ranges.
 */
#include "documents/dateranges.h"

#include "platform/clock.h"

namespace documents {

QString DateRange::fromText() const { return from.toString(platform::kDateFormat); }
// The suffix moves the upper bound to the end of its day; the lower bound is the bare date.
QString DateRange::toText() const { return to.toString(platform::kDateFormat) + platform::kEndOfDaySuffix; }

DateRange presetRange(DatePreset preset, const QDate& today) {
  const QDate monthStart(today.year(), today.month(), 1);
  // Stepping back from the 1st never needs a day clamped, and January leads to December of the
  // year before.
  const QDate previousMonthStart = monthStart.addMonths(-1);
  switch (preset) {
    case DatePreset::Today:
      return {today, today};
    case DatePreset::Yesterday:
      return {today.addDays(-1), today.addDays(-1)};
    case DatePreset::DayBeforeYesterday:
      return {today.addDays(-2), today.addDays(-2)};
    case DatePreset::LastSevenDays:
      return {today.addDays(-7), today};
    case DatePreset::LastMonth:
      // Starts on the 1st of the previous month: 15 March gives 1 February to 15 March.
      return {previousMonthStart, today};
    case DatePreset::ThisMonth:
      return {monthStart, today};
    case DatePreset::PreviousMonth:
      // The day before this month's 1st, so month lengths and leap years need no table.
      return {previousMonthStart, monthStart.addDays(-1)};
    case DatePreset::AllTime:
      return {QDate(2000, 1, 1), QDate(9999, 12, 31)};
  }
  // Reached only by a value outside the cases above.
  return {today, today};
}

QString presetCaption(DatePreset preset) {
  switch (preset) {
    case DatePreset::Today: return QStringLiteral("今天(&T)");
    case DatePreset::Yesterday: return QStringLiteral("昨天(&U)");
    case DatePreset::DayBeforeYesterday: return QStringLiteral("前天(&V)");
    case DatePreset::LastSevenDays: return QStringLiteral("最近七天(&W)");
    case DatePreset::LastMonth: return QStringLiteral("最近一月(&X)");
    case DatePreset::ThisMonth: return QStringLiteral("本月(&Y)");
    case DatePreset::PreviousMonth: return QStringLiteral("上月(&Z)");
    case DatePreset::AllTime: return QStringLiteral("所有时间(&A)");
  }
  return {};
}

DateRange monthToDate(const QDate& today) { return {QDate(today.year(), today.month(), 1), today}; }

}  // namespace documents
