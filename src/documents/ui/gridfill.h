#pragma once
#include <QComboBox>
#include <QHash>
#include <QStringList>

#include "db/database.h"
#include "platform/ui/grid/datagrid.h"

// How list screens fill their grids and keyed combos from a rule's statement, and print a
// list grid on a template.
namespace documents::ui {

// The rows of a statement, read at once: the screens' lists are small and the next action
// reads them back.
void fillGrid(platform::grid::DataGrid* grid, const Statement& st);
// A keyed combo from a statement's first two columns (text, key).
void fillCombo(QComboBox* combo, const Statement& st);
// A grid's column, first row to last.
QStringList columnValues(const platform::grid::DataGrid* grid, const QString& field);
// Previews the grid's rows on a list template with the given variables; nothing without rows
// or when the template does not load.
void printGridList(const QString& templ, const platform::grid::DataGrid* grid, const QHash<QString, QString>& variables,
                   QWidget* parent);

}  // namespace documents::ui
