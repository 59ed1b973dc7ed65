#include "schema_inspect.h"

#include <QSqlQuery>
#include <QVariant>

std::vector<InspectedColumn> inspectColumns(Connection& conn, const QString& table) {
  std::vector<InspectedColumn> result;
  QSqlQuery q(conn.db());
  if (conn.isSqlite()) {
    q.exec("PRAGMA table_info(" + table + ")");
    while (q.next()) {
      InspectedColumn c;
      c.name = q.value(1).toString();
      const QString type = q.value(2).toString().toUpper();
      // SQLite reports no NOT NULL flag for a key declared just as INTEGER PRIMARY KEY, so the key
      // position in value 5 is tested as well; without it, id would look nullable here but not on
      // PostgreSQL.
      c.nullable = q.value(3).toInt() == 0 && q.value(5).toInt() == 0;
      // Value 4 is the SQL text of the default. Yes/no columns are plain INTEGER in SQLite, so a
      // default of 0 is what separates "bit" from "int" below.
      c.defaultsToZero = q.value(4).toString() == "0";
      if (q.value(5).toInt() != 0)
        c.kind = "id";
      else if (type == "INTEGER")
        c.kind = c.defaultsToZero ? "bit" : "int";
      else if (type == "REAL")
        c.kind = "numeric(28,8)";
      else if (type.startsWith("VARCHAR("))
        c.kind = type.toLower();
      else if (type == "TEXT")
        c.kind = "text";
      else
        c.kind = "?" + type;
      result.push_back(c);
    }
  } else {
    q.prepare(
        "select column_name, data_type, character_maximum_length, is_nullable, column_default, is_identity, "
        "numeric_precision, numeric_scale from information_schema.columns "
        "where table_schema=current_schema() and table_name=? order by ordinal_position");
    q.addBindValue(table);
    q.exec();
    while (q.next()) {
      InspectedColumn c;
      c.name = q.value(0).toString();
      const QString type = q.value(1).toString();
      c.nullable = q.value(3).toString() == "YES";
      c.defaultsToZero = q.value(4).toString() == "0";
      if (q.value(5).toString() == "YES")
        c.kind = "id";
      else if (type == "integer")
        c.kind = "int";
      else if (type == "smallint")
        c.kind = c.defaultsToZero ? "bit" : "?smallint";
      else if (type == "numeric")
        c.kind = QString("numeric(%1,%2)").arg(q.value(6).toInt()).arg(q.value(7).toInt());
      else if (type == "character varying")
        c.kind = QString("varchar(%1)").arg(q.value(2).toInt());
      else if (type == "text")
        c.kind = "text";
      else
        c.kind = "?" + type;
      result.push_back(c);
    }
  }
  return result;
}
