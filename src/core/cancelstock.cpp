// Cancelling the check of transfers (DB), stocktakes (PD), splits (CF), bundles (KB),
// losses (BS) and overflows (BY).
#include "core/bookslinks.h"
#include "core/bookssql.h"
#include "core/incomeexpense.h"
#include "core/cancelcheck.h"
#include "core/cancelframe.h"
#include "core/fifo.h"
#include "core/loginstate.h"
#include "core/oplog.h"
#include "core/rounding.h"
#include "core/stockcheck.h"
#include "core/stockstep.h"
#include "core/stocktakeposting.h"

using namespace books;
using namespace books::cancel;

namespace {

// ---- Transfers ----------------------------------------------------------------------

// Under FIFO the transfer made layers in the receiving warehouse from its arriving rows.
QString transferLayersInUse(const QString& number) {
  if (!fifoCosting()) return {};
  return layersInUse(number, expectedLayers(QStringLiteral("select g_sn,ck_sn,sum(gl_sl) from jxc_goodslist where "
                                                           "gl_djh=? and gl_flag='db' and gl_sl>0 and "
                                                           "g_sn<>'00000000' group by g_sn,ck_sn order by g_sn,ck_sn"),
                                            {number}));
}

// Under moving average the receiving warehouse must still hold what arrived.
QString transferShortage(const QString& number, const QString& receiving) {
  return stockShortageUnlessFifo(number, receiving, QStringLiteral("DB"));
}

// ---- Stocktakes ---------------------------------------------------------------------

struct Stocktake {
  QString date, warehouse;
};

// A ledger row of a counted goods in the warehouse, dated after the stocktake's day and
// entered after its own rows, keeps the stocktake checked.
QString laterBusiness(const QString& number, const Stocktake& s) {
  const qlonglong lastOwn =
      scalar(QStringLiteral("select max(id) from jxc_goodslist where gl_djh=?"), {number}).toLongLong();
  const QString found =
      scalar(QStringLiteral("select gl_djh from jxc_goodslist where ck_sn=? and gl_kdrq>=? and id>? and g_sn in "
                            "(select distinct g_sn from jxc_kcpdsp where gl_djh=?) order by id limit 1"),
             {s.warehouse, QString(s.date + QStringLiteral(" 23:59:59")), lastOwn, number});
  if (found.isEmpty()) return {};
  return QStringLiteral("在【") + s.date + QStringLiteral("】日期之后盘点商品已发生业务，") + QStringLiteral("\r\n\r\n") +
         QStringLiteral("单号为：【") + found + QStringLiteral("】，") + QStringLiteral("\r\n\r\n") +
         QStringLiteral("该盘点单 ") + number + QStringLiteral(" 不能撤销！");
}

// Under FIFO the stocktake replaced the layers it counted by layers under its own number,
// one per line with the counted quantity.
QString stocktakeLayersInUse(const QString& number, const Stocktake& s) {
  if (!fifoCosting()) return {};
  std::vector<ExpectedLayer> expected;
  Rows r = select(QStringLiteral("select g_sn,sum(pd_sl) from jxc_kcpdsp where gl_djh=? group by g_sn order by g_sn"),
                  {number});
  for (int i = 0; i < r.size(); ++i) expected.push_back(ExpectedLayer{r.str(i, 0), s.warehouse, round8(r.num(i, 1))});
  return layersInUse(number, expected);
}

// Reopens the batches the stocktake closed: each counted batch regains the book quantity its
// line took from it.  A batch that is gone or that two lines name refuses, as a restore that
// cannot find exactly its batch does.
void reopenCountedBatches(const QString& number, const QString& warehouse) {
  const QString refusal = countedBatchRefusal(number, warehouse);
  if (!refusal.isEmpty()) throw CoreError(refusal + QStringLiteral("不能取消审核！"));
  // The pieces that closed them give back their quantity, and with it the value they took.
  restoreConsumedLots(number);
}

// ---- Splits and bundles -------------------------------------------------------------

void unpostSplitOrBundle(Session& s, bool bundle) {
  const QString& number = s.number();
  if (!s.grantedHeader().found) return;

  s.commitCancel([&] {
    // Goods that left come back; goods that arrived leave and get the refreshed average
    // (a bundle refreshes the average of every goods in it).
    stock::Step step;
    step.takeBackLedger(number, {.monthSummary = true}, 1,
                        [bundle](stock::Movement& m) { m.refreshAverage = bundle || m.quantity > 0; });
    s.markUnchecked();
    step.finish(number);
    removeIncomeOrExpense(number);
  });
}

// ---- Losses and overflows -----------------------------------------------------------

QString overflowLayersInUse(const QString& number) {
  if (!fifoCosting()) return {};
  return layersInUse(number, expectedLayers(QStringLiteral("select g_sn,ck_sn,sum(gl_sl) from jxc_goodslist where "
                                                           "gl_djh=? and gl_flag='by' and g_sn<>'00000000' "
                                                           "group by g_sn,ck_sn order by g_sn,ck_sn"),
                                            {number}));
}

void unpostLossOrOverflow(Session& s, bool overflow) {
  const QString& number = s.number();
  if (!s.grantedHeader().found) return;
  if (overflow && !s.passes(overflowLayersInUse(number))) return;

  s.commitCancel(
      [&] {
        stock::Step step;
        step.takeBackLedger(number, {.monthSummary = true}, 1);
        s.markUnchecked();
        step.finish(number);
        removeIncomeOrExpense(number);
        stock::takeBackBatches(number, {.consumed = !overflow, .made = overflow});
      },
      [&] {
        if (overflow) repeatGuard(overflowLayersInUse(number));
      });
}

}  // namespace

