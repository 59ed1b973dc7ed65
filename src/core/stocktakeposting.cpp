#include "core/stocktakeposting.h"

#include "core/bookslinks.h"
#include "core/bookssql.h"
#include "core/incomeexpense.h"
#include "core/errors.h"
#include "core/fifo.h"
#include "core/oplog.h"
#include "core/postingrows.h"
#include "core/rounding.h"
#include "core/smallroutines.h"
#include "core/stockstep.h"
#include "platform/clock.h"
#include "platform/numbers.h"

using namespace books;

namespace {

// The line's book quantities as the stock row holds them now (0 without a stock row), and
// its difference amount from them, in two statements (the amount reads the new quantities).
void refreshBookQuantities(const QString& number, const QString& warehouse) {
  books::write(
      QStringLiteral("update jxc_kcpdsp set kc_sl=coalesce((select max(b.kc_sl) from jxc_kcsp b where "
                     "b.g_sn=jxc_kcpdsp.g_sn and b.ck_sn=?),0),kc_zsl=coalesce((select max(b.kc_zsl) from jxc_kcsp b "
                     "where b.g_sn=jxc_kcpdsp.g_sn and b.ck_sn=?),0),id2=id where gl_djh=?"),
      {warehouse, warehouse, number});
  books::write(
      QStringLiteral("update jxc_kcpdsp set pd_zje=") + stocktakeDifferenceSql() + QStringLiteral(" where gl_djh=?"),
      {number});
}

// An amount of a stocktake line, rounded as its difference amount is: to the total decimals
// as a line total is (lineTotalSql).
QString stocktakeAmountSql(const QString& expression) {
  return lineTotalSql(expression);
}

// Under FIFO, what the line's price changes of the batch it counted (line b, header c): the
// book quantity at the line's price less at the batch's.  0 under moving average.
QString revaluationSql(bool batches) {
  if (!batches) return QStringLiteral("0");
  return stocktakeAmountSql(
      QStringLiteral("coalesce(b.kc_sl,0)*(coalesce(b.pd_dj,0)-coalesce((select max(r.gl_dj) from jxc_rklist r where "
                     "r.g_sn=b.g_sn and r.gl_djh=coalesce(b.gl_djh2,'') and r.id2=coalesce(b.idck,0) and "
                     "r.ck_sn=c.ck_sn),coalesce(b.pd_dj,0)))"));
}

// One "pd" row per line whose count differs from its book quantity, or (under FIFO) whose
// batches change value (`revalued`: the lines' ids), through the stock step's writer; the rows
// carry the line's price as their average cost and the difference amount with the
// revaluation as their value, which under FIFO the exact change of the batches replaces.
void insertStocktakeLedgerRows(const QString& number, bool batches, const QList<qlonglong>& revalued = {}) {
  const QString revaluation = revaluationSql(batches);
  QStringList ids;
  for (qlonglong id : revalued) ids << QString::number(id);
  const QString changed =
      batches ? QString(QStringLiteral(" or b.id in (") + (ids.isEmpty() ? QStringLiteral("0") : ids.join(QLatin1Char(','))) +
                       QLatin1Char(')'))
              : QString(QStringLiteral(" or abs(") + revaluation + QStringLiteral(")>") + platform::kQuantityToleranceSql);
  const QString value = QStringLiteral("coalesce(b.pd_zje,0)+") + revaluation;
  stock::writeLedgerRows(
      QStringLiteral("pd"),
      QStringLiteral("gl_kdrq,g_name,gl_dj,gl_sl,gl_zje,gl_je,gl_lr,gl_dzl,ck_sn,ghs_sn,ghs_name,gl_sysl,gl_fdmc,"
                     "gl_note,gl_tax,gl_taxje,gl_lsj,gl_taxdj,id2,idck,gl_djh2"),
      QStringLiteral("c.pd_rq,d.g_name,coalesce(b.pd_dj,0),b.pd_sl-b.kc_sl,") + value + QStringLiteral(",") + value +
          QStringLiteral(",0,1,f.ck_sn,'','库存盘点',b.pd_sl,'',c.pd_note,0,0,0,coalesce(b.pd_dj,0),b.id2,0,'' from ") +
          stock::headerFirstTables(QStringLiteral("jxc_kcpdsp"), QStringLiteral("jxc_kcpd")) +
          QStringLiteral(" where b.gl_djh=c.gl_djh and "
                         "b.g_sn=d.g_sn and c.u_sn=e.u_sn and c.ck_sn=f.ck_sn and c.pd_status=1 and b.gl_djh=? and "
                         "(abs(b.pd_sl-b.kc_sl)>") + platform::kQuantityToleranceSql + changed +
          QStringLiteral(") order by b.id"),
      {number}, QStringLiteral("coalesce(b.pd_dj,0)"));
}

// The batch a line of a batch stocktake counted: goods, document number and id2 in the
// warehouse (opening-stock batches have the number '').
const QString kCountedBatch = QStringLiteral(
    "from jxc_rklist r where r.g_sn=jxc_kcpdsp.g_sn and r.gl_djh=coalesce(jxc_kcpdsp.gl_djh2,'') and "
    "r.id2=coalesce(jxc_kcpdsp.idck,0) and r.ck_sn=?");

// Under FIFO each line counts one batch, whose open quantity now is the line's book quantity:
// a batch that is gone or that two lines name refuses the check.
void refreshBatchBookQuantities(const QString& number, const QString& warehouse) {
  const QString refusal = countedBatchRefusal(number, warehouse);
  if (!refusal.isEmpty()) throw CoreError(refusal + QStringLiteral("不能审核！"));
  const QString open = QStringLiteral("(select max(r.gl_sysl) ") + kCountedBatch + QStringLiteral(")");
  books::write(QStringLiteral("update jxc_kcpdsp set kc_sl=") + open + QStringLiteral(",kc_zsl=") + open +
                   QStringLiteral(",id2=id where gl_djh=?"),
               {warehouse, warehouse, number});
  books::write(
      QStringLiteral("update jxc_kcpdsp set pd_zje=") + stocktakeDifferenceSql() + QStringLiteral(" where gl_djh=?"),
      {number});
}

// Under FIFO each line closes the batch it counted by one piece of its whole open quantity,
// which takes what the batch was worth, and makes one "pd" batch of its count at its price,
// dated as the batch it counted: worth the count at the price rounded to the total decimals,
// as any batch is worth what came in.  A line that finds its batch as booked, the book
// quantity at the batch's own unit cost, found nothing: its batch carries the value the counted
// one held (which a cancel out of order may have left a cent off its quantity at its cost).
// Answers by line what the batches gained (or lost), the figure the line's ledger row moves
// the value by.  What the new batches cover of pieces owed is left to the caller, once the
// ledger rows exist: the corrections stand with them, on the stocktake's own day.
struct CountedLine {
  qlonglong id;
  double change;
};
std::vector<CountedLine> recountBatches(const QString& number, const QString& warehouse, const QString& day) {
  giveBackEarlierPieces(number);
  deleteBatchesOf(number);
  const Rows lines = select(QStringLiteral("select id,g_sn,coalesce(gl_djh2,''),coalesce(idck,0),pd_rkrq,"
                                           "coalesce(pd_sl,0),coalesce(pd_dj,0),coalesce(kc_sl,0),"
                                           "(select max(r.gl_dj) ") +
                                kCountedBatch + QStringLiteral(") from jxc_kcpdsp where gl_djh=? order by id"),
                            {warehouse, number});
  std::vector<CountedLine> out;
  std::vector<QVariantList> made;
  for (int i = 0; i < lines.size(); ++i) {
    const double before = closeCountedBatch(number, lines.str(i, 1), warehouse, day, lines.str(i, 2),
                                            lines.integer(i, 3), lines.integer(i, 0));
    const double count = round8(lines.num(i, 5)), price = lines.num(i, 6);
    const bool asBooked = count > 0 && isZero(count - round8(lines.num(i, 7))) && !lines.value(i, 8).isNull() &&
                          isZero(round8(price) - round8(lines.num(i, 8)));
    const double counted = asBooked ? before : valueAtCost(count, price);
    out.push_back({lines.integer(i, 0), roundTotal(counted - before)});
    const double unit = asBooked || isZero(count) ? round8(price) : unitCostOf(counted, count);
    made.push_back({number, lines.value(i, 4), lines.str(i, 1), unit, count, counted, warehouse, count,
                    lines.integer(i, 0)});
  }
  writeEach(QStringLiteral("insert into jxc_rklist (gl_flag,gl_djh,gl_kdrq,g_sn,gl_dj,gl_sl,gl_zje,ck_sn,gl_sysl,"
                           "gl_dqkc,id2) values ('pd',?,?,?,?,?,?,?,?,0,?)"),
            made);
  return out;
}

}  // namespace

