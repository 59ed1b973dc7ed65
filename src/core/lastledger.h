#pragma once
#include <QString>
#include <vector>

#include "db/database.h"

// Stock at a moment: per goods and warehouse the ledger row that stood last then, i.e. the
// row with the latest gl_kdrq text not after the moment and, among rows of that same
// gl_kdrq, the largest id.  Its running quantity, value and average cost are the stock then.
// The stock query's history page, the stock check and the period reports read it.
namespace books {

struct LastLedgerFilter {
  QString warehouse;  // ck_sn; "" or "-1" for every warehouse
  QString goods = {};  // g_sn exactly; "" for every goods
};

// The moment that closes a day: "yyyy-MM-dd 23:59:59" (a row at 23:59 of the day counts).
QString endOfDay(const QString& date);

// One select (columns id, g_sn, ck_sn, gl_kc, gl_kczje, gl_pjjj, ck_name) to use as a
// derived table: "(" + sql + ") d".  A goods and warehouse without a ledger row up to the
// moment is not in it.  `moment` is compared as text ("yyyy-MM-dd HH:mm:ss" or shorter).
Statement lastLedgerRowsStatement(const QString& moment, const LastLedgerFilter& filter = {});

// The id of the row that stood last for one goods and warehouse, as a scalar subquery over
// the ledger (alias x) for a select that names the pair in its own columns: one probe of the
// index (g_sn, ck_sn, gl_kdrq, id), read backwards from the moment.  Where the pairs are
// known (a report over goods and warehouses), a probe per pair costs far less than the
// grouped walk of the whole index above.  NULL when the pair has no such row.
struct LastLedgerProbe {
  QString goodsColumn;      // "p.g_sn"
  QString warehouseColumn;  // "p.ck_sn"
  QString moment;           // compared as text, as above
  bool before = false;      // rows strictly before the moment (an opening balance)
  QString from = {};        // when given, only rows dated from it on count
  // A further condition on the row (alias x) with its parameters, such as a report's key.
  QString rowCondition = {};
  QVariantList rowParams = {};
  // The columns the probe answers: its id as a scalar; several (such as "x.gl_kc,x.gl_kczje")
  // make it a derived table for a LATERAL join where the engine has one, which reads the row's figures in
  // the probe itself instead of joining the ledger again by id.
  QString columns = QStringLiteral("x.id");
};
Statement lastLedgerIdProbe(const LastLedgerProbe& probe);

}  // namespace books
