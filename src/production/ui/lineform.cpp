#include "production/ui/lineform.h"

#include <QDialog>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace production::ui {

LineForm makeLineForm(QDialog* dialog, int remarkLength, const QString& cancelCaption) {
  LineForm f;
  const auto edit = [dialog](const char* name) {
    auto* e = new QLineEdit(dialog);
    e->setObjectName(QLatin1String(name));
    return e;
  };
  f.tsl = edit("tsl");
  f.tdj = edit("tdj");
  f.tbz = edit("tbz");
  f.tbz->setMaxLength(remarkLength);
  f.form = new QFormLayout;
  f.btnOK = new QPushButton(QStringLiteral("确定(F5)"), dialog);
  f.btnOK->setObjectName(QStringLiteral("btnOK"));
  f.btnCancel = new QPushButton(cancelCaption, dialog);
  f.btnCancel->setObjectName(QStringLiteral("btnCancel"));
  return f;
}

void finishLineForm(QDialog* dialog, const LineForm& parts, QWidget* below, const std::function<void()>& confirm) {
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(parts.btnOK);
  buttons->addWidget(parts.btnCancel);
  auto* layout = new QVBoxLayout(dialog);
  layout->addLayout(parts.form);
  if (below) layout->addWidget(below);
  layout->addLayout(buttons);
  QObject::connect(parts.btnOK, &QPushButton::clicked, dialog, confirm);
  QObject::connect(parts.btnCancel, &QPushButton::clicked, dialog, &QDialog::reject);
}

}  // namespace production::ui
