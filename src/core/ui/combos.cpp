#include "core/ui/combos.h"

#include <QComboBox>
#include <algorithm>
#include <vector>

#include "core/loginstate.h"
#include "core/rights.h"
#include "db/database.h"
#include "db/datamodule.h"

namespace {

const QString kAllKey = QStringLiteral("-1");

// Adds D with key K for every row of the statement.
void addRows(QComboBox* combo, Connection& conn, const QString& sql, const QString& display, const QString& key,
             const QVariantList& params = {}) {
  Query q(&conn);
  q.setSql(sql, params);
  q.open();
  while (q.next()) addKeyedItem(combo, q.str(display), q.str(key));
}

void addPlainRows(QComboBox* combo, const QString& sql, const QString& display) {
  Query q(&dm().ADOConn);
  q.setSql(sql);
  q.open();
  while (q.next()) combo->addItem(q.str(display));
}

QString selectAll(const QString& table, const QString& where, const QString& order) {
  QString sql = QStringLiteral("select * from ") + table;
  if (!where.trimmed().isEmpty()) sql += QLatin1Char(' ') + where;
  return sql + QStringLiteral(" order by ") + order;
}

}  // namespace

void addKeyedItem(QComboBox* combo, const QString& text, const QString& key) {
  combo->addItem(text, QVariant::fromValue(TMyObject{key}));
}

void fillKeyedCombo(QComboBox* combo, const QString& table, const QString& display, const QString& leading,
                    const QString& order, const QString& key) {
  combo->clear();
  if (!leading.isEmpty()) addKeyedItem(combo, leading, kAllKey);
  addRows(combo, dm().ADOConn, selectAll(table, {}, order), display, key);
}

void fillKeyedComboWhere(QComboBox* combo, const QString& table, const QString& display, const QString& trailing,
                         const QString& where, const QString& order, const QString& key) {
  combo->clear();
  addRows(combo, dm().ADOConn, selectAll(table, where, order), display, key);
  if (!trailing.isEmpty() && !where.trimmed().isEmpty()) addKeyedItem(combo, trailing, kAllKey);
}

void fillKeyedComboFiltered(QComboBox* combo, const QString& table, const QString& display, const QString& leading,
                            const QString& where, const QString& order, const QString& key) {
  combo->clear();
  if (!leading.isEmpty()) addKeyedItem(combo, leading, kAllKey);
  addRows(combo, dm().ADOConn, selectAll(table, where, order), display, key);
}

void fillWarehouseCombo(QComboBox* combo, const QString& table, const QString& display, const QString& leading,
                        const QString& where, const QString& order, const QString& key) {
  combo->clear();
  if (leading == QStringLiteral("所有仓库")) addKeyedItem(combo, leading, kAllKey);
  addRows(combo, dm().ADOConn, selectAll(table, where, order), display, key);
}

void fillKeyedVclCombo(QComboBox* combo, const QString& table, const QString& display, const QString& order,
                       const QString& key) {
  combo->clear();
  addRows(combo, dm().ADOConn, selectAll(table, {}, order), display, key);
}

void fillComboItems(QComboBox* combo, const QString& table, const QString& display, const QString& extra,
                    const QString& blankFlag, const QString& order) {
  combo->clear();
  if (blankFlag == QStringLiteral("1")) combo->addItem(QString());
  if (!extra.isEmpty()) combo->addItem(extra);
  addPlainRows(combo, selectAll(table, {}, order), display);
}

void fillCxComboItems(QComboBox* combo, const QString& table, const QString& display, const QString& extra,
                      const QString& blankFlag, const QString& order) {
  combo->clear();
  if (!extra.isEmpty()) combo->addItem(extra);
  if (blankFlag == QStringLiteral("1")) combo->addItem(QString());
  addPlainRows(combo, selectAll(table, {}, order), display);
}

