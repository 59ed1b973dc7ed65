#include "inventory/stockrepair.h"

#include "core/bookslinks.h"
#include "core/bookssql.h"
#include "core/closedbooks.h"
#include "core/errors.h"
#include "core/goodsledger.h"
#include "core/lookups.h"
#include "core/purchaseposting.h"
#include "core/rounding.h"
#include "db/database.h"
#include "platform/clock.h"

namespace inventory {

namespace {

using books::exec;
using books::Rows;
using books::scalar;
using books::select;
using books::sqlRound;

// One repair run: one transaction, run again on a transient failure, the books' statements
// kept prepared for its loops.
template <class Body>
void repairTransaction(Body&& body) {
  books::StatementScope scope;
  retryTransient(books::conn(), [&] {
    Transaction tx(books::conn());
    body();
    tx.commit();
  });
}

// The first day a repair may rewrite from `day` on: the day itself, or the day after the books'
// closing date when it is on or before it; the rows of the settled books stay as they are
// (the walk from the day after passes over a carry row, taking it as it stands).
QString openFrom(const QString& day) { return books::closing::proposedEntryDate(day); }

bool repairAllWarehouses(const QString& warehouse) { return warehouse.isEmpty() || warehouse == QLatin1String("-1"); }

// The id of the goods' last ledger row in the warehouse (latest date, then highest id); 0 for none.
qlonglong repairLastLedgerRow(const QString& goods, const QString& warehouse) {
  return scalar(QStringLiteral("select id from jxc_goodslist where g_sn=? and ck_sn=? order by gl_kdrq desc,id desc limit 1"),
                {goods, warehouse})
      .toLongLong();
}

void repairPriceLastRow(const QString& goods, const QString& warehouse, double cost) {
  const qlonglong id = repairLastLedgerRow(goods, warehouse);
  if (id == 0) return;
  exec(QStringLiteral("update jxc_goodslist set gl_pjjj=?,gl_kczje=") + sqlRound(QStringLiteral("gl_kc*?"), 8) +
           QStringLiteral(" where id=?"),
       {cost, cost, id});
}

// ---- outbound cost sync

// What a code's ledger row says its cost in: the price columns (gl_dj, gl_zje, gl_je) of the
// rows priced at cost; the cost columns (gl_cbj, gl_zcb) beside the document's own price of a
// sale or sales return, with its profit gl_lr, of a purchase return, whose difference to its
// price is its own income or expense row, and (`AtAverage`) of a transfer's leaving row and a
// production return, which leave at the average under moving average.
enum class CostColumns { Price, Sale, PurchaseReturn, AtAverage };

// The codes the sync reprices, with what each rewrites.  A line kept in an entered unit
// (`factorColumn` set) takes the cost per entered unit (the base cost times the line's
// factor) and its amount from the base quantity, as the postings read them back.
struct OutboundCode {
  const char* flag;
  CostColumns columns;
  const char* lineTable;     // "" when the document keeps no price (dh)
  const char* goodsColumn;   // g_sn, or pl_gsn for material lines
  const char* priceColumn;
  const char* amountColumn;
  const char* qtyColumn;     // the base quantity
  const char* factorColumn = "";    // the line's unit factor, "" for lines kept in the base unit
  const char* baseCostColumn = "";  // the line's base cost (ls_cbj2)
  const char* headerUpdate = "";    // the header total or profit that follows the lines
};

// The header of a department issue or return carries its lines' total; a sale's and a
// sales return's header carry the profit the posting took from the lines, rounded as the
// posting rounds it (a document whose cost did not change keeps the figure it had).
constexpr const char* kIssueTotal =
    "update jxc_bmlyd set ly_zje=coalesce((select sum(ly_zje) from jxc_bmlysp where "
    "jxc_bmlysp.gl_djh=jxc_bmlyd.gl_djh),0) where gl_djh=?";
constexpr const char* kSaleProfit =
    "update jxc_lsxsd set ls_lr=roundto(coalesce((select sum(coalesce(ls_je,0)-coalesce(ls_zcb,0)) from jxc_lsxssp "
    "where jxc_lsxssp.gl_djh=jxc_lsxsd.gl_djh),0),8) where gl_djh=?";
constexpr const char* kReturnProfit =
    "update jxc_xsthd set th_lr=roundto(coalesce((select sum(coalesce(th_zcb,0)-coalesce(th_je,0)) from jxc_xsthsp "
    "where jxc_xsthsp.gl_djh=jxc_xsthd.gl_djh),0),8) where gl_djh=?";

const std::vector<OutboundCode>& outboundCodes() {
  static const std::vector<OutboundCode> codes = {
      {"bs", CostColumns::Price, "jxc_bssp", "g_sn", "bs_dj", "bs_zje", "bs_sl"},
      {"by", CostColumns::Price, "jxc_bysp", "g_sn", "by_dj", "by_zje", "by_sl"},
      {"pl", CostColumns::Price, "jxc_scjgdpl", "pl_gsn", "pl_dj", "pl_zcb", "pl_zsl"},
      {"wp", CostColumns::Price, "jxc_wfjgdpl", "pl_gsn", "pl_dj", "pl_zcb", "pl_zsl"},
      {"wt", CostColumns::Price, "jxc_wftzdpl", "pl_gsn", "pl_dj", "pl_zcb", "pl_zsl"},
      {"hh", CostColumns::Price, "jxc_khjhsp", "g_sn", "jh_dj", "jh_zje", "jh_sl"},
      {"xt", CostColumns::Sale, "jxc_xsthsp", "g_sn", "th_cbj", "th_zcb", "th_zsl", "g_zhxs", "", kReturnProfit},
      {"lt", CostColumns::Price, "jxc_bmlysp", "g_sn", "ly_dj", "ly_zje", "ly_zsl", "g_zhxs", "", kIssueTotal},
      {"xs", CostColumns::Sale, "jxc_lsxssp", "g_sn", "ls_cbj", "ls_zcb", "ls_zsl", "g_zhxs", "ls_cbj2", kSaleProfit},
      {"ly", CostColumns::Price, "jxc_bmlysp", "g_sn", "ly_dj", "ly_zje", "ly_zsl", "g_zhxs", "", kIssueTotal},
      {"dh", CostColumns::Price, "", "", "", "", ""},
      {"jh", CostColumns::Price, "jxc_khjhsp", "g_sn", "jh_dj", "jh_zje", "jh_sl"},
      // The return's lines keep its price to the supplier: none is rewritten.
      {"ct", CostColumns::PurchaseReturn, "", "", "", "", ""},
      // A transfer's leaving rows (its arriving rows are not outbound) and a production
      // return keep their lines' prices.
      {"db", CostColumns::AtAverage, "", "", "", "", ""},
      {"st", CostColumns::AtAverage, "", "", "", "", ""},
  };
  return codes;
}

// A purchase return, a transfer's leaving row and a production return leave at the average
// under moving average only; under FIFO their cost is what their pieces were worth, which no
// average changes.
bool syncsCode(const OutboundCode& c) {
  return (c.columns != CostColumns::PurchaseReturn && c.columns != CostColumns::AtAverage) ||
         books::movingAverageCosting();
}

const OutboundCode* outboundCode(const QString& flag) {
  for (const OutboundCode& c : outboundCodes())
    if (flag == QLatin1String(c.flag) && syncsCode(c)) return &c;
  return nullptr;
}

QString outboundFlags() {
  QStringList flags;
  for (const OutboundCode& c : outboundCodes())
    if (syncsCode(c)) flags << QStringLiteral("'") + QLatin1String(c.flag) + QLatin1Char('\'');
  return QStringLiteral("gl_flag in (") + flags.join(QLatin1Char(',')) + QLatin1Char(')');
}

bool repairSamePrice(double a, double b) { return books::isZero(a - b); }

void repriceDocumentLine(const OutboundCode& code, const QString& goods, const QString& number, double cost) {
  if (!*code.lineTable) return;
  const QString table = QLatin1String(code.lineTable);
  const QString price = QLatin1String(code.priceColumn);
  QString set;
  QVariantList params;
  if (*code.factorColumn) {
    // A line without a factor is kept in the base unit.
    const QString factor = QStringLiteral("coalesce(nullif(") + QLatin1String(code.factorColumn) + QStringLiteral(",0),1)");
    set = price + QStringLiteral("=") + sqlRound(QStringLiteral("?*") + factor, 8);
  } else {
    set = price + QStringLiteral("=?");
  }
  params << cost;
  set += QLatin1Char(',') + QLatin1String(code.amountColumn) + QStringLiteral("=") +
         sqlRound(QLatin1String(code.qtyColumn) + QStringLiteral("*?"), 8);
  params << cost;
  if (*code.baseCostColumn) {
    set += QLatin1Char(',') + QLatin1String(code.baseCostColumn) + QStringLiteral("=?");
    params << cost;
  }
  params << goods << number;
  exec(QStringLiteral("update ") + table + QStringLiteral(" set ") + set + QStringLiteral(" where ") +
           QLatin1String(code.goodsColumn) + QStringLiteral("=? and gl_djh=?"),
       params);
  if (*code.headerUpdate) exec(QLatin1String(code.headerUpdate), {number});
}

// A transfer's leaving row re-costed from `oldValue` takes its arriving row at 成本均价 with it
// (books::followArrivingRow); an arriving row at a preset price keeps it.
void followArrivingRow(qlonglong leaving, double oldValue) { books::followArrivingRow(leaving, oldValue); }

// The rows of one goods in one warehouse, oldest first; each takes the cost just before it.
// The purchase returns whose cost changed are added to `returns`.
int syncOutboundPair(const QString& goods, const QString& warehouse, const QString& start, bool documents,
                     QStringList& returns) {
  const Rows rows = select(QStringLiteral("select id,gl_flag,gl_djh,gl_kdrq,gl_dj,gl_cbj,gl_pjjj,gl_sl,gl_zcb from "
                                          "jxc_goodslist where g_sn=? and ck_sn=? and gl_kdrq>=? and ") +
                               outboundFlags() + QStringLiteral(" order by gl_kdrq,id"),
                           {goods, warehouse, start});
  int changed = 0;
  for (int i = 0; i < rows.size(); ++i) {
    const qlonglong id = rows.integer(i, 0);
    const OutboundCode* code = outboundCode(rows.str(i, 1));
    if (!code) continue;
    // A transfer's arriving row is no outbound row.
    if (code->columns == CostColumns::AtAverage && rows.num(i, 7) > 0) continue;
    const QString number = rows.str(i, 2);
    const double c = costPriceBeforeRow(goods, warehouse, rows.str(i, 3), QString::number(id));
    const double stored = code->columns == CostColumns::Price ? rows.num(i, 4) : rows.num(i, 5);
    if (!repairSamePrice(stored, c)) {
      if (code->columns == CostColumns::Sale)
        exec(QStringLiteral("update jxc_goodslist set gl_cbj=?,gl_zcb=") + sqlRound(QStringLiteral("gl_sl*?"), 8) +
                 QStringLiteral(",gl_lr=") + sqlRound(QStringLiteral("gl_je-gl_sl*?"), 8) + QStringLiteral(" where id=?"),
             {c, c, c, id});
      else if (code->columns == CostColumns::PurchaseReturn || code->columns == CostColumns::AtAverage)
        // Its quantity is negative, and so is what the stock loses.
        exec(QStringLiteral("update jxc_goodslist set gl_cbj=?,gl_zcb=") + sqlRound(QStringLiteral("gl_sl*?"), 8) +
                 QStringLiteral(" where id=?"),
             {c, c, id});
      else
        exec(QStringLiteral("update jxc_goodslist set gl_dj=?,gl_zje=") + sqlRound(QStringLiteral("gl_sl*?"), 8) +
                 QStringLiteral(",gl_je=") + sqlRound(QStringLiteral("gl_sl*?"), 8) + QStringLiteral(" where id=?"),
             {c, c, c, id});
      ++changed;
      if (code->columns == CostColumns::PurchaseReturn && !returns.contains(number)) returns << number;
      if (code->columns == CostColumns::AtAverage && rows.str(i, 1) == QLatin1String("db"))
        followArrivingRow(id, rows.num(i, 8));
    } else if (books::isZero(rows.num(i, 6))) {
      exec(QStringLiteral("update jxc_goodslist set gl_pjjj=?,gl_kczje=") + sqlRound(QStringLiteral("gl_kc*?"), 8) +
               QStringLiteral(" where id=?"),
           {c, c, id});
    }
    // Every row walked, not only those repriced: an earlier run without the documents left
    // the ledger at the cost while the lines (and a sale's profit) kept the old one.
    if (documents) repriceDocumentLine(*code, goods, number, c);
  }
  return changed;
}

// ---- stock sync

void repairGoodsTotal(const QString& goods) {
  exec(QStringLiteral("update jxc_goods set g_kc=coalesce((select sum(kc_sl) from jxc_kcsp where jxc_kcsp.g_sn=?),0) "
                      "where g_sn=?"),
       {goods, goods});
}

// The opening row that brings the ledger balance of a list row to its book stock.
bool appendSyncOpeningRow(const StockCheckRow& row, double difference) {
  if (books::num(difference) == QLatin1String("0")) return false;
  const Rows goods = select(QStringLiteral("select g_name,g_jm,dw_name,gg_name,color_name from jxc_goods where g_sn=?"),
                            {row.goods});
  if (goods.empty()) return false;
  const QString today = platform::clock::todayText();
  const double p = costPriceAtDate(row.goods, row.warehouse, today);
  const double d = round8(difference);
  exec(QStringLiteral(
           "insert into jxc_goodslist (gl_flag,gl_djh,gl_kdrq,g_sn,g_name,g_jm,dw_name,gl_dj,gl_sl,gl_zje,gl_lr,u_name,"
           "a_name,ck_sn,ck_name,ghs_sn,ghs_name,gg_name,color_name,gl_sysl,gl_fdmc,gl_dqkc,gl_sqsl,gl_sqje,gl_pjjj,"
           "gl_kc,gl_kczje,gl_checker,gl_chkrq,gl_note,gl_dzl,gl_tax,gl_taxdj,gl_taxje,gl_je,gl_lsj) values "
           "('qc','',?,?,?,?,?,?,?,?,0,'',?,?,?,'',?,?,?,?,'',0,?,?,?,?,?,'',?,?,1,0,?,0,?,0)"),
       {today, row.goods, goods.str(0, 0), goods.str(0, 1), goods.str(0, 2), p, d, round8(p * d), books::operatorName(),
        row.warehouse, row.warehouseName, QStringLiteral("同步"), goods.str(0, 3), goods.str(0, 4), d, round8(row.balance),
        round8(row.balanceValue), p, round8(row.book), round8(p * row.book), today, QStringLiteral("库存同步"), p,
        round8(p * d)});
  // The stock row's value follows the ledger's new balance, as every posting keeps it.
  exec(QStringLiteral("update jxc_kcsp set kc_zcb=? where ck_sn=? and g_sn=?"), {round8(p * row.book), row.warehouse, row.goods});
  return true;
}

void repairSetStock(const StockCheckRow& row, const QString& columns, const QVariantList& values) {
  QVariantList params = values;
  params << row.warehouse << row.goods;
  exec(QStringLiteral("update jxc_kcsp set ") + columns + QStringLiteral(" where ck_sn=? and g_sn=?"), params);
}

}  // namespace

// ---- average cost

namespace {
// The rows the edit rewrites are the goods' last ledger rows in the warehouse or in each
// warehouse: one dated on or before the closing date (a carry row, while no document has
// posted after it) belongs to the settled books.
QString averageCostClosedRefusal(const AverageCostEdit& edit) {
  const bool all = repairAllWarehouses(edit.warehouse);
  const QString lastDate = scalar(
      QStringLiteral("select min(d) from (select max(gl_kdrq) as d from jxc_goodslist where g_sn=?") +
          (all ? QString() : QStringLiteral(" and ck_sn=?")) + QStringLiteral(" group by ck_sn) l"),
      all ? QVariantList{edit.goods} : QVariantList{edit.goods, edit.warehouse});
  return books::closing::closedRefusal(lastDate, books::closing::Action::Change);
}
}  // namespace

QString averageCostMethodRefusal() {
  if (!books::fifoCosting()) return {};
  return QStringLiteral("当前成本核算方法为先进先出法，出库成本按入库批次计算，不能修改成本均价！");
}

QString averageCostRefusal(const AverageCostEdit& edit) {
  if (const QString method = averageCostMethodRefusal(); !method.isEmpty()) return method;
  if (edit.cost < 0) return QStringLiteral("商品均价不能为负数！");
  return averageCostClosedRefusal(edit);
}

namespace {
// A stock row's value at the average bound next: its book quantity × that average.
QString repairValueAt() { return sqlRound(QStringLiteral("coalesce(kc_zsl,0)*?"), 8); }
}  // namespace

void setGoodsAverageCost(const AverageCostEdit& edit) {
  if (const QString method = averageCostMethodRefusal(); !method.isEmpty()) throw CoreError(method);
  if (const QString closed = averageCostClosedRefusal(edit); !closed.isEmpty()) throw CoreError(closed);
  if (!averageCostRefusal(edit).isEmpty()) return;
  const double cost = round8(edit.cost);
  repairTransaction([&] {
    if (!repairAllWarehouses(edit.warehouse)) {
      // The stock row's value goes with its average, as the ledger's last running value does.
      exec(QStringLiteral("update jxc_kcsp set kc_cbj=?,kc_zcb=") + repairValueAt() +
               QStringLiteral(" where g_sn=? and ck_sn=?"),
           {cost, cost, edit.goods, edit.warehouse});
      repairPriceLastRow(edit.goods, edit.warehouse, cost);
      // The goods' average follows its stock rows, a 0 among them; with no book stock over all
      // warehouses they say nothing and it stays.
      const QString average =
          scalar(QStringLiteral("select ") + books::goodsAverageCostSql(QStringLiteral("?"), QStringLiteral("null")),
                 {edit.goods});
      if (!average.isEmpty())
        exec(QStringLiteral("update jxc_goods set g_pjjj=?,g_cbj=? where g_sn=?"),
             {round8(average.toDouble()), round8(average.toDouble()), edit.goods});
      return;
    }
    exec(QStringLiteral("update jxc_kcsp set kc_cbj=?,kc_zcb=") + repairValueAt() + QStringLiteral(" where g_sn=?"),
         {cost, cost, edit.goods});
    exec(QStringLiteral("update jxc_goods set g_pjjj=?,g_cbj=? where g_sn=?"), {cost, cost, edit.goods});
    const Rows warehouses = select(QStringLiteral("select ck_sn from jxc_ckxx order by ck_sn"));
    for (int i = 0; i < warehouses.size(); ++i) repairPriceLastRow(edit.goods, warehouses.str(i, 0), cost);
  });
}

// ---- outbound cost sync

QString outboundSyncRefusal() {
  if (!books::fifoCosting()) return {};
  return QStringLiteral("当前成本核算方法为先进先出法，出库成本按入库批次计算，") + QStringLiteral("\r\n\r\n") +
         QStringLiteral("不能进行出库成本价同步！");
}

OutboundCostResult syncOutboundCost(const OutboundCostSync& sync) {
  if (const QString refusal = outboundSyncRefusal(); !refusal.isEmpty()) throw CoreError(refusal);
  OutboundCostResult result;
  repairTransaction([&] {
    result = {};
    const QString start = openFrom(sync.startDate);
    QString sql = QStringLiteral("select distinct g_sn,ck_sn from jxc_goodslist where g_sn<>? and gl_kdrq>=? and ") +
                  outboundFlags();
    QVariantList params{books::kBalancingGoods, start};
    if (!repairAllWarehouses(sync.warehouse)) {
      sql += QStringLiteral(" and ck_sn=?");
      params << sync.warehouse;
    }
    const Rows pairs = select(sql + QStringLiteral(" order by g_sn,ck_sn"), params);
    QStringList returns;
    for (int i = 0; i < pairs.size(); ++i) {
      result.rowsRepriced += syncOutboundPair(pairs.str(i, 0), pairs.str(i, 1), start, sync.documents, returns);
      ++result.pairs;
    }
    // A purchase return's difference is its own, over all its lines: booked once all of them
    // took their new cost.
    for (const QString& number : returns) rebookPurchaseReturnDifference(number);
  });
  return result;
}

// ---- recompute

LedgerRecomputeResult recomputeLedger(const LedgerRecompute& recompute) {
  LedgerRecomputeResult result;
  repairTransaction([&] {
    result = {};
    const QString start = openFrom(recompute.startDate);
    result.openingRowsRemoved =
        exec(QStringLiteral("delete from jxc_goodslist where (ghs_name=? or ghs_name=?) and gl_flag='qc' and "
                            "gl_kdrq>=?"),
             {QStringLiteral("期初结转"), QStringLiteral("库存同步"), openFrom(QStringLiteral("0000-00-00"))});

    const bool one = !repairAllWarehouses(recompute.warehouse);
    const QString inWarehouse = one ? QStringLiteral(" and ck_sn=?") : QString();
    QVariantList warehouseParam;
    if (one) warehouseParam << recompute.warehouse;

    // Duplicate stock rows: the first row of each goods and warehouse stays.
    const Rows duplicates = select(QStringLiteral("select g_sn,ck_sn,min(id) from jxc_kcsp where 1=1") + inWarehouse +
                                       QStringLiteral(" group by ck_sn,g_sn having count(*)>1 order by ck_sn,g_sn"),
                                   warehouseParam);
    for (int i = 0; i < duplicates.size(); ++i)
      result.duplicateStockRows +=
          exec(QStringLiteral("delete from jxc_kcsp where g_sn=? and ck_sn=? and id<>?"),
               {duplicates.str(i, 0), duplicates.str(i, 1), duplicates.integer(i, 2)});

    // Re-walk every goods and warehouse from its first row on or after the start date.
    QVariantList walkParams{start, books::kBalancingGoods};
    walkParams += warehouseParam;
    const Rows starts = select(
        QStringLiteral("select k.g_sn,k.ck_sn,(select id from jxc_goodslist l where l.g_sn=k.g_sn and l.ck_sn=k.ck_sn "
                       "and l.gl_kdrq>=? order by l.gl_kdrq,l.id limit 1) from jxc_kcsp k where k.g_sn<>?") +
            (one ? QStringLiteral(" and k.ck_sn=?") : QString()) + QStringLiteral(" order by k.ck_sn,k.g_sn"),
        walkParams);
    for (int i = 0; i < starts.size(); ++i) {
      const qlonglong first = starts.integer(i, 2);
      if (first == 0) continue;
      recalcMovingAverage(QString::number(first), QStringLiteral("0"));
      ++result.pairsWalked;
    }

    // Goods totals and sold quantities cover every goods and warehouse.
    exec(QStringLiteral("update jxc_goods set g_kc=coalesce((select sum(kc_sl) from jxc_kcsp where "
                        "jxc_kcsp.g_sn=jxc_goods.g_sn),0)"));
    // The sums are read in one pass over the sales rows, then only the rows that differ are written.
    const Rows sold = select(QStringLiteral(
        "select a.g_sn,a.ck_sn,b.xssl from jxc_kcsp a,(select g_sn,ck_sn,sum(gl_sl) as xssl from jxc_goodslist "
        "where gl_flag='xs' or gl_flag='xt' group by g_sn,ck_sn) b where a.g_sn=b.g_sn and a.ck_sn=b.ck_sn and "
        "coalesce(a.kc_xssl,0)<>b.xssl"));
    for (int i = 0; i < sold.size(); ++i)
      result.soldQuantitiesFixed += exec(QStringLiteral("update jxc_kcsp set kc_xssl=? where ck_sn=? and g_sn=?"),
                                         {round8(sold.num(i, 2)), sold.str(i, 1), sold.str(i, 0)});
  });
  return result;
}

// ---- stock sync

QList<StockSyncChoice> stockSyncWays() {
  using W = StockSyncWay;
  if (books::settingOn(QStringLiteral("cs_sprk")) || books::settingOn(QStringLiteral("cs_spck")))
    return {{QStringLiteral("用结存数量替换帐面库存数量"), W::LedgerIntoBook},
            {QStringLiteral("用帐面库存数量替换结存数量"), W::BookIntoLedger},
            {QStringLiteral("用当前库存数量替换帐面库存数量"), W::CurrentIntoBook},
            {QStringLiteral("用帐面库存数量替换当前库存数量"), W::BookIntoCurrent}};
  return {{QStringLiteral("用结存数量替换当前库存数量"), W::LedgerIntoStock},
          {QStringLiteral("用当前库存数量替换结存数量"), W::StockIntoLedger}};
}

QString stockSyncRefusal() {
  return books::closing::closedRefusal(platform::clock::todayText(), books::closing::Action::Save);
}

StockSyncResult syncStock(StockSyncWay way, const QList<StockCheckRow>& rows) {
  StockSyncResult result;
  repairTransaction([&] {
    if (const QString closed = stockSyncRefusal(); !closed.isEmpty()) throw CoreError(closed);
    result = {};
    for (const StockCheckRow& row : rows) {
      bool totals = false;
      bool opening = false;
      switch (way) {
        case StockSyncWay::LedgerIntoStock:
          repairSetStock(row, QStringLiteral("kc_sl=?,kc_zsl=?"), {round8(row.balance), round8(row.balance)});
          totals = true;
          break;
        case StockSyncWay::StockIntoLedger:
          repairSetStock(row, QStringLiteral("kc_zsl=kc_sl"), {});
          opening = true;
          break;
        case StockSyncWay::LedgerIntoBook:
          repairSetStock(row, QStringLiteral("kc_zsl=?"), {round8(row.balance)});
          totals = true;
          break;
        case StockSyncWay::BookIntoLedger:
          opening = true;
          break;
        case StockSyncWay::CurrentIntoBook:
          repairSetStock(row, QStringLiteral("kc_zsl=?"), {round8(row.current)});
          break;
        case StockSyncWay::BookIntoCurrent:
          repairSetStock(row, QStringLiteral("kc_sl=?"), {round8(row.book)});
          totals = true;
          break;
      }
      // The book stock as the list loaded it, before the stock row was updated.
      if (opening && appendSyncOpeningRow(row, row.book - row.balance)) ++result.openingRows;
      if (totals) repairGoodsTotal(row.goods);
      ++result.rows;
    }
  });
  return result;
}

}  // namespace inventory
