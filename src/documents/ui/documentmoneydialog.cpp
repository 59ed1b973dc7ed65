/*
 * Takes a receipt or a payment against one document in a dialog whose wording depends on the money
 * prefix. moneyAgainstDocument finds the document's side, builds the matching dialog, runs it and
 * returns its paidAmount(). The constructor fills the combos first and then selects the proposal's
 * handler and account in them. save() collects the fields, stops at a refusal or a failed save
 * with the dialog still open, and otherwise notes the amount and accepts.
 */
#include "documents/ui/documentmoneydialog.h"

#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <memory>
#include <stdexcept>

#include "core/closedbooks.h"
#include "core/errors.h"
#include "core/rights.h"
#include "core/ui/adminui.h"
#include "core/ui/combos.h"
#include "core/ui/numberedit.h"
#include "platform/clock.h"
#include "platform/messages.h"
#include "platform/ui/modalhost.h"

namespace documents::ui {

namespace {

// The captions that differ between the receipt and the payment dialog.
struct MoneyDialogTexts {
  const char* moneyPrefix = "";   // "SK"
  const char* className = "";     // "TF_Yskgl_Sk"
  const char* title = "";         // "单据收款"
  const char* partner = "";       // "客户名称："
  const char* partnerField = "";  // "kh_name": the object name of the partner's field
  const char* balance = "";       // "应收金额：": the partner's balance now
  const char* due = "";           // "应收金额："
  const char* paid = "";          // "实收金额："
  const char* paidLater = "";     // "回款金额："
  const char* amount = "";        // "收款金额："
  const char* date = "";          // "收款日期："
  const char* account = "";       // "收款账户："
  const char* hint1 = "";         // the red hint's two lines
  const char* hint2 = "";
  // The two amounts share their caption: their hints tell them apart.
  const char* balanceHint = "";   // "该客户当前的应收款余额"
  const char* dueHint = "";       // "本单据的应收金额"
  // Said after a save that did not check the money document (saving does not check): where
  // it waits for its check.
  const char* waiting = "";
};

// One entry for each prefix, found by moneyDialogTexts. The texts are read as UTF-8, and the %1 in
// `waiting` takes the number of the saved money document.
const MoneyDialogTexts kMoneyDialogTexts[] = {
    {.moneyPrefix = "SK",
     .className = "TF_Yskgl_Sk",
     .title = "单据收款",
     .partner = "客户名称：",
     .partnerField = "kh_name",
     .balance = "应收金额：",
     .due = "应收金额：",
     .paid = "实收金额：",
     .paidLater = "回款金额：",
     .amount = "收款金额：",
     .date = "收款日期：",
     .account = "收款账户：",
     .hint1 = "注：超出本单据应收金额部分，将计入该客户的应收账款，",
     .hint2 = "该客户的应收款将减少。",
     .balanceHint = "该客户当前的应收款余额",
     .dueHint = "本单据的应收金额",
     .waiting = "收款单%1已保存，在“收款登记”中审核后才计入客户的应收款和收款账户。"},
    {.moneyPrefix = "FK",
     .className = "TF_Yfkgl_Fk",
     .title = "单据付款",
     .partner = "供货商名称：",
     .partnerField = "ghs_name",
     .balance = "应付金额：",
     .due = "应付金额：",
     .paid = "实付金额：",
     .paidLater = "已付金额：",
     .amount = "付款金额：",
     .date = "付款日期：",
     .account = "付款账户：",
     .hint1 = "注：超出本单据应付金额部分，将计入该供货商的应付账款，",
     .hint2 = "该供货商的应付款将减少。",
     .balanceHint = "该供货商当前的应付款余额",
     .dueHint = "本单据的应付金额",
     .waiting = "付款单%1已保存，在“付款登记”中审核后才计入供货商的应付款和付款账户。"},
};

// Throws for a prefix without an entry, so no dialog comes up with blank captions; a further
// prefix needs its entry in the table first.
const MoneyDialogTexts& moneyDialogTexts(const QString& moneyPrefix) {
  for (const MoneyDialogTexts& t : kMoneyDialogTexts)
    if (moneyPrefix == QLatin1String(t.moneyPrefix)) return t;
  throw std::logic_error("no money dialog for this prefix");
}

// The shown figures and the one to be entered use the same widget, so they share one format and
// differ only in `readOnly`.
NumberEdit* moneyDialogAmount(const char* name, bool readOnly, QWidget* parent) {
  auto* e = new NumberEdit(parent);
  e->setObjectName(QString::fromLatin1(name));
  setAmountEditFormat(e);
  // A spin box silently moves a value outside its range to the nearest limit, so the range is wide
  // and takes negative figures too.
  e->setRange(-1e12, 1e12);
  e->setButtonSymbols(QAbstractSpinBox::NoButtons);
  e->setReadOnly(readOnly);
  return e;
}

QLineEdit* moneyDialogText(const char* name, QWidget* parent) {
  auto* e = new QLineEdit(parent);
  e->setObjectName(QString::fromLatin1(name));
  return e;
}

}  // namespace

MoneyAgainstDocumentDialog::MoneyAgainstDocumentDialog(const QString& moneyPrefix, const QString& documentNumber,
                                                       QWidget* parent)
    : QDialog(parent) {
  // Looked up before any widget is made; an unknown prefix ends the construction here.
  const MoneyDialogTexts& t = moneyDialogTexts(moneyPrefix);
  // Kept as a member because save() needs it after the constructor is done.
  waiting_ = QString::fromUtf8(t.waiting);
  setObjectName(QString::fromLatin1(t.className));
  setWindowTitle(QString::fromUtf8(t.title));
  adminui::applyFontSize(this);

  gldjh = moneyDialogText("gldjh", this);
  gldjh->setReadOnly(true);
  dateCg = new QDateEdit(this);
  dateCg->setObjectName(QStringLiteral("dateCg"));
  dateCg->setDisplayFormat(platform::kDateFormat);
  dateCg->setCalendarPopup(true);
  partnerName = moneyDialogText(t.partnerField, this);
  partnerName->setReadOnly(true);
  kh_ye = moneyDialogAmount("kh_ye", true, this);
  tyfje = moneyDialogAmount("tyfje", true, this);
  tsfje = moneyDialogAmount("tsfje", true, this);
  thkje = moneyDialogAmount("thkje", true, this);
  tje = moneyDialogAmount("tje", false, this);
  comUser = new QComboBox(this);
  comUser->setObjectName(QStringLiteral("comUser"));
  comYhzh = new QComboBox(this);
  comYhzh->setObjectName(QStringLiteral("comYhzh"));
  tnote = moneyDialogText("tnote", this);
  tnote->setMaxLength(64);

  auto* grid = new QGridLayout;
  // The caption goes to column c and its widget to c + 1: row(1, 2, ...) fills columns 2 and 3, so
  // a grid row holds two pairs.
  const auto row = [&](int r, int c, const char* caption, QWidget* w) {
    grid->addWidget(new QLabel(QString::fromUtf8(caption), this), r, c);
    grid->addWidget(w, r, c + 1);
  };
  kh_ye->setToolTip(QString::fromUtf8(t.balanceHint));
  tyfje->setToolTip(QString::fromUtf8(t.dueHint));
  row(0, 0, "单据编号：", gldjh);
  row(0, 2, t.date, dateCg);
  row(1, 0, t.partner, partnerName);
  row(1, 2, t.balance, kh_ye);
  row(2, 0, t.due, tyfje);
  row(2, 2, t.paid, tsfje);
  row(3, 0, t.paidLater, thkje);
  row(3, 2, t.amount, tje);
  row(4, 0, "经办人：", comUser);
  row(4, 2, t.account, comYhzh);
  row(5, 0, "备注：", tnote);
  grid->addWidget(tnote, 5, 1, 1, 3);
  auto* page = new QVBoxLayout(this);
  page->addLayout(grid);
  for (const char* line : {t.hint1, t.hint2}) {
    auto* l = new QLabel(QString::fromUtf8(line), this);
    l->setStyleSheet(QStringLiteral("color: red"));
    page->addWidget(l);
  }
  page->addLayout(adminui::confirmButtons(this, QStringLiteral("保存(F5)"), QStringLiteral("退出(Esc)"), [this] { save(); }));
  // The buttons are found by the object names they carry at this point, so this follows
  // confirmButtons, and each lookup comes before the renaming.
  btnSave = findChild<QPushButton*>(QStringLiteral("btnOK"));
  btnSave->setObjectName(QStringLiteral("btnSave"));
  btnExit = findChild<QPushButton*>(QStringLiteral("btnCancel"));
  btnExit->setObjectName(QStringLiteral("btnExit"));

  // Opening: the lists, the document's values, what it still owes.
  fillKeyedComboWhere(comUser, QStringLiteral("jxc_user"), QStringLiteral("u_name"), {}, QStringLiteral("where u_jy=0"),
                      QStringLiteral("id"), QStringLiteral("u_sn"));
  fillKeyedCombo(comYhzh, QStringLiteral("jxc_yhzh"), QStringLiteral("yh_name"), {}, QStringLiteral("id"),
                 QStringLiteral("yh_sn"));
  proposal_ = docs::proposeDocumentMoney(documentNumber);
  gldjh->setText(documentNumber);
  // The day after the closing date while today is closed, also where the box is disabled.
  dateCg->setDate(books::closing::entryDay());
  dateCg->setEnabled(hasPermission(QStringLiteral("wlzk"), 11));
  partnerName->setText(proposal_.partnerName);
  const int handler = comUser->findText(proposal_.handlerName);
  // A handler who is not in the list gives -1 and the first entry is taken instead; an empty list
  // leaves -1, no selection.
  comUser->setCurrentIndex(handler >= 0 ? handler : (comUser->count() > 0 ? 0 : -1));
  // The document's account, none when it is not in the list.
  comYhzh->setCurrentIndex(comYhzh->findText(proposal_.account));
  tyfje->showFigure(proposal_.due);
  tsfje->showFigure(proposal_.paidAtEntry);
  thkje->showFigure(proposal_.paidLater);
  // The proposed amount is a starting value: this is the one figure the user can edit, and save()
  // reads it back from the box.
  tje->showFigure(proposal_.amount);
  kh_ye->showFigure(proposal_.partnerBalance);
  tje->setFocus();
}

MoneyAgainstDocumentDialog::~MoneyAgainstDocumentDialog() = default;

void MoneyAgainstDocumentDialog::save() {
  // The handler is passed on as the key behind his combo entry, the account as the text shown.
  // Without a selected account the text is empty, and documentMoneyRefusal gets to judge the
  // values before anything is saved.
  const docs::DocumentMoney m{.documentNumber = gldjh->text(),
                              .date = dateCg->date().toString(platform::kDateFormat),
                              .amount = tje->figure(),
                              .handlerSn = comboKey(comUser, comUser->currentIndex()),
                              .account = comYhzh->currentIndex() >= 0 ? comYhzh->currentText() : QString(),
                              .note = tnote->text()};
  // The dialog stays open with its input after the message, so the user can correct it and save
  // again.
  if (const QString refusal = docs::documentMoneyRefusal(m); !refusal.isEmpty()) {
    platform::info(refusal);
    return;
  }
  docs::DocumentMoneySaved saved;
  try {
    saved = docs::saveDocumentMoney(m);
  } catch (const CoreError& e) {
    platform::info(e.message());
    return;
  }
  // Set after the save went through, so a refused or failed attempt leaves the earlier value.
  paid_ = m.amount;
  // A posted document needs no hint, and without a number there is nothing to name. For the number
  // SK0001 the text begins “收款单SK0001已保存”.
  if (!saved.posted && !saved.number.isEmpty()) platform::info(waiting_.arg(saved.number));
  accept();
}

// In a QDialog, Enter in a field would press the default button. Here it moves to the next field,
// so that finishing an amount with Enter does not save it. Other keys go to QDialog, which closes
// on Esc.
void MoneyAgainstDocumentDialog::keyPressEvent(QKeyEvent* event) {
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

std::optional<double> moneyAgainstDocument(QWidget* parent, const QString& documentNumber) {
  const docs::DocumentMoneySide* side = docs::documentMoneySide(documentNumber);
  // A document without a money side opens no dialog and gives no amount.
  if (side == nullptr) return std::nullopt;
  std::unique_ptr<MoneyAgainstDocumentDialog> dialog;
  // Any prefix other than SK opens the payment dialog.
  if (side->moneyPrefixText() == QLatin1String("SK"))
    dialog = std::make_unique<TF_Yskgl_Sk>(documentNumber, parent);
  else
    dialog = std::make_unique<TF_Yfkgl_Fk>(documentNumber, parent);
  // The pointer keeps the dialog alive after it closes, since the amount is read from it
  // afterwards.
  platform::showModal(dialog.get());
  return dialog->paidAmount();
}

// Returns a reference, so the function behind the receipt can be replaced. It starts with the same
// function as the payment, which works out the side from the document number.
DocumentMoneyDialog& documentReceiptDialog() {
  static DocumentMoneyDialog entry = &moneyAgainstDocument;
  return entry;
}

// A separate entry, so replacing the payment dialog leaves the receipt as it is.
DocumentMoneyDialog& documentPaymentDialog() {
  static DocumentMoneyDialog entry = &moneyAgainstDocument;
  return entry;
}

}  // namespace documents::ui

// The prefix is all that sets this dialog apart: the base takes object name, captions and hints
// from its table entry.
TF_Yskgl_Sk::TF_Yskgl_Sk(const QString& documentNumber, QWidget* parent)
    : MoneyAgainstDocumentDialog(QStringLiteral("SK"), documentNumber, parent) {}

TF_Yfkgl_Fk::TF_Yfkgl_Fk(const QString& documentNumber, QWidget* parent)
    : MoneyAgainstDocumentDialog(QStringLiteral("FK"), documentNumber, parent) {}
