#pragma once
#include <QString>
#include <vector>

#include "db/database.h"

// The departments as the shared department panel and the department list read them.
namespace documents {

// id, de_sn, de_name of the departments whose name or code contains the key, in id order.
Statement departmentList(const QString& key);

struct DepartmentRow {
  QString code, name;  // de_sn, de_name
};
// Every department in id order: what a screen fills its department choices from.
std::vector<DepartmentRow> departmentRows();

}  // namespace documents
