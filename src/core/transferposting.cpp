#include "core/transferposting.h"

#include "core/bookslinks.h"
#include "core/bookssql.h"
#include "core/cancelframe.h"
#include "core/fifo.h"
#include "core/linelots.h"
#include "core/goodsledger.h"
#include "core/oplog.h"
#include "core/postingrows.h"
#include "core/rounding.h"
#include "core/smallroutines.h"
#include "core/stockstep.h"
#include "platform/clock.h"

using namespace books;

namespace {

// The ledger rows of one side of every line: `arriving` writes the rows of the receiving
// warehouse (positive, named by the line's id), otherwise those of the sending warehouse
// (negative, naming the line's chosen batch).  The header is found by its number: the unary
// "+" keeps SQLite from reaching it through the status index instead, which read every
// checked transfer, each against the document's lines.
void insertTransferRows(stock::Step& step, const QString& number, bool arriving) {
  const QString sign = arriving ? QString() : QStringLiteral("-");
  const QString value = sign + sqlRound(QStringLiteral("b.db_dj*b.db_sl"), 8);
  step.writeLedgerRows(
      QStringLiteral("db"),
      QStringLiteral("gl_kdrq,g_name,gl_dj,gl_sl,gl_zje,gl_lr,gl_dzl,ck_sn,ghs_sn,ghs_name,gl_sysl,gl_fdmc,gl_note,"
                     "gl_tax,gl_taxje,gl_lsj,gl_taxdj,gl_je,gl_djh2,idck,gl_cbj,gl_zcb"),
      QStringLiteral("c.db_dbrq,d.g_name,") +
          priceInBaseUnitSql(QStringLiteral("db_dj"), QStringLiteral("db_sl"), QStringLiteral("db_zsl")) +
          QStringLiteral(",") + sign + QStringLiteral("coalesce(b.db_zsl,0),") + value +
          QStringLiteral(",0,1,f.ck_sn,'',?,b.db_sl,'',c.db_note,0,0,0,b.db_dj,") + value +
          (arriving ? QStringLiteral(",'',b.id") : QStringLiteral(",coalesce(b.gl_djh2,''),coalesce(b.idck,0)")) +
          QStringLiteral(",cast(null as numeric),cast(null as numeric)") +
          QStringLiteral(" from ") + stock::headerFirstTables(QStringLiteral("jxc_dbsp"), QStringLiteral("jxc_kcdbd")) +
          QStringLiteral(" where b.gl_djh=c.gl_djh and b.g_sn=d.g_sn and c.u_sn=e.u_sn and f.ck_sn=c.") +
          (arriving ? QStringLiteral("ck_in") : QStringLiteral("ck_out")) +
          QStringLiteral(" and +c.db_status=1 and b.gl_djh=? order by b.id"),
      {arriving ? QStringLiteral("调拨入库") : QStringLiteral("调拨出库"), number});
}

// What the lines are worth at their own transfer price: price × quantity, as the rows' amount.
stock::LineCosts linesAtTheirPrice(const QString& number) {
  const Rows lines = select(QStringLiteral("select id,") + sqlRound(QStringLiteral("db_dj*db_sl"), 8) +
                                QStringLiteral(",coalesce(db_zsl,0) from jxc_dbsp where gl_djh=? and g_sn<>? order by id"),
                            {number, kBalancingGoods});
  stock::LineCosts out;
  for (int i = 0; i < lines.size(); ++i)
    if (!isZero(lines.num(i, 2))) out.insert(lines.integer(i, 0), stock::piecesCost(lines.num(i, 2), lines.num(i, 1)));
  return out;
}

}  // namespace

TransferPrice transferPriceBasis() {
  const QString v = setting(QStringLiteral("cs_dbdj"));
  if (v == QLatin1String("1")) return TransferPrice::SalePrice;
  if (v == QLatin1String("2")) return TransferPrice::PurchasePrice;
  return TransferPrice::Cost;
}

