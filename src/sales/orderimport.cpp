#include "sales/orderimport.h"

#include "core/bookslinks.h"
#include "core/bookssql.h"
#include "core/lookups.h"
#include "core/rounding.h"
#include "documents/listfilters.h"
#include "documents/openlots.h"

namespace sales {

namespace {

// Orders that may be delivered: checked and not void.
const QString kXsimpDeliverableOrder = QStringLiteral("a.ls_status=1 and coalesce(a.ls_qk,0)=0 and a.ls_xsrq>=? and a.ls_xsrq<=?");
const QString kXsimpOpenLine = QStringLiteral("e.ls_sl>coalesce(e.ls_cksl,0)");

// The delivery line of order line `e` for the quantity taken: the order's prices, the amounts
// for that quantity, the base quantity scaled, the links back to the order.
QString xsimpInsertLines(documents::ImportQuantities quantities, const QString& where) {
  const QString q = quantities.original ? QStringLiteral("e.ls_sl") : QStringLiteral("(e.ls_sl-coalesce(e.ls_cksl,0))");
  const QString delivered = books::settingOn(QStringLiteral("cs_spck")) ? QStringLiteral("0") : q;
  const auto r8 = [](const QString& expr) { return books::sqlRound(expr, 8); };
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
         where +
         QStringLiteral(" and exists (select 1 from jxc_xsd a where a.gl_djh=e.gl_djh and a.ls_status=1 and "
                        "coalesce(a.ls_qk,0)=0)") +
         (quantities.original ? QString() : QStringLiteral(" and ") + kXsimpOpenLine);
}

QString xsimpOrderWarehouse(const QString& orderNumber) {
  return books::scalar(QStringLiteral("select ck_sn from jxc_xsd where gl_djh=? order by ls_status desc,id limit 1"),
                       {orderNumber});
}

}  // namespace

Statement importableSalesOrders(const SalesOrderImportFilter& f) {
  Statement st;
  st.sql = QStringLiteral(
               "select a.*,b.kh_name,b.kh_jm,c.ck_name,d.u_name from jxc_xsd a join jxc_khxx b on a.kh_sn=b.kh_sn "
               "join jxc_ckxx c on a.ck_sn=c.ck_sn join jxc_user d on a.u_sn=d.u_sn where ") +
           kXsimpDeliverableOrder;
  st.params << f.range.fromText() << f.range.toText();
  if (!f.showCompleted)
    st.sql += QStringLiteral(" and exists (select 1 from jxc_xssp e where e.gl_djh=a.gl_djh and ") + kXsimpOpenLine +
              QLatin1Char(')');
  documents::containsAny({QStringLiteral("a.gl_djh"), QStringLiteral("b.kh_name"), QStringLiteral("b.kh_jm"),
                          QStringLiteral("b.kh_sn")},
                         f.key, st.sql, st.params);
  st.sql += QStringLiteral(" order by a.id desc");
  return st;
}

Statement salesOrderImportLines(const QString& orderNumber) {
  return {QStringLiteral("select e.*,g.g_name,g.gg_name,g.color_name,e.ls_sl-coalesce(e.ls_cksl,0) as dsl "
                         "from jxc_xssp e join jxc_goods g on e.g_sn=g.g_sn where e.gl_djh=? order by e.id"),
          {orderNumber}};
}

Statement importableSalesOrderLines(const SalesOrderImportFilter& f) {
  Statement st;
  st.sql = QStringLiteral(
               "select e.id,e.gl_djh,a.ls_xsrq,e.g_sn,g.g_name,e.dw_name,g.gg_name,g.color_name,e.ls_cksl,e.ls_sl,"
               "e.ls_sl-coalesce(e.ls_cksl,0) as dsl,e.ls_dj,e.ls_dzl,e.ls_zje,b.kh_name,c.ck_name,d.u_name "
               "from jxc_xssp e join jxc_xsd a on e.gl_djh=a.gl_djh join jxc_khxx b on a.kh_sn=b.kh_sn "
               "join jxc_ckxx c on a.ck_sn=c.ck_sn join jxc_user d on a.u_sn=d.u_sn join jxc_goods g on e.g_sn=g.g_sn "
               "where ") +
           kXsimpDeliverableOrder;
  st.params << f.range.fromText() << f.range.toText();
  if (!f.showCompleted) st.sql += QStringLiteral(" and ") + kXsimpOpenLine;
  documents::containsAny({QStringLiteral("e.gl_djh"), QStringLiteral("b.kh_name"), QStringLiteral("b.kh_jm"),
                          QStringLiteral("b.kh_sn"), QStringLiteral("e.g_sn"), QStringLiteral("g.g_name"),
                          QStringLiteral("g.g_jm")},
                         f.key, st.sql, st.params);
  st.sql += QStringLiteral(" order by e.gl_djh desc,e.id desc");
  return st;
}

void costDeliveryGoods(const QString& number, const QString& op, const QString& warehouse, const QString& date) {
  const bool fifo = books::fifoCosting();
  QStringList goods;
  books::scan(QStringLiteral("select distinct g_sn from jxc_lsxssp where gl_djh=? and a_name=? order by g_sn"), {number, op},
              [&](const books::RowView& row) { goods << row.text(0); });
  const QString update =
      QStringLiteral("update jxc_lsxssp set ls_cbj2=?,ls_cbj=") + books::sqlRound(QStringLiteral("coalesce(g_zhxs,1)*?"), 8) +
      QStringLiteral(",ls_zcb=") + books::sqlRound(QStringLiteral("ls_sl*coalesce(g_zhxs,1)*?"), 8) +
      QStringLiteral(",gl_djh3=?,idck=? where gl_djh=? and a_name=? and g_sn=?");
  for (const QString& g : goods) {
    // The oldest batch with anything left; without one (or under moving average) the cost
    // price on the delivery's date.
    std::optional<documents::OpenLot> lot = fifo ? documents::oldestLot(g, warehouse, 1e-8) : std::nullopt;
    if (lot && lot->key == 0) lot.reset();
    const double cost = round8(lot ? lot->price : costPriceAtDate(g, warehouse, date));
    books::exec(update, {cost, cost, cost, lot ? lot->number : QString(), lot ? lot->key : 0, number, op, g});
  }
}

int importWholeSalesOrder(documents::DraftLines& delivery, const QString& orderNumber,
                          documents::ImportQuantities quantities) {
  int written = 0;
  books::StatementScope scope;
  const QString sql = xsimpInsertLines(quantities, QStringLiteral("e.gl_djh=?")) + QStringLiteral(" order by e.id");
  const QString op = delivery.operatorName();
  delivery.store([&](const QString& number) {
    // Only the operator's own lines give way to the order.
    books::exec(QStringLiteral("delete from jxc_lsxssp where gl_djh=? and a_name=?"), {number, op});
    written = books::exec(sql, {number, op, orderNumber});
    costDeliveryGoods(number, op, xsimpOrderWarehouse(orderNumber), delivery.date());
  });
  return written;
}

int importSelectedSalesOrderLines(documents::DraftLines& delivery, const QList<qlonglong>& orderLineIds,
                                  documents::ImportQuantities quantities) {
  int written = 0;
  if (orderLineIds.isEmpty()) return 0;
  books::StatementScope scope;
  const QString sql = xsimpInsertLines(quantities, QStringLiteral("e.id=?"));
  const QString op = delivery.operatorName();
  const QString warehouse = xsimpOrderWarehouse(salesOrderOfLine(orderLineIds.first()));
  delivery.store([&](const QString& number) {
    for (const qlonglong id : orderLineIds) written += books::exec(sql, {number, op, id});
    costDeliveryGoods(number, op, warehouse, delivery.date());
  });
  return written;
}

QString salesOrderOfLine(qlonglong orderLineId) {
  books::StatementScope scope;
  return books::scalar(QStringLiteral("select gl_djh from jxc_xssp where id=?"), {orderLineId});
}

}  // namespace sales
