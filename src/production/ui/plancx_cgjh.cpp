#include "production/ui/plancx_cgjh.h"

namespace production::ui {

void openPlanMaterialsToPurchase(QWidget*, const QString&) {}

}  // namespace production::ui
