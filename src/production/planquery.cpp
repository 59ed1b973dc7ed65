/*
 * Builds the SQL text and bound values of the production plan lists: plan lines, product totals,
 * and the materials they need. Nothing is run here; each function returns a Statement for its
 * caller. Small helpers append a condition to the text and its values to the parameters in one go,
 * which keeps placeholders and values in step. Except for planLineMaterials, which is given its
 * plan number, the queries take only plans with jg_status 1.
 */
#include "production/planquery.h"

#include "core/oplog.h"
#include "core/rounding.h"
#include "documents/listfilters.h"
#include "platform/clock.h"

namespace production {

namespace {

// The period on a stored date text: from the first day up to the last second of the end day.
void planPeriod(const QString& column, const QDate& from, const QDate& to, Statement& st) {
  // The dates are compared as text, and a day with a time sorts after the bare day. Without the
  // suffix, entries made during the last day would fall outside the period.
  st.sql += QStringLiteral(" and ") + column + QStringLiteral(">=? and ") + column + QStringLiteral("<=?");
  st.params << from.toString(platform::kDateFormat) << QString(to.toString(platform::kDateFormat) + platform::kEndOfDaySuffix);
}

void planDepartment(const QString& column, const QString& department, Statement& st) {
  const QString code = department.trimmed();
  // An empty code or -1 adds no condition, so all departments are listed.
  if (code.isEmpty() || code == QLatin1String("-1")) return;
  st.sql += QStringLiteral(" and ") + column + QStringLiteral("=?");
  st.params << code;
}

// " and (c1 like ? or …)" for a key already cleaned; nothing for an empty one.
void keyMatch(const QStringList& columns, const QString& cleaned, Statement& st) {
  if (cleaned.isEmpty()) return;
  QStringList terms;
  // One pattern is bound per column, so two columns add two terms and two values. The brackets
  // added below keep the alternatives together; without them an `or` would break out of the
  // conditions before it.
  for (const QString& c : columns) {
    terms << c + documents::kLike;
    st.params << likeContaining(cleaned);
  }
  st.sql += QStringLiteral(" and (") + terms.join(QStringLiteral(" or ")) + QLatin1Char(')');
}

// The first tab's key is cleaned as names are.
QString planKey(const PlanQuery& q) { return sanitizeName(q.key.trimmed()); }
QString materialKey(const MaterialQuery& q) { return sanitizeInput(q.key.trimmed()); }

// The alias is the one the calling query gives jxc_plan, b in planLines and n in
// planProductSummary.
QString planDateColumn(const PlanQuery& q, const char* alias) {
  return QString::fromLatin1(alias) + (q.byDeliveryDate ? QStringLiteral(".jg_jhrq") : QStringLiteral(".jg_rq"));
}

}  // namespace

Statement planLines(const PlanQuery& q) {
  // The text ends in a where condition because the helpers add theirs with a leading `and`. sysl
  // is what is still to be made: 100 planned and 40 made leave 60.
  Statement st{QStringLiteral(
      "select a.*,b.jg_rq,b.jg_jhrq,b.de_sn,b.jg_note,b.jg_ddh,d.u_name,c.de_name,e.g_name,e.dw_name,e.gg_name,"
      "e.color_name,a.jg_sl-a.jg_scsl as sysl from jxc_planlb a join jxc_plan b on a.gl_djh=b.gl_djh "
      "left join jxc_dept c on b.de_sn=c.de_sn left join jxc_user d on b.u_sn=d.u_sn "
      "left join jxc_goods e on a.g_sn=e.g_sn where b.jg_status=1")};
  planDepartment(QStringLiteral("b.de_sn"), q.department, st);
  planPeriod(planDateColumn(q, "b"), q.from, q.to, st);
  // Judged line by line: 100 made of 100 is delivered, and so is 110 of 100, while 40 of 100 is
  // not.
  st.sql += q.delivered ? QStringLiteral(" and a.jg_sl<=a.jg_scsl") : QStringLiteral(" and a.jg_sl>a.jg_scsl");
  // The goods are left joined, so a line whose goods row is gone can be found only by the two plan
  // columns.
  keyMatch({QStringLiteral("b.gl_djh"), QStringLiteral("b.jg_ddh"), QStringLiteral("e.g_sn"), QStringLiteral("e.g_name"),
            QStringLiteral("e.g_jm")},
           planKey(q), st);
  st.sql += QStringLiteral(" order by a.gl_djh desc,a.g_sn");
  return st;
}

// The stock shown is that of the line's own warehouse, and null when that warehouse has no stock
// row for the material.
Statement planLineMaterials(const QString& number, const QString& product) {
  return {QStringLiteral("select a.*,b.g_name,b.dw_name,b.gg_name,b.color_name,d.kc_sl as g_kc,b.g_bz,c.ck_name,"
                         "a.pl_zsl-a.pl_jgzsl as sysl from jxc_planpl a left join jxc_goods b on a.pl_gsn=b.g_sn "
                         "left join jxc_ckxx c on a.ck_sn=c.ck_sn left join jxc_kcsp d on a.ck_sn=d.ck_sn and "
                         "a.pl_gsn=d.g_sn where a.gl_djh=? and a.g_sn=? order by a.id"),
          {number, product}};
}

Statement planProductSummary(const PlanQuery& q) {
  // The inner select adds up each product over its plans and the outer one adds the goods' fields.
  // Products without a goods row drop out, unlike in planLines.
  Statement st{QStringLiteral(
      "select a.g_sn,a.g_name,a.dw_name,a.gg_name,a.color_name,a.g_sccs,b.jgsl,a.g_kc,b.jhsl,b.wjsl from jxc_goods a "
      "join (select m.g_sn,sum(m.jg_sl) as jgsl,sum(m.jg_scsl) as jhsl,sum(m.jg_sl-m.jg_scsl) as wjsl from jxc_planlb m "
      "join jxc_plan n on m.gl_djh=n.gl_djh join jxc_goods p on m.g_sn=p.g_sn where n.jg_status=1")};
  planDepartment(QStringLiteral("n.de_sn"), q.department, st);
  planPeriod(planDateColumn(q, "n"), q.from, q.to, st);
  keyMatch({QStringLiteral("n.gl_djh"), QStringLiteral("n.jg_ddh"), QStringLiteral("p.g_sn"), QStringLiteral("p.g_name"),
            QStringLiteral("p.g_jm")},
           planKey(q), st);
  // The conditions on plans have to be in before this, since they choose the lines that are
  // summed.
  st.sql += QStringLiteral(" group by m.g_sn) b on a.g_sn=b.g_sn where ");
  // Judged on the sums, not by line: 120 made of 100 in one plan and 30 of 50 in another give 150
  // of 150, which is delivered although the second plan is 20 short.
  st.sql += q.delivered ? QStringLiteral("b.jgsl<=b.jhsl") : QStringLiteral("b.jgsl>b.jhsl");
  st.sql += QStringLiteral(" order by a.g_sn");
  return st;
}

Statement planProductMaterials(const QString& product, const PlanQuery& q) {
  // The product's placeholder stands in the opening text, so its value is bound first, ahead of
  // those the helpers add.
  Statement st{QStringLiteral(
                   "select a.*,b.jg_rq,b.jg_note,c.de_name,b.jg_jhrq,b.jg_ddh,d.u_name,e.g_name,f.kc_sl as g_kc,"
                   "a.pl_zsl-a.pl_jgzsl as wjsl from jxc_planpl a join jxc_plan b on a.gl_djh=b.gl_djh "
                   "left join jxc_dept c on b.de_sn=c.de_sn left join jxc_user d on b.u_sn=d.u_sn "
                   "left join jxc_goods e on a.pl_gsn=e.g_sn left join jxc_kcsp f on a.ck_sn=f.ck_sn and "
                   "a.pl_gsn=f.g_sn where b.jg_status=1 and a.g_sn=?"),
               {product}};
  keyMatch({QStringLiteral("b.gl_djh"), QStringLiteral("b.jg_ddh")}, planKey(q), st);
  planDepartment(QStringLiteral("b.de_sn"), q.department, st);
  planPeriod(QStringLiteral("b.jg_rq"), q.from, q.to, st);
  st.sql += QStringLiteral(" order by a.id");
  return st;
}

Statement materialNeeds(const MaterialQuery& q) {
  // The cost is summed line by line, not from an average price: 10 at 2 and 5 at 3 give 35. In the
  // inner select p is the goods row of the plan's product; b outside is that of the material.
  Statement st{QStringLiteral(
      "select d.pl_gsn,b.g_name,b.dw_name,b.gg_name,b.color_name,b.g_sccs,b.g_bz,b.g_kc,d.plsl,d.zsl,d.zcb,f.gc_name,"
      "d.jhsl,d.wjsl from (select m.pl_gsn,sum(m.pl_sl) as plsl,sum(m.pl_zsl) as zsl,sum(m.pl_jgzsl) as jhsl,"
      "sum(m.pl_zsl*m.pl_dj) as zcb,sum(m.pl_zsl-m.pl_jgzsl) as wjsl from jxc_planpl m join jxc_plan n on "
      "m.gl_djh=n.gl_djh left join jxc_goods p on m.g_sn=p.g_sn where n.jg_status=1")};
  planPeriod(QStringLiteral("n.jg_rq"), q.from, q.to, st);
  const QString key = materialKey(q);
  // This key works inside the sums: only matching plan lines are added up, so it changes a
  // material's figures.
  if (q.keyKind == MaterialKey::PlanOrMaterial)
    keyMatch({QStringLiteral("n.gl_djh"), QStringLiteral("n.jg_ddh"), QStringLiteral("p.g_sn"), QStringLiteral("p.g_name"),
              QStringLiteral("p.g_jm")},
             key, st);
  planDepartment(QStringLiteral("n.de_sn"), q.department, st);
  // The 1=1 gives the optional conditions below something to attach to with `and`.
  st.sql += QStringLiteral(" group by m.pl_gsn) d join jxc_goods b on d.pl_gsn=b.g_sn left join jxc_goodsclass f on "
                           "b.gc_sn=f.gc_sn where 1=1");
  // This key works on the finished sums: it drops whole materials and leaves the figures of the
  // others alone. Its values are bound last, as its text stands after the inner select.
  if (q.keyKind == MaterialKey::MaterialClass) keyMatch({QStringLiteral("f.gc_sn"), QStringLiteral("f.gc_name")}, key, st);
  // The sums are compared at the precision they are stored with, so that a need equal to the
  // stock is not short by a rounding remainder.
  if (q.shortOnly) st.sql += QStringLiteral(" and round(d.wjsl-b.g_kc,8)>0 and round(d.wjsl,8)>0");
  st.sql += QStringLiteral(" order by b.g_sn");
  return st;
}

Statement materialLines(const MaterialQuery& q) {
  // One row per material line, not summed. c is the goods row of the material and f that of the
  // product it is for, shown as gname.
  Statement st{QStringLiteral(
      "select a.*,b.jg_rq,b.jg_jhrq,c.g_name,d.de_name,e.u_name,f.g_name as gname,g.gc_name,b.jg_note,b.jg_ddh,"
      "h.ck_name,a.pl_zsl-a.pl_jgzsl as wjsl from jxc_planpl a join jxc_plan b on a.gl_djh=b.gl_djh "
      "left join jxc_goods c on a.pl_gsn=c.g_sn left join jxc_dept d on b.de_sn=d.de_sn "
      "left join jxc_user e on b.u_sn=e.u_sn left join jxc_goods f on a.g_sn=f.g_sn "
      "left join jxc_goodsclass g on c.gc_sn=g.gc_sn left join jxc_ckxx h on a.ck_sn=h.ck_sn where b.jg_status=1")};
  planPeriod(QStringLiteral("b.jg_rq"), q.from, q.to, st);
  planDepartment(QStringLiteral("b.de_sn"), q.department, st);
  // Plan, material and class columns are searched together here; keyKind is not consulted.
  keyMatch({QStringLiteral("b.gl_djh"), QStringLiteral("b.jg_ddh"), QStringLiteral("c.g_sn"), QStringLiteral("c.g_name"),
            QStringLiteral("c.g_jm"), QStringLiteral("g.gc_sn"), QStringLiteral("g.gc_name")},
           materialKey(q), st);
  st.sql += QStringLiteral(" order by a.gl_djh desc,a.g_sn");
  return st;
}

// The difference is rounded before the test, as in the shortOnly condition of materialNeeds: a
// need of 5 against a stock of 5 is not short, nor is one that exceeds it only by a floating-point
// remainder.
bool materialShort(double outstanding, double totalStock) { return round8(outstanding - totalStock) > 0; }

}  // namespace production
