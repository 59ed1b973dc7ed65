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
// Cost method (cs_cs032): "1" is first-in first-out layers, anything else weighted moving average.
bool fifoCosting();
// Cost method "0": the weighted moving average (the walk values no other method at all).
bool movingAverageCosting();
// The same tests on a cost-method setting's text as stored (a snapshot, a settings form).
bool isFifoMethod(const QString& costMethod);
bool isMovingAverageMethod(const QString& costMethod);
// Stock may go below zero (cs_kc): a shortage is asked about instead of refused.
bool negativeStockAllowed();
// Totals keep decimals of their own (cs_zjews; their count is totalDecimals()).
bool ownTotalDecimals();
int moneyDecimals();
int qtyDecimals();
int totalDecimals();

// A line's total (or an amount that follows the totals, such as a paid amount) as it is
// stored: rounded to the total decimals when totals keep their own (ownTotalDecimals), else to
// the 8 places the numeric columns keep.
double roundLineTotal(double total);
// The same rule on settings given (a snapshot a model keeps): `ownTotals` as cs_zjews, `decimals`
// the total decimals.
double roundLineTotal(double total, bool ownTotals, int decimals);
// A value rounded to the total decimals (totalDecimals()), whatever cs_zjews says: a share of a
// value spread over lines or documents, a batch's value, an amount at cost.
double roundTotal(double value);
// The same rule in SQL, on the expression of a line's total.
QString lineTotalSql(const QString& total);

}  // namespace books
