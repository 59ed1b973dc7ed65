#pragma once
#include "db/boundrows.h"
#include <QHash>
#include <QPair>
#include <QSet>
#include <QString>
#include <QStringList>
#include <array>
#include <optional>
#include <utility>
#include <vector>

// The goods ledger jxc_goodslist: one row per posted document line, for one goods in one
// warehouse, carrying the running quantity, value and average cost after it.

namespace books {

// How a movement code takes part in the walk of the running columns.
struct MovementRule {
  enum class Walk { None, Adds, Subtracts };
  enum class When { Never, Always, PositiveOnly };
  Walk walk = Walk::None;
  When average = When::Never;   // the row may set the average over the running totals
  When ownPrice = When::Never;  // the row may set the average to its own unit price
  bool costCode = false;        // the stock row's average cost is refreshed after the walk
  // Under moving average its outgoing rows leave at the running average (purchase returns,
  // transfers, production returns): value = average × quantity, the average unchanged.
  bool leavesAtAverage = false;
};

// The rule of a movement code (cj, ct, xs, xt, pd, db, …); an unknown code walks nothing.
const MovementRule& movementRule(const QString& code);
// The codes whose rows walk the stock down (their quantity and value taken off), sorted.
QStringList codesThatWalkDown();

// What a ledger row is worth to the stock, as SQL: its cost gl_zcb, or its amount gl_je where
// it has no cost (rows that move stock at their own amount).  `alias` names the ledger row.
QString rowValueSql(const QString& alias = QString());

// The goods' average cost over all its warehouses, weighted by book quantity, to the money
// decimals, as a scalar subquery of jxc_kcsp for the goods `goods` (SQL: a bound "?" or a
// column); `fallback` (SQL) when the book quantity totals nothing (within the quantity
// tolerance, so that a sum a hair off zero never makes a huge average).
QString goodsAverageCostSql(const QString& goods, const QString& fallback);

// The running state of a walk: quantity Q, value V and average cost P.
struct WalkState {
  double q = 0;
  double v = 0;
  double p = 0;
};

struct WalkSettings {
  QString costMethod;  // the cost-method setting as stored ("0" moving average, "1" FIFO)
  int moneyDecimals = 2;
  int qtyDecimals = 2;
  int totalDecimals = 2;
};

// One step of the walk over a ledger row with code `flag`, quantity s, amount je
// (excluding tax), unit price dj and cost zcb (the row's gl_zcb, its amount where it has none).
void walkStep(WalkState& state, const QString& flag, double s, double je, double dj, double zcb,
              const WalkSettings& settings);

// Under moving average, what rows of `flag` that leave at the average (purchase returns,
// transfers' leaving rows, production returns) take
// off the goods ledgers of `warehouse` when they are written after the rows dated up to `date`:
// for each (goods, base quantity going out) in the order given, the value the running value
// falls by and the average it leaves at, as the walk will reckon them at that place.  Rows of
// one goods follow each other.
struct LeavingCost {
  double value = 0;    // the running value before less the running value after (unsigned)
  double average = 0;  // the average the row leaves at
};
std::vector<LeavingCost> leavingAtTheAverage(const QString& warehouse, const QString& date, const QString& flag,
                                             const std::vector<std::pair<QString, double>>& lines);

// The rows a walk rewrote (running columns gl_sqsl, gl_sqje, gl_pjjj, gl_kc, gl_kczje by
// row id), written together: several walks of one posting share one.
class WalkWrites {
 public:
  void add(qlonglong id, const std::array<double, 5>& values);
  bool empty() const { return rows_.ids.empty(); }
  // Writes the rows and forgets them.  `goods` and `warehouse`, when every row is of that one
  // ledger, let the server narrow its join.
  void write(const QString& goods = {}, const QString& warehouse = {});

