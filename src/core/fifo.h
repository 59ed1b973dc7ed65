#pragma once
#include <QString>
#include <QVariantList>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

// First-in first-out layers.  Every inbound event leaves a layer (a row of jxc_rklist) with
// its unit cost and remaining quantity gl_sysl; every outbound event takes pieces from the
// layers, oldest first (by date, then id), and records each piece as a consumption row of
// jxc_cklist carrying its cost.  A layer is named by the pair (gl_djh, id2).  Returns give
// pieces back, newest first; cancelling a check restores what was taken.
//
// Every quantity and cost stored is rounded to 8 decimals and compared that way.  A
// quantity of 0 writes nothing: a consumption row of nothing would still name a layer, and
// a named layer may never be deleted (see the restores below).  A quantity the layers cannot cover is never dropped: with
// negative stock refused (setting cs_kc off) the posting is refused; otherwise the piece is
// recorded as a shortfall row (no layer: gl_djh2 empty, rkid 0) valued at the fallback
// price, the goods' reference purchase price unless the routine says otherwise.

// A batch is worth what came in (gl_zje) less the values of the pieces taken from it that
// stand (gl_zcb of the consumption rows naming it); a consumption row in turn is worth its
// value less what give-backs took from it.  The value of `piece` taken from a batch (or given
// back from a consumption row) worth `value` that holds `remaining` at `unitCost`: the value
// less what the rest is worth, round(rest × unit cost) to the set's total decimals, bounded to
// between 0 and what is left; the last piece takes what is left.  (After a give-back of part of
// a piece or a cancel in the middle a batch is no longer worth round(rest × unit cost), and with
// a unit cost below a cent the rest may be worth more than the batch: the piece takes 0 then.)
// So no piece of positive quantity is worth less than 0, a batch of no pieces is worth nothing,
// and a cancel, which deletes its pieces, gives back exactly what they took, whatever pieces
// stand after them.  Every piece a consumption or give-back takes is valued here; the SQL that
// reads what a batch or a piece still holds (batchValueSql, pieceValueLeftSql) adds up what
// this rule gave.
double pieceValue(double value, double remaining, double piece, double unitCost);
// A quantity at a unit cost rounded to the set's total decimals: a shortfall piece (no batch)
// and the part of a return no piece takes back.
double valueAtCost(double quantity, double unitCost);
// The SQL of what the batch row `batch` (a table name or alias of jxc_rklist) is worth now:
// gl_zje less gl_ckzcb, the sum of its standing pieces' values that every take, give-back
// and settlement keeps on the row.
QString batchValueSql(const QString& batch);
// What a batch row's gl_ckzcb becomes by `change` (its sign first, a bound parameter).
QString batchTookSql(const QString& change);
// The SQL of what the consumption row `piece` (of jxc_cklist) still holds to give back.
QString pieceValueLeftSql(const QString& piece);
// The ids of every layer of a goods, open, spent or below zero (in a warehouse with
// `inWarehouse`), as a select to put after "in": the open layers and the others are each
// found along their own index, so that a read of one goods' layers never goes through
// another's.  It binds the goods (and the warehouse) twice, as batchIdsParams() gives them.
QString batchIdsOfGoodsSql(bool inWarehouse = true);
QVariantList batchIdsParams(const QString& goods, const QString& warehouse);
QVariantList batchIdsParams(const QString& goods);
// The SQL of what every batch of a goods in a warehouse holds together (`goods` and `warehouse`
// are columns of the statement or "?"): the open batches and those below zero, each added up
// along its index (spent batches hold nothing).
QString batchesHoldSql(const QString& goods, const QString& warehouse);

// What a consumption took: its cost (shortfall included) and the quantity no layer covered.
struct LotTake {
  double cost = 0;
  double uncovered = 0;
};

// The consumptions of one document's lines from one warehouse taken together: the layers
// they can take from are read in one statement when the run begins, each consumption given
// the run takes its pieces in memory exactly as it would alone (same layers, order, pieces
// and costs), and write() stores the layers' remaining quantities and the pieces (on
// a server in a statement each, in process a prepared statement a row).  Until write()
// nothing is stored; a shortage refused throws as it does alone, and the caller's transaction
// takes the rest back.  While a run is open, nothing else may take from or give back to the
// layers of its goods.
class LotRun {
 public:
  // The open layers of the goods of the lines (lineTable, gl_djh = number) in the warehouse,
  // and the open layers of the source documents the lines name (`sourceColumn`) in any
  // warehouse.
  LotRun(const QString& lineTable, const QString& number, const QString& warehouse,
         const QString& sourceColumn = QStringLiteral("gl_djh2"));
  ~LotRun();
  LotRun(const LotRun&) = delete;
  LotRun& operator=(const LotRun&) = delete;
  void write();
  // write() gives each piece it writes its own id as id2 (as a sale's check names its
  // pieces), rather than 0; pieces written outside a run still carry 0.
  void namePiecesByTheirIds();

