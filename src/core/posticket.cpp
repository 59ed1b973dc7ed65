/*
 * Recognises point-of-sale documents and fills their printed ticket. The report's template is
 * loaded first; then the header, the member it names and the lines are read and handed over as
 * variables and line data. A failed load returns before any query, with no variable set.
 */
#include "core/posticket.h"

#include "core/corehelpers.h"
#include "core/formats.h"
#include "core/printcommon.h"
#include "core/numbering.h"
#include "db/datamodule.h"
#include "platform/report/report.h"

using print_detail::RecordText;

bool isPosDocument(const QString& docNumber) {
  return !dm().queryScalar("select gl_djh from jxc_posxsd where gl_djh=? order by id limit 1", {docNumber}).isEmpty();
}

QString posTicketTitle(const QString& docNumber) {
  if (docnumber::hasPrefix(docNumber, "XS")) return QStringLiteral("POS销售单");
  if (docnumber::hasPrefix(docNumber, "XT")) return QStringLiteral("POS退货单");
  return {};
}

QString posTicketLinesSql() {
  // The left join keeps a line whose goods row is gone, with a null g_name. The join to the header
  // repeats its columns on each line, so a number needs a single header row: a second would print
  // the lines twice.
  return QStringLiteral(
      "select a.g_sn,a.pos_dj,a.pos_dzl,a.pos_sl,a.pos_zje,a.pos_dj*a.pos_dzl as zhdj,b.g_name,c.* "
      "from jxc_posxssp a join jxc_posxsd c on a.gl_djh=c.gl_djh left join jxc_goods b on a.g_sn=b.g_sn "
      "where a.gl_djh=? order by a.id");
}

bool setPosPrintVariables(platform::report::Report& report, const QString& docNumber) {
  if (!report.load(QStringLiteral("posxsd"))) return false;

  const RecordText h = RecordText::read(QStringLiteral("select * from jxc_posxsd where gl_djh=? order by id"), {docNumber});
  const QString payable = amountInWords(core_detail::toNumber(h["pos_yfje"]));
  const QString paid = amountInWords(core_detail::toNumber(h["pos_sfje"]));
  const QString memberSn = h["hy_sn"];

  // No company variable is set: the ticket's heading is the template's own (a shop's
  // name is often not the company's), and a value set here would overwrite it.

  RecordText member;
  // Without a member number `member` stays empty, yet the five variables are still set: a report
  // filled before would otherwise show the previous ticket's member.
  if (!memberSn.isEmpty())
    member = RecordText::read(QStringLiteral("select * from jxc_hyxx where hy_sn=? order by id"), {memberSn});
  report.setVariable(QStringLiteral("hybh"), member["hy_bh"]);
  report.setVariable(QStringLiteral("hyname"), member["hy_name"]);
  report.setVariable(QStringLiteral("hyye"), member["hy_zhje"]);
  report.setVariable(QStringLiteral("hyjf"), member["hy_zjf"]);
  report.setVariable(QStringLiteral("hymobile"), member["hy_mobile"]);

  report.setLines(print_detail::readLines(posTicketLinesSql(), {docNumber}));

  report.setVariable(QStringLiteral("sTitle"), posTicketTitle(docNumber));
  report.setVariable(QStringLiteral("yf"), payable);
  report.setVariable(QStringLiteral("sf"), paid);
  return true;
}
