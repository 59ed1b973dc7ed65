#pragma once
#include <QDate>
#include <QList>
#include <QString>
#include <utility>
#include <vector>

// The operation-log viewer's rules: the periods of its menu, the search and the clearing.
namespace logviewer {

enum class Period { Today, Yesterday, DayBefore, LastSevenDays, LastMonth, ThisMonth, PreviousMonth, AllTime };

struct PeriodItem {
  Period period;
  QString caption;      // "今天(&T)" …
  QString objectName;   // the menu action's name
  bool separatorAfter;  // a separator follows the item
};

// The items of the period menu, in menu order.
const std::vector<PeriodItem>& periodItems();

// The first and last day of a period, seen from `today`.
std::pair<QDate, QDate> periodRange(Period period, const QDate& today);

// The period the screen opens with: from the first day of the month to today.
std::pair<QDate, QDate> openingPeriod(const QDate& today);

struct LogLine {
  qint64 id = 0;
  QString time;      // log_time
  QString operatorName;  // a_name
  QString note;      // log_note
};

// The lines of the period (both days included, up to the last second of the end day)
// whose note or operator name contains the search text (trimmed, passed through
// sanitizeInput; without regard to case), newest first.
QList<LogLine> search(const QDate& from, const QDate& to, const QString& text);

// Whether the signed-in operator may clear the log (right qtcz 11).
bool mayClear();
// The refusal of clearing without the right.
QString clearRefusal();
// Deletes every line of the log, whatever a list shows.  Writes no log line.
void clearLog();

}  // namespace logviewer
