#pragma once
#include <QHash>
#include <QString>

#include "shell/ui/screens.h"

namespace shell {

// The factories of the administration screens the main window opens: operators, password
// change, roles, settings, notes and the tip of the day.  The report templates (TF_Bbsj),
// the log (TF_ViewLog) and the labels (TF_Tmdy) are opened by the maintenance screen,
// which creates them itself.
QHash<QString, ScreenFactory> administrationScreens();

}  // namespace shell
