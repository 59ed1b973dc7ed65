#pragma once
#include <QString>
#include <functional>

// Number display for grids, footers and exports.
//
// Display formats are written as "positive;negative;zero" float patterns: "0" is a required
// digit, "#" an optional digit, a "," anywhere in the digits switches on thousands grouping,
// the first "." places the decimal point, and every other character (a currency symbol, a
// caption such as "记录数：") is printed as it stands; text in single or double quotes is
// printed without the quotes.  "￥,0.00;-￥,0.00" shows 1234.5 as "￥1,234.50" and -0.5 as
// "-￥0.50"; "#0.00;-#.00" shows -0.5 as "-.50"; "#;-#" shows 0 as an empty text.
namespace platform::grid {

// Formats `value` with `pattern`.  An empty pattern gives the general text (up to 15
// significant digits, no exponent for everyday magnitudes).  Rounding is half away from
// zero on the decimal digits of the value, so 2.675 with two decimals is "2.68".
QString formatFloat(const QString& pattern, double value);

// The general text of a number: 15 significant digits, trailing zeros dropped.
QString generalNumberText(double value);

// The settings that decide how money, quantities and totals are shown.  The business core
// installs a provider that reads them from the account set's settings snapshot; until then
// the defaults below hold.
struct NumberFormats {
  int moneyDecimals = 2;
  int qtyDecimals = 2;
  int totalDecimals = 2;
  QString currencySymbol = QStringLiteral("￥");
};

using NumberFormatProvider = std::function<NumberFormats()>;
// Installs the provider (an empty function restores the defaults); returns the previous one.
NumberFormatProvider setNumberFormatProvider(NumberFormatProvider provider);
// The formats in force now (asked of the provider at every call).
NumberFormats numberFormats();

// What a grid column holds; numeric kinds take their display format from the settings.
enum class ColumnKind {
  Text,      // shown as stored
  Money,     // prices and amounts: currency symbol, grouping, money decimals
  Quantity,  // quantities: quantity decimals
  Total,     // totals: grouping, total decimals
  Number,    // a number shown with the column's own pattern (or its general text)
  Check,     // a yes/no flag shown as a check box
};

bool isNumericKind(ColumnKind kind);

// The display pattern of a column of this kind ("" for kinds without one, or when the
// governing decimals lie outside 0 to 8):
//   Money    S + ",0." + Z(m) + ";-" + S + ",0." + Z(m)      (m = 0: S + ",0;-" + S + ",0")
//   Quantity "#0." + Z(q) + ";-#." + Z(q)                    (q = 0: "#0;-#0")
//   Total    "#,0." + Z(t) + ";-#,0." + Z(t)                 (t = 0: "#,0;-#,0")
// with S the currency symbol ("#" when it is empty) and Z(n) n zeros.
QString columnPattern(ColumnKind kind, const NumberFormats& formats);
// The footer pattern of a column of this kind: money and totals sum with the total
// decimals ("#,0.00;-#,0.00"), quantities with the quantity pattern.
QString summaryPattern(ColumnKind kind, const NumberFormats& formats);

// The spreadsheet number format equivalent to a display pattern (literals quoted, so a "%"
// stays a character and does not scale the value); "General" for an empty pattern.
QString spreadsheetFormat(const QString& pattern);

}  // namespace platform::grid