double stocktakeDifferenceAmount(double counted, double book, double price) {
  const double x = (counted - book) * price;
  return roundLineTotal(x);
}

QString stocktakeDifferenceSql() {
  return stocktakeAmountSql(QStringLiteral("(coalesce(pd_sl,0)-coalesce(kc_sl,0))*coalesce(pd_dj,0)"));
}

QString stocktakeRepeatedGoodsRefusal(const QString& number) {
  if (fifoCosting()) return {};
  const QString goods = scalar(QStringLiteral("select g_sn from jxc_kcpdsp where gl_djh=? group by g_sn having "
                                              "count(*)>1 order by g_sn limit 1"),
                               {number});
  if (goods.isEmpty()) return {};
  return QStringLiteral("该商品已经存在，不能重复盘点！") + QStringLiteral("\r\n\r\n") + QStringLiteral("商品编号：") +
         goods;
}

QString stocktakeCheckRefusal(const QString& number) {
  StatementScope scope;
  if (const QString twice = stocktakeRepeatedGoodsRefusal(number); !twice.isEmpty()) return twice;
  const Rows h = select(QStringLiteral("select pd_rq,ck_sn from jxc_kcpd where gl_djh=? and pd_status=0 order by id "
                                       "limit 1"),
                        {number});
  if (h.empty()) return {};
  const QString date = h.str(0, 0);
  const QString found =
      scalar(QStringLiteral("select gl_djh from jxc_goodslist where gl_djh<>'' and ck_sn=? and gl_kdrq>? and g_sn in "
                            "(select distinct g_sn from jxc_kcpdsp where gl_djh=?) order by id limit 1"),
             {h.str(0, 1), QString(date + QStringLiteral(" 23:59:59")), number});
  if (found.isEmpty()) return {};
  return QStringLiteral("在【") + date + QStringLiteral("】日期之后盘点的商品已发生业务，，") + QStringLiteral("\r\n\r\n") +
         QStringLiteral("单号为：【") + found + QStringLiteral("】，") + QStringLiteral("\r\n\r\n") +
         QStringLiteral("不能盘点，该盘点单 ") + number + QStringLiteral(" 已作废！");
}

