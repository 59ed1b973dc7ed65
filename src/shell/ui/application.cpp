/*
 * Wraps Qt's event delivery so that an exception thrown while an event is handled becomes a
 * message.
 */
#include "shell/ui/application.h"

#include <exception>

#include "db/datamodule.h"

VerintoApplication::VerintoApplication(int& argc, char** argv) : QApplication(argc, argv) {
  setApplicationName(QStringLiteral("Verinto"));
  setOrganizationName(QStringLiteral("Quillmar"));
}

bool VerintoApplication::handleUncaught(const QString& message) {
  if (dm().ApplicationEvents1Exception(message) == TF_DataModule::HandlerOutcome::Exit) {
    // Only asks the event loop to end with code 1; control still returns to the caller.
    QCoreApplication::exit(1);
    return false;
  }
  return true;
}

bool VerintoApplication::notify(QObject* receiver, QEvent* event) {
  try {
    return QApplication::notify(receiver, event);
  } catch (const SqlError& e) {
    handleUncaught(e.message());
  } catch (const std::exception& e) {
    handleUncaught(QString::fromUtf8(e.what()));
  }
  // After an error the event counts as not handled.
  return false;
}
