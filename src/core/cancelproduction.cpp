// Cancelling the check of production receipts (SC) and returns (ST), department issues (LY)
// and department returns (LT, and the scrap documents LF kept with them).
#include "core/bookslinks.h"
#include "core/bookssql.h"
#include "core/cancelcheck.h"
#include "core/cancelframe.h"
#include "core/fifo.h"
#include "core/oplog.h"
#include "core/rounding.h"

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
    LedgerWalks walks;
    AverageRefreshes averages;
    for (int i = 0; i < rows.size(); ++i) {
      const QString goods = rows.str(i, 1);
      const double sl = rows.num(i, 2);
      addStock(goods, h.warehouse, -sl, -sl);
      walks.note(goods, h.warehouse, rows.str(i, 4), rows.str(i, 5));
      addGoodsStock(goods, -sl);
      averages.note(goods, rows.num(i, 3));
    }
    s.markUnchecked();
    exec(QStringLiteral("delete from jxc_goodslist where gl_djh=?"), {number});
    walks.run();
    averages.run();
    if (fifoCosting()) exec(QStringLiteral("delete from jxc_rklist where gl_djh=?"), {number});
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
    LedgerWalks walks;
    AverageRefreshes averages;
    QString lastDate = h.date, lastWarehouse = h.warehouse;
    for (int i = 0; i < rows.size(); ++i) {
      const QString goods = rows.str(i, 1);
      lastWarehouse = rows.str(i, 6);
      lastDate = rows.str(i, 4);
      const double sl = rows.num(i, 2);
      addStock(goods, lastWarehouse, -sl, -sl);
      walks.note(goods, lastWarehouse, lastDate, rows.str(i, 5));
      addGoodsStock(goods, -sl);
      averages.note(goods, rows.num(i, 3));
    }
    s.markUnchecked();
    exec(QStringLiteral("delete from jxc_goodslist where gl_djh=?"), {number});
    walks.run();
    averages.run();
    if (fifoCosting()) restoreConsumedLots(number);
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
    LedgerWalks walks;
    QString lastDate = h.date, lastWarehouse = h.warehouse;
    for (int i = 0; i < rows.size(); ++i) {
      const QString goods = rows.str(i, 1);
      lastWarehouse = rows.str(i, 5);
      lastDate = rows.str(i, 3);
      const double sl = rows.num(i, 2);
      addStock(goods, lastWarehouse, sl, sl);
      addGoodsStock(goods, sl);
      walks.note(goods, lastWarehouse, lastDate, rows.str(i, 4));
    }
    monthStep(lastDate, lastWarehouse);
    s.markUnchecked();
    exec(QStringLiteral("delete from jxc_goodslist where gl_djh=?"), {number});
    walks.run();
    deleteExpenses(number, {QStringLiteral("领用单") + number + QStringLiteral("成本支出")});
    if (fifoCosting()) {
      restoreConsumedLots(number);
      restoreReturnedLots(number);
    }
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
    LedgerWalks walks;
    for (int i = 0; i < rows.size(); ++i) {
      const QString goods = rows.str(i, 1);
      const double sl = rows.num(i, 2);
      addStock(goods, h.warehouse, sl, sl);
      addGoodsStock(goods, sl);
      if (!scrap)
        exec(QStringLiteral("update jxc_bmlysp set ly_hhsl=") + sqlRound(QStringLiteral("coalesce(ly_hhsl,0)+?"), 8) +
                 QStringLiteral(" where id=?"),
             {round8(sl), rows.integer(i, 5)});
      walks.note(goods, h.warehouse, rows.str(i, 3), rows.str(i, 4));
    }
    monthStep(h.date, h.warehouse);
    s.markUnchecked();
    exec(QStringLiteral("delete from jxc_goodslist where gl_djh=?"), {number});
    walks.run();
    deleteExpenses(number, {QStringLiteral("退回单") + number + QStringLiteral("成本收入")});
    if (fifoCosting()) restoreReturnedLots(number);
  });
}