QString countedBatchRefusal(const QString& number, const QString& warehouse) {
  StatementScope scope;
  const auto named = [](const Rows& r) -> QString { return r.str(0, 0) + QStringLiteral(" ") + r.str(0, 1); };
  const Rows gone = select(QStringLiteral("select g_sn,coalesce(gl_djh2,'') from jxc_kcpdsp where gl_djh=? and (select "
                                          "count(*) ") +
                               kCountedBatch + QStringLiteral(")<>1 order by id limit 1"),
                           {number, warehouse});
  if (!gone.empty()) return QStringLiteral("盘点的批次【") + named(gone) + QStringLiteral("】已经不存在，");
  const Rows twice = select(QStringLiteral("select g_sn,coalesce(gl_djh2,''),coalesce(idck,0) from jxc_kcpdsp where "
                                           "gl_djh=? group by g_sn,coalesce(gl_djh2,''),coalesce(idck,0) having "
                                           "count(*)>1 order by g_sn limit 1"),
                            {number});
  if (!twice.empty()) return QStringLiteral("盘点的批次【") + named(twice) + QStringLiteral("】重复盘点，");
  return {};
}

QStringList stocktakeGoodsCountedFromNothing(const QString& number) {
  QStringList goods;
  Rows r = select(QStringLiteral("select distinct g_sn from jxc_kcpdsp where gl_djh=? and abs(coalesce(kc_sl,0))<") + platform::kQuantityToleranceSql + QStringLiteral(" "
                                 "and abs(coalesce(kc_zsl,0))<") + platform::kQuantityToleranceSql + QStringLiteral(" order by g_sn"),
                  {number});
  for (int i = 0; i < r.size(); ++i) goods << r.str(i, 0);
  return goods;
}

