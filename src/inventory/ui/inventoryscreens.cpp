#include "inventory/ui/inventoryscreens.h"

#include "inventory/ui/jxcmx.h"

namespace inventory {

QHash<QString, ScreenFactory> inventoryScreens() {
  return {
      {QStringLiteral("TF_Jxcmx"), [](QWidget* parent) -> QDialog* { return new TF_Jxcmx(parent); }},
  };
}

}  // namespace inventory
