#include "core/bookslinks.h"

namespace books {

QString operatorName() { return loginState().operatorName; }
QString setting(const QString& column) { return loginState().setting(column); }
bool settingOn(const QString& column) { return isTrue(setting(column)); }
bool fifoCosting() { return setting(QStringLiteral("cs_cs032")) == QLatin1String("1"); }
int moneyDecimals() { return loginState().moneyDecimals; }
int qtyDecimals() { return loginState().qtyDecimals; }
int totalDecimals() {
  bool ok = false;
  const int n = loginState().totalDecimals.toInt(&ok);
  return ok && n >= 0 && n <= 8 ? n : 2;
}

}  // namespace books
