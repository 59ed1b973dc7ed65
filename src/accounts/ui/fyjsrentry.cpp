/*
 * Runs the entry form for one expense or income row and saves it through saveExpense. The
 * constructor builds the fields, fills the combos, puts them on defaults and, for a nonzero row
 * id, lays the stored row over those defaults. Saving gathers the fields into an ExpenseEntry: a
 * refusal is shown and the form stays open, a success records the number and closes it. The opener
 * reads savedNumber() and printRequest() after closing, so both must be set by then. Expense and
 * income share all of this and differ in the ExpenseKind, which picks side_, the captions and the
 * object name.
 */
#include "accounts/ui/fyjsrentry.h"

#include <QComboBox>
#include <QDateEdit>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>

#include "accounts/cashjournal.h"
#include "accounts/moneylists.h"
#include "accounts/ui/dept.h"
#include "accounts/ui/deptpanel.h"
#include "accounts/ui/fylx.h"
#include "accounts/ui/xjyhentry.h"
#include "core/bookslinks.h"
#include "core/closedbooks.h"
#include "core/formats.h"
#include "core/ui/combos.h"
#include "core/ui/numberedit.h"
#include "documents/ui/screenfill.h"
#include "platform/clock.h"
#include "platform/messages.h"
#include "platform/ui/modalhost.h"

