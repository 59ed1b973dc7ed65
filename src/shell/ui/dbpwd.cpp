/*
 * Asks for a database password and reports what was entered. The dialog stores nothing itself: the
 * caller runs it and, once it is accepted, reads password() and remember(). An empty password is
 * accepted like any other.
 */
#include "shell/ui/dbpwd.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "shell/ui/maintui.h"

TF_DbPwd::TF_DbPwd(const QString& where, const QString& user, QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("TF_DbPwd"));
  setWindowTitle(QStringLiteral("数据库密码"));
  auto* layout = new QVBoxLayout(this);
  // Both values are passed to one arg() call, which replaces the markers in a single pass, so a
  // "%2" inside `where` is not taken for the user's place.
  auto* caption = new QLabel(QStringLiteral("请输入数据库服务器 %1 上用户 %2 的密码：").arg(where, user), this);
  caption->setObjectName(QStringLiteral("lWhere"));
  caption->setWordWrap(true);
  layout->addWidget(caption);
  tDbPwd_ = new QLineEdit(this);
  tDbPwd_->setObjectName(QStringLiteral("tDbPwd"));
  tDbPwd_->setEchoMode(QLineEdit::Password);
  layout->addWidget(tDbPwd_);
  chkRemember_ = new QCheckBox(QStringLiteral("记住密码（存入本机 PostgreSQL 密码文件）"), this);
  chkRemember_->setObjectName(QStringLiteral("chkRemember"));
  layout->addWidget(chkRemember_);
  // Has to run before the connections below, as the button pointers are null until this call sets
  // them.
  layout->addLayout(maintui::okCancelRow(this, &btnOK_, &btnCancel_));
  connect(btnOK_, &QPushButton::clicked, this, &QDialog::accept);
  connect(btnCancel_, &QPushButton::clicked, this, &QDialog::reject);
  maintui::applyFontSize(this);
}

QString TF_DbPwd::password() const { return tDbPwd_->text(); }
bool TF_DbPwd::remember() const { return chkRemember_->isChecked(); }

void TF_DbPwd::keyPressEvent(QKeyEvent* event) {
  switch (event->key()) {
    case Qt::Key_F5:
    case Qt::Key_Return:
    case Qt::Key_Enter:
      accept();
      return;
    case Qt::Key_Escape:
      reject();
      return;
    default:
      QDialog::keyPressEvent(event);
  }
}
