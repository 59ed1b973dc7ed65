// Cancelling the check of processing orders (JG), outsourcing orders (WF) and outsourcing
// receipts (WS).
#include "core/balances.h"
#include "core/bookslinks.h"
#include "core/bookssql.h"
#include "core/incomeexpense.h"
#include "core/cancelcheck.h"
#include "core/cancelframe.h"
#include "core/fifo.h"
#include "core/oplog.h"
#include "core/rounding.h"
#include "core/smallroutines.h"
#include "core/stockstep.h"
#include "platform/numbers.h"

using namespace books;
using namespace books::cancel;

namespace {

// ---- Processing orders --------------------------------------------------------------

QString scrapGuard(const QString& number) {
  if (!exists(QStringLiteral("select jg_bfsl from jxc_scjgdlb where jg_bfsl>0 and gl_djh=? limit 1"), {number}))
    return {};
  return QStringLiteral("该单据已经出现报废信息，不能取消审核！");
}

QString processedReceiptGuard(const QString& number) {
  if (!exists(QStringLiteral("select gl_djh from jxc_jgrksp where gl_djh2=? limit 1"), {number})) return {};
  return QStringLiteral("该单据已有入库信息，不能取消审核！请在生产入库单\r\n\r\n中删除该单据的所有信息，然后再取消审核！");
}

QString productLayersInUse(const QString& number) {
  if (!fifoCosting()) return {};
  return layersInUse(number, expectedLayers(QStringLiteral("select g_sn,ck_sn,sum(gl_sl) from jxc_goodslist where "
                                                           "gl_djh=? and gl_flag='jg' and g_sn<>'00000000' "
                                                           "group by g_sn,ck_sn order by g_sn,ck_sn"),
                                            {number}));
}

// The quantity a product row brought into stock: the stocked-in quantity of its order line
// (the line the row names, otherwise the first line of its goods); a material row moved
// its own quantity.
double stockedOf(const QString& number, const QString& flag, const QString& goods, double sl, qlonglong link) {
  if (flag == QLatin1String("pl")) return sl;
  Rows line = firstRow(QStringLiteral("select jg_rksl from jxc_scjgdlb where gl_djh=? and id=?"), {number, link});
  if (line.empty())
    line = firstRow(QStringLiteral("select jg_rksl from jxc_scjgdlb where gl_djh=? and g_sn=? order by id"),
                    {number, goods});
  if (line.empty())
    line = firstRow(QStringLiteral("select jg_rksl from jxc_scjgdpl where gl_djh=? and pl_gsn=? order by id"),
                    {number, goods});
  return line.empty() ? sl : line.num(0, 0);
}

// ---- Outsourcing receipts ----------------------------------------------------------


QString receiptLayersDrawn(const QString& number) {
  if (!fifoCosting()) return {};
  const QString goods = scalar(QStringLiteral("select g_sn from jxc_rklist where gl_sl>") +
                                   batchHeldSql(QStringLiteral("jxc_rklist")) + QStringLiteral("+") +
                                   platform::kQuantityToleranceSql + QStringLiteral(" and "
                                              "gl_djh=? order by id limit 1"),
                               {number});
  if (!goods.isEmpty())
    return QStringLiteral("该单据至少有一个商品【") + goods + QStringLiteral("】库存不足，不能取消审核！");
  return layersInUse(number, expectedLayers(QStringLiteral("select g_sn,ck_sn,sum(gl_sl) from jxc_goodslist where "
                                                           "gl_djh=? and gl_flag='ws' and g_sn<>'00000000' "
                                                           "group by g_sn,ck_sn order by g_sn,ck_sn"),
                                            {number}));
}

// An order line's received quantity and amount fall by what the receipt brought; a line
// with nothing received left is open again.  A receipt spread over several orders may take
// more off a line than the line was paid: its paid amount never stays below 0, while an
// amount paid on the order itself is kept.
void takeOffOrderLine(const QString& order, const QString& goods, qlonglong line, double quantity,
                      const QString& amountExpr, const QVariantList& amountParams) {
  QVariantList params{round8(quantity)};
  params << amountParams << order << goods << line;
  books::write(QStringLiteral("update jxc_wfjgd set wf_shsl=") + sqlRound(QStringLiteral("coalesce(wf_shsl,0)-?"), 8) +
                   QStringLiteral(",wf_sfje=") +
                   sqlRound(QStringLiteral("coalesce(wf_sfje,0)-(") + amountExpr + QLatin1Char(')'), 8) +
                   QStringLiteral(" where gl_djh=? and g_sn=? and id2=?"),
               params);
  books::write(
      QStringLiteral("update jxc_wfjgd set wf_shsl=0,wf_sfje=case when coalesce(wf_sfje,0)<0 then 0 else wf_sfje end,"
                     "wf_flag='0' where wf_shsl<=0 and gl_djh=? and g_sn=? and id2=?"),
      {order, goods, line});
}

// What every outsourcing receipt cancel does last.
struct ReceiptClose {
  QString date, supplier, lastWarehouse;
};

void closeReceipt(const QString& number, const ReceiptClose& c, const stock::Step& step) {
  monthStockHook(c.lastWarehouse, c.date.left(7));
  // The material values the check gave the lines go with it: they count only while checked.
  books::write(QStringLiteral("update jxc_wfshd set ws_status=0,ws_chkrq='',ws_checker='',ws_cb=null,ws_zcb=null where "
                              "gl_djh=?"),
               {number});
  books::write(QStringLiteral("delete from jxc_goodslist where gl_djh=?"), {number});
  step.runQueued();
  deleteCashRows(number);
  deletePartnerRows(number, c.supplier, QStringLiteral("ghs"), c.date, false);
  stock::takeBackBatches(number, {.made = true});
}

ReceiptClose receiptHeader(const QString& number) {
  ReceiptClose c;
  Rows h = firstRow(QStringLiteral("select ws_shrq,ghs_sn,ck_sn from jxc_wfshd where gl_djh=? order by ws_status desc,id"),
                    {number});
  if (!h.empty()) {
    c.date = h.str(0, 0);
    c.supplier = h.str(0, 1);
    c.lastWarehouse = h.str(0, 2);
  }
  return c;
}

// The receipt's ledger rows: stock out again, walked and averaged.  Answers the closing
// values taken from the first row (date, supplier) and the last row (warehouse).
void reverseReceiptRows(const Rows& rows, ReceiptClose& c, stock::Step& step,
                        const std::function<void(const stock::Movement&)>& perRow) {
  bool first = true;
  for (const stock::Movement& m : stock::movementsOf(rows, {.refreshAverage = true}, 1)) {
    if (first) {
      c.date = m.date;
      if (!m.partner.isEmpty()) c.supplier = m.partner;
      first = false;
    }
    c.lastWarehouse = m.warehouse;
    step.takeBack(m);
    if (perRow) perRow(m);
  }
}

}  // namespace

