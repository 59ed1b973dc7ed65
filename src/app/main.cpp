#include <QTimer>

#include "core/gridformats.h"
#include "db/accountsets.h"
#include "db/datamodule.h"
#include "masterdata/ui/documenthooks.h"
#include "purchasing/ui/purchasedialogs.h"
#include "sales/ui/salesdialogs.h"
#include "platform/paths.h"
#include "platform/ui/messageboxes.h"
#include "platform/ui/translations.h"
#include "platform/ui/modalhost.h"
#include "shell/instancelock.h"
#include "shell/ui/application.h"
#include "shell/ui/loading.h"
#include "shell/ui/mainform.h"

int main(int argc, char** argv) {
  // One copy per user: a second one ends at once, silently, before any window appears.
  InstanceLock instance;
  if (!instance.tryLock()) return 0;

  VerintoApplication app(argc, argv);
  // The program ends when the main window says so, not when a splash or login closes.
  app.setQuitOnLastWindowClosed(false);
  platform::installWidgetMessageBackend();
  platform::installQtTranslations();
  // A data root of its own (VERINTO_HOME) gets the print and import templates that ship
  // with the program; templates edited there are kept.
  platform::paths::installShippedFolder(QStringLiteral("report"));
  platform::paths::installShippedFolder(QStringLiteral("模板文件"));
  installGridNumberFormats();
  masterdata::installDocumentDialogs();
  purchasing::installDocumentDialogs();
  sales::installLineDialogs();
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
