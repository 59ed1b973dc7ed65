/*
 * Builds the searchable department list as a statement for the caller to run, and reads the
 * unfiltered list of departments right away into rows.
 */
#include "documents/departments.h"

#include "core/bookssql.h"
#include "core/oplog.h"

using namespace books;

namespace documents {

Statement departmentList(const QString& key) {
  // The key is trimmed and sanitized before the pattern is built; the one pattern is bound to both
  // placeholders, name and code.
  const QString like = likeContaining(sanitizeInput(key.trimmed()));
  return Statement{QStringLiteral("select id,de_sn,de_name from jxc_dept where (de_name like ? escape '\\'"
                                  " or de_sn like ? escape '\\') order by id"),
                   {like, like}};
}

std::vector<DepartmentRow> departmentRows() {
  const Rows rows = select(QStringLiteral("select de_sn,de_name from jxc_dept order by id"));
  std::vector<DepartmentRow> out;
  out.reserve(rows.size());
  for (int i = 0; i < rows.size(); ++i) out.push_back({.code = rows.str(i, 0), .name = rows.str(i, 1)});
  return out;
}

}  // namespace documents
