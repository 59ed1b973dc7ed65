#include "core/outsourcingposting.h"

#include "core/bookslinks.h"
#include "core/bookssql.h"
#include "core/cancelframe.h"
#include "core/errors.h"
#include "core/oplog.h"
#include "core/ordermaterials.h"
#include "core/postingrows.h"
#include "core/smallroutines.h"
#include "core/stockstep.h"
#include "db/database.h"
#include "platform/clock.h"

using namespace books;

namespace {

struct OutsourcingHeader {
  QString time, note, processor, processorName;
};

// The material lines of the checked product rows, each with the first checked product row of
// its number and product (the handler, date and note it is posted with).
const QString kMaterialLines = QStringLiteral(
    "select m.id,m.gl_djh,m.g_sn as product,m.pl_gsn as g_sn,m.ck_sn,coalesce(m.pl_sl,0) as pl_sl,"
    "coalesce(m.pl_dj,0) as pl_dj,coalesce(m.pl_zsl,0) as pl_zsl,coalesce(m.pl_zcb,0) as pl_zcb,m.a_name,p.u_sn "
    "from jxc_wfjgdpl m join jxc_wfjgd p on p.id=(select min(r.id) from jxc_wfjgd r where r.gl_djh=m.gl_djh and "
    "r.g_sn=m.g_sn and r.wf_status=1) where m.gl_djh=?");

// The order's header from its first checked row with the processor's name; a gone processor
// or handler, and material lines that could not be posted, refuse the check.
OutsourcingHeader outsourcingHeader(const QString& number) {
  Rows h = readDocumentHeader(QStringLiteral("select a.wf_fdrq,coalesce(a.wf_note,''),a.ghs_sn,c.ghs_name from "
                                             "jxc_wfjgd a,jxc_user b,jxc_ghsxx c where a.u_sn=b.u_sn and "
                                             "a.ghs_sn=c.ghs_sn and a.wf_status=1 and a.gl_djh=? order by a.id limit 1"),
                              number, QStringLiteral("经办人或外发厂商"));
  // Every product row's handler: each line is posted with its own row's.
  if (exists(QStringLiteral("select id from jxc_wfjgd a where a.wf_status=1 and a.gl_djh=? and not exists (select 1 "
                            "from jxc_user b where b.u_sn=a.u_sn) limit 1"),
             {number}))
    throw CoreError(QStringLiteral("单据") + number + QStringLiteral("的经办人或外发厂商不存在，不能审核！"));
  // The first material line that could not be posted: the value it shows, what is missing.
  struct Missing {
    const char* value;
    const char* condition;
    const char* before;
    const char* after;
  };
  static const Missing kMissing[] = {
      // (A line of a product row still being entered elsewhere, status empty, waits for it.)
      {"m.pl_gsn", "select 1 from jxc_wfjgd p where p.gl_djh=m.gl_djh and p.g_sn=m.g_sn", "单据中配料“",
       "”的加工产品不存在，不能审核！"},
      {"m.pl_gsn", "select 1 from jxc_goods d where d.g_sn=m.pl_gsn", "单据中的配料“", "”不存在，不能审核！"},
      {"coalesce(m.ck_sn,'')", "select 1 from jxc_ckxx f where f.ck_sn=m.ck_sn", "单据中配料的仓库“",
       "”不存在，不能审核！"},
  };
  for (const Missing& x : kMissing) {
    const Rows line = select(QStringLiteral("select ") + QLatin1String(x.value) +
                                 QStringLiteral(" from jxc_wfjgdpl m where m.gl_djh=? and not exists (") +
                                 QLatin1String(x.condition) + QStringLiteral(") order by m.id limit 1"),
                             {number});
    if (!line.empty())
      throw CoreError(QString::fromUtf8(x.before) + line.str(0, 0) + QString::fromUtf8(x.after));
  }
  return {h.str(0, 0), h.str(0, 1), h.str(0, 2), h.str(0, 3)};
}

// FIFO: the materials consume their batches; each material line takes the value of the pieces
// it took, and each checked product row what its materials took (nothing when no material line
// names its product): value out = value consumed.
void consumeOrderBatches(const QString& number, const OutsourcingHeader& h) {
  const OrderMaterialCosts costs =
      consumeOrderMaterials(number,
                            QStringLiteral("select id,product,g_sn,ck_sn,pl_sl,pl_zsl from (") + kMaterialLines +
                                QStringLiteral(") m order by id"),
                            h.time);
  writeMaterialLineCosts(QStringLiteral("jxc_wfjgdpl"), costs.lines);
  shareProductCosts(number, costs.products,
                    QStringLiteral("select id,g_sn,coalesce(wf_sl,0) from jxc_wfjgd where gl_djh=? and wf_status=1 "
                                   "order by id"),
                    QStringLiteral("update jxc_wfjgd set wf_cb=?,wf_zcb=? where id=?"));
}

// One "wp" row per material line, out of its own warehouse at its cost (under FIFO the cost
// its pieces had), in its amount and its cost columns alike; walked as the step writes it.
void writeOutsourcingLedger(stock::Step& step, const QString& number, const OutsourcingHeader& h) {
  step.writeLedgerRows(
      QStringLiteral("wp"),
      QStringLiteral("gl_kdrq,g_name,gl_dj,gl_taxdj,gl_sl,gl_sysl,gl_zje,gl_je,gl_lr,gl_tax,gl_taxje,gl_lsj,gl_dzl,"
                     "gl_fdmc,g_xlh,ck_sn,ghs_sn,ghs_name,gl_note,gl_cbj,gl_zcb"),
      QStringLiteral("?,d.g_name,b.pl_dj,b.pl_dj,-1*b.pl_zsl,b.pl_sl,-1*b.pl_zcb,-1*b.pl_zcb,0,0,0,0,1,'','',f.ck_sn,"
                     "?,?,?,b.pl_dj,-1*b.pl_zcb from (") +
          kMaterialLines +
          QStringLiteral(") b,jxc_goods d,jxc_user e,jxc_ckxx f where b.g_sn=d.g_sn and e.u_sn=b.u_sn and "
                         "f.ck_sn=b.ck_sn order by b.id"),
      {h.time, h.processor, h.processorName, h.note, number});
}

}  // namespace

void postOutsourcingOrder(const QString& number) {
  StatementScope scope;
  const OutsourcingHeader h = outsourcingHeader(number);
  books::write(
      QStringLiteral("update jxc_wfjgd set wf_shsl=0,wf_thsl=0,wf_flag='0',id2=id,wf_chkrq=?,wf_checker=? where "
                     "gl_djh=? and wf_status=1"),
      {platform::clock::todayText(), operatorName(), number});
  if (fifoCosting()) consumeOrderBatches(number, h);
  stock::Step step;
  writeOutsourcingLedger(step, number, h);
  ensureDiscountGoodsStockRows(h.time.left(7));
  Rows rows = select(QStringLiteral("select id,g_sn,gl_sl,gl_dj,gl_zje,gl_kdrq,gl_flag,ck_sn from jxc_goodslist where "
                                    "gl_djh=? and gl_flag='wp' order by id"),
                     {number});
  // The materials' rows are no cost code: the goods row moves its total stock only, its
  // average stays.
  step.postAll(stock::movementsOf(rows, {.monthSummary = true}, 1));
  writeLog(QStringLiteral("增加已审核外发加工单") + number + QStringLiteral("，共") + QString::number(rows.size()) +
           QStringLiteral("种配料"));
}
