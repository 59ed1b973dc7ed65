/*
 * Turns lines of checked issues into department returns. Picked issue lines are staged per
 * operator in jxc_tempspxf2 and then copied into jxc_bmlysp as lines with ly_flag −1, while a
 * whole return skips the staging and writes its lines straight under the draft's number. Both ways
 * store the source line's id in id2 and its issue number in gl_djh2, which is how a return line
 * finds its issue line again. What an issue line has left is computed from its own ly_sl, ly_hhsl
 * and ly_qxsl, and staging or entering a return does not change these. The list functions build
 * SQL with positional parameters, so each condition and its parameter must be appended in the same
 * order.
 */
#include "production/deptreturns.h"

#include "core/bookslinks.h"
#include "core/bookssql.h"
#include "core/loginstate.h"
#include "core/lookups.h"
#include "core/numbering.h"
#include "core/rounding.h"
#include "documents/listfilters.h"
#include "documents/stagingarea.h"
#include "platform/clock.h"
#include "platform/numbers.h"

namespace production {

using books::exec;
using books::Rows;
using books::select;

namespace {


// An issue line that can be returned: a line of a checked issue with its header.
const QString kIssueLineJoin = QStringLiteral(
    " from jxc_goods a,jxc_bmlysp b,jxc_bmlyd c where a.g_sn=b.g_sn and b.gl_djh=c.gl_djh and c.ly_status=1 and "
    "c.ly_flag=1 and b.ly_flag=1");

// Staged rows become return lines: the issue line in id2, its issue in gl_djh2.
const QString kStagedReturnInsert = QStringLiteral(
    "insert into jxc_bmlysp (gl_djh,g_sn,ly_sl,ly_dj,ly_zje,a_name,ly_flag,t_ph,ly_hhsl,ly_qxsl,gl_djh2,id2,g_zhxs,ly_zsl,"
    "dw_name,g_sptm,idck,g_tmbz) select ?,g_sn,ts_sl,ts_dj,ts_zje,a_name,-1,coalesce(t_ph,''),0,0,t_zp,"
    "cast(ghs_sn as integer),ts_zhdj,ts_zsl,dw_name,g_sptm,coalesce(idck,0),'' from jxc_tempspxf2 where a_name=? order "
    "by id");

// A factor of 0 counts as 1, so a line without a conversion keeps its cost: 5 × 0 would value it
// at 0, 5 × 1 leaves 5. The SQL that computes base quantities from an issue line uses the same
// fallback, and the two must stay alike or price and quantity would refer to different units.
double factorOf(double f) { return f == 0 ? 1.0 : f; }

// The cut to 60 characters comes last, so the limit applies to the cleaned text and not to blanks
// or characters that cleaning changes.
QString cleanRemark(const QString& typed) { return sanitizeName(typed.trimmed()).left(60); }

// The department lists' range: the period to the end of its last day.
void returnRange(const QString& column, const ReturnQuery& q, QString& sql, QVariantList& params) {
  // The column name goes into the SQL as it stands, so callers pass literals; the dates are bound.
  sql += QStringLiteral(" and ") + column + QStringLiteral(">=? and ") + column + QStringLiteral("<=?");
  // The time is appended because a bare end date compares lower than a moment later on that day,
  // which would drop the documents of the last day.
  params << q.from.toString(platform::kDateFormat) << QString(q.to.toString(platform::kDateFormat) + QStringLiteral(" 23:59:59"));
}

// Emptiness is tested after cleaning. A name that is blank or cleans to nothing adds neither
// condition nor parameter, so it does not narrow the list.
void departmentNamed(const QString& column, const ReturnQuery& q, QString& sql, QVariantList& params) {
  const QString d = sanitizeInput(q.departmentName.trimmed());
  if (d.isEmpty()) return;
  sql += QStringLiteral(" and ") + column + documents::kLike;
  params << likeContaining(d);
}

// The shared department queries take an IssueQuery, so a filter added to ReturnQuery reaches the
// summary, goods and detail views only when it is copied here as well.
IssueQuery issueQueryOf(const ReturnQuery& q) {
  return {.from = q.from, .to = q.to, .departmentName = q.departmentName, .key = q.key};
}

}  // namespace

// Passing this kind is what makes the shared save, pending-document and printing code work on
// returns instead of issues.
const docs::DocumentKind& returnKind() { return docs::kind("LT"); }

// The question is added only when nothing refuses the save, so the user is not asked to confirm a
// document that cannot be saved.
docs::Prepared prepareReturnSave(const documents::DraftLines& draft, const IssueEntry& e) {
  docs::Prepared p;
  p.refusal = deptSaveRefusal(draft, e);
  if (p.refused()) return p;
  p.questions << deptSaveQuestion(draft.kind());
  return p;
}

documents::SaveResult runReturnSave(documents::DraftLines& draft, const IssueEntry& e, const QStringList& accepted) {
  return runDeptSave(returnKind(), draft, e, accepted);
}

// ---------------------------------------------------------------------------
// Candidates and staging

Statement returnCandidates(const QString& warehouse, const QString& department, const QString& classCode) {
  // The comparison is strict: a line of 10 with 6 returned and 4 written off tests 10 > 10 and
  // drops out. The joins are inner ones, so a line whose goods or handler record is missing is not
  // offered either.
  Statement st{QStringLiteral("select b.id,b.gl_djh,b.g_sn,a.g_name,a.g_jm,a.gg_name,a.color_name,a.g_sptm,d.u_name,"
                              "b.ly_sl,b.ly_hhsl,b.ly_qxsl,b.dw_name,b.g_zhxs,b.ly_dj,b.idck from jxc_goods a,jxc_bmlysp b,"
                              "jxc_bmlyd c,jxc_user d where a.g_jy=0 and a.g_sn<>'00000000' and a.g_sn=b.g_sn and "
                              "b.gl_djh=c.gl_djh and c.u_sn=d.u_sn and c.ly_status=1 and c.ly_flag=1 and "
                              "b.ly_sl>coalesce(b.ly_hhsl,0)+coalesce(b.ly_qxsl,0) and c.ck_sn=? and c.de_sn=?"),
               {warehouse, department}};
  // The class condition follows the warehouse and department placeholders, so its parameter has to
  // come after theirs; the ordering can only be added once the conditions are complete.
  documents::classPrefix(QStringLiteral("a"), classCode, st.sql, st.params);
  st.sql += QStringLiteral(" order by b.gl_djh,b.g_sn,b.id");
  return st;
}

// An empty answer means that the line does not belong to a checked issue or that its goods record
// is missing, while 0 means a valid line with nothing left. The written-off ly_qxsl does not enter
// this figure; the queries that offer lines for return test it.
std::optional<double> returnableQuantity(qlonglong issueLine) {
  const Rows r = select(QStringLiteral("select b.ly_sl-coalesce(b.ly_hhsl,0)") + kIssueLineJoin +
                            QStringLiteral(" and b.id=?"),
                        {issueLine});
  if (r.empty()) return std::nullopt;
  return r.num(0, 0);
}

std::optional<QString> returnQuantityRefusal(qlonglong issueLine, double qty) {
  if (qty <= 0) return QStringLiteral("数量不能为0或负数，重新输入！");
  const std::optional<double> left = returnableQuantity(issueLine);
  // The tolerance absorbs binary rounding: 1 − 0.9 as a double lies slightly under 0.1, so typing
  // 0.1 would otherwise be refused. A line that cannot be found gets the same message as a
  // quantity that is too large.
  if (!left || qty > *left + platform::kQuantityTolerance) return QStringLiteral("退回数量不能大于剩余数量！");
  return std::nullopt;
}

ReturnCost proposeReturnCost(qlonglong issueLine, const QString& warehouse, const QString& date) {
  ReturnCost c;
  const Rows line = select(QStringLiteral("select b.g_sn,b.g_zhxs,b.ly_dj,coalesce(b.idck,0),b.gl_djh") + kIssueLineJoin +
                               QStringLiteral(" and b.id=?"),
                           {issueLine});
  // An unknown line answers the defaults: price 0, key 0 and no issue.
  if (line.empty()) return c;
  const double factor = factorOf(line.num(0, 1));
  if (books::fifoCosting()) {
    // The issue line's consumption names it: the return gives those pieces back at its cost.
    if (books::exists(QStringLiteral("select id from jxc_cklist where gl_djh=? and g_sn=? and ckid=? limit 1"),
                      {line.str(0, 4), line.str(0, 0), line.integer(0, 3)})) {
      // ly_dj is already a cost per line unit, so it is not multiplied by the factor as the cost
      // price below is.
      c.price = round8(line.num(0, 2));
      c.key = line.integer(0, 3);
      c.issue = line.str(0, 4);
      return c;
    }
  }
  // Reached under moving average, and under FIFO when no consumption record matches. The cost
  // price is per base unit, so 2.5 with a factor of 12 gives 30 per line unit. Only the first ten
  // characters of the date are used, which drops a time of day.
  c.price = round8(costPriceAtDate(line.str(0, 0), warehouse, date.left(10)) * factor);
  c.key = books::fifoCosting() ? line.integer(0, 3) : 0;
  return c;
}

namespace {

// Copies goods, unit, barcode and factor from the issue line itself, so nothing is staged when
// that line no longer exists. The line's id is kept as text in ghs_sn and its issue number in
// t_zp; kStagedReturnInsert later turns them into id2 and gl_djh2.
void insertStaged(qlonglong issueLine, double qty, double price, const QString& remark, const ReturnCost& cost,
                  const QString& operatorName) {
  // The quantity is bound twice, once for ts_sl and once for the base quantity ts_zsl: 3 units
  // with a factor of 12 store 3 and 36. The parameter list must follow the placeholders across all
  // the joined pieces.
  exec(QStringLiteral("insert into jxc_tempspxf2 (g_sn,ts_dj,ts_sl,ts_zje,ts_dzl,a_name,t_ph,ghs_sn,t_zp,ts_zhdj,ts_zsl,"
                      "dw_name,g_sptm,gl_djh2,idck) select g_sn,?,?,?,0,?,?,?,gl_djh,case when coalesce(g_zhxs,0)=0 "
                      "then 1 else g_zhxs end,") +
           books::sqlRound(QStringLiteral("?*(case when coalesce(g_zhxs,0)=0 then 1 else g_zhxs end)"), 8) +
           QStringLiteral(",dw_name,g_sptm,?,? from jxc_bmlysp where id=?"),
       {round8(price), round8(qty), deptLineTotal(qty, price), operatorName, remark, QString::number(issueLine),
        round8(qty), cost.issue, cost.key, issueLine});
}

}  // namespace

StageResult stageReturnLines(const QList<qlonglong>& issueLines, const QString& warehouse, const QString& date,
                             const QString& operatorName) {
  StageResult r;
  // Tested before anything is written, so a refusal stages no row; exactly the maximum is still
  // accepted.
  if (issueLines.size() > documents::kMostPicked) {
    r.refusal = QStringLiteral("批量添加不能超过300行！");
    return r;
  }
  books::StatementScope scope;
  Transaction tx(books::conn());
  for (qlonglong line : issueLines) {
    // The remainder is read again here because a return may have been checked since the list was
    // shown. Lines with nothing left are skipped without a message, so the count can be lower than
    // the number picked. Staging does not lower the remainder, so callers should pass each id
    // once.
    const std::optional<double> left = returnableQuantity(line);
    if (!left || *left <= 0) continue;
    const ReturnCost cost = proposeReturnCost(line, warehouse, date);
    insertStaged(line, *left, cost.price, QString(), cost, operatorName);
    ++r.staged;
  }
  tx.commit();
  return r;
}

void stageReturnLine(qlonglong issueLine, double qty, double price, const QString& remark, const QString& operatorName) {
  books::StatementScope scope;
  ReturnCost cost;
  // Quantity and price come from the editor and are not tested here; returnQuantityRefusal is the
  // test to run first. Only the consumption key is taken from the issue line, and the cost's issue
  // stays empty.
  cost.key = books::scalar(QStringLiteral("select coalesce(idck,0) from jxc_bmlysp where id=?"), {issueLine}).toLongLong();
  insertStaged(issueLine, qty, price, cleanRemark(remark), cost, operatorName);
}

Statement stagedReturnRows(const QString& operatorName) {
  // The newest row comes first for the screen, whereas the copy into the document reads by
  // ascending id, so the document keeps the order of staging.
  return {QStringLiteral("select a.id,a.g_sn,b.g_name,a.dw_name,b.gg_name,b.color_name,a.ts_dj,a.ts_sl,a.ts_zje,a.t_ph,"
                         "a.ghs_sn,a.t_zp from jxc_tempspxf2 a left join jxc_goods b on a.g_sn=b.g_sn where a.a_name=? "
                         "order by a.id desc"),
          {operatorName}};
}

std::optional<IssueLineFields> stagedReturnFields(qlonglong rowId) {
  const Rows r = select(QStringLiteral("select ts_sl,ts_dj,t_ph from jxc_tempspxf2 where id=?"), {rowId});
  if (r.empty()) return std::nullopt;
  return IssueLineFields{.qty = r.num(0, 0), .price = r.num(0, 1), .remark = r.str(0, 2)};
}

qlonglong issueLineOfStaged(qlonglong rowId) {
  // ghs_sn holds the id as text; a missing row or a text that is no number converts to 0.
  return books::scalar(QStringLiteral("select ghs_sn from jxc_tempspxf2 where id=?"), {rowId}).toLongLong();
}

qlonglong issueLineOfReturn(qlonglong lineId) {
  return books::scalar(QStringLiteral("select id2 from jxc_bmlysp where id=?"), {lineId}).toLongLong();
}

std::optional<IssueLineInfo> issueLineInfo(qlonglong issueLine) {
  // The line's own unit is preferred, and the goods' unit stands in when it is null or empty. The
  // left join still finds a line whose goods record is gone, with empty goods texts. The values
  // are read by position, so a change to the column order must be carried into the indexes below.
  const Rows r = select(QStringLiteral("select b.g_sn,a.g_name,b.gl_djh,b.ly_sl,coalesce(b.ly_hhsl,0),a.gg_name,"
                                       "coalesce(nullif(b.dw_name,''),a.dw_name),a.g_sccs,a.color_name,a.g_bz from "
                                       "jxc_bmlysp b left join jxc_goods a on a.g_sn=b.g_sn where b.id=?"),
                        {issueLine});
  if (r.empty()) return std::nullopt;
  return IssueLineInfo{.goods = r.str(0, 0), .name = r.str(0, 1), .issue = r.str(0, 2), .spec = r.str(0, 5),
                       .unit = r.str(0, 6), .maker = r.str(0, 7), .colour = r.str(0, 8), .goodsNote = r.str(0, 9),
                       .issued = r.num(0, 3), .returned = r.num(0, 4)};
}

void rewriteStagedReturnRow(qlonglong rowId, double qty, double price, const QString& remark) {
  books::StatementScope scope;
  // The base quantity is recomputed from the factor stored in the row, so 6 units at 12 become 72
  // together with the new total. The link to the issue line and the consumption key stay as
  // staged.
  exec(QStringLiteral("update jxc_tempspxf2 set ts_sl=?,ts_dj=?,ts_zje=?,t_ph=?,ts_zsl=") +
           books::sqlRound(QStringLiteral("?*coalesce(ts_zhdj,1)"), 8) + QStringLiteral(" where id=?"),
       {round8(qty), round8(price), deptLineTotal(qty, price), cleanRemark(remark), round8(qty), rowId});
}

documents::PendingChange rewriteReturnLine(qlonglong lineId, double qty, double price, const QString& remark,
                                           documents::LinePage page) {
  books::StatementScope scope;
  Transaction tx(books::conn());
  // The state is tested inside the transaction that writes, and only for the pending page; a line
  // of the return being entered skips the test.
  if (page == documents::LinePage::Pending) {
    if (auto refused = documents::pendingLineRefusal(returnKind(), lineId))
      return documents::PendingChange::refusedWith(refused);
  }
  // Reading the number shows whether the line still exists and also names the document whose total
  // must follow.
  const QString number = books::scalar(QStringLiteral("select gl_djh from jxc_bmlysp where id=?"), {lineId});
  if (number.isEmpty()) return documents::PendingChange::done(false);
  exec(QStringLiteral("update jxc_bmlysp set ly_sl=?,ly_dj=?,ly_zje=?,t_ph=?,ly_zsl=") +
           books::sqlRound(QStringLiteral("?*coalesce(g_zhxs,1)"), 8) + QStringLiteral(" where id=?"),
       {round8(qty), round8(price), deptLineTotal(qty, price), cleanRemark(remark), round8(qty), lineId});
  // Must run after the line's update, so that the total sees the new amount, and before the
  // commit, so that line and total change together.
  rewriteDeptTotal(returnKind(), number);
  tx.commit();
  return documents::PendingChange::done();
}

// kStagedReturnInsert has two placeholders, first the number of the receiving document and then
// the operator whose staged rows are copied.
int copyStagedIntoReturn(documents::DraftLines& draft) { return documents::copyStagedSelect(draft, kStagedReturnInsert); }

// Copied lines change the amount of a document that already has a header, so a callback rewrites
// its total. The callback captures the number by reference and is valid only during this call.
documents::PendingCopy copyStagedIntoPendingReturn(const QString& number, const QString& operatorName) {
  return documents::copyStagedSelectPending(returnKind(), number, operatorName, kStagedReturnInsert,
                                            [&] { rewriteDeptTotal(returnKind(), number); });
}

// ---------------------------------------------------------------------------
// Whole return and write-off

IssueEntry wholeReturn(documents::DraftLines& draft, const QString& issue, const QString& warehouse, bool replaceOwn) {
  IssueEntry e;
  // If several headers carry the number, the newest counts. The left joins keep the issue usable
  // when its warehouse, department or handler record is missing.
  const Rows h = select(QStringLiteral("select a.ck_sn,c.ck_name,a.de_sn,d.de_name,a.u_sn,u.u_name from jxc_bmlyd a left "
                                       "join jxc_ckxx c on a.ck_sn=c.ck_sn left join jxc_dept d on a.de_sn=d.de_sn left "
                                       "join jxc_user u on a.u_sn=u.u_sn where a.gl_djh=? and a.ly_status=1 and "
                                       "a.ly_flag=1 order by a.id desc limit 1"),
                        {issue});
  if (h.empty()) return e;
  const QList<qlonglong> lines = [&] {
    QList<qlonglong> ids;
    const Rows r = select(QStringLiteral("select id from jxc_bmlysp where gl_djh=? and ly_flag=1 and "
                                         "ly_sl>coalesce(ly_hhsl,0)+coalesce(ly_qxsl,0) order by id"),
                          {issue});
    for (int i = 0; i < r.size(); ++i) ids << r.integer(i, 0);
    return ids;
  }();
  // Leaving here, before the draft is touched, keeps the operator's existing lines when the issue
  // has nothing to return.
  if (lines.isEmpty()) return e;
  e = {.warehouse = h.str(0, 0), .warehouseText = h.str(0, 1), .department = h.str(0, 2),
       .departmentText = h.str(0, 3), .handler = h.str(0, 4), .handlerText = h.str(0, 5)};
  // The given warehouse only decides which cost price is used; the entry returned still names the
  // issue's own warehouse.
  const QString into = warehouse.isEmpty() ? e.warehouse : warehouse;
  const bool fifo = books::fifoCosting();
  draft.store([&](const QString& number) {
    // Only the operator's own lines make way; another operator's lines under the number stay.
    if (replaceOwn)
      exec(QStringLiteral("delete from jxc_bmlysp where gl_djh=? and a_name=?"), {number, draft.operatorName()});
    for (qlonglong line : lines) {
      const Rows l = select(QStringLiteral("select ly_sl-coalesce(ly_hhsl,0),ly_dj,g_zhxs,g_sn from jxc_bmlysp where id=?"),
                            {line});
      // A line that issued 10 and got 4 back returns 6.
      const double qty = l.num(0, 0);
      // Under FIFO the issue's cost stays; under moving average each added line takes the cost
      // price at the return's date.
      const double price =
          fifo ? l.num(0, 1) : round8(costPriceAtDate(l.str(0, 3), into, draft.date().left(10)) * factorOf(l.num(0, 2)));
      // The source line supplies goods, factor, remark and consumption key, and its id and number
      // become id2 and gl_djh2. The new line starts with nothing returned or written off. With 6
      // units and a factor of 12, ly_zsl becomes 72.
      exec(QStringLiteral("insert into jxc_bmlysp (gl_djh,ly_sl,ly_dj,ly_zje,g_sn,a_name,ly_flag,t_ph,ly_hhsl,ly_qxsl,"
                          "gl_djh2,id2,g_zhxs,ly_zsl,dw_name,g_sptm,idck,g_tmbz) select ?,?,?,?,g_sn,?,-1,t_ph,0,0,gl_djh,"
                          "id,g_zhxs,") +
               books::sqlRound(QStringLiteral("?*(case when coalesce(g_zhxs,0)=0 then 1 else g_zhxs end)"), 8) +
               QStringLiteral(",dw_name,g_sptm,coalesce(idck,0),'' from jxc_bmlysp where id=?"),
           {number, round8(qty), round8(price), deptLineTotal(qty, price), draft.operatorName(), round8(qty), line});
    }
  });
  return e;
}

int writeOffIssue(const QString& issue) {
  books::StatementScope scope;
  Transaction tx(books::conn());
  // The write-off is set, not added to: with 10 issued, 3 returned and 2 already written off it
  // becomes 7, which includes the earlier 2. The line then tests 10 > 10 and is no longer
  // outstanding, so a second call finds nothing to change.
  const int n = exec(QStringLiteral("update jxc_bmlysp set ly_qxsl=ly_sl-coalesce(ly_hhsl,0) where ly_flag=1 and "
                                    "ly_sl>coalesce(ly_hhsl,0)+coalesce(ly_qxsl,0) and gl_djh=?"),
                     {issue});
  // A line with more returned than issued can pass the test above if its ly_qxsl was negative: 10
  // issued, 12 returned and −5 written off gives −2, reset to 0 here. The count returned comes
  // from the first update alone.
  exec(QStringLiteral("update jxc_bmlysp set ly_qxsl=0 where ly_qxsl<0 and gl_djh=?"), {issue});
  tx.commit();
  return n;
}

// ---------------------------------------------------------------------------
// Lists

Statement entryReturnLines(const QString& number, const QString& operatorName) {
  return entryIssueLines(number, operatorName);
}

Statement returnLinesOf(const QString& number) { return issueLinesOf(number); }

Statement pendingReturns(const QString& key) { return pendingDeptDocuments(returnKind(), key); }

Statement checkedReturns(const ReturnQuery& q) {
  // The base quantities are summed per document before the join, so a return with three lines
  // remains one row and its amount is not repeated.
  Statement st{QStringLiteral("select a.*,c.de_name,a.ly_zje as zje,e.ck_name,f.u_name,g.zsl from jxc_bmlyd a left join "
                              "jxc_dept c on a.de_sn=c.de_sn left join jxc_ckxx e on a.ck_sn=e.ck_sn left join jxc_user f "
                              "on a.u_sn=f.u_sn left join (select gl_djh,sum(ly_zsl) as zsl from jxc_bmlysp group by "
                              "gl_djh) g on a.gl_djh=g.gl_djh where a.ly_status=1 and a.ly_flag=-1"),
               {}};
  // The restriction refers to the warehouse table by its alias in the query above, so the two must
  // be changed together.
  documents::restrictWarehouses(QStringLiteral("e"), st.sql, st.params);
  returnRange(QStringLiteral("a.ly_rq"), q, st.sql, st.params);
  const QString k = sanitizeInput(q.key.trimmed());
  if (!k.isEmpty()) {
    st.sql += QStringLiteral(" and a.gl_djh") + documents::kLike;
    st.params << likeContaining(k);
  }
  departmentNamed(QStringLiteral("c.de_name"), q, st.sql, st.params);
  st.sql += QStringLiteral(" order by a.gl_djh desc");
  return st;
}

// −1 is the ly_flag that return lines carry; issue lines have 1.
Statement returnSummary(const ReturnQuery& q) { return deptSummary(-1, issueQueryOf(q)); }

Statement returnsOfGoods(const QString& goods, const QString& department, const ReturnQuery& q) {
  return deptLinesOfGoods(-1, goods, department, issueQueryOf(q));
}

Statement returnDetails(const ReturnQuery& q) { return deptLedger(QStringLiteral("lt"), issueQueryOf(q)); }

Statement outstandingIssues(const ReturnQuery& q) {
  // The quantities count the outstanding lines only.
  Statement st{QStringLiteral("select a.*,c.de_name,d.zsl,d.hhsl,d.zsl-d.hhsl as dtsl,a.ly_zje as zje,e.ck_name,f.u_name "
                              "from jxc_bmlyd a join (select gl_djh,sum(ly_sl) as zsl,sum(coalesce(ly_hhsl,0)) as hhsl from "
                              "jxc_bmlysp where ly_flag=1 and ly_sl>coalesce(ly_hhsl,0)+coalesce(ly_qxsl,0) group by "
                              "gl_djh) d on a.gl_djh=d.gl_djh left join jxc_dept c on a.de_sn=c.de_sn left join jxc_ckxx e "
                              "on a.ck_sn=e.ck_sn left join jxc_user f on a.u_sn=f.u_sn where a.ly_status=1 and "
                              "a.ly_flag=1"),
               {}};
  returnRange(QStringLiteral("a.ly_rq"), q, st.sql, st.params);
  documents::containsAny({QStringLiteral("a.gl_djh"), QStringLiteral("a.ly_note")}, q.key, st.sql, st.params);
  documents::restrictWarehouses(QStringLiteral("e"), st.sql, st.params);
  departmentNamed(QStringLiteral("c.de_name"), q, st.sql, st.params);
  st.sql += QStringLiteral(" order by a.id desc");
  return st;
}

Statement outstandingLinesOf(const QString& issue) {
  // Uses the same outstanding test as outstandingIssues, so these lines add up to the quantities
  // shown there. Whether the number is a checked issue is not tested here; it should come from
  // that list.
  return {QStringLiteral("select a.*,b.g_name,b.gg_name,b.color_name from jxc_bmlysp a left join jxc_goods b on "
                         "a.g_sn=b.g_sn where a.ly_sl>coalesce(a.ly_hhsl,0)+coalesce(a.ly_qxsl,0) and a.gl_djh=? order "
                         "by a.id"),
          {issue}};
}

// ---------------------------------------------------------------------------
// Pending documents and printing

documents::PendingChange deletePendingReturn(const QString& number) { return documents::deletePendingDocument(returnKind(), number); }

documents::LineDeletion deletePendingReturnLine(const QString& number, qlonglong lineId) {
  return deletePendingDeptLine(returnKind(), number, lineId);
}

QString returnTemplate(const QString& number) {
  // The right to see cost prices chooses between the two forms of each template.
  const bool cost = loginState().canSeeCostPrice;
  if (docnumber::hasPrefix(number, "LF"))
    return cost ? QStringLiteral("bmbfd") : QStringLiteral("bmbfd2");
  // Every number without the LF prefix ends up here and gets the return's own templates.
  return QString::fromLatin1(cost ? returnKind().templates.document : returnKind().templates.documentNoPrices);
}

// The bare prefix is enough, because only the beginning of the number is examined.
QString entryReturnTemplate() { return returnTemplate(QStringLiteral("LT")); }

}  // namespace production