void unpostProcessingOrder(Session& s) {
  const QString& number = s.number();
  if (!s.rightGranted()) return;
  if (!s.passes(scrapGuard(number))) return;
  if (!s.passes(processedReceiptGuard(number))) return;
  const CheckedHeader h = s.readCheckedHeader();
  if (!h.found) return;
  if (!s.passes(productLayersInUse(number))) return;
  if (!s.hookAllows()) return;
  if (!s.confirmed()) return;

  s.commitCancel(
      [&] {
        // Each ledger row once, in its own warehouse: products (positive) leave, materials
        // (negative) come back.
        stock::Step step;
        const std::vector<stock::Movement> moved =
            step.takeBackLedger(number,
                                {.counter = QStringLiteral("g_cgpl"),
                                 .counterStep = 1,
                                 .monthSummary = true,
                                 .refreshAverage = true},
                                1, [&number](stock::Movement& m) {
                                  m.atHand = stockedOf(number, m.flag, m.goods, m.quantity, m.link);
                                });
        step.finish(number);
        removeIncomeOrExpense(number);
        s.markUnchecked();
        stock::takeBackBatches(number, {.consumed = true, .made = true});
        // The stock rows the check made for goods a warehouse never held go when nothing else
        // names them.
        for (const stock::Movement& m : moved) stock::dropEmptyStockRows(m.warehouse, {m.goods});
      },
      [&] {
        repeatGuard(scrapGuard(number));
        repeatGuard(processedReceiptGuard(number));
        repeatGuard(productLayersInUse(number));
      });
}