void postStocktake(const QString& number) {
  StatementScope scope;
  const bool batches = fifoCosting();
  Rows h = readDocumentHeader(QStringLiteral("select a.ck_sn,a.pd_rq,a.u_sn from jxc_kcpd a,jxc_user b,jxc_ckxx c "
                                             "where a.u_sn=b.u_sn and a.ck_sn=c.ck_sn and a.pd_status=1 and a.gl_djh=? "
                                             "order by a.id desc limit 1"),
                              number, QStringLiteral("经办人或仓库"), {QStringLiteral("jxc_kcpdsp")});
  const QString warehouse = h.str(0, 0), date = h.str(0, 1), handler = h.str(0, 2);

  std::vector<CountedLine> recounted;
  QList<qlonglong> revalued;
  if (batches) {
    refreshBatchBookQuantities(number, warehouse);
    recounted = recountBatches(number, warehouse, date.left(10));
    for (const CountedLine& l : recounted)
      if (!isZero(l.change)) revalued << l.id;
  } else {
    if (const QString twice = stocktakeRepeatedGoodsRefusal(number); !twice.isEmpty()) throw CoreError(twice);
    refreshBookQuantities(number, warehouse);
  }
  insertStocktakeLedgerRows(number, batches, revalued);
  // Under FIFO a row moves the ledger by exactly what its batches gained or lost.
  if (batches) {
    std::vector<QVariantList> values;
    for (const CountedLine& l : recounted) values.push_back({l.change, l.change, number, l.id});
    writeEach(QStringLiteral("update jxc_goodslist set gl_zje=?,gl_je=? where gl_djh=? and gl_flag='pd' and id2=?"),
              values);
  }
  ensureDiscountGoodsStockRows(date.left(7));

  // The stock at hand moves by the row's difference; the book stock becomes the count too,
  // so it moves by the count less the book stock the line recorded.  Each row names its line
  // by the line's id (id2 = id since the refresh), which finds it without a scan.
  Rows rows = select(QStringLiteral("select a.id,a.g_sn,a.gl_sl,a.gl_dj,a.gl_zje,a.gl_kdrq,a.gl_flag,b.pd_sl-b.kc_zsl "
                                    "as book from jxc_goodslist a,jxc_kcpdsp b where a.gl_djh=b.gl_djh and "
                                    "a.id2=b.id and a.gl_djh=? and a.gl_flag='pd' order by a.id"),
                     {number});
  std::vector<stock::Movement> moved = stock::movementsOf(rows, {.warehouse = warehouse});
  double sum = 0;
  for (stock::Movement& m : moved) {
    m.atHand = m.quantity;
    m.quantity = round8(rows.num(m.row, QStringLiteral("book")));
    sum += m.value;
  }
  stock::Step step;
  step.postAll(moved);
  // The new batches cover what is owed once the stocktake's rows stand: its corrections are
  // dated with them, not with the counted batches' older days.
  if (batches) coverOwedPieces(number);
  writeLog(QStringLiteral("库存盘点单通过") + number + QStringLiteral("审核，共") + QString::number(moved.size()) +
           QStringLiteral("个商品"));

  writeIncomeOrExpense(
      {.number = number, .date = date, .handler = handler, .note = stocktakeDifference(), .amount = sum});
}
