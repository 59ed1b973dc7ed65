#pragma once
#include <QHash>
#include <QString>

#include "platform/report/reportdata.h"

class QWidget;

namespace platform::grid {
class DataGrid;
}

namespace documents::ui {

// The one rule of every list print: the print shows what the list shows the operator.  The
// rows are the grid's rows as shown (filter and sort); a field whose column the grid hides
// (a price or amount the operator's rights withhold, a column a setting turns off) is left
// out, so the template prints neither its cells nor, for columns it marks, caption or total.
// Fields the grid carries without a column of their own (document numbers, keys) and hidden
// columns marked as carried stay, for the templates read them.
platform::report::ReportDataset printedRows(const platform::grid::DataGrid* grid);
// The same rule for rows a print reads itself (a list read again from its query): the
// columns of `lines` that the grid hides are dropped.
platform::report::ReportDataset withoutHiddenColumns(const platform::report::ReportDataset& lines,
                                                     const platform::grid::DataGrid* grid);

// Previews the grid's rows (printedRows) on a list template with the given variables;
// nothing without rows or when the template does not load.  The variables of a list print:
// documents::listPrintVariables.
void printGridList(const QString& templ, const platform::grid::DataGrid* grid, const QHash<QString, QString>& variables,
                   QWidget* parent);

}  // namespace documents::ui
