#pragma once
#include <QComboBox>
#include <QHash>
#include <QStringList>

class QPushButton;

#include "core/ui/combos.h"
#include "db/database.h"
#include "documents/ui/gridprint.h"
#include "platform/ui/grid/datagrid.h"

// How the document screens fill their grids and keyed combos from a statement (and, through
// gridprint.h, print a list grid on a template).
namespace documents::ui {

// The rows of a statement, read at once: the screens' lists are small and the next action
// reads them back.
void fillGrid(platform::grid::DataGrid* grid, const Statement& st);
// The rows of a long list: the first ones at once, the rest read in the background (at once
// on a server, see DataGrid::adoptQuery).
void streamGrid(platform::grid::DataGrid* grid, const Statement& st);
// A keyed combo from a statement's first two columns (text, key).
void fillCombo(QComboBox* combo, const Statement& st);
// The warehouse filter of the lists (documents::warehouseFilter): "所有仓库" (key "-1") first
// unless the operator is bound to warehouses, then the warehouses he may see; the first
// item chosen.
void fillWarehouseFilter(QComboBox* combo);
// A grid's column, first row to last.
QStringList columnValues(const platform::grid::DataGrid* grid, const QString& field);

// A new widget on `parent` carrying the screen's control name ("gsn").
template <class Widget>
Widget* named(const char* name, QWidget* parent) {
  auto* w = new Widget(parent);
  w->setObjectName(QString::fromLatin1(name));
  return w;
}

// A push button on `parent` with the screen's control name and caption, not taking Enter.
QPushButton* namedButton(const char* name, const char* caption, QWidget* parent);

}  // namespace documents::ui
