#pragma once
#include <QHash>
#include <QStringList>
#include <QString>
#include <functional>
#include <optional>
#include <vector>

#include "core/bookssql.h"
#include "core/cancelframe.h"
#include "core/fifo.h"
#include "core/goodsledger.h"

// The stock step: what every posting and every cancel does to the stock of one goods in one
// warehouse.  A posting writes its goods-ledger rows, adds each movement to the stock row
// (making it when it is missing), moves the goods' total, the month's summary where the kind
// keeps it, and then walks each goods ledger once and refreshes the averages.  A cancel takes
// the same movements back from the number's ledger rows, deletes the rows, walks and
// refreshes, and gives the FIFO batches back (consumptions restored, made batches deleted
// once no later document has drawn on them).
//
// A kind says only what differs: how its movements read (the stock at hand of a line not yet
// received, the sold quantity of a sale, a usage counter) and which FIFO rule it follows.
namespace books::stock {

// One movement of one goods in one warehouse.  Build it with designated initialisers.
struct Movement {
  QString goods = {}, warehouse = {};     // g_sn, ck_sn
  double quantity = 0;                    // signed base quantity of the book stock (kc_zsl): + in, - out
  std::optional<double> atHand = {};      // the stock at hand (kc_sl) when it moves otherwise than the book stock
  double sold = 0;                        // the sold quantity (kc_xssl)
  double value = 0;                       // the movement's value (gl_zje) for the month's summary
  double cost = 0;                        // unit cost (gl_dj): a new stock row's average, the refresh's fallback
  QString flag = {};                      // ledger flag gl_flag (cj, xs, db, …)
  QString number = {}, date = {};         // document gl_djh and its ledger date gl_kdrq
  qlonglong link = 0;                     // the line link (id2 / idck)
  QString partner = {}, partnerName = {}; // ghs_sn, ghs_name
  qlonglong ledgerId = 0;                 // the ledger row, once written
  int row = -1;                           // read by movementsOf: the row of the select it came from
  // What else the movement moves.
  bool goodsTotal = true;                 // the goods' total stock g_kc follows the stock at hand
  QString counter = {};                   // a usage count column of jxc_goods that moves by one (g_cgpl, g_xspl)
  int counterStep = 0;                    // +1 or -1 on the counter as the posting does it
  bool monthSummary = false;              // the month's stock summary jxc_kcjs (where it exists)
  bool refreshAverage = false;            // the goods' average over all warehouses afterwards
  bool lastPurchase = false;              // the goods' last purchase price and supplier become cost and partner
  bool sale = false;                      // a sale or its return: the sold quantity moves against the stock
  bool walkWholeDay = false;              // the posting's walk starts at the day's first row, not at its own

