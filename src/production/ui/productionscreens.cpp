#include "production/ui/productionscreens.h"

#include "production/ui/bmly.h"

namespace production {

QHash<QString, ScreenFactory> productionScreens() {
  return {
      {QStringLiteral("TF_Bmly"), [](QWidget* parent) -> QDialog* { return new TF_Bmly(parent); }},
  };
}

}  // namespace production
