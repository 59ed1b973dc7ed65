/*
 * Turns database rows into the texts and keys that combos show. The public functions put together
 * a select and hand it to readKeyed or readColumn, which run it and keep its row order;
 * customerSalesmen instead reads its own rows and sorts them in memory. Table and column names are
 * joined into the statement, while values travel as bound parameters. The account sets are read
 * over ADOConnZT, everything else over ADOConn.
 */
#include "core/comborows.h"

#include <algorithm>
#include <vector>

#include "core/loginstate.h"
#include "core/rights.h"
#include "db/database.h"
#include "db/datamodule.h"

namespace combos {

namespace {

// The connection is a parameter because accountSetRows reads from another one than the rest.
QList<KeyedRow> readKeyed(Connection& conn, const QString& sql, const QString& display, const QString& key,
                          const QVariantList& params = {}) {
  QList<KeyedRow> out;
  Query q(&conn);
  q.setSql(sql, params);
  q.open();
  while (q.next()) out.append({q.str(display), q.str(key)});
  return out;
}

QStringList readColumn(const QString& sql, const QString& display, const QVariantList& params = {}) {
  QStringList out;
  Query q(&dm().ADOConn);
  q.setSql(sql, params);
  q.open();
  while (q.next()) out << q.str(display);
  return out;
}

QString selectAll(const QString& table, const QString& where, const QString& order) {
  QString sql = QStringLiteral("select * from ") + table;
  // The condition brings its own "where"; a blank one, as plainRows passes, is left out.
  if (!where.trimmed().isEmpty()) sql += QLatin1Char(' ') + where;
  return sql + QStringLiteral(" order by ") + order;
}

// " and <binding>" with its pattern when staff binding applies to the operator.
void bindWarehouses(QString& sql, QVariantList& params) {
  // Text and parameter are added together or not at all, so placeholders and values stay matched.
  // The statement must already have a where clause, since the addition starts with " and ".
  if (!warehouseBindingApplies()) return;
  sql += QStringLiteral(" and ") + warehouseBoundCondition(QStringLiteral("ck_sn"));
  params << operatorWarehousePattern();
}

}  // namespace

QList<KeyedRow> keyedRows(const QString& table, const QString& display, const QString& key, const QString& where,
                          const QString& order) {
  return readKeyed(dm().ADOConn, selectAll(table, where, order), display, key);
}

QStringList plainRows(const QString& table, const QString& display, const QString& order) {
  return readColumn(selectAll(table, {}, order), display);
}

QList<KeyedRow> accountSetRows(const QString& table, const QString& display, const QString& key,
                               const QString& order) {
  // The order text follows a comma, so it must not be empty.
  return readKeyed(dm().ADOConnZT,
                   QStringLiteral("select * from ") + table +
                       QStringLiteral(" where zt_forbid=0 order by zt_default desc,") + order,
                   display, key);
}

QList<KeyedRow> employeeRows(const QString& flagColumn) {
  QString sql = QStringLiteral("select * from jxc_user where u_jy=0");
  QVariantList params;
  bindWarehouses(sql, params);
  // A NULL flag fails this test too, so such staff are left out.
  if (!flagColumn.isEmpty()) sql += QStringLiteral(" and ") + flagColumn + QStringLiteral("<>0");
  sql += QStringLiteral(" order by id");
  return readKeyed(dm().ADOConn, sql, QStringLiteral("u_name"), QStringLiteral("u_sn"), params);
}

QList<KeyedRow> customerSalesmen(const QString& customerSn, const QString& display, const QString& key) {
  const QString list = dm().queryScalar(QStringLiteral("select kh_usn from jxc_khxx where kh_sn=?"), {customerSn});
  // Only these two columns are selected, so display and key must each be one of them.
  QString sql = QStringLiteral("select u_sn,u_name from jxc_user where u_jy=0 and u_xs<>0");
  QVariantList params;
  bindWarehouses(sql, params);
  struct Row {
    int sort;
    QString sn;
    KeyedRow item;
  };
  std::vector<Row> rows;
  {
    Query q(&dm().ADOConn);
    q.setSql(sql, params);
    q.open();
    while (q.next()) {
      const QString sn = q.str(QStringLiteral("u_sn"));
      // The customer's own salesmen: their codes occur in its list.
      const bool own = !sn.isEmpty() && list.contains(sn);
      rows.push_back({own ? 1 : 2, sn, {q.str(display), q.str(key)}});
    }
  }
  // The statement has no order of its own, so the order is made here: with codes A01, A02, A03 and
  // a list "A02,", the result is A02, A01, A03. Equal codes stay in the order they were read.
  std::stable_sort(rows.begin(), rows.end(), [](const Row& a, const Row& b) {
    if (a.sort != b.sort) return a.sort < b.sort;
    return a.sn < b.sn;
  });
  QList<KeyedRow> out;
  for (const Row& r : rows) out.append(r.item);
  return out;
}

QStringList goodsUnitNames(const QString& goodsSn) {
  // The auxiliary units are sorted in their own query and appended, so the base unit stays first
  // whatever its name.
  QStringList units = readColumn(QStringLiteral("select dw_name from jxc_goods where g_sn=?"), QStringLiteral("dw_name"),
                                 {goodsSn});
  if (isTrue(loginState().setting(QStringLiteral("cs_fzdw"))))
    units << readColumn(QStringLiteral("select distinct dw_name from jxc_goodsdw where g_sn=? order by dw_name"),
                        QStringLiteral("dw_name"), {goodsSn});
  return units;
}

}  // namespace combos
