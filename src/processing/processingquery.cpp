/*
 * Builds the SQL and bound values for the processing reports: product and material summaries, the
 * lines behind them, department statistics and wages. Nothing is executed here; each public
 * function returns a Statement for its caller to run. A function starts from a shared from-clause
 * ending in "where 1=1", and helpers then append " and ..." conditions to the text and their
 * values to the list. Placeholders are positional, so text and values must grow in the same order.
 * Summaries group lines by keys such as goods, unit cost, warehouse or department, and the line
 * functions take those keys back to list the lines of one row.
 */
#include "processing/processingquery.h"

#include <functional>

#include "documents/listfilters.h"
#include "platform/numbers.h"

namespace processing {

namespace {

// The order header h is checked and dated in the range.
void checkedInRange(const ProcessingQuery& q, Statement& st) {
  // Both ends are inclusive. The statement must already have jxc_scjgd joined as h, and the two
  // values on the next line follow the order of these placeholders.
  st.sql += QStringLiteral(" and h.jg_status=1 and h.jg_scrq>=? and h.jg_scrq<=?");
  st.params << q.range.fromText() << q.range.toText();
}

// An empty handler and "-1" both mean no choice and leave the statement unchanged; any other value
// must equal the handler code on the header, not on the line.
void byHandler(const ProcessingQuery& q, Statement& st) {
  if (q.handler.isEmpty() || q.handler == QLatin1String("-1")) return;
  st.sql += QStringLiteral(" and h.u_sn=?");
  st.params << q.handler;
}

// The department is a property of the order header, so this works for product and material lines
// alike as long as the header is joined as h.
void byDepartment(const ProcessingQuery& q, Statement& st) {
  documents::equalsIfGiven(QStringLiteral("h.de_sn"), q.department, st.sql, st.params);
}

// The goods key on the goods alias: code, name, initials and specification.
void goodsKey(const QString& alias, const QString& typed, Statement& st) {
  // The four columns go in as alternatives for one typed key. The alias has to be a jxc_goods join
  // visible where the condition lands: "m" for a material, "g" for a product.
  documents::containsAny({alias + QStringLiteral(".g_sn"), alias + QStringLiteral(".g_name"),
                          alias + QStringLiteral(".g_jm"), alias + QStringLiteral(".gg_name")},
                         typed, st.sql, st.params);
}

// A unit cost read back from a row, compared within the stored precision.
void sameCost(const QString& column, double cost, Statement& st) {
  // The tolerance is spliced in as SQL text and only the cost is bound, so this adds exactly one
  // value. An exact comparison could miss the row's own lines, because the cost has passed through
  // a double.
  st.sql += QStringLiteral(" and abs(") + column + QStringLiteral("-?)<") + platform::kQuantityToleranceSql;
  st.params << cost;
}

// A product line a with its header h, the order's warehouse c, department d, handler u and
// the goods g.
const QString kProductLineFrom = QStringLiteral(
    " from jxc_scjgdlb a join jxc_scjgd h on a.gl_djh=h.gl_djh left join jxc_ckxx c on h.ck_sn=c.ck_sn left join "
    "jxc_dept d on h.de_sn=d.de_sn left join jxc_user u on h.u_sn=u.u_sn left join jxc_goods g on a.g_sn=g.g_sn "
    "where 1=1");

// A material line p with its header h, the line's warehouse c, department d, handler u, the
// material m and the product g.
const QString kMaterialLineFrom = QStringLiteral(
    " from jxc_scjgdpl p join jxc_scjgd h on p.gl_djh=h.gl_djh left join jxc_ckxx c on p.ck_sn=c.ck_sn left join "
    "jxc_dept d on h.de_sn=d.de_sn left join jxc_user u on h.u_sn=u.u_sn left join jxc_goods m on p.pl_gsn=m.g_sn "
    "left join jxc_goods g on p.g_sn=g.g_sn where 1=1");

// Needs the aliases h, c, d and u in the from-clause. It has no leading or trailing comma, so
// callers supply the separators. The header's a_name is renamed jg_czy to keep it apart from the
// line's own columns selected by a.*.
const QString kOrderColumns = QStringLiteral(
    "h.jg_scrq,h.ck_sn,h.de_sn,h.u_sn,h.jg_note,h.jg_checker,h.jg_chkrq,h.a_name as jg_czy,c.ck_name,d.de_name,"
    "u.u_name");

// The common body of processedLines and scrappedLines, which differ only in the scrap condition.
// Warehouse, handler and goods key all narrow the list, and the newest order number in text order
// comes first.
Statement documentView(const ProcessingQuery& q, bool scrappedOnly) {
  Statement st{QStringLiteral("select a.*,") + kOrderColumns +
                   QStringLiteral(",g.g_name,g.gg_name,g.dw_name,g.color_name") + kProductLineFrom,
               {}};
  checkedInRange(q, st);
  documents::restrictWarehouses(QStringLiteral("c"), st.sql, st.params);
  byHandler(q, st);
  goodsKey(QStringLiteral("g"), q.key, st);
  // Adds no value to the list, so its place among the conditions does not disturb the
  // placeholders.
  if (scrappedOnly) st.sql += QStringLiteral(" and a.jg_bfsl>0");
  st.sql += QStringLiteral(" order by a.gl_djh desc,a.g_sn,a.id");
  return st;
}

// The product lines (a) and the material lines (p) of one department statistic, each grouped
// per department and goods.
const QString kProductBranch = QStringLiteral(
    "select h.de_sn,a.g_sn,sum(a.jg_sl) as zsl,sum(a.jg_zcb) as zcb,sum(a.jg_bfsl) as bfsl,case when max(a.pl_flag)='1' "
    "then '生产增加' else '配料消耗' end as plflag from jxc_scjgdlb a join jxc_scjgd h on a.gl_djh=h.gl_djh where 1=1");
// The scrap of a material is derived from its product: s first sums the scrap per order and
// product, giving one row per pair so that the join cannot multiply material lines. With product
// lines scrapping 1 and 2, s.bfsl is 3, and a material line with pl_sl 4 adds 12. A material line
// with no matching product line adds 0 through the coalesce.
const QString kMaterialBranch = QStringLiteral(
    "select h.de_sn,p.pl_gsn as g_sn,sum(p.pl_zsl) as zsl,sum(p.pl_zcb) as zcb,sum(coalesce(s.bfsl,0)*p.pl_sl) as bfsl,"
    "case when max(p.pl_flag)='2' then '生产增加' else '配料消耗' end as plflag from jxc_scjgdpl p join jxc_scjgd h on "
    "p.gl_djh=h.gl_djh left join (select gl_djh,g_sn,sum(jg_bfsl) as bfsl from jxc_scjgdlb group by gl_djh,g_sn) s on "
    "p.gl_djh=s.gl_djh and p.g_sn=s.g_sn where 1=1");

// One branch (lines of alias `a` for the products, `p` for the materials) with the common
// conditions, the line flag when given ("": both) and its grouping.
void lineBranch(const ProcessingQuery& q, bool productLines, const QString& flag, Statement& st) {
  // Both texts end in "where 1=1" and yield the same six columns in the same order, which the
  // union of two branches relies on because it matches columns by position.
  st.sql += productLines ? kProductBranch : kMaterialBranch;
  const QString alias = productLines ? QStringLiteral("a") : QStringLiteral("p");
  // The flag value, if given, enters the list before the dates and the department. A second branch
  // on the same statement appends its own full set, so the values follow the branches in text
  // order.
  documents::equalsIfGiven(alias + QStringLiteral(".pl_flag"), flag, st.sql, st.params);
  checkedInRange(q, st);
  byDepartment(q, st);
  st.sql += productLines ? QStringLiteral(" group by h.de_sn,a.g_sn") : QStringLiteral(" group by h.de_sn,p.pl_gsn");
}
void productBranch(const ProcessingQuery& q, const QString& flag, Statement& st) { lineBranch(q, true, flag, st); }
void materialBranch(const ProcessingQuery& q, const QString& flag, Statement& st) { lineBranch(q, false, flag, st); }

// The statistic u (de_sn, g_sn, zsl, zcb, bfsl, plflag) with the department's and the goods' names.
Statement departmentStatistic(const QString& extraColumns, const QString& extraJoin,
                              const std::function<void(Statement&)>& branches, const QString& order) {
  // Opens the derived table that the callback fills. The extra columns and the extra join are
  // plain text with no way to pass values, so they must not contain placeholders.
  Statement st{QStringLiteral("select u.de_sn,d.de_name,u.g_sn,g.g_name,g.g_lx,g.gg_name,g.dw_name,g.color_name,u.zsl,"
                              "u.zcb,u.bfsl,u.plflag") +
                   extraColumns + QStringLiteral(" from ("),
               {}};
  // Has to run between the opening and the closing of the derived table. The callback must write
  // complete selects without an order by, since sorting is appended outside, where the aliases are
  // u, d and g.
  branches(st);
  st.sql += QStringLiteral(") u left join jxc_dept d on u.de_sn=d.de_sn left join jxc_goods g on u.g_sn=g.g_sn") +
            extraJoin + QStringLiteral(" order by ") + order;
  return st;
}

// The products (product lines flagged "1" and their outputs, material lines flagged "2") or the
// materials (material lines flagged "1" and the main goods of lines flagged "2"), by department code.
Statement flaggedStatistic(const ProcessingQuery& q, bool products) {
  // Capturing q by reference works because departmentStatistic calls the lambda before it returns
  // and does not keep it.
  return departmentStatistic(
      {}, {},
      [&q, products](Statement& st) {
        if (products) {
          productBranch(q, QStringLiteral("1"), st);
          st.sql += QStringLiteral(" union ");
          materialBranch(q, QStringLiteral("2"), st);
        } else {
          // Goods consumed both as a flagged "1" material and as the main goods of a flagged "2"
          // line get two rows in a department, as the outer select does not add the branches
          // together.
          materialBranch(q, QStringLiteral("1"), st);
          st.sql += QStringLiteral(" union all ");
          productBranch(q, QStringLiteral("2"), st);
        }
      },
      QStringLiteral("u.de_sn,u.g_sn"));
}

// Shared by the wage list and the wage summary so that both cover the same lines. It expects the
// aliases of kProductLineFrom, and its goods key leaves out the specification. Handler and
// warehouse play no part.
void wageConditions(const ProcessingQuery& q, WageScope scope, Statement& st) {
  checkedInRange(q, st);
  byDepartment(q, st);
  documents::containsAny({QStringLiteral("a.g_sn"), QStringLiteral("g.g_jm"), QStringLiteral("g.g_name")}, q.key,
                         st.sql, st.params);
  // Any other scope adds no rate condition. A null rate meets neither comparison, so such a line
  // appears only without a scope condition.
  if (scope == WageScope::WithRate) st.sql += QStringLiteral(" and a.jg_rgf>0");
  if (scope == WageScope::WithoutRate) st.sql += QStringLiteral(" and a.jg_rgf=0");
}

}  // namespace

// One row per goods and unit cost: 5 pieces at 10 and 3 at 12 give two rows with zcb 50 and 36.
// The stock kcsl is the goods' total over all warehouses and is repeated on each of those rows, so
// it must not be summed over them. Goods missing from jxc_goods drop out through the inner join.
Statement productSummary(const ProcessingQuery& q) {
  Statement st{QStringLiteral("select b.g_sn,g.g_name,k.kcsl,b.jgsl,b.jg_cb,b.jgsl*b.jg_cb as zcb,b.zrgf,g.dw_name,"
                              "g.gg_name,g.color_name,g.g_sccs from (select a.g_sn,a.jg_cb,sum(a.jg_sl) as jgsl,"
                              "sum(a.jg_zrgf) as zrgf from jxc_scjgdlb a join jxc_scjgd h on a.gl_djh=h.gl_djh "
                              "where 1=1"),
               {}};
  // Date and handler belong inside the derived table, where h still exists; outside it only b, g
  // and k can be named.
  checkedInRange(q, st);
  byHandler(q, st);
  // The stock is summed per goods before the join, otherwise goods held in several warehouses
  // would multiply the rows. The second "where 1=1" gives the goods key something to attach to.
  st.sql += QStringLiteral(" group by a.g_sn,a.jg_cb) b join jxc_goods g on b.g_sn=g.g_sn left join (select g_sn,"
                           "sum(kc_sl) as kcsl from jxc_kcsp group by g_sn) k on b.g_sn=k.g_sn where 1=1");
  goodsKey(QStringLiteral("g"), q.key, st);
  st.sql += QStringLiteral(" order by b.g_sn,b.jg_cb");
  return st;
}

// Lists the lines behind one productSummary row, identified by product and unit cost. The typed
// goods key is not applied, as the product is already fixed.
Statement productSummaryLines(const ProcessingQuery& q, const QString& product, double unitCost) {
  Statement st{QStringLiteral("select a.*,") + kOrderColumns + QStringLiteral(",g.g_name") + kProductLineFrom +
                   QStringLiteral(" and a.g_sn=?"),
               {product}};
  sameCost(QStringLiteral("a.jg_cb"), unitCost, st);
  checkedInRange(q, st);
  documents::restrictWarehouses(QStringLiteral("c"), st.sql, st.params);
  byHandler(q, st);
  st.sql += QStringLiteral(" order by a.g_sn,a.id");
  return st;
}

Statement processedLines(const ProcessingQuery& q) { return documentView(q, false); }

Statement scrappedLines(const ProcessingQuery& q) { return documentView(q, true); }

// Selects by order number and product alone, without joining the header, so neither the date range
// nor the check status matters. The stock kc_sl is that of the line's own warehouse and is null
// when there is no stock row.
Statement productMaterials(const QString& order, const QString& product) {
  Statement st{QStringLiteral("select p.*,m.g_name,m.dw_name,m.gg_name,m.color_name,c.ck_name,k.kc_sl from jxc_scjgdpl p "
                              "left join jxc_goods m on p.pl_gsn=m.g_sn left join jxc_ckxx c on p.ck_sn=c.ck_sn left "
                              "join jxc_kcsp k on k.g_sn=p.pl_gsn and k.ck_sn=p.ck_sn where p.gl_djh=? and p.g_sn=?"),
               {order, product}};
  documents::restrictWarehouses(QStringLiteral("c"), st.sql, st.params);
  st.sql += QStringLiteral(" order by p.id");
  return st;
}

// Groups by material, product, unit cost and warehouse. Two lines at cost 2 with pl_zsl 3 and 5
// become one row with zsl 8 and zcb 16.
Statement materialSummary(const ProcessingQuery& q) {
  Statement st{QStringLiteral("select b.pl_gsn,b.g_sn,b.pl_dj,b.ck_sn,b.plsl,b.zsl,b.pl_dj*b.zsl as zcb,m.g_name,"
                              "m.dw_name,m.gg_name,m.color_name,k.kc_sl,g.g_name as cp_name,c.ck_name from (select "
                              "p.pl_gsn,p.g_sn,p.pl_dj,p.ck_sn,sum(p.pl_sl) as plsl,sum(p.pl_zsl) as zsl") +
                   kMaterialLineFrom,
               {}};
  checkedInRange(q, st);
  documents::restrictWarehouses(QStringLiteral("c"), st.sql, st.params);
  goodsKey(QStringLiteral("m"), q.key, st);
  goodsKey(QStringLiteral("g"), q.productKey, st);
  // The aliases m, g and c are joined anew, since those inside the derived table are not visible
  // here. Stock is matched on goods and warehouse together.
  st.sql += QStringLiteral(" group by p.pl_gsn,p.g_sn,p.pl_dj,p.ck_sn) b left join jxc_goods m on b.pl_gsn=m.g_sn "
                           "left join jxc_goods g on b.g_sn=g.g_sn left join jxc_ckxx c on b.ck_sn=c.ck_sn left join "
                           "jxc_kcsp k on k.g_sn=b.pl_gsn and k.ck_sn=b.ck_sn order by b.pl_gsn,b.g_sn,b.pl_dj,b.ck_sn");
  return st;
}

namespace {
// The columns the material views show: the line's, its order's and the two goods' names.
const QString kMaterialLineColumns = QStringLiteral(
    "select p.id,p.gl_djh,p.g_sn,p.pl_gsn,p.pl_sl,p.pl_dj,p.pl_zsl,p.pl_zcb,p.pl_note,p.ck_sn,h.jg_scrq,h.de_sn,"
    "h.a_name as jg_czy,c.ck_name,d.de_name,u.u_name,m.g_name as pl_name,g.g_name,'配料消耗' as plnote");
}  // namespace

// The four arguments are the grouping keys of materialSummary. Three are compared exactly and
// bound in the order of their placeholders; the unit cost goes through sameCost.
Statement materialSummaryLines(const ProcessingQuery& q, const QString& material, const QString& product,
                               double unitCost, const QString& warehouse) {
  Statement st{kMaterialLineColumns + kMaterialLineFrom + QStringLiteral(" and p.pl_gsn=? and p.g_sn=? and p.ck_sn=?"),
               {material, product, warehouse}};
  sameCost(QStringLiteral("p.pl_dj"), unitCost, st);
  checkedInRange(q, st);
  documents::restrictWarehouses(QStringLiteral("c"), st.sql, st.params);
  st.sql += QStringLiteral(" order by g.g_name,p.id");
  return st;
}

// The ungrouped counterpart of materialSummary with the same conditions, so both key fields apply:
// one to the material, the other to the product it went into.
Statement materialLines(const ProcessingQuery& q) {
  Statement st{kMaterialLineColumns + kMaterialLineFrom, {}};
  checkedInRange(q, st);
  documents::restrictWarehouses(QStringLiteral("c"), st.sql, st.params);
  goodsKey(QStringLiteral("m"), q.key, st);
  goodsKey(QStringLiteral("g"), q.productKey, st);
  st.sql += QStringLiteral(" order by p.g_sn,p.id");
  return st;
}

// Adds ljsl, the goods' quantity over all checked orders whatever the date or department, counting
// product and material lines together. With 5 as product and 3 as material, each row of that goods
// shows 8.
Statement departmentProduction(const ProcessingQuery& q) {
  return departmentStatistic(
      QStringLiteral(",coalesce(l.ljsl,0) as ljsl"),
      QStringLiteral(" left join (select t.g_sn,sum(t.sl) as ljsl from (select a.g_sn,a.jg_sl as sl from jxc_scjgdlb a "
                     "join jxc_scjgd h on a.gl_djh=h.gl_djh where h.jg_status=1 union all select p.pl_gsn,p.pl_zsl "
                     "from jxc_scjgdpl p join jxc_scjgd h on p.gl_djh=h.gl_djh where h.jg_status=1) t group by "
                     "t.g_sn) l on u.g_sn=l.g_sn"),
      [&q](Statement& st) {
        // The empty flag admits lines of either kind; plflag then tells the rows apart.
        productBranch(q, {}, st);
        st.sql += QStringLiteral(" union ");
        materialBranch(q, {}, st);
      },
      QStringLiteral("d.de_name,g.g_lx,u.g_sn,u.plflag"));
}

Statement departmentProducts(const ProcessingQuery& q) { return flaggedStatistic(q, true); }

Statement departmentProductLines(const ProcessingQuery& q, const QString& department, const QString& product) {
  Statement st{QStringLiteral("select a.*,") + kOrderColumns + QStringLiteral(",g.g_name") + kProductLineFrom +
                   QStringLiteral(" and h.de_sn=? and a.g_sn=?"),
               {department, product}};
  checkedInRange(q, st);
  documents::restrictWarehouses(QStringLiteral("c"), st.sql, st.params);
  st.sql += QStringLiteral(" order by a.id desc");
  return st;
}

Statement departmentMaterials(const ProcessingQuery& q) { return flaggedStatistic(q, false); }

// Joins two sources of consumption into one column layout. The first half takes its warehouse from
// the material line, the second from the order header.
Statement departmentMaterialLines(const ProcessingQuery& q, const QString& department, const QString& material) {
  // The material lines flagged "1": the product they went into, their own quantity, cost and warehouse.
  Statement st{QStringLiteral("select * from (select p.gl_djh,h.jg_scrq,p.g_sn as cp_sn,g.g_name as cp_name,g.gg_name "
                              "as cp_gg,g.dw_name,p.pl_zsl as clsl,p.pl_zcb as clcb,c.ck_name,u.u_name,h.a_name as "
                              "jg_czy,h.jg_note") +
                   kMaterialLineFrom + QStringLiteral(" and p.pl_flag='1' and h.de_sn=? and p.pl_gsn=?"),
               {department, material}};
  checkedInRange(q, st);
  documents::restrictWarehouses(QStringLiteral("c"), st.sql, st.params);
  // The main goods consumed by a line flagged "2", once per output of the same order.
  st.sql += QStringLiteral(
      " union all select a.gl_djh,h.jg_scrq,o.pl_gsn,og.g_name,og.gg_name,og.dw_name,a.jg_sl,a.jg_zcb,c.ck_name,"
      "u.u_name,h.a_name,h.jg_note from jxc_scjgdlb a join jxc_scjgd h on a.gl_djh=h.gl_djh join jxc_scjgdpl o on "
      "o.gl_djh=a.gl_djh and o.g_sn=a.g_sn and o.pl_flag='2' left join jxc_goods og on o.pl_gsn=og.g_sn left join "
      "jxc_ckxx c on h.ck_sn=c.ck_sn left join jxc_user u on h.u_sn=u.u_sn where a.pl_flag='2' and h.de_sn=? and "
      "a.g_sn=?");
  // The second half has its own placeholders, so department and material are bound again, after
  // all values of the first half and before the dates that follow.
  st.params << department << material;
  checkedInRange(q, st);
  documents::restrictWarehouses(QStringLiteral("c"), st.sql, st.params);
  // A union takes its column names from the first select, so cp_sn also sorts the output goods of
  // the second half. The wrapping select lets the order cover both halves.
  st.sql += QStringLiteral(") x order by x.cp_sn desc,x.gl_djh");
  return st;
}

Statement wageLines(const ProcessingQuery& q, WageScope scope) {
  Statement st{QStringLiteral("select a.*,") + kOrderColumns + QStringLiteral(",g.g_name,g.gg_name,g.dw_name") +
                   kProductLineFrom,
               {}};
  wageConditions(q, scope, st);
  st.sql += QStringLiteral(" order by h.de_sn,h.jg_scrq,a.id");
  return st;
}

// Only the codes are grouped; max() merely picks the name, unit and rate, which are equal within a
// group because they come from the same goods or department row. g_rgf is the rate now in the
// goods table, while zfy sums the wages stored on the lines, so zfy need not equal zsl times
// g_rgf.
Statement wageSummary(const ProcessingQuery& q, WageScope scope) {
  Statement st{QStringLiteral("select a.g_sn,h.de_sn,max(g.g_name) as g_name,max(g.gg_name) as gg_name,max(g.dw_name) as "
                              "dw_name,max(g.g_rgf) as g_rgf,max(d.de_name) as de_name,sum(a.jg_sl) as zsl,"
                              "sum(a.jg_zrgf) as zfy") +
                   kProductLineFrom,
               {}};
  wageConditions(q, scope, st);
  st.sql += QStringLiteral(" group by h.de_sn,a.g_sn order by h.de_sn,a.g_sn");
  return st;
}

}  // namespace processing
