#pragma once
#include <QString>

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
};

// The rule of a movement code (cj, ct, xs, xt, pd, db, …); an unknown code walks nothing.
const MovementRule& movementRule(const QString& code);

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
// (excluding tax), unit price dj and cost zcb.
void walkStep(WalkState& state, const QString& flag, double s, double je, double dj, double zcb,
              const WalkSettings& settings);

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
