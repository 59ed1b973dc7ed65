#include "core/deptposting.h"

#include <algorithm>
#include <functional>

#include "core/bookslinks.h"
#include "core/bookssql.h"
#include "core/incomeexpense.h"
#include "core/errors.h"
#include "core/fifo.h"
#include "core/numbering.h"
#include "core/oplog.h"
#include "core/postingrows.h"
#include "core/rounding.h"
#include "core/stockstep.h"
#include "platform/numbers.h"

using namespace books;

namespace {

// Each line of the number in entry order (id, idck, g_sn, base quantity, gl_djh2, ly_dj,
// g_zhxs) with its cost per base unit, for the batch walks.
void forEachLineBatch(const QString& number, const std::function<void(const Rows&, int, double)>& fn) {
  Rows lines = select(QStringLiteral("select id,idck,g_sn,coalesce(ly_zsl,0),coalesce(gl_djh2,''),coalesce(ly_dj,0),"
                                     "g_zhxs from jxc_bmlysp where gl_djh=? order by id"),
                      {number});
  for (int i = 0; i < lines.size(); ++i) {
    const double factor = lines.num(i, 6) == 0 ? 1.0 : lines.num(i, 6);
    fn(lines, i, round8(lines.num(i, 5) / factor));
  }
}

// The lines take the batches of the issue's warehouse, each piece at its batch's cost (what no
// batch covers at the line's cost per base unit).  Answers each line's cost by its id.
stock::LineCosts consumeIssueLines(const QString& number, const QString& warehouse, const QString& day) {
  stock::LineCosts costs;
  books::write(QStringLiteral("update jxc_bmlysp set idck=-1*id where (idck=0 or idck is null) and gl_djh=?"),
               {number});
  giveBackEarlierPieces(number);
  forEachLineBatch(number, [&](const Rows& lines, int i, double perBase) {
    costs.insert(lines.integer(i, 0),
                 stock::piecesCost(lines.num(i, 3), consumeDeptIssueLots(number, lines.str(i, 2), warehouse, day,
                                                                         lines.str(i, 1), lines.str(i, 4),
                                                                         lines.num(i, 3), perBase)));
  });
  return costs;
}

// One goods-ledger row per line of the number, in line order: the base quantity and the
// line's total cost with `sign` (+1 an issue, -1 a return), the cost per base unit, the
// department as partner; under FIFO (`costs`) at what the lines' pieces were worth.
void insertDeptLedgerRows(const QString& flag, int sign, const QString& number, const QString& departmentName,
                          const stock::LineCosts* costs) {
  const QString perBase = sqlRound(byUnitFactorSql(QStringLiteral("coalesce(b.ly_dj,0)"), QStringLiteral("b.g_zhxs")), 8);
  const QString s = sign < 0 ? QStringLiteral("-1*") : QString();
  const QString qty = s + QStringLiteral("coalesce(b.ly_zsl,0)"), total = s + QStringLiteral("coalesce(b.ly_zje,0)");
  stock::writeLedgerRows(
      flag,
      QStringLiteral("gl_kdrq,g_name,gl_dj,gl_taxdj,gl_cbj,gl_sl,gl_sysl,gl_zje,gl_je,gl_zcb,gl_lr,gl_tax,gl_taxje,"
                     "gl_lsj,gl_dzl,gl_fdmc,ck_sn,ghs_sn,ghs_name,gl_bz,gl_note,id2,idck,gl_djh2"),
      QStringLiteral("c.ly_rq,d.g_name,") + perBase + QStringLiteral(",") + perBase + QStringLiteral(",") + perBase +
          QStringLiteral(",") + qty + QStringLiteral(",coalesce(b.ly_zsl,0),") + total + QStringLiteral(",") + total +
          QStringLiteral(",") + total +
          QStringLiteral(",0,0,0,0,1,'',f.ck_sn,c.de_sn,?,b.t_ph,c.ly_note,b.id2,coalesce(b.idck,0),"
                         "coalesce(b.gl_djh2,'') from ") +
          stock::headerFirstTables(QStringLiteral("jxc_bmlysp"), QStringLiteral("jxc_bmlyd")) +
          QStringLiteral(" where b.gl_djh=c.gl_djh and b.g_sn=d.g_sn and c.u_sn=e.u_sn and c.ck_sn=f.ck_sn and c.ly_status=1 "
                         "and b.gl_djh=? order by b.id"),
      {departmentName, number}, QStringLiteral("d.g_pjjj"), {.lines = costs, .atCost = true, .number = number});
}

// The header of a checked issue or return with its handler and warehouse (refused when
// either is gone), its lines' goods and unit factors tested.
struct DeptHeader {
  QString warehouse, date, handler, department;
  QString departmentName = {};  // read after the header
  bool hasTotal = false;
  double total = 0;
};
DeptHeader readDeptHeader(const QString& number) {
  Rows h = readDocumentHeader(QStringLiteral("select a.ck_sn,a.ly_rq,a.u_sn,a.de_sn,a.ly_zje from jxc_bmlyd a,"
                                             "jxc_user b,jxc_ckxx c where a.u_sn=b.u_sn and a.ck_sn=c.ck_sn and "
                                             "a.ly_status=1 and a.gl_djh=? order by a.id desc limit 1"),
                              number, QStringLiteral("经办人或仓库"),
                              missingGoodsOrZeroFactor(QStringLiteral("jxc_bmlysp")));
  DeptHeader d{.warehouse = h.str(0, 0), .date = h.str(0, 1), .handler = h.str(0, 2), .department = h.str(0, 3),
               .hasTotal = !h.value(0, 4).isNull(), .total = h.num(0, 4)};
  d.departmentName =
      scalar(QStringLiteral("select de_name from jxc_dept where de_sn=? order by id limit 1"), {d.department});
  return d;
}

// The ledger rows of the number move the header's warehouse through one stock step; the log
// line and the month step follow.
void postDeptRows(const QString& number, const QString& flag, const DeptHeader& h, const QString& log) {
  Rows rows = select(QStringLiteral("select id,g_sn,gl_sl,gl_dj,gl_zje,gl_kdrq,gl_flag from jxc_goodslist where "
                                    "gl_djh=? and gl_flag=? order by id"),
                     {number, flag});
  stock::Step step;
  step.postRows(rows, {.warehouse = h.warehouse});
  writeLog(log + number + QStringLiteral("，共") + QString::number(rows.size()) + QStringLiteral("种商品"));
  stock::monthStep(h.date, h.warehouse);
}

// The department's cost row: an issue's expense, a return's income.
void bookDeptCost(const QString& number, const DeptHeader& h, double amount, const QString& type, const QString& flag,
                  const IncomeExpenseNote& note) {
  writeIncomeOrExpense({.number = number, .date = h.date, .handler = h.handler, .note = note, .amount = amount,
                        .type = type, .flag = flag, .department = h.department});
}

// What each return line gives back of its issue line, in the issue line's unit, once every
// line of the return is counted: refused when the issue line is not part of a checked issue
// any more or would get back more than it issued.  Answers (issue line id, quantity).
std::vector<std::pair<qlonglong, double>> returnedPerIssueLine(const QString& number) {
  std::vector<std::pair<qlonglong, double>> out;
  const Rows lines = select(QStringLiteral("select coalesce(id2,0),g_sn,coalesce(gl_djh2,''),sum(coalesce(ly_zsl,0)) from "
                                           "jxc_bmlysp where gl_djh=? group by id2,g_sn,gl_djh2 order by min(id)"),
                            {number});
  for (int i = 0; i < lines.size(); ++i) {
    const Rows issued = select(QStringLiteral("select i.ly_sl,coalesce(i.ly_hhsl,0),i.g_zhxs,i.gl_djh from jxc_bmlysp i,"
                                              "jxc_bmlyd h where i.gl_djh=h.gl_djh and i.id=? and i.g_sn=? and "
                                              "i.ly_flag=1 and h.ly_flag=1 and h.ly_status=1 limit 1"),
                               {lines.integer(i, 0), lines.str(i, 1)});
    if (issued.empty())
      throw CoreError(QStringLiteral("商品【") + lines.str(i, 1) + QStringLiteral("】的领用单【") + lines.str(i, 2) +
                      QStringLiteral("】不存在或未审核，不能审核退回单！"));
    const double factor = issued.num(0, 2) == 0 ? 1.0 : issued.num(0, 2);
    const double back = round8(lines.num(i, 3) / factor);
    if (issued.num(0, 1) + back > issued.num(0, 0) + platform::kQuantityTolerance)
      throw CoreError(QStringLiteral("商品【") + lines.str(i, 1) + QStringLiteral("】的退回数量超过领用单【") +
                      issued.str(0, 3) + QStringLiteral("】的剩余数量，不能审核！"));
    out.emplace_back(lines.integer(i, 0), back);
  }
  return out;
}

// Under FIFO each return line gives its base quantity back to the pieces its issue line took
// (a line naming none takes its issue line's key), each at the cost it carried, and becomes a
// batch of its own at that value.  Answers each line's cost by its id.
stock::LineCosts returnLinesToBatches(const QString& number, const QString& warehouse, const QString& day) {
  stock::LineCosts costs;
  deleteBatchesOf(number);
  giveBackEarlierPieces(number);
  books::write(QStringLiteral(
                   "update jxc_bmlysp set idck=coalesce((select i.idck from jxc_bmlysp i where i.id=jxc_bmlysp.id2),0) "
                   "where (idck=0 or idck is null) and gl_djh=?"),
               {number});
  forEachLineBatch(number, [&](const Rows& lines, int i, double perBase) {
    costs.insert(lines.integer(i, 0),
                 stock::piecesCost(lines.num(i, 3), returnDeptIssueLots(number, lines.str(i, 2), warehouse, day,
                                                                        lines.str(i, 1), lines.str(i, 4),
                                                                        lines.str(i, 0), lines.num(i, 3), perBase)));
  });
  return costs;
}

// Under FIFO the lines and the header's total show what the issue or return posted.
void showDeptLinesAtCost(const QString& number, const stock::LineCosts& costs) {
  stock::showLinesAtCost(QStringLiteral("jxc_bmlysp"), QStringLiteral("ly_dj"), QStringLiteral("ly_zje"),
                         QStringLiteral("ly_sl"), costs);
  books::write(QStringLiteral("update jxc_bmlyd set ly_zje=case when ly_zje<0 then -1 else 1 end*coalesce((select "
                              "sum(ly_zje) from jxc_bmlysp where jxc_bmlysp.gl_djh=jxc_bmlyd.gl_djh),0) where gl_djh=? "
                              "and ly_zje is not null"),
               {number});
}

// What the lines' pieces were worth, in all.
double sumOf(const stock::LineCosts& costs) {
  std::vector<qlonglong> ids(costs.keyBegin(), costs.keyEnd());
  std::sort(ids.begin(), ids.end());
  double sum = 0;
  for (qlonglong id : ids) sum = round8(sum + costs.value(id).value);
  return sum;
}

}  // namespace

