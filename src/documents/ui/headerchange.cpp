/*
 * Lets the operator change the date and other header fields of a pending document. The base dialog
 * owns the number, the date and the save sequence; a derived dialog supplies saveHeader() and adds
 * its rows to the shared form. A date change recalculates the shown number, and save() closes the
 * dialog on success or when the document is no longer pending. Trade dialogs build their combos
 * with tradeCombos and their edits with makeTradeEdits before addTradeRows lays them out.
 */
#include "documents/ui/headerchange.h"

#include <QComboBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/bookslinks.h"
#include "core/loginstate.h"
#include "core/ui/combos.h"
#include "core/ui/numberedit.h"
#include "documents/headerchange.h"
#include "documents/pendingguard.h"
#include "platform/clock.h"
#include "platform/messages.h"

namespace documents::ui {

// Only the first ten characters of the stored date and time are kept, so "2024-05-01 13:45:00"
// gives "2024-05-01". The kind is held by reference and must outlive the dialog.
HeaderChangeDialog::HeaderChangeDialog(const docs::DocumentKind& kind, const QString& number,
                                       const QString& storedDateTime, QWidget* parent)
    : QDialog(parent), kind_(kind), storedNumber_(number), storedDate_(storedDateTime.left(10)) {
  setWindowTitle(QStringLiteral("修改开单日期"));
  QFont f = font();
  f.setPointSize(loginState().fontSize);
  setFont(f);
  auto* root = new QVBoxLayout(this);
  form = new QFormLayout;
  gldjh = new QLabel(number, this);
  gldjh->setObjectName(QStringLiteral("gldjh"));
  dateCg = new QDateEdit(QDate::fromString(storedDate_, platform::kDateFormat), this);
  dateCg->setObjectName(QStringLiteral("dateCg"));
  dateCg->setDisplayFormat(platform::kDateFormat);
  dateCg->setCalendarPopup(true);
  form->addRow(QStringLiteral("单号："), gldjh);
  form->addRow(QStringLiteral("开单日期："), dateCg);
  root->addLayout(form);
  auto* buttons = new QHBoxLayout;
  auto* ok = new QPushButton(QStringLiteral("保存(F5)"), this);
  ok->setObjectName(QStringLiteral("btnOK"));
  auto* cancel = new QPushButton(QStringLiteral("退出(Esc)"), this);
  cancel->setObjectName(QStringLiteral("btnCancel"));
  buttons->addStretch();
  buttons->addWidget(ok);
  buttons->addWidget(cancel);
  root->addLayout(buttons);
  connect(ok, &QPushButton::clicked, this, &HeaderChangeDialog::save);
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
  connect(dateCg, &QDateEdit::dateChanged, this, &HeaderChangeDialog::dateChanged);
}

QString HeaderChangeDialog::shownNumber() const { return gldjh->text(); }
QString HeaderChangeDialog::chosenDate() const { return dateCg->date().toString(platform::kDateFormat); }

// Runs on each change of the date edit. When the question about the date is declined, both the
// date and the number return to their stored values.
void HeaderChangeDialog::dateChanged() {
  const QString d = chosenDate();
  const QString today = platform::clock::now().date().toString(platform::kDateFormat);
  const QString question = futureDateQuestion(d, today);
  if (!question.isEmpty() && !platform::ask(question)) {
    // Without the blocker setDate would enter this slot again; since the signal is held back, the
    // number has to be put back by hand below.
    const QSignalBlocker block(dateCg);
    dateCg->setDate(QDate::fromString(storedDate_, platform::kDateFormat));
    gldjh->setText(storedNumber_);
    return;
  }
  // Works from the stored number and date, not from the number now shown, so trying several dates
  // in a row does not build one result on another.
  gldjh->setText(numberForDate(kind_, storedNumber_, storedDate_, d));
}

// The choice is made on a copy of the combo's items, which preselectStored may extend. If three
// items grow to four, the fourth is added to the combo as well, so that the returned index means
// the same row in both.
void HeaderChangeDialog::preselect(QComboBox* combo, const QString& storedKey, const QString& storedName) {
  QList<KeyedItem> items;
  for (int i = 0; i < combo->count(); ++i) items.append({comboKey(combo, i), combo->itemText(i)});
  const int before = static_cast<int>(items.size());
  const int index = preselectStored(items, storedKey, storedName);
  if (items.size() > before) addKeyedItem(combo, items.last().text, items.last().key);
  combo->setCurrentIndex(index);
}

// A supplier kind takes the purchase handlers and settlement texts, any other partner the sales
// ones. The combos are filled before the stored values are selected, since the selection searches
// the items.
std::tuple<QComboBox*, QComboBox*, QComboBox*> HeaderChangeDialog::tradeCombos(const StoredHeader& stored) {
  const bool purchase = kind_.partner == docs::PartnerKind::Supplier;
  const auto make = [this](const char* name) {
    auto* c = new QComboBox(this);
    c->setObjectName(QLatin1String(name));
    return c;
  };
  QComboBox* handler = make("comUser");
  fillEmployeeCombo(handler, purchase ? QStringLiteral("u_cg") : QStringLiteral("u_xs"));
  QComboBox* settlement = make("comJsfs");
  fillSettlementCombo(settlement, purchase ? QStringLiteral("cg") : QStringLiteral("xs"));
  QComboBox* account = make("comYhzh");
  fillKeyedCombo(account, QStringLiteral("jxc_yhzh"), QStringLiteral("yh_name"), {}, QStringLiteral("yh_sn"),
                 QStringLiteral("yh_sn"));
  preselect(handler, stored.handlerSn, stored.handlerName);
  // The stored settlement is itself the position in the list, so the order of the filled texts
  // must agree with the stored numbers.
  settlement->setCurrentIndex(stored.settlement);
  // The account is matched by its shown text; findText gives -1 when there is no match, which
  // leaves the box without a selection.
  account->setCurrentIndex(account->findText(stored.account));
  return {handler, settlement, account};
}

void HeaderChangeDialog::save() {
  if (saveHeader()) {
    // Set before accept(), so that saved() and listChanged() already answer correctly when the
    // caller regains control.
    saved_ = true;
    accept();
    return;
  }
  // Another operator checked or deleted the document since the list was read: nothing here
  // can be saved any more, so the dialog closes and the list shows what is pending now.
  if (documents::pendingRefusal(kind_, storedNumber_)) {
    stale_ = true;
    reject();
  }
}

void HeaderChangeDialog::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_F5) {
    save();
    return;
  }
  // Other keys go to QDialog, which closes the dialog on Esc.
  QDialog::keyPressEvent(event);
}

