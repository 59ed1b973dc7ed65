/*
 * Serves the time from one replaceable moment: fix() sets it, release() makes it invalid again,
 * and now(), which the other readers build on, then uses the system clock.
 */
#include "platform/clock.h"

namespace platform::clock {
namespace {
QDateTime& fixed() {
  static QDateTime value;
  return value;
}
}  // namespace

QDateTime now() { return fixed().isValid() ? fixed() : QDateTime::currentDateTime(); }
QDate today() { return now().date(); }
QString todayText() { return today().toString(kDateFormat); }
QString nowText() { return now().toString(kDateTimeFormat); }
void fix(const QDateTime& at) { fixed() = at; }
void release() { fixed() = QDateTime(); }

}  // namespace platform::clock
