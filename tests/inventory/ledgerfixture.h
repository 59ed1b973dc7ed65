#pragma once
// Books with one posted document of every kind the detail ledger lists, on both engines, and
// the ledger's list read into rows for assertions.
#include <QDateTime>
#include <QMap>
#include <QString>
#include <QVariant>

#include "cancelbooks.h"
#include "checkfixtures.h"
#include "everykind.h"
#include "core/docactions.h"
#include "core/doccheck.h"
#include "core/documentkinds.h"
#include "db/datamodule.h"
#include "inventory/ledger.h"
#include "platform/clock.h"
#include "support/books.h"

namespace ledgerfix {

using namespace cancelbooks;
using testing_support::DocHeader;
using testing_support::DocLine;

using everykind::MayBooks;
using everykind::EveryKind;
using everykind::makeEveryKind;

// The ledger's list as rows of field → value (numbers as doubles), in list order.
inline QList<QMap<QString, QVariant>> ledgerRows(const inventory::LedgerSearch& search) {
  const Statement st = inventory::ledgerStatement(search);
  Query q(&dm().ADOConn);
  q.setSql(st.sql, st.params);
  q.open();
  QList<QMap<QString, QVariant>> rows;
  while (q.next()) {
    QMap<QString, QVariant> r;
    for (int i = 0; i < q.fieldCount(); ++i) r.insert(q.fieldName(i).toLower(), q.value(i));
    rows << r;
  }
  return rows;
}

inline inventory::LedgerSearch mayLedger() {
  inventory::LedgerSearch s;
  s.range = {QDate(2023, 5, 1), QDate(2023, 5, 31)};
  return s;
}

}  // namespace ledgerfix