void unpostOutsourcingOrder(Session& s) {
  const QString& number = s.number();
  if (!s.rightGranted()) return;
  // Every receipt that names the order stands in the way, checked, saved or still being
  // entered: the cancel does not delete what other operators entered.
  auto receivedGuard = [&number] {
    if (exists(QStringLiteral("select id from jxc_wfshd where ws_status=1 and gl_djh2=? limit 1"), {number}) ||
        exists(QStringLiteral("select id from jxc_wfshlist where gl_djh2=? limit 1"), {number}))
      return QStringLiteral("该单据已经收货，不能取消审核！");
    if (exists(QStringLiteral("select id from jxc_wfshd where gl_djh2=? limit 1"), {number}))
      return QStringLiteral("该单据已有外发收货单，不能取消审核！");
    return QString();
  };
  // The batches of its material returns go with the cancel: refused once another document
  // drew on them.
  auto returnLayersGuard = [&number] {
    if (!fifoCosting()) return QString();
    return layersInUse(number, expectedLayers(QStringLiteral("select g_sn,ck_sn,sum(gl_sl) from jxc_goodslist where "
                                                             "gl_djh=? and gl_flag='wp' and gl_sl>0 and "
                                                             "g_sn<>'00000000' group by g_sn,ck_sn order by g_sn,ck_sn"),
                                              {number}));
  };
  if (!s.passes(receivedGuard())) return;
  if (!s.passes(returnLayersGuard())) return;
  const CheckedHeader h = s.confirmedHeader();
  if (!h.found) return;

  s.commitCancel(
      [&] {
        // The order's own rows and the rows of other documents that name it.  Each comes off
        // the month summary of its own month, where its posting added it: materials returned
        // and their corrections may stand in a later month than the order.
        Rows rows = select(QStringLiteral("select id,g_sn,gl_sl,gl_zje,ck_sn,gl_kdrq,gl_flag,ghs_sn from "
                                          "jxc_goodslist where gl_djh=? or gl_fdmc=? order by id"),
                           {number, number});
        QString date = h.date, supplier = h.partner;
        if (!rows.empty()) {
          date = rows.str(0, 5);
          if (!rows.str(0, 7).isEmpty()) supplier = rows.str(0, 7);
        }
        stock::Step step;
        for (const stock::Movement& m : step.takeBackRows(rows, {}, 1))
          addMonthSummary(rows.str(m.row, 5).left(7), m.warehouse, -m.quantity, -m.value);
        books::write(QStringLiteral("delete from jxc_goodslist where gl_djh=? or gl_fdmc=?"), {number, number});
        step.runQueued();
        s.markUnchecked(QStringLiteral("wf_shsl=0,wf_thsl=0,wf_flag='0'"));
        books::write(QStringLiteral("delete from jxc_wfjgdpl where pl_note='-99' and gl_djh=?"), {number});
        deleteCashRows(number);
        deletePartnerRows(number, supplier, QStringLiteral("ghs"), date, false);
        stock::takeBackBatches(number, {.consumed = true, .made = true});
      },
      [&] {
        repeatGuard(receivedGuard());
        repeatGuard(returnLayersGuard());
      });
}

void unpostOutsourcingReceipt(Session& s) {
  const QString& number = s.number();
  const CheckedHeader h = s.hookedHeader();
  if (!h.found) return;
  if (!s.passes(receiptLayersDrawn(number))) return;
  if (!s.confirmed()) return;

  s.commitCancel(
      [&] {
        if (scalar(QStringLiteral("select ws_shbz from jxc_wfshd where gl_djh=? order by id limit 1"), {number}) ==
            QLatin1String("1")) {
          unpostMultiOrderReceipt(number);
          return;
        }
        // Each received row with the order line it names (order number in gl_fdmc, line key in
        // id2) and the amount the receipt paid.
        Rows rows = select(QStringLiteral("select a.*,b.ws_sfje from jxc_goodslist a,jxc_wfshd b where "
                                          "a.gl_djh=b.gl_djh and a.g_sn=b.g_sn and a.gl_djh=? and "
                                          "a.gl_fdmc=b.gl_djh2 order by a.id"),
                           {number});
        ReceiptClose c = receiptHeader(number);
        stock::Step step;
        std::vector<stock::Movement> moved;
        reverseReceiptRows(rows, c, step, [&](const stock::Movement& m) {
          takeOffOrderLine(rows.str(m.row, QStringLiteral("gl_fdmc")), m.goods, m.link, m.quantity,
                           QStringLiteral("?"), {round8(rows.num(m.row, QStringLiteral("ws_sfje")))});
          moved.push_back(m);
        });
        closeReceipt(number, c, step);
        // The stock rows the check made for goods a warehouse never held go when nothing else
        // names them.
        for (const stock::Movement& m : moved) stock::dropEmptyStockRows(m.warehouse, {m.goods});
      },
      [&] { repeatGuard(receiptLayersDrawn(number)); });
}

void unpostMultiOrderReceipt(const QString& number) {
  Rows rows = select(QStringLiteral("select * from jxc_goodslist where gl_djh=? order by id"), {number});
  ReceiptClose c = receiptHeader(number);
  stock::Step step;
  reverseReceiptRows(rows, c, step, {});
  revertOutsourcingReceiptList(number);
  closeReceipt(number, c, step);
}

void revertOutsourcingReceiptList(const QString& number) {
  Rows list = select(QStringLiteral("select id,gl_djh2,g_sn,id2,t_sl from jxc_wfshlist where gl_djh=? order by id"),
                     {number});
  for (int i = 0; i < list.size(); ++i) {
    const double quantity = round8(list.num(i, 4));
    takeOffOrderLine(list.str(i, 1), list.str(i, 2), list.integer(i, 3), quantity,
                     QStringLiteral("coalesce(wf_dj,0)*?"), {quantity});
    books::write(QStringLiteral("delete from jxc_wfshlist where id=?"), {list.integer(i, 0)});
  }
}
