/*
 * Builds SQL that finds the last ledger row up to a moment, without running it. One statement
 * walks all pairs of goods and warehouse by grouping, the other probes a single pair. In both,
 * values go in as parameters whose order must follow the question marks in the text.
 */
#include "core/lastledger.h"

#include "core/bookssql.h"

namespace books {

// Any time part is cut off first. Dates compare as text, so a bare day would sort before that
// day's rows that carry a time and miss them.
QString endOfDay(const QString& date) { return date.left(10) + QStringLiteral(" 23:59:59"); }

Statement lastLedgerRowsStatement(const QString& moment, const LastLedgerFilter& filter) {
  // The latest date of each pair walks the index (g_sn, ck_sn, gl_kdrq, id) alone; the
  // largest id on that date is one more probe of it per pair.
  QString conditions;
  // The moment comes first because its question mark stands ahead of the added conditions; with
  // both filters the order is moment, warehouse, goods.
  QVariantList params{moment};
  const bool oneWarehouse = !filter.warehouse.isEmpty() && filter.warehouse != QLatin1String("-1");
  if (oneWarehouse) {
    conditions += QStringLiteral(" and ck_sn=?");
    params << filter.warehouse;
  }
  if (!filter.goods.isEmpty()) {
    conditions += QStringLiteral(" and g_sn=?");
    params << filter.goods;
  }
  Statement s;
  // Works from the inside out: y holds the latest date per pair, m the largest id on that date, r
  // the full row. Taking max(id) alone would pick a row entered late but dated earlier.
  s.sql = QStringLiteral(
              "select r.id,r.g_sn,r.ck_sn,r.gl_kc,r.gl_kczje,r.gl_pjjj,r.ck_name from jxc_goodslist r inner join "
              "(select max(x.id) as lid from jxc_goodslist x inner join "
              "(select g_sn,ck_sn,max(gl_kdrq) as kdrq from jxc_goodslist where gl_kdrq<=?") +
          conditions +
          QStringLiteral(
              " group by g_sn,ck_sn) y on x.g_sn=y.g_sn and x.ck_sn=y.ck_sn and x.gl_kdrq=y.kdrq "
              "group by x.g_sn,x.ck_sn) m on r.id=m.lid");
  s.params = params;
  return s;
}

Statement lastLedgerIdProbe(const LastLedgerProbe& p) {
  Statement s;
  // Column names and the row condition are pasted in as SQL text, so they must come from code, not
  // from input.
  s.sql = QStringLiteral("(select ") + p.columns + QStringLiteral(" from jxc_goodslist x where x.g_sn=") + p.goodsColumn +
          QStringLiteral(" and x.ck_sn=") + p.warehouseColumn +
          (p.before ? QStringLiteral(" and x.gl_kdrq<?") : QStringLiteral(" and x.gl_kdrq<=?"));
  s.params << p.moment;
  if (!p.from.isEmpty()) {
    s.sql += QStringLiteral(" and x.gl_kdrq>=?");
    s.params << p.from;
  }
  if (!p.rowCondition.isEmpty()) {
    s.sql += QStringLiteral(" and ") + p.rowCondition;
    // Appended last, as rowCondition follows the moment and the optional lower bound in the text.
    s.params << p.rowParams;
  }
  s.sql += QStringLiteral(" order by x.gl_kdrq desc,x.id desc limit 1)");
  return s;
}

}  // namespace books