  double stockAtHand() const { return atHand ? *atHand : quantity; }
};

// What the pieces a line of a document took from its batches were worth, by the line's id:
// their value (unsigned: each of the line's rows takes its own quantity's sign) and the value
// per piece.  A line that took nothing has none.
struct PiecesCost {
  double value = 0;
  double unit = 0;
};
using LineCosts = QHash<qlonglong, PiecesCost>;
// The line's cost for its base quantity `quantity` that took pieces worth `value`.
PiecesCost piecesCost(double quantity, double value);

// Under moving average, what the lines of a document whose rows leave at the average (a
// purchase return, a transfer's leaving rows, a production return) take off the goods ledgers
// of `warehouse` at the document's place in the walk (`date`, after the rows dated up to it):
// each line's value and the average it leaves at, by the line's id, the lines of one goods one
// after the other (leavingAtTheAverage).  `lineTable` holds the lines under gl_djh with their
// goods g_sn and base quantity `qtyColumn`; lines of no quantity and of the balancing goods
// take nothing.  Written once with the rows, they stay what the check found.
LineCosts linesLeavingAtTheAverage(const QString& lineTable, const QString& qtyColumn, const QString& number,
                                   const QString& warehouse, const QString& date, const QString& flag);

// The lines' costs as the bound table p (id the line's id, z its value, u its value per piece),
// for a statement's FROM; `params` takes what it binds.
QString lineCostsTable(const LineCosts& costs, QVariantList& params);

// A document valued at cost shows, once checked under FIFO, the value it posted: each line
// with a cost takes it as its total (`totalColumn`) and the value per unit of its own quantity
// (`qtyColumn`) as its price.  Its cancel leaves them, as a sale's line keeps the cost its check
// wrote; the next check writes them again from the pieces it takes.
void showLinesAtCost(const QString& lineTable, const QString& priceColumn, const QString& totalColumn,
                     const QString& qtyColumn, const LineCosts& costs);

// How the rows of a document's lines carry what their pieces were worth (under FIFO).  Each
// row takes its line's cost, found by the line's id (b.id of the kind's select), in its cost
// columns gl_zcb (the quantity's sign) and gl_cbj, once, as it is written; with `atCost` (a
// document valued at cost: an issue, a loss, a transfer, a production return) in its price
// columns gl_je, gl_zje, gl_dj and gl_taxdj too, while a document with a price of its own (a
// purchase return) keeps it there.  The kind's columns must name gl_cbj and gl_zcb.  A row of
// a line that moves stock (a quantity, not the balancing goods) and has no cost is refused:
// its pieces' value would be lost.
struct RowCosts {
  const LineCosts* lines = nullptr;
  bool atCost = false;
  // Price columns the rows keep as the kind writes them, valued at cost or not (a transfer's
  // gl_taxdj: its price per entered unit).
  QStringList ownPrices = {};
  QString number = {};  // the document's number (gl_djh of its rows)
};

// The goods-ledger rows of a document's lines in one statement, for the postings whose rows
// carry the line's own columns (names, prices, taxes, notes).  `columns` names the ledger
// columns the kind fills and `values` is the select of their values over its lines joined as
// b, the goods as d, the handler as e and the warehouse as f; `params` binds it.  The step
// fills what every such row holds alike: the flag, the number (b.gl_djh), the goods (b.g_sn),
// the operator who entered the line (b.a_name), the handler's and warehouse's names, the
// goods' code, spec, unit, colour and average cost from d, the checker and the check date (the
// operator, today), and 0 in the running columns the walk then writes.  The average cost
// gl_pjjj is the goods' g_pjjj unless the kind gives its own expression (`averageCost`, over
// the same aliases).  The rows' movements are read back with movementsOf.
void writeLedgerRows(const QString& flag, const QString& columns, const QString& values, const QVariantList& params,
                     const QString& averageCost = QStringLiteral("d.g_pjjj"), const RowCosts& costs = {});

// The tables of writeLedgerRows()' select for a document of `lines` (b) and `header` (c):
// the header first, then its handler e, its warehouse f and `partner` g where given (as
// "jxc_ghsxx g"), then the lines and their goods d.  SQLite keeps a cross join's order, so
// the header's handler, warehouse and partner are looked up once rather than for each line;
// the rows are those of the plain join.
QString headerFirstTables(const QString& lines, const QString& header, const QString& partner = {});

// The movements of ledger rows read by a select naming the columns id, g_sn, gl_sl, gl_kdrq
// and gl_flag, and where present ck_sn, gl_zje, gl_dj, id2, gl_djh, ghs_sn and `stocked` (the
// stock at hand a line moved, when it differs from gl_sl).  Each row is read once even when a
// join repeats it.  `like` gives what the kind's movements share (a warehouse of the header,
// the goods' counter, the month's summary, the average refresh); the quantities take the sign
// the flag walks with (a sale's positive row takes goods out) unless `sign` says +1 or -1.
std::vector<Movement> movementsOf(const Rows& rows, const Movement& like = {}, int sign = 0);

// One posting's or one cancel's stock step.
class Step {
 public:
  // Posting under FIFO, before writeLedgerRows(): the rows it writes next carry their lines'
  // costs as `atCost` says (see RowCosts), and are walked with them, once.
  void carryCosts(const QString& number, LineCosts costs, bool atCost, const QStringList& ownPrices = {});
  // Posting: writeLedgerRows() (whose select gives the rows in the order of their lines, b.id)
  // with each row walked before it is written where it can be (AppendWalk, on SQLite), so that
  // it is written once, with its running columns, and postAll() does not walk its ledger
  // again.  The rows of a ledger AppendWalk leaves, and every row elsewhere, are written as
  // writeLedgerRows() writes them and walked by postAll().
  void writeLedgerRows(const QString& flag, const QString& columns, const QString& values,
                       const QVariantList& params, const QString& averageCost = QStringLiteral("d.g_pjjj"));
  // Posting, right after writeLedgerRows() and before anything changes those rows: the
  // number's ledger rows of the flag in entry order, as "select id,g_sn,gl_sl,gl_dj,gl_je as
  // gl_zje,ck_sn,gl_kdrq,gl_flag from jxc_goodslist where gl_djh=? and gl_flag=? order by id"
  // reads them.  Where writeLedgerRows() noted every row it wrote with its id (SQLite) and the
  // number has no other row of the flag, they are those rows, not read again.  It only reads.
  Rows ledgerRows(const QString& number, const QString& flag);
  // Posting, in this order: the stock row (made with the movement's cost when missing), the
  // walk of the goods ledger from the movement's ledger row, the goods' total, counter,
  // average and last purchase in one update, and the month's summary where it exists.
  void post(const Movement& m);
  // Posting: post() of each movement of the ledger rows (movementsOf with `like` and `sign`);
  // answers the movements.
  std::vector<Movement> postRows(const Rows& rows, const Movement& like, int sign = 0);
  // Posting many movements, leaving what post() one after the other leaves, in statements
  // that do not grow with the movements where they can: each goods ledger is walked once
  // from the earliest row a movement starts it at, the walks' rows are written together, the
  // stock rows of goods that move once take their quantities and costs in one statement, and
  // the goods' own columns and the month's summary follow movement by movement.
  void postAll(const std::vector<Movement>& moved);
  // Cancel: the movement as the posting made it is taken back from the stock row, the goods'
  // total and counter and the month's summary; the walk of its goods ledger from its date and
  // the average refresh are queued.  The ledger rows themselves go with finish().
  void takeBack(const Movement& m);
  // Cancel: takeBack() of each movement of the ledger rows (movementsOf with `like` and
  // `sign`), after `adjust`, when given, has set what differs for it; answers the movements.
  std::vector<Movement> takeBackRows(const Rows& rows, const Movement& like, int sign = 0,
                                     const std::function<void(Movement&)>& adjust = {});
  // Cancel: takeBackRows() over the number's own ledger rows in entry order, those of the
  // balancing goods left out when `skipBalancing`.  Each movement carries its warehouse (unless
  // `like` names one), value, unit cost and line link; `valueColumn` is the column the
  // month's summary took as its value.
  std::vector<Movement> takeBackLedger(const QString& number, const Movement& like, int sign = 0,
                                       const std::function<void(Movement&)>& adjust = {}, bool skipBalancing = false,
                                       const QString& valueColumn = QStringLiteral("gl_zje"));
  // Cancel: deletes the number's ledger rows, then runs the queued walks and refreshes.
  void finish(const QString& number);
  // Cancel: runs the queued walks and refreshes (after the caller deleted the rows).
  void runQueued() const;

