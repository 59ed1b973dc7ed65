#pragma once
#include <QHash>
#include <QString>

class QWidget;

namespace platform::grid {
class DataGrid;
}

namespace documents::ui {

// Previews the grid's rows (every field, as the grid shows them) on a list template with the
// given variables; nothing without rows or when the template does not load.  The variables of
// a list print: documents::listPrintVariables.
void printGridList(const QString& templ, const platform::grid::DataGrid* grid, const QHash<QString, QString>& variables,
                   QWidget* parent);

}  // namespace documents::ui
