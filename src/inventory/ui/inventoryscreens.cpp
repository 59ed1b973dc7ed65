#include "inventory/ui/inventoryscreens.h"

namespace inventory {

QHash<QString, ScreenFactory> inventoryScreens() {
  return {
  };
}

}  // namespace inventory
