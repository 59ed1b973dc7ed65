#pragma once
#include <QHash>
#include <QString>
#include <QVariant>
#include <QVariantList>

#include "platform/report/reportdata.h"

// Helpers shared by the document print routines: stored values as the texts a print
// template receives, and single rows read into a name → text table.
namespace print_detail {

// A stored value as the text a template receives: NULL as "", text as stored (dates keep
// their "yyyy-MM-dd" form, with the time where stored), numbers as their plain decimal text,
// neither rounded to the configured decimals nor grouped ("1250.125", "2", "-80").
QString columnText(const QVariant& value);

// A computed number (a balance, a negated amount) as text: the shortest form with up to 15
// significant digits, '.' as the decimal point, never an exponent.
QString computedNumberText(double value);

// A stored or summed number (as its stored text) written out as its plain decimal text, so
// that both engines give the same ("3.00000000" and "3" both give "3"); "" stays "", as a
// sum over no lines.  The entry prints write their sums with it too, so that a document
// prints the same numbers while it is entered and once it is stored.
QString plainNumberText(const QString& stored);

// The first row of a statement, every column as its columnText under its lower-case name
// (a name that appears twice keeps its first value).  An absent row reads as empty texts.
class RecordText {
 public:
  bool found() const { return found_; }
  // The text of a column; "" when the row or the column is absent.
  QString operator[](const QString& column) const { return values_.value(column.toLower()); }
  const QHash<QString, QString>& values() const { return values_; }

  static RecordText read(const QString& sql, const QVariantList& params);

 private:
  bool found_ = false;
  QHash<QString, QString> values_;
};

// Opens the print-line query Q_GoodsPrin on a statement, copies its rows (each value as
// its columnText) and closes it.
platform::report::ReportDataset readLines(const QString& sql, const QVariantList& params);

}  // namespace print_detail
