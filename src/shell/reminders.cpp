#include "shell/reminders.h"

#include "core/loginstate.h"
#include "core/oplog.h"
#include "core/rights.h"
#include "db/database.h"
#include "db/datamodule.h"

namespace shell::reminders {
namespace {

QString operatorPattern() { return QStringLiteral("%") + loginState().operatorSn + QStringLiteral("%"); }

}  // namespace

std::vector<Warehouse> warehouses() {
  const LoginState& state = loginState();
  std::vector<Warehouse> list;
  Query q(&dm().ADOConn);
  if (state.setting(QStringLiteral("cs_cgyh")) != QStringLiteral("1") || state.roleSn == kAdministratorRole) {
    list.push_back({QStringLiteral("所有仓库"), QString::fromLatin1(kAllWarehouses)});
    q.setSql(QStringLiteral("select ck_name,ck_sn from jxc_ckxx order by id"));
  } else {
    q.setSql(QStringLiteral("select ck_name,ck_sn from jxc_ckxx where ck_asn like ? order by id"), {operatorPattern()});
  }
  q.open();
  while (q.next()) list.push_back({q.str(0), q.str(1)});
  return list;
}

Statement lowStockStatement(const QString& warehouseKey, const QString& searchText) {
  const QString pattern = likeContaining(sanitizeInput(searchText.trimmed()).toLower());
  Statement s;
  if (warehouseKey == QLatin1String(kAllWarehouses)) {
    s.sql = QStringLiteral(
        "select g_sn,g_name,dw_name,gg_name,color_name,g_zdkc,g_kc as kc from jxc_goods "
        "where g_kc<g_zdkc and g_zdkc>0 and g_sn<>'00000000' and g_jy=0 "
        "and (lower(g_sn) like ? escape '\\' or lower(g_name) like ? escape '\\' or lower(g_jm) like ? escape '\\') "
        "order by g_kc,g_sn");
    s.params = {pattern, pattern, pattern};
  } else {
    s.sql = QStringLiteral(
        "select a.g_sn,a.g_name,a.dw_name,a.gg_name,a.color_name,a.g_zdkc,b.kc_sl as kc "
        "from jxc_goods a,jxc_kcsp b where a.g_sn=b.g_sn and b.kc_sl<a.g_zdkc and a.g_zdkc>0 "
        "and a.g_sn<>'00000000' and a.g_jy=0 and b.ck_sn=? "
        "and (lower(a.g_sn) like ? escape '\\' or lower(a.g_name) like ? escape '\\' or lower(a.g_jm) like ? escape '\\') "
        "order by b.kc_sl,a.g_sn");
    s.params = {warehouseKey, pattern, pattern, pattern};
  }
  return s;
}

Statement receivablesStatement(const QString& customerSn) {
  Statement s;
  QString source = QStringLiteral("jxc_khxx b");
  if (warehouseBindingApplies()) {
    // Each customer once, whether it belongs to one of the operator's warehouses or to all.
    source = QStringLiteral(
        "(select m.* from jxc_khxx m where m.kh_forbid=0 and (m.ck_sn='-1' or m.ck_sn in "
        "(select n.ck_sn from jxc_ckxx n where n.ck_asn like ?))) b");
    s.params << operatorPattern();
  }
  s.sql = QStringLiteral("select a.*,b.kh_name,b.kh_tele,b.kh_address,c.u_name from jxc_ysyfk a inner join ") + source +
          QStringLiteral(
              " on a.k_ghskh=b.kh_sn left join jxc_user c on a.u_sn=c.u_sn "
              "where a.k_type='kh' and b.kh_forbid=0 and a.k_ljje<>0 and a.id in "
              "(select max(x.id) from jxc_ysyfk x where x.k_type='kh' and x.k_rq="
              "(select max(y.k_rq) from jxc_ysyfk y where y.k_type='kh' and y.k_ghskh=x.k_ghskh) "
              "group by x.k_ghskh)");
  if (!customerSn.isEmpty()) {
    s.sql += QStringLiteral(" and a.k_ghskh=?");
    s.params << customerSn;
  }
  s.sql += QStringLiteral(" order by a.k_ghskh,a.k_rq,a.id");
  return s;
}

QString countText(int rows) { return QString::number(rows) + QStringLiteral(" 条"); }
QString nothingToPrintText() { return QStringLiteral("列表中没有记录，没有可打印的内容！"); }
QString nothingToExportText() { return QStringLiteral("列表中没有记录，没有可导出的内容！"); }

}  // namespace shell::reminders