 private:
  ::BoundRows rows_;
};

// Where a walk ended: the running state after its last row, whether the stock row's average
// cost follows it and the average it takes.  Under moving average it always follows, as the
// value over the quantity in the money decimals (the walk's average where nothing is left),
// so that the stock row's quantity × average is its value to half a money unit a piece
// (cs_cs009 freezes it no more); under FIFO it is the walk's average; under any other method
// it follows a cost code while the average is not frozen.  `repriced` lists the rows leaving
// at the average whose cost a moving-average walk found changed (transfers' leaving rows and
// production returns): followRepricedRows() carries the walk's figures into them.
struct WalkEnd {
  WalkState state;
  bool refreshAverage = false;
  double average = 0;
  std::vector<qlonglong> repriced = {};
};

// The stock row's value and, when the walk refreshes it, its average, where the walk `end`
// ended.  Under moving average an average that moved is followed by the goods' own average
// g_pjjj over its stock rows (followGoodsAverage).
void writeStockRowEnd(const QString& goods, const QString& warehouse, const WalkEnd& end);

// The goods' average g_pjjj over its stock rows, weighted by book quantity, in the money
// decimals, as a receipt sets it; kept when the book quantities total nothing.
void followGoodsAverage(const QString& goods);

// The averages of every stock row of some goods as a posting or cancel starts, so that when
// it ends the goods' average follows (followGoodsAverage) for each goods one of whose stock
// rows' averages moved or appeared, whichever path moved it: a walk, a row made at a cost,
// a transfer's arriving row re-walked in another warehouse.  Under either cost method; a
// goods whose every stock row kept its average keeps its own average.
class AverageWatch {
 public:
  explicit AverageWatch(const QStringList& goods);
  // A posting whose walks were read ahead (readWalksAhead): the stock rows of the walks' goods
  // came with them, and walkLedgers() hands them over (noteStockRow); complete() reads those
  // of the goods they did not cover, before anything is written.  Reading them all here would
  // cost a round trip of its own and let the walks read ahead go.
  static AverageWatch afterWalksAhead(const QStringList& goods);
  // A stock row of `goods` as the posting started, or with `warehouse` "" that it had none.
  void noteStockRow(const QString& goods, const QString& warehouse, double average);
  void complete();
  void follow() const;

