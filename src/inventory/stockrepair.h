#pragma once
#include <QList>
#include <QString>

// The stock repair tools of the stock query and the stock check: the average cost edit,
// the outbound cost price sync, the ledger balance recompute and the stock sync.
//
// Each run is one transaction: a failure rolls everything back (nothing is half-rewritten)
// and is thrown to the application's handler.  The questions ("…现在是否同步？") are asked
// by the dialogs before they call a run; the runs ask nothing and show nothing.
namespace inventory {

// ---- Average cost edit ("修改当前库存均价")

struct AverageCostEdit {
  QString goods;      // g_sn
  QString warehouse;  // ck_sn, or "-1" for every warehouse
  double cost = 0;    // the new average cost
};

// Under FIFO the edit is refused whatever the goods: what stock leaves at is its batches' cost,
// and an average written over them would part the book from its batches.  "" under the
// moving average.
QString averageCostMethodRefusal();
// averageCostMethodRefusal; then "商品均价不能为负数！" for a negative cost; then the
// closing-date message ("…不能修改！") when a row the edit would rewrite is dated on or before
// the books' closing date (for a goods whose last row is its carry row, until a document posts
// after it); "" when the edit may run.
QString averageCostRefusal(const AverageCostEdit& edit);

// Writes the cost into the stock rows of the warehouse (or of every warehouse), with their
// value as their book quantity times the cost, into the last ledger row (latest date, then
// highest id) of the goods in each of those warehouses (its average, and its value as its
// running quantity times the cost), so that the stock row and the ledger agree, and into the
// goods' average cost: the cost itself for every warehouse, else the book-stock-weighted
// average over the warehouses (a typed 0 in the only warehouse holding stock gives 0), kept as
// it is when the goods' book stock totals 0.  Refused under FIFO (averageCostMethodRefusal, a
// CoreError).  Earlier ledger rows and documents stay; a
// later walk from an earlier date (a back-dated document, a cancel) reckons the average anew
// from the rows.  A closed row refuses the edit as a whole (CoreError, nothing written).
void setGoodsAverageCost(const AverageCostEdit& edit);

// ---- Outbound cost price sync ("出库成本价同步")

inline const char* const kOutboundSyncQuestion = "价格同步会修改数据，\r\n\r\n并且不可恢复。现在是否同步？";

struct OutboundCostSync {
  QString startDate;         // "yyyy-MM-dd": rows dated on or after it
  QString warehouse;         // ck_sn, or "-1" for every warehouse
  bool documents = false;    // 修改原始单据的价格: the document lines (and department headers) too
};

struct OutboundCostResult {
  int pairs = 0;         // goods and warehouses walked
  int rowsRepriced = 0;  // ledger rows whose price or cost changed
};

// Under FIFO the pieces that left carry the cost of the batches they came from, and pieces owed
// or covered theirs: no running average may re-cost them.  The refusal then, "" otherwise.
QString outboundSyncRefusal();

// Reprices the outbound rows (and the rows returned at cost) of every goods and warehouse
// from the start date to the cost price just before each row (costPriceBeforeRow): losses,
// overflows, materials, department issues and returns, loans and gifts in gl_dj and their
// amounts; sales and sales returns in gl_cbj, gl_zcb and gl_lr; under moving average purchase
// returns in gl_cbj and gl_zcb, each such return's income or expense row then written again
// for its new difference (their lines keep the price to the supplier); under moving average
// too a transfer's leaving rows and production returns in gl_cbj and gl_zcb (their lines keep
// their prices), and an arriving row that brought in what its leaving row took (成本均价)
// follows it, its warehouse walked again from it.  A row already at that price whose running
// average is 0 gets the average and value filled.  Running quantities and the stock rows are
// not recomputed here otherwise (recomputeLedger does that).  Under FIFO it is refused
// (CoreError with outboundSyncRefusal) and changes nothing.
OutboundCostResult syncOutboundCost(const OutboundCostSync& sync);

// ---- Ledger balance recompute ("重新计算结存数据")

inline const char* const kRecomputeQuestion = "重新计算会修改期末结存及其他数据，\r\n\r\n并且不可恢复。现在是否重新计算？";

struct LedgerRecompute {
  QString startDate;  // "yyyy-MM-dd"
  QString warehouse;  // ck_sn, or "-1" for every warehouse
};

struct LedgerRecomputeResult {
  int openingRowsRemoved = 0;    // carried-forward opening rows deleted
  int duplicateStockRows = 0;    // extra stock rows deleted
  int pairsWalked = 0;           // goods and warehouses re-walked
  int soldQuantitiesFixed = 0;   // stock rows whose sold quantity was corrected
};

// In order: deletes the opening rows carried forward ("期初结转", "库存同步") of every
// warehouse; keeps one stock row per goods and warehouse (the first, in the warehouse or in
// all); re-walks the running columns of every goods and warehouse that has ledger rows from
// the start date on (recalcMovingAverage from its first such row); sets each goods' total
// stock to the sum of its stock rows; sets each stock row's sold quantity to the sum of its
// xs and xt ledger rows.  Opening rows of the stock sync ("同步") and of the data settlement
// ("数据结算结转") stay, and so does every row dated on or before the books' closing date: a
// start date on or before it starts the day after it.
LedgerRecomputeResult recomputeLedger(const LedgerRecompute& recompute);

// ---- Stock sync ("库存同步")

inline const char* const kStockSyncQuestion = "库存数据同步将修改商品的库存，\r\n\r\n并且不可恢复。现在是否同步？";

// Which figure replaces which.  The current stock is kc_sl, the book stock kc_zsl, the
// ledger balance the running quantity of the goods' last ledger row in the warehouse.
enum class StockSyncWay {
  LedgerIntoStock,    // 用结存数量替换当前库存数量: kc_sl and kc_zsl become the balance
  StockIntoLedger,    // 用当前库存数量替换结存数量: kc_zsl becomes kc_sl; an opening row for the book difference
  LedgerIntoBook,     // 用结存数量替换帐面库存数量: kc_zsl becomes the balance
  BookIntoLedger,     // 用帐面库存数量替换结存数量: an opening row for the book difference
  CurrentIntoBook,    // 用当前库存数量替换帐面库存数量: kc_zsl becomes kc_sl
  BookIntoCurrent,    // 用帐面库存数量替换当前库存数量: kc_sl becomes kc_zsl
};

struct StockSyncChoice {
  QString caption;
  StockSyncWay way;
};

// The ways offered: two without the settings that separate book from current stock
// (cs_sprk, cs_spck), four with either of them.
QList<StockSyncChoice> stockSyncWays();

// A row of the stock check's list, as it was loaded.
struct StockCheckRow {
  QString goods;       // g_sn
  QString warehouse;   // ck_sn
  QString warehouseName = {};  // ck_name
  double current = 0;  // kc_sl
  double book = 0;     // kc_zsl
  double balance = 0;  // gl_kc of the last ledger row
  double balanceValue = 0;  // gl_kczje of that row
};

struct StockSyncResult {
  int rows = 0;         // list rows synced
  int openingRows = 0;  // opening rows appended
};

// Applies the way to every row, with the figures as loaded.  An opening row (partner "同步",
// note "库存同步", dated today at today's cost price) is appended for a difference that is
// not 0 at 8 decimals; its running quantity is the book stock.  A goods whose stock row
// changed gets its total stock recomputed over all warehouses.  While today is on or before
// the books' closing date the sync is refused as a whole (CoreError with stockSyncRefusal).
QString stockSyncRefusal();
StockSyncResult syncStock(StockSyncWay way, const QList<StockCheckRow>& rows);

}  // namespace inventory
