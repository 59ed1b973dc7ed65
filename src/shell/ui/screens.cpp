/*
 * Looks up a screen's class name in one map and builds the dialog with the function found there,
 * or a placeholder when there is none. The map is made on first use from the shell's own lists and
 * whatever was installed by then.
 */
#include "shell/ui/screens.h"

#include "core/ui/placeholder.h"
#include "shell/ui/adminscreens.h"
#include "shell/ui/login.h"
#include "shell/ui/maintenancescreens.h"

namespace shell {
namespace {

// The other subsystems' screens, installed at start.
QHash<QString, ScreenFactory>& installed() {
  static QHash<QString, ScreenFactory> map;
  return map;
}

QHash<QString, ScreenFactory> builtFactories() {
  // The shell's own screens; their rows in the menu map say Built.
  QHash<QString, ScreenFactory> built = {
      {QStringLiteral("TF_Login"), [](QWidget* parent) -> QDialog* { return new TF_Login(parent); }},
  };
  built.insert(administrationScreens());
  built.insert(maintenanceScreens());
  built.insert(installed());
  return built;
}

QHash<QString, ScreenFactory>& factories() {
  static QHash<QString, ScreenFactory> map = builtFactories();
  return map;
}

}  // namespace

void installScreens(const QHash<QString, ScreenFactory>& screens) {
  // Both maps are updated because factories() copies installed() only once, on its first use.
  installed().insert(screens);
  factories().insert(screens);
}

const QHash<QString, ScreenFactory>& screenFactories() { return factories(); }

QDialog* createScreen(const ScreenRef& screen, QWidget* parent) {
  const auto it = factories().constFind(screen.className);
  // An entry that holds an empty function gets the placeholder too.
  if (it != factories().constEnd() && *it) return (*it)(parent);
  return new TF_Placeholder(screen.className, screen.caption, parent);
}

}  // namespace shell
