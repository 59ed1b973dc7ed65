/*
 * Sets up a shell environment on a temporary data root for tests and runs modal dialogs without a
 * user. ShellEnv prepares the account sets and data module, while ModalScript and LaunchRecorder
 * replace platform hooks and put the previous ones back when destroyed, so nested ones must end in
 * reverse order. signInWith and leaveLogin build handlers that ModalScript can run on the login
 * dialog. The remaining helpers write roles and operators to, or read the log from, the set open
 * in the data module.
 */
#include "shellfixture.h"

#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "core/loginstate.h"
#include "core/oplog.h"
#include "core/passwords.h"
#include "db/accountsets.h"
#include "db/datamodule.h"
#include "platform/paths.h"
#include "shell/ui/login.h"

namespace shelltest {

ShellEnv::ShellEnv() : root_(std::make_unique<testing_support::TempDataRoot>()) {
  // The data root is the program's folder, with the help pages the program ships.
  for (const char* page : {"readme.htm", "readme2.htm"}) {
    QFile f(platform::paths::file(QString::fromLatin1(page)));
    if (f.open(QIODevice::WriteOnly)) f.write("<html></html>");
  }
  resetLoginState();
  dm().setStartupInfo();
  accountsets::ensureFirstStart();
  dm().DataModuleCreate();
}

ShellEnv::~ShellEnv() {
  // The connections are closed while the temporary folder still exists; an open database file
  // could keep it from being removed.
  dm().closeAll();
  resetLoginState();
  root_.reset();
}

ModalScript::ModalScript() {
  // The hook captures this, so the object must stay in place while installed.
  previous_ = platform::setModalHook([this](QDialog* dialog) {
    Shown s;
    s.className = dialog->objectName();
    s.title = dialog->windowTitle();
    s.dialog = dialog;
    s.placeholder = dialog->property("placeholder").toBool();
    // The last matching hand-over wins, and CT and XT share one field.
    for (const docs::DocTarget& t : loginState().handOvers) {
      if (!t.kind) continue;
      const QString prefix = t.kind->prefixText();
      if (prefix == QLatin1String("CT") || prefix == QLatin1String("XT")) s.wholeReturnDocNumber = t.number;
      if (prefix == QLatin1String("LY")) s.wholeIssueDocNumber = t.number;
    }
    // Recorded before the handler runs, so a dialog opened from within a handler is listed after
    // its parent.
    shown_.push_back(s);
    const auto it = handlers_.find(dialog->objectName());
    if (it != handlers_.end()) return it->second(dialog);
    // A dialog without a handler counts as cancelled, so an unexpected one cannot block the test.
    return static_cast<int>(QDialog::Rejected);
  });
}

ModalScript::~ModalScript() { platform::setModalHook(std::move(previous_)); }

QStringList ModalScript::shownClasses() const {
  QStringList list;
  for (const Shown& s : shown_) list << s.className;
  return list;
}

LaunchRecorder::LaunchRecorder() {
  previous_ = platform::setLaunchHook([this](const QString& target) {
    opened << target;
    // Reports success to the caller although nothing is opened.
    return true;
  });
}

LaunchRecorder::~LaunchRecorder() { platform::setLaunchHook(std::move(previous_)); }

namespace {
void pickSet(TF_Login* login, const QString& accountSet) {
  if (accountSet.isEmpty()) return;
  const int index = login->comZt()->findText(accountSet);
  EXPECT_GE(index, 0) << "account set not listed: " << accountSet.toStdString();
  login->comZt()->setCurrentIndex(index);
}
}  // namespace

// The set is picked before the operator is looked up, so the search uses the operator list as it
// stands after that choice. The result is what the click on OK left in the dialog.
int signIn(QDialog* dialog, const QString& operatorName, const QString& password, const QString& accountSet) {
  auto* login = qobject_cast<TF_Login*>(dialog);
  EXPECT_NE(login, nullptr);
  if (!login) return QDialog::Rejected;
  login->show();
  pickSet(login, accountSet);
  const int index = login->comAdmin()->findText(operatorName);
  EXPECT_GE(index, 0) << "operator not listed: " << operatorName.toStdString();
  login->comAdmin()->setCurrentIndex(index);
  login->tpwd2()->setText(password);
  QTest::mouseClick(login->btnOK(), Qt::LeftButton);
  login->hide();
  return login->result();
}

ModalScript::Handler signInWith(const QString& operatorName, const QString& password, const QString& accountSet) {
  // Captured by copy, so the handler can outlive the arguments.
  return [=](QDialog* dialog) { return signIn(dialog, operatorName, password, accountSet); };
}

ModalScript::Handler leaveLogin(const QString& accountSet) {
  return [=](QDialog* dialog) {
    auto* login = qobject_cast<TF_Login*>(dialog);
    login->show();
    pickSet(login, accountSet);
    QTest::keyClick(login->tpwd2(), Qt::Key_Escape);
    login->hide();
    return login->result();
  };
}

// Positions count from 1 and must lie in 1 to 60: {1,3} gives "101" followed by 57 zeros.
QString rightsText(const std::vector<int>& positions) {
  QString text(60, QLatin1Char('0'));
  for (int p : positions) text[p - 1] = QLatin1Char('1');
  return text;
}

void addRole(const QString& roleSn, const std::map<QString, std::vector<int>>& rights) {
  QStringList columns{QStringLiteral("r_sn"), QStringLiteral("r_name")};
  QVariantList values{roleSn, QString(QStringLiteral("角色") + roleSn)};
  for (const char* module : {"cggl", "xsgl", "kcgl", "tjgl", "qtcz", "scjg", "scjh", "wlzk", "rcgl"}) {
    const QString m = QString::fromLatin1(module);
    columns << m;
    const auto it = rights.find(m);
    // A module missing from the map gets sixty zeros; a key outside this list is ignored.
    values << rightsText(it == rights.end() ? std::vector<int>{} : it->second);
  }
  QStringList marks;
  for (int i = 0; i < columns.size(); ++i) marks << QStringLiteral("?");
  dm().execSql(QStringLiteral("insert into jxc_role (") + columns.join(QLatin1Char(',')) + QStringLiteral(") values (") +
                   marks.join(QLatin1Char(',')) + QStringLiteral(")"),
               values);
}

void addOperator(const QString& sn, const QString& name, const QString& roleSn, const QString& password) {
  // The password is trimmed before hashing, so " 12 " is stored as the hash of "12".
  dm().execSql(QStringLiteral("insert into jxc_admin (a_sn,a_name,r_sn,a_pwd,a_jyt) values (?,?,?,?,0)"),
               {sn, name, roleSn, passwords::hashPassword(password.trimmed())});
}

QStringList logLines() {
  QStringList lines;
  Query q(&dm().ADOConn);
  q.setSql(QStringLiteral("select a_name,log_note from jxc_log order by id"));
  q.open();
  while (q.next()) lines << q.str(0) + QLatin1Char('|') + q.str(1);
  return lines;
}

}  // namespace shelltest
