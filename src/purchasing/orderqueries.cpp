/*
 * Builds the SQL of the purchase order lists together with its bound parameters; nothing is run
 * here. Pending orders and entry lines reuse shared builders with the order tables put in.
 * orderQuery grows its text step by step, and because the placeholders are positional, each
 * condition and its parameters must be added in the same order.
 */
#include "purchasing/orderqueries.h"

#include "documents/listfilters.h"

namespace purchasing {

using documents::containsAny;

Statement pendingOrders(const PendingSearch& search) { return pendingDocuments(QStringLiteral("jxc_cgd"), search); }

Statement orderEntryLines(const QString& number, const QString& operatorName) {
  return entryLines(number, operatorName, QStringLiteral("jxc_cgsp"));
}

Statement orderLines(const QString& number) {
  // The left join keeps a line whose goods record is missing. With 10 ordered and 4 received dsl
  // is 6; a received quantity of null counts as 0.
  return {QStringLiteral("select a.*,b.g_name,b.gg_name,b.color_name,b.g_sccs,b.g_kc,b.g_bz,b.hj_name,"
                         "a.jh_dj*a.jh_dzl as dj,a.jh_sl-coalesce(a.jh_rksl,0) as dsl from jxc_cgsp a "
                         "left join jxc_goods b on a.g_sn=b.g_sn where a.gl_djh=? order by a.id"),
          {number}};
}

Statement orderQuery(const documents::OrderQuery& q) {
  Statement st;
  // Both statements below begin their placeholders with the date range, so its two values are
  // bound first.
  st.params << q.range.fromText() << q.range.toText();
  if (!q.detail) {
    // Inner joins here and in the detail view: an order whose supplier, warehouse or handler
    // record is missing does not appear.
    st.sql = QStringLiteral(
        "select a.*,b.ghs_name,b.ghs_jm,c.ck_name,d.u_name from jxc_cgd a join jxc_ghsxx b on a.ghs_sn=b.ghs_sn "
        "join jxc_ckxx c on a.ck_sn=c.ck_sn join jxc_user d on a.u_sn=d.u_sn "
        "where a.j_status=1 and a.j_jhrq>=? and a.j_jhrq<=?");
  } else {
    st.sql = QStringLiteral(
        "select a.*,b.ghs_name,c.ck_name,d.u_name,f.j_jhrq,f.j_kmmc,f.j_checker,f.j_chkrq,f.j_note,f.j_qk,e.g_name,"
        "e.gg_name,e.color_name,e.g_sccs,a.jh_sl-coalesce(a.jh_rksl,0) as dsl from jxc_cgsp a "
        "join jxc_cgd f on a.gl_djh=f.gl_djh join jxc_ghsxx b on f.ghs_sn=b.ghs_sn join jxc_ckxx c on f.ck_sn=c.ck_sn "
        "join jxc_user d on f.u_sn=d.u_sn join jxc_goods e on a.g_sn=e.g_sn "
        "where f.j_status=1 and f.j_jhrq>=? and f.j_jhrq<=?");
  }
  // The header is a in the document view but f in the detail view, where a is the line. Warehouse
  // and void flag are read from the header in both.
  const QString h = q.detail ? QStringLiteral("f") : QStringLiteral("a");
  // An empty warehouse and "-1" both mean no restriction.
  if (!q.warehouse.isEmpty() && q.warehouse != QLatin1String("-1")) {
    st.sql += QStringLiteral(" and ") + h + QStringLiteral(".ck_sn=?");
    st.params << q.warehouse;
  }
  if (!q.showVoid) st.sql += QStringLiteral(" and ") + h + QStringLiteral(".j_qk=0");
  if (!q.detail) {
    containsAny({QStringLiteral("a.gl_djh"), QStringLiteral("a.j_note"), QStringLiteral("b.ghs_name"),
                 QStringLiteral("b.ghs_jm"), QStringLiteral("b.ghs_sn")},
                q.key, st.sql, st.params);
    // The sort has to follow the conditions that containsAny appends.
    st.sql += QStringLiteral(" order by a.id desc");
  } else {
    containsAny({QStringLiteral("a.gl_djh"), QStringLiteral("f.j_note"), QStringLiteral("b.ghs_sn"), QStringLiteral("b.ghs_name"),
                 QStringLiteral("b.ghs_jm"), QStringLiteral("a.jh_bz"), QStringLiteral("e.g_name"), QStringLiteral("e.g_jm"),
                 QStringLiteral("e.g_sn"), QStringLiteral("e.gg_name")},
                q.key, st.sql, st.params);
    st.sql += QStringLiteral(" order by a.gl_djh desc,a.id desc");
  }
  return st;
}

}  // namespace purchasing
