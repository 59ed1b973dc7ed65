#pragma once
#include <QDate>
#include <QDateTime>
#include <QString>

// One clock for "today" and "now" so that tests can fix the date.
// Stored dates and times always use these formats, never the locale's.
namespace platform {

inline const QString kDateFormat = QStringLiteral("yyyy-MM-dd");
inline const QString kTimeFormat = QStringLiteral("HH:mm:ss");
inline const QString kDateTimeFormat = QStringLiteral("yyyy-MM-dd HH:mm:ss");
inline const QString kDateMinuteFormat = QStringLiteral("yyyy-MM-dd HH:mm");
// Period queries end at the last second of their end date.
inline const QString kEndOfDaySuffix = QStringLiteral(" 23:59:59");

namespace clock {
QDateTime now();
QDate today();
QString todayText();     // "yyyy-MM-dd"
QString nowText();       // "yyyy-MM-dd HH:mm:ss"
void fix(const QDateTime& at);  // tests: the clock stands still at this moment
void release();                 // back to the real time
}  // namespace clock

}  // namespace platform
