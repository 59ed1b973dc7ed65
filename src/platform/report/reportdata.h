#pragma once
#include <QList>
#include <QString>
#include <QStringList>

// The line dataset of a report: named columns and rows of value texts, copied once from
// a query (or built by hand) before the report is laid out.
namespace platform::report {

struct ReportDataset {
  QStringList columns;
  QList<QStringList> rows;

  int rowCount() const { return int(rows.size()); }
  bool isEmpty() const { return rows.isEmpty(); }
  // Column lookup ignores letter case (PostgreSQL folds unquoted names to lower case).
  int columnIndex(const QString& name) const;
  // The text of a cell; "" outside the rows or for an unknown column.
  QString value(int row, int column) const;
  QString value(int row, const QString& column) const { return value(row, columnIndex(column)); }
  void addRow(const QStringList& values) { rows << values; }

  // Copies every remaining row of a query of the data layer (anything with isOpen, open,
  // fieldCount, fieldName, next and str(int); NULL reads as "").  The query is opened
  // when it is not open yet and is left at its end.
  template <class QueryLike>
  static ReportDataset fromQuery(QueryLike& query) {
    ReportDataset d;
    if (!query.isOpen()) query.open();
    const int n = query.fieldCount();
    for (int i = 0; i < n; ++i) d.columns << query.fieldName(i);
    while (query.next()) {
      QStringList row;
      row.reserve(n);
      for (int i = 0; i < n; ++i) row << query.str(i);
      d.rows << row;
    }
    return d;
  }
};

}  // namespace platform::report