void unpostTransfer(Session& s) {
  const QString& number = s.number();
  const CheckedHeader h = s.grantedHeader();
  if (!h.found) return;
  const QString receiving = h.row.str(0, QStringLiteral("ck_in"));
  if (!s.passes(transferLayersInUse(number))) return;
  const QString asked = transferShortage(number, receiving);
  if (!s.shortagePasses(asked)) return;

  s.commitCancel(
      [&] {
        // Both rows of every line, each in its own warehouse; the goods' totals do not move.
        stock::Step step;
        QStringList arrived;
        for (const stock::Movement& m : step.takeBackLedger(number, {.goodsTotal = false, .monthSummary = true}, 1,
                                                            {}, false, QStringLiteral("gl_je")))
          if (m.warehouse == receiving && !arrived.contains(m.goods)) arrived << m.goods;
        s.markUnchecked();
        step.finish(number);
        stock::takeBackBatches(number, {.consumed = true, .made = true});
        // The receiving warehouse's stock row the check made goes when nothing else names it.
        stock::dropEmptyStockRows(receiving, arrived);
      },
      [&] {
        repeatGuard(transferLayersInUse(number));
        repeatShortage(asked, transferShortage(number, receiving));
      });
}

void unpostStocktake(Session& s) {
  const QString& number = s.number();
  if (!s.rightGranted()) return;
  if (!s.confirmed()) return;
  const CheckedHeader h = s.readCheckedHeader();
  if (!h.found) return;
  const Stocktake take{h.date, h.warehouse};
  if (!s.passes(laterBusiness(number, take))) return;
  if (!s.passes(stocktakeLayersInUse(number, take))) return;

  s.commit([&] {
    s.requireChecked();
    repeatGuard(laterBusiness(number, take));
    repeatGuard(stocktakeLayersInUse(number, take));
    s.deleteUncheckedNamesakes();

    // Each difference row with its counted line.  The stock loses the counted differences
    // again.  Under FIFO the check added the one difference to both the stock at hand and
    // the book stock; under moving average it set both to the counted quantity, so each
    // loses its own difference (counted minus what the line recorded of it).  Taking back
    // differences rather than restoring the recorded values keeps what other documents of
    // the stocktake's day moved since.
    // Under FIFO the corrections its batches booked covering pieces owed (rows of no quantity,
    // dated with the stocktake's rows) go with them, each ledger walked again from its date.
    Rows rows = select(QStringLiteral("select a.id,a.g_sn,a.gl_sl,a.gl_kdrq,a.gl_flag,b.pd_sl,b.kc_zsl from jxc_goodslist a,"
                                      "jxc_kcpdsp b where a.gl_djh=b.gl_djh and a.id2=b.id2 and a.gl_djh=? "
                                      "union all select a.id,a.g_sn,a.gl_sl,a.gl_kdrq,a.gl_flag,0,0 from jxc_goodslist a "
                                      "where a.gl_djh=? and a.gl_sl=0 and a.gl_note=? order by 1"),
                       {number, number, coverCorrectionNote()});
    stock::Step step;
    step.takeBackRows(rows, {.warehouse = take.warehouse}, 0, [&rows](stock::Movement& m) {
      m.atHand = m.quantity;
      if (!fifoCosting()) m.quantity = round8(rows.num(m.row, 5) - rows.num(m.row, 6));
    });
    s.markUnchecked();
    step.finish(number);
    removeIncomeOrExpense(number);
    stock::takeBackBatches(number, {.made = true});
    if (fifoCosting()) reopenCountedBatches(number, take.warehouse);
    stock::dropEmptyStockRows(take.warehouse, stocktakeGoodsCountedFromNothing(number));
    s.writeCancelLog();
  });
}

void unpostSplit(Session& s) { unpostSplitOrBundle(s, false); }
void unpostBundle(Session& s) { unpostSplitOrBundle(s, true); }
void unpostLoss(Session& s) { unpostLossOrOverflow(s, false); }
void unpostOverflow(Session& s) { unpostLossOrOverflow(s, true); }
