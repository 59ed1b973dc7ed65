/*
 * Runs a Statement, its SQL with the parameters, on the shared connection dm().ADOConn and puts
 * the rows into a grid or a keyed combo; it also reads grid cells back as text, for callers and
 * for a report preview. fillGrid hands its opened query over to the grid, while fillCombo reads a
 * local query to its end.
 */
#include "documents/ui/gridfill.h"

#include "core/ui/combos.h"
#include "db/datamodule.h"
#include "documents/ui/printsink.h"
#include "platform/report/report.h"
#include "platform/ui/grid/rowsource.h"

namespace documents::ui {

void fillGrid(platform::grid::DataGrid* grid, const Statement& st) {
  // On the heap because the row source takes ownership and goes on using the query after this
  // function returns.
  auto q = std::make_unique<Query>(&dm().ADOConn);
  q->setSql(st.sql, st.params);
  q->open();
  grid->setSource(std::make_unique<platform::grid::QueryRowSource<Query>>(std::move(q)), false);
}

void fillCombo(QComboBox* combo, const Statement& st) {
  combo->clear();
  Query q(&dm().ADOConn);
  q.setSql(st.sql, st.params);
  q.open();
  while (q.next()) addKeyedItem(combo, q.value(0).toString(), q.value(1).toString());
}

QStringList columnValues(const platform::grid::DataGrid* grid, const QString& field) {
  QStringList out;
  for (int r = 0; r < grid->rowCount(); ++r) out << grid->str(r, field);
  return out;
}

void printGridList(const QString& templ, const platform::grid::DataGrid* grid, const QHash<QString, QString>& variables,
                   QWidget* parent) {
  if (!grid || grid->rowCount() == 0) return;
  platform::report::Report report;
  if (!report.load(templ)) return;
  for (auto it = variables.begin(); it != variables.end(); ++it) report.setVariable(it.key(), it.value());
  platform::report::ReportDataset lines;
  lines.columns = grid->fieldNames();
  // A value belongs to its field by position alone, so the cells follow the order of
  // lines.columns.
  for (int r = 0; r < grid->rowCount(); ++r) {
    QStringList row;
    for (const QString& f : lines.columns) row << grid->str(r, f);
    lines.addRow(row);
  }
  report.setLines(lines);
  sendReport(report, PrintWay::Preview, parent);
}

}  // namespace documents::ui