  struct State;
  static State* stateOf(LotRun* run, const QString& warehouse);

 private:
  std::unique_ptr<State> state_;
};

// Takes `quantity` of the goods in the warehouse: first from the opening-stock layer the
// line names by `link` (only when `namesLayer`), then from every open layer, oldest first.
// With a run, in the run's memory (see LotRun).
LotTake consumeLots(const QString& number, const QString& goods, const QString& warehouse, const QString& date,
                    const QString& link, const QString& code, double quantity, bool namesLayer = true,
                    LotRun* run = nullptr);

// Takes first from the named layer (source document, link), up to what it holds, the rest as
// consumeLots: oldest first from the warehouse's open layers.  A named layer counts only in the
// warehouse: one of the goods lying in another refuses the check (CoreError naming the line's
// goods and the layer); a name that finds no layer of the goods is passed on.
LotTake consumeSourceLot(const QString& number, const QString& goods, const QString& warehouse,
                         const QString& date, const QString& link, const QString& sourceNumber,
                         const QString& code, double quantity, bool namesLayer = true, LotRun* run = nullptr);

// The cost of a sales line: named layer first (up to what it holds, in the warehouse only, as
// consumeSourceLot), then the oldest; a shortfall is valued at the goods' reference purchase
// price.  Writes ls_cbj, ls_cbj2 and ls_zcb of the line.  With a run
// (of the sale's lines, their layer numbers in gl_djh3), in the run's memory, every piece with
// id2 0 (the sale's check sets every piece's id2 after).
void consumeSaleLots(const QString& saleNumber, const QString& goods, const QString& warehouse,
                     const QString& date, const QString& link, const QString& layerNumber, const QString& lineId,
                     double quantity, LotRun* run = nullptr);

// Gives a sales return's quantity back to the pieces of the sale line it names (the sale's
// number and the line's link idck, which every consumption row of that line carries as
// ckid), newest first, makes the return's own layer (named by the return number and the
// return line's id) and writes the line's th_cbj and th_zcb.  A quantity no piece takes back
// is valued at `uncoveredCost` per base unit when given, else at the reference purchase
// price.  `namesPiece` false: the line names no sale.
void returnSaleLots(const QString& returnNumber, const QString& goods, const QString& warehouse,
                    const QString& date, const QString& link, const QString& saleNumber, const QString& lineId,
                    double quantity, bool namesPiece = true, std::optional<double> uncoveredCost = std::nullopt);

// A stocktake line closes the batch it counted (its number and link, in the warehouse) by one
// piece of the batch's whole open quantity (code "pd", ckid the line's id), which takes what
// the batch was worth; answers that value (0 when the batch holds nothing).  The stocktake's
// cancel gives the piece back as every cancel does (restoreConsumedLots).
double closeCountedBatch(const QString& number, const QString& goods, const QString& warehouse, const QString& date,
                         const QString& batchNumber, qlonglong link, qlonglong lineId);

// A production return's line: first from the production ("sc") batch it names (the receipt's
// number and the batch's link), then from the oldest production batches of the warehouse, then
// as consumeLots.  The named batch counts only in the warehouse: one lying in another refuses
// the check, as consumeSourceLot.  With a run, in the run's memory (see LotRun).  Answers
// the value of the pieces taken (a shortfall at the reference purchase price).
double consumeProductionLots(const QString& number, const QString& goods, const QString& warehouse,
                             const QString& date, const QString& link, const QString& sourceNumber,
                             const QString& code, double quantity, LotRun* run = nullptr);

// Department issues: the batch the line names first (up to what it holds, in the warehouse only,
// as consumeSourceLot), then the warehouse's oldest; every piece at its
// batch's cost, a quantity no batch covers at the caller's unit cost.  Answers the value of
// the pieces: what the issue's row and the department's expense carry.
double consumeDeptIssueLots(const QString& issueNumber, const QString& goods, const QString& warehouse,
                            const QString& date, const QString& link, const QString& layerNumber, double quantity,
                            double unitCost);
// Department returns: gives back to the issue's pieces, newest first, each at the cost it
// carried (a quantity no piece takes back at the caller's unit cost), and makes a layer of the
// whole quantity at that value (named by the return number and the return line's id).
// Answers the value given back.
double returnDeptIssueLots(const QString& returnNumber, const QString& goods, const QString& warehouse,
                           const QString& date, const QString& link, const QString& issueNumber,
                           const QString& lineId, double quantity, double unitCost);

