#include "documents/ui/gridprint.h"

#include "core/loginstate.h"
#include "documents/ui/printsink.h"
#include "platform/report/report.h"
#include "platform/ui/grid/datagrid.h"

namespace documents::ui {

void printGridList(const QString& templ, const platform::grid::DataGrid* grid, const QHash<QString, QString>& variables,
                   QWidget* parent) {
  if (!grid || grid->rowCount() == 0) return;
  platform::report::Report report;
  if (!report.load(templ)) return;
  for (auto it = variables.begin(); it != variables.end(); ++it) report.setVariable(it.key(), it.value());
  platform::report::ReportDataset lines;
  lines.columns = grid->fieldNames();
  for (int r = 0; r < grid->rowCount(); ++r) {
    QStringList row;
    for (const QString& f : lines.columns) row << grid->str(r, f);
    lines.addRow(row);
  }
  report.setLines(lines);
  sendReport(report, PrintWay::Preview, parent);
}

}  // namespace documents::ui
