// Cancelling the check of transfers (DB), stocktakes (PD), splits (CF), bundles (KB),
// losses (BS) and overflows (BY).
#include "core/bookslinks.h"
#include "core/bookssql.h"
#include "core/cancelcheck.h"
#include "core/cancelframe.h"
#include "core/fifo.h"
#include "core/loginstate.h"
#include "core/oplog.h"
#include "core/rounding.h"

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
  return fifoCosting() ? QString() : stockShortage(number, receiving, QStringLiteral("DB"));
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

// The movement code of a layer, by the prefix of the document that made it.
QString layerCode(const QString& document) {
  if (document.isEmpty()) return QStringLiteral("qc");
  static const char* codes[][2] = {{"CJ", "cj"}, {"XT", "xt"}, {"DB", "db"}, {"BY", "by"}, {"SC", "sc"},
                                   {"LT", "lt"}, {"LF", "lt"}, {"JG", "jg"}, {"WS", "ws"}, {"PD", "pd"}};
  const QString prefix = document.left(2).toUpper();
  for (const auto& c : codes)
    if (prefix == QLatin1String(c[0])) return QString::fromLatin1(c[1]);
  return QStringLiteral("pd");
}

// Puts back the layers the stocktake counted, under their own names, with the remaining
// quantity they had when counted.  A layer keeps the movement code of the document that
// made it and the quantity it was made with: the pieces later documents still hold of it
// are added back to its remaining quantity, so that their cancels can return them.
void putBackCountedLayers(const QString& number, const QString& warehouse) {
  Rows lines = select(QStringLiteral("select g_sn,gl_djh2,pd_rkrq,pd_dj,kc_sl,idck from jxc_kcpdsp where gl_djh=? "
                                     "order by id"),
                      {number});
  for (int i = 0; i < lines.size(); ++i) {
    const QString goods = lines.str(i, 0), document = lines.str(i, 1);
    const qlonglong link = lines.integer(i, 5);
    const double remaining = round8(lines.num(i, 4)), price = lines.num(i, 3);
    if (exists(QStringLiteral("select id from jxc_rklist where coalesce(gl_djh,'')=? and id2=? limit 1"),
               {document, link}))
      throw PostingRefused(QStringLiteral("盘点的批次【") + document + QStringLiteral("】已经存在，不能取消审核！"));
    const double held = scalarNum(QStringLiteral("select sum(gl_sl) from jxc_cklist where coalesce(gl_djh2,'')=? and "
                                                 "rkid=? and rkid<>0 and g_sn=?"),
                                  {document, link, goods});
    const double made = round8(remaining + held);
    exec(QStringLiteral("insert into jxc_rklist (gl_flag,gl_djh,gl_kdrq,g_sn,gl_dj,gl_sl,gl_zje,ck_sn,gl_sysl,gl_dqkc,"
                        "id2) values (?,?,?,?,?,?,?,?,?,0,?)"),
         {layerCode(document), document, lines.str(i, 2), goods, round8(price), made, round8(price * made), warehouse,
          remaining, link});
  }
}

// ---- Splits and bundles -------------------------------------------------------------

