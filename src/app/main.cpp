#include <QTimer>

#include "accounts/ui/accountsscreens.h"
#include "accounts/ui/deptpanel.h"
#include "core/gridformats.h"
#include "db/accountsets.h"
#include "db/datamodule.h"
#include "inventory/ui/inventoryscreens.h"
#include "masterdata/ui/documenthooks.h"
#include "masterdata/ui/masterdatascreens.h"
#include "platform/paths.h"
#include "platform/ui/messageboxes.h"
#include "platform/ui/modalhost.h"
#include "platform/ui/translations.h"
#include "processing/ui/processingscreens.h"
#include "production/ui/productionscreens.h"
#include "purchasing/ui/purchasedialogs.h"
#include "purchasing/ui/purchasescreens.h"
#include "reports/ui/reportsscreens.h"
#include "sales/ui/salesdialogs.h"
#include "sales/ui/salesscreens.h"
#include "shell/instancelock.h"
#include "shell/ui/application.h"
#include "shell/ui/loading.h"
#include "shell/ui/mainform.h"
#include "shell/ui/screens.h"

int main(int argc, char** argv) {
  configureDatabaseLibraries();
  // One copy per user: a second one ends at once, silently, before any window appears.
  InstanceLock instance;
  if (!instance.tryLock()) return 0;

  VerintoApplication app(argc, argv);
  // The program ends when the main window says so, not when a splash or login closes.
  app.setQuitOnLastWindowClosed(false);
  platform::installWidgetMessageBackend();
  platform::installQtTranslations();
  if (!instance.unusableFolder().isEmpty()) platform::info(InstanceLock::unusableFolderText(instance.unusableFolder()));
  // A data root of its own (VERINTO_HOME) gets the print and import templates that ship
  // with the program; templates edited there are kept.
  platform::paths::installShippedFiles();
  installGridNumberFormats();
  masterdata::installDocumentDialogs();
  accounts::ui::installDepartmentDialogs();
  purchasing::installDocumentDialogs();
  sales::installLineDialogs();
  production::installProductionDialogs();
  // The screens the main window opens from its menu map, subsystem by subsystem.
  shell::installScreens(purchasing::purchaseScreens());
  shell::installScreens(masterdata::masterDataScreens());
  shell::installScreens(sales::salesScreens());
  shell::installScreens(inventory::inventoryScreens());
  shell::installScreens(accounts::accountsScreens());
  shell::installScreens(production::productionScreens());
  shell::installScreens(processing::processingScreens());
  shell::installScreens(reports::reportsScreens());
  {
    TF_Loading splash;
    platform::showModal(&splash);
  }

  TF_MainForm mainForm;
  QObject::connect(&mainForm, &TF_MainForm::endApplication, &app, [] { QCoreApplication::exit(0); },
                   Qt::QueuedConnection);
  try {
    accountsets::ensureFirstStart();
    dm().DataModuleCreate();
  } catch (const SqlError& e) {
    if (!VerintoApplication::handleUncaught(e.message())) {
      dm().closeAll();
      return 1;
    }
  }

  bool running = false;
  try {
    running = mainForm.startUp();
  } catch (const SqlError& e) {
    VerintoApplication::handleUncaught(e.message());
  } catch (const std::exception& e) {
    VerintoApplication::handleUncaught(QString::fromUtf8(e.what()));
  }
  int rc = 0;
  if (running) rc = app.exec();
  dm().closeAll();
  instance.unlock();
  return rc;
}
