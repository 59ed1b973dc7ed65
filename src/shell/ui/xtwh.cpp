/*
 * Opens the maintenance screens from five buttons. The click handlers follow one pattern: a
 * permission or the administrator role is tested, a refusal is told through dispMsg or dispMsg2,
 * and otherwise the screen is created, run modally and destroyed when it closes. The data clearing
 * can be followed by a new login at the main window.
 */
#include "shell/ui/xtwh.h"

#include <QGridLayout>
#include <QKeyEvent>
#include <QToolButton>
#include <memory>

#include "core/loginstate.h"
#include "core/rights.h"
#include "platform/messages.h"
#include "platform/ui/modalhost.h"
#include "shell/ui/mainform.h"
#include "shell/ui/maintui.h"
#include "shell/ui/screens.h"
#include "shell/ui/bbsj.h"
#include "shell/ui/sjql.h"
#include "shell/ui/tmdy.h"
#include "shell/ui/viewlog.h"

TF_Xtwh::TF_Xtwh(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("TF_Xtwh"));
  setWindowTitle(QStringLiteral("系统维护"));
  auto* grid = new QGridLayout(this);
  grid->addWidget(pictureButton(QStringLiteral("btn_Menu6_Btn9"), QStringLiteral("报表设计")), 0, 0);
  grid->addWidget(pictureButton(QStringLiteral("btn_Menu6_BtnB"), QStringLiteral("条码打印")), 0, 1);
  grid->addWidget(pictureButton(QStringLiteral("btn_Menu6_BtnG"), QStringLiteral("查看日志")), 0, 2);
  grid->addWidget(pictureButton(QStringLiteral("btn_Menu6_BtnD"), QStringLiteral("数据清理")), 1, 0);
  grid->addWidget(pictureButton(QStringLiteral("btn_Menu6_BtnF"), QStringLiteral("数据结算")), 1, 1);
  // The buttons are found again by the object names given above, so a name must be changed in both
  // places; findChild returns null for a name that does not match.
  connect(findChild<QToolButton*>(QStringLiteral("btn_Menu6_Btn9")), &QToolButton::clicked, this,
          &TF_Xtwh::btn_Menu6_Btn9Click);
  connect(findChild<QToolButton*>(QStringLiteral("btn_Menu6_BtnB")), &QToolButton::clicked, this,
          &TF_Xtwh::btn_Menu6_BtnBClick);
  connect(findChild<QToolButton*>(QStringLiteral("btn_Menu6_BtnG")), &QToolButton::clicked, this,
          &TF_Xtwh::btn_Menu6_BtnGClick);
  connect(findChild<QToolButton*>(QStringLiteral("btn_Menu6_BtnD")), &QToolButton::clicked, this,
          &TF_Xtwh::btn_Menu6_BtnDClick);
  connect(findChild<QToolButton*>(QStringLiteral("btn_Menu6_BtnF")), &QToolButton::clicked, this,
          &TF_Xtwh::btn_Menu6_BtnFClick);
}

QToolButton* TF_Xtwh::pictureButton(const QString& name, const QString& caption) {
  auto* b = new QToolButton(this);
  b->setObjectName(name);
  b->setText(caption);
  b->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
  b->setMinimumSize(96, 80);
  return b;
}

void TF_Xtwh::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  maintui::applyFontSize(this);
}

// The caller's text ends the sentence, so it has to bring its own exclamation mark.
void TF_Xtwh::dispMsg(const QString& function) { platform::info(QStringLiteral("您没有权限进行") + function); }

void TF_Xtwh::dispMsg2() { platform::info(QStringLiteral("只有系统管理员才能使用此功能！")); }

void TF_Xtwh::openScreen(const QString& className, const QString& caption) {
  shell::ScreenRef ref;
  ref.className = className;
  ref.caption = caption;
  // The unique_ptr destroys the screen on return instead of leaving it as a child of this dialog
  // until that one goes.
  std::unique_ptr<QDialog> screen(shell::createScreen(ref, this));
  platform::showModal(screen.get());
}

void TF_Xtwh::btn_Menu6_Btn9Click() {
  if (!hasPermission(QStringLiteral("qtcz"), 19)) return dispMsg(QStringLiteral("报表设计！"));
  TF_Bbsj screen(this);
  platform::showModal(&screen);
}

void TF_Xtwh::btn_Menu6_BtnBClick() {
  // Tested before the screen exists, because its constructor already reads the queue and the
  // goods.
  if (!hasPermission(QStringLiteral("qtcz"), 14)) return dispMsg(QStringLiteral("条码打印！"));
  TF_Tmdy screen(this);
  platform::showModal(&screen);
}

void TF_Xtwh::btn_Menu6_BtnGClick() {
  if (!hasPermission(QStringLiteral("qtcz"), 10)) return dispMsg(QStringLiteral("查看日志！"));
  TF_ViewLog screen(this);
  platform::showModal(&screen);
}

void TF_Xtwh::btn_Menu6_BtnDClick() {
  // Goes by the role and not by a permission number, as the settlement below does.
  if (loginState().roleSn != kAdministratorRole) return dispMsg2();
  auto screen = std::make_unique<TF_Sjql>(this);
  platform::showModal(screen.get());
  // The answer is taken before the screen is destroyed, and the screen is destroyed before the
  // login opens. A unique_ptr allows that order; a screen on the stack, as in the handlers above,
  // would last until the end of the function.
  const bool relogin = screen->reloginRequired();
  screen.reset();
  // Everything was deleted: the operators are the new set's.  The session already stands on
  // its administrator; the login lets the operator sign in again at once.
  if (relogin)
    if (TF_MainForm* main = maintui::mainForm(this)) main->relogin(this);
}

void TF_Xtwh::btn_Menu6_BtnFClick() {
  if (loginState().roleSn != kAdministratorRole) return dispMsg2();
  // Created by class name through the screen factory, so its type need not be known here.
  openScreen(QStringLiteral("TF_Nzjs"), QStringLiteral("数据结算"));
}

// Escape closes the dialog here; other keys get QDialog's usual handling.
void TF_Xtwh::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Escape) {
    reject();
    return;
  }
  QDialog::keyPressEvent(event);
}
