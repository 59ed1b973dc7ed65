#pragma once
// The rows of a report's statement as texts, for comparing with a table of expected rows.
#include <QStringList>

#include "db/datamodule.h"

namespace reporttests {

// Each row as the texts of `fields` joined by '|', in the statement's order.
inline QStringList rowTexts(const Statement& st, const QStringList& fields) {
  Query q(&dm().ADOConn);
  q.setSql(st.sql, st.params);
  q.open();
  QStringList out;
  while (q.next()) {
    QStringList cells;
    for (const QString& f : fields) cells << q.str(f);
    out << cells.join(QLatin1Char('|'));
  }
  return out;
}

}  // namespace reporttests
