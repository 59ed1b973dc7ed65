#include "shell/ui/ztgl_edit.h"

#include <QButtonGroup>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "shell/accountsetadmin.h"
#include "shell/ui/maintui.h"

ZtglEditBase::ZtglEditBase(QWidget* parent) : QDialog(parent) {
  auto* layout = new QVBoxLayout(this);
  auto* form = new QFormLayout;
  tname_ = new QLineEdit(this);
  tname_->setObjectName(QStringLiteral("tname"));
  tname_->setMaxLength(shell::accountsetadmin::kMaxNameLength);
  tnote_ = new QLineEdit(this);
  tnote_->setObjectName(QStringLiteral("tnote"));
  tnote_->setMaxLength(shell::accountsetadmin::kMaxNoteLength);
  form->addRow(QStringLiteral("帐套名称："), tname_);
  form->addRow(QStringLiteral("帐套备注："), tnote_);
  layout->addLayout(form);
  auto* marks = new QHBoxLayout;
  chkDefault_ = new QRadioButton(QStringLiteral("默认帐套"), this);
  chkDefault_->setObjectName(QStringLiteral("chkDefault"));
  chkForbid_ = new QRadioButton(QStringLiteral("禁用帐套"), this);
  chkForbid_->setObjectName(QStringLiteral("chkForbid"));
  auto* group = new QButtonGroup(this);
  group->addButton(chkDefault_);
  group->addButton(chkForbid_);
  marks->addWidget(chkDefault_);
  marks->addWidget(chkForbid_);
  marks->addStretch();
  layout->addLayout(marks);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  btnOK_ = maintui::button(QStringLiteral("确定(F5)"), QStringLiteral("btnOK"), this);
  btnCancel_ = maintui::button(QStringLiteral("取消(Esc)"), QStringLiteral("btnCancel"), this);
  buttons->addWidget(btnOK_);
  buttons->addWidget(btnCancel_);
  layout->addLayout(buttons);
  connect(btnOK_, &QPushButton::clicked, this, [this] { saveValue(); });
  connect(btnCancel_, &QPushButton::clicked, this, &QDialog::reject);
}

void ZtglEditBase::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  maintui::applyFontSize(this);
}

void ZtglEditBase::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_F5) {
    saveValue();
    return;
  }
  if (event->key() == Qt::Key_Escape) {
    reject();
    return;
  }
  QDialog::keyPressEvent(event);
}
