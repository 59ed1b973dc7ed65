/*
 * Lists the print template catalogue in jxc_bbgl, whole or by one kind's number, and leaves
 * template paths and reseeding to the report and DBO code.
 */
#include "shell/reportlist.h"

#include "db/datamodule.h"
#include "db/dbo.h"
#include "platform/report/reporttemplate.h"

namespace reportlist {

const std::vector<Kind>& kinds() {
  // The numbers are not positions: 5 is skipped, so index 5 carries 4 while index 6 carries 6.
  // Filter by number, never by index.
  static const std::vector<Kind> list = {
      {QStringLiteral("所有类型"), -1}, {QStringLiteral("进货管理"), 0}, {QStringLiteral("销售管理"), 1},
      {QStringLiteral("库存管理"), 2},  {QStringLiteral("往来账款"), 3}, {QStringLiteral("统计报表"), 4},
      {QStringLiteral("系统设置"), 6},  {QStringLiteral("生产加工"), 7},
  };
  return list;
}

QList<Entry> list(int kindNumber) {
  QList<Entry> out;
  Query q(&dm().ADOConn);
  // Any negative number, not just -1, drops the filter.
  if (kindNumber < 0)
    q.setSql(QStringLiteral("select * from jxc_bbgl order by b_lx,id"));
  else
    q.setSql(QStringLiteral("select * from jxc_bbgl where b_lx=? order by b_lx,id"), {kindNumber});
  q.open();
  while (q.next())
    out << Entry{q.value(QStringLiteral("id")).toLongLong(), q.str(QStringLiteral("b_sn")), q.integer(QStringLiteral("b_lx")),
                 q.str(QStringLiteral("b_lxmc")), q.str(QStringLiteral("b_name")), q.str(QStringLiteral("b_file"))};
  return out;
}

QString templatePath(const Entry& entry) { return platform::report::templatePath(entry.file); }

void restoreCatalogue() { DBO::createReportListTable(); }

}  // namespace reportlist
