#pragma once
#include <QComboBox>
#include <QHash>
#include <QStringList>

#include "core/ui/combos.h"
#include "db/database.h"
#include "documents/ui/gridfill.h"
#include "platform/ui/grid/datagrid.h"

// How the purchase screens fill their grids and keyed combos from a statement, and print a
// list grid on a template.
namespace purchasing::ui {

// The grid and combo fillers and the list print are the shared ones.
using documents::ui::columnValues;
using documents::ui::fillCombo;
using documents::ui::fillGrid;
using documents::ui::printGridList;

// The warehouse filter of the order lists: "所有仓库" (key "-1") first unless the operator is
// bound to warehouses, then the warehouses he may see; the first item chosen.
void fillWarehouseFilter(QComboBox* combo);
}  // namespace purchasing::ui
