#include "masterdata/usage.h"

#include <QSet>

#include "core/documentkinds.h"
#include "db/datamodule.h"

namespace masterdata::usage {
namespace {

// Whether `table` has a row whose `column` holds the value; tables and columns come from
// the kind descriptions, never from input.
bool anyRow(const QString& table, const QString& column, const QString& value) {
  if (!dm().ADOConn.columns(table).contains(column, Qt::CaseInsensitive)) return false;
  return !dm()
              .queryScalar(QStringLiteral("select 1 from ") + table + QStringLiteral(" where ") + column +
                               QStringLiteral("=? limit 1"),
                           {value})
              .isEmpty();
}

}  // namespace

bool namedByDocumentHeader(const QString& column, const QString& value) {
  QSet<QString> seen;
  for (const docs::DocumentKind& k : docs::documentKinds()) {
    const QString table = k.header();
    if (table.isEmpty() || seen.contains(table)) continue;
    seen.insert(table);
    if (anyRow(table, column, value)) return true;
  }
  return false;
}

bool warehouseNamedByDocument(const QString& warehouseSn) {
  QSet<QString> seen;
  for (const docs::DocumentKind& k : docs::documentKinds()) {
    QStringList columns = {QString::fromLatin1(k.warehouseColumn)};
    if (k.partner == docs::PartnerKind::SecondWarehouse) columns << k.partnerCol();
    for (const QString& c : columns) {
      const QString key = k.header() + QLatin1Char('.') + c;
      if (c.isEmpty() || k.header().isEmpty() || seen.contains(key)) continue;
      seen.insert(key);
      if (anyRow(k.header(), c, warehouseSn)) return true;
    }
  }
  return false;
}

}  // namespace masterdata::usage
