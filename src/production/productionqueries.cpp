/*
 * Builds the SQL text and bound parameters for the views over checked production documents;
 * nothing is run here. Each function starts from a select, lets the shared filters append their
 * "and" conditions to an open where clause, and closes with its sort order. Placeholders are
 * positional, so a condition and its parameter must be added together, in the order the text has
 * them. The kind's sign or ledger code is bound first.
 */
#include "production/productionqueries.h"

#include "core/bookssql.h"
#include "core/fifoowed.h"
#include "documents/listfilters.h"
#include "platform/clock.h"

namespace production {

namespace {


// "入库单" or "退库单": the document type the views show.
QString documentTypeColumn(const docs::DocumentKind& k) {
  return k.amountSign < 0 ? QStringLiteral("'退库单' as scnote") : QStringLiteral("'入库单' as scnote");
}

// The operator's warehouses (on the warehouse alias) and the period (on the date column).
void productionRange(const QString& warehouseAlias, const QString& column, const ProductionQuery& q, Statement& st) {
  documents::restrictWarehouses(warehouseAlias, st.sql, st.params);
  // The end bound carries the day's last second, so a document of the last day at 14:30 still
  // falls in the period; the bare date would cut it off.
  st.sql += QStringLiteral(" and ") + column + QStringLiteral(">=? and ") + column + QStringLiteral("<=?");
  st.params << q.from.toString(platform::kDateFormat) << QString(q.to.toString(platform::kDateFormat) + QStringLiteral(" 23:59:59"));
}

void productionDepartment(const QString& column, const ProductionQuery& q, Statement& st) {
  // Both "-1" and a blank name add no condition. This matters for rows whose department is gone:
  // their joined name is null, which no like matches, so a typed name drops them.
  if (q.departmentName.trimmed() == QLatin1String("-1")) return;
  const QString d = sanitizeInput(q.departmentName.trimmed());
  if (d.isEmpty()) return;
  st.sql += QStringLiteral(" and ") + column + documents::kLike;
  st.params << likeContaining(d);
}

// These names need the alias a to carry the goods columns: it is jxc_goods in the summary and
// jxc_goodslist in the details.
const QStringList kProductionGoodsKey{QStringLiteral("a.g_sn"), QStringLiteral("a.g_name"), QStringLiteral("a.g_jm"),
                                   QStringLiteral("a.gg_name")};

}  // namespace

Statement productionDocuments(const docs::DocumentKind& k, const ProductionQuery& q) {
  // Line quantities are summed per number before the join, so the lines do not multiply their
  // header's row; a header without lines shows 0. Return lines of 3 and 2 give -5.
  Statement st{QStringLiteral("select a.*,c.de_name,coalesce(e.zsl,0) as zsl,a.sc_sfje as zje,") + documentTypeColumn(k) +
                   QStringLiteral(",b.ck_name,d.u_name from jxc_scrkd a left join jxc_dept c on a.de_sn=c.de_sn left join "
                                  "jxc_ckxx b on a.ck_sn=b.ck_sn left join jxc_user d on a.u_sn=d.u_sn left join (select "
                                  "gl_djh,sum(sc_flag*sc_sl) as zsl from jxc_scrksp group by gl_djh) e on "
                                  "a.gl_djh=e.gl_djh where a.sc_status=1 and a.sc_flag=?"),
               {k.amountSign}};
  productionRange(QStringLiteral("b"), QStringLiteral("a.sc_rq"), q, st);
  documents::containsAny({QStringLiteral("a.gl_djh")}, q.key, st.sql, st.params);
  productionDepartment(QStringLiteral("c.de_name"), q, st);
  st.sql += QStringLiteral(" order by a.gl_djh desc");
  return st;
}

Statement productionSummary(const docs::DocumentKind& k, const ProductionQuery& q) {
  Statement st{QStringLiteral("select a.g_sn,a.g_name,a.dw_name,a.gg_name,a.color_name,a.g_sccs,c.de_name,b.de_sn,b.zsl,"
                              "b.zje from jxc_goods a join (select m.g_sn,n.de_sn,sum(m.sc_flag*m.sc_sl) as zsl,"
                              "sum(m.sc_flag*m.sc_zje) as zje from jxc_scrksp m join jxc_scrkd n on m.gl_djh=n.gl_djh "
                              "left join jxc_ckxx p on n.ck_sn=p.ck_sn where n.sc_flag=? and n.sc_status=1"),
               {k.amountSign}};
  // Must come before the group by below: n and p exist only inside the derived table, and the
  // period has to limit the lines before they are summed.
  productionRange(QStringLiteral("p"), QStringLiteral("n.sc_rq"), q, st);
  // The 1=1 gives the optional filters a where clause to attach their "and" to.
  st.sql += QStringLiteral(" group by m.g_sn,n.de_sn) b on a.g_sn=b.g_sn left join jxc_dept c on b.de_sn=c.de_sn "
                           "where 1=1");
  productionDepartment(QStringLiteral("c.de_name"), q, st);
  documents::containsAny(kProductionGoodsKey, q.key, st.sql, st.params);
  st.sql += QStringLiteral(" order by b.de_sn,a.g_sn");
  return st;
}

Statement productionLinesOfGoods(const docs::DocumentKind& k, const QString& goods, const QString& department,
                                 const ProductionQuery& q) {
  Statement st{QStringLiteral("select a.*,b.sc_rq,b.sc_note,e.de_name,b.sc_checker,b.sc_chkrq,a.sc_flag*a.sc_sl as scsl,"
                              "a.sc_flag*a.sc_zje as sczje,c.ck_name,d.u_name,g.color_name from jxc_scrksp a join "
                              "jxc_scrkd b on a.gl_djh=b.gl_djh left join jxc_ckxx c on b.ck_sn=c.ck_sn left join jxc_user "
                              "d on b.u_sn=d.u_sn left join jxc_dept e on b.de_sn=e.de_sn left join jxc_goods g on "
                              "a.g_sn=g.g_sn where b.sc_flag=? and b.sc_status=1 and a.g_sn=?"),
               {k.amountSign, goods}};
  productionRange(QStringLiteral("c"), QStringLiteral("b.sc_rq"), q, st);
  // Compares the exact department code, not part of a name; q.key and q.departmentName are not
  // read here.
  if (department != QLatin1String("-1")) {
    st.sql += QStringLiteral(" and b.de_sn=?");
    st.params << department;
  }
  st.sql += QStringLiteral(" order by a.id");
  return st;
}

Statement productionDetails(const docs::DocumentKind& k, const ProductionQuery& q) {
  Statement st{QStringLiteral("select a.*,") + documentTypeColumn(k) +
                   QStringLiteral(" from jxc_goodslist a left join jxc_ckxx b on a.ck_sn=b.ck_sn where a.gl_flag=? and ") +
                   documentLineSql(QStringLiteral("a")),
               {QString::fromLatin1(k.ledgerFlag)}};
  productionRange(QStringLiteral("b"), QStringLiteral("a.gl_kdrq"), q, st);
  documents::containsAny(kProductionGoodsKey, q.key, st.sql, st.params);
  // The ledger row itself holds the name this filter searches, so the department table is not
  // joined.
  productionDepartment(QStringLiteral("a.ghs_name"), q, st);
  st.sql += QStringLiteral(" order by a.id desc");
  return st;
}

}  // namespace production
