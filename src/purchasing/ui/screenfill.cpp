/*
 * Fills a combo with warehouses and, when offered, an entry for all of them on top; an empty combo
 * ends with nothing selected.
 */
#include "purchasing/ui/screenfill.h"

#include "db/datamodule.h"
#include "purchasing/orderqueries.h"

namespace purchasing::ui {

void fillWarehouseFilter(QComboBox* combo) {
  const purchasing::WarehouseChoice choice = purchasing::orderWarehouseFilter();
  fillCombo(combo, choice.warehouses);
  if (choice.offersAll) combo->insertItem(0, QStringLiteral("所有仓库"), QStringLiteral("-1"));
  combo->setCurrentIndex(combo->count() > 0 ? 0 : -1);
}

}  // namespace purchasing::ui
