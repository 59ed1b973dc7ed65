#include "core/corehelpers.h"

#include "db/database.h"
#include "db/datamodule.h"

namespace core_detail {

bool isDigits(const QString& text) {
  if (text.isEmpty()) return false;
  for (const QChar c : text)
    if (c < QLatin1Char('0') || c > QLatin1Char('9')) return false;
  return true;
}

QString numberText(double value) { return sqlNum(value); }

double toNumber(const QString& text) {
  bool ok = false;
  const double v = text.trimmed().toDouble(&ok);
  return ok ? v : 0.0;
}

double toNumber(const QVariant& value) {
  if (value.isNull()) return 0.0;
  bool ok = false;
  const double v = value.toDouble(&ok);
  if (ok) return v;
  return toNumber(value.toString());
}

double scalarNumber(const QString& sql, const QVariantList& params) {
  return toNumber(dm().queryScalar(sql, params));
}

}  // namespace core_detail