void fillAccountSetCombo(QComboBox* combo, const QString& table, const QString& display, const QString& order,
                         const QString& key) {
  combo->clear();
  // The default set (zt_default 1) comes first.
  addRows(combo, dm().ADOConnZT,
          QStringLiteral("select * from ") + table + QStringLiteral(" where zt_forbid=0 order by zt_default desc,") + order,
          display, key);
}

void fillEmployeeCombo(QComboBox* combo, const QString& flagColumn, const QString& leading) {
  combo->clear();
  const bool bound = warehouseBindingApplies();
  if (!leading.isEmpty() && !bound) addKeyedItem(combo, leading, kAllKey);
  QString sql = QStringLiteral("select * from jxc_user where u_jy=0");
  QVariantList params;
  if (bound) {
    sql += QStringLiteral(" and ") + warehouseBoundCondition(QStringLiteral("ck_sn"));
    params << operatorWarehousePattern();
  }
  if (!flagColumn.isEmpty()) sql += QStringLiteral(" and ") + flagColumn + QStringLiteral("<>0");
  sql += QStringLiteral(" order by id");
  addRows(combo, dm().ADOConn, sql, QStringLiteral("u_name"), QStringLiteral("u_sn"), params);
}

void fillCustomerSalesmanCombo(QComboBox* combo, const QString& display, const QString& key, const QString& trailing) {
  combo->clear();
  const QString list =
      dm().queryScalar(QStringLiteral("select kh_usn from jxc_khxx where kh_sn=?"), {loginState().currentCustomerSn});
  QString sql = QStringLiteral("select u_sn,u_name from jxc_user where u_jy=0 and u_xs<>0");
  QVariantList params;
  if (warehouseBindingApplies()) {
    sql += QStringLiteral(" and ") + warehouseBoundCondition(QStringLiteral("ck_sn"));
    params << operatorWarehousePattern();
  }
  struct Row {
    int sort;
    QString sn;
    QString text;
    QString key;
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
      rows.push_back({own ? 1 : 2, sn, q.str(display), q.str(key)});
    }
  }
  std::stable_sort(rows.begin(), rows.end(), [](const Row& a, const Row& b) {
    if (a.sort != b.sort) return a.sort < b.sort;
    return a.sn < b.sn;
  });
  for (const Row& r : rows) addKeyedItem(combo, r.text, r.key);
  if (!trailing.isEmpty()) addKeyedItem(combo, trailing, kAllKey);
  if (combo->count() > 0) combo->setCurrentIndex(0);
}

void fillSettlementCombo(QComboBox* combo, const QString& kind) {
  combo->clear();
  addKeyedItem(combo, QStringLiteral("按实付款结算"), QStringLiteral("1"));
  if (kind == QStringLiteral("cg"))
    addKeyedItem(combo, QStringLiteral("余款记入应付帐"), QStringLiteral("2"));
  else if (kind == QStringLiteral("xs"))
    addKeyedItem(combo, QStringLiteral("余款记入应收帐"), QStringLiteral("2"));
}

void fillUnitCombo(QComboBox* combo, const QString& goodsSn) {
  combo->clear();
  {
    Query q(&dm().ADOConn);
    q.setSql(QStringLiteral("select dw_name from jxc_goods where g_sn=?"), {goodsSn});
    q.open();
    while (q.next()) combo->addItem(q.str(0));
  }
  if (isTrue(loginState().setting(QStringLiteral("cs_fzdw")))) {
    Query q(&dm().ADOConn);
    q.setSql(QStringLiteral("select distinct dw_name from jxc_goodsdw where g_sn=? order by dw_name"), {goodsSn});
    q.open();
    while (q.next()) combo->addItem(q.str(0));
  }
}

QString comboKey(const QComboBox* combo, int index) {
  if (!combo || index < 0 || index >= combo->count()) return {};
  const QVariant v = combo->itemData(index);
  if (!v.canConvert<TMyObject>() || v.metaType() != QMetaType::fromType<TMyObject>()) return {};
  return v.value<TMyObject>().comboS;
}

QString vclComboKey(const QComboBox* combo, int index) { return comboKey(combo, index); }
