#include "core/purchaseposting.h"

#include <cmath>

#include "core/bookslinks.h"
#include "core/bookssql.h"
#include "core/discountsettlement.h"
#include "core/incomeexpense.h"
#include "core/fifo.h"
#include "core/goodsledger.h"
#include "core/linelots.h"
#include "core/postingrows.h"
#include "core/rounding.h"
#include "core/stockstep.h"
#include "db/database.h"
#include "platform/clock.h"
#include "platform/numbers.h"

using namespace books;


namespace {

// One ledger row per line of a purchase receipt, or of a purchase return with its
// quantities and amounts negative.  A receipt's rows carry the line's serial and batch
// numbers, its link (id2, also as idck) and its closed flag; a return's rows the batch its
// line chose (gl_djh2, idck).
// A return's rows carry, under FIFO, what their pieces were worth (`costs`) in their cost
// columns beside the return's own price.
void writePurchaseLedgerRows(const QString& number, bool isReturn, const stock::LineCosts* costs = nullptr) {
  const QString x = isReturn ? QStringLiteral("b.th_") : QStringLiteral("b.jh_");
  const QString negative = isReturn ? QStringLiteral("-1*") : QString();
  auto column = [&](const char* name) -> QString { return x + QLatin1String(name); };
  stock::writeLedgerRows(
      isReturn ? QStringLiteral("ct") : QStringLiteral("cj"),
      QStringLiteral("gl_kdrq,g_name,gl_dj,gl_sl,gl_zje,gl_lr,gl_dzl,ck_sn,ghs_sn,ghs_name,gl_sysl,gl_fdmc,gl_bz,"
                     "gl_note,gl_tax,gl_taxdj,gl_taxje,gl_je,gl_lsj,gl_djh2,idck") +
          (isReturn ? QStringLiteral(",gl_cbj,gl_zcb") : QStringLiteral(",g_xlh,t_ph,id2,gl_qxsl")),
      (isReturn ? QStringLiteral("c.th_thrq") : QStringLiteral("c.j_jhrq")) + QStringLiteral(",d.g_name,") +
          priceInBaseUnitSql(column("dj").mid(2), column("sl").mid(2), column("zsl").mid(2)) + QLatin1Char(',') +
          negative + column("zsl") + QLatin1Char(',') + negative + column("zje") + QStringLiteral(",0,") +
          column("dzl") + QStringLiteral(",c.ck_sn,c.ghs_sn,g.ghs_name,") + negative + column("sl") +
          QStringLiteral(",'',") + column("bz") + (isReturn ? QStringLiteral(",c.th_note,") : QStringLiteral(",c.j_note,")) +
          column("tax") + QStringLiteral(",case when ") + column("zsl") + QStringLiteral(">0 then ") +
          unitCostSql(column("zje"), column("zsl")) + QStringLiteral(" else 0 end,") +
          negative + column("taxje") + QLatin1Char(',') + negative + column("je") +
          (isReturn ? QStringLiteral(",0,b.gl_djh2,b.idck,cast(null as numeric),cast(null as numeric)")
                    : QStringLiteral(",0,c.gl_djh2,b.id2,b.g_xlh,b.t_ph,b.id2,b.jh_qxsl")) +
          QStringLiteral(" from ") +
          stock::headerFirstTables(isReturn ? QStringLiteral("jxc_thsp") : QStringLiteral("jxc_jhsp"),
                                   isReturn ? QStringLiteral("jxc_thd") : QStringLiteral("jxc_jhd"),
                                   QStringLiteral("jxc_ghsxx g")) +
          QStringLiteral(" where b.gl_djh=c.gl_djh and b.g_sn=d.g_sn and "
                         "c.u_sn=e.u_sn and c.ck_sn=f.ck_sn and c.ghs_sn=g.ghs_sn and b.gl_djh=? order by b.id"),
      {number}, QStringLiteral("d.g_pjjj"), {.lines = costs, .number = number});
}

// A purchase return's rows take their pieces' value (gl_zcb: what their batches held under
// FIFO, the average under moving average) from the stock while the payable falls by the
// return's amount (gl_je): the difference is booked, as a stocktake's revaluation is, as the
// return's income (taken back dearer than the pieces were worth) or expense.  Its cancel
// removes it by its note.
IncomeOrExpense returnCostDifference(const QString& number, const QString& date, const QString& handler) {
  const double difference =
      round8(scalarNum(QStringLiteral("select coalesce(sum(") + rowValueSql() +
                           QStringLiteral("-gl_je),0) from jxc_goodslist where gl_djh=? and gl_flag='ct' and "
                                          "g_sn<>'00000000'"),
                       {number}));
  return {.number = number, .date = date, .handler = handler, .note = purchaseReturnDifference(), .amount = difference};
}

void bookReturnCostDifference(const QString& number, const QString& date, const QString& handler) {
  writeIncomeOrExpense(returnCostDifference(number, date, handler));
}

}  // namespace

