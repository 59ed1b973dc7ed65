/*
 * Builds the select statements behind the sales order lists and returns them with their
 * parameters, without running them. The line lists are fixed texts, while the query of checked
 * orders starts from one of two base selects and has its filters appended. Text and parameters
 * grow side by side, so each added condition must push its values in the order of its
 * placeholders.
 */
#include "sales/orderlists.h"

#include "documents/listfilters.h"

namespace sales {

using documents::containsAny;
using documents::restrictWarehouses;

Statement orderEntryLines(const QString& number, const QString& operatorName) {
  // Operator names are compared without regard to case, and a line with no name counts as one with
  // an empty name.
  return {QStringLiteral("select b.*,a.g_name,a.g_jm,a.g_jj,a.gg_name,a.color_name,a.g_sccs,a.g_kc,a.g_bz,"
                         "b.ls_dj*b.ls_dzl as sj from jxc_goods a,jxc_xssp b where a.g_sn=b.g_sn and b.gl_djh=? "
                         "and lower(coalesce(b.a_name,''))=lower(?) order by b.id"),
          {number, operatorName}};
}

Statement pendingSalesOrders(const PendingFilter& f) { return pendingCustomerDocuments(QStringLiteral("jxc_xsd"), f); }

Statement salesOrderLines(const QString& number) {
  // A null ls_cksl counts as 0, so 10 ordered with nothing recorded leaves dsl at 10.
  return {QStringLiteral("select a.*,b.g_name,b.gg_name,b.color_name,b.g_sccs,b.g_kc,b.g_bz,"
                         "a.ls_dj*a.ls_dzl as dj,a.ls_sl-coalesce(a.ls_cksl,0) as dsl from jxc_xssp a "
                         "join jxc_goods b on a.g_sn=b.g_sn where a.gl_djh=? order by a.id"),
          {number}};
}

Statement salesOrderQuery(const documents::OrderQuery& q) {
  Statement st;
  // Bound first because the two date placeholders come first in both base selects.
  st.params << q.range.fromText() << q.range.toText();
  if (!q.detail) {
    st.sql = QStringLiteral(
        "select a.*,b.kh_name,c.ck_name,d.u_name from jxc_xsd a join jxc_khxx b on a.kh_sn=b.kh_sn "
        "join jxc_ckxx c on a.ck_sn=c.ck_sn join jxc_user d on a.u_sn=d.u_sn "
        "where a.ls_status=1 and a.ls_xsrq>=? and a.ls_xsrq<=?");
  } else {
    st.sql = QStringLiteral(
        "select a.*,b.kh_name,c.ck_name,d.u_name,f.ls_xsrq,f.ls_kmmc,f.ls_checker,f.ls_chkrq,f.ls_note,f.ls_qk,"
        "e.g_name,e.gg_name,e.color_name,e.g_sccs,a.ls_sl-coalesce(a.ls_cksl,0) as dsl from jxc_xssp a "
        "join jxc_xsd f on a.gl_djh=f.gl_djh join jxc_khxx b on f.kh_sn=b.kh_sn join jxc_ckxx c on f.ck_sn=c.ck_sn "
        "join jxc_user d on f.u_sn=d.u_sn join jxc_goods e on a.g_sn=e.g_sn "
        "where f.ls_status=1 and f.ls_xsrq>=? and f.ls_xsrq<=?");
  }
  // The header's alias differs between the views: in the detail view a is the order line and f its
  // header, so header conditions must go through h.
  const QString h = q.detail ? QStringLiteral("f") : QStringLiteral("a");
  // An empty warehouse and "-1" both mean no warehouse condition.
  if (!q.warehouse.isEmpty() && q.warehouse != QLatin1String("-1")) {
    st.sql += QStringLiteral(" and ") + h + QStringLiteral(".ck_sn=?");
    st.params << q.warehouse;
  }
  // Both base selects join the warehouse table as c, so the alias is the same for either view.
  restrictWarehouses(QStringLiteral("c"), st.sql, st.params);
  if (!q.showVoid) st.sql += QStringLiteral(" and ") + h + QStringLiteral(".ls_qk=0");
  if (!q.detail) {
    containsAny({QStringLiteral("a.gl_djh"), QStringLiteral("a.ls_note"), QStringLiteral("b.kh_name"),
                 QStringLiteral("b.kh_jm"), QStringLiteral("b.kh_sn")},
                q.key, st.sql, st.params);
    st.sql += QStringLiteral(" order by a.id desc");
  } else {
    containsAny({QStringLiteral("a.gl_djh"), QStringLiteral("f.ls_note"), QStringLiteral("b.kh_sn"),
                 QStringLiteral("b.kh_name"), QStringLiteral("b.kh_jm"), QStringLiteral("a.ls_bz"),
                 QStringLiteral("e.g_name"), QStringLiteral("e.g_jm"), QStringLiteral("a.g_sn"),
                 QStringLiteral("e.gg_name")},
                q.key, st.sql, st.params);
    // Sorting by number first keeps the lines of one order together.
    st.sql += QStringLiteral(" order by a.gl_djh desc,a.id desc");
  }
  return st;
}

}  // namespace sales
