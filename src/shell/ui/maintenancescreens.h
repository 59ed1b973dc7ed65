#pragma once
#include <QHash>

#include "shell/ui/screens.h"

namespace shell {

// The backup, account-set, maintenance and reminder screens, by class name.
QHash<QString, ScreenFactory> maintenanceScreens();

}  // namespace shell
