/*
 * Edits quantity, cost price and remark of one return line, be it a candidate, a staged row or a
 * line already in a return. The constructor turns mode and id into the issue line behind it, loads
 * the starting values for that mode and builds the form. confirm() reads the inputs back, has the
 * quantity judged against that same issue line and writes through the call that fits the mode.
 * Constructor and confirm() must therefore agree on what the id stands for in each mode.
 */
#include "production/ui/bmth_sele.h"

#include <QFormLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>

#include "core/bookslinks.h"
#include "core/loginstate.h"
#include "core/lookups.h"
#include "documents/ui/dialogparts.h"
#include "platform/messages.h"
#include "platform/numbers.h"
#include "production/deptreturns.h"
#include "production/ui/lineform.h"

TF_Bmth_Sele::TF_Bmth_Sele(Mode mode, qlonglong id, const QString& warehouse, double price, bool scrap,
                           QWidget* parent)
    : QDialog(parent), mode_(mode), id_(id) {
  setObjectName(QStringLiteral("TF_Bmth_Sele"));
  setWindowTitle(scrap ? QStringLiteral("报废商品设置") : QStringLiteral("退回商品设置"));
  // Resolved once and kept, because confirm() needs the issue line for its quantity check, while
  // id_ stays the key of the row to be written.
  issueLine_ = mode == Mode::Candidate ? id
               : mode == Mode::Staged  ? production::issueLineOfStaged(id)
                                       : production::issueLineOfReturn(id);
  const std::optional<production::IssueLineInfo> info = production::issueLineInfo(issueLine_);
  std::optional<production::IssueLineFields> fields;
  if (mode == Mode::Staged) fields = production::stagedReturnFields(id);
  if (mode == Mode::Line || mode == Mode::PendingLine) fields = production::issueLineFields(id);
  // A candidate has no saved values yet, so it offers the whole rest: 10 issued and 4 returned
  // gives 6. Without issue data the inputs stay blank.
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
  const auto field = [this](const char* name, const QString& text) {
    return production::ui::fieldLabel(this, name, text);
  };
  const production::IssueLineInfo shown = info.value_or(production::IssueLineInfo{});
  gkc = field("gkc", shown.goods.isEmpty() ? QString() : stockQty(warehouse, shown.goods));
  QLabel* colour = field("colorname", shown.colour);
  QLabel* unit = field("dwname", shown.unit);
  QFormLayout* form = parts.form;
  form->addRow(QStringLiteral("商品编号："), field("gsn", shown.goods));
  form->addRow(QStringLiteral("商品名称："), field("gname", shown.name));
  form->addRow(QStringLiteral("规格型号："), field("ggname", shown.spec));
  form->addRow(QStringLiteral("单        位："), unit);
  form->addRow(QStringLiteral("生产厂商："), field("gsccs", shown.maker));
  form->addRow(QStringLiteral("颜        色："), colour);
  form->addRow(QStringLiteral("备        注："), field("gbz", shown.goodsNote));
  form->addRow(QStringLiteral("当前库存："), gkc);
  form->addRow(QStringLiteral("领用单号："), new QLabel(info ? info->issue : QString(), this));
  form->addRow(QStringLiteral("领用数量："), lIssued);
  form->addRow(QStringLiteral("已退回数："), lReturned);
  form->addRow(QStringLiteral("退回数量："), tsl);
  form->addRow(QStringLiteral("成本价："), tdj);
  form->addRow(QStringLiteral("备注："), tbz);
  // Hidden, but still read by confirm(): the price loaded above is written back for an operator
  // who may not see it.
  tdj->setVisible(loginState().canSeeCostPrice);
  // Row visibility is looked up by the field widget, so both calls have to follow the addRow()
  // calls; label and field vanish together.
  form->setRowVisible(colour, books::settingOn(QStringLiteral("cs_cs026")));
  form->setRowVisible(unit, books::settingOn(QStringLiteral("cs_fzdw")));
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
  // Checked ahead of any write: a refusal leaves the dialog open with the input intact.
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
    case Mode::PendingLine: {
      // Both line modes share this call; only the page tells it which kind of return holds the
      // line.
      const documents::PendingChange change = production::rewriteReturnLine(
          id_, qty, price, tbz->text(), mode_ == Mode::PendingLine ? documents::LinePage::Pending : documents::LinePage::Entry);
      // A true answer ends confirm() here, so accept() is not reached on this path.
      if (documents::ui::closeOnRefusal(this, change)) return true;
      break;
    }
  }
  accept();
  return true;
}
