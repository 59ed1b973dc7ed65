/*
 * Turns a grid's rows into a report dataset without the columns hidden from the operator, and
 * previews it on a template. printedRows first copies the grid's fields as text, then passes them
 * through withoutHiddenColumns, the filter that callers with rows of their own use directly.
 */
#include "documents/ui/gridprint.h"

#include "core/loginstate.h"
#include "documents/ui/printsink.h"
#include "platform/report/report.h"
#include "platform/ui/grid/datagrid.h"

namespace documents::ui {

namespace {

// A field without a column counts as printable, and so does a carried column even while it is
// hidden; otherwise the column's visibility decides.
bool printsField(const platform::grid::DataGrid* grid, const QString& field) {
  const platform::grid::GridColumn* c = grid->column(field);
  return !c || c->carried || grid->isColumnVisible(field);
}

}  // namespace

platform::report::ReportDataset withoutHiddenColumns(const platform::report::ReportDataset& lines,
                                                     const platform::grid::DataGrid* grid) {
  if (!grid) return lines;
  QList<int> kept;
  platform::report::ReportDataset out;
  for (int i = 0; i < lines.columns.size(); ++i)
    if (printsField(grid, lines.columns[i])) {
      // Keeps source positions: with columns g_sn, g_jj, sl and g_jj hidden, kept is 0, 2 and the
      // row A, 5, 3 becomes A, 3.
      kept << i;
      out.columns << lines.columns[i];
    }
  for (const QStringList& row : lines.rows) {
    QStringList values;
    values.reserve(kept.size());
    // value() gives an empty string for a row shorter than the columns, which keeps the later
    // cells aligned.
    for (int i : kept) values << row.value(i);
    out.addRow(values);
  }
  return out;
}

platform::report::ReportDataset printedRows(const platform::grid::DataGrid* grid) {
  platform::report::ReportDataset rows;
  if (!grid) return rows;
  rows.columns = grid->fieldNames();
  for (int r = 0; r < grid->rowCount(); ++r) {
    QStringList row;
    row.reserve(rows.columns.size());
    for (const QString& f : rows.columns) row << grid->str(r, f);
    rows.addRow(row);
  }
  return withoutHiddenColumns(rows, grid);
}

void printGridList(const QString& templ, const platform::grid::DataGrid* grid, const QHash<QString, QString>& variables,
                   QWidget* parent) {
  if (!grid || grid->rowCount() == 0) return;
  platform::report::Report report;
  if (!report.load(templ)) return;
  for (auto it = variables.begin(); it != variables.end(); ++it) report.setVariable(it.key(), it.value());
  report.setLines(printedRows(grid));
  sendReport(report, PrintWay::Preview, parent);
}

}  // namespace documents::ui