 private:
  // post()'s last part: the goods' total, counter, average and last purchase, the month's summary.
  void postGoods(const Movement& m);
  // postGoods() of many movements: set-based where they move the goods' columns alike.
  void postAllGoods(const std::vector<Movement>& moved);
  bool settledMonth(const QString& month);
  std::optional<AppendWalk> appended_;  // the rows writeLedgerRows() walked as it wrote them
  // The rows writeLedgerRows() wrote, with their ids, as ledgerRows() answers them; not whole
  // once rows were written that it could not note.
  struct Written {
    qlonglong id;
    QString number, flag, goods, warehouse, date;
    double sl, dj, je;
  };
  std::vector<Written> written_;
  bool writtenWhole_ = true;
  LineCosts costs_;  // carryCosts(): the lines' costs the rows to write carry
  QString costsNumber_;
  bool atCost_ = false;
  QStringList ownPrices_;
  bool carrying_ = false;
  cancel::LedgerWalks walks_;
  cancel::AverageRefreshes averages_;
  QString month_;
  bool settled_ = false;
};

// How a kind's posting took from and made FIFO batches, for its cancel.
struct BatchRule {
  bool consumed = false;  // it took pieces of batches: they are given back
  bool returned = false;  // it gave pieces back (a return): they are taken again
  bool made = false;      // it made batches under its number: they are deleted
};
// Under FIFO costing: the number's consumptions given back, its give-backs taken again and
// its batches deleted, in that order.  The drawn-on test (cancel::layersInUse) comes first,
// in the cancel's guards.
void takeBackBatches(const QString& number, const BatchRule& rule);

// Under FIFO, an outgoing movement (negative quantity) takes its quantity from the batches:
// first from the batch named by `batchNumber` and the movement's link when `named` (in any
// warehouse when a batch number is given, else the opening-stock batch of the warehouse),
// then from the oldest open batches; what none covers is a shortfall.  With a run, the
// pieces are taken in the run's memory and stored by its write().
LotTake consumeBatches(const Movement& m, const QString& batchNumber, bool named, LotRun* run = nullptr);

// Makes one batch per ledger row of the number with a positive quantity (or any quantity
// other than 0 with `anySign`) and this flag, named by the row's `linkColumn` (its idck, or
// its own id), dated `day`.
void makeBatchesFromLedger(const QString& number, const QString& flag, const QString& day,
                           const QString& valueColumn, bool anySign = false,
                           const QString& linkColumn = QStringLiteral("idck"));
// Makes one batch per ledger row of the number with this flag and a positive quantity that
// was written after the row `afterId`, named by the row's id2 and dated `day`: the batches a
// later posting under the same number adds beside its earlier ones, which stay as they are.
void makeBatchesFromNewRows(const QString& number, const QString& flag, qlonglong afterId, const QString& day);

// A stock row of the goods in the warehouse that holds nothing (no quantity, no value) and
// that no ledger row names any more is deleted: the row a posting made goes with its cancel.
void dropEmptyStockRows(const QString& warehouse, const QStringList& goods);

// The month summaries (jxc_kcjs, where the month's row exists) count a document's value
// corrections (ledger rows of no quantity under coverCorrectionNote(): pieces owed that its
// batches covered above or below what they were booked at) as its other rows, for the codes
// whose documents keep them: `sign` 1 once the corrections are written, -1 before they go.
// So the cancel, which takes back every ledger row of the document, leaves the summary as
// it was.
void countCorrectionsInMonth(const QString& number, int sign);

// The month step that follows a posting or a cancel: the balancing goods' stock rows of the
// month of `date`, and the month hook of the warehouse.
void monthStep(const QString& date, const QString& warehouse);

}  // namespace books::stock
