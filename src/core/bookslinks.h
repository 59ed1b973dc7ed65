#pragma once
#include <QString>

#include "core/comm.h"

// What the engine of the books reads from the login state and the settings snapshot.
namespace books {

QString operatorName();
// A setting of the snapshot by its column name ("cs_kp"); "" when not loaded.
QString setting(const QString& column);
// The one test of a setting: not empty, not "0", not "False".
bool settingOn(const QString& column);
// Cost method: "1" is first-in first-out layers, anything else weighted moving average.
bool fifoCosting();
int moneyDecimals();
int qtyDecimals();
int totalDecimals();

}  // namespace books
