/*
 * Builds the small cash dialogs from label-and-field rows and hands what is typed to the journal's
 * save functions. CashFormRows lays out the rows, and one helper adds the closing rows that
 * payment, receipt and transfer share. On confirm the fields are gathered into a value struct and
 * saved; a refusal is shown and the dialog stays open, while success closes it, leaving the number
 * of a new entry in saved_. Printing uses the same gathered values but never saves them. The
 * preview function is separate from the dialogs, so other callers can pass it their own values and
 * template.
 */
#include "accounts/ui/xjyhentry.h"

#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "accounts/moneylists.h"
#include "core/bookslinks.h"
#include "core/closedbooks.h"
#include "core/formats.h"
#include "core/loginstate.h"
#include "core/printvars.h"
#include "core/ui/numberedit.h"
#include "documents/ui/printsink.h"
#include "documents/ui/screenfill.h"
#include "platform/clock.h"
#include "platform/messages.h"
#include "platform/report/report.h"

namespace accounts::ui {

namespace {

// The caption of a cash side is a plain char string, so it has to be decoded as UTF-8 for its
// Chinese text to survive.
QString xjEntryText(const char* s) { return QString::fromUtf8(s); }

// The starting date is the entry day given by the closed-books code, not simply the clock's date.
QDateEdit* xjDateEdit(QWidget* parent) {
  auto* d = new QDateEdit(parent);
  d->setObjectName(QStringLiteral("DateTimePicker1"));
  d->setDisplayFormat(platform::kDateFormat);
  d->setCalendarPopup(true);
  d->setDate(books::closing::entryDay());
  return d;
}

QComboBox* xjCombo(const QString& name, const Statement& st, QWidget* parent) {
  auto* c = new QComboBox(parent);
  c->setObjectName(name);
  documents::ui::fillCombo(c, st);
  // The first item is preselected. An empty list gives index -1, which entry() turns into an empty
  // string.
  c->setCurrentIndex(c->count() > 0 ? 0 : -1);
  return c;
}

NumberEdit* xjAmount(QWidget* parent) {
  auto* e = new NumberEdit(parent);
  e->setObjectName(QStringLiteral("tje"));
  setAmountEditFormat(e);
  return e;
}

}  // namespace

// Creating the grid with the owner installs it as the owner's layout. The grid therefore outlives
// this helper, which the dialogs keep only as a local in their constructors.
CashFormRows::CashFormRows(QWidget* owner) : owner_(owner), grid_(new QGridLayout(owner)) {}

// Label and field share one row, and the counter moves on only after the field is placed. row() is
// thus the next free row, where callers put what spans both columns.
QLabel* CashFormRows::add(const QString& label, QWidget* field) {
  auto* l = new QLabel(label, owner_);
  grid_->addWidget(l, row_, 0);
  grid_->addWidget(field, row_++, 1);
  return l;
}

namespace {
// The rows every cash dialog ends with: amount, handler, note and date.
void xjAmountToDate(CashFormRows& form, QWidget* owner, const QString& amountLabel, NumberEdit*& amount,
                    QComboBox*& handler, QLineEdit*& note, QDateEdit*& date) {
  // The field pointers are references to the dialog's own members, so each assignment here fills
  // in the dialog while its row is added.
  amount = xjAmount(owner);
  form.add(amountLabel, amount);
  handler = xjCombo(QStringLiteral("comUser"), cashHandlers(), owner);
  form.add(QStringLiteral("经  办  人："), handler);
  note = adminui::lineEdit(QStringLiteral("tnote"), 100, owner);
  form.add(QStringLiteral("备        注："), note);
  date = xjDateEdit(owner);
  form.add(QStringLiteral("发生日期："), date);
}
}  // namespace

// A template that does not load ends the call without a preview. Variables are cleared before the
// company's and the caller's are set, so none left in the template reach the printout.
void previewCashVoucher(const QList<QPair<QString, QString>>& values, bool withCompany, QWidget* parent,
                        const QString& templ) {
  platform::report::Report report;
  if (!report.load(templ)) return;
  report.clearVariables();
  if (withCompany) setCompanyPrintVariables(report);
  for (const auto& [name, value] : values) report.setVariable(name, value);
  documents::ui::sendReport(report, documents::ui::PrintWay::Preview, parent);
}

// side_ is a reference member, so the object cashEntrySide returns must outlive the dialog. The
// kind picks only texts and that side; the fields are the same for both kinds.
CashEntryDialog::CashEntryDialog(CashEntryKind kind, qlonglong rowId, QWidget* parent)
    : AdminDialog(parent), side_(cashEntrySide(kind)), rowId_(rowId) {
  const bool payment = kind == CashEntryKind::Payment;
  setObjectName(payment ? QStringLiteral("TF_Xjyh_Ck") : QStringLiteral("TF_Xjyh_Jk"));
  setWindowTitle(xjEntryText(side_.caption));
  CashFormRows form(this);
  const auto addRow = [&form](const QString& label, QWidget* w) { form.add(label, w); };
  comYhzh = xjCombo(QStringLiteral("comYhzh"), cashAccounts(), this);
  addRow(payment ? QStringLiteral("出款账户：") : QStringLiteral("进款账户："), comYhzh);
  xjAmountToDate(form, this, payment ? QStringLiteral("出款金额：") : QStringLiteral("进款金额："), tje, comUser, tnote,
                 dateEdit);
  // Widgets put straight into the grid do not advance the row counter, so the hint takes row() and
  // the buttons below must take row() + 1.
  form.grid()->addWidget(new QLabel(payment ? QStringLiteral("(出款：如借款，转款等款项支出的项目。)")
                                     : QStringLiteral("(进款：如还款，转款等款项收入的项目。)"),
                             this),
                  form.row(), 0, 1, 2);
  auto* buttons = adminui::confirmButtons(this, QStringLiteral("确定(F5)"), QStringLiteral("退出(Esc)"),
                                          [this] { confirm(); });
  btnPrint = adminui::button(QStringLiteral("打印(F4)"), QStringLiteral("btnPrint"), this);
  buttons->insertWidget(1, btnPrint);
  connect(btnPrint, &QPushButton::clicked, this, [this] { printVoucher(); });
  form.grid()->addLayout(buttons, form.row() + 1, 0, 1, 2);
  setConfirmKey([this] { confirm(); });
  // Printing before saving only when the setting allows it.
  btnPrint->setVisible(!isTrue(books::setting(QStringLiteral("cs_bcqdy"))));

  // In modify mode the stored row replaces the defaults. An account or handler missing from its
  // list gives findText -1, which leaves the box without a choice and makes entry() pass an empty
  // text.
  if (rowId_ != 0) {
    const CashEntry stored = storedCashEntry(rowId_);
    comYhzh->setCurrentIndex(comYhzh->findText(stored.account));
    comUser->setCurrentIndex(comUser->findText(stored.handler));
    tnote->setText(stored.note);
    // The side's sign turns the stored amount into the figure the user types: with a sign of -1, a
    // stored -500 is shown as 500.
    tje->showFigure(side_.sign * stored.amount);
    // Only the first ten characters are parsed, which drops a time after the date. QDateEdit
    // ignores an invalid date, so an unreadable one leaves the entry day in place.
    dateEdit->setDate(QDate::fromString(stored.date.left(10), platform::kDateFormat));
  }
  adminui::applyFontSize(this);
  tje->setFocus();
}

// F4 counts as handled even when the print button is hidden; then it does nothing and does not
// reach the base class.
bool CashEntryDialog::onKey(int key) {
  if (key == Qt::Key_F4) {
    if (btnPrint->isVisible()) printVoucher();
    return true;
  }
  return AdminDialog::onKey(key);
}

// The amount is passed as typed, without the side's sign; confirm() and printVoucher() hand side_
// over next to it.
CashEntry CashEntryDialog::entry() const {
  return CashEntry{.rowId = rowId_,
                   .account = comYhzh->currentIndex() < 0 ? QString() : comYhzh->currentText(),
                   .amount = tje->figure(),
                   .handler = comUser->currentIndex() < 0 ? QString() : comUser->currentText(),
                   .note = tnote->text(),
                   .date = dateEdit->date().toString(platform::kDateFormat)};
}

void CashEntryDialog::confirm() {
  const CashSaveResult r = saveCashEntry(side_, entry());
  if (!r.saved()) {
    platform::info(r.refusal);
    return;
  }
  // Only a new entry reports its number; after a modification savedNumber() stays empty. It is set
  // before accept(), which emits the dialog's closing signals.
  if (rowId_ == 0) saved_ = r.number;
  accept();
}

void CashEntryDialog::printVoucher() {
  previewCashVoucher(cashEntryVoucherValues(side_, entry(), comUser->currentText()), false, this);
}

TF_Xjyh_Ck::TF_Xjyh_Ck(qlonglong rowId, QWidget* parent) : CashEntryDialog(CashEntryKind::Payment, rowId, parent) {}
TF_Xjyh_Jk::TF_Xjyh_Jk(qlonglong rowId, QWidget* parent) : CashEntryDialog(CashEntryKind::Receipt, rowId, parent) {}

// Transfers are only added, so there is no row id and nothing to load. Both account boxes are
// filled from the same list and open on its first account.
TF_Xjyh_Zz::TF_Xjyh_Zz(QWidget* parent) : AdminDialog(parent) {
  setObjectName(QStringLiteral("TF_Xjyh_Zz"));
  setWindowTitle(QStringLiteral("转账"));
  CashFormRows form(this);
  const auto addRow = [&form](const QString& label, QWidget* w) { form.add(label, w); };
  comOut = xjCombo(QStringLiteral("comYhzh"), cashAccounts(), this);
  addRow(QStringLiteral("转出账户："), comOut);
  comIn = xjCombo(QStringLiteral("comYhzh2"), cashAccounts(), this);
  addRow(QStringLiteral("转入账户："), comIn);
  xjAmountToDate(form, this, QStringLiteral("出款金额："), tje, comUser, tnote, dateEdit);
  form.grid()->addLayout(adminui::confirmButtons(this, QStringLiteral("确定(F5)"), QStringLiteral("退出(Esc)"),
                                                 [this] { confirm(); }),
                         form.row(), 0, 1, 2);
  setConfirmKey([this] { confirm(); });
  adminui::applyFontSize(this);
  tje->setFocus();
}

// Both accounts go over in one call under a single result, so a refusal leaves the dialog open
// with its values for another try.
void TF_Xjyh_Zz::confirm() {
  const CashSaveResult r = saveCashTransfer(CashTransfer{.from = comOut->currentText(),
                                                         .to = comIn->currentText(),
                                                         .amount = tje->figure(),
                                                         .handler = comUser->currentText(),
                                                         .note = tnote->text(),
                                                         .date = dateEdit->date().toString(platform::kDateFormat)});
  if (!r.saved()) {
    platform::info(r.refusal);
    return;
  }
  saved_ = r.number;
  accept();
}

}  // namespace accounts::ui
