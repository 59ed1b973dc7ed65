#include "processing/ui/wfsh_sele.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/bookslinks.h"
#include "core/loginstate.h"
#include "platform/messages.h"
#include "platform/numbers.h"

namespace processing::ui {

TF_Wfsh_Sele::TF_Wfsh_Sele(ReceiptLineTarget target, QWidget* parent) : ProductDialog(parent), target_(std::move(target)) {
  const DialogParts parts(this, QStringLiteral("TF_Wfsh_Sele"), QStringLiteral("添加产品"), target_.goods);
  const auto field = [&](const char* name) { return parts.field(name); };
  const auto label = [&](const char* name, const QString& text) { return parts.label(name, text); };
  const auto edit = [&](const char* name, int length) { return parts.edit(name, length); };
  const bool cost = loginState().canSeeCostPrice;
  lgsn = label("lgsn", target_.goods);
  auto* form = new QFormLayout;
  form->addRow(QStringLiteral("商品编号："), lgsn);
  form->addRow(QStringLiteral("商品名称："), label("lgname", field("g_name")));
  form->addRow(QStringLiteral("规格型号："), label("lgg", field("gg_name")));
  form->addRow(QStringLiteral("单        位："), label("ldw", field("dw_name")));
  form->addRow(QStringLiteral("生产厂商："), label("lsccs", field("g_sccs")));
  if (books::settingOn(QStringLiteral("cs_cs026")))
    form->addRow(QStringLiteral("颜        色："), label("lcolor", field("color_name")));
  form->addRow(QStringLiteral("当前库存："), label("lkc", platform::shownNumber(parts.number("g_kc"))));
  form->addRow(QStringLiteral("备        注："), label("lbz", field("g_bz")));
  tsl = edit("tsl", 16);
  tdj = edit("tdj", 16);
  tyfje = edit("tyfje", 16);
  tbz = edit("tbz", 64);
  tshsl = edit("tshsl", 16);
  twfsl = edit("twfsl", 16);
  tshsl->setEnabled(false);
  twfsl->setEnabled(false);
  form->addRow(QStringLiteral("收货数量："), tsl);
  auto* priceCaption = new QLabel(QStringLiteral("加工单价："), this);
  auto* paidCaption = new QLabel(QStringLiteral("实付金额："), this);
  form->addRow(priceCaption, tdj);
  form->addRow(paidCaption, tyfje);
  for (QWidget* w : {static_cast<QWidget*>(priceCaption), static_cast<QWidget*>(tdj), static_cast<QWidget*>(paidCaption),
                     static_cast<QWidget*>(tyfje)})
    w->setVisible(cost);
  form->addRow(QStringLiteral("已收数量："), tshsl);
  form->addRow(QStringLiteral("外发数量："), twfsl);
  form->addRow(QStringLiteral("备注："), tbz);

  auto* ok = new QPushButton(QStringLiteral("确定(F5)"), this);
  ok->setObjectName(QStringLiteral("btnOK"));
  auto* cancel = new QPushButton(QStringLiteral("退出(Esc)"), this);
  cancel->setObjectName(QStringLiteral("btnCancel"));
  connect(ok, &QPushButton::clicked, this, [this] {
    if (confirm()) accept();
  });
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(ok);
  buttons->addWidget(cancel);
  auto* root = new QVBoxLayout(this);
  root->addLayout(form);
  root->addLayout(buttons);
  setFixedSize(380, 460);

  const std::optional<ReceiptLineStart> start = receiptLineStart(target_);
  if (start) {
    row_ = start->row;
    tsl->setText(platform::shownNumber(start->values.qty));
    tdj->setText(platform::shownNumber(start->values.price));
    tyfje->setText(platform::shownNumber(start->values.paid));
    tbz->setText(start->values.remark);
  }
  tshsl->setText(platform::shownNumber(row_.received));
  twfsl->setText(platform::shownNumber(row_.ordered));
  // Typing the quantity or the price replaces a paid amount typed before.
  connect(tsl, &QLineEdit::textEdited, this, &TF_Wfsh_Sele::proposePaid);
  connect(tdj, &QLineEdit::textEdited, this, &TF_Wfsh_Sele::proposePaid);
  tsl->setFocus();
  tsl->selectAll();
}

ReceiptLineValues TF_Wfsh_Sele::values() const {
  return {.qty = tsl->text().trimmed().toDouble(), .price = tdj->text().trimmed().toDouble(),
          .paid = tyfje->text().trimmed().toDouble(), .remark = tbz->text()};
}

void TF_Wfsh_Sele::proposePaid() {
  const ReceiptLineValues v = values();
  tyfje->setText(platform::shownNumber(lineAmount(v.qty, v.price)));
}

bool TF_Wfsh_Sele::confirm() {
  const ReceiptLineValues v = values();
  if (const std::optional<QString> refusal = receiptQtyRefusal(v.qty)) {
    platform::info(*refusal);
    return false;
  }
  for (const QString& q : overReceiptQuestions(row_, v.qty))
    if (!platform::ask(q)) return false;
  const LineWrite w = writeReceiptLine(target_, v, loginState().operatorName);
  if (!w.refusal.isEmpty()) platform::info(w.refusal);
  return w.written;
}

}  // namespace processing::ui
