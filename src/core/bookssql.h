#pragma once
#include <QString>

#include "core/errors.h"
#include "db/bookstatements.h"

// The books' own helpers over the statements they run (db/bookstatements.h).
namespace books {

// The built-in balancing goods that carries discounts and write-offs; it never moves
// stock, is never costed and is never counted as goods.
inline const QString kBalancingGoods = QStringLiteral("00000000");

// SQL text helpers.
// The rounding rule in SQL: roundto(expr,n), sign(expr) × round(|expr| + 0.000000001, n), the
// expression evaluated once (it may hold bound values).  Every connection has the function
// (db/sqliteround.h).
QString sqlRound(const QString& expr, int decimals);
// `value` divided by a unit factor (g_zhxs: base units in one entered unit, or an expression of
// it), in real arithmetic: a price per entered unit brought to the base unit, a base quantity
// brought back to entered units.
QString byUnitFactorSql(const QString& value, const QString& factor);
// A number written into SQL text ('.' separator, no exponent, at most 8 decimals).
QString num(double value);
// Numbers of the books are kept to 8 decimals; equal when they agree to 8 decimals.
bool isZero(double value);
// What one piece is worth: `value` over `quantity` to 8 decimals, 0 for no quantity (a batch's,
// a return layer's or a line's unit cost).  unitCostSql is the same division in SQL, in real
// arithmetic; the caller tests the quantity where it may be 0.
double unitCostOf(double value, double quantity);
QString unitCostSql(const QString& value, const QString& quantity);

}  // namespace books
