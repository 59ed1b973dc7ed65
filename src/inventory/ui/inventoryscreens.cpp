#include "inventory/ui/inventoryscreens.h"

#include "inventory/ui/kcdb.h"

namespace inventory {

QHash<QString, ScreenFactory> inventoryScreens() {
  return {
      {QStringLiteral("TF_Kcdb"), [](QWidget* parent) -> QDialog* { return new TF_Kcdb(parent); }},
  };
}

}  // namespace inventory