void postTransfer(const QString& number) {
  StatementScope scope;

  Rows h = readDocumentHeader(
      QStringLiteral("select a.ck_out,a.db_dbrq from jxc_kcdbd a,jxc_user b,jxc_ckxx c,jxc_ckxx d where "
                     "a.u_sn=b.u_sn and a.ck_out=c.ck_sn and a.ck_in=d.ck_sn and a.db_status=1 and a.gl_djh=? "
                     "order by a.id desc limit 1"),
      number, QStringLiteral("经办人或仓库"),
      unconvertibleLines(QStringLiteral("jxc_dbsp"), QStringLiteral("db_sl"), QStringLiteral("db_zsl")));
  const QString sending = h.str(0, 0);
  const QString date = h.str(0, 1);
  const QString day = date.left(10);

  // Under FIFO the batches are drawn first: a line that named no batch takes from the oldest
  // ones, and both of its rows, and the batch it makes where it arrives, carry what its pieces
  // were worth.
  const bool fifo = fifoCosting();
  stock::Step step;
  stock::LineCosts costs;
  if (fifo) {
    // Both rows of a line, the arriving and the leaving one, carry the line's cost.
    costs = consumeDocumentLines(number, QStringLiteral("jxc_dbsp"), QStringLiteral("db_zsl"), sending, day,
                                 QStringLiteral("db"), false, true);
    // The lines show what the transfer moved, and the rows' gl_taxdj is the line's price per
    // entered unit (db_dj), as the transfer writes it, not the value per base piece.
    stock::showLinesAtCost(QStringLiteral("jxc_dbsp"), QStringLiteral("db_dj"), QStringLiteral("db_zje"),
                           QStringLiteral("db_sl"), costs);
    step.carryCosts(number, costs, true, {QStringLiteral("gl_taxdj")});
  } else if (movingAverageCosting()) {
    // Under moving average the leaving rows take the sending warehouse's average at their place
    // in the walk off its stock (their cost columns), the line's price kept in their price
    // columns.  With 成本均价 the arriving rows bring in what left, as under FIFO (in their
    // price columns too, which the walk averages); with 预设售价 or 预设进价 the transfer
    // price the shop chose (their amount).
    costs = stock::linesLeavingAtTheAverage(QStringLiteral("jxc_dbsp"), QStringLiteral("db_zsl"), number, sending, date,
                                            QStringLiteral("db"));
    if (transferPriceBasis() == TransferPrice::Cost)
      step.carryCosts(number, costs, true, {QStringLiteral("gl_taxdj")});
    else
      step.carryCosts(number, linesAtTheirPrice(number), false);
  }

  // The arriving rows of every line, then the leaving rows; a line that named no batch names
  // itself from now on.
  insertTransferRows(step, number, true);
  if (!fifo && movingAverageCosting()) step.carryCosts(number, costs, false);
  insertTransferRows(step, number, false);
  if (fifo) nameUnchosenLines(number, QStringLiteral("jxc_dbsp"));
  // Under moving average at 成本均价 the lines show what the transfer moved once its rows are
  // written (the leaving rows keep the line's price), as under FIFO.
  if (!fifo && movingAverageCosting() && transferPriceBasis() == TransferPrice::Cost)
    stock::showLinesAtCost(QStringLiteral("jxc_dbsp"), QStringLiteral("db_dj"), QStringLiteral("db_zje"),
                           QStringLiteral("db_sl"), costs);
  ensureDiscountGoodsStockRows(date.left(7));

  // Stock and running costs, row by row.
  const Rows rows = step.ledgerRows(number, QStringLiteral("db"));
  // The goods' totals do not move; the month's stock summary moves once the month was settled.
  step.postRows(rows, {.goodsTotal = false, .monthSummary = true}, 1);
  writeLog(QStringLiteral("增加已审核库存调拨单") + number + QStringLiteral("，共") + QString::number(rows.size() / 2) +
           QStringLiteral("种商品"));

  if (!fifo) return;
  stock::makeBatchesFromLedger(number, QStringLiteral("db"), day, QStringLiteral("gl_je"));
}
