/*
 * Builds a small dialog with a centred notice above a close button, all of them children of the
 * dialog and freed with it.
 */
#include "core/ui/placeholder.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

TF_Placeholder::TF_Placeholder(const QString& className, const QString& caption, QWidget* parent)
    : QDialog(parent), className_(className) {
  setObjectName(className);
  setProperty("screenClass", className);
  setProperty("placeholder", true);
  setWindowTitle(caption);
  auto* layout = new QVBoxLayout(this);
  auto* text = new QLabel(notice(caption), this);
  text->setObjectName(QStringLiteral("lNotice"));
  text->setAlignment(Qt::AlignCenter);
  text->setWordWrap(true);
  text->setMinimumSize(360, 120);
  layout->addWidget(text);
  // Has no parent until addLayout below hands it to the outer layout.
  auto* row = new QHBoxLayout;
  row->addStretch();
  auto* close = new QPushButton(QStringLiteral("关闭(Esc)"), this);
  close->setObjectName(QStringLiteral("btnExit"));
  // QDialog itself rejects on Esc, so the key named on the button needs no shortcut here.
  connect(close, &QPushButton::clicked, this, &QDialog::reject);
  row->addWidget(close);
  layout->addLayout(row);
}

QString TF_Placeholder::notice(const QString& caption) {
  return QStringLiteral("“") + caption + QStringLiteral("”功能暂未提供，敬请期待。");
}
