/*
 * Builds the SQL fragments and number texts of the books' statements, with rounding and zero tests
 * to match in C++.
 */
#include "core/bookssql.h"

#include <cmath>

#include "core/rounding.h"
#include "db/database.h"
#include "platform/numbers.h"

namespace books {

QString sqlRound(const QString& expr, int decimals) {
  return QStringLiteral("roundto(") + expr + QLatin1Char(',') + QString::number(decimals) + QLatin1Char(')');
}

// Neither text is put in brackets, so a sum must bring its own: "a+b" would become a+b*1.0/factor
// and divide b alone.
QString byUnitFactorSql(const QString& value, const QString& factor) {
  return value + QStringLiteral("*1.0/") + factor;
}

QString num(double value) { return sqlNum(round8(value)); }

bool isZero(double value) { return std::fabs(value) < platform::kQuantityTolerance; }

double unitCostOf(double value, double quantity) { return isZero(quantity) ? 0.0 : round8(value / quantity); }

QString unitCostSql(const QString& value, const QString& quantity) {
  return sqlRound(value + QStringLiteral("*1.0/") + quantity, 8);
}

}  // namespace books
