#include "production/ui/bmth_sele.h"

#include <QFormLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>

#include "core/loginstate.h"
#include "platform/messages.h"
#include "platform/numbers.h"
#include "production/deptreturns.h"
#include "production/ui/lineform.h"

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
  const production::ui::LineForm parts = production::ui::makeLineForm(this, 60, QStringLiteral("退出(Esc)"));
  tsl = parts.tsl;
  tdj = parts.tdj;
  tbz = parts.tbz;
  btnOK = parts.btnOK;
  btnCancel = parts.btnCancel;
  if (fields) {
    tsl->setText(platform::shownNumber(fields->qty));
    tdj->setText(platform::shownNumber(fields->price));
    tbz->setText(fields->remark);
  }
  QFormLayout* form = parts.form;
  form->addRow(QStringLiteral("商品编号："), new QLabel(info ? info->goods : QString(), this));
  form->addRow(QStringLiteral("商品名称："), new QLabel(info ? info->name : QString(), this));
  form->addRow(QStringLiteral("领用单号："), new QLabel(info ? info->issue : QString(), this));
  form->addRow(QStringLiteral("领用数量："), lIssued);
  form->addRow(QStringLiteral("已退回数："), lReturned);
  form->addRow(QStringLiteral("退回数量："), tsl);
  form->addRow(QStringLiteral("成本价："), tdj);
  form->addRow(QStringLiteral("备注："), tbz);
  tdj->setVisible(loginState().canSeeCostPrice);
  production::ui::finishLineForm(this, parts, nullptr, [this] { confirm(); });
  tsl->setFocus();
}

void TF_Bmth_Sele::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_F5) {
    confirm();
    return;
  }
  QDialog::keyPressEvent(event);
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
