#pragma once
#include <QApplication>

// The application object: every error that no screen caught ends here and is shown
// through the data module's handler, instead of ending the program.
class VerintoApplication : public QApplication {
 public:
  VerintoApplication(int& argc, char** argv);
  bool notify(QObject* receiver, QEvent* event) override;

  // Shows the message of an error that reached the top; ends the program when the
  // handler says the database is unusable.  Returns false when the program must end.
  static bool handleUncaught(const QString& message);
};
