#include "purchasing/receiptqueries.h"

#include "core/fifoowed.h"
#include "core/loginstate.h"
#include "core/oplog.h"
#include "core/rights.h"
#include "documents/listfilters.h"

namespace purchasing {

using documents::containsAny;
using documents::finishList;
using documents::restrictWarehouses;

namespace {

QString supplierOf(const QString& typed) { return isAllSuppliers(typed.trimmed()) ? QString() : typed; }

}  // namespace

bool isAllSuppliers(const QString& text) {
  return text.isEmpty() || text == QStringLiteral("全部供货商") || text == QStringLiteral("当前供货商");
}

Statement pendingReceipts(const PendingSearch& search) { return pendingDocuments(QStringLiteral("jxc_jhd"), search); }

Statement pendingDocuments(const QString& headerTable, const PendingSearch& search) {
  Statement st;
  st.sql = QStringLiteral(
      "select a.*,(coalesce(a.j_yfje,0)-coalesce(a.j_sfje,0)-coalesce(a.j_yhje,0)) as wfje,b.ghs_name,c.ck_name,d.u_name from ") +
      headerTable + QStringLiteral(" a "
      "left join jxc_ghsxx b on a.ghs_sn=b.ghs_sn left join jxc_ckxx c on a.ck_sn=c.ck_sn "
      "left join jxc_user d on a.u_sn=d.u_sn where a.j_status=0");
  restrictWarehouses(QStringLiteral("c"), st.sql, st.params);
  containsAny({QStringLiteral("b.ghs_name"), QStringLiteral("b.ghs_jm"), QStringLiteral("b.ghs_sn")},
              supplierOf(search.supplier), st.sql, st.params);
  containsAny({QStringLiteral("a.gl_djh"), QStringLiteral("c.ck_name"), QStringLiteral("c.ck_sn"), QStringLiteral("a.j_note")},
              search.key, st.sql, st.params);
  st.sql += search.newestFirst ? QStringLiteral(" order by a.j_jhrq desc,a.gl_djh desc,a.id desc")
                               : QStringLiteral(" order by a.j_jhrq,a.gl_djh,a.id");
  return st;
}

Statement pendingLines(const QString& number) {
  return {QStringLiteral("select a.*,b.g_name,b.gg_name,b.color_name,b.g_sccs,b.g_kc,b.g_bz,b.hj_name,"
                         "a.jh_dj*a.jh_dzl as dj from jxc_jhsp a left join jxc_goods b on a.g_sn=b.g_sn "
                         "where a.gl_djh=? order by a.id"),
          {number}};
}

Statement entryLines(const QString& number, const QString& operatorName, const QString& lineTable) {
  return {QStringLiteral("select a.*,b.g_name,b.g_jm,b.gg_name,b.color_name,b.g_sccs,b.g_kc,b.g_bz,b.hj_name,"
                         "a.jh_dj*a.jh_dzl as dj from ") + lineTable + QStringLiteral(" a left join jxc_goods b on a.g_sn=b.g_sn "
                         "where a.gl_djh=? and a.a_name=? order by a.id"),
          {number, operatorName}};
}

Statement paymentAccounts() { return {QStringLiteral("select yh_name,yh_sn from jxc_yhzh order by id"), {}}; }

Statement receiptQuery(const ReceiptQuery& q) {
  Statement st;
  const QString from = q.range.fromText(), to = q.range.toText();
  const QString supplier = supplierOf(q.supplier);
  switch (q.view) {
    case QueryView::Documents:
      st.sql = QStringLiteral(
          "select a.gl_djh as djh,a.ghs_sn,a.ck_sn,a.j_jhrq as rq,a.j_yfje as yfje,a.j_sfje as sfje,"
          "(coalesce(a.j_yfje,0)-coalesce(a.j_sfje,0)-coalesce(a.j_yhje,0)-coalesce(a.j_hkje,0)) as wfje,a.j_yhje as yhje,cast(? as varchar(16)) as gtype,a.u_sn,"
          "a.j_note as dnote,a.a_name,a.gl_djh2,a.j_th,b.ghs_name,b.ghs_jm,c.u_name,d.ck_name,"
          "cast(? as varchar(4)) as dsort,a.j_checker as checker,a.j_chkrq as chkrq,a.j_hkje as hkje,a.j_yf,a.j_bzf,"
          "a.j_yffs,a.ht_sn from jxc_jhd a left join jxc_ghsxx b on a.ghs_sn=b.ghs_sn "
          "left join jxc_user c on a.u_sn=c.u_sn left join jxc_ckxx d on a.ck_sn=d.ck_sn "
          "where a.j_status=1 and a.j_jhrq>=? and a.j_jhrq<=?");
      st.params << QStringLiteral("采购进货") << QStringLiteral("1") << from << to;
      finishList(st, QStringLiteral("d"),
                 {QStringLiteral("b.ghs_sn"), QStringLiteral("b.ghs_name"), QStringLiteral("b.ghs_jm")}, supplier,
                 QStringLiteral(" order by a.j_jhrq desc,a.gl_djh desc"));
      return st;
    case QueryView::Summary:
      st.sql = QStringLiteral(
          "select g.id,s.g_sn,g.g_name,g.dw_name,g.g_kc,g.gg_name,g.color_name,g.g_sccs,g.g_bz,k.gc_name,"
          "s.sl,s.zje,s.je,s.taxje from (select c.g_sn,sum(c.gl_sl) as sl,sum(c.gl_zje) as zje,sum(c.gl_je) as je,"
          "sum(c.gl_taxje) as taxje from jxc_goodslist c left join jxc_ghsxx d on c.ghs_sn=d.ghs_sn "
          "left join jxc_ckxx e on c.ck_sn=e.ck_sn where c.gl_flag='cj' and c.gl_kdrq>=? and c.gl_kdrq<=? and ") +
               documentLineSql(QStringLiteral("c"));
      st.params << from << to;
      finishList(st, QStringLiteral("e"),
                 {QStringLiteral("d.ghs_sn"), QStringLiteral("d.ghs_name"), QStringLiteral("d.ghs_jm")}, supplier,
                 QStringLiteral(" group by c.g_sn) s join jxc_goods g on g.g_sn=s.g_sn "
                                "left join jxc_goodsclass k on g.gc_sn=k.gc_sn order by g.id"));
      return st;
    case QueryView::Detail:
      st.sql = QStringLiteral(
          "select c.*,g.g_bz as goods_note,k.gc_name from jxc_goodslist c left join jxc_goods g on c.g_sn=g.g_sn "
          "left join jxc_goodsclass k on g.gc_sn=k.gc_sn left join jxc_ckxx e on c.ck_sn=e.ck_sn "
          "where c.gl_flag='cj' and c.gl_kdrq>=? and c.gl_kdrq<=? and c.gl_djh<>'' and ") +
               documentLineSql(QStringLiteral("c"));
      st.params << from << to;
      finishList(st, QStringLiteral("e"), {QStringLiteral("c.ghs_sn"), QStringLiteral("c.ghs_name")}, supplier,
                 QStringLiteral(" order by c.gl_kdrq,c.gl_djh,c.id"));
      return st;
  }
  return st;
}

Statement receiptLedgerRows(const QString& number) {
  return {QStringLiteral("select * from jxc_goodslist x where gl_djh=? and ") + documentLineSql(QStringLiteral("x")) +
              QStringLiteral(" order by id"),
          {number}};
}

Statement goodsReceiptRows(const QString& goodsSn, const ReceiptQuery& q) {
  Statement st;
  st.sql = QStringLiteral(
      "select c.* from jxc_goodslist c left join jxc_ckxx e on c.ck_sn=e.ck_sn "
      "where c.gl_flag='cj' and c.g_sn=? and c.gl_kdrq>=? and c.gl_kdrq<=? and ") +
           documentLineSql(QStringLiteral("c"));
  st.params << goodsSn << q.range.fromText() << q.range.toText();
  finishList(st, QStringLiteral("e"),
             {QStringLiteral("c.ghs_sn"), QStringLiteral("c.ghs_name")}, supplierOf(q.supplier),
             QStringLiteral(" order by c.id"));
  return st;
}

QString viewRefusal(QueryView view, QueryAction action) {
  if (view == QueryView::Documents) return {};
  switch (action) {
    case QueryAction::WholeReturn: return QStringLiteral("整单退货只能在单据表进行！");
    case QueryAction::WholeIssue: return QStringLiteral("整单领用只能在单据表进行！");
    case QueryAction::Cancel: return QStringLiteral("批量取消只能在单据表进行！");
    case QueryAction::CancelAll: return QStringLiteral("取消审核只能在单据表进行！");
  }
  return {};
}

}  // namespace purchasing
