/*
 * Turns seed rows into insert statements and runs them through the data module. Both insert
 * helpers pass each value through literal(), which picks quoting by the QVariant's type, while
 * table and column names go in unquoted.
 */
#include "db/seed_rows.h"

#include "db/database.h"
#include "db/datamodule.h"
#include "db/identity.h"

namespace seeds {

QString literal(const QVariant& value) {
  if (value.typeId() == QMetaType::QString) return sqlQuote(value.toString());
  if (value.typeId() == QMetaType::Int || value.typeId() == QMetaType::LongLong)
    return QString::number(value.toLongLong());
  // Remaining types are read as double, so an invalid QVariant becomes 0, not NULL; to leave a
  // column NULL, omit it from the row.
  return sqlNum(value.toDouble());
}

void insertRow(TF_DataModule& dm, const QString& table, const Row& row) {
  QStringList columns;
  QStringList values;
  columns.reserve(static_cast<qsizetype>(row.size()));
  values.reserve(static_cast<qsizetype>(row.size()));
  for (const auto& [column, value] : row) {
    columns << column;
    values << literal(value);
  }
  dm.execSql(QStringLiteral("insert into ") + table + QStringLiteral(" (") + columns.join(QLatin1Char(',')) +
             QStringLiteral(") values (") + values.join(QLatin1Char(',')) + QStringLiteral(")"));
}

void insertRows(TF_DataModule& dm, const QString& table, const QStringList& columns,
                const std::vector<QVariantList>& rows) {
  const QString head =
      QStringLiteral("insert into ") + table + QStringLiteral(" (") + columns.join(QLatin1Char(',')) + QStringLiteral(") values (");
  for (const QVariantList& row : rows) {
    // Q_ASSERT vanishes in release builds, so callers must match the counts themselves.
    Q_ASSERT(row.size() == columns.size());
    QStringList values;
    values.reserve(row.size());
    for (const QVariant& v : row) values << literal(v);
    dm.execSql(head + values.join(QLatin1Char(',')) + QStringLiteral(")"));
  }
}

QString brandWord(TF_DataModule& dm) {
  // The identity is read again after setStartupInfo(), so the result reflects what that call
  // filled in.
  if (programIdentity().brandWord.isEmpty()) dm.setStartupInfo();
  return programIdentity().brandWord;
}

}  // namespace seeds
