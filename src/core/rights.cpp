/*
 * Answers whether a role holds a right and opens the supplier and customer lists for choosing
 * partners. The signed-in operator's role, settings and code come from loginState(); the code, as
 * a LIKE pattern over ck_asn, finds the operator's warehouses for both the rights test and the
 * lists. The lists are named queries of dm(), so each opening replaces the statement set by the
 * one before.
 */
#include "core/rights.h"

#include "core/loginstate.h"
#include "db/database.h"
#include "db/datamodule.h"

namespace {

// Module names are the fixed rights columns; anything else is refused rather than
// spliced into a statement.
bool isRightsColumn(const QString& module) {
  // A module added to the rights must be listed here too, or both permission checks answer false
  // for it.
  static const QStringList columns = {"cggl", "xsgl", "kcgl", "tjgl", "qtcz", "scjg", "scjh", "wlzk", "rcgl"};
  return columns.contains(module);
}

// With "1101", position 3 reads index 2, a "0", and is refused; position 5 lies past the end and
// is refused too, so a short or empty text grants nothing there.
bool holds(const QString& rights, int position) {
  return position >= 1 && position <= rights.size() && rights.at(position - 1) == QLatin1Char('1');
}

}  // namespace

QString operatorWarehousePattern() { return likeContaining(loginState().operatorSn); }

// The outer parentheses keep the "or" together when a caller puts "and" before it; without them
// forbidden partners would slip in. The column name goes in as plain text, so pass only fixed
// names.
QString warehouseBoundCondition(const QString& column) {
  return QStringLiteral("(") + column + QStringLiteral("='-1' or ") + column +
         QStringLiteral(" in (select ck_sn from jxc_ckxx where ck_asn like ? escape '\\'))");
}

bool hasPermission(const QString& module, int position) {
  const LoginState& s = loginState();
  if (!isRightsColumn(module)) return false;
  if (s.setting(QStringLiteral("cs_cgyh")) == QStringLiteral("1") && s.roleSn != kAdministratorRole) {
    // Only whether some warehouse matches counts here, not which one.
    const QString warehouse =
        dm().queryScalar(QStringLiteral("select ck_sn from jxc_ckxx where ck_asn like ? escape '\\'"),
                         {operatorWarehousePattern()});
    if (warehouse.isEmpty()) return false;
  }
  const QString rights =
      dm().queryScalar(QStringLiteral("select ") + module + QStringLiteral(" from jxc_role where r_sn=?"), {s.roleSn});
  return holds(rights, position);
}

bool operatorHasPermission(const QString& module, int position, const QString& operatorName) {
  if (!isRightsColumn(module)) return false;
  const QString rights = dm().queryScalar(QStringLiteral("select a.") + module +
                                              QStringLiteral(" from jxc_role a,jxc_admin b where a.r_sn=b.r_sn and b.a_name=?"),
                                          {operatorName});
  return holds(rights, position);
}

bool warehouseBindingApplies() {
  const LoginState& s = loginState();
  return isTrue(s.setting(QStringLiteral("cs_shtc"))) && s.roleSn != kAdministratorRole;
}

void openSupplierList() {
  Query& q = dm().query(QStringLiteral("Q_Ghsxx"));
  q.setSql(QString());  // back to its default statement
  q.open();
}

void openCustomerList() {
  Query& q = dm().query(QStringLiteral("Q_Khxx"));
  q.setSql(QString());
  q.open();
}

void openSupplierListForOperator(const QString& orderFlag) {
  // Any flag other than "1" gives oldest first, and only these two words can reach the statement.
  const QString direction = orderFlag == QStringLiteral("1") ? QStringLiteral("desc") : QStringLiteral("asc");
  QString sql;
  QVariantList params;
  if (warehouseBindingApplies()) {
    sql = QStringLiteral("select * from jxc_ghsxx where ghs_forbid=0 and ") +
          warehouseBoundCondition(QStringLiteral("ck_sn")) + QStringLiteral(" order by id ") + direction;
    // Bound only in this branch, as the other statement has no placeholder.
    params << operatorWarehousePattern();
  } else {
    sql = QStringLiteral("select * from jxc_ghsxx where ghs_forbid=0 order by id ") + direction;
  }
  Query& q = dm().query(QStringLiteral("Q_Ghsxx"));
  q.setSql(sql, params);
  q.open();
}

void openCustomerListForOperator(const QString& orderFlag) {
  const QString direction = orderFlag == QStringLiteral("1") ? QStringLiteral("desc") : QStringLiteral("asc");
  // The inner join drops a customer whose kt_sn has no row in jxc_khtype.
  QString sql = QStringLiteral(
      "select a.*,b.kt_name as ktname from jxc_khxx a,jxc_khtype b where a.kt_sn=b.kt_sn and a.kh_forbid=0 ");
  QVariantList params;
  if (warehouseBindingApplies()) {
    sql += QStringLiteral("and ") + warehouseBoundCondition(QStringLiteral("a.ck_sn")) + QStringLiteral(" ");
    params << operatorWarehousePattern();
  }
  sql += QStringLiteral("order by a.id ") + direction;
  Query& q = dm().query(QStringLiteral("Q_Khxx"));
  q.setSql(sql, params);
  q.open();
}
