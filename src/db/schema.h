#pragma once
#include <QString>
#include <QStringList>
#include <vector>

#include "db/database.h"

// The description of an account set's tables, from which the statements of both engines
// are generated.  Every table has `id` as its first column (an auto-numbered key that never
// reuses a value); the description lists the columns after it, in creation order, with their
// declared type.  Every column but `id` accepts NULL; yes/no columns default to 0.
namespace schema {

enum class ColType {
  Int,       // int: 32-bit integer
  Integer,   // integer: the same as int
  Bit,       // bit: yes/no, 0 or 1
  Numeric,   // numeric(28,8): quantities, prices, amounts, rates
  Varchar,   // varchar(n)
  NVarchar,  // nvarchar(n)
  Text,      // text: long text without a length limit
};

struct ColumnDef {
  const char* name;
  ColType type;
  int length = 0;  // the n of varchar(n) and nvarchar(n)
};

struct TableDef {
  const char* name;
  std::vector<ColumnDef> columns;  // after `id`, in creation order

  QStringList columnNames() const;  // "id" first
  const ColumnDef* column(const QString& name) const;
};

// The declared type as the schema writes it: "int", "bit", "numeric(28,8)", "nvarchar(64)" …
QString declaredType(const ColumnDef& column);

// The table of that name (case-insensitive), or nullptr.
const TableDef* findTable(const QString& name);
// Every table, in creation order.
const std::vector<const TableDef*>& schemaTables();
// The names of every table, in creation order.
const QStringList& tableNames();

// Operator login names and account-set names compare without regard to letter case.
bool isCaseInsensitive(const ColumnDef& column);

// One column's definition in a create or alter statement: name, engine type, default.
QString columnDefinition(const ColumnDef& column, Engine engine);
// The create statement of a table for the engine.
QString createStatement(const TableDef& table, Engine engine);
// The statement that adds one column of the description to an existing table.
QString addColumnStatement(const TableDef& table, const ColumnDef& column, Engine engine);

// What gives a set made before the running-balance ledgers kept room on their pages that room
// for the pages written from now on (PostgreSQL; nothing on SQLite).
QStringList ledgerPageRoomStatements(Engine engine);

}  // namespace schema
