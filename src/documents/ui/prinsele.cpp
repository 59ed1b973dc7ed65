/*
 * Offers up to three print templates of one kind as radio buttons. A click stores the choice at
 * once through `chooseTemplate`, so `choosePrintTemplate` ignores how the dialog was closed and
 * simply reads the stored name afterwards.
 */
#include "documents/ui/prinsele.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "core/loginstate.h"
#include "documents/printchooser.h"
#include "platform/ui/modalhost.h"

TF_PrinSele::TF_PrinSele(const QString& chooserKind, QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("TF_PrinSele"));
  setWindowTitle(QStringLiteral("选择打印单据样式"));
  QFont f = font();
  f.setPointSize(loginState().fontSize);
  setFont(f);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(new QLabel(QStringLiteral("请选择需要的单据样式："), this));
  const QList<documents::TemplateChoice> choices = documents::templateChoices(chooserKind);
  const int checked = documents::checkedChoice(chooserKind);
  // Pointers to the members, so that the loop can fill `rPrin1` to `rPrin3` by index.
  QRadioButton** radios[] = {&rPrin1, &rPrin2, &rPrin3};
  for (int i = 0; i < 3; ++i) {
    auto* r = new QRadioButton(this);
    r->setObjectName(QStringLiteral("rPrin%1").arg(i + 1));
    *radios[i] = r;
    layout->addWidget(r);
    // A kind with two choices leaves `rPrin3` created but hidden and unconnected, so the member is
    // still valid to read.
    if (i >= choices.size()) {
      r->hide();
      continue;
    }
    r->setText(choices.at(i).caption);
    r->setEnabled(choices.at(i).allowed);
    r->setChecked(i == checked);
    // `clicked` ignores the `setChecked` above, so opening the dialog stores nothing.
    connect(r, &QRadioButton::clicked, this, [chooserKind, i] { documents::chooseTemplate(chooserKind, i); });
  }
  auto* row = new QHBoxLayout;
  row->addStretch();
  btnOK = new QPushButton(QStringLiteral("确定(F5)"), this);
  btnOK->setObjectName(QStringLiteral("btnOK"));
  btnCancel = new QPushButton(QStringLiteral("退出(Esc)"), this);
  btnCancel->setObjectName(QStringLiteral("btnCancel"));
  row->addWidget(btnOK);
  row->addWidget(btnCancel);
  layout->addLayout(row);
  connect(btnOK, &QPushButton::clicked, this, &QDialog::accept);
  connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
  // Taken last, when hidden buttons no longer count towards the size.
  setFixedSize(sizeHint());
}

void TF_PrinSele::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_F5) {
    accept();
    return;
  }
  // Esc is handled by QDialog, which rejects.
  QDialog::keyPressEvent(event);
}

namespace documents::ui {

QString choosePrintTemplate(const QString& chooserKind, QWidget* parent) {
  TF_PrinSele chooser(chooserKind, parent);
  platform::showModal(&chooser);
  return chosenTemplate(chooserKind);
}

}  // namespace documents::ui
