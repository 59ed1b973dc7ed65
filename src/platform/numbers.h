#pragma once
#include <QString>
#include <QVariant>

// The one test of "is this value a number", for grids, filters, exports, workbooks and the
// business core alike.
namespace platform {

// Quantities and amounts are kept to 8 decimals; sums of them may carry noise below that: two
// values closer than this are equal, and a value within it of zero is zero.
inline constexpr double kQuantityTolerance = 0.000000005;
// The same as SQL text, written beside a column ("abs(kc_sl)<" + kQuantityToleranceSql).
inline const QString kQuantityToleranceSql = QStringLiteral("0.000000005");
// A payment and the amount it settles are equal when they differ by less than this: only a
// larger difference is a discount to book, and only a larger balance is still open.
inline constexpr double kMoneyTolerance = 0.000001;
inline const QString kMoneyToleranceSql = QStringLiteral("0.000001");

// The figures a numeric(28,8) column holds on both engines, with room for the sums made of
// them: a workbook's figure, or an amount made of such figures, at or beyond this in size is
// refused before it is rounded or written (SQLite would store it, PostgreSQL overflow).
inline constexpr double kStoredNumberLimit = 1e20;
// True for a finite value of less than kStoredNumberLimit in size.
bool storableNumber(double value);
// What an import says of a figure, or an amount made of figures, beyond that.
inline const QString kNumberOutOfRange = QStringLiteral("数值超出范围");

// True when the value's type is an integer or floating-point type (whatever its value).
bool isNumericType(const QVariant& value);

// True when the value is a number: a finite integer or floating-point value, a yes/no value
// (1 or 0), or a text that reads as a finite decimal number once trimmed ('.' as separator,
// no grouping).  NULL, empty text and every other type are not.  The number goes to *out.
bool readNumber(const QVariant& value, double* out);

// The value as a number; 0 when it is not one.
double numberOrZero(const QVariant& value);

// The number as shown in pickers and editors: up to 8 decimals, no trailing zeros ("12.5").
QString shownNumber(double value);

}  // namespace platform
