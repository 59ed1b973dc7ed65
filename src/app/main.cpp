#include <QLabel>
#include <QMainWindow>

#include "db/accountsets.h"
#include "db/datamodule.h"
#include "platform/ui/messageboxes.h"
#include "shell/ui/application.h"

int main(int argc, char** argv) {
  VerintoApplication app(argc, argv);
  platform::installWidgetMessageBackend();
  dm().setStartupInfo();
  try {
    accountsets::ensureFirstStart();
    dm().DataModuleCreate();
  } catch (const SqlError& e) {
    if (!VerintoApplication::handleUncaught(e.message())) {
      dm().closeAll();
      return 1;
    }
  }

  QMainWindow window;
  window.setWindowTitle(QStringLiteral("Quillmar Verinto管理系统 [] 2023V1"));
  window.setCentralWidget(new QLabel(QStringLiteral("Verinto"), &window));
  window.resize(1024, 700);
  window.show();
  const int rc = app.exec();
  dm().closeAll();
  return rc;
}
