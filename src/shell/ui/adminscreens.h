#pragma once
#include <QHash>
#include <QString>

#include "shell/ui/screens.h"

namespace shell {

// The factories of the administration screens: operators, password change, roles,
// settings, report templates, log, notes, labels and the tip of the day.
QHash<QString, ScreenFactory> administrationScreens();

}  // namespace shell
