/*
 * Lets the operator pay against one purchase document in a modal dialog. The constructor builds
 * the fields, fills the two combos and shows the values purchasing::proposePayment returns; save
 * turns the fields into a DocumentPayment, checks it and stores it. payAgainstDocument runs the
 * dialog and hands back paid_, which is set only after savePayment has returned, so a dialog
 * closed with Esc reports no payment from save.
 */
#include "purchasing/ui/yfkgl_fk.h"

#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/errors.h"
#include "core/loginstate.h"
#include "core/ui/adminui.h"
#include "core/rights.h"
#include "core/ui/combos.h"
#include "core/ui/numberedit.h"
#include "platform/clock.h"
#include "platform/messages.h"
#include "platform/ui/modalhost.h"

namespace {

// The range reaches below zero, so a negative balance or amount can be shown and, in the editable
// field, entered.
NumberEdit* fkMoneyEdit(const char* name, bool readOnly, QWidget* parent) {
  auto* e = new NumberEdit(parent);
  e->setObjectName(QString::fromLatin1(name));
  setMoneyEditFormat(e);
  e->setRange(-1e12, 1e12);
  e->setButtonSymbols(QAbstractSpinBox::NoButtons);
  e->setReadOnly(readOnly);
  return e;
}

QLineEdit* fkTextEdit(const char* name, QWidget* parent) {
  auto* e = new QLineEdit(parent);
  e->setObjectName(QString::fromLatin1(name));
  return e;
}

}  // namespace

TF_Yfkgl_Fk::TF_Yfkgl_Fk(const QString& documentNumber, QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("TF_Yfkgl_Fk"));
  setWindowTitle(QStringLiteral("单据付款"));
  adminui::applyFontSize(this);

  gldjh = fkTextEdit("gldjh", this);
  gldjh->setReadOnly(true);
  dateCg = new QDateEdit(this);
  dateCg->setObjectName(QStringLiteral("dateCg"));
  dateCg->setDisplayFormat(platform::kDateFormat);
  dateCg->setCalendarPopup(true);
  ghs_name = fkTextEdit("ghs_name", this);
  ghs_name->setReadOnly(true);
  kh_ye = fkMoneyEdit("kh_ye", true, this);
  tyfje = fkMoneyEdit("tyfje", true, this);
  tsfje = fkMoneyEdit("tsfje", true, this);
  thkje = fkMoneyEdit("thkje", true, this);
  tje = fkMoneyEdit("tje", false, this);
  comUser = new QComboBox(this);
  comUser->setObjectName(QStringLiteral("comUser"));
  comYhzh = new QComboBox(this);
  comYhzh->setObjectName(QStringLiteral("comYhzh"));
  tnote = fkTextEdit("tnote", this);
  tnote->setMaxLength(64);

  auto* grid = new QGridLayout;
  // Puts the caption in column c and its widget in c + 1, so the two pairs of a row start at
  // columns 0 and 2.
  const auto row = [&](int r, int c, const char* caption, QWidget* w) {
    grid->addWidget(new QLabel(QString::fromUtf8(caption), this), r, c);
    grid->addWidget(w, r, c + 1);
  };
  row(0, 0, "单据编号：", gldjh);
  row(0, 2, "付款日期：", dateCg);
  row(1, 0, "供货商名称：", ghs_name);
  row(1, 2, "应付金额：", kh_ye);
  row(2, 0, "应付金额：", tyfje);
  row(2, 2, "实付金额：", tsfje);
  row(3, 0, "已付金额：", thkje);
  row(3, 2, "付款金额：", tje);
  row(4, 0, "经办人：", comUser);
  row(4, 2, "付款账户：", comYhzh);
  row(5, 0, "备注：", tnote);
  grid->addWidget(tnote, 5, 1, 1, 3);
  auto* page = new QVBoxLayout(this);
  page->addLayout(grid);
  for (const char* line : {"注：超出本单据应付金额部分，将计入该供货商的应付账款，", "该供货商的应付款将减少。"}) {
    auto* l = new QLabel(QString::fromUtf8(line), this);
    l->setStyleSheet(QStringLiteral("color: red"));
    page->addWidget(l);
  }
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  btnSave = new QPushButton(QStringLiteral("保存(F5)"), this);
  btnSave->setObjectName(QStringLiteral("btnSave"));
  btnExit = new QPushButton(QStringLiteral("退出(Esc)"), this);
  btnExit->setObjectName(QStringLiteral("btnExit"));
  for (QPushButton* b : {btnSave, btnExit}) {
    // Push buttons in a dialog are auto-default, so Enter would press one of them; here Enter has
    // to reach keyPressEvent, where it moves to the next field.
    b->setAutoDefault(false);
    buttons->addWidget(b);
  }
  page->addLayout(buttons);
  connect(btnSave, &QPushButton::clicked, this, &TF_Yfkgl_Fk::save);
  connect(btnExit, &QPushButton::clicked, this, &QDialog::reject);

  // Opening: the lists, the document's values, what it still owes.
  fillKeyedComboWhere(comUser, QStringLiteral("jxc_user"), QStringLiteral("u_name"), {}, QStringLiteral("where u_jy=0"),
                      QStringLiteral("id"), QStringLiteral("u_sn"));
  fillKeyedCombo(comYhzh, QStringLiteral("jxc_yhzh"), QStringLiteral("yh_name"), {}, QStringLiteral("id"),
                 QStringLiteral("yh_sn"));
  // The combos must be filled by now, because the proposal's handler and account are looked up by
  // their displayed text.
  proposal_ = purchasing::proposePayment(documentNumber);
  gldjh->setText(documentNumber);
  dateCg->setDate(platform::clock::today());
  // Without this right the date stays at today, as set the line before.
  dateCg->setEnabled(hasPermission(QStringLiteral("wlzk"), 11));
  ghs_name->setText(proposal_.supplierName);
  // A handler who is not in the list, for instance a disabled user, gives -1; the first entry is
  // then taken, or none if the list is empty. The account below gets no such fallback, so the
  // operator has to choose it.
  const int handler = comUser->findText(proposal_.handlerName);
  comUser->setCurrentIndex(handler >= 0 ? handler : (comUser->count() > 0 ? 0 : -1));
  // The document's account, none when it is not in the list.
  comYhzh->setCurrentIndex(comYhzh->findText(proposal_.account));
  tyfje->setValue(proposal_.due);
  tsfje->setValue(proposal_.paidAtEntry);
  thkje->setValue(proposal_.paidLater);
  tje->setValue(proposal_.amount);
  kh_ye->setValue(proposal_.supplierBalance);
  tje->setFocus();
}

