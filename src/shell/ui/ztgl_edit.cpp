/*
 * Builds the entries, marks and buttons shared by the dialogs that add and change an account set.
 * OK and F5 both lead to the derived class's saveValue, which accepts the dialog itself once the
 * entries are stored; Escape and the cancel button reject it.
 */
#include "shell/ui/ztgl_edit.h"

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
  layout->addLayout(maintui::radioPair(this, &chkDefault_, QStringLiteral("默认帐套"), QStringLiteral("chkDefault"),
                                       &chkForbid_, QStringLiteral("禁用帐套"), QStringLiteral("chkForbid")));
  // The button row has to stay the last item: TF_Ztgl_Add inserts its own box just before the last
  // one.
  layout->addLayout(maintui::okCancelRow(this, &btnOK_, &btnCancel_));
  // saveValue is pure virtual here. It is called only on a click, when the derived object is
  // complete.
  connect(btnOK_, &QPushButton::clicked, this, [this] { saveValue(); });
  connect(btnCancel_, &QPushButton::clicked, this, &QDialog::reject);
}

// Done at show time, because derived constructors add further widgets after this class's
// constructor has finished.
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
