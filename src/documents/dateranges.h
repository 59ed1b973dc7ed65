#pragma once
#include <QDate>
#include <QString>

// The date presets of every query tab, and the text bounds a period query compares with.
namespace documents {

enum class DatePreset { Today, Yesterday, DayBeforeYesterday, LastSevenDays, LastMonth, ThisMonth, PreviousMonth, AllTime };

struct DateRange {
  QDate from;
  QDate to;
  // "yyyy-MM-dd" of the first day.
  QString fromText() const;
  // The end day up to its last second ("yyyy-MM-dd 23:59:59"): a document saved at 23:59
  // on the end day is in the range.
  QString toText() const;
};

// The range of a preset relative to `today`.  "最近一月" runs from the first day of the
// previous month; "所有时间" from 2000-01-01 to 9999-12-31.
DateRange presetRange(DatePreset preset, const QDate& today);

// The menu caption of a preset ("今天(&T)" …), in menu order.
QString presetCaption(DatePreset preset);

// The range a query tab starts with: the first day of the month up to today.
DateRange monthToDate(const QDate& today);

}  // namespace documents
