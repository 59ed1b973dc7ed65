/*
 * Copies sales order lines into a delivery and gives the copied goods their cost. The selection
 * and copy logic lives in the shared order import; this code supplies the sales order's rules, the
 * insert statement and a step that runs after the copy. That step depends on the lines already
 * being there, since it finds the goods to cost by reading the operator's delivery lines. The
 * batch links and costs it writes replace the values the insert put in.
 */
#include "sales/orderimport.h"

#include "core/bookslinks.h"
#include "core/bookssql.h"
#include "core/lookups.h"
#include "core/rounding.h"
#include "documents/openlots.h"
#include "platform/numbers.h"

namespace sales {

namespace {

// The delivery line of order line `e` for the quantity taken: the order's prices, the amounts
// for that quantity, the base quantity scaled, the links back to the order.
QString xsimpInsertLines(documents::ImportQuantities quantities, const QString& where) {
  // The brackets matter because the expression is spliced into products: with 10 ordered and 4
  // delivered it stands for 6 in each of them.
  const QString q = quantities.original ? QStringLiteral("e.ls_sl") : QStringLiteral("(e.ls_sl-coalesce(e.ls_cksl,0))");
  const QString delivered = books::settingOn(QStringLiteral("cs_spck")) ? QStringLiteral("0") : q;
  const auto r8 = [](const QString& expr) { return books::sqlRound(expr, 8); };
  // The select list matches the column list by position, so a column must be added to both at the
  // same place. For 6 units at 10, 11.3 with tax and a 0.9 discount, ls_je is 54, ls_zje 61.02 and
  // ls_taxje 7.02. The batch link starts out as an empty number and key 0 until the goods are
  // costed.
  return QStringLiteral("insert into jxc_lsxssp (gl_djh,a_name,ls_dj,ls_sl,ls_zje,g_sn,ls_dzl,ls_zhje,t_zp,ls_je,ls_tax,"
                        "ls_taxdj,ls_taxje,ls_lsj,ls_cksl,ls_qxsl,ls_zsl,dw_name,g_sptm,ls_cbj,ls_zcb,ls_cbj2,g_zhxs,ls_bz,"
                        "gl_djh2,id3,g_tmbz,gl_djh3,idck) select ?,?,e.ls_dj,") +
         q + QLatin1Char(',') + r8(QStringLiteral("e.ls_taxdj*") + q + QStringLiteral("*e.ls_dzl")) +
         QStringLiteral(",e.g_sn,e.ls_dzl,e.ls_zhje,'',") + r8(QStringLiteral("e.ls_dj*") + q + QStringLiteral("*e.ls_dzl")) +
         QStringLiteral(",e.ls_tax,e.ls_taxdj,") + r8(QStringLiteral("(e.ls_taxdj-e.ls_dj)*") + q + QStringLiteral("*e.ls_dzl")) +
         QStringLiteral(",e.ls_lsj,") + delivered + QStringLiteral(",0,") +
         r8(QStringLiteral("coalesce(e.g_zhxs,1)*") + q) +
         QStringLiteral(",e.dw_name,e.g_sptm,e.ls_cbj,e.ls_zcb,e.ls_cbj2,coalesce(e.g_zhxs,1),e.ls_bz,e.gl_djh,e.id2,'','',0 "
                        "from jxc_xssp e where ") +
         where;
}

QString xsimpOrderWarehouse(const QString& orderNumber) {
  // The same number can stand on more than one row; the highest ls_status wins, then the lowest
  // id.
  return books::scalar(QStringLiteral("select ck_sn from jxc_xsd where gl_djh=? order by ls_status desc,id limit 1"),
                       {orderNumber});
}

// The delivery's copy: the lines, then every goods of the operator's lines costed for the
// order's warehouse on the delivery's date.
documents::OrderLineCopy deliveryLineCopy(const documents::DraftLines& delivery) {
  // The draft is captured by reference, so the returned copy must not outlive it. Operator and
  // date are read when the step runs, not when the copy is built.
  return {.insert = &xsimpInsertLines, .afterCopy = [&delivery](const QString& number, const QString& orderNumber) {
            costDeliveryGoods(number, delivery.operatorName(), xsimpOrderWarehouse(orderNumber), delivery.date());
          }};
}

}  // namespace

const documents::OrderImport& deliveryOrderImport() {
  static const documents::OrderImport import{.rules = &salesOrderRules(), .copy = &deliveryLineCopy};
  return import;
}

Statement importableSalesOrders(const SalesOrderImportFilter& f) {
  return documents::importableOrders(salesOrderRules(), f);
}

Statement salesOrderImportLines(const QString& orderNumber) {
  return documents::importOrderLines(salesOrderRules(), orderNumber);
}

Statement importableSalesOrderLines(const SalesOrderImportFilter& f) {
  return documents::importableOrderLines(salesOrderRules(), f);
}

void costDeliveryGoods(const QString& number, const QString& op, const QString& warehouse, const QString& date) {
  const bool fifo = books::fifoCosting();
  QStringList goods;
  // The goods are collected before the first update, so the table is not changed while it is still
  // being scanned; distinct gives each goods one pass.
  books::scan(QStringLiteral("select distinct g_sn from jxc_lsxssp where gl_djh=? and a_name=? order by g_sn"), {number, op},
              [&](const books::RowView& row) { goods << row.text(0); });
  // The one cost is bound three times: with a cost of 2.5, a factor of 12 and a quantity of 3,
  // ls_cbj2 is 2.5, ls_cbj 30 and ls_zcb 90. A missing factor counts as 1.
  const QString update =
      QStringLiteral("update jxc_lsxssp set ls_cbj2=?,ls_cbj=") + books::sqlRound(QStringLiteral("coalesce(g_zhxs,1)*?"), 8) +
      QStringLiteral(",ls_zcb=") + books::sqlRound(QStringLiteral("ls_sl*coalesce(g_zhxs,1)*?"), 8) +
      QStringLiteral(",gl_djh3=?,idck=? where gl_djh=? and a_name=? and g_sn=?");
  for (const QString& g : goods) {
    // The oldest batch with anything left; without one (or under moving average) the cost
    // price on the delivery's date.
    std::optional<documents::OpenLot> lot = fifo ? documents::oldestLot(g, warehouse, platform::kQuantityTolerance) : std::nullopt;
    // Key 0 is what a line without a batch stores, so a batch with that key could not be told
    // apart and is treated as none.
    if (lot && lot->key == 0) lot.reset();
    const double cost = round8(lot ? lot->price : costPriceAtDate(g, warehouse, date));
    // Without a batch the number and key are written as empty and 0, which clears a link left from
    // an earlier costing.
    books::exec(update, {cost, cost, cost, lot ? lot->number : QString(), lot ? lot->key : 0, number, op, g});
  }
}

int importWholeSalesOrder(documents::DraftLines& delivery, const QString& orderNumber,
                          documents::ImportQuantities quantities) {
  return documents::importWholeOrder(delivery, salesOrderRules(), deliveryLineCopy(delivery), orderNumber, quantities);
}

int importSelectedSalesOrderLines(documents::DraftLines& delivery, const QList<qlonglong>& orderLineIds,
                                  documents::ImportQuantities quantities) {
  return documents::importSelectedLines(delivery, salesOrderRules(), deliveryLineCopy(delivery), orderLineIds,
                                        quantities);
}

QString salesOrderOfLine(qlonglong orderLineId) { return documents::orderOfLine(salesOrderRules(), orderLineId); }

}  // namespace sales
