/*
 * Small independent lookups and writes on the shared data module connection. The lookups fetch a
 * single scalar and treat an empty string as no result. The scratch-row cleanup and the stock-row
 * insert each run inside a transaction object and end with its commit, while the usage counters
 * are single updates.
 */
#include "core/smallroutines.h"

#include <vector>

#include "core/bookssql.h"
#include "core/loginstate.h"
#include "db/database.h"
#include "db/datamodule.h"

// Only the one row that limit 1 returns is judged; other matches are not looked at.
bool rowExists(const QString& table, const QString& column, const QString& keyColumn, const QString& keyValue) {
  QString sql = QStringLiteral("select ") + column + QStringLiteral(" from ") + table;
  QVariantList params;
  if (!keyColumn.isEmpty()) {
    sql += QStringLiteral(" where ") + keyColumn + QStringLiteral("=?");
    params << keyValue;
  }
  sql += QStringLiteral(" limit 1");
  return !dm().queryScalar(sql, params).isEmpty();
}

QString firstIdWhere(const QString& table, const QString& column, const QString& value) {
  return dm().queryScalar(QStringLiteral("select id from ") + table + QStringLiteral(" where ") + column +
                              QStringLiteral("=? order by id limit 1"),
                          {value});
}

// Selects the id rather than the tested column, so the answer does not depend on what that column
// holds.
bool existsWhere(const QString& table, const QString& column, const QString& value) {
  return !dm().queryScalar(QStringLiteral("select id from ") + table + QStringLiteral(" where ") + column +
                               QStringLiteral("=? order by id desc limit 1"),
                           {value})
              .isEmpty();
}

QString importFieldId(const QString& caption, const QString& table) {
  return dm().queryScalar(QStringLiteral("select i_fieldid from jxc_import where i_tablename=? and i_fieldname=?"),
                          {table, caption});
}

// For "aa" in "aaaa", n=2 gives 2, because each search restarts one character after the last hit;
// n=9 stops after the third hit and gives 3. An n of 0 or less gives 0.
int nthPos(const QString& needle, const QString& haystack, int n) {
  if (needle.isEmpty()) return 0;
  int found = -1;
  int from = 0;
  for (int i = 0; i < n; ++i) {
    const int at = static_cast<int>(haystack.indexOf(needle, from, Qt::CaseSensitive));
    if (at < 0) break;
    found = at;
    from = at + 1;
  }
  return found + 1;
}

void clearOperatorTempRows() {
  const QString me = loginState().operatorName;
  Transaction tx(dm().ADOConn);
  for (const char* t : {"jxc_tempspxf", "jxc_scjgdpltmp", "jxc_tempspxf2"})
    dm().execSql(QStringLiteral("delete from ") + QLatin1String(t) + QStringLiteral(" where a_name=?"), {me});
  tx.commit();
}

void ensureDiscountGoodsStockRows(const QString&) {
  // One write that reads nothing back: a posting's check sends it with its commit.
  JoinedTransaction tx(dm().ADOConn);
  // The not null test matters: a single NULL in the list would make "not in" true for no
  // warehouse, and nothing would be inserted. Warehouses that already have the row are passed
  // over, so repeated calls add no second one.
  books::write(
      QStringLiteral("insert into jxc_kcsp (kc_sl,kc_cbj,kc_xssl,ck_sn,g_sn,kc_zsl) select 0,0,0,ck_sn,'00000000',0 "
                     "from jxc_ckxx where ck_sn not in (select ck_sn from jxc_kcsp where g_sn='00000000' and "
                     "ck_sn is not null) order by id"));
  tx.commit();
}

void monthStockHook(const QString&, const QString&) {}

// Without coalesce a NULL counter would stay NULL, since NULL plus 1 is NULL. An unknown staffSn
// changes no row.
void incrementPurchaseCount(const QString& staffSn) {
  books::write(QStringLiteral("update jxc_user set u_cgpl=coalesce(u_cgpl,0)+1 where u_sn=?"), {staffSn});
}

void incrementSaleCount(const QString& staffSn) {
  books::write(QStringLiteral("update jxc_user set u_xspl=coalesce(u_xspl,0)+1 where u_sn=?"), {staffSn});
}
