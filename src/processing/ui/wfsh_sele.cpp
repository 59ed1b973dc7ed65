/*
 * Edits one receipt line against the order row it receives, whether the line is staged, being
 * entered or pending. The constructor loads start_ from the target and fills the fields,
 * proposePaid keeps the paid amount in step with typing, and confirm checks the quantity, asks
 * about over-receipt and hands the values to writeReceiptLine. The dialog never branches on the
 * mode itself; target_ carries it to the functions that load and write.
 */
#include "processing/ui/wfsh_sele.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/bookslinks.h"
#include "core/bookssql.h"
#include "core/loginstate.h"
#include "platform/messages.h"
#include "platform/numbers.h"
#include "processing/bom.h"

namespace processing::ui {

// start_ is computed from target_, and members are initialised in the order of their declaration,
// so target_ must stay declared before start_.
TF_Wfsh_Sele::TF_Wfsh_Sele(ReceiptLineTarget target, QWidget* parent)
    : QuantityDialog(parent), target_(std::move(target)), start_(receiptLineStart(target_)) {
  const DialogParts parts(this, QStringLiteral("TF_Wfsh_Sele"), QStringLiteral("添加产品"), target_.goods);
  const auto edit = [&](const char* name, int length) { return parts.edit(name, length); };
  auto* form = new QFormLayout;
  addGoodsRows(form, parts, target_.goods, "g_kc");
  tsl = edit("tsl", 12);
  tdj = edit("tdj", 12);
  tyfje = edit("tyfje", 12);
  tbz = edit("tbz", 64);
  tshsl = edit("tshsl", 12);
  twfsl = edit("twfsl", 12);
  tshsl->setEnabled(false);
  twfsl->setEnabled(false);
  form->addRow(QStringLiteral("收货数量："), tsl);
  auto* priceCaption = new QLabel(QStringLiteral("加工单价："), this);
  auto* paidCaption = new QLabel(QStringLiteral("实付金额："), this);
  form->addRow(priceCaption, tdj);
  form->addRow(paidCaption, tyfje);
  form->addRow(QStringLiteral("已收数量："), tshsl);
  form->addRow(QStringLiteral("外发数量："), twfsl);
  form->addRow(QStringLiteral("备注："), tbz);
  // Prices and amounts are for operators who may see cost prices.
  const bool prices = loginState().canSeeCostPrice;
  // The price fields are hidden, not left out: confirm still reads them, so a line edited without
  // the permission is written with the price loaded and the paid amount loaded or recomputed.
  for (QWidget* w : std::initializer_list<QWidget*>{priceCaption, paidCaption, tdj, tyfje}) w->setVisible(prices);

  auto* root = new QVBoxLayout(this);
  root->addLayout(form);
  root->addLayout(confirmRow(QStringLiteral("btnOK"), QStringLiteral("btnCancel")).row);

  // Without a start value the order row or line could not be loaded; the fields stay blank and
  // confirm refuses.
  if (start_) {
    tsl->setText(platform::shownNumber(start_->values.qty));
    tdj->setText(platform::shownNumber(start_->values.price));
    tyfje->setText(platform::shownNumber(start_->values.paid));
    tbz->setText(start_->values.remark);
    tshsl->setText(platform::shownNumber(start_->row.received));
    twfsl->setText(platform::shownNumber(start_->row.ordered));
  }
  // Typing the quantity or the price replaces a paid amount typed before.
  connect(tsl, &QLineEdit::textEdited, this, &TF_Wfsh_Sele::proposePaid);
  // textEdited is emitted for typing but not for setText, so filling the fields above does not
  // replace a stored paid amount.
  connect(tdj, &QLineEdit::textEdited, this, &TF_Wfsh_Sele::proposePaid);
  tsl->setFocus();
  tsl->selectAll();
}

// 12 pieces at 2.5 propose 30. A price that is blank or unreadable converts to 0 and so proposes
// 0.
void TF_Wfsh_Sele::proposePaid() {
  tyfje->setText(platform::shownNumber(books::roundLineTotal(quantity() * tdj->text().trimmed().toDouble())));
}

bool TF_Wfsh_Sele::confirm() {
  if (!start_) {
    platform::info(QStringLiteral("该商品已不存在！"));
    return false;
  }
  const double qty = quantity();
  if (const std::optional<QString> refusal = receiptQtyRefusal(qty)) {
    platform::info(*refusal);
    return false;
  }
  // The questions are put one after another, and the first one declined ends the attempt before
  // anything is written.
  for (const QString& question : overReceiptQuestions(start_->row, qty))
    if (!platform::ask(question)) return false;
  // The paid amount is taken from its field, not recomputed, so an amount typed after the quantity
  // and price is kept.
  const LineWrite w = writeReceiptLine(target_,
                                       {.qty = qty,
                                        .price = tdj->text().trimmed().toDouble(),
                                        .paid = tyfje->text().trimmed().toDouble(),
                                        .remark = tbz->text()},
                                       books::operatorName());
  if (!w.written) {
    platform::info(w.refusal);
    return false;
  }
  return true;
}

}  // namespace processing::ui
