#pragma once
#include <vector>

// The one rounding rule of the books: sign(x) × round(|x| + 0.000000001, n), half away from zero
// for both signs (a figure and its reversal round to the same magnitude), with -0 written as 0.
// The SQL form of the same rule is roundto(x,n) (sqlRound), a function of the connection.
double roundTo(double x, int decimals);

// What the rule adds before it rounds: a half that the double keeps a hair below (2.675 read
// as 2.67499…) still rounds up.  A value rounded by the rule may lie this much above the half.
inline constexpr double kRoundingNudge = 0.000000001;

// Rounds to the 8 decimals that numeric(28,8) columns keep.
inline double round8(double x) { return roundTo(x, 8); }

// `total` shared over parts in proportion to their weights (quantities, values): each share
// rounded to `decimals` but never more than is still to share, the last taking the rest, so
// the shares add up to the total and, with weights of 0 or more, each lies between 0 and the
// total (0.02 over four equal weights: 0.01, 0.01, 0.00, 0.00).  A negative total mirrors a
// positive one.  With no weight at all the last part takes the whole.  Every value shared over
// lines, rows, receipts or materials is shared here.
std::vector<double> shareOut(double total, const std::vector<double>& weights, int decimals);
