#include "inventory/ui/inventoryscreens.h"

#include "inventory/ui/bsby.h"
#include "inventory/ui/kcdb.h"
#include "inventory/ui/jxcmx.h"

namespace inventory {

QHash<QString, ScreenFactory> inventoryScreens() {
  return {
      {QStringLiteral("TF_Kcdb"), [](QWidget* parent) -> QDialog* { return new TF_Kcdb(parent); }},
      {QStringLiteral("TF_Bsby"), [](QWidget* parent) -> QDialog* { return new TF_Bsby(parent); }},
      {QStringLiteral("TF_Jxcmx"), [](QWidget* parent) -> QDialog* { return new TF_Jxcmx(parent); }},
  };
}

}  // namespace inventory
