#include "sales/ui/salesscreens.h"

namespace sales {

QHash<QString, ScreenFactory> salesScreens() {
  return {
  };
}

}  // namespace sales
