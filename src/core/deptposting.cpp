#include "core/deptposting.h"

#include "core/bookslinks.h"
#include "core/bookssql.h"
#include "core/cancelframe.h"
#include "core/fifo.h"
#include "core/oplog.h"
#include "core/postingrows.h"
#include "core/rounding.h"
#include "core/stockstep.h"

using namespace books;

namespace {

// The lines take the batches of the issue's warehouse, each piece at the line's cost per
// base unit.
void consumeIssueLines(const QString& number, const QString& warehouse, const QString& day) {
  exec(QStringLiteral("update jxc_bmlysp set idck=-1*id where (idck=0 or idck is null) and gl_djh=?"), {number});
  exec(QStringLiteral("delete from jxc_cklist where gl_djh=?"), {number});
  Rows lines = select(QStringLiteral("select id,idck,g_sn,coalesce(ly_zsl,0),coalesce(gl_djh2,''),coalesce(ly_dj,0),"
                                     "g_zhxs from jxc_bmlysp where gl_djh=? order by id"),
                      {number});
  for (int i = 0; i < lines.size(); ++i) {
    const double factor = lines.num(i, 6) == 0 ? 1.0 : lines.num(i, 6);
    consumeDeptIssueLots(number, lines.str(i, 2), warehouse, day, lines.str(i, 1), lines.str(i, 4), lines.str(i, 0),
                         lines.num(i, 3), round8(lines.num(i, 5) / factor));
  }
}

void insertIssueLedgerRows(const QString& number, const QString& departmentName) {
  const QString perBase = sqlRound(QStringLiteral("coalesce(b.ly_dj,0)*1.0/b.g_zhxs"), 8);
  stock::writeLedgerRows(
      QStringLiteral("ly"),
      QStringLiteral("gl_kdrq,g_name,gl_dj,gl_taxdj,gl_cbj,gl_sl,gl_sysl,gl_zje,gl_je,gl_zcb,gl_lr,gl_tax,gl_taxje,"
                     "gl_lsj,gl_dzl,gl_fdmc,ck_sn,ghs_sn,ghs_name,gl_bz,gl_note,id2,idck,gl_djh2"),
      QStringLiteral("c.ly_rq,d.g_name,") + perBase + QStringLiteral(",") + perBase + QStringLiteral(",") + perBase +
          QStringLiteral(",coalesce(b.ly_zsl,0),coalesce(b.ly_zsl,0),coalesce(b.ly_zje,0),coalesce(b.ly_zje,0),"
                         "coalesce(b.ly_zje,0),0,0,0,0,1,'',f.ck_sn,c.de_sn,?,b.t_ph,c.ly_note,b.id2,coalesce(b.idck,0),"
                         "coalesce(b.gl_djh2,'') from jxc_bmlysp b,jxc_bmlyd c,jxc_goods d,jxc_user e,jxc_ckxx f where "
                         "b.gl_djh=c.gl_djh and b.g_sn=d.g_sn and c.u_sn=e.u_sn and c.ck_sn=f.ck_sn and c.ly_status=1 "
                         "and b.gl_djh=? order by b.id"),
      {departmentName, number});
}

}  // namespace

void postDeptIssue(const QString& number) {
  StatementScope scope;
  const QString op = operatorName();

  Rows h = readDocumentHeader(QStringLiteral("select a.ck_sn,a.ly_rq,a.u_sn,a.de_sn,a.ly_zje from jxc_bmlyd a,"
                                             "jxc_user b,jxc_ckxx c where a.u_sn=b.u_sn and a.ck_sn=c.ck_sn and "
                                             "a.ly_status=1 and a.gl_djh=? order by a.id desc limit 1"),
                              number, QStringLiteral("经办人或仓库"));
  refuseMissingGoods(QStringLiteral("jxc_bmlysp"), number);
  refuseZeroFactor(QStringLiteral("jxc_bmlysp"), number);
  const QString warehouse = h.str(0, 0), date = h.str(0, 1), handler = h.str(0, 2), department = h.str(0, 3);
  const bool hasTotal = !h.value(0, 4).isNull();
  const double total = h.num(0, 4);

  // The batches are drawn before the ledger rows exist.
  if (fifoCosting()) consumeIssueLines(number, warehouse, date.left(10));

  const QString departmentName =
      scalar(QStringLiteral("select de_name from jxc_dept where de_sn=? order by id limit 1"), {department});
  exec(QStringLiteral("update jxc_bmlysp set id2=id,ly_qxsl=0,ly_hhsl=0 where gl_djh=?"), {number});
  insertIssueLedgerRows(number, departmentName);

  Rows rows = select(QStringLiteral("select id,g_sn,gl_sl,gl_dj,gl_zje,gl_kdrq,gl_flag from jxc_goodslist where "
                                    "gl_djh=? and gl_flag='ly' order by id"),
                     {number});
  stock::Step step;
  step.postRows(rows, {.warehouse = warehouse});
  writeLog(QStringLiteral("增加已审核部门领用单") + number + QStringLiteral("，共") + QString::number(rows.size()) +
           QStringLiteral("种商品"));
  cancel::monthStep(date, warehouse);

  if (hasTotal)
    exec(QStringLiteral("insert into jxc_yyfy (gl_djh,fy_rq,fy_lx,fy_je,u_sn,fy_note,a_name,fy_sc,fy_flag,de_sn,"
                        "fy_kmmc,fy_chk) values (?,?,'费用',?,?,?,?,'费用','1',?,'现金','1')"),
         {number, date, round8(-total), handler, QString(QStringLiteral("领用单") + number + QStringLiteral("成本支出")),
          op, department});
}
