/*
 * Keeps opening stock in step across the stock row (jxc_kcsp), the ledger row (jxc_goodslist), the
 * batches (jxc_rklist) and the totals and prices on jxc_goods. The add and modify functions ask
 * their refusal inside openingRun's transaction, before the first write, so a thrown CoreError
 * stops the work uncommitted. The moving-average functions write the given quantity and cost
 * straight into those rows, while the batch functions change a batch and then derive the other
 * rows from what the batches hold. Bulk opening serves both cost methods. The list functions build
 * SQL with its parameters and leave running it to the caller.
 */
#include "inventory/openingstock.h"

#include <QSet>

#include "core/bookslinks.h"
#include "core/bookssql.h"
#include "core/fifo.h"
#include "core/fifoowed.h"
#include "core/oplog.h"
#include "core/rounding.h"
#include "core/smallroutines.h"
#include "db/database.h"
#include "inventory/settlement.h"
#include "masterdata/goods.h"
#include "platform/clock.h"

namespace inventory::opening {
namespace {

using books::exec;
using books::exists;
using books::scalar;
using books::scalarNum;

// The body may run again when an attempt is retried, so it must reset any captured result it adds
// to, as deleteOpenings and bulkOpen do. Each attempt has its own transaction, and an exception
// from the body skips the commit.
void openingRun(const std::function<void()>& body) {
  books::StatementScope scope;
  retryTransient(books::conn(), [&] {
    Transaction tx(books::conn());
    body();
    tx.commit();
  });
}

// Returns an empty string when both values may stand. Zero is accepted for both, and when both are
// negative the quantity is the one reported.
QString openingValueRefusal(const OpeningEntry& e) {
  if (e.qty < 0) return QString::fromUtf8(kNegativeQuantity);
  if (e.cost < 0) return QString::fromUtf8(kNegativeCost);
  return {};
}

// The goods carries what a data settlement closed in the warehouse: the ledger row the
// settlement carried forward (an opening row by its code, but no opening stock), or a batch
// some document brought in.  Opening stock of such a goods is business already.
bool carriedBySettlement(const QString& goods, const QString& warehouse) {
  // A batch without a document number may hold null or an empty string there, and coalesce treats
  // the two alike. The parameters follow the text: goods, warehouse and mark for the first select,
  // then those of the batch ids.
  return exists(QStringLiteral("select 1 from jxc_goodslist where g_sn=? and ck_sn=? and gl_flag='qc' and ghs_name=? "
                               "union all select 1 from jxc_rklist where id in (") +
                    batchIdsOfGoodsSql() + QStringLiteral(") and coalesce(gl_djh,'')<>''"),
                QVariantList{goods, warehouse, settlement::kCarryForward} + batchIdsParams(goods, warehouse));
}

// The goods has a ledger row with a document number in the warehouse, or a carried balance.
bool openingHasBusiness(const QString& goods, const QString& warehouse) {
  // A null document number fails the <>'' test just as an empty one does, so opening rows do not
  // count as business here. The settlement test runs when this one finds nothing.
  return exists(QStringLiteral("select 1 from jxc_goodslist where g_sn=? and ck_sn=? and gl_djh<>'' limit 1"),
                {goods, warehouse}) ||
         carriedBySettlement(goods, warehouse);
}

// Tests that the row is there, not what it holds: goods opened with quantity 0 count as opened.
bool openingHasStockRow(const QString& goods, const QString& warehouse) {
  return exists(QStringLiteral("select 1 from jxc_kcsp where g_sn=? and ck_sn=?"), {goods, warehouse});
}

// The order is fixed: openingWrite reads these columns by position, from the name at `first` to
// the remark at `first` + 5. A column added or moved here must be matched there.
const char* const kOpeningGoodsColumns = "g_name,g_jm,dw_name,gg_name,color_name,g_bz";

// The stock row, the "qc" ledger row and its batch, as the goods stands (its names in
// `names` at `row`, columns as kOpeningGoodsColumns from `first`); then the goods' stock
// and prices.
void openingWrite(const OpeningEntry& e, bool ensureBalancing, const books::Rows& names, int row, int first) {
  // The cost goes in as entered; the batch functions put the rounded one in afterwards. Bulk
  // opening passes false for ensureBalancing because it calls ensureDiscountGoodsStockRows once
  // before its loop.
  masterdata::goods::writeOpeningStock({.code = e.goods,
                                        .name = names.str(row, first),
                                        .shortCode = names.str(row, first + 1),
                                        .unit = names.str(row, first + 2),
                                        .spec = names.str(row, first + 3),
                                        .colour = names.str(row, first + 4),
                                        .remark = names.str(row, first + 5),
                                        .warehouseSn = e.warehouse,
                                        .warehouseName = e.warehouseName,
                                        .price = e.cost,
                                        .qty = e.qty,
                                        .ensureBalancingRows = ensureBalancing,
                                        .addToMonthSummary = false});
  // The quantity is added, not set, because g_kc also covers the other warehouses, while the
  // prices are simply replaced. With 10 pieces elsewhere, opening 5 at 2.00 leaves g_kc at 15 and
  // all three prices at 2.00.
  exec(QStringLiteral("update jxc_goods set g_kc=coalesce(g_kc,0)+?,g_jj=?,g_scjj=?,g_pjjj=? where g_sn=?"),
       {e.qty, e.cost, e.cost, e.cost, e.goods});
}

// For a single goods: reads the names itself and throws before any write of its own when the code
// is unknown. Bulk opening uses the other overload, since its candidate query has already fetched
// the names.
void openingWrite(const OpeningEntry& e, bool ensureBalancing) {
  const books::Rows g = books::select(QStringLiteral("select ") + QString::fromLatin1(kOpeningGoodsColumns) +
                                          QStringLiteral(" from jxc_goods where g_sn=?"),
                                      {e.goods});
  if (g.empty()) throw CoreError(QStringLiteral("商品不存在：") + e.goods);
  openingWrite(e, ensureBalancing, g, 0, 0);
}

QString openingWarehouseName(const QString& warehouse) {
  return scalar(QStringLiteral("select ck_name from jxc_ckxx where ck_sn=?"), {warehouse});
}

// FIFO: the stock row, the opening ledger row and the goods' costs from the batches.  The
// value is what the batches hold, each its own rounded amount: two batches of 0.5 at 1.23 are
// 0.62 each, 1.24 together, so that the last piece sold leaves nothing behind.  A batch counts
// with what it still holds (its open quantity and the value its standing pieces left it), not
// with what it came in with, and the pieces the goods still owes in the warehouse (taken
// beyond the batches, not yet covered) are taken off: the stock is the batches less the debt.
void openingRecomputeFromBatches(const QString& goods, const QString& warehouse) {
  // One row of four sums: open quantity, batch value, owed quantity, owed value. The batch
  // parameters are passed twice because that subquery occurs twice, and goods and warehouse twice
  // for the two owed sums; the order must follow the question marks.
  const books::Rows r = books::select(
      QStringLiteral("select (select coalesce(sum(gl_sysl),0) from jxc_rklist where id in (") + batchIdsOfGoodsSql() +
          QStringLiteral(")),(select coalesce(sum(") + batchValueSql(QStringLiteral("jxc_rklist")) +
          QStringLiteral("),0) from jxc_rklist where id in (") + batchIdsOfGoodsSql() +
          QStringLiteral(")),(select coalesce(sum(") + owedQuantitySql(QStringLiteral("s")) +
          QStringLiteral("),0) from jxc_cklist s where s.g_sn=? and s.ck_sn=? and ") + owedPieceSql(QStringLiteral("s")) +
          QStringLiteral("),(select coalesce(sum(") + owedValueSql(QStringLiteral("s")) +
          QStringLiteral("),0) from jxc_cklist s where s.g_sn=? and s.ck_sn=? and ") + owedPieceSql(QStringLiteral("s")) +
          QStringLiteral(")"),
      batchIdsParams(goods, warehouse) + batchIdsParams(goods, warehouse) +
          QVariantList{goods, warehouse, goods, warehouse});
  // Rounded before the zero test, so that a tiny remainder of floating-point sums does not pass
  // for stock. The result is negative when more is owed than the batches hold.
  const double q = round8(r.num(0, 0) - r.num(0, 2));
  double a = books::roundTotal(r.num(0, 1) - r.num(0, 3));
  // The unit cost is derived from the value, not taken from a batch. Two batches of 0.5 worth 0.62
  // each give q = 1 and a = 1.24, so at two decimals c is 1.24 although both came in at 1.23.
  double c = 0;
  // Without quantity there is nothing to divide by: the cost stays 0 and any leftover value is
  // dropped.
  if (books::isZero(q)) {
    a = 0;
  } else {
    // Quantity and value can differ in sign once debts are taken off; abs keeps the unit cost from
    // going below zero.
    c = roundTo(std::abs(a / q), books::moneyDecimals());
  }
  exec(QStringLiteral("update jxc_kcsp set kc_cbj=?,kc_sl=?,kc_zsl=?,kc_zcb=? where g_sn=? and ck_sn=?"),
       {c, q, q, a, goods, warehouse});
  // The empty document number picks out the opening row, so numbered ledger rows keep their
  // figures.
  exec(QStringLiteral("update jxc_goodslist set gl_dj=?,gl_taxdj=?,gl_pjjj=?,gl_sl=?,gl_kc=?,gl_zje=?,gl_je=?,gl_kczje=? "
                      "where g_sn=? and ck_sn=? and gl_djh=''"),
       {c, c, c, q, q, a, a, a, goods, warehouse});
  // Must follow the jxc_kcsp update above, since it sums those rows over all warehouses. Summing
  // afresh needs no old quantity, unlike the difference modifyOpening applies.
  exec(QStringLiteral("update jxc_goods set g_kc=(select coalesce(sum(kc_sl),0) from jxc_kcsp where g_sn=?),"
                      "g_jj=?,g_scjj=?,g_pjjj=? where g_sn=?"),
       {goods, c, c, c, goods});
}

// Under FIFO the batch written with the opening row carries the receipt date and the
// rounded cost; the ledger row is marked as the batches' opening row and holds what the batch
// holds (the caller rebuilds the stock row from it).
void openingDateTheBatch(const OpeningEntry& e, double cost, double amount) {
  // The flag and the empty number keep this to opening batches. The quantity is left as
  // openingWrite stored it; the date, cost and amount are replaced.
  exec(QStringLiteral("update jxc_rklist set gl_kdrq=?,gl_dj=?,gl_zje=? where gl_flag='qc' and gl_djh='' and id in (") +
           batchIdsOfGoodsSql() + QStringLiteral(")"),
       QVariantList{e.receiptDate, cost, amount} + batchIdsParams(e.goods, e.warehouse));
  exec(QStringLiteral("update jxc_goodslist set idck=-1,gl_zje=?,gl_je=?,gl_kczje=? where gl_flag='qc' and gl_djh='' and "
                      "g_sn=? and ck_sn=?"),
       {amount, amount, amount, e.goods, e.warehouse});
}

// Works on a copy, and a name the caller supplied wins over the lookup. The add functions call it
// before openingRun, so a retry does not repeat the lookup.
OpeningEntry openingNamed(OpeningEntry e) {
  if (e.warehouseName.isEmpty()) e.warehouseName = openingWarehouseName(e.warehouse);
  return e;
}

// The refusal functions return text so that a screen can ask beforehand; inside a transaction this
// turns the same text into an exception that prevents the commit.
void openingRefuseIf(const QString& refusal) {
  if (!refusal.isEmpty()) throw CoreError(refusal);
}

// Read inside the modify's transaction: the opening stock another operator deleted since
// the list was read is not written again.
void openingRefuseIfGone(const OpeningEntry& e) {
  // Updating a missing row changes nothing and raises no error, so without this test modifyOpening
  // would still go on to alter the total and prices on jxc_goods.
  if (!openingHasStockRow(e.goods, e.warehouse)) throw CoreError(QString::fromUtf8(kOpeningGone));
}

// The id must also match the goods, the warehouse and the marks of an opening batch, so an id
// belonging to other goods or to a document's batch is refused as gone.
void batchRefuseIfGone(const OpeningEntry& e) {
  if (!exists(QStringLiteral("select 1 from jxc_rklist where id=? and g_sn=? and ck_sn=? and gl_flag='qc' and gl_djh=''"),
              {e.batchId, e.goods, e.warehouse}))
    throw CoreError(QString::fromUtf8(kOpeningGone));
}

}  // namespace

QString openingDate() {
  return QString::number(platform::clock::today().year() - 5) + QStringLiteral("-01-01");
}

// An existing stock row is reported ahead of a negative value. The answer can be outdated by the
// time of saving, which is why addOpening asks again in its transaction.
QString addRefusal(const OpeningEntry& e) {
  if (openingHasStockRow(e.goods, e.warehouse)) return QString::fromUtf8(kAlreadyOpened);
  return openingValueRefusal(e);
}

// Serves both cost methods: modifyOpening and modifyBatch each ask it after checking that the
// opening stock still exists.
QString modifyRefusal(const OpeningEntry& e) {
  if (openingHasBusiness(e.goods, e.warehouse)) return QString::fromUtf8(kHasBusiness);
  return openingValueRefusal(e);
}

void addOpening(const OpeningEntry& entry) {
  const OpeningEntry e = openingNamed(entry);
  openingRun([&] {
    openingRefuseIf(addRefusal(e));
    openingWrite(e, true);
  });
}

void modifyOpening(const OpeningEntry& e) {
  openingRun([&] {
    openingRefuseIfGone(e);
    openingRefuseIf(modifyRefusal(e));
    // Called while the rows still hold the old figures: it is given the goods and warehouse but no
    // old quantity.
    masterdata::goods::takeOpeningOutOfMonthSummary(e.goods, e.warehouse);
    ensureDiscountGoodsStockRows();
    // Must be read before the update below overwrites kc_sl, because the goods' total is moved by
    // the difference.
    const double old = scalarNum(QStringLiteral("select kc_sl from jxc_kcsp where g_sn=? and ck_sn=?"), {e.goods, e.warehouse});
    const double amount = books::roundTotal(e.qty * e.cost);
    exec(QStringLiteral("update jxc_kcsp set kc_cbj=?,kc_sl=?,kc_zsl=? where g_sn=? and ck_sn=?"),
         {e.cost, e.qty, e.qty, e.goods, e.warehouse});
    // In the opening row the quantity received, the balance and the open quantity are the same
    // number, and so are the three amounts.
    exec(QStringLiteral("update jxc_goodslist set gl_dj=?,gl_pjjj=?,gl_taxdj=?,gl_sl=?,gl_kc=?,gl_sysl=?,gl_zje=?,gl_kczje=?,gl_je=? "
                        "where g_sn=? and ck_sn=? and gl_djh=''"),
         {e.cost, e.cost, e.cost, e.qty, e.qty, e.qty, amount, amount, amount, e.goods, e.warehouse});
    // The opening batch follows, so that a later change of cost method finds it right.
    exec(QStringLiteral("update jxc_rklist set gl_dj=?,gl_sl=?,gl_sysl=?,gl_zje=? where gl_flag='qc' and gl_djh='' and "
                        "id in (") +
             batchIdsOfGoodsSql() + QStringLiteral(")"),
         QVariantList{e.cost, e.qty, e.qty, amount} + batchIdsParams(e.goods, e.warehouse));
    // Moves the total by the change alone, leaving other warehouses' share intact. With 30 in
    // total and 10 here, a new quantity of 4 adds -6 and gives 24.
    exec(QStringLiteral("update jxc_goods set g_kc=coalesce(g_kc,0)+?,g_jj=?,g_scjj=?,g_pjjj=? where g_sn=?"),
         {e.qty - old, e.cost, e.cost, e.cost, e.goods});
    // Comes last because it works from the ledger row, which must already carry the new amounts.
    rebuildOpeningStockRow(e.goods, e.warehouse);
  });
}

// Counts the goods deleted; those kept are reported one by one in `lines`.
QString DeleteResult::summary() const {
  return QStringLiteral("成功删除：") + QString::number(deleted) + QStringLiteral("  个商品信息。");
}

// Goods with business do not stop the run: each gets a line naming what blocks it, and the rest
// are still deleted in the same transaction. The checks go from jxc_jhsp to jxc_lsxssp, the ledger
// and the settlement, and the first hit is the one reported.
DeleteResult deleteOpenings(const QString& warehouse, const QStringList& goods) {
  DeleteResult result;
  openingRun([&] {
    // A retry starts over, so lines and counts from a failed attempt must not remain.
    result = {};
    QSet<QString> done;
    for (const QString& g : goods) {
      // Without this, a repeated goods would be counted twice or have its refusal line shown
      // twice.
      if (done.contains(g)) continue;
      done.insert(g);
      // The item rows carry no warehouse condition of their own here; the join to jxc_jhd supplies
      // it. The lowest id wins when several documents qualify.
      QString number = scalar(QStringLiteral("select a.gl_djh from jxc_jhsp a,jxc_jhd b where a.gl_djh=b.gl_djh and a.g_sn=? "
                                             "and b.ck_sn=? order by a.id limit 1"),
                              {g, warehouse});
      if (number.isEmpty())
        number = scalar(QStringLiteral("select a.gl_djh from jxc_lsxssp a,jxc_lsxsd b where a.gl_djh=b.gl_djh and a.g_sn=? "
                                       "and b.ck_sn=? order by a.id limit 1"),
                        {g, warehouse});
      if (number.isEmpty())
        number = scalar(QStringLiteral("select gl_djh from jxc_goodslist where gl_flag<>'qc' and g_sn=? and ck_sn=? order by id limit 1"),
                        {g, warehouse});
      // A balance a settlement carried stays: its rows are the closed books, not opening stock.
      if (number.isEmpty() && carriedBySettlement(g, warehouse)) number = settlement::kCarryForward;
      const QString name = scalar(QStringLiteral("select g_name from jxc_goods where g_sn=?"), {g});
      if (!number.isEmpty()) {
        result.lines << QStringLiteral("商品编号：") + g + QStringLiteral(" 商品名称：") + name +
                            QStringLiteral("  已发生过业务，单据号：") + number + QStringLiteral(" 不能删除！");
        continue;
      }
      const books::Rows stock =
          books::select(QStringLiteral("select kc_sl from jxc_kcsp where g_sn=? and ck_sn=?"), {g, warehouse});
      // Read before the row is deleted, as both the log and the goods' total need it. A missing
      // stock row counts as 0, and the ledger rows and batches are still cleared.
      const double qty = stock.empty() ? 0 : stock.num(0, 0);
      writeLog(QStringLiteral("删除期初建账商品数据商品编号：") + g + QStringLiteral("，商品名称：") + name +
               QStringLiteral("，操作员：") + books::operatorName() + QStringLiteral("，仓库编号：") + warehouse +
               QStringLiteral("，库存数量：") + books::num(qty));
      masterdata::goods::takeOpeningOutOfMonthSummary(g, warehouse);
      exec(QStringLiteral("delete from jxc_kcsp where g_sn=? and ck_sn=?"), {g, warehouse});
      ensureDiscountGoodsStockRows();
      // Takes off this warehouse's share: a total of 12 with 5 here becomes 7. The prices on
      // jxc_goods stay as they are.
      exec(QStringLiteral("update jxc_goods set g_kc=coalesce(g_kc,0)-? where g_sn=?"), {qty, g});
      // No flag or number is tested here; the business checks above decide that the goods' rows in
      // this warehouse may go.
      exec(QStringLiteral("delete from jxc_goodslist where g_sn=? and ck_sn=?"), {g, warehouse});
      exec(QStringLiteral("delete from jxc_rklist where id in (") + batchIdsOfGoodsSql() + QStringLiteral(")"),
           batchIdsParams(g, warehouse));
      ++result.deleted;
    }
  });
  return result;
}

// The quantity is checked once because all goods share it, and costs are raised to at least 0 in
// the loop, so no goods needs its own value refusal.
int bulkOpen(const BulkOpening& b) {
  if (b.qty < 0) throw CoreError(QString::fromUtf8(kNegativeQuantity));
  int opened = 0;
  // Read once before the transaction, so that all goods of the run, retries included, follow the
  // same cost method.
  const bool fifo = books::fifoCosting();
  openingRun([&] {
    opened = 0;
    // Leaving out goods that have a stock row in the warehouse does the work of addRefusal. The
    // code and price come first, so the shared columns start at index 2.
    QString sql = QStringLiteral("select g_sn,g_jj,") + QString::fromLatin1(kOpeningGoodsColumns) +
                  QStringLiteral(" from jxc_goods where g_sn<>'00000000' and g_sn not in (select g_sn from jxc_kcsp where ck_sn=?)");
    QVariantList params{b.warehouse};
    if (!b.classSn.isEmpty()) {
      sql += QStringLiteral(" and gc_sn=?");
      params << b.classSn;
    }
    const books::Rows candidates = books::select(sql + QStringLiteral(" order by g_sn"), params);
    // With nothing to open, the empty transaction is committed and the answer is 0, before any
    // balancing rows are touched.
    if (candidates.empty()) return;
    ensureDiscountGoodsStockRows();
    const QString name = b.warehouseName.isEmpty() ? openingWarehouseName(b.warehouse) : b.warehouseName;
    for (int i = 0; i < candidates.size(); ++i) {
      // A preset price below 0 opens at 0: opening stock never carries a negative cost.
      const OpeningEntry e{.goods = candidates.str(i, 0),
                           .warehouse = b.warehouse,
                           .warehouseName = name,
                           .qty = b.qty,
                           .cost = std::max(0.0, candidates.num(i, 1)),
                           .receiptDate = b.receiptDate};
      openingWrite(e, false, candidates, i, 2);
      // openingWrite takes no receipt date, so under FIFO the batch gets it here with its amount:
      // 3 pieces at 1.25 give 3.75.
      if (fifo) openingDateTheBatch(e, e.cost, books::roundTotal(e.qty * e.cost));
      ++opened;
    }
  });
  return opened;
}

// Tests for rows that are not opening rows, rather than for a stock row as addRefusal does, so
// goods that already have opening batches can take another one.
QString batchAddRefusal(const OpeningEntry& e) {
  if (exists(QStringLiteral("select 1 from jxc_goodslist where gl_flag<>'qc' and g_sn=? and ck_sn=? limit 1"),
             {e.goods, e.warehouse}) ||
      carriedBySettlement(e.goods, e.warehouse))
    return QString::fromUtf8(kBatchHasBusiness);
  // The receipt date tells the batches of a goods in a warehouse apart; a second entry for the
  // same date has to go through modifyBatch.
  if (exists(QStringLiteral("select 1 from jxc_rklist where id in (") + batchIdsOfGoodsSql() +
                 QStringLiteral(") and gl_kdrq=?"),
             batchIdsParams(e.goods, e.warehouse) + QVariantList{e.receiptDate}))
    return QString::fromUtf8(kBatchDateTaken);
  return openingValueRefusal(e);
}

// The first batch of a goods creates the stock and ledger rows along with it. A later one is
// inserted alone, and the existing rows are recomputed from all batches.
void addBatch(const OpeningEntry& entry) {
  const OpeningEntry e = openingNamed(entry);
  openingRun([&] {
    openingRefuseIf(batchAddRefusal(e));
    // The amount is built from the rounded cost so that the two agree. At two decimals, 10 pieces
    // at 1.236 are stored as 1.24 and 12.40, not 12.36.
    const double cost = roundTo(e.cost, books::moneyDecimals());
    const double amount = books::roundTotal(cost * e.qty);
    if (!openingHasStockRow(e.goods, e.warehouse)) {
      openingWrite(e, true);
      // Replaces the unrounded cost openingWrite has just stored in the batch, and brings the
      // ledger amounts in line with it.
      openingDateTheBatch(e, cost, amount);
      exec(QStringLiteral("update jxc_goods set g_kc=(select coalesce(sum(kc_sl),0) from jxc_kcsp where g_sn=?) where g_sn=?"),
           {e.goods, e.goods});
      rebuildOpeningStockRow(e.goods, e.warehouse);
      // Leaves the body only; openingRun still commits.
      return;
    }
    masterdata::goods::takeOpeningOutOfMonthSummary(e.goods, e.warehouse);
    ensureDiscountGoodsStockRows();
    // No ledger row is added: the single opening row stands for all batches. The -1 in id2 marks
    // the new batch until its id is known.
    exec(QStringLiteral("insert into jxc_rklist (gl_flag,gl_djh,gl_kdrq,g_sn,gl_dj,gl_sl,gl_zje,ck_sn,gl_sysl,gl_dqkc,id2) "
                        "values ('qc','',?,?,?,?,?,?,?,0,-1)"),
         {e.receiptDate, e.goods, cost, e.qty, amount, e.warehouse, e.qty});
    // The id exists only after the insert, so id2 is filled in a second step; the -1 restricts it
    // to batches still waiting for theirs.
    exec(QStringLiteral("update jxc_rklist set id2=id where gl_flag='qc' and id2=-1 and id in (") +
             batchIdsOfGoodsSql(false) + QStringLiteral(")"),
         batchIdsParams(e.goods));
    // Needs the new batch in place, and must run before the rebuild, which reads the ledger row
    // updated here.
    openingRecomputeFromBatches(e.goods, e.warehouse);
    rebuildOpeningStockRow(e.goods, e.warehouse);
  });
}

// Giving a batch a date that is already taken merges the two: the other row is deleted and the
// edited one keeps its id.
void modifyBatch(const OpeningEntry& e) {
  openingRun([&] {
    batchRefuseIfGone(e);
    openingRefuseIf(modifyRefusal(e));
    masterdata::goods::takeOpeningOutOfMonthSummary(e.goods, e.warehouse);
    ensureDiscountGoodsStockRows();
    // Looks for a batch on the target date other than the edited one. Its quantity must be read
    // before the delete below removes it.
    const books::Rows other = books::select(
        QStringLiteral("select gl_sl from jxc_rklist where id in (") + batchIdsOfGoodsSql() +
            QStringLiteral(") and gl_kdrq=? and id<>? order by id limit 1"),
        batchIdsParams(e.goods, e.warehouse) + QVariantList{e.receiptDate, e.batchId});
    const double merged = other.empty() ? 0 : other.num(0, 0);
    if (!other.empty())
      exec(QStringLiteral("delete from jxc_rklist where id in (") + batchIdsOfGoodsSql() +
               QStringLiteral(") and gl_kdrq=? and id<>?"),
           batchIdsParams(e.goods, e.warehouse) + QVariantList{e.receiptDate, e.batchId});
    const double cost = roundTo(e.cost, books::moneyDecimals());
    // The merged batch takes the edited cost, and the absorbed batch's cost is dropped. Editing to
    // 4 at 2.50 on a date that holds 6 at 3.00 gives 10 at 2.50, amount 25.00.
    const double qty = merged + e.qty;
    // Received and open quantity are set alike, which fits because goods with business were
    // refused above.
    exec(QStringLiteral("update jxc_rklist set gl_kdrq=?,gl_sl=?,gl_sysl=?,gl_dj=?,gl_zje=? where id=?"),
         {e.receiptDate, qty, qty, cost, books::roundTotal(qty * cost), e.batchId});
    openingRecomputeFromBatches(e.goods, e.warehouse);
    rebuildOpeningStockRow(e.goods, e.warehouse);
  });
}

Statement goodsListStatement(const QString& warehouse, const QString& classSn) {
  Statement st;
  // The warehouse is tested inside the joined select. Tested in the outer where, it would drop the
  // goods without a stock row, which are listed here with a null gsn.
  st.sql = QStringLiteral(
      "select a.*,b.g_sn as gsn from jxc_goods a left join (select g_sn from jxc_kcsp where ck_sn=?) b on a.g_sn=b.g_sn "
      "where a.g_jy=0 and a.g_sn<>'00000000'");
  // Must be added before the class, because its question mark comes first in the text.
  st.params << warehouse;
  if (!classSn.isEmpty()) {
    st.sql += QStringLiteral(" and a.gc_sn=?");
    st.params << classSn;
  }
  st.sql += QStringLiteral(" order by a.g_sn");
  return st;
}

namespace {
// The goods with business in the warehouse: a ledger row with a document number, or what a
// settlement carried (its carry-forward row, a batch a document brought in).
const char* const kOpeningBusiness =
    " left join (select g_sn as ggsn from jxc_goodslist where ck_sn=? and (gl_djh<>'' or (gl_flag='qc' and "
    "ghs_name=?)) union select g_sn from jxc_rklist where ck_sn=? and coalesce(gl_djh,'')<>'') e on a.g_sn=e.ggsn";

// A list of the warehouse's goods on sale but the balancing goods, by class: `selectFrom`
// reads them (the goods a, their class c), `stocked` names the rows of the warehouse and
// `ordered` the rows whose order the list keeps within a class.
Statement openingGoodsStatement(const QString& selectFrom, const QString& stocked, const QString& ordered,
                                const QString& warehouse) {
  Statement st;
  // The union in the business join removes duplicates, so goods with many documents still give one
  // row per stock row or batch. Goods without business get a null ggsn.
  st.sql = selectFrom + QString::fromLatin1(kOpeningBusiness) + QStringLiteral(" where ") + stocked +
           QStringLiteral(".ck_sn=? and a.g_jy=0 and a.g_sn<>'00000000' order by a.gc_sn,") + ordered +
           QStringLiteral(".id");
  // The warehouse appears three times: in the ledger half of the business join, in its batch half
  // and in the final where; the mark belongs to the ledger half.
  st.params << warehouse << settlement::kCarryForward << warehouse << warehouse;
  return st;
}
}  // namespace

Statement openingListStatement(const QString& warehouse) {
  // The goods are joined inner, so a stock row whose goods no longer exists is not listed, while
  // goods without a known class stay with a null class name.
  return openingGoodsStatement(
      QStringLiteral("select b.id,a.gc_sn,a.g_sn,a.g_name,c.gc_name,a.dw_name,a.gg_name,a.color_name,b.kc_sl,b.kc_cbj,"
                     "a.g_jm,a.g_sptm,e.ggsn from jxc_kcsp b inner join jxc_goods a on a.g_sn=b.g_sn "
                     "left join jxc_goodsclass c on a.gc_sn=c.gc_sn"),
      QStringLiteral("b"), QStringLiteral("a"), warehouse);
}

Statement batchListStatement(const QString& warehouse) {
  // The stock row is joined left, so a batch is listed even without one. kc_sl and kc_cbj belong
  // to the goods and repeat on each of its batches; gl_sl and gl_dj are the batch's own.
  return openingGoodsStatement(
      QStringLiteral("select r.id,a.gc_sn,a.g_sn,a.g_name,c.gc_name,a.dw_name,a.gg_name,a.color_name,b.kc_sl,b.kc_cbj,"
                     "a.g_jm,a.g_sptm,a.g_sccs,a.g_jj,r.gl_kdrq,r.gl_sl,r.gl_dj,e.ggsn from jxc_rklist r "
                     "inner join jxc_goods a on a.g_sn=r.g_sn left join jxc_goodsclass c on a.gc_sn=c.gc_sn "
                     "left join jxc_kcsp b on b.g_sn=r.g_sn and b.ck_sn=r.ck_sn"),
      QStringLiteral("r"), QStringLiteral("r"), warehouse);
}

// Unknown goods give an empty code and name. Goods whose class row is missing still return their
// class code.
GoodsClass classOfGoods(const QString& goods) {
  const books::Rows r = books::select(
      QStringLiteral("select a.gc_sn,c.gc_name from jxc_goods a left join jxc_goodsclass c on a.gc_sn=c.gc_sn where a.g_sn=?"),
      {goods});
  if (r.empty()) return {};
  return {r.str(0, 0), r.str(0, 1)};
}

}  // namespace inventory::opening
