#include <QTimer>

#include "db/accountsets.h"
#include "db/datamodule.h"
#include "platform/ui/messageboxes.h"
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
