#include "core/processingposting.h"

#include "core/bookslinks.h"
#include "core/bookssql.h"
#include "core/cancelframe.h"
#include "core/errors.h"
#include "core/fifo.h"
#include "core/oplog.h"
#include "core/postingrows.h"
#include "core/stockstep.h"

using namespace books;

namespace {

struct OrderHeader {
  QString warehouse, time, handler, department, departmentName, note;
};

// The checked header with its department; gone master rows, product or material goods and
// material warehouses refuse the check.
OrderHeader orderHeader(const QString& number) {
  Rows h = readDocumentHeader(QStringLiteral("select a.ck_sn,a.jg_scrq,a.u_sn,a.de_sn,d.de_name,a.jg_note from "
                                             "jxc_scjgd a,jxc_user b,jxc_ckxx c,jxc_dept d where a.u_sn=b.u_sn and "
                                             "a.ck_sn=c.ck_sn and a.de_sn=d.de_sn and a.jg_status=1 and a.gl_djh=? "
                                             "order by a.id desc limit 1"),
                              number, QStringLiteral("经办人、仓库或生产部门"));
  refuseMissingGoods(QStringLiteral("jxc_scjgdlb"), number);
  const QString material = scalar(QStringLiteral("select m.pl_gsn from jxc_scjgdpl m where m.gl_djh=? and not exists "
                                                 "(select 1 from jxc_goods d where d.g_sn=m.pl_gsn) order by m.id limit 1"),
                                  {number});
  if (!material.isEmpty())
    throw CoreError(QStringLiteral("单据中的配料“") + material + QStringLiteral("”不存在，不能审核！"));
  const QString warehouse = scalar(QStringLiteral("select coalesce(m.ck_sn,'') from jxc_scjgdpl m where m.gl_djh=? "
                                                  "and not exists (select 1 from jxc_ckxx f where f.ck_sn=m.ck_sn) "
                                                  "order by m.id limit 1"),
                                   {number});
  if (!warehouse.isEmpty() ||
      exists(QStringLiteral("select id from jxc_scjgdpl where gl_djh=? and (ck_sn is null or ck_sn='') limit 1"),
             {number}))
    throw CoreError(QStringLiteral("单据中配料的仓库“") + warehouse + QStringLiteral("”不存在，不能审核！"));
  return {h.str(0, 0), h.str(0, 1), h.str(0, 2), h.str(0, 3), h.str(0, 4), h.str(0, 5)};
}

// The labour of every product whose goods carries a rate, at the goods' current rate.
void bookWages(const QString& number, const OrderHeader& h) {
  exec(QStringLiteral("insert into jxc_yyfy (gl_djh,fy_rq,fy_lx,fy_je,u_sn,fy_note,a_name,fy_sc,fy_flag,de_sn,fy_kmmc,"
                      "fy_chk) select a.gl_djh,?,'应付工资',-1*coalesce(a.jg_sl,0)*b.g_rgf,?,?,?,'费用','1',?,'现金','1' "
                      "from jxc_scjgdlb a,jxc_goods b where a.g_sn=b.g_sn and b.g_rgf>0 and a.gl_djh=? order by a.id"),
       {h.time, h.handler, QString(QStringLiteral("产品加工单") + number + QStringLiteral("产生的人工费")), operatorName(),
        h.department, number});
}

// FIFO: the materials consume their batches; each product line takes what its materials cost.
void consumeMaterials(const QString& number, const OrderHeader& h) {
  exec(QStringLiteral("delete from jxc_scjgdwshpl where a_name=?"), {operatorName()});
  exec(QStringLiteral("delete from jxc_cklist where gl_djh=?"), {number});
  Rows m = select(QStringLiteral("select g_sn,pl_gsn,coalesce(pl_zsl,0),coalesce(pl_sl,0),ck_sn from jxc_scjgdpl where "
                                 "gl_djh=? order by id"),
                  {number});
  for (int i = 0; i < m.size(); ++i)
    consumeMaterialLots(number, m.str(i, 0), m.str(i, 1), m.str(i, 4), h.time, QStringLiteral("1"), m.num(i, 3),
                        m.num(i, 2));
  Rows cost = select(QStringLiteral("select g_sn,coalesce(sum(pl_cb),0),coalesce(sum(pl_zcb),0) from jxc_scjgdwshpl "
                                    "where a_name=? group by g_sn order by g_sn"),
                     {operatorName()});
  for (int i = 0; i < cost.size(); ++i)
    exec(QStringLiteral("update jxc_scjgdlb set jg_cb=?,jg_zcb=? where gl_djh=? and g_sn=?"),
         {cost.num(i, 1), cost.num(i, 2), number, cost.str(i, 0)});
  // The scratch served this pricing only.
  exec(QStringLiteral("delete from jxc_scjgdwshpl where a_name=?"), {operatorName()});
}

// The ledger rows: products in at the material cost (with labour when it counts), then the
// materials out of their own warehouses.
void writeOrderLedger(const QString& number, const OrderHeader& h) {
  const bool withLabour = settingOn(QStringLiteral("cs_cs024"));
  const QString unit = withLabour ? QStringLiteral("coalesce(b.jg_cb,0)+coalesce(b.jg_rgf,0)")
                                  : QStringLiteral("coalesce(b.jg_cb,0)");
  const QString value = withLabour ? QStringLiteral("coalesce(b.jg_zcb,0)+coalesce(b.jg_zrgf,0)")
                                   : QStringLiteral("coalesce(b.jg_zcb,0)");
  const QString columns = QStringLiteral(
      "gl_kdrq,g_name,gl_dj,gl_taxdj,gl_sl,gl_sysl,gl_zje,gl_je,gl_lr,gl_tax,gl_taxje,gl_lsj,gl_dzl,gl_fdmc,g_xlh,t_ph,"
      "ck_sn,ghs_sn,ghs_name,gl_note");
  stock::writeLedgerRows(QStringLiteral("jg"), columns,
                         QStringLiteral("?,d.g_name,") + unit + QLatin1Char(',') + unit +
                             QStringLiteral(",coalesce(b.jg_sl,0),coalesce(b.jg_sl,0),") + value + QLatin1Char(',') +
                             value +
                             QStringLiteral(",0,0,0,0,1,'','','',f.ck_sn,?,?,? from jxc_scjgdlb b,jxc_goods d,jxc_user e,"
                                            "jxc_ckxx f where b.g_sn=d.g_sn and e.u_sn=? and f.ck_sn=? and b.gl_djh=? "
                                            "order by b.id"),
                         {h.time, h.department, h.departmentName, h.note, h.handler, h.warehouse, number});
  // A material line takes the product line's operator; its goods are the material.
  stock::writeLedgerRows(
      QStringLiteral("pl"), columns,
      QStringLiteral("?,d.g_name,b.pl_dj,b.pl_dj,-1*b.pl_zsl,b.pl_zsl,-1*b.pl_zcb,-1*b.pl_zcb,0,0,0,0,1,'','','',f.ck_sn,"
                     "?,?,? from (select m.id,m.gl_djh,m.pl_gsn as g_sn,m.ck_sn,coalesce(m.pl_dj,0) as pl_dj,"
                     "coalesce(m.pl_zsl,0) as pl_zsl,coalesce(m.pl_zcb,0) as pl_zcb,coalesce((select min(p.a_name) "
                     "from jxc_scjgdlb p where p.gl_djh=m.gl_djh and p.g_sn=m.g_sn),m.a_name) as a_name from "
                     "jxc_scjgdpl m where m.gl_djh=?) b,jxc_goods d,jxc_user e,jxc_ckxx f where b.g_sn=d.g_sn and "
                     "e.u_sn=? and f.ck_sn=b.ck_sn order by b.id"),
      {h.time, h.department, h.departmentName, h.note, number, h.handler});
}

// Every ledger row of the order through the stock step, products first.
void moveStock(const QString& number) {
  Rows rows = select(QStringLiteral("select id,g_sn,gl_sl,gl_dj,gl_zje,gl_kdrq,gl_flag,ck_sn from jxc_goodslist where "
                                    "gl_djh=? and gl_flag in ('jg','pl') order by id"),
                     {number});
  stock::Step step;
  step.postAll(stock::movementsOf(rows,
                                  {.counter = QStringLiteral("g_cgpl"),
                                   .counterStep = 1,
                                   .monthSummary = true,
                                   .refreshAverage = true},
                                  1));
  // Each goods' last production price: the cost of its last row.
  exec(QStringLiteral("update jxc_goods set g_scjj=(select l.gl_dj from jxc_goodslist l where l.gl_djh=? and "
                      "l.g_sn=jxc_goods.g_sn and l.gl_flag in ('jg','pl') order by l.id desc limit 1) where g_sn in "
                      "(select g_sn from jxc_goodslist where gl_djh=? and gl_flag in ('jg','pl'))"),
       {number, number});
}

// FIFO: one batch per product line at the material cost, keyed by the line's id2.
void makeProductBatches(const QString& number, const OrderHeader& h) {
  exec(QStringLiteral("delete from jxc_rklist where gl_djh=?"), {number});
  exec(QStringLiteral("insert into jxc_rklist (gl_flag,gl_djh,gl_kdrq,g_sn,gl_dj,gl_sl,gl_zje,ck_sn,gl_sysl,gl_dqkc,"
                      "id2) select 'jg',gl_djh,?,g_sn,coalesce(jg_cb,0),coalesce(jg_sl,0),coalesce(jg_zcb,0),?,"
                      "coalesce(jg_sl,0),0,id2 from jxc_scjgdlb where gl_djh=? order by id"),
       {h.time.left(10), h.warehouse, number});
}

}  // namespace

void postProcessingOrder(const QString& number) {
  StatementScope scope;
  const OrderHeader h = orderHeader(number);
  cancel::monthStep(h.time, h.warehouse);
  bookWages(number, h);
  exec(QStringLiteral("update jxc_scjgdlb set id2=id where gl_djh=?"), {number});
  exec(QStringLiteral("update jxc_scjgdpl set id2=id,jg_rksl=0 where gl_djh=?"), {number});
  const bool fifo = fifoCosting();
  if (fifo) consumeMaterials(number, h);
  writeOrderLedger(number, h);
  exec(QStringLiteral("update jxc_scjgdlb set jg_rksl=jg_sl where pl_flag='1' and gl_djh=?"), {number});
  moveStock(number);
  if (fifo) makeProductBatches(number, h);
  writeLog(QStringLiteral("增加已审核生产加工单") + number);
}
