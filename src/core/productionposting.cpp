#include "core/productionposting.h"

#include "core/bookslinks.h"
#include "core/bookssql.h"
#include "core/fifo.h"
#include "core/oplog.h"
#include "core/postingrows.h"
#include "core/stockstep.h"

using namespace books;

namespace {

// The checked header of a production document: warehouse, date and department name.  Gone
// master rows refuse the check.
Rows productionHeader(const QString& number) {
  Rows h = readDocumentHeader(QStringLiteral("select a.ck_sn,a.sc_rq,d.de_name from jxc_scrkd a,jxc_user b,jxc_ckxx c,"
                                             "jxc_dept d where a.u_sn=b.u_sn and a.ck_sn=c.ck_sn and a.de_sn=d.de_sn "
                                             "and a.sc_status=1 and a.gl_djh=? order by a.id desc limit 1"),
                              number, QStringLiteral("经办人、仓库或生产部门"), {QStringLiteral("jxc_scrksp")});
  return h;
}

// One ledger row per line, quantities and values times `sign`; gl_sysl keeps the quantity.
// With `costs` a return's rows carry what they took: under FIFO what the lines' pieces were
// worth, in the price columns too (`atCost`); under moving average the average, in the cost
// columns beside the line's own cost.
void writeProductionLedger(const QString& flag, const QString& number, const QString& departmentName, int sign,
                           const stock::LineCosts* costs = nullptr, bool atCost = true) {
  const QString s = sign < 0 ? QStringLiteral("-1*") : QString();
  stock::writeLedgerRows(
      flag,
      QStringLiteral("gl_kdrq,g_name,gl_dj,gl_taxdj,gl_sl,gl_sysl,gl_zje,gl_je,gl_lr,gl_tax,gl_taxje,gl_lsj,gl_dzl,"
                     "gl_fdmc,ck_sn,ghs_sn,ghs_name,gl_bz,gl_note,gl_cbj,gl_zcb"),
      QStringLiteral("c.sc_rq,d.g_name,coalesce(b.sc_dj,0),coalesce(b.sc_dj,0),") + s +
          QStringLiteral("coalesce(b.sc_sl,0),coalesce(b.sc_sl,0),") + s + QStringLiteral("coalesce(b.sc_zje,0),") + s +
          QStringLiteral("coalesce(b.sc_zje,0),0,0,0,0,1,'',f.ck_sn,c.de_sn,?,b.sc_bz,c.sc_note,cast(null as numeric),"
                         "cast(null as numeric) from ") +
          stock::headerFirstTables(QStringLiteral("jxc_scrksp"), QStringLiteral("jxc_scrkd")) +
          QStringLiteral(" where b.gl_djh=c.gl_djh and "
                         "b.g_sn=d.g_sn and c.u_sn=e.u_sn and c.ck_sn=f.ck_sn and c.sc_status=1 and b.gl_djh=? order by "
                         "b.id"),
      {departmentName, number}, QStringLiteral("d.g_pjjj"), {.lines = costs, .atCost = atCost, .number = number});
}

// The stock step over the number's rows of the flag; answers how many rows moved.
int postProductionRows(const QString& flag, const QString& number, const QString& warehouse) {
  Rows rows = select(QStringLiteral("select id,g_sn,gl_sl,gl_dj,gl_zje,gl_kdrq,gl_flag from jxc_goodslist where "
                                    "gl_djh=? and gl_flag=? order by id"),
                     {number, flag});
  stock::Step step;
  step.postRows(rows, {.warehouse = warehouse, .refreshAverage = true}, 1);
  return rows.size();
}

}  // namespace

void postProductionReceipt(const QString& number) {
  StatementScope scope;
  Rows h = productionHeader(number);
  const QString warehouse = h.str(0, 0), date = h.str(0, 1), departmentName = h.str(0, 2);

  writeProductionLedger(QStringLiteral("sc"), number, departmentName, 1);
  const int moved = postProductionRows(QStringLiteral("sc"), number, warehouse);
  writeLog(QStringLiteral("增加生产加入库商品") + number + QStringLiteral("，共") + QString::number(moved) +
           QStringLiteral("种商品"));
  if (fifoCosting())
    stock::makeBatchesFromLedger(number, QStringLiteral("sc"), date.left(10), QStringLiteral("gl_zje"), false,
                                 QStringLiteral("id"));
  stock::monthStep(date, warehouse);
}

void showProductionReturnAtCost(const QString& number, const stock::LineCosts& costs) {
  if (costs.isEmpty()) return;
  stock::showLinesAtCost(QStringLiteral("jxc_scrksp"), QStringLiteral("sc_dj"), QStringLiteral("sc_zje"),
                         QStringLiteral("sc_sl"), costs);
  // The header stores minus the total.
  books::write(QStringLiteral("update jxc_scrkd set sc_yfje=-1*coalesce((select sum(sc_zje) from jxc_scrksp where "
                              "jxc_scrksp.gl_djh=jxc_scrkd.gl_djh),0),sc_sfje=-1*coalesce((select sum(sc_zje) from "
                              "jxc_scrksp where jxc_scrksp.gl_djh=jxc_scrkd.gl_djh),0) where gl_djh=? and "
                              "sc_status=1"),
               {number});
}

void postProductionReturn(const QString& number) {
  StatementScope scope;
  Rows h = productionHeader(number);
  const QString warehouse = h.str(0, 0), date = h.str(0, 1), departmentName = h.str(0, 2);

  // Under FIFO the batches are drawn first: each row leaves at what its pieces were worth,
  // whatever price the line names.
  const bool fifo = fifoCosting();
  stock::LineCosts costs;
  if (fifo) {
    giveBackEarlierPieces(number);
    Rows lines = select(QStringLiteral("select g_sn,coalesce(sc_sl,0),coalesce(idck,0),coalesce(gl_djh2,''),id from "
                                       "jxc_scrksp where gl_djh=? order by id"),
                        {number});
    // The lines' batches read once and taken in memory, line by line as they would be alone.
    LotRun run(QStringLiteral("jxc_scrksp"), number, warehouse);
    for (int i = 0; i < lines.size(); ++i)
      costs.insert(lines.integer(i, 4),
                   stock::piecesCost(lines.num(i, 1),
                                     consumeProductionLots(number, lines.str(i, 0), warehouse, date.left(10),
                                                           lines.str(i, 2), lines.str(i, 3), QStringLiteral("st"),
                                                           lines.num(i, 1), &run)));
    run.write();
  } else if (movingAverageCosting()) {
    // Under moving average each line leaves at the average its goods have at the return's
    // place in the walk, whatever cost the line was entered at.
    costs = stock::linesLeavingAtTheAverage(QStringLiteral("jxc_scrksp"), QStringLiteral("sc_sl"), number, warehouse,
                                            date, QStringLiteral("st"));
  }
  const bool carried = fifo || movingAverageCosting();
  writeProductionLedger(QStringLiteral("st"), number, departmentName, -1, carried ? &costs : nullptr, fifo);
  // The lines and the header show what the return moved.
  if (carried) showProductionReturnAtCost(number, costs);
  const int moved = postProductionRows(QStringLiteral("st"), number, warehouse);
  writeLog(QStringLiteral("增加生产退库单") + number + QStringLiteral("，共") + QString::number(moved) +
           QStringLiteral("种商品"));
  stock::monthStep(date, warehouse);
}
