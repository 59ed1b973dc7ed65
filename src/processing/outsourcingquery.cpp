/*
 * Builds the SQL text and bound values for the outsourcing lists, summaries and statistics; it
 * runs none of the statements it builds. Each public function starts a Statement whose text ends
 * in an open where clause, then lets small helpers append further " and ..." conditions. Text and
 * params grow side by side, so the order of the helper calls has to follow the order of the
 * question marks in the finished text. The shared from clauses fix the alias letters that the
 * helpers and column lists rely on. Where a query sums or unions, the filters go in before the
 * closing group by or the next select is appended.
 */
#include "processing/outsourcingquery.h"

#include "core/bookslinks.h"
#include "core/bookssql.h"
#include "documents/listfilters.h"
#include "platform/numbers.h"

namespace processing {

namespace {

// A checked order row a sent within the range.
void checkedOrders(const OutsourcingQuery& q, Statement& st) {
  // Only appends conditions, so the text must already have a where clause and bind a as the order
  // row; the base statements end in "where 1=1" for this reason. Both ends of the range are
  // included, and the two values go in as from, then to.
  st.sql += QStringLiteral(" and a.wf_status=1 and a.wf_fdrq>=? and a.wf_fdrq<=?");
  st.params << q.range.fromText() << q.range.toText();
}

// A checked adjustment t dated within the range.
void checkedAdjustments(const OutsourcingQuery& q, Statement& st) {
  // The adjustment's own date decides here, so an adjustment can fall within the range while the
  // order it names was sent outside it.
  st.sql += QStringLiteral(" and t.wt_status=1 and t.wt_rq>=? and t.wt_rq<=?");
  st.params << q.range.fromText() << q.range.toText();
}

// The column is a parameter because order rows, adjustments and receipts each carry a processor of
// their own. It is spliced into the SQL as text, while the typed value is handed on together with
// params.
void byProcessor(const QString& column, const OutsourcingQuery& q, Statement& st) {
  documents::equalsIfGiven(column, q.processor, st.sql, st.params);
}

void byNumber(const QString& column, const OutsourcingQuery& q, Statement& st) {
  documents::containsAny({column}, q.number, st.sql, st.params);
}

void byDepartment(const OutsourcingQuery& q, Statement& st) {
  // "-1" stands for every department, so it must leave before the comparison below, which would
  // otherwise look for a department with that code. The condition is fixed to a.de_sn, so callers
  // need the order row joined as a.
  if (q.department == QLatin1String("-1")) return;
  documents::equalsIfGiven(QStringLiteral("a.de_sn"), q.department, st.sql, st.params);
}

// The goods text on the goods alias (code, name, initials, specification) and `more` columns.
void goodsKey(const QString& alias, const QString& typed, Statement& st, const QStringList& more = {}) {
  // The alias must belong to a jxc_goods join already in the text, while entries of `more` bring
  // their own alias. With alias "g" and more {"a.wf_bz"} the typed text is looked for in g.g_sn,
  // g.g_name, g.g_jm, g.gg_name and a.wf_bz.
  QStringList columns{alias + QStringLiteral(".g_sn"), alias + QStringLiteral(".g_name"),
                      alias + QStringLiteral(".g_jm"), alias + QStringLiteral(".gg_name")};
  columns << more;
  documents::containsAny(columns, typed, st.sql, st.params);
}

// The product row a with its product g, processor s, department d, warehouse c and handler u.
const QString kOrderRowFrom = QStringLiteral(
    " from jxc_wfjgd a left join jxc_goods g on a.g_sn=g.g_sn left join jxc_ghsxx s on a.ghs_sn=s.ghs_sn left join "
    "jxc_dept d on a.de_sn=d.de_sn left join jxc_ckxx c on a.ck_sn=c.ck_sn left join jxc_user u on a.u_sn=u.u_sn "
    "where 1=1");
// dssl is the quantity still open: 10 ordered, 4 received and 1 returned give 5. There is no
// coalesce, so a null in one of the three makes dssl null. A null wf_flag falls into the else
// branch and reads as not received.
const QString kOrderRowColumns = QStringLiteral(
    "a.*,g.g_name,g.gg_name,g.dw_name,g.color_name,s.ghs_name,d.de_name,c.ck_name,u.u_name,case when a.wf_flag='1' "
    "then '已收货' else '未收货' end as wfsh,a.wf_sl-a.wf_shsl-a.wf_thsl as dssl");

// The columns a material line x shares with an adjustment line, with its material m and
// warehouse c.
QString materialColumns(const QString& x) {
  // For x = "p" this yields "p.id as id,p.gl_djh as gl_djh,..." followed by the material and
  // warehouse names. Each name carries its trailing comma, which the fixed tail continues. Both
  // halves of the union queries use this list, so their columns line up by position, and "order by
  // djsx,id" finds the plain name id.
  QString s;
  // A name added here must exist in both jxc_wfjgdpl and jxc_wftzdpl, because the function is
  // called for p and for j.
  for (const char* c : {"id", "gl_djh", "g_sn", "pl_gsn", "pl_sl", "pl_dj", "pl_cb", "pl_zsl", "pl_zcb", "pl_note", "ck_sn"})
    s += x + QLatin1Char('.') + QLatin1String(c) + QStringLiteral(" as ") + QLatin1String(c) + QLatin1Char(',');
  return s + QStringLiteral("m.g_name,m.gg_name,m.dw_name,m.color_name,c.ck_name");
}

// An order's material line p with its product row a, material m, line warehouse c, the
// product g, processor s, department d and handler u of the row.
const QString kOrderLineFrom = QStringLiteral(
    " from jxc_wfjgdpl p join jxc_wfjgd a on p.gl_djh=a.gl_djh and p.g_sn=a.g_sn left join jxc_goods m on "
    "p.pl_gsn=m.g_sn left join jxc_ckxx c on p.ck_sn=c.ck_sn left join jxc_goods g on p.g_sn=g.g_sn left join "
    "jxc_ghsxx s on a.ghs_sn=s.ghs_sn left join jxc_dept d on a.de_sn=d.de_sn left join jxc_user u on a.u_sn=u.u_sn "
    "where 1=1");
// An adjustment line j with its adjustment t, material m, warehouse c, product g, the
// adjustment's processor s and handler u.
const QString kAdjustmentLineFrom = QStringLiteral(
    " from jxc_wftzdpl j join jxc_wftzd t on j.gl_djh=t.gl_djh left join jxc_goods m on j.pl_gsn=m.g_sn left join "
    "jxc_ckxx c on j.ck_sn=c.ck_sn left join jxc_goods g on j.g_sn=g.g_sn left join jxc_ghsxx s on t.ghs_sn=s.ghs_sn "
    "left join jxc_user u on t.u_sn=u.u_sn");
// The order row a an adjustment line names, and its department d.
const QString kAdjustedOrderJoin = QStringLiteral(
    " join jxc_wfjgd a on j.gl_djh2=a.gl_djh and j.g_sn=a.g_sn left join jxc_dept d on a.de_sn=d.de_sn");

// The leading comma lets this follow a finished column list. djsx exists for sorting: 1 here and 2
// for adjustments put the original lines first in a union.
const QString kOriginal = QStringLiteral(",'原始配料' as djlx,1 as djsx");
const QString kAdjusted = QStringLiteral(",'调整配料' as djlx,2 as djsx");

// Returns the bare column name, since callers use it both as an output name and behind the prefix
// "a.".
QString groupColumn(OutsourcingGroup by) {
  return by == OutsourcingGroup::Department ? QStringLiteral("de_sn") : QStringLiteral("ghs_sn");
}
// Joins the name table after grouping, on b.grp, and as a left join, so a group whose code has no
// name row still shows its sums. The alias chosen here, d or s, is the one groupName reads, so the
// two functions must change together.
QString groupNameJoin(OutsourcingGroup by) {
  return by == OutsourcingGroup::Department
             ? QStringLiteral(" left join jxc_dept d on b.grp=d.de_sn")
             : QStringLiteral(" left join jxc_ghsxx s on b.grp=s.ghs_sn");
}
QString groupName(OutsourcingGroup by) {
  return by == OutsourcingGroup::Department ? QStringLiteral("d.de_name") : QStringLiteral("s.ghs_name");
}
// The group of an adjustment line: the department of the order it names, or its own processor.
QString adjustmentGroup(OutsourcingGroup by) {
  // The a.de_sn form works only where kAdjustedOrderJoin is part of the from clause, because
  // kAdjustmentLineFrom alone has no order row.
  return by == OutsourcingGroup::Department ? QStringLiteral("a.de_sn") : QStringLiteral("t.ghs_sn");
}

// The rows of one group of a statistics page.
void inGroup(const QString& column, const QString& group, Statement& st) {
  // The column is spliced in as text and only the group is bound, so call this exactly where its
  // question mark belongs among the params.
  st.sql += QStringLiteral(" and ") + column + QStringLiteral("=?");
  st.params << group;
}

// "select b.grp as <group>,<its name>,<columns> from (<inner>" with %grp in `inner` the order row's
// group named grp, over checked orders of the range and the processor.
Statement statisticsHead(const OutsourcingQuery& q, OutsourcingGroup by, const QString& columns, const QString& inner) {
  // For Department, %grp becomes "a.de_sn as grp" and the outer select gives b.grp back under the
  // name de_sn. The replacement works on a copy because QString::replace changes the string in
  // place. The parenthesis opened after "from" is left open: the caller adds the group by and
  // closes it with ") b".
  const QString grp = groupColumn(by);
  Statement st{QStringLiteral("select b.grp as ") + grp + QLatin1Char(',') + groupName(by) + QLatin1Char(',') + columns +
                   QStringLiteral(" from (") +
                   QString(inner).replace(QStringLiteral("%grp"), QStringLiteral("a.") + grp + QStringLiteral(" as grp")),
               {}};
  // These conditions land inside the still open subquery, so they limit the rows before anything
  // is summed. The inner text must therefore end in a where clause.
  checkedOrders(q, st);
  byProcessor(QStringLiteral("a.ghs_sn"), q, st);
  return st;
}

int openPriceDecimals() {
  // With own total decimals in force the number comes from the setting cs_jews, otherwise from the
  // money decimals. toInt gives 0 when the setting's text is not a number.
  return books::ownTotalDecimals() ? books::setting(QStringLiteral("cs_jews")).toInt() : books::moneyDecimals();
}

// The open rows only, unless every row is asked for.
void openOnly(const OutsourcingQuery& q, Statement& st) {
  // Compares ordered with received alone; returns play no part. A row with 10 ordered, 6 received
  // and 4 returned has dssl 0 and still counts as not received in full.
  if (!q.allOpen) st.sql += QStringLiteral(" and a.wf_sl<>a.wf_shsl");
}

}  // namespace

Statement outsourcedRows(const OutsourcingQuery& q) {
  Statement st{QStringLiteral("select ") + kOrderRowColumns + kOrderRowFrom, {}};
  checkedOrders(q, st);
  goodsKey(QStringLiteral("g"), q.key, st, {QStringLiteral("a.wf_bz")});
  byProcessor(QStringLiteral("a.ghs_sn"), q, st);
  byNumber(QStringLiteral("a.gl_djh"), q, st);
  byDepartment(q, st);
  // Rows of one order share their number, so the id settles their order within it.
  st.sql += QStringLiteral(" order by a.gl_djh desc,a.id");
  return st;
}

Statement rowMaterials(const QString& order, const QString& product) {
  // Order and product are bound twice, once for each half of the union. Only the adjustments are
  // tested for being checked; the order's own lines are returned whatever the order's status. Ids
  // come from two tables, so they are comparable only within one djsx value, which is why djsx
  // sorts first. Left joins keep lines whose material or warehouse has no record.
  return {QStringLiteral("select ") + materialColumns(QStringLiteral("p")) + kOriginal +
              QStringLiteral(" from jxc_wfjgdpl p left join jxc_goods m on p.pl_gsn=m.g_sn left join jxc_ckxx c on "
                             "p.ck_sn=c.ck_sn where p.gl_djh=? and p.g_sn=? union all select ") +
              materialColumns(QStringLiteral("j")) + kAdjusted + kAdjustmentLineFrom +
              QStringLiteral(" where t.wt_status=1 and j.gl_djh2=? and j.g_sn=? order by djsx,id"),
          {order, product, order, product}};
}

// Gathers order lines and adjustment lines in one inner union and sums them per material. It is
// "union all" because a plain union would merge lines with equal material, quantity and cost and
// make the sums too small. Order lines of 5 and 3 with an adjustment line of -1 give a zsl of 7.
Statement issuedMaterials(const OutsourcingQuery& q) {
  Statement st{QStringLiteral("select m.g_sn,m.g_name,m.gg_name,m.dw_name,m.color_name,m.g_kc,b.zsl,b.zcb from (select "
                              "pl_gsn,sum(pl_zsl) as zsl,sum(pl_zcb) as zcb from (select p.pl_gsn,p.pl_zsl,p.pl_zcb from "
                              "jxc_wfjgdpl p join jxc_wfjgd a on p.gl_djh=a.gl_djh and p.g_sn=a.g_sn where 1=1"),
               {}};
  checkedOrders(q, st);
  byProcessor(QStringLiteral("a.ghs_sn"), q, st);
  byNumber(QStringLiteral("a.gl_djh"), q, st);
  // The second half starts its own where clause and filters by the adjustment's processor. The
  // order number filter applies to the first half only.
  st.sql += QStringLiteral(" union all select j.pl_gsn,j.pl_zsl,j.pl_zcb from jxc_wftzdpl j join jxc_wftzd t on "
                           "j.gl_djh=t.gl_djh where 1=1");
  checkedAdjustments(q, st);
  byProcessor(QStringLiteral("t.ghs_sn"), q, st);
  // x closes the union and b the totals. The new "where 1=1" lets the goods text be tested outside
  // the grouping, where the material's names are joined as m.
  st.sql += QStringLiteral(") x group by pl_gsn) b left join jxc_goods m on b.pl_gsn=m.g_sn where 1=1");
  goodsKey(QStringLiteral("m"), q.key, st);
  st.sql += QStringLiteral(" order by b.pl_gsn");
  return st;
}

Statement issuedMaterialLines(const OutsourcingQuery& q, const QString& material) {
  // The material is the first bound value because its question mark stands before those of the
  // filters that follow.
  Statement st{QStringLiteral("select ") + materialColumns(QStringLiteral("p")) +
                   QStringLiteral(",a.wf_fdrq as rq,a.wf_checker as checker,a.wf_chkrq as chkrq,u.u_name,g.g_name as "
                                  "gname") +
                   kOriginal + kOrderLineFrom + QStringLiteral(" and p.pl_gsn=?"),
               {material}};
  checkedOrders(q, st);
  byProcessor(QStringLiteral("a.ghs_sn"), q, st);
  byNumber(QStringLiteral("a.gl_djh"), q, st);
  // A union takes its column names from the first select, so t.wt_rq, t.wt_checker and t.wt_chkrq
  // appear as rq, checker and chkrq. Their positions must match the first half.
  st.sql += QStringLiteral(" union all select ") + materialColumns(QStringLiteral("j")) +
            QStringLiteral(",t.wt_rq,t.wt_checker,t.wt_chkrq,u.u_name,g.g_name") + kAdjusted + kAdjustmentLineFrom +
            QStringLiteral(" where j.pl_gsn=?");
  // The material is bound a second time for the second half, before checkedAdjustments adds its
  // dates.
  st.params << material;
  checkedAdjustments(q, st);
  byProcessor(QStringLiteral("t.ghs_sn"), q, st);
  st.sql += QStringLiteral(" order by djsx,id");
  return st;
}

Statement outsourcedMaterialLines(const OutsourcingQuery& q) {
  Statement st{QStringLiteral("select ") + materialColumns(QStringLiteral("p")) +
                   QStringLiteral(",g.g_name as gname,a.wf_sl,a.wf_shsl,a.wf_thsl,a.wf_fdrq,a.wf_checker,a.wf_chkrq,"
                                  "a.ghs_sn,a.de_sn,s.ghs_name,d.de_name,u.u_name") +
                   kOrderLineFrom,
               {}};
  checkedOrders(q, st);
  // The goods text is tested on the material m here, not on the product g, although both are
  // joined.
  goodsKey(QStringLiteral("m"), q.key, st);
  byProcessor(QStringLiteral("a.ghs_sn"), q, st);
  byNumber(QStringLiteral("a.gl_djh"), q, st);
  byDepartment(q, st);
  st.sql += QStringLiteral(" order by p.id desc");
  return st;
}

Statement receivedLines(const OutsourcingQuery& q) {
  // Shared by both halves of the union. It ends in a comma because each half supplies de_name
  // itself as the last column, from the department or as a fixed text.
  const QString columns = QStringLiteral(
      "select r.*,s.ghs_name,c.ck_name,u.u_name,g.g_name,g.gg_name,g.dw_name,g.color_name,");
  const QString tail = QStringLiteral(
      " left join jxc_ckxx c on r.ck_sn=c.ck_sn left join jxc_user u on r.u_sn=u.u_sn left join jxc_goods g on "
      "r.g_sn=g.g_sn");
  // The inner join matches number, product and id2, so a receipt line that names no order row
  // drops out here and can only come in through the second half.
  Statement st{columns + QStringLiteral("d.de_name from jxc_wfshd r join jxc_wfjgd a on r.gl_djh2=a.gl_djh and "
                                        "r.g_sn=a.g_sn and r.id2=a.id2 left join jxc_ghsxx s on a.ghs_sn=s.ghs_sn left "
                                        "join jxc_dept d on a.de_sn=d.de_sn") +
                   tail + QStringLiteral(" where r.ws_status=1 and r.ws_shrq>=? and r.ws_shrq<=?"),
               {q.range.fromText(), q.range.toText()}};
  documents::restrictWarehouses(QStringLiteral("c"), st.sql, st.params);
  goodsKey(QStringLiteral("g"), q.key, st, {QStringLiteral("a.wf_bz")});
  byProcessor(QStringLiteral("a.ghs_sn"), q, st);
  byNumber(QStringLiteral("r.gl_djh2"), q, st);
  byDepartment(q, st);
  // True only for a real department code; empty and "-1" both mean every department, as in
  // byDepartment.
  const bool byDept = !q.department.isEmpty() && q.department != QLatin1String("-1");
  // Receipts that name no order have no order number or department to match, so this half is left
  // out as soon as one of those filters is set. The number is trimmed first, so blanks alone do
  // not count as a filter.
  if (q.number.trimmed().isEmpty() && !byDept) {
    st.sql += QStringLiteral(" union all ") + columns +
              QStringLiteral("'集中收货' as de_name from jxc_wfshd r left join jxc_ghsxx s on r.ghs_sn=s.ghs_sn") + tail +
              QStringLiteral(" where r.ws_status=1 and coalesce(r.gl_djh2,'')='' and r.ws_shrq>=? and r.ws_shrq<=?");
    // The second half repeats its own dates, warehouse limit, goods text and processor, since
    // conditions of the first select do not reach across the union. The processor is the receipt's
    // own here.
    st.params << q.range.fromText() << q.range.toText();
    documents::restrictWarehouses(QStringLiteral("c"), st.sql, st.params);
    goodsKey(QStringLiteral("g"), q.key, st, {QStringLiteral("r.ws_bz")});
    byProcessor(QStringLiteral("r.ghs_sn"), q, st);
  }
  // The sort applies to the whole union, so it uses plain output names; the alias r is not visible
  // at this level.
  st.sql += QStringLiteral(" order by gl_djh desc,id");
  return st;
}

Statement openSummary(const OutsourcingQuery& q) {
  const int decimals = openPriceDecimals();
  // Gives the average price of the open quantity, or the highest price when that quantity is
  // within the tolerance of zero, which also avoids dividing by zero. Open rows of 4 at 2.5 and 6
  // at 3 give dfje 28 and dssl 10, so 2.8 before rounding. abs keeps the result from being
  // negative.
  const auto unit = [decimals](const QString& sum, const QString& highest) -> QString {
    return QStringLiteral("case when abs(b.dssl)>") + platform::kQuantityToleranceSql + QStringLiteral(" then abs(") +
           books::sqlRound(QStringLiteral("cast(b.") + sum + QStringLiteral("/b.dssl as numeric)"), decimals) +
           QStringLiteral(") else b.") + highest + QStringLiteral(" end");
  };
  // The unit price and cost divide sums, so they are worked out outside the subquery, where dssl,
  // dfje and dfcb already have names.
  Statement st{QStringLiteral("select b.*,") + unit(QStringLiteral("dfje"), QStringLiteral("maxdj")) +
                   QStringLiteral(" as wfdj,") + unit(QStringLiteral("dfcb"), QStringLiteral("maxcb")) +
                   QStringLiteral(" as wfcb,g.g_name,g.gg_name,g.dw_name,g.color_name,s.ghs_name,d.de_name from (select "
                                  "a.ghs_sn,a.de_sn,a.g_sn,sum(a.wf_sl-a.wf_shsl-a.wf_thsl) as dssl,sum(a.wf_shsl) as "
                                  "shsl,sum(a.wf_sl) as wfsl,sum(a.wf_thsl) as thsl,sum((a.wf_sl-a.wf_shsl-a.wf_thsl)*"
                                  "a.wf_dj) as dfje,sum((a.wf_sl-a.wf_shsl-a.wf_thsl)*a.wf_cb) as dfcb,max(a.wf_dj) as "
                                  "maxdj,max(a.wf_cb) as maxcb from jxc_wfjgd a where 1=1"),
               {}};
  checkedOrders(q, st);
  openOnly(q, st);
  byProcessor(QStringLiteral("a.ghs_sn"), q, st);
  byNumber(QStringLiteral("a.gl_djh"), q, st);
  byDepartment(q, st);
  // The row filters above must be in place before this group by. The goods text follows outside,
  // because the product's names are joined only here.
  st.sql += QStringLiteral(" group by a.ghs_sn,a.de_sn,a.g_sn) b left join jxc_goods g on b.g_sn=g.g_sn left join "
                           "jxc_ghsxx s on b.ghs_sn=s.ghs_sn left join jxc_dept d on b.de_sn=d.de_sn where 1=1");
  goodsKey(QStringLiteral("g"), q.key, st);
  st.sql += QStringLiteral(" order by b.g_sn desc,b.ghs_sn,b.de_sn");
  return st;
}

Statement openSummaryRows(const OutsourcingQuery& q, const QString& processor, const QString& department,
                          const QString& product) {
  // Null processor or department is turned into empty text, so a summary row without one is opened
  // by passing an empty string. The condition on wf_sl and wf_shsl is fixed here, so allOpen has
  // no effect.
  Statement st{QStringLiteral("select ") + kOrderRowColumns + kOrderRowFrom +
                   QStringLiteral(" and a.wf_sl<>a.wf_shsl and coalesce(a.ghs_sn,'')=? and coalesce(a.de_sn,'')=? and "
                                  "a.g_sn=?"),
               {processor, department, product}};
  checkedOrders(q, st);
  goodsKey(QStringLiteral("g"), q.key, st);
  st.sql += QStringLiteral(" order by a.id desc");
  return st;
}

Statement openRows(const OutsourcingQuery& q) {
  Statement st{QStringLiteral("select ") + kOrderRowColumns + kOrderRowFrom, {}};
  checkedOrders(q, st);
  openOnly(q, st);
  byProcessor(QStringLiteral("a.ghs_sn"), q, st);
  byNumber(QStringLiteral("a.gl_djh"), q, st);
  byDepartment(q, st);
  // The key also looks in the order number, next to the separate number filter; when both are
  // given, a row must satisfy both.
  goodsKey(QStringLiteral("g"), q.key, st, {QStringLiteral("a.gl_djh"), QStringLiteral("a.wf_bz")});
  st.sql += QStringLiteral(" order by a.id desc");
  return st;
}

Statement productStatistics(const OutsourcingQuery& q, OutsourcingGroup by) {
  Statement st = statisticsHead(
      q, by, QStringLiteral("b.g_sn,b.zsl,b.yfje,b.sfje,b.shsl,g.g_name,g.gg_name,g.dw_name,g.color_name"),
      QStringLiteral("select %grp,a.g_sn,sum(a.wf_sl) as zsl,sum(a.wf_yfje) as yfje,sum(a.wf_sfje) as sfje,"
                     "sum(a.wf_shsl) as shsl from jxc_wfjgd a where 1=1"));
  // Closes the subquery opened by statisticsHead. The grouping column must be the one %grp was
  // replaced with, for example "group by a.ghs_sn,a.g_sn" for the processor page.
  st.sql += QStringLiteral(" group by a.") + groupColumn(by) +
            QStringLiteral(",a.g_sn) b left join jxc_goods g on b.g_sn=g.g_sn") + groupNameJoin(by) +
            QStringLiteral(" order by b.grp desc,b.g_sn");
  return st;
}

Statement productStatisticRows(const OutsourcingQuery& q, OutsourcingGroup by, const QString& group,
                               const QString& product) {
  Statement st{QStringLiteral("select ") + kOrderRowColumns + kOrderRowFrom + QStringLiteral(" and a.g_sn=?"),
               {product}};
  // The column matches the one productStatistics grouped by, and the dates and processor below are
  // the same filters, so these rows are the ones behind the summed row.
  inGroup(QStringLiteral("a.") + groupColumn(by), group, st);
  checkedOrders(q, st);
  byProcessor(QStringLiteral("a.ghs_sn"), q, st);
  st.sql += QStringLiteral(" order by a.id desc");
  return st;
}

Statement materialStatistics(const OutsourcingQuery& q, OutsourcingGroup by) {
  // pl_gsn is given out as g_sn. In the inner text only the innermost select carries %grp; the
  // level above already reads the finished name grp.
  Statement st = statisticsHead(
      q, by, QStringLiteral("b.pl_gsn as g_sn,b.zsl,b.zcb,m.g_name,m.gg_name,m.dw_name,m.color_name"),
      QStringLiteral("select grp,pl_gsn,sum(pl_zsl) as zsl,sum(pl_zcb) as zcb from (select %grp,p.pl_gsn,p.pl_zsl,"
                     "p.pl_zcb from jxc_wfjgdpl p join jxc_wfjgd a on p.gl_djh=a.gl_djh and p.g_sn=a.g_sn where 1=1"));
  // The adjustment half joins the order it names, needs that order to be checked and takes the
  // department from it. The order's date is not tested; the adjustment's date is.
  st.sql += QStringLiteral(" union all select ") + adjustmentGroup(by) +
            QStringLiteral(" as grp,j.pl_gsn,j.pl_zsl,j.pl_zcb from jxc_wftzdpl j join jxc_wftzd t on j.gl_djh=t.gl_djh") +
            kAdjustedOrderJoin + QStringLiteral(" where a.wf_status=1");
  checkedAdjustments(q, st);
  byProcessor(QStringLiteral("t.ghs_sn"), q, st);
  st.sql += QStringLiteral(") x group by grp,pl_gsn) b left join jxc_goods m on b.pl_gsn=m.g_sn") + groupNameJoin(by) +
            QStringLiteral(" order by b.grp,b.pl_gsn");
  return st;
}

Statement materialStatisticLines(const OutsourcingQuery& q, OutsourcingGroup by, const QString& group,
                                 const QString& material) {
  // Used in both halves and ending in a comma, so each half adds its own date next. s is the
  // order's processor in the first half and the adjustment's in the second, as each from clause
  // joins it.
  const QString extra = QStringLiteral(",g.g_name as gname,s.ghs_name,d.de_name,u.u_name,");
  Statement st{QStringLiteral("select ") + materialColumns(QStringLiteral("p")) + extra +
                   QStringLiteral("a.wf_fdrq as rq") + kOriginal + kOrderLineFrom + QStringLiteral(" and p.pl_gsn=?"),
               {material}};
  inGroup(QStringLiteral("a.") + groupColumn(by), group, st);
  checkedOrders(q, st);
  byProcessor(QStringLiteral("a.ghs_sn"), q, st);
  // kAdjustedOrderJoin is needed for more than the status test: it also brings in d, which the
  // column d.de_name reads.
  st.sql += QStringLiteral(" union all select ") + materialColumns(QStringLiteral("j")) + extra +
            QStringLiteral("t.wt_rq") + kAdjusted + kAdjustmentLineFrom + kAdjustedOrderJoin +
            QStringLiteral(" where a.wf_status=1 and j.pl_gsn=?");
  st.params << material;
  // Material, group, dates, processor: the second half binds its values in the same order as the
  // first.
  inGroup(adjustmentGroup(by), group, st);
  checkedAdjustments(q, st);
  byProcessor(QStringLiteral("t.ghs_sn"), q, st);
  st.sql += QStringLiteral(" order by djsx,id");
  return st;
}

}  // namespace processing
