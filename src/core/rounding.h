#pragma once

// The one rounding rule of the books: round(x + 0.000000001, n), half away from zero,
// with -0 written as 0.  The SQL form of the same rule is round(x+0.000000001,n).
double roundTo(double x, int decimals);

// Rounds to the 8 decimals that numeric(28,8) columns keep.
inline double round8(double x) { return roundTo(x, 8); }

// True when two stored amounts agree to 8 decimals.
bool sameAmount(double a, double b);
