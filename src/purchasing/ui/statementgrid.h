#pragma once
#include <QDate>
#include <QHash>
#include <QStringList>

#include "db/database.h"

class QComboBox;
class QWidget;
namespace platform::grid {
class DataGrid;
}

// What the purchase screens do with the statements of their rules: fill a grid or a keyed
// combo, read a list's numbers, print a list grid on a template.
namespace purchasing::ui {

// Fills a grid with the rows of a statement (read at once: the screens' lists are small and
// the next action reads them back).
void fillGrid(platform::grid::DataGrid* grid, const Statement& st);
// Fills a combo with (display, key) rows.
void fillCombo(QComboBox* combo, const Statement& st);
// The values of a column of a grid, first row to last.
QStringList numbersOf(const platform::grid::DataGrid* grid, const QString& field);
// Previews the grid's rows on a list template with the given variables; nothing without rows
// or when the template does not load.
void printGridList(const QString& templ, const platform::grid::DataGrid* grid, const QHash<QString, QString>& variables,
                   QWidget* parent);

}  // namespace purchasing::ui
