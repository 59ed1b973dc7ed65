/*
 * Reads the login state anew on each call and keeps no copy, so a changed setting counts from the
 * next call on. The cost-method tests compare the stored text exactly: a value other than "0" and
 * "1", the empty one included, makes fifoCosting and movingAverageCosting both false, so neither
 * may stand for the negation of the other.
 */
#include "core/bookslinks.h"

#include "core/bookssql.h"
#include "core/rounding.h"

namespace books {

QString operatorName() { return loginState().operatorName; }
QString setting(const QString& column) { return loginState().setting(column); }
bool settingOn(const QString& column) { return isTrue(setting(column)); }
bool isFifoMethod(const QString& costMethod) { return costMethod == QLatin1String("1"); }
bool isMovingAverageMethod(const QString& costMethod) { return costMethod == QLatin1String("0"); }
bool fifoCosting() { return isFifoMethod(setting(QStringLiteral("cs_cs032"))); }
bool movingAverageCosting() { return isMovingAverageMethod(setting(QStringLiteral("cs_cs032"))); }
bool negativeStockAllowed() { return settingOn(QStringLiteral("cs_kc")); }
bool ownTotalDecimals() { return settingOn(QStringLiteral("cs_zjews")); }
int moneyDecimals() { return loginState().moneyDecimals; }
int qtyDecimals() { return loginState().qtyDecimals; }
// Text that is no whole number, or one outside 0 to 8, falls back to 2: "3" gives 3, "9" and ""
// give 2.
int totalDecimals() {
  bool ok = false;
  const int n = loginState().totalDecimals.toInt(&ok);
  return ok && n >= 0 && n <= 8 ? n : 2;
}

double roundLineTotal(double total, bool ownTotals, int decimals) {
  return ownTotals ? roundTo(total, decimals) : round8(total);
}
double roundLineTotal(double total) { return roundLineTotal(total, ownTotalDecimals(), totalDecimals()); }
double roundTotal(double value) { return roundTo(value, totalDecimals()); }
QString lineTotalSql(const QString& total) { return sqlRound(total, ownTotalDecimals() ? totalDecimals() : 8); }

}  // namespace books