 private:
  AverageWatch(const QStringList& goods, bool readNow);
  // follow() on a server: the comparison and the goods' averages in writes that wait.
  void followOnServer() const;
  QHash<QPair<QString, QString>, double> averages(const QStringList& goods) const;
  QStringList goods_;
  QStringList unread_;  // the goods whose stock rows are still to be read
  QSet<QString> covered_;  // of those, the goods whose stock rows came ahead
  QHash<QPair<QString, QString>, double> before_;
};

// Under moving average, the rows a walk re-priced (WalkEnd::repriced) take what the walk has
// them leave with: their cost columns the average and the value the running value fell by.
// A transfer's leaving row re-priced takes its arriving row with it where that row brought in
// what the leaving row took (成本均价), and the arriving warehouse is walked again from it;
// such a transfer's and a production return's lines and header show the new value.  The walks
// this starts follow in their turn: each starts later (by date, then row) than the row that
// started it, so transfers back and forth come to an end.
void followRepricedRows(const std::vector<qlonglong>& rows);

// A transfer's leaving row `leaving`, whose cost columns were `oldValue` (its signed gl_zcb)
// and now hold the value it takes: its arriving row, when it brought in what the leaving row
// took (成本均价), takes the new value in its price and cost columns, the transfer's line
// shows it, and the arriving warehouse is walked again from that row.  An arriving row at a
// preset price (预设售价, 预设进价) keeps it.  The leaving and arriving rows of a transfer pair
// up by goods in entry order.
void followArrivingRow(qlonglong leaving, double oldValue);

// The walk of recalcMovingAverageFrom (below) with its rewritten rows queued on `writes` and
// the stock row left to the caller.
WalkEnd walkLedger(const QString& goods, const QString& warehouse, const QString& date, const QString& startFlag,
                   qlonglong excludedId, qlonglong fromId, WalkWrites& writes);

// The walks of several goods ledgers at once (a posting's), each from its own start: the row
// `fromId` of `date`, or the date's first row when it is 0.  As walkLedger with no row left
// out, but read in two statements for all; answers where each ended, in their order.
struct LedgerWalk {
  QString goods, warehouse, date, startFlag;
  qlonglong fromId = 0;
};
// With `watch`, the stock rows read ahead with the walks go to it (AverageWatch::afterWalksAhead).
std::vector<WalkEnd> walkLedgers(const std::vector<LedgerWalk>& walks, WalkWrites& writes, AverageWatch* watch = nullptr);
// On a server, inside a posting's transaction, after its ledger rows of `flag` under
// `number` are written: the walks those rows start (each ledger, balancing goods left out,
// from its earliest row of them) are read ahead, with the posting's next read, so that
// walkLedgers() over exactly those walks costs no round trip of its own.  A posting calls it
// just before it reads its rows back to walk them.  Elsewhere it does nothing.
void readWalksAhead(const QString& number, const QString& flag);
// Whether rows read ahead by readWalksAhead() wait (walkLedgers() takes them when its walks
// are theirs).
bool walksReadAhead();

// The walk of rows appended to their ledgers, each walked before it is written (on SQLite,
// where each read is a step inside the process): a row dated on or after every row of its
// ledger (goods, warehouse) takes its running columns from the ledger's last row, or in a
// ledger without one from the goods' average cost, and the rows of one ledger follow each
// other in the order given.  What it leaves is what walkLedgers leaves after the rows are
// written, without writing any row twice.  A ledger holding a row of a later date, or given
// rows of two dates, is not walked here: its rows are written with running columns of 0 and
// walked after writing, from the first of them.
class AppendWalk {
 public:
  AppendWalk();
  // The running columns gl_sqsl, gl_sqje, gl_pjjj, gl_kc and gl_kczje of the next row of the
  // ledger with code `flag`, quantity `sl`, amount `je`, unit price `dj` and cost `zcb`;
  // nothing when the ledger is left to the walk after writing (always for a ledger knowLast()
  // did not open).
  std::optional<std::array<double, 5>> next(const QString& goods, const QString& warehouse, const QString& date,
                                            const QString& flag, double sl, double je, double dj, double zcb);
  // Where the ledger's walk ended and how many of its rows it walked; nothing when it walked
  // none of them here.
  struct End {
    WalkEnd end;
    int rows = 0;
  };
  std::optional<End> end(const QString& goods, const QString& warehouse) const;
  // Opens the ledger for its next row, dated `date`, from its last row (its date and running
  // quantity, average and value) as the caller has just read it, or, when it has none, from
  // `average`, the goods' average price.  A ledger already opened keeps what it has.
  struct LastRow {
    QString date;
    double q = 0, p = 0, v = 0;
  };
  void knowLast(const QString& goods, const QString& warehouse, const QString& date,
                const std::optional<LastRow>& last, double average);

 private:
  struct Ledger {
    QString date;
    WalkState state;
    bool walked = false;
    bool costCode = false;  // a row's code refreshes the stock row's average
    int rows = 0;
  };
  WalkSettings settings_;
  bool frozen_ = false;
  QHash<QPair<QString, QString>, Ledger> ledgers_;
};

// The walk of recalcMovingAverage for a start row the caller has just read.  With `fromId`
// the walk starts at that row of the date instead of the date's first row: a posting that
// has just appended its rows leaves the earlier rows of the same date as they are, so
// checking many documents of one day does not re-walk the day for each of them.
void recalcMovingAverageFrom(const QString& goods, const QString& warehouse, const QString& date,
                             const QString& startFlag, qlonglong excludedId = 0, qlonglong fromId = 0);

}  // namespace books

// Re-walks every ledger row of the goods and warehouse of row `rowId` from that row's date
// on, rewriting the running columns, and then the average and total cost of the stock row.
// `exclusion` "1" leaves the row itself out of the walk (the cancel routines use it while
// the row still exists); anything else includes it.  Rows of the balancing goods are never
// walked.
void recalcMovingAverage(const QString& rowId, const QString& exclusion);