TF_Yfkgl_Fk::~TF_Yfkgl_Fk() = default;

void TF_Yfkgl_Fk::save() {
  // The handler is passed on by his key, the account by its displayed text. With no account
  // selected the text is empty, and judging that is left to paymentRefusal.
  const purchasing::DocumentPayment p{.documentNumber = gldjh->text(),
                                      .date = dateCg->date().toString(platform::kDateFormat),
                                      .amount = tje->value(),
                                      .handlerSn = comboKey(comUser, comUser->currentIndex()),
                                      .account = comYhzh->currentIndex() >= 0 ? comYhzh->currentText() : QString(),
                                      .note = tnote->text()};
  // A refusal leaves the dialog open with the entered values, so the operator can correct them and
  // save again.
  if (const QString refusal = purchasing::paymentRefusal(p); !refusal.isEmpty()) {
    platform::info(refusal);
    return;
  }
  // A CoreError counts as an ordinary refusal and keeps the dialog open; other exceptions pass
  // through to the caller.
  try {
    purchasing::savePayment(p);
  } catch (const CoreError& e) {
    platform::info(e.message());
    return;
  }
  // Set before accept() closes the dialog, as payAgainstDocument reads it once the modal run ends.
  paid_ = p.amount;
  accept();
}

// Enter walks through the fields instead of confirming; keys not handled here go to QDialog, which
// closes on Esc.
void TF_Yfkgl_Fk::keyPressEvent(QKeyEvent* event) {
  switch (event->key()) {
    case Qt::Key_F5:
      save();
      return;
    case Qt::Key_Return:
    case Qt::Key_Enter:
      focusNextChild();
      return;
    default:
      QDialog::keyPressEvent(event);
  }
}

namespace purchasing::ui {

std::optional<double> payAgainstDocument(QWidget* parent, const QString& documentNumber) {
  TF_Yfkgl_Fk dialog(documentNumber, parent);
  // The dialog's result code is not needed, since paid_ already tells a saved payment from a
  // closed dialog.
  platform::showModal(&dialog);
  return dialog.paidAmount();
}

}  // namespace purchasing::ui
