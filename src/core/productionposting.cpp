#include "core/productionposting.h"

#include "core/bookslinks.h"
#include "core/bookssql.h"
#include "core/cancelframe.h"
#include "core/fifo.h"
#include "core/oplog.h"
#include "core/postingrows.h"
#include "core/stockstep.h"

using namespace books;

void postProductionReceipt(const QString& number) {
  StatementScope scope;
  Rows h = readDocumentHeader(QStringLiteral("select a.ck_sn,a.sc_rq,d.de_name from jxc_scrkd a,jxc_user b,jxc_ckxx c,"
                                             "jxc_dept d where a.u_sn=b.u_sn and a.ck_sn=c.ck_sn and a.de_sn=d.de_sn "
                                             "and a.sc_status=1 and a.gl_djh=? order by a.id desc limit 1"),
                              number, QStringLiteral("经办人、仓库或生产部门"));
  refuseMissingGoods(QStringLiteral("jxc_scrksp"), number);
  const QString warehouse = h.str(0, 0), date = h.str(0, 1), departmentName = h.str(0, 2);

  stock::writeLedgerRows(
      QStringLiteral("sc"),
      QStringLiteral("gl_kdrq,g_name,gl_dj,gl_taxdj,gl_sl,gl_sysl,gl_zje,gl_je,gl_lr,gl_tax,gl_taxje,gl_lsj,gl_dzl,"
                     "gl_fdmc,ck_sn,ghs_sn,ghs_name,gl_bz,gl_note"),
      QStringLiteral("c.sc_rq,d.g_name,coalesce(b.sc_dj,0),coalesce(b.sc_dj,0),coalesce(b.sc_sl,0),coalesce(b.sc_sl,0),"
                     "coalesce(b.sc_zje,0),coalesce(b.sc_zje,0),0,0,0,0,1,'',f.ck_sn,c.de_sn,?,b.sc_bz,c.sc_note from "
                     "jxc_scrksp b,jxc_scrkd c,jxc_goods d,jxc_user e,jxc_ckxx f where b.gl_djh=c.gl_djh and "
                     "b.g_sn=d.g_sn and c.u_sn=e.u_sn and c.ck_sn=f.ck_sn and c.sc_status=1 and b.gl_djh=? order by "
                     "b.id"),
      {departmentName, number});

  Rows rows = select(QStringLiteral("select id,g_sn,gl_sl,gl_dj,gl_zje,gl_kdrq,gl_flag from jxc_goodslist where "
                                    "gl_djh=? and gl_flag='sc' order by id"),
                     {number});
  stock::Step step;
  step.postRows(rows, {.warehouse = warehouse, .refreshAverage = true}, 1);
  writeLog(QStringLiteral("增加生产加入库商品") + number + QStringLiteral("，共") + QString::number(rows.size()) +
           QStringLiteral("种商品"));
  if (fifoCosting())
    stock::makeBatchesFromLedger(number, QStringLiteral("sc"), date.left(10), QStringLiteral("gl_zje"), false,
                                 QStringLiteral("id"));
  cancel::monthStep(date, warehouse);
}
