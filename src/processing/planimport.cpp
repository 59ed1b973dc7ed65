/*
 * Finds checked production plans with quantity left to process and copies one of them into the
 * processing order that a draft holds. Two functions only build a statement with its bound values
 * and leave running it to the caller; the header lookup and the import query the books themselves.
 * The import does its reading and writing inside the callback it gives to the draft's store, under
 * the number the draft passes in. Remaining quantity is jg_sl - jg_scsl throughout, and it scales
 * both the product lines and their materials.
 */
#include "processing/planimport.h"

#include "core/bookslinks.h"
#include "core/bookssql.h"
#include "core/oplog.h"
#include "documents/listfilters.h"

namespace processing {

using books::exec;

// Both dates are cut to ten characters, so a time part in the arguments is dropped. The end then
// gets 23:59:59, because a bare date sorts before a time on that same day and the last day's plans
// would be missed.
Statement importablePlanLines(const QString& from, const QString& to, const QString& key) {
  Statement st{QStringLiteral("select a.*,(a.jg_sl-a.jg_scsl) as sysl,b.jg_rq,b.jg_jhrq,b.de_sn,b.jg_note,b.jg_ddh,"
                              "d.u_name,c.de_name,e.g_name,e.dw_name,e.gg_name,e.color_name from jxc_planlb a join "
                              "jxc_plan b on a.gl_djh=b.gl_djh left join jxc_dept c on b.de_sn=c.de_sn left join jxc_user "
                              "d on b.u_sn=d.u_sn left join jxc_goods e on a.g_sn=e.g_sn where b.jg_status=1 and "
                              "a.jg_sl>a.jg_scsl and b.jg_rq>=? and b.jg_rq<=?"),
               {from.left(10), QString(to.left(10) + QStringLiteral(" 23:59:59"))}};
  const QString k = sanitizeName(key.trimmed());
  // A key that is blank, or that cleaning empties, adds no condition and lists the whole period.
  if (!k.isEmpty()) {
    st.sql += QStringLiteral(" and (b.gl_djh") + documents::kLike + QStringLiteral(" or b.jg_ddh") + documents::kLike +
              QStringLiteral(" or a.g_sn") + documents::kLike + QStringLiteral(" or e.g_name") + documents::kLike +
              QStringLiteral(" or e.g_jm") + documents::kLike + QStringLiteral(")");
    // One value for each of the five comparisons above, placed after the two dates. A column added
    // to the search needs this count raised with it.
    for (int i = 0; i < 5; ++i) st.params << likeContaining(k);
  }
  st.sql += QStringLiteral(" order by a.gl_djh desc,a.g_sn");
  return st;
}

Statement planProductMaterials(const QString& plan, const QString& product) {
  // The stock row is matched on warehouse and goods together; by goods alone, a material kept in
  // three warehouses would appear three times.
  return {QStringLiteral("select a.*,b.g_name,b.dw_name,b.gg_name,b.color_name,c.kc_sl as g_kc,b.g_bz from jxc_planpl a "
                         "left join jxc_goods b on a.pl_gsn=b.g_sn left join jxc_kcsp c on a.ck_sn=c.ck_sn and "
                         "a.pl_gsn=c.g_sn where a.gl_djh=? and a.g_sn=? order by a.id"),
          {plan, product}};
}

QString planImportQuestion(const QString& plan) {
  return QStringLiteral("您的操作将单据“") + plan + QStringLiteral("”导入到产品加工单中，\r\n\r\n确认吗？");
}

std::optional<PlanImportHeader> planImportHeader(const QString& plan) {
  const books::Rows r = books::select(
      QStringLiteral("select a.de_sn,c.de_name,d.u_name,a.jg_note from jxc_plan a left join jxc_dept c on "
                     "a.de_sn=c.de_sn left join jxc_user d on a.u_sn=d.u_sn where a.gl_djh=? order by a.id limit 1"),
      {plan});
  if (r.empty()) return std::nullopt;
  return PlanImportHeader{.department = r.str(0, 0), .departmentName = r.str(0, 1), .handlerName = r.str(0, 2),
                          .note = r.str(0, 3)};
}

// The callback fills result by reference. When it refuses, it returns before the first insert, so
// both counts stay 0.
PlanImportResult importPlanIntoOrder(documents::DraftLines& draft, const QString& plan) {
  PlanImportResult result;
  const QString op = draft.operatorName();
  draft.store([&](const QString& number) {
    if (!books::exists(QStringLiteral("select 1 from jxc_plan where gl_djh=? and jg_status=1"), {plan})) {
      result.refusal = QStringLiteral("计划单") + plan + QStringLiteral("未审核或已不存在，不能导入！");
      return;
    }
    // The products to add, each once, read before anything is written: each pass below writes
    // every plan line of its product and only that product's material lines.
    const books::Rows products = books::select(
        QStringLiteral("select a.g_sn from jxc_planlb a where a.gl_djh=? and a.jg_sl>a.jg_scsl and a.g_sn not in "
                       "(select g_sn from jxc_scjgdlb where gl_djh=? and g_sn is not null) group by a.g_sn "
                       "order by min(a.id)"),
        {plan, number});
    // The "g_sn is not null" in the query above is needed: a single null inside a "not in" list
    // would keep the test from being true for any product, and nothing would be imported.
    for (int i = 0; i < products.size(); ++i) {
      const QString product = products.str(i, 0);
      // With jg_sl 10 and jg_scsl 4, the line gets quantity 6; a g_rgf of 2.5 gives labour 15, and
      // a jg_cb of 8 gives jg_zcb 48. A missing goods row or rate counts as labour rate 0 instead
      // of making the labour null.
      result.products += exec(
          // The labour is rounded as labour typed on the order is.
          QStringLiteral("insert into jxc_scjgdlb (gl_djh,g_sn,jg_sl,jg_rgf,jg_zrgf,jg_bfsl,jg_cb,jg_zcb,id2,jg_zzdh,"
                         "pl_flag,a_name,jg_rksl,jg_bz) select ?,a.g_sn,(a.jg_sl-a.jg_scsl),coalesce(b.g_rgf,0),") +
              books::lineTotalSql(QStringLiteral("coalesce(b.g_rgf,0)*(a.jg_sl-a.jg_scsl)")) +
              QStringLiteral(",0,a.jg_cb,a.jg_cb*(a.jg_sl-a.jg_scsl),0,c.jg_ddh,'1',"
                             "?,(a.jg_sl-a.jg_scsl),'' from jxc_planlb a join jxc_plan c on a.gl_djh=c.gl_djh left join "
                             "jxc_goods b on a.g_sn=b.g_sn where a.gl_djh=? and a.g_sn=? order by a.id"),
          {number, op, plan, product});
      // The plan's product line is joined only for its remaining quantity. With 6 left, pl_sl 3
      // gives pl_zsl 18 and pl_cb 7.5 gives pl_zcb 45: pl_cb is a cost per finished product, so it
      // is not multiplied by pl_sl as well.
      result.materials += exec(
          QStringLiteral("insert into jxc_scjgdpl (gl_djh,g_sn,pl_gsn,pl_sl,pl_dj,pl_cb,pl_zsl,pl_zcb,pl_note,a_name,"
                         "ck_sn,pl_flag,jg_rksl) select ?,a.g_sn,a.pl_gsn,a.pl_sl,a.pl_dj,a.pl_cb,"
                         "a.pl_sl*(b.jg_sl-b.jg_scsl),a.pl_cb*(b.jg_sl-b.jg_scsl),a.pl_note,?,a.ck_sn,'1',"
                         "a.pl_sl*(b.jg_sl-b.jg_scsl) from jxc_planpl a join jxc_planlb b on a.gl_djh=b.gl_djh and "
                         "a.g_sn=b.g_sn where a.gl_djh=? and a.g_sn=? order by a.id"),
          {number, op, plan, product});
    }
  });
  return result;
}

}  // namespace processing
