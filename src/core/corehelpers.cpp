/*
 * Shared text and number helpers, and the renaming of entries in stored comma-separated lists.
 * renameListEntries finds candidate rows in the database, and renameListEntry decides on each list
 * what really changes.
 */
#include "core/corehelpers.h"

#include <vector>

#include "db/database.h"
#include "db/datamodule.h"
#include "platform/numbers.h"

namespace core_detail {

bool isDigits(const QString& text) {
  // Without this test an empty text would pass the loop and count as digits.
  if (text.isEmpty()) return false;
  for (const QChar c : text)
    if (c < QLatin1Char('0') || c > QLatin1Char('9')) return false;
  return true;
}

QString numberText(double value) { return sqlNum(value); }

double toNumber(const QString& text) { return platform::numberOrZero(text); }

double toNumber(const QVariant& value) { return platform::numberOrZero(value); }

QString renameListEntry(const QString& list, const QString& oldName, const QString& newName) {
  // The split keeps empty parts, so "admin,张三," becomes three entries, the last one empty, and the
  // join puts the final comma back.
  QStringList entries = list.split(QLatin1Char(','));
  for (QString& e : entries)
    if (!e.isEmpty() && e.compare(oldName, Qt::CaseInsensitive) == 0) e = newName;
  return entries.join(QLatin1Char(','));
}

void renameListEntries(const QString& table, const QString& column, const QString& oldName, const QString& newName) {
  struct Change {
    qint64 id;
    QString list;
  };
  std::vector<Change> changes;
  {
    // The pattern only narrows the rows: searching "admin," also finds "sysadmin,", which
    // renameListEntry leaves alone, so that row is not written. The block ends the query before
    // the updates touch the same table.
    Query q(&dm().ADOConn);
    q.setSql(QStringLiteral("select id,") + column + QStringLiteral(" from ") + table + QStringLiteral(" where ") + column +
                 QStringLiteral(" like ? escape '\\'"),
             {likeContaining(oldName + QLatin1Char(','))});
    q.open();
    while (q.next()) {
      const QString list = q.str(1);
      const QString renamed = renameListEntry(list, oldName, newName);
      if (renamed != list) changes.push_back({q.value(0).toLongLong(), renamed});
    }
  }
  for (const Change& c : changes)
    dm().execSql(QStringLiteral("update ") + table + QStringLiteral(" set ") + column + QStringLiteral("=? where id=?"),
                 {c.list, c.id});
}

}  // namespace core_detail
