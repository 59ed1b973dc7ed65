/*
 * Builds the stock page's warehouse choices from the login state and jxc_ckxx, read anew at each
 * call, and supplies the messages for empty lists.
 */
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
  // Either condition is enough: with cs_cgyh at "1" an administrator still gets every warehouse.
  // The "-1" item goes in before the rows are read, so it stays first.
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

QString nothingToPrintText() { return QStringLiteral("列表中没有记录，没有可打印的内容！"); }
QString nothingToExportText() { return QStringLiteral("列表中没有记录，没有可导出的内容！"); }

}  // namespace shell::reminders
