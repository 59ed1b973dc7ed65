#pragma once
#include <QComboBox>

#include "documents/ui/screenfill.h"

// The grid and combo fillers of the purchase screens: the document screens' shared ones, and
// the order lists' warehouse filter.
namespace purchasing::ui {

using documents::ui::columnValues;
using documents::ui::fillCombo;
using documents::ui::fillGrid;
using documents::ui::printGridList;

// The warehouse filter of the order lists: "所有仓库" (key "-1") first unless the operator is
// bound to warehouses, then the warehouses he may see; the first item chosen.
void fillWarehouseFilter(QComboBox* combo);

}  // namespace purchasing::ui
