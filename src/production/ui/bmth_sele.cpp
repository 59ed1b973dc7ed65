#include "production/ui/bmth_sele.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/loginstate.h"
#include "platform/messages.h"
#include "platform/numbers.h"
#include "production/deptreturns.h"

TF_Bmth_Sele::TF_Bmth_Sele(Mode mode, qlonglong id, double price, bool scrap, QWidget* parent)
    : QDialog(parent), mode_(mode), id_(id) {
  setObjectName(QStringLiteral("TF_Bmth_Sele"));
  setWindowTitle(scrap ? QStringLiteral("报废商品设置") : QStringLiteral("退回商品设置"));
  issueLine_ = mode == Mode::Candidate ? id
               : mode == Mode::Staged  ? production::issueLineOfStaged(id)
                                       : production::issueLineOfReturn(id);
  const std::optional<production::IssueLineInfo> info = production::issueLineInfo(issueLine_);
  std::optional<production::IssueLineFields> fields;
  if (mode == Mode::Staged) fields = production::stagedReturnFields(id);
  if (mode == Mode::Line) fields = production::issueLineFields(id);
  if (mode == Mode::Candidate && info)
    fields = production::IssueLineFields{.qty = info->issued - info->returned, .price = price, .remark = {}};

  lIssued = new QLabel(info ? platform::shownNumber(info->issued) : QString(), this);
  lIssued->setObjectName(QStringLiteral("lLysl"));
  lReturned = new QLabel(info ? platform::shownNumber(info->returned) : QString(), this);
  lReturned->setObjectName(QStringLiteral("lThsl"));
  tsl = new QLineEdit(this);
  tsl->setObjectName(QStringLiteral("tsl"));
  tdj = new QLineEdit(this);
  tdj->setObjectName(QStringLiteral("tdj"));
  tbz = new QLineEdit(this);
  tbz->setObjectName(QStringLiteral("tbz"));
  tbz->setMaxLength(60);
  if (fields) {
    tsl->setText(platform::shownNumber(fields->qty));
    tdj->setText(platform::shownNumber(fields->price));
    tbz->setText(fields->remark);
  }
  auto* form = new QFormLayout;
  form->addRow(QStringLiteral("商品编号："), new QLabel(info ? info->goods : QString(), this));
  form->addRow(QStringLiteral("商品名称："), new QLabel(info ? info->name : QString(), this));
  form->addRow(QStringLiteral("领用单号："), new QLabel(info ? info->issue : QString(), this));
  form->addRow(QStringLiteral("领用数量："), lIssued);
  form->addRow(QStringLiteral("已退回数："), lReturned);
  form->addRow(QStringLiteral("退回数量："), tsl);
  form->addRow(QStringLiteral("成本价："), tdj);
  form->addRow(QStringLiteral("备注："), tbz);
  tdj->setVisible(loginState().canSeeCostPrice);
  btnOK = new QPushButton(QStringLiteral("确定(F5)"), this);
  btnOK->setObjectName(QStringLiteral("btnOK"));
  btnCancel = new QPushButton(QStringLiteral("退出(Esc)"), this);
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
  tsl->setFocus();
}

bool TF_Bmth_Sele::confirm() {
  double qty = 0, price = 0;
  platform::readNumber(tsl->text(), &qty);
  platform::readNumber(tdj->text(), &price);
  if (const std::optional<QString> refusal = production::returnQuantityRefusal(issueLine_, qty)) {
    platform::info(*refusal);
    return false;
  }
  switch (mode_) {
    case Mode::Candidate:
      production::stageReturnLine(id_, qty, price, tbz->text(), loginState().operatorName);
      break;
    case Mode::Staged:
      production::rewriteStagedReturnRow(id_, qty, price, tbz->text());
      break;
    case Mode::Line:
      production::rewriteReturnLine(id_, qty, price, tbz->text());
      break;
  }
  accept();
  return true;
}
