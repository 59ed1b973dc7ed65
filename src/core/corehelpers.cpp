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

QString renameListEntry(const QString& list, const QString& oldName, const QString& newName) {
  QStringList entries = list.split(QLatin1Char(','));
  for (QString& e : entries)
    if (!e.isEmpty() && e.compare(oldName, Qt::CaseInsensitive) == 0) e = newName;
  return entries.join(QLatin1Char(','));
}

}  // namespace core_detail
