#include "core/rounding.h"

#include <cmath>

double roundTo(double x, int decimals) {
  if (!std::isfinite(x)) return 0.0;
  if (decimals < 0) decimals = 0;
  if (decimals > 10) decimals = 10;
  // The powers of ten up to 10^10 are exact doubles: a table gives what pow() gives, without
  // its cost in the walks that round every value of every row.
  static constexpr double kScale[] = {1e0, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8, 1e9, 1e10};
  const double scale = kScale[decimals];
  // The magnitude rounded, the sign put back: -10.005 goes to -10.01 as 10.005 goes to 10.01.
  const double r = std::round((std::fabs(x) + kRoundingNudge) * scale) / scale;
  if (r == 0.0) return 0.0;  // no -0
  return x < 0 ? -r : r;
}

std::vector<double> shareOut(double total, const std::vector<double>& weights, int decimals) {
  std::vector<double> shares(weights.size(), 0.0);
  if (shares.empty()) return shares;
  double sum = 0;
  for (double w : weights) sum += w;
  const bool none = std::fabs(sum) < 1e-12;
  // Shared as a magnitude and given the total's sign, so a negative total mirrors a positive one.
  const double sign = total < 0 ? -1.0 : 1.0;
  const double whole = roundTo(std::fabs(total), decimals);
  double left = whole;
  for (size_t i = 0; i + 1 < shares.size(); ++i) {
    const double share = none ? 0.0 : roundTo(whole * weights[i] / sum, decimals);
    // Never more than is still to share: the rounding up of the first parts leaves the later
    // ones less, never less than nothing.
    const double bounded = share > left ? left : share;
    shares[i] = bounded == 0.0 ? 0.0 : sign * bounded;
    left = roundTo(left - bounded, decimals);
  }
  shares.back() = left == 0.0 ? 0.0 : sign * left;
  return shares;
}
