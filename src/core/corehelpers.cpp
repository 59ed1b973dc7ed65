#include "core/corehelpers.h"

#include "db/database.h"
#include "db/datamodule.h"
#include "platform/numbers.h"

namespace core_detail {

bool isDigits(const QString& text) {
  if (text.isEmpty()) return false;
  for (const QChar c : text)
    if (c < QLatin1Char('0') || c > QLatin1Char('9')) return false;
  return true;
}

QString numberText(double value) { return sqlNum(value); }

double toNumber(const QString& text) { return platform::numberOrZero(text); }

double toNumber(const QVariant& value) { return platform::numberOrZero(value); }

double scalarNumber(const QString& sql, const QVariantList& params) {
  return toNumber(dm().queryScalar(sql, params));
}

}  // namespace core_detail
