#include "documents/departments.h"

#include "core/bookssql.h"
#include "core/oplog.h"

using namespace books;

namespace documents {

Statement departmentList(const QString& key) {
  const QString like = likeContaining(sanitizeInput(key.trimmed()));
  return Statement{QStringLiteral("select id,de_sn,de_name from jxc_dept where (de_name like ? escape '\\'"
                                  " or de_sn like ? escape '\\') order by id"),
                   {like, like}};
}

}  // namespace documents
