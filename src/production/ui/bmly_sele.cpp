#include "production/ui/bmly_sele.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "platform/messages.h"
#include "platform/numbers.h"
#include "production/deptissues.h"

TF_Bmly_Sele::TF_Bmly_Sele(qlonglong lineId, QWidget* parent) : QDialog(parent), lineId_(lineId) {
  setObjectName(QStringLiteral("TF_Bmly_Sele"));
  setWindowTitle(QStringLiteral("修改领用商品"));
  const std::optional<production::IssueLineFields> line = production::issueLineFields(lineId);
  tsl = new QLineEdit(this);
  tsl->setObjectName(QStringLiteral("tsl"));
  tdj = new QLineEdit(this);
  tdj->setObjectName(QStringLiteral("tdj"));
  tbz = new QLineEdit(this);
  tbz->setObjectName(QStringLiteral("tbz"));
  tbz->setMaxLength(32);
  if (line) {
    tsl->setText(platform::shownNumber(line->qty));
    tdj->setText(platform::shownNumber(line->price));
    tbz->setText(line->remark);
  }
  auto* form = new QFormLayout;
  form->addRow(QStringLiteral("领用数量："), tsl);
  form->addRow(QStringLiteral("单价："), tdj);
  form->addRow(QStringLiteral("备注："), tbz);
  btnOK = new QPushButton(QStringLiteral("确定(F5)"), this);
  btnOK->setObjectName(QStringLiteral("btnOK"));
  btnCancel = new QPushButton(QStringLiteral("取消(Esc)"), this);
  btnCancel->setObjectName(QStringLiteral("btnCancel"));
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(btnOK);
  buttons->addWidget(btnCancel);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(form);
  layout->addLayout(buttons);
  connect(btnOK, &QPushButton::clicked, this, [this] { confirm(); });
  connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
}

bool TF_Bmly_Sele::confirm() {
  double qty = 0, price = 0;
  if (!platform::readNumber(tsl->text(), &qty) || qty <= 0) {
    platform::info(QStringLiteral("领用数量必须大于0！"));
    return false;
  }
  if (!platform::readNumber(tdj->text(), &price) || price < 0) {
    platform::info(QStringLiteral("单价不能小于0！"));
    return false;
  }
  production::rewriteIssueLine(lineId_, qty, price, tbz->text());
  accept();
  return true;
}