namespace accounts::ui {

namespace {

QComboBox* fyCombo(const QString& name, QWidget* parent) {
  auto* c = new QComboBox(parent);
  c->setObjectName(name);
  return c;
}

// Clears the combo first, so a key that is no longer in the list leaves it empty instead of on the
// default row. The first matching row wins.
void fySelectKey(QComboBox* combo, const QString& key) {
  combo->setCurrentIndex(-1);
  for (int i = 0; i < combo->count(); ++i)
    if (comboKey(combo, i) == key) {
      combo->setCurrentIndex(i);
      return;
    }
}

}  // namespace

FyjsrEntryDialog::FyjsrEntryDialog(ExpenseKind kind, qlonglong rowId, QWidget* parent)
    : AdminDialog(parent), side_(expenseSide(kind)), rowId_(rowId) {
  const bool expense = kind == ExpenseKind::Expense;
  setObjectName(expense ? QStringLiteral("TF_Fyjsr_Add") : QStringLiteral("TF_Fyjsr_Add1"));
  setWindowTitle(expense ? QStringLiteral("费用信息") : QStringLiteral("收入信息"));
  CashFormRows form(this);
  comLx = fyCombo(QStringLiteral("comLx"), this);
  btnLx = new QToolButton(this);
  btnLx->setObjectName(QStringLiteral("btnLx"));
  btnLx->setText(QStringLiteral("…"));
  auto* typeBox = new QWidget(this);
  auto* typeRow = new QHBoxLayout(typeBox);
  typeRow->setContentsMargins(0, 0, 0, 0);
  typeRow->addWidget(comLx, 1);
  typeRow->addWidget(btnLx);
  form.add(expense ? QStringLiteral("费用名称：") : QStringLiteral("收入名称："), typeBox);
  tje = new NumberEdit(this);
  tje->setObjectName(QStringLiteral("tje"));
  setAmountEditFormat(tje);
  form.add(expense ? QStringLiteral("费用金额：") : QStringLiteral("收入金额："), tje);
  comUser = fyCombo(QStringLiteral("comUser"), this);
  documents::ui::fillCombo(comUser, cashHandlers());
  form.add(QStringLiteral("经办人："), comUser);
  comYhzh = fyCombo(QStringLiteral("comYhzh"), this);
  documents::ui::fillCombo(comYhzh, cashAccounts());
  // Appended after the filled accounts, so the default index 0 reaches it only when nothing
  // precedes it.
  comYhzh->addItem(QString::fromUtf8(kNoExpenseAccount));
  form.add(expense ? QStringLiteral("付款账户：") : QStringLiteral("收款账户："), comYhzh);
  comDept = fyCombo(QStringLiteral("comDept"), this);
  fillDepartmentCombo(comDept, true);
  form.add(QStringLiteral("部门名称："), comDept);
  tnote = adminui::lineEdit(QStringLiteral("tnote"), 50, this);
  adminui::dropSymbolKeys(tnote);
  form.add(QStringLiteral("备注："), tnote);
  dateEdit = new QDateEdit(this);
  dateEdit->setObjectName(QStringLiteral("DateTimePicker1"));
  dateEdit->setDisplayFormat(platform::kDateFormat);
  dateEdit->setCalendarPopup(true);
  dateEdit->setDate(books::closing::entryDay());
  form.add(QStringLiteral("发生日期："), dateEdit);
  auto* buttons = adminui::confirmButtons(this, QStringLiteral("确定(F5)"), QStringLiteral("退出(Esc)"),
                                          [this] { confirm(); });
  btnPrint = adminui::button(QStringLiteral("打印(F4)"), QStringLiteral("btnPrint"), this);
  buttons->insertWidget(1, btnPrint);
  form.grid()->addLayout(buttons, form.row(), 0, 1, 2);
  // Hiding the button also turns F4 off, because onKey checks its visibility.
  btnPrint->setVisible(!isTrue(books::setting(QStringLiteral("cs_bcqdy"))));
  setConfirmKey([this] { confirm(); });
  connect(btnPrint, &QPushButton::clicked, this, [this] { saveAndPrint(); });
  connect(btnLx, &QToolButton::clicked, this, [this] { openTypes(); });
  fillTypes();
  // A new row starts on the first item of each combo. This must run before the stored row is
  // applied, or it would overwrite the stored choices.
  for (QComboBox* c : {comLx, comUser, comYhzh, comDept}) c->setCurrentIndex(c->count() > 0 ? 0 : -1);

  if (rowId_ != 0) {
    const StoredExpense stored = storedExpense(rowId_);
    fySelectKey(comUser, stored.entry.handler);
    fySelectKey(comDept, stored.entry.department);
    // Account and type are matched by their text, handler and department by key. findText gives -1
    // for a text that has gone from the list, which leaves the combo empty.
    comYhzh->setCurrentIndex(comYhzh->findText(stored.entry.account));
    comLx->setCurrentIndex(comLx->findText(stored.entry.type));
    tnote->setText(stored.entry.note);
    tje->showFigure(stored.entry.amount);
    dateEdit->setDate(QDate::fromString(stored.entry.date, platform::kDateFormat));
  }
  // Connected only after the defaults and the stored row are set, so that filling the form cannot
  // open the department list.
  connect(comDept, &QComboBox::currentIndexChanged, this, [this](int index) {
    if (index >= 0 && comDept->itemText(index) == QString::fromUtf8(kAddDepartmentItem)) addDepartment();
  });
  adminui::applyFontSize(this);
  tje->setFocus();
}

void FyjsrEntryDialog::fillTypes() { documents::ui::fillCombo(comLx, expenseTypeList(side_.typeDirection)); }

// F4 counts as handled even while the button is hidden, so it does not reach the base class.
bool FyjsrEntryDialog::onKey(int key) {
  if (key == Qt::Key_F4) {
    if (btnPrint->isVisible()) saveAndPrint();
    return true;
  }
  return AdminDialog::onKey(key);
}

bool FyjsrEntryDialog::confirm() {
  // An index of -1 has no key to look up, so an empty combo yields an empty string.
  const auto keyOf = [](const QComboBox* c) { return c->currentIndex() < 0 ? QString() : comboKey(c, c->currentIndex()); };
  const QString dept = keyOf(comDept);
  // The department key "-1" is turned into an empty string before saving; other keys go through
  // unchanged. A rowId_ of 0 makes this a new row.
  const MoneySaveResult r = saveExpense(
      side_, ExpenseEntry{.rowId = rowId_,
                          .type = comLx->currentIndex() < 0 ? QString() : comLx->currentText(),
                          .amount = tje->figure(),
                          .handler = keyOf(comUser),
                          .department = dept == QLatin1String("-1") ? QString() : dept,
                          .account = comYhzh->currentText(),
                          .note = tnote->text(),
                          .date = dateEdit->date().toString(platform::kDateFormat)});
  if (!r.saved()) {
    platform::info(r.refusal);
    return false;
  }
  saved_ = r.number;
  accept();
  return true;
}

// accept() has already run inside confirm(), but it only hides the dialog and sets its result, so
// members can still be set. A modified row is printed by its own id; a new one has no id here yet
// and is looked up by the number just saved.
void FyjsrEntryDialog::saveAndPrint() {
  if (!confirm()) return;
  printRequest_ = rowId_ != 0 ? rowId_ : expenseRowId(saved_);
}

// Types may have been added, renamed or deleted in the list, so the combo is refilled and goes to
// its first item; the earlier choice is not restored.
void FyjsrEntryDialog::openTypes() {
  {
    TF_Fylx types(side_.typeDirection, this);
    platform::showModal(&types);
  }
  fillTypes();
  comLx->setCurrentIndex(comLx->count() > 0 ? 0 : -1);
}

void FyjsrEntryDialog::addDepartment() {
  {
    // Leaving the "add" item lets a later pick of it count as a change and open the list again.
    // The blocker keeps this move from emitting signals.
    QSignalBlocker block(comDept);
    comDept->setCurrentIndex(-1);
  }
  // "退出" leaves the combo empty, so that saving asks for a department.
  refreshDepartmentCombo(comDept, TF_Dept::pick(this));
}

TF_Fyjsr_Add::TF_Fyjsr_Add(qlonglong rowId, QWidget* parent) : FyjsrEntryDialog(ExpenseKind::Expense, rowId, parent) {}
TF_Fyjsr_Add1::TF_Fyjsr_Add1(qlonglong rowId, QWidget* parent) : FyjsrEntryDialog(ExpenseKind::Income, rowId, parent) {}

}  // namespace accounts::ui
