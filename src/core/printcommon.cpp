/*
 * Turns stored and computed values into the plain texts a print template receives, and reads
 * statements into those texts. RecordText::read() keeps the first row as a lookup by lower-case
 * column name, while readLines() keeps all rows as a dataset. Both pass their values through
 * columnText(), so a header and its lines write a number alike. Each reader closes its query once
 * the values are copied.
 */
#include "core/printcommon.h"

#include <QMetaType>
#include <cmath>

#include "core/corehelpers.h"
#include "db/datamodule.h"

namespace print_detail {

QString columnText(const QVariant& value) {
  if (value.isNull() || !value.isValid()) return {};
  switch (value.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float:
      return core_detail::numberText(value.toDouble());
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
      return QString::number(value.toLongLong());
    case QMetaType::Bool:
      return value.toBool() ? QStringLiteral("1") : QStringLiteral("0");
    default:
      return value.toString();
  }
}

QString plainNumberText(const QString& stored) {
  return stored.isEmpty() ? stored : core_detail::numberText(core_detail::toNumber(stored));
}

QString computedNumberText(double value) {
  // Negative zero also compares equal to 0, so it prints without a sign.
  if (!std::isfinite(value) || value == 0) return QStringLiteral("0");
  QString s = QString::number(value, 'g', 15);
  if (s.contains(QLatin1Char('e'), Qt::CaseInsensitive)) {
    // Very large or very small values: the same digits written out in full.
    const int exponent = int(std::floor(std::log10(std::fabs(value))));
    // Keeps about 15 significant digits: 1.5e-7 has exponent -7 and gets 21 decimals, 1.5e20 has
    // exponent 20 and gets the lower bound 0.
    const int decimals = qBound(0, 14 - exponent, 30);
    s = QString::number(value, 'f', decimals);
    // Without this test the zeros of a whole number would be chopped too, turning 1e20 into "1".
    if (s.contains(QLatin1Char('.'))) {
      while (s.endsWith(QLatin1Char('0'))) s.chop(1);
      if (s.endsWith(QLatin1Char('.'))) s.chop(1);
    }
  }
  return s;
}

RecordText RecordText::read(const QString& sql, const QVariantList& params) {
  RecordText r;
  Query& q = dm().openSelect(sql, params);
  if (q.next()) {
    r.found_ = true;
    const int n = q.fieldCount();
    for (int i = 0; i < n; ++i) {
      const QString name = q.fieldName(i).toLower();
      if (!r.values_.contains(name)) r.values_.insert(name, columnText(q.value(i)));
    }
  }
  q.close();
  return r;
}

platform::report::ReportDataset readLines(const QString& sql, const QVariantList& params) {
  platform::report::ReportDataset d;
  Query& q = dm().query(QStringLiteral("Q_GoodsPrin"));
  dm().openQuery(q, sql, params);
  const int n = q.fieldCount();
  for (int i = 0; i < n; ++i) d.columns << q.fieldName(i);
  while (q.next()) {
    QStringList row;
    row.reserve(n);
    for (int i = 0; i < n; ++i) row << columnText(q.value(i));
    d.rows << row;
  }
  q.close();
  return d;
}

}  // namespace print_detail
