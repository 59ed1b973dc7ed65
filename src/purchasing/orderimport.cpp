#include "purchasing/orderimport.h"

#include "core/bookslinks.h"
#include "core/bookssql.h"
#include "purchasing/listfilters.h"

namespace purchasing {

namespace {

// Orders that may be received: checked and not void.
const QString kOpenHeader = QStringLiteral("a.j_status=1 and a.j_qk=0 and a.j_jhrq>=? and a.j_jhrq<=?");

void restrictWarehouse(const OrderImportFilter& f, QString& sql, QVariantList& params) {
  if (f.warehouse.isEmpty() || f.warehouse == QLatin1String("-1")) return;
  sql += QStringLiteral(" and a.ck_sn=?");
  params << f.warehouse;
}

// The receipt line of order line `e` for the quantity expression: the amounts for that
// quantity, the base quantity scaled, the links back to the order.
QString insertLines(ImportQuantities quantities, const QString& where) {
  const QString q = quantities.original ? QStringLiteral("e.jh_sl") : QStringLiteral("(e.jh_sl-coalesce(e.jh_rksl,0))");
  const QString rk = books::settingOn(QStringLiteral("cs_sprk")) ? QStringLiteral("0") : q;
  const auto r8 = [](const QString& expr) { return books::sqlRound(expr, 8); };
  return QStringLiteral("insert into jxc_jhsp (gl_djh,g_sn,dw_name,g_sptm,a_name,jh_dj,jh_sl,jh_zje,jh_je,jh_tax,jh_taxdj,"
                        "jh_dzl,jh_taxje,jh_rksl,jh_zsl,jh_bz,gl_djh2,id3,g_tmbz,jh_qxsl) select ?,e.g_sn,e.dw_name,e.g_sptm,?,"
                        "e.jh_dj,") +
         q + QLatin1Char(',') + r8(QStringLiteral("e.jh_taxdj*") + q + QStringLiteral("*e.jh_dzl")) + QLatin1Char(',') +
         r8(QStringLiteral("e.jh_dj*") + q + QStringLiteral("*e.jh_dzl")) + QStringLiteral(",e.jh_tax,e.jh_taxdj,e.jh_dzl,") +
         r8(QStringLiteral("(e.jh_taxdj-e.jh_dj)*") + q + QStringLiteral("*e.jh_dzl")) + QLatin1Char(',') + rk +
         QStringLiteral(",") +
         r8(QStringLiteral("case when e.jh_sl<>0 then e.jh_zsl*1.0/e.jh_sl*") + q + QStringLiteral(" else ") + q +
            QStringLiteral(" end")) +
         QStringLiteral(",e.jh_bz,e.gl_djh,e.id2,'',0 from jxc_cgsp e where ") + where +
         QStringLiteral(" and exists (select 1 from jxc_cgd a where a.gl_djh=e.gl_djh and a.j_status=1 and a.j_qk=0)") +
         (quantities.original ? QString() : QStringLiteral(" and e.jh_sl>coalesce(e.jh_rksl,0)"));
}

}  // namespace

Statement importableOrders(const OrderImportFilter& f) {
  Statement st;
  st.sql = QStringLiteral(
               "select a.*,b.ghs_name,b.ghs_jm,c.ck_name,d.u_name from jxc_cgd a join jxc_ghsxx b on a.ghs_sn=b.ghs_sn "
               "join jxc_ckxx c on a.ck_sn=c.ck_sn join jxc_user d on a.u_sn=d.u_sn where ") +
           kOpenHeader;
  st.params << f.range.fromText() << f.range.toText();
  if (!f.showCompleted)
    st.sql += QStringLiteral(" and exists (select 1 from jxc_cgsp e where e.gl_djh=a.gl_djh and e.jh_sl>coalesce(e.jh_rksl,0))");
  restrictWarehouse(f, st.sql, st.params);
  containsAny({QStringLiteral("a.gl_djh"), QStringLiteral("b.ghs_name"), QStringLiteral("b.ghs_jm"), QStringLiteral("b.ghs_sn")},
              f.key, st.sql, st.params);
  st.sql += QStringLiteral(" order by a.gl_djh desc,a.id desc");
  return st;
}

Statement importOrderLines(const QString& orderNumber) {
  return {QStringLiteral("select e.*,g.g_name,g.gg_name,g.color_name,g.g_jm,e.jh_sl-coalesce(e.jh_rksl,0) as dsl "
                         "from jxc_cgsp e join jxc_goods g on e.g_sn=g.g_sn where e.gl_djh=? order by e.id"),
          {orderNumber}};
}

Statement importableLines(const OrderImportFilter& f) {
  Statement st;
  st.sql = QStringLiteral(
               "select e.id,e.gl_djh,a.j_jhrq,e.g_sn,g.g_name,e.dw_name,g.gg_name,g.color_name,e.jh_rksl,e.jh_sl,"
               "e.jh_sl-coalesce(e.jh_rksl,0) as dsl,e.jh_dj,e.jh_dzl,e.jh_zje,b.ghs_name,c.ck_name,d.u_name "
               "from jxc_cgsp e join jxc_cgd a on e.gl_djh=a.gl_djh join jxc_ghsxx b on a.ghs_sn=b.ghs_sn "
               "join jxc_ckxx c on a.ck_sn=c.ck_sn join jxc_user d on a.u_sn=d.u_sn join jxc_goods g on e.g_sn=g.g_sn "
               "where ") +
           kOpenHeader;
  st.params << f.range.fromText() << f.range.toText();
  if (!f.showCompleted) st.sql += QStringLiteral(" and e.jh_sl>coalesce(e.jh_rksl,0)");
  restrictWarehouse(f, st.sql, st.params);
  containsAny({QStringLiteral("e.gl_djh"), QStringLiteral("b.ghs_name"), QStringLiteral("b.ghs_jm"), QStringLiteral("b.ghs_sn"),
               QStringLiteral("e.g_sn"), QStringLiteral("g.g_name"), QStringLiteral("g.g_jm")},
              f.key, st.sql, st.params);
  st.sql += QStringLiteral(" order by e.gl_djh desc,e.id desc");
  return st;
}

int importWholeOrder(documents::DraftLines& draft, const QString& orderNumber, ImportQuantities quantities) {
  int written = 0;
  books::StatementScope scope;
  const QString sql = insertLines(quantities, QStringLiteral("e.gl_djh=?")) + QStringLiteral(" order by e.id");
  draft.store([&](const QString& number) {
    books::exec(QStringLiteral("delete from jxc_jhsp where gl_djh=? and lower(coalesce(a_name,''))=lower(?)"),
                {number, draft.operatorName()});
    written = books::exec(sql, {number, draft.operatorName(), orderNumber});
  });
  return written;
}

int importSelectedLines(documents::DraftLines& draft, const QList<qlonglong>& orderLineIds, ImportQuantities quantities) {
  int written = 0;
  if (orderLineIds.isEmpty()) return 0;
  books::StatementScope scope;
  const QString sql = insertLines(quantities, QStringLiteral("e.id=?"));
  draft.store([&](const QString& number) {
    for (const qlonglong id : orderLineIds) written += books::exec(sql, {number, draft.operatorName(), id});
  });
  return written;
}

std::optional<OrderHeaderForReceipt> orderHeaderForReceipt(const QString& orderNumber) {
  books::StatementScope scope;
  const books::Rows r = books::select(
      QStringLiteral("select a.gl_djh,a.ghs_sn,b.ghs_name,c.ck_name,d.u_name,a.j_kmmc,a.j_note,a.j_jsfs from jxc_cgd a "
                     "left join jxc_ghsxx b on a.ghs_sn=b.ghs_sn left join jxc_ckxx c on a.ck_sn=c.ck_sn "
                     "left join jxc_user d on a.u_sn=d.u_sn where a.gl_djh=? order by a.j_status desc,a.id limit 1"),
      {orderNumber});
  if (r.empty()) return std::nullopt;
  return OrderHeaderForReceipt{.number = r.str(0, 0), .supplierSn = r.str(0, 1), .supplierName = r.str(0, 2),
                               .warehouseName = r.str(0, 3), .handlerName = r.str(0, 4), .account = r.str(0, 5),
                               .note = r.str(0, 6), .settlement = static_cast<int>(r.integer(0, 7))};
}

QString orderOfLine(qlonglong orderLineId) {
  books::StatementScope scope;
  return books::scalar(QStringLiteral("select gl_djh from jxc_cgsp where id=?"), {orderLineId});
}

}  // namespace purchasing
