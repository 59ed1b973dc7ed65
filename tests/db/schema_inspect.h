#pragma once
#include <QString>
#include <vector>

#include "db/database.h"

// A column as the database itself reports it, reduced to the kinds of the schema
// description: "id" (the key), "int", "bit", "numeric(28,8)", "varchar(n)", "text".
struct InspectedColumn {
  QString name;
  QString kind;
  bool nullable = true;
  bool defaultsToZero = false;
  bool operator==(const InspectedColumn&) const = default;
};

std::vector<InspectedColumn> inspectColumns(Connection& conn, const QString& table);
