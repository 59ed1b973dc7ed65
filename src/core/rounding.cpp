#include "core/rounding.h"

#include <cmath>

double roundTo(double x, int decimals) {
  if (!std::isfinite(x)) return 0.0;
  if (decimals < 0) decimals = 0;
  if (decimals > 10) decimals = 10;
  const double scale = std::pow(10.0, decimals);
  double r = std::round((x + 0.000000001) * scale) / scale;
  if (r == 0.0) r = 0.0;  // no -0
  return r;
}

bool sameAmount(double a, double b) { return std::fabs(a - b) < 0.5e-8; }