void unpostSplitOrBundle(const QString& number, bool bundle) {
  const QString table = bundle ? QStringLiteral("jxc_kbd") : QStringLiteral("jxc_cfd");
  const QString prefix = bundle ? QStringLiteral("kb_") : QStringLiteral("cf_");
  const QString status = prefix + QStringLiteral("status");
  const QString name = bundle ? QStringLiteral("商品捆绑单") : QStringLiteral("商品拆分单");
  StatementScope scope;
  if (!rightGranted(QStringLiteral("kcgl"), 15, name)) return;
  const CheckedHeader h = readCheckedHeader(table, status, number, bundle ? QStringLiteral("kb_kbrq")
                                                                          : QStringLiteral("cf_cfrq"));
  if (!h.found) return;
  if (!hookAllows(number)) return;
  if (!confirmed(standardQuestion(number))) return;

  commitCancel([&] {
    requireChecked(table, status, number);
    deleteUncheckedNamesakes(table, status, number);
    writeLog(QStringLiteral("取消审核") + name + number);

    // Goods that left come back; goods that arrived leave and get the refreshed average
    // (a bundle refreshes the average of every goods in it).
    Rows rows = select(QStringLiteral("select id,g_sn,gl_sl,gl_zje,gl_dj,ck_sn,gl_kdrq,gl_flag from jxc_goodslist "
                                      "where gl_djh=? order by id"),
                       {number});
    LedgerWalks walks;
    AverageRefreshes averages;
    for (int i = 0; i < rows.size(); ++i) {
      const QString goods = rows.str(i, 1), warehouse = rows.str(i, 5), date = rows.str(i, 6);
      const double sl = rows.num(i, 2);
      walks.note(goods, warehouse, date, rows.str(i, 7));
      addStock(goods, warehouse, -sl, -sl);
      addGoodsStock(goods, -sl);
      if (bundle || sl > 0) averages.note(goods, rows.num(i, 4));
      addMonthSummary(date.left(7), warehouse, -sl, -rows.num(i, 3));
    }
    exec(QStringLiteral("update ") + table + QStringLiteral(" set ") + status + QStringLiteral("=0,") + prefix +
             QStringLiteral("chkrq='',") + prefix + QStringLiteral("checker='' where gl_djh=?"),
         {number});
    exec(QStringLiteral("delete from jxc_goodslist where gl_djh=?"), {number});
    walks.run();
    averages.run();
    deleteExpenses(number);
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

void unpostLossOrOverflow(const QString& number, bool overflow) {
  const QString table = overflow ? QStringLiteral("jxc_byd") : QStringLiteral("jxc_bsd");
  const QString prefix = overflow ? QStringLiteral("by_") : QStringLiteral("bs_");
  const QString status = prefix + QStringLiteral("status");
  const QString name = overflow ? QStringLiteral("商品报溢单") : QStringLiteral("商品报损单");
  StatementScope scope;
  if (!rightGranted(QStringLiteral("kcgl"), 10, name)) return;
  const CheckedHeader h = readCheckedHeader(table, status, number, overflow ? QStringLiteral("by_byrq")
                                                                            : QStringLiteral("bs_bsrq"));
  if (!h.found) return;
  if (!hookAllows(number)) return;
  if (!confirmed(standardQuestion(number))) return;
  if (overflow && !passes(overflowLayersInUse(number))) return;

  commitCancel([&] {
    requireChecked(table, status, number);
    if (overflow) repeatGuard(overflowLayersInUse(number));
    deleteUncheckedNamesakes(table, status, number);
    writeLog(QStringLiteral("取消审核") + name + number);

    Rows rows = select(QStringLiteral("select id,g_sn,gl_sl,gl_zje,ck_sn,gl_kdrq,gl_flag from jxc_goodslist where "
                                      "gl_djh=? order by id"),
                       {number});
    LedgerWalks walks;
    for (int i = 0; i < rows.size(); ++i) {
      const QString goods = rows.str(i, 1), warehouse = rows.str(i, 4), date = rows.str(i, 5);
      const double sl = rows.num(i, 2);
      addStock(goods, warehouse, -sl, -sl);
      addGoodsStock(goods, -sl);
      addMonthSummary(date.left(7), warehouse, -sl, -rows.num(i, 3));
      walks.note(goods, warehouse, date, rows.str(i, 6));
    }
    exec(QStringLiteral("update ") + table + QStringLiteral(" set ") + status + QStringLiteral("=0,") + prefix +
             QStringLiteral("chkrq='',") + prefix + QStringLiteral("checker='' where gl_djh=?"),
         {number});
    exec(QStringLiteral("delete from jxc_goodslist where gl_djh=?"), {number});
    walks.run();
    deleteExpenses(number, {(overflow ? QStringLiteral("报溢单") : QStringLiteral("报损单")) + number +
                            QStringLiteral("成本差额")});
    if (fifoCosting()) {
      if (overflow)
        exec(QStringLiteral("delete from jxc_rklist where gl_djh=?"), {number});
      else
        restoreConsumedLots(number);
    }
  });
}

}  // namespace

void unpostTransfer(const QString& number) {
  StatementScope scope;
  if (!rightGranted(QStringLiteral("kcgl"), 4, QStringLiteral("库存调拨单"))) return;
  const CheckedHeader h = readCheckedHeader(QStringLiteral("jxc_kcdbd"), QStringLiteral("db_status"), number,
                                            QStringLiteral("db_dbrq"));
  if (!h.found) return;
  if (!hookAllows(number)) return;
  if (!confirmed(standardQuestion(number))) return;
  const QString receiving = h.row.str(0, QStringLiteral("ck_in"));
  if (!passes(transferLayersInUse(number))) return;
  const QString asked = transferShortage(number, receiving);
  if (!shortagePasses(asked)) return;

  commitCancel([&] {
    requireChecked(QStringLiteral("jxc_kcdbd"), QStringLiteral("db_status"), number);
    repeatGuard(transferLayersInUse(number));
    repeatShortage(asked, transferShortage(number, receiving));
    writeLog(QStringLiteral("取消审核库存调拨单") + number);
    deleteUncheckedNamesakes(QStringLiteral("jxc_kcdbd"), QStringLiteral("db_status"), number);

    // Both rows of every line, each in its own warehouse; the goods' totals do not move.
    Rows rows = select(QStringLiteral("select id,g_sn,gl_sl,gl_je,ck_sn,gl_kdrq,gl_flag from jxc_goodslist where "
                                      "gl_djh=? order by id"),
                       {number});
    LedgerWalks walks;
    for (int i = 0; i < rows.size(); ++i) {
      const QString goods = rows.str(i, 1), warehouse = rows.str(i, 4), date = rows.str(i, 5);
      const double sl = rows.num(i, 2);
      addStock(goods, warehouse, -sl, -sl);
      walks.note(goods, warehouse, date, rows.str(i, 6));
      addMonthSummary(date.left(7), warehouse, -sl, -rows.num(i, 3));
    }
    exec(QStringLiteral("update jxc_kcdbd set db_status=0,db_chkrq='',db_checker='' where gl_djh=?"), {number});
    exec(QStringLiteral("delete from jxc_goodslist where gl_djh=?"), {number});
    walks.run();
    if (fifoCosting()) {
      restoreConsumedLots(number);
      exec(QStringLiteral("delete from jxc_rklist where gl_djh=?"), {number});
    }
  });
}

void unpostStocktake(const QString& number) {
  StatementScope scope;
  if (!rightGranted(QStringLiteral("kcgl"), 7, QStringLiteral("库存盘点单"))) return;
  if (!confirmed(QStringLiteral("您的操作将取消当前的单据，确认吗？"))) return;
  const CheckedHeader h = readCheckedHeader(QStringLiteral("jxc_kcpd"), QStringLiteral("pd_status"), number,
                                            QStringLiteral("pd_rq"));
  if (!h.found) return;
  const Stocktake s{h.date, h.warehouse};
  if (!passes(laterBusiness(number, s))) return;
  if (!passes(stocktakeLayersInUse(number, s))) return;

  commitCancel([&] {
    requireChecked(QStringLiteral("jxc_kcpd"), QStringLiteral("pd_status"), number);
    repeatGuard(laterBusiness(number, s));
    repeatGuard(stocktakeLayersInUse(number, s));
    deleteUncheckedNamesakes(QStringLiteral("jxc_kcpd"), QStringLiteral("pd_status"), number);

    // Each difference row with its counted line.  The stock loses the counted difference
    // again, under either cost method: stock that moved since by documents of the
    // stocktake's own day keeps its movement.
    Rows rows = select(QStringLiteral("select a.id,a.g_sn,a.gl_sl,a.gl_kdrq,a.gl_flag from jxc_goodslist a,"
                                      "jxc_kcpdsp b where a.gl_djh=b.gl_djh and a.id2=b.id2 and a.gl_djh=? "
                                      "order by a.id"),
                       {number});
    LedgerWalks walks;
    QSet<qlonglong> seen;
    for (int i = 0; i < rows.size(); ++i) {
      if (!firstTime(seen, rows.integer(i, 0))) continue;
      const QString goods = rows.str(i, 1);
      const double sl = rows.num(i, 2);
      addStock(goods, s.warehouse, -sl, -sl);
      addGoodsStock(goods, -sl);
      walks.note(goods, s.warehouse, rows.str(i, 3), rows.str(i, 4));
    }
    exec(QStringLiteral("update jxc_kcpd set pd_status=0,pd_chkrq='',pd_checker='' where gl_djh=?"), {number});
    exec(QStringLiteral("delete from jxc_goodslist where gl_djh=?"), {number});
    walks.run();
    deleteExpenses(number, {QStringLiteral("商品盘点单") + number + QStringLiteral("成本差额")});
    if (fifoCosting()) {
      exec(QStringLiteral("delete from jxc_rklist where gl_djh=?"), {number});
      putBackCountedLayers(number, s.warehouse);
    }
    writeLog(QStringLiteral("取消审核库存盘点单：") + number);
  });
}

void unpostSplit(const QString& number) { unpostSplitOrBundle(number, false); }
void unpostBundle(const QString& number) { unpostSplitOrBundle(number, true); }
void unpostLoss(const QString& number) { unpostLossOrOverflow(number, false); }
void unpostOverflow(const QString& number) { unpostLossOrOverflow(number, true); }
