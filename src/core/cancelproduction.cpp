// Cancelling the check of production receipts (SC) and returns (ST), department issues (LY)
// and department returns (LT, and the scrap documents LF kept with them).
#include "core/bookslinks.h"
#include "core/bookssql.h"
#include "core/incomeexpense.h"
#include "core/cancelcheck.h"
#include "core/cancelframe.h"
#include "core/fifo.h"
#include "core/numbering.h"
#include "core/oplog.h"
#include "core/rounding.h"
#include "core/stockcheck.h"
#include "core/stockstep.h"

using namespace books;
using namespace books::cancel;

namespace {


// Before a document that brought goods in is cancelled: under FIFO its layers must be
// untouched, under moving average the warehouse must still hold the goods.
QString inboundLayersInUse(const QString& number, const QString& flag, double sign) {
  if (!fifoCosting()) return {};
  return layersInUse(number, expectedLayers(QStringLiteral("select g_sn,ck_sn,sum(gl_sl)*") + num(sign) +
                                                QStringLiteral(" from jxc_goodslist where gl_djh=? and gl_flag=? and "
                                                               "g_sn<>'00000000' group by g_sn,ck_sn order by "
                                                               "g_sn,ck_sn"),
                                            {number, flag}));
}

QString inboundShortage(const QString& number, const QString& warehouse, const QString& kind) {
  return stockShortageUnlessFifo(number, warehouse, kind);
}

QString issueReturned(const QString& number) {
  return standingReturn(number, QStringLiteral("lt"), QStringLiteral("jxc_bmlysp"));
}

}  // namespace

void unpostProductionReceipt(Session& s) {
  const QString& number = s.number();
  const CheckedHeader h = s.hookedHeader();
  if (!h.found) return;
  if (!s.passes(inboundLayersInUse(number, QStringLiteral("sc"), 1))) return;
  const QString asked = inboundShortage(number, h.warehouse, QStringLiteral("SC"));
  if (!s.shortagePasses(asked)) return;
  if (!s.confirmed()) return;

  s.commitCancel(
      [&] {
        stock::Step step;
        step.takeBackLedger(number, {.warehouse = h.warehouse, .refreshAverage = true}, 1);
        s.markUnchecked();
        step.finish(number);
        stock::takeBackBatches(number, {.made = true});
        stock::monthStep(h.date, h.warehouse);
      },
      [&] {
        repeatGuard(inboundLayersInUse(number, QStringLiteral("sc"), 1));
        repeatShortage(asked, inboundShortage(number, h.warehouse, QStringLiteral("SC")));
      });
}

namespace {

// The month step of a cancel for the date and warehouse of the last movement taken back
// (the header's when there was none).
void monthStepOfLast(const std::vector<stock::Movement>& moved, const CheckedHeader& h) {
  if (moved.empty())
    stock::monthStep(h.date, h.warehouse);
  else
    stock::monthStep(moved.back().date, moved.back().warehouse);
}

}  // namespace

void unpostProductionReturn(Session& s) {
  const QString& number = s.number();
  const CheckedHeader h = s.grantedHeader();
  if (!h.found) return;

  s.commitCancel([&] {
    // Return rows are negative: stock and totals rise again.
    stock::Step step;
    const std::vector<stock::Movement> moved = step.takeBackLedger(number, {.refreshAverage = true}, 1);
    s.markUnchecked();
    step.finish(number);
    stock::takeBackBatches(number, {.consumed = true});
    monthStepOfLast(moved, h);
  });
}

void unpostDeptIssue(Session& s) {
  const QString& number = s.number();
  const CheckedHeader h = s.grantedHeader();
  if (!h.found) return;
  if (!s.passes(issueReturned(number))) return;

  s.commitCancel(
      [&] {
        // Issue rows hold the issued quantity as a positive number: the goods come back.  The
        // average cost stays as the walk leaves it.
        stock::Step step;
        const std::vector<stock::Movement> moved = step.takeBackLedger(number, {}, -1);
        monthStepOfLast(moved, h);
        QStringList issued;
        for (const stock::Movement& m : moved)
          if (!issued.contains(m.goods)) issued << m.goods;
        s.markUnchecked();
        step.finish(number);
        removeIncomeOrExpense(number);
        stock::takeBackBatches(number, {.consumed = true, .returned = true});
        // The stock row the check made for goods the warehouse never held goes when nothing
        // else names it.
        stock::dropEmptyStockRows(h.warehouse, issued);
      },
      [&] { repeatGuard(issueReturned(number)); });
}

void unpostDeptReturn(Session& s) {
  const QString& number = s.number();
  const CheckedHeader h = s.hookedHeader();
  if (!h.found) return;
  // A scrap document's check moved no stock, so its cancel takes none out: no guard applies.
  const bool scrap = docnumber::hasPrefix(number, "LF");
  if (!scrap && !s.passes(inboundLayersInUse(number, QStringLiteral("lt"), -1))) return;
  const QString asked = scrap ? QString() : inboundShortage(number, h.warehouse, QStringLiteral("LT"));
  if (!s.shortagePasses(asked)) return;
  if (!s.confirmed()) return;

  s.commitCancel(
      [&] {
        // Return rows hold the quantity taken back as a negative number: the goods leave
        // again, and the issue line's returned quantity, kept in its own unit, falls by what
        // the check added (not for scrap documents).
        stock::Step step;
        for (const stock::Movement& m : step.takeBackLedger(number, {.warehouse = h.warehouse}, -1))
          if (!scrap)
            books::write(
                QStringLiteral("update jxc_bmlysp set ly_hhsl=") +
                    sqlRound(QStringLiteral("coalesce(ly_hhsl,0)-") +
                                 byUnitFactorSql(QStringLiteral("?"),
                                                 QStringLiteral("(case when coalesce(g_zhxs,0)=0 then 1 else g_zhxs end)")),
                             8) +
                    QStringLiteral(" where id=?"),
                {round8(m.quantity), m.link});
        stock::monthStep(h.date, h.warehouse);
        s.markUnchecked();
        step.finish(number);
        removeIncomeOrExpense(number);
        stock::takeBackBatches(number, {.returned = true});
      },
      [&] {
        if (scrap) return;
        repeatGuard(inboundLayersInUse(number, QStringLiteral("lt"), -1));
        repeatShortage(asked, inboundShortage(number, h.warehouse, QStringLiteral("LT")));
      });
}