FigureEdit* HeaderChangeDialog::amountEdit(const char* name, double stored) {
  auto* e = new FigureEdit(this);
  e->setObjectName(QLatin1String(name));
  e->showFigure(stored, amountDecimals());
  return e;
}

// Creates the edits without placing them; addTradeRows puts them into the form, so this has to run
// first.
void TradeHeaderDialog::makeTradeEdits(const QString& note, double payable, double paid) {
  tnote = new QLineEdit(note, this);
  tnote->setObjectName(QStringLiteral("tnote"));
  tnote->setMaxLength(200);
  tyfje = amountEdit("tyfje", payable);
  // The payable is shown for reference only, while the paid amount stays editable.
  tyfje->setReadOnly(true);
  tsfje = amountEdit("tsfje", paid);
}

// Needs the three combos and the edits to be assigned already, as it passes the member pointers
// straight to the form.
void TradeHeaderDialog::addTradeRows(const QString& accountCaption, const QString& payableCaption,
                                     const QString& paidCaption) {
  form->addRow(QStringLiteral("经办人："), comUser);
  form->addRow(QStringLiteral("单据备注："), tnote);
  form->addRow(QStringLiteral("结算方式："), comJsfs);
  form->addRow(accountCaption, comYhzh);
  form->addRow(payableCaption, tyfje);
  form->addRow(paidCaption, tsfje);
  // setRowVisible finds a row by its field, so the rows must have been added before. It hides the
  // caption together with the field, and a hidden edit still exists and holds its stored value.
  form->setRowVisible(comYhzh, books::settingOn(QStringLiteral("cs_xjyh")));
  form->setRowVisible(tyfje, loginState().canSeeCostPrice);
  form->setRowVisible(tsfje, loginState().canSeeCostPrice);
}

}  // namespace documents::ui