// The material pickers' price of a processing or outsourcing order's material: what the
// pieces its quantity would take from the oldest batches are worth (a need beyond them at the
// reference purchase price), no batch changed; writes one row of jxc_scjgdwshpl.  The check
// takes the pieces themselves (takeMaterialFromBatches, MaterialRun).
void consumeMaterialLots(const QString& orderNumber, const QString& product, const QString& material,
                         const QString& warehouse, const QString& date, double perUnit, double quantity);

// A material line's need at an order's check, in process: `quantity` of the material taken
// from its warehouse's oldest batches, a few read at a time (a need is mostly covered by the
// first of many) and each piece written as it is taken, with statements kept prepared; a need
// beyond the batches is one piece of no batch at the material's reference purchase price.
// Answers the value of the pieces taken, what consumeMaterialLots prices.
double takeMaterialFromBatches(const QString& orderNumber, const QString& material, const QString& warehouse,
                               const QString& date, double quantity);

// The same needs of one order's material lines taken together, on a server where every
// statement is a round trip: each take() takes exactly the pieces takeMaterialFromBatches()
// would, in the same order and at the same values, but in memory; write() then stores the
// batches' open quantities and what their pieces took, and the pieces, each in one statement.
// The batches are read a page at a time: the first page of every (material, warehouse) named
// at construction in one statement, a further page of one only when a take runs past the
// pages read.  Until write() nothing is stored; while the run is open nothing else may take
// from or give back to the batches of its materials.
class MaterialLotRun {
 public:
  // The (material, warehouse) pairs the run's takes will need; a pair named twice is read once,
  // one not named is read at its first take.
  explicit MaterialLotRun(const std::vector<std::pair<QString, QString>>& materialsInWarehouses);
  ~MaterialLotRun();
  MaterialLotRun(const MaterialLotRun&) = delete;
  MaterialLotRun& operator=(const MaterialLotRun&) = delete;
  // Takes `quantity` of the material from its warehouse's oldest batches for the order
  // `orderNumber` (pieces of code "pl"); answers the value of the pieces taken.
  double take(const QString& orderNumber, const QString& material, const QString& warehouse, const QString& date,
              double quantity);
  void write();

 private:
  struct State;
  std::unique_ptr<State> state_;
};

// Scrap of a processed product line: first from the batch the order's check made for the
// line (the order's number and the line's link), then the oldest.  Every piece carries the
// line's link as its ckid.  Answers the value of the pieces.
double consumeScrapLots(const QString& orderNumber, const QString& goods, const QString& warehouse,
                        const QString& date, const QString& link, double quantity);
// Its reversal: the scrap pieces of that line go back to their layers and are deleted.
void restoreScrapLots(const QString& orderNumber, const QString& goods, const QString& link);

// Cancelling: consumption rows give their whole quantity back to their layers (never above
// what a layer was made with) and are deleted.  Each piece goes back to exactly the layer it
// names: a layer that is gone (or named twice) raises CoreError rather than guess where
// the quantity belongs.  So no stock tool may delete a layer that a consumption row still
// names.
void restoreConsumedLots(const QString& number);
// A check about to write its pieces: rows an earlier posting of the number left in jxc_cklist
// (none in sound books, where every cancel takes its pieces back) go back where they came
// from, consumption pieces to their batches and give-backs to their pieces, and are deleted;
// a batch or piece that is not there refuses the check (CoreError) rather than lose what they
// took.
void giveBackEarlierPieces(const QString& number);
// Cancelling a return or issue: consumption rows regain what it gave back; its own layers
// and rows are deleted.  Each give-back goes to exactly the piece it names, or
// CoreError is raised.
void restoreReturnedLots(const QString& number);


// Remaining quantity of a layer (nullopt when there is no such layer; 0 under moving average).
std::optional<double> inLotRemaining(const QString& layerNumber, const QString& link);

// The stock row of the goods in the warehouse rebuilt from its opening-stock ledger row.
void rebuildOpeningStockRow(const QString& goods, const QString& warehouse);

// The goods' reference purchase price g_jj, rounded to the money decimals.
double goodsPurchasePrice(const QString& goods);

namespace books {
// The message of a layer shortage for the goods, in the words of the kind of document
// ("CT" 退货, "XS" 销售, others 出库), as the layer check gives it.
QString lotShortageMessage(const QString& goods, const QString& kind);
}  // namespace books

#include "core/fifoowed.h"