void postPurchaseReceipt(const QString& number) {
  StatementScope scope;

  // 0. Nothing is written for a receipt that cannot be posted.  1. The header.
  const TradingDocument d = openTradingDocument(QStringLiteral("CJ"), number);

  // 2-5. The handler's count, the money paid (always, also when nothing was paid), the
  // payable, the invoice, the freight and packing paid by us.
  postTradingMoney(d);

  // 6. The lines are linked to their ledger rows by their own id.
  books::write(QStringLiteral("update jxc_jhsp set id2=id,jh_qxsl=0 where gl_djh=?"), {number});

  // 7. One ledger row per line.
  writePurchaseLedgerRows(number, false);

  // 8. Stock and cost of every goods (the balancing goods moves nothing); the walks of the
  // rows come with them.
  readWalksAhead(number, QStringLiteral("cj"));
  Rows rows = select(QStringLiteral("select a.id,a.g_sn,a.gl_sl,a.gl_dj,a.gl_kdrq,a.gl_flag,case when b.jh_rksl=0 then "
                                    "b.jh_rksl else b.jh_zsl end as stocked from jxc_goodslist a,jxc_jhsp b where "
                                    "b.id=a.id2 and a.id2=b.id2 and a.g_sn=b.g_sn and a.g_sn<>'00000000' and "
                                    "a.gl_djh=b.gl_djh and a.gl_flag='cj' and a.gl_djh=? order by a.id"),
                     {number});
  stock::Step step;
  step.postRows(rows, {.warehouse = d.warehouse,
                       .partner = d.money.partner,
                       .counter = QStringLiteral("g_cgpl"),
                       .counterStep = 1,
                       .refreshAverage = true,
                       .lastPurchase = true});

  // 9. Log.
  writeLog(QStringLiteral("审核采购进货单") + number + QStringLiteral("，共") + QString::number(rows.size()) +
           QStringLiteral("种商品"));

  // 10.
  const QString month = d.date.left(7);
  ensureDiscountGoodsStockRows(month);
  monthStockHook(d.warehouse, month);

  // 11. Progress of the purchase orders the lines came from.
  moveOrderProgress(number, false, 1);

  // 12. FIFO: one layer per ledger row with a quantity, named by the line's id.
  if (fifoCosting()) stock::makeBatchesFromLedger(number, QStringLiteral("cj"), d.date.left(10), QStringLiteral("gl_je"), true);
}

namespace {

// A receipt's lines as the settlement of a paid difference sees them.
SettledKind receiptSettlement() {
  return {.lines = QStringLiteral("jxc_jhsp"),
          .header = QStringLiteral("jxc_jhd"),
          .prefix = QStringLiteral("jh_"),
          .payable = QStringLiteral("j_yfje"),
          .paid = QStringLiteral("j_sfje"),
          .balancingColumns = QStringLiteral("jh_dj,jh_sl,jh_tax,jh_taxdj,jh_taxje,jh_rksl,jh_zsl,jh_dzl,dw_name,"
                                             "g_sptm,g_tmbz"),
          .balancingValues = QStringLiteral("0,0,0,0,0,0,0,1,'','',''")};
}

}  // namespace

