#pragma once
#include <QList>
#include <QString>
#include <QStringList>

#include "db/database.h"

// Opening stock ("期初建帐"): goods put into a warehouse with a quantity and a cost before
// business starts, changed or removed while the goods has no business there, and whole
// classes opened at once.  Under moving average one opening per goods and warehouse; under
// FIFO every opening is a batch with its own receipt date and the stock row, the opening
// ledger row and the goods' costs follow the batches.
//
// Each add, modify, delete and bulk opening is one transaction; the refusals are asked
// first (and tested again inside).  Nothing here shows a dialog.
namespace inventory::opening {

inline const char* const kNoWarehouse = "没有仓库信息，需要先添加仓库信息！";
inline const char* const kAlreadyOpened = "当前仓库中已存在该商品，不能重复建账！";
inline const char* const kHasBusiness = "该商品发生过业务，不能修改建账信息！";
inline const char* const kBatchHasBusiness = "该商品已经发生业务，不能重复建账！";
inline const char* const kBatchDateTaken = "该商品的入库日期信息已经存在，\r\n\r\n不需要添加，可以修改数量！";
inline const char* const kNegativeQuantity = "期初数量不能为负数！";
inline const char* const kNegativeCost = "成本价不能为负数！";
inline const char* const kOpeningGone = "该商品的期初建账信息已不存在，不能修改！";
inline const char* const kDeleteQuestion = "您确定要删除选中期初建账商品信息吗！";

// "yyyy-01-01" of the current year minus five.
QString openingDate();

struct OpeningEntry {
  QString goods;          // g_sn
  QString warehouse;      // ck_sn
  QString warehouseName = {};  // ck_name as the list shows it
  double qty = 0;
  double cost = 0;
  QString receiptDate = {};  // FIFO: the batch's receipt date "yyyy-MM-dd"
  qlonglong batchId = 0;  // FIFO modify: the batch edited
};

// ---- moving average

// Adding: the goods already has a stock row in the warehouse, or a negative value; "" when it may.
QString addRefusal(const OpeningEntry& entry);
// Modifying or deleting: the goods has a ledger row with a document number in the warehouse,
// or a data settlement carried its stock there (its carry-forward row, a batch a document
// brought in): carried stock is business, not opening stock.
QString modifyRefusal(const OpeningEntry& entry);

// Stock row, opening ledger row (and its batch), the goods' stock and costs.
void addOpening(const OpeningEntry& entry);
// The stock row, the opening ledger row and the goods' total stock and costs follow the new
// quantity and cost.  Opening stock deleted meanwhile (by another operator) is refused.
void modifyOpening(const OpeningEntry& entry);

struct DeleteResult {
  QStringList lines;  // one per goods kept because of business
  int deleted = 0;
  QString summary() const;  // "成功删除：" n "  个商品信息。"
};
// Deletes the opening stock of each goods (in order) that has no business in the warehouse:
// its stock row, every ledger row and batch there, its share of the goods' total stock.  A
// goods named twice (two batches) goes once.  Stock a settlement carried counts as business
// (its result line names the carry-forward mark instead of a number).
DeleteResult deleteOpenings(const QString& warehouse, const QStringList& goods);

struct BulkOpening {
  QString warehouse = {};
  QString warehouseName = {};
  QString classSn = {};  // exact gc_sn; "" for every goods
  double qty = 1;
  QString receiptDate = {};  // FIFO: the batches' receipt date
};
// Every goods without a stock row in the warehouse (of the class when given) opened with the
// quantity at its preset purchase price; answers how many.
int bulkOpen(const BulkOpening& bulk);

// ---- FIFO batches

// Adding a batch: a negative value, or the goods has business other than opening stock in
// the warehouse (stock a settlement carried included), or a batch of that receipt date already.  "" when it may.
QString batchAddRefusal(const OpeningEntry& entry);
void addBatch(const OpeningEntry& entry);
// The batch `entry.batchId` takes the date, quantity and cost; another batch of that date is
// absorbed (its quantity added, its amount the merged quantity at the cost).  A batch
// deleted meanwhile is refused, so that it absorbs no other batch.
void modifyBatch(const OpeningEntry& entry);

// ---- the screen's lists

// Active goods other than the balancing goods, with gsn set when the goods already has a
// stock row in the warehouse; of the class when given (exactly).  By code.
Statement goodsListStatement(const QString& warehouse, const QString& classSn = {});
// One row per stock row of the warehouse (id, gc_sn, g_sn, g_name, gc_name, dw_name,
// gg_name, color_name, kc_sl, kc_cbj, g_jm, g_sptm) with ggsn set when the goods has business
// there; by class, then goods.
Statement openingListStatement(const QString& warehouse);
// FIFO: one row per batch of the warehouse with the goods' stock row and the batch's id,
// gl_kdrq, gl_sl, gl_dj (and g_sccs, g_jj), ggsn as above; by class, then batch.
Statement batchListStatement(const QString& warehouse);
// The class name and code of the goods (for the bulk dialog).
struct GoodsClass {
  QString sn, name;
};
GoodsClass classOfGoods(const QString& goods);

}  // namespace inventory::opening
