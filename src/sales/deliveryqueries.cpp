/*
 * Builds the delivery screen's SELECTs as SQL text paired with bound values; nothing is run here.
 * Most builders start from a fixed text, let restrictWarehouses and containsAny extend text and
 * values together, and append the order last. Values bind by position, so each must be pushed in
 * the order its placeholder appears in the text. The pending lists read the document tables, while
 * the summary, the detail and the lower lists read the goods ledger jxc_goodslist. The flag-based
 * builders let other customer documents share the delivery's SQL.
 */
#include "sales/deliveryqueries.h"

#include "core/fifoowed.h"
#include "core/oplog.h"
#include "documents/listfilters.h"

namespace sales {

using documents::containsAny;
using documents::restrictWarehouses;

// The always-true condition supplies a where clause, so the warehouse restriction can be appended
// as one more condition.
Statement deliveryWarehouses() {
  Statement st{QStringLiteral("select c.ck_name,c.ck_sn from jxc_ckxx c where 1=1"), {}};
  restrictWarehouses(QStringLiteral("c"), st.sql, st.params);
  st.sql += QStringLiteral(" order by c.id");
  return st;
}

Statement receivingAccounts() { return {QStringLiteral("select yh_name,yh_sn from jxc_yhzh order by id"), {}}; }

// Null name suffixes are coalesced because one null would blank the whole concatenated name.
// Operators are compared without regard to case, and a line without an operator counts as having
// an empty name. The column sj is the price after discount: ls_dj 100 at ls_dzl 0.8 gives 80.
Statement entryLines(const QString& number, const QString& operatorName) {
  return {QStringLiteral("select b.*,(a.g_name||coalesce(b.g_tmbz,'')||coalesce(b.t_zp,'')) as g_name,a.g_jm,a.g_jj,"
                         "a.gg_name,a.color_name,a.g_sccs,a.g_kc,a.g_bz,b.ls_dj*b.ls_dzl as sj "
                         "from jxc_goods a,jxc_lsxssp b where a.g_sn=b.g_sn and b.gl_djh=? "
                         "and lower(coalesce(b.a_name,''))=lower(?) order by b.id"),
          {number, operatorName}};
}

// The table name goes into the text because an identifier cannot be bound, so callers must pass a
// fixed name, never typed input. The aliases a, b and c are what finishPendingList builds its
// conditions on; renaming one here breaks that method. The joins are inner, so a header whose
// customer, warehouse or user row is gone does not show.
Statement pendingCustomerDocuments(const QString& headerTable, const PendingFilter& f) {
  Statement st;
  st.sql = QStringLiteral(
      "select a.*,a.ls_yfje-a.ls_sfje-coalesce(a.ls_yhje,0) as wfje,b.kh_name,c.ck_name,d.u_name "
      "from %1 a,jxc_khxx b,jxc_ckxx c,jxc_user d "
      "where a.kh_sn=b.kh_sn and a.ck_sn=c.ck_sn and a.u_sn=d.u_sn and a.ls_status=0 and a.ls_dhbz=0")
               .arg(headerTable);
  finishPendingList(f, QStringLiteral("ls_xsrq"), QStringLiteral("ls_note"), st);
  return st;
}

// Expects a statement whose where clause is still open, with no group or order after it, since it
// adds conditions first and the order last. Both column names are written into the text and must
// be fixed names.
void finishPendingList(const PendingFilter& f, const QString& dateColumn, const QString& noteColumn, Statement& st) {
  restrictWarehouses(QStringLiteral("c"), st.sql, st.params);
  // The two combo entries mean no customer condition at all; searched as text they would match
  // just customers with those words in a name or code.
  const QString customer = f.customer.trimmed();
  if (customer != QStringLiteral("全部客户") && customer != QStringLiteral("当前客户"))
    containsAny({QStringLiteral("b.kh_name"), QStringLiteral("b.kh_sn"), QStringLiteral("b.kh_jm")}, customer, st.sql,
                st.params);
  containsAny({QStringLiteral("a.gl_djh"), QStringLiteral("c.ck_name"), QStringLiteral("c.ck_sn"),
               QStringLiteral("a.") + noteColumn},
              f.key, st.sql, st.params);
  // Documents of one day are ordered by number, and the id settles what is still equal, so the
  // list keeps a stable order between refreshes.
  st.sql += f.newestFirst ? QStringLiteral(" order by a.%1 desc,a.gl_djh desc,a.id desc").arg(dateColumn)
                          : QStringLiteral(" order by a.%1,a.gl_djh,a.id").arg(dateColumn);
}

Statement pendingDeliveries(const PendingFilter& f) { return pendingCustomerDocuments(QStringLiteral("jxc_lsxsd"), f); }

Statement pendingDeliveryLines(const QString& number) {
  return {QStringLiteral("select a.*,(b.g_name||coalesce(a.g_tmbz,'')||coalesce(a.t_zp,'')) as g_name,b.gg_name,"
                         "b.color_name,b.g_sccs,b.g_kc,b.g_bz from jxc_lsxssp a,jxc_goods b "
                         "where a.g_sn=b.g_sn and a.gl_djh=? order by a.id"),
          {number}};
}

namespace {

QStringList saleCustomerColumns(const QString& alias) {
  return {alias + QStringLiteral(".kh_name"), alias + QStringLiteral(".kh_jm"), alias + QStringLiteral(".kh_sn")};
}

}  // namespace

// The customer filter and the warehouse restriction apply to all three views, but each names its
// tables differently, so the aliases passed to the helpers must match the SQL of that case.
Statement deliveryQuery(const DeliveryQuery& q) {
  Statement st;
  const QString from = q.range.fromText(), to = q.range.toText();
  switch (q.view) {
    case DeliveryView::Documents:
      // Takes checked headers only (ls_status 1). The open amount wfje is payable less received,
      // discount and later payments, with nulls as 0: 1000 - 600 - 50 - 100 leaves 250.
      st.sql = QStringLiteral(
          "select a.gl_djh,a.kh_sn,a.ck_sn,a.ls_xsrq as rq,a.ls_yfje as yfje,a.ls_sfje as sfje,"
          "(coalesce(a.ls_yfje,0)-coalesce(a.ls_sfje,0)-coalesce(a.ls_yhje,0)-coalesce(a.ls_hkje,0)) as wfje,"
          "a.ls_yhje as yhje,cast(? as varchar(16)) as gtype,a.u_sn,a.ls_note as dnote,a.a_name,a.gl_djh2,a.ls_th,"
          "b.kh_name,b.kh_jm,b.kh_tele,c.u_name,d.ck_name,cast(? as varchar(4)) as dsort,a.ls_checker as checker,"
          "a.ls_chkrq as chkrq,a.ls_hkje as hkje,a.ls_yf,a.ls_bzf,a.ls_yffs,a.ls_lr,a.ht_sn "
          "from jxc_lsxsd a,jxc_khxx b,jxc_user c,jxc_ckxx d where a.kh_sn=b.kh_sn and a.u_sn=c.u_sn and "
          "a.ck_sn=d.ck_sn and a.ls_status=1 and a.ls_xsrq>=? and a.ls_xsrq<=?");
      // The two constants come first because their placeholders stand in the select list, ahead of
      // the dates in the where clause. They are cast in the SQL since a bare placeholder there has
      // no column to take its type from.
      st.params << QStringLiteral("商品销售") << QStringLiteral("1") << from << to;
      restrictWarehouses(QStringLiteral("d"), st.sql, st.params);
      containsAny(saleCustomerColumns(QStringLiteral("b")), q.customer, st.sql, st.params);
      st.sql += QStringLiteral(" order by a.ls_xsrq desc,a.gl_djh desc");
      return st;
    case DeliveryView::Summary:
      return customerGoodsSummary(QStringLiteral("xs"), q.range, q.customer);
    case DeliveryView::Detail:
      // The rate lrl is the profit as a percentage of gl_zje: 20 on 200 gives 10. The case yields
      // 0 when an amount is 0, which also keeps the division from failing. The goods class is left
      // joined, so goods without a class still appear.
      st.sql = QStringLiteral(
          "select a.*,a.gl_lr as lr,case when a.gl_je<>0 and a.gl_zje<>0 then a.gl_lr*100.00/a.gl_zje else 0 end as lrl,"
          "e.gc_name,c.kh_name,c.kh_address,c.kh_lxr,c.kh_tele,b.g_bz as goods_note "
          "from jxc_goodslist a join jxc_goods b on a.g_sn=b.g_sn left join jxc_goodsclass e on b.gc_sn=e.gc_sn,"
          "jxc_khxx c,jxc_ckxx d where a.ghs_sn=c.kh_sn and a.ck_sn=d.ck_sn and a.gl_flag='xs' and a.gl_kdrq>=? and "
          "a.gl_kdrq<=? and ") + documentLineSql(QStringLiteral("a"));
      st.params << from << to;
      restrictWarehouses(QStringLiteral("d"), st.sql, st.params);
      containsAny(saleCustomerColumns(QStringLiteral("c")), q.customer, st.sql, st.params);
      // By date, then in posting order: the date index gives the first rows without a sort.
      st.sql += QStringLiteral(" order by a.gl_kdrq,a.id");
      return st;
  }
  return st;
}

// Sums the ledger per goods in a subselect, then joins the goods' own columns to the sums; goods
// without a matching line drop out.
Statement customerGoodsSummary(const QString& flag, const documents::DateRange& range, const QString& customer) {
  Statement st;
  st.sql = QStringLiteral(
      "select a.g_sn,a.g_name,a.dw_name,a.g_kc,a.gg_name,a.color_name,a.g_sccs,a.g_bz,b.sl,b.zje,b.je,b.taxje,"
      "g.gc_name from jxc_goods a left join jxc_goodsclass g on a.gc_sn=g.gc_sn,(select c.g_sn,sum(c.gl_sl) as sl,"
      "sum(c.gl_zje) as zje,sum(c.gl_je) as je,sum(c.gl_taxje) as taxje from jxc_goodslist c,jxc_khxx d,jxc_ckxx e "
      "where c.ghs_sn=d.kh_sn and c.ck_sn=e.ck_sn and c.gl_flag=? and c.gl_kdrq>=? and c.gl_kdrq<=? and ") +
           documentLineSql(QStringLiteral("c"));
  st.params << flag << range.fromText() << range.toText();
  // The subselect is still open at this point, so both filters restrict the lines before they are
  // summed. They must stay ahead of the text that groups and closes it, where the aliases d and e
  // end.
  restrictWarehouses(QStringLiteral("e"), st.sql, st.params);
  containsAny(saleCustomerColumns(QStringLiteral("d")), customer, st.sql, st.params);
  st.sql += QStringLiteral(" group by c.g_sn) b where a.g_sn=b.g_sn order by a.id");
  return st;
}

Statement customerLedgerRows(const QString& flag, const QString& number) {
  return {QStringLiteral("select a.*,a.gl_dj*a.gl_dzl as sj from jxc_goodslist a,jxc_goods b "
                         "where a.g_sn=b.g_sn and a.gl_djh=? and a.gl_flag=? and ") +
              documentLineSql(QStringLiteral("a")) + QStringLiteral(" order by a.id"),
          {number, flag}};
}

Statement deliveryLedgerRows(const QString& number) { return customerLedgerRows(QStringLiteral("xs"), number); }

// Applies the same flag, range, warehouse and customer conditions as customerGoodsSummary does for
// deliveries, so the rows listed are those summed in the goods' summary row. A condition changed
// in one has to change in the other, or the two lists disagree.
Statement goodsDeliveryRows(const QString& goodsSn, const DeliveryQuery& q) {
  Statement st;
  st.sql = QStringLiteral(
      "select a.*,d.gc_name,b.kh_name from jxc_goodslist a join jxc_goods c on a.g_sn=c.g_sn "
      "left join jxc_goodsclass d on c.gc_sn=d.gc_sn,jxc_khxx b,jxc_ckxx e "
      "where a.ghs_sn=b.kh_sn and a.ck_sn=e.ck_sn and a.gl_flag='xs' "
      "and a.g_sn=? and a.gl_kdrq>=? and a.gl_kdrq<=? and ") +
           documentLineSql(QStringLiteral("a"));
  st.params << goodsSn << q.range.fromText() << q.range.toText();
  restrictWarehouses(QStringLiteral("e"), st.sql, st.params);
  containsAny(saleCustomerColumns(QStringLiteral("b")), q.customer, st.sql, st.params);
  st.sql += QStringLiteral(" order by a.gl_djh,a.id");
  return st;
}

// An empty result means the action may go ahead, which is the case for all actions on the document
// list.
QString viewRefusal(DeliveryView view, DeliveryQueryAction action) {
  if (view == DeliveryView::Documents) return {};
  switch (action) {
    case DeliveryQueryAction::Cancel: return QStringLiteral("批量取消只能在单据表进行！");
    case DeliveryQueryAction::CancelAll: return QStringLiteral("取消审核只能在单据表进行！");
    case DeliveryQueryAction::WholeReturn: return QStringLiteral("整单退货只能在单据表进行！");
    case DeliveryQueryAction::ContinuousPrint: return QStringLiteral("连续打印只能在“单据表”进行。");
  }
  return {};
}

}  // namespace sales
