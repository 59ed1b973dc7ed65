// Cancelling the check of production receipts (SC) and returns (ST), department issues (LY)
// and department returns (LT, and the scrap documents LF kept with them).
#include "core/bookslinks.h"
#include "core/bookssql.h"
#include "core/cancelcheck.h"
#include "core/cancelframe.h"
#include "core/fifo.h"
#include "core/oplog.h"
#include "core/rounding.h"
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
  return fifoCosting() ? QString() : stockShortage(number, warehouse, kind);
}

QString issueReturned(const QString& number) {
  return standingReturn(number, QStringLiteral("lt"), QStringLiteral("jxc_bmlysp"));
}

}  // namespace

void unpostProductionReceipt(Session& s) {
  const QString& number = s.number();
  StatementScope scope;
  if (!s.rightGranted()) return;
  if (!s.hookAllows()) return;
  const CheckedHeader h = s.readCheckedHeader();
  if (!h.found) return;
  if (!s.passes(inboundLayersInUse(number, QStringLiteral("sc"), 1))) return;
  const QString asked = inboundShortage(number, h.warehouse, QStringLiteral("SC"));
  if (!s.shortagePasses(asked)) return;
  if (!s.confirmed()) return;

  s.commit([&] {
    s.requireChecked();
    repeatGuard(inboundLayersInUse(number, QStringLiteral("sc"), 1));
    repeatShortage(asked, inboundShortage(number, h.warehouse, QStringLiteral("SC")));
    s.deleteUncheckedNamesakes();
    s.writeCancelLog();

    Rows rows = select(QStringLiteral("select id,g_sn,gl_sl,gl_dj,gl_kdrq,gl_flag from jxc_goodslist where gl_djh=? "
                                      "order by id"),
                       {number});
    stock::Step step;
    for (const stock::Movement& m : stock::movementsOf(rows, {.warehouse = h.warehouse, .refreshAverage = true}, 1))
      step.takeBack(m);
    s.markUnchecked();
    step.finish(number);
    stock::takeBackBatches(number, {.made = true});
    monthStep(h.date, h.warehouse);
  });
}

void unpostProductionReturn(Session& s) {
  const QString& number = s.number();
  StatementScope scope;
  if (!s.rightGranted()) return;
  const CheckedHeader h = s.confirmedHeader();
  if (!h.found) return;

  s.commit([&] {
    s.requireChecked();
    s.deleteUncheckedNamesakes();
    s.writeCancelLog();

    // Return rows are negative: stock and totals rise again.
    Rows rows = select(QStringLiteral("select id,g_sn,gl_sl,gl_dj,gl_kdrq,gl_flag,ck_sn from jxc_goodslist where "
                                      "gl_djh=? order by id"),
                       {number});
    stock::Step step;
    QString lastDate = h.date, lastWarehouse = h.warehouse;
    for (const stock::Movement& m : stock::movementsOf(rows, {.refreshAverage = true}, 1)) {
      lastWarehouse = m.warehouse;
      lastDate = m.date;
      step.takeBack(m);
    }
    s.markUnchecked();
    step.finish(number);
    stock::takeBackBatches(number, {.consumed = true});
    monthStep(lastDate, lastWarehouse);
  });
}

void unpostDeptIssue(Session& s) {
  const QString& number = s.number();
  StatementScope scope;
  if (!s.rightGranted()) return;
  const CheckedHeader h = s.confirmedHeader();
  if (!h.found) return;
  if (!s.passes(issueReturned(number))) return;

  s.commit([&] {
    s.requireChecked();
    repeatGuard(issueReturned(number));
    s.deleteUncheckedNamesakes();
    s.writeCancelLog();

    // Issue rows hold the issued quantity as a positive number: the goods come back.  The
    // average cost stays as the walk leaves it.
    Rows rows = select(QStringLiteral("select id,g_sn,gl_sl,gl_kdrq,gl_flag,ck_sn from jxc_goodslist where gl_djh=? "
                                      "order by id"),
                       {number});
    stock::Step step;
    QString lastDate = h.date, lastWarehouse = h.warehouse;
    for (const stock::Movement& m : stock::movementsOf(rows, {}, -1)) {
      lastWarehouse = m.warehouse;
      lastDate = m.date;
      step.takeBack(m);
    }
    monthStep(lastDate, lastWarehouse);
    s.markUnchecked();
    step.finish(number);
    deleteExpenses(number, {QStringLiteral("领用单") + number + QStringLiteral("成本支出")});
    stock::takeBackBatches(number, {.consumed = true, .returned = true});
  });
}

void unpostDeptReturn(Session& s) {
  const QString& number = s.number();
  StatementScope scope;
  if (!s.rightGranted()) return;
  if (!s.hookAllows()) return;
  const CheckedHeader h = s.readCheckedHeader();
  if (!h.found) return;
  if (!s.passes(inboundLayersInUse(number, QStringLiteral("lt"), -1))) return;
  const QString asked = inboundShortage(number, h.warehouse, QStringLiteral("LT"));
  if (!s.shortagePasses(asked)) return;
  if (!s.confirmed()) return;
  const bool scrap = number.startsWith(QStringLiteral("LF"), Qt::CaseInsensitive);

  s.commit([&] {
    s.requireChecked();
    repeatGuard(inboundLayersInUse(number, QStringLiteral("lt"), -1));
    repeatShortage(asked, inboundShortage(number, h.warehouse, QStringLiteral("LT")));
    s.deleteUncheckedNamesakes();
    s.writeCancelLog();

    // Return rows hold the quantity taken back as a negative number: the goods leave
    // again, and the issue line's returned quantity falls by it (not for scrap documents).
    Rows rows = select(QStringLiteral("select id,g_sn,gl_sl,gl_kdrq,gl_flag,id2 from jxc_goodslist where gl_djh=? "
                                      "order by id"),
                       {number});
    stock::Step step;
    for (const stock::Movement& m : stock::movementsOf(rows, {.warehouse = h.warehouse}, -1)) {
      step.takeBack(m);
      if (!scrap)
        exec(QStringLiteral("update jxc_bmlysp set ly_hhsl=") + sqlRound(QStringLiteral("coalesce(ly_hhsl,0)+?"), 8) +
                 QStringLiteral(" where id=?"),
             {round8(-m.quantity), m.link});
    }
    monthStep(h.date, h.warehouse);
    s.markUnchecked();
    step.finish(number);
    deleteExpenses(number, {QStringLiteral("退回单") + number + QStringLiteral("成本收入")});
    stock::takeBackBatches(number, {.returned = true});
  });
}