void settleReceiptDiscount(const QString& number, double paid, double payable) {
  settleDiscount(receiptSettlement(), number, paid, payable);
}

void resettleReceiptDiscount(const QString& number, int settlement, double paid, double payable) {
  resettleDiscount(receiptSettlement(), number, settlement, paid, payable);
}

void postPurchaseReturn(const QString& number) {
  StatementScope scope;
  // The money, ledger and invoice rows carry the return's date and time like those of every
  // other document, so the journals list it after what it followed on the same day.
  const TradingDocument d = openTradingDocument(QStringLiteral("CT"), number);
  const QString day = d.date.left(10);

  // 2-5. The handler's count, money back from the supplier, the payable falls, the invoice.
  postTradingMoney(d);

  // 6. FIFO: the returned goods leave their layers.  A line that named no layer gets its own
  // id as link, but takes from the oldest layers only.
  const bool fifo = fifoCosting();
  const bool atAverage = movingAverageCosting();
  stock::LineCosts costs;
  if (fifo)
    costs = consumeDocumentLines(number, QStringLiteral("jxc_thsp"), QStringLiteral("th_zsl"), d.warehouse, day,
                                 QStringLiteral("ct"), true);
  else if (atAverage)
    // Each line leaves at the average its goods have at the return's place in the walk, as a
    // sale does.  A later document dated before the return re-walks its row at the new average
    // but leaves its cost and its income or expense as they were, as it leaves a sale's cost
    // and profit (a re-check of the return reckons them again).
    costs = stock::linesLeavingAtTheAverage(QStringLiteral("jxc_thsp"), QStringLiteral("th_zsl"), number, d.warehouse,
                                            d.date, QStringLiteral("ct"));

  // 7. One ledger row per line, quantities and amounts negative, at the return's price; a
  // row's cost columns say what the stock loses: what its pieces were worth under FIFO, the
  // average under moving average.
  writePurchaseLedgerRows(number, true, fifo || atAverage ? &costs : nullptr);

  // 8. Stock and cost; the balancing goods is neither stock nor counted as goods.  Under
  // moving average the goods' average falls back, where no stock is left, on the cost the
  // return left at rather than on its price.
  Rows rows = select(QStringLiteral("select id,g_sn,gl_sl,") +
                         (atAverage ? QStringLiteral("coalesce(gl_cbj,gl_dj) as gl_dj") : QStringLiteral("gl_dj")) +
                         QStringLiteral(",gl_kdrq,gl_flag from jxc_goodslist where gl_djh=? and gl_flag='ct' and "
                                        "g_sn<>'00000000' order by id"),
                     {number});
  stock::Step step;
  step.postRows(rows, {.warehouse = d.warehouse,
                       .counter = QStringLiteral("g_cgpl"),
                       .counterStep = -1,
                       .refreshAverage = true,
                       .walkWholeDay = true});

  // The stock loses what the pieces were worth, the payable what the supplier takes them back
  // at: the difference is the return's income (or expense).
  if (fifo || atAverage) bookReturnCostDifference(number, d.date, d.money.handler);

  // 9.
  writeLog(QStringLiteral("增加采购退货单") + number + QStringLiteral("，共") + QString::number(rows.size()) +
           QStringLiteral("种商品"));

  // 10.
  const QString month = day.left(7);
  ensureDiscountGoodsStockRows(month);
  monthStockHook(d.warehouse, month);
}

void rebookPurchaseReturnDifference(const QString& number) {
  StatementScope scope;
  const Rows header = select(QStringLiteral("select th_thrq,u_sn from jxc_thd where gl_djh=?"), {number});
  if (header.empty()) return;
  rewriteIncomeOrExpense(returnCostDifference(number, header.str(0, 0), header.str(0, 1)));
}
