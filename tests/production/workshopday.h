#pragma once
#include <QDateTime>
#include <QString>

#include "platform/clock.h"
#include "support/books.h"

// The day the department issue, return and pending-line tests run on (8 May 2023 9:30) with
// their two materials: a screw bought at 3 and a plate at 8.  The test releases the clock.
namespace production_fixture {

inline void startWorkshopDay(const QString& screw, const QString& plate) {
  platform::clock::fix(QDateTime(QDate(2023, 5, 8), QTime(9, 30)));
  testing_support::addGoods(screw, QStringLiteral("螺丝"), 3, 3);
  testing_support::addGoods(plate, QStringLiteral("钢板"), 8, 8);
}

}  // namespace production_fixture
