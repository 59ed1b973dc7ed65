#pragma once
#include <QList>
#include <QString>
#include <functional>

// Fields inside template texts.  A text is literal except for fields in square brackets:
//   [name]             a named variable set by the program (or the template's own)
//   [lines.column]     a column of the line dataset (the current row in the data band,
//                      the first row of the page or report elsewhere)
//   [SUM(lines.col)]   sum of a column: over the page's rows in the page header, column
//                      header, column footer and page footer; over all rows elsewhere
//   [COUNT(lines)]     number of rows, with the same scope as SUM
//   [PAGE] [PAGES]     page number and page count
//   [LINE]             the row's number (1, 2 …) in the data band
//   [DATE] [TIME]      today's date "yyyy-MM-dd" and the time "HH:mm:ss"
// A field may carry a format after a bar: [lines.je|#,##0.00], [jhDate|date:yyyy年M月d日].
// "[[" writes a literal "[".
namespace platform::report {

struct Field {
  enum Kind { Variable, Column, Sum, Count, Page, Pages, Line, Date, Time };
  Kind kind = Variable;
  QString dataset;   // Column, Sum, Count
  QString name;      // variable or column name
  QString format;    // empty: the text object's default format
  QString source;    // the field as written, without brackets
};

struct Segment {
  bool isField = false;
  QString literal;
  Field field;
};

// Splits a text into literal parts and fields.
QList<Segment> splitFields(const QString& text);
Field parseField(const QString& expression);

// Formats a value text.  Formats:
//   number patterns  "0", "0.00", "#,##0.00", "#.00", "0.####": decimals from the part after
//                    the point ('0' always shown, '#' only when not zero), grouping by ','
//   "date:<pattern>" a stored date text shown in another pattern (Qt date tokens)
//   a name registered with registerFormatter (e.g. amounts in capitals)
// An empty value stays empty; a value that is not a number or date stays as it is.
QString formatValue(const QString& value, const QString& format);
// True for an empty format, a number pattern, a date pattern or a registered name.
bool isKnownFormat(const QString& format);

// Registers a named format (the business rules add, say, "capitals"); an empty function
// removes it.
using Formatter = std::function<QString(const QString&)>;
void registerFormatter(const QString& name, Formatter formatter);

// A computed number as plain text: rounded to 8 decimals, no trailing zeros, '.' as point.
QString numberText(double value);
// The number in a value text; empty or non-numeric text gives 0 (and ok false).
double numberValue(const QString& text, bool* ok = nullptr);

}  // namespace platform::report