void postDeptIssue(const QString& number) {
  StatementScope scope;
  const DeptHeader h = readDeptHeader(number);

  // The batches are drawn before the ledger rows exist.  Under FIFO what leaves is what its
  // pieces were worth: the rows and the department's expense carry that, not the price the
  // lines were entered at.
  const bool fifo = fifoCosting();
  stock::LineCosts values;
  if (fifo) values = consumeIssueLines(number, h.warehouse, h.date.left(10));

  books::write(QStringLiteral("update jxc_bmlysp set id2=id,ly_qxsl=0,ly_hhsl=0 where gl_djh=?"), {number});
  insertDeptLedgerRows(QStringLiteral("ly"), 1, number, h.departmentName, fifo ? &values : nullptr);
  if (fifo) showDeptLinesAtCost(number, values);
  postDeptRows(number, QStringLiteral("ly"), h, QStringLiteral("增加已审核部门领用单"));
  if (h.hasTotal)
    bookDeptCost(number, h, -(fifo ? sumOf(values) : h.total), QStringLiteral("费用"), QStringLiteral("1"),
                 deptIssueCost());
}

void postDeptReturn(const QString& number) {
  // A scrap document is only marked checked.
  if (docnumber::hasPrefix(number, "LF")) return;
  StatementScope scope;
  const DeptHeader h = readDeptHeader(number);
  const std::vector<std::pair<qlonglong, double>> back = returnedPerIssueLine(number);

  const bool fifo = fifoCosting();
  stock::LineCosts values;
  if (fifo) values = returnLinesToBatches(number, h.warehouse, h.date.left(10));
  insertDeptLedgerRows(QStringLiteral("lt"), -1, number, h.departmentName, fifo ? &values : nullptr);
  if (fifo) showDeptLinesAtCost(number, values);
  for (const auto& [line, qty] : back)
    books::write(QStringLiteral("update jxc_bmlysp set ly_hhsl=") +
                     sqlRound(QStringLiteral("coalesce(ly_hhsl,0)+?"), 8) + QStringLiteral(" where id=?"),
                 {qty, line});
  postDeptRows(number, QStringLiteral("lt"), h, QStringLiteral("增加已审核部门退回单"));
  // The returned cost is the department's income: the document's own lines, under FIFO what
  // the pieces taken back were worth.
  if (h.hasTotal)
    bookDeptCost(number, h,
                 fifo ? sumOf(values)
                      : scalarNum(QStringLiteral("select sum(ly_zje) from jxc_bmlysp where gl_djh=?"), {number}),
                 QStringLiteral("收入"), QStringLiteral("2"), deptReturnIncome());
}
