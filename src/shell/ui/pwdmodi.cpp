/*
 * Lets the signed-in operator replace his own password. The button and F5 both lead to btnOKClick,
 * which hands the three texts to the operators module, shows the message it gives back and closes
 * the dialog only on success. The boxes are emptied on every showing, so nothing typed earlier
 * remains.
 */
#include "shell/ui/pwdmodi.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/loginstate.h"
#include "platform/messages.h"
#include "shell/operators.h"

TF_PwdModi::TF_PwdModi(QWidget* parent) : AdminDialog(parent) {
  setObjectName(QStringLiteral("TF_PwdModi"));
  setWindowTitle(QStringLiteral("修改密码"));
  auto* layout = new QVBoxLayout(this);
  auto* form = new QFormLayout;
  lAdmin_ = new QLabel(this);
  lAdmin_->setObjectName(QStringLiteral("lAdmin"));
  form->addRow(QStringLiteral("操  作  员："), lAdmin_);
  tOldPwd_ = new QLineEdit(this);
  tOldPwd_->setObjectName(QStringLiteral("tOldPwd"));
  tnewpwd_ = new QLineEdit(this);
  tnewpwd_->setObjectName(QStringLiteral("tnewpwd"));
  tnewpwd2_ = new QLineEdit(this);
  tnewpwd2_->setObjectName(QStringLiteral("tnewpwd2"));
  // All three boxes hide their text and take at most 16 characters.
  for (QLineEdit* e : {tOldPwd_, tnewpwd_, tnewpwd2_}) {
    e->setEchoMode(QLineEdit::Password);
    e->setMaxLength(16);
  }
  // Only the new-password boxes get the key filter; the current-password box takes the characters
  // as typed.
  adminui::dropSymbolKeys(tnewpwd_);
  adminui::dropSymbolKeys(tnewpwd2_);
  form->addRow(QStringLiteral("当前密码："), tOldPwd_);
  form->addRow(QStringLiteral("新 密  码："), tnewpwd_);
  form->addRow(QStringLiteral("再次输入新密码："), tnewpwd2_);
  layout->addLayout(form);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  btnOK_ = adminui::button(QStringLiteral("修改(F5)"), QStringLiteral("btnOK"), this);
  btnExit_ = adminui::button(QStringLiteral("退出(Esc)"), QStringLiteral("btnExit"), this);
  buttons->addWidget(btnOK_);
  buttons->addWidget(btnExit_);
  layout->addLayout(buttons);
  connect(btnOK_, &QPushButton::clicked, this, &TF_PwdModi::btnOKClick);
  connect(btnExit_, &QPushButton::clicked, this, &QDialog::reject);
  FormActivate();
}

// The name is read from the login state each time, so a kept screen shows the right operator after
// another sign-in.
void TF_PwdModi::FormActivate() {
  adminui::applyFontSize(this);
  lAdmin_->setText(loginState().operatorName);
  tOldPwd_->clear();
  tnewpwd_->clear();
  tnewpwd2_->clear();
  tOldPwd_->setFocus();
}

// A kept dialog is constructed once but shown many times, so the reset is repeated here, before
// the base class handles the event.
void TF_PwdModi::showEvent(QShowEvent* event) {
  FormActivate();
  AdminDialog::showEvent(event);
}

void TF_PwdModi::btnOKClick() {
  QString message;
  const bool changed = operators::changeOwnPassword(tOldPwd_->text(), tnewpwd_->text(), tnewpwd2_->text(), &message);
  // Shown for success and refusal alike. After a refusal the dialog stays open with the boxes
  // still filled for another try.
  platform::info(message);
  if (changed) accept();
}

bool TF_PwdModi::onKey(int key) {
  if (key == Qt::Key_F5) {
    btnOKClick();
    return true;
  }
  return false;
}
