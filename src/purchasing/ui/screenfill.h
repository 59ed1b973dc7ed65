#pragma once
#include <QComboBox>
#include <QHash>
#include <QStringList>

#include "core/ui/combos.h"
#include "db/database.h"
#include "documents/ui/gridprint.h"
#include "platform/ui/grid/datagrid.h"

// How the purchase screens fill their grids and keyed combos from a statement.
namespace purchasing::ui {

// The rows of a statement, read at once: the screens' lists are small and the next action
// reads them back.
void fillGrid(platform::grid::DataGrid* grid, const Statement& st);
// A keyed combo from a statement's first two columns (text, key).
void fillCombo(QComboBox* combo, const Statement& st);
// The warehouse filter of the order lists: "所有仓库" (key "-1") first unless the operator is
// bound to warehouses, then the warehouses he may see; the first item chosen.
void fillWarehouseFilter(QComboBox* combo);
// A grid's column, first row to last.
QStringList columnValues(const platform::grid::DataGrid* grid, const QString& field);
// Previews a list grid on its template (the documents kit).
using documents::ui::printGridList;

}  // namespace purchasing::ui
