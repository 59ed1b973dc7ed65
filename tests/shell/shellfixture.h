#pragma once
#include <QDialog>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <functional>
#include <map>
#include <memory>
#include <vector>

#include "platform/ui/launcher.h"
#include "platform/ui/modalhost.h"
#include "support/testsupport.h"

class TF_Login;

namespace shelltest {

// A fresh data root with the account-set list and the default set made as on a first
// start, the program's connection on the default set, and an empty login state.
class ShellEnv {
 public:
  ShellEnv();
  ~ShellEnv();
  QString root() const { return root_->path(); }

 private:
  std::unique_ptr<testing_support::TempDataRoot> root_;
};

// Every screen shown modally, in order; handlers by class name drive the screens.
class ModalScript {
 public:
  struct Shown {
    QString className;
    QString title;
    QPointer<QDialog> dialog;
    bool placeholder = false;
    QString wholeReturnDocNumber;  // the documents handed over (whole return, whole issue) as the screen found them
    QString wholeIssueDocNumber;
  };
  using Handler = std::function<int(QDialog*)>;

  ModalScript();
  ~ModalScript();
  void on(const QString& className, Handler handler) { handlers_[className] = std::move(handler); }
  const std::vector<Shown>& shown() const { return shown_; }
  QStringList shownClasses() const;
  void clear() { shown_.clear(); }

 private:
  std::map<QString, Handler> handlers_;
  std::vector<Shown> shown_;
  platform::ModalHook previous_;
};

// What the program asked the desktop to open.
class LaunchRecorder {
 public:
  LaunchRecorder();
  ~LaunchRecorder();
  QStringList opened;

 private:
  platform::LaunchHook previous_;
};

// Drives a shown login: picks the set (when named), the operator and the password and
// presses OK.  Returns the dialog's result.
int signIn(QDialog* dialog, const QString& operatorName, const QString& password, const QString& accountSet = {});
// A handler that signs in with these values.
ModalScript::Handler signInWith(const QString& operatorName, const QString& password, const QString& accountSet = {});
// A handler that leaves the login with Esc (after picking a set, when named).
ModalScript::Handler leaveLogin(const QString& accountSet = {});

// Adds an operator with a role to the set the program is connected to; the password is
// stored as the operators screen stores it.
void addOperator(const QString& sn, const QString& name, const QString& roleSn, const QString& password);
// Adds a role whose rights are the given positions of the given modules.
void addRole(const QString& roleSn, const std::map<QString, std::vector<int>>& rights);
// A rights text with "1" exactly at the positions (length 60).
QString rightsText(const std::vector<int>& positions);

// Lines of the operation log, as "operator|note", oldest first.
QStringList logLines();

}  // namespace shelltest
