#include "shell/ui/screens.h"

#include "accounts/ui/accountsscreens.h"
#include "inventory/ui/inventoryscreens.h"
#include "masterdata/ui/masterdatascreens.h"
#include "sales/ui/salesscreens.h"
#include "shell/ui/adminscreens.h"
#include "shell/ui/login.h"
#include "shell/ui/maintenancescreens.h"
#include "core/ui/placeholder.h"
#include "purchasing/ui/cgd.h"
#include "purchasing/ui/cgjh.h"
#include "purchasing/ui/cgth.h"

namespace shell {
namespace {

QHash<QString, ScreenFactory> builtFactories() {
  // One line per screen that exists; its row in the menu map says Built.
  QHash<QString, ScreenFactory> built = {
      {QStringLiteral("TF_Login"), [](QWidget* parent) -> QDialog* { return new TF_Login(parent); }},
      {QStringLiteral("TF_Cgjh"), [](QWidget* parent) -> QDialog* { return new TF_Cgjh(parent); }},
      {QStringLiteral("TF_Cgd"), [](QWidget* parent) -> QDialog* { return new TF_Cgd(parent); }},
      {QStringLiteral("TF_Cgth"), [](QWidget* parent) -> QDialog* { return new TF_Cgth(parent); }},
  };
  built.insert(administrationScreens());
  built.insert(maintenanceScreens());
  built.insert(masterdata::masterDataScreens());
  built.insert(sales::salesScreens());
  built.insert(inventory::inventoryScreens());
  built.insert(accounts::accountsScreens());
  return built;
}

QHash<QString, ScreenFactory>& factories() {
  static QHash<QString, ScreenFactory> map = builtFactories();
  return map;
}

}  // namespace

const QHash<QString, ScreenFactory>& screenFactories() { return factories(); }

void overrideScreenFactory(const QString& className, ScreenFactory factory) {
  if (factory) {
    factories().insert(className, std::move(factory));
    return;
  }
  const QHash<QString, ScreenFactory> built = builtFactories();
  if (built.contains(className))
    factories().insert(className, built.value(className));
  else
    factories().remove(className);
}

QDialog* createScreen(const ScreenRef& screen, QWidget* parent) {
  const auto it = factories().constFind(screen.className);
  if (it != factories().constEnd() && *it) return (*it)(parent);
  return new TF_Placeholder(screen.className, screen.caption, parent);
}

}  // namespace shell
