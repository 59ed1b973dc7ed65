/*
 * Shows the cash and bank accounts in a grid and opens the dialogs that add, modify or give an
 * opening amount to one. Each action on a selected account first asks the account functions, by
 * name, whether it is refused, and only then works on the row by its id. The dialogs save through
 * the same functions: an empty text means success and closes them, any other text is shown and
 * keeps them open. The list is read again after a dialog closes, however it ended, so the grid
 * follows the database and not the dialogs.
 */
#include "accounts/ui/yhzh.h"

#include <QDateEdit>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>

#include "accounts/cashaccounts.h"
#include "accounts/ui/xjyhentry.h"
#include "core/closedbooks.h"
#include "core/formats.h"
#include "core/ui/numberedit.h"
#include "documents/ui/screenfill.h"
#include "platform/clock.h"
#include "platform/messages.h"
#include "platform/ui/grid/datagrid.h"
#include "platform/ui/modalhost.h"

using platform::grid::ColumnKind;
using platform::grid::GridColumn;
using platform::grid::SummaryKind;

namespace accounts::ui {

namespace {

// The id that the actions read from the current row has no column here, so the rows of
// cashAccountList must carry it.
QList<GridColumn> yhzhColumns() {
  GridColumn code(QStringLiteral("yh_sn"), QStringLiteral("编号"), 80);
  code.summary = SummaryKind::Count;
  code.summaryFormat = QStringLiteral("合计：0");
  GridColumn amount(QStringLiteral("yh_zje"), QStringLiteral("期初金额"), 100, ColumnKind::Money);
  amount.summary = SummaryKind::Sum;
  return {code, GridColumn(QStringLiteral("yh_type"), QStringLiteral("账户类型"), 140),
          GridColumn(QStringLiteral("yh_name"), QStringLiteral("账户名称"), 160), amount,
          GridColumn(QStringLiteral("yh_note"), QStringLiteral("备注"), 200)};
}

}  // namespace

// The constructor only builds the window; the rows are loaded when it is shown.
TF_Yhzh::TF_Yhzh(QWidget* parent) : AdminDialog(parent) {
  setObjectName(QStringLiteral("TF_Yhzh"));
  setWindowTitle(QStringLiteral("现金银行期初建账"));
  auto* main = new QVBoxLayout(this);
  auto* tools = new QHBoxLayout;
  btnAdd = adminui::button(QStringLiteral("增加"), QStringLiteral("btnAdd"), this);
  btnModi = adminui::button(QStringLiteral("修改"), QStringLiteral("btnModi"), this);
  btnDel = adminui::button(QStringLiteral("删除"), QStringLiteral("btnDel"), this);
  btnQcje = adminui::button(QStringLiteral("期初金额"), QStringLiteral("btnQcje"), this);
  btnExit = adminui::button(QStringLiteral("退出"), QStringLiteral("btnExit"), this);
  for (QPushButton* b : {btnAdd, btnModi, btnDel, btnQcje, btnExit}) tools->addWidget(b);
  tools->addStretch(1);
  main->addLayout(tools);
  cxGrid = adminui::grid(QStringLiteral("cxGrid"), yhzhColumns(), this);
  main->addWidget(cxGrid, 1);
  connect(btnAdd, &QPushButton::clicked, this, [this] { addAccount(); });
  connect(btnModi, &QPushButton::clicked, this, [this] { modifyAccount(); });
  connect(btnDel, &QPushButton::clicked, this, [this] { deleteAccount(); });
  connect(btnQcje, &QPushButton::clicked, this, [this] { openingAmount(); });
  connect(btnExit, &QPushButton::clicked, this, &QDialog::reject);
  // Activating a row takes the same path as the modify button, including its refusal check.
  connect(cxGrid, &platform::grid::DataGrid::rowActivated, this, [this] { modifyAccount(); });
  adminui::applyFontSize(this);
  adminui::applyFormBounds(this);
}

// Spontaneous show events come from the window system, for instance when a minimized window is
// restored. They are skipped, so the list reloads only when the program itself shows the window.
void TF_Yhzh::showEvent(QShowEvent* event) {
  AdminDialog::showEvent(event);
  if (!event->spontaneous()) refresh();
}

// The selection is kept by position, not by account. After deleting row 2 of five, position 2 is
// still below the four rows left, so the account that moved up is selected; after deleting row 4
// the test fails and no row is set.
void TF_Yhzh::refresh() {
  const int row = cxGrid->currentRow();
  documents::ui::fillGrid(cxGrid, cashAccountList());
  // All rows are fetched before the range test, so that rowCount() covers the whole list.
  cxGrid->fetchAll();
  if (row >= 0 && row < cxGrid->rowCount()) cxGrid->setCurrentRow(row);
}

void TF_Yhzh::addAccount() {
  TF_Yhzh_Add dialog(this);
  platform::showModal(&dialog);
  refresh();
}

void TF_Yhzh::modifyAccount() {
  if (cxGrid->rowCount() == 0 || cxGrid->currentRow() < 0) return;
  // The refusal is asked before the dialog opens, so the user does not type changes that would be
  // turned down at once.
  const QString refusal = cashAccountModifyRefusal(cxGrid->currentStr(QStringLiteral("yh_name")));
  if (!refusal.isEmpty()) {
    platform::info(refusal);
    return;
  }
  TF_Yhzh_Modi dialog(cxGrid->currentValue(QStringLiteral("id")).toLongLong(), this);
  platform::showModal(&dialog);
  refresh();
}

// Refusal comes first, then the question, then the deletion. The deletion can still return a
// refusal of its own, and the list is refreshed in that case too.
void TF_Yhzh::deleteAccount() {
  if (cxGrid->rowCount() == 0 || cxGrid->currentRow() < 0) return;
  const QString refusal = cashAccountDeleteRefusal(cxGrid->currentStr(QStringLiteral("yh_name")));
  if (!refusal.isEmpty()) {
    platform::info(refusal);
    return;
  }
  if (!platform::askDestructive(QStringLiteral("您确定要删除该银行账户吗！"))) return;
  const QString failed = deleteCashAccount(cxGrid->currentValue(QStringLiteral("id")).toLongLong());
  if (!failed.isEmpty()) platform::info(failed);
  refresh();
}

// A refusal ends the action outright, while existing business only asks for consent, because a new
// opening amount changes the account's balance. The question comes second so that it is not put
// for an account that is refused anyway.
void TF_Yhzh::openingAmount() {
  if (cxGrid->rowCount() == 0 || cxGrid->currentRow() < 0) return;
  if (const QString closed = cashOpeningRefusal(cxGrid->currentStr(QStringLiteral("yh_name"))); !closed.isEmpty()) {
    platform::info(closed);
    return;
  }
  if (cashAccountHasBusiness(cxGrid->currentStr(QStringLiteral("yh_name"))) &&
      !platform::ask(QStringLiteral("该银行账户已有业务发生，\r\n\r\n建立期初帐将会改变该账户的余额，\r\n\r\n是否继续？")))
    return;
  TF_Yhzh_Qcjz dialog(cxGrid->currentValue(QStringLiteral("id")).toLongLong(), this);
  platform::showModal(&dialog);
  refresh();
}

// Id 0 means a new account; any other id loads that account into the same fields. The id also
// decides the object name and the title, so the two derived classes add nothing but their
// constructor arguments.
YhzhEditDialog::YhzhEditDialog(qlonglong id, QWidget* parent) : AdminDialog(parent), id_(id) {
  setObjectName(id == 0 ? QStringLiteral("TF_Yhzh_Add") : QStringLiteral("TF_Yhzh_Modi"));
  setWindowTitle(id == 0 ? QStringLiteral("增加银行账户") : QStringLiteral("修改银行账户"));
  CashFormRows form(this);
  // Unlike the lambdas of the cash dialogs, this one returns the label, which the amount row needs
  // to hide its label together with its field.
  const auto addRow = [&form](const QString& label, QWidget* w) { return form.add(label, w); };
  tType = adminui::lineEdit(QStringLiteral("tType"), 32, this);
  addRow(QStringLiteral("账户类型："), tType);
  tName = adminui::lineEdit(QStringLiteral("tName"), 16, this);
  addRow(QStringLiteral("账户名称："), tName);
  tje = new NumberEdit(this);
  tje->setObjectName(QStringLiteral("tje"));
  setAmountEditFormat(tje);
  QLabel* amountLabel = addRow(QStringLiteral("期初余额："), tje);
  tnote = adminui::lineEdit(QStringLiteral("tnote"), 64, this);
  addRow(QStringLiteral("备        注："), tnote);
  // The date field exists only for a new account. In modify mode dateEdit stays null, which
  // confirm() tests before reading it.
  if (id == 0) {
    dateEdit = new QDateEdit(this);
    dateEdit->setObjectName(QStringLiteral("DateTimePicker1"));
    dateEdit->setDisplayFormat(platform::kDateFormat);
    dateEdit->setCalendarPopup(true);
    dateEdit->setDate(books::closing::entryDay());
    addRow(QStringLiteral("期初日期："), dateEdit);
  } else {
    const StoredCashAccount a = storedCashAccount(id);
    tType->setText(a.type);
    tName->setText(a.name);
    tnote->setText(a.note);
    // The figure is filled in even when the field is then hidden, because confirm() always sends
    // the amount. An account with business thus gets its stored amount back and not an empty
    // field's value.
    tje->showFigure(a.amount);
    tje->setVisible(!a.business);
    amountLabel->setVisible(!a.business);
  }
  form.grid()->addLayout(adminui::confirmButtons(this, QStringLiteral("保存(F5)"), QStringLiteral("退出(Esc)"),
                                                 [this] { confirm(); }),
                         form.row(), 0, 1, 2);
  setConfirmKey([this] { confirm(); });
  adminui::applyFontSize(this);
}

void YhzhEditDialog::confirm() {
  const CashAccountEntry e{.type = tType->text(),
                           .name = tName->text(),
                           .note = tnote->text(),
                           .amount = tje->figure(),
                           .date = dateEdit ? dateEdit->date().toString(platform::kDateFormat) : QString()};
  // The date is an empty text when modifying, since that form has no date field.
  const QString refusal = id_ == 0 ? addCashAccount(e) : modifyCashAccount(id_, e);
  if (!refusal.isEmpty()) {
    platform::info(refusal);
    return;
  }
  accept();
}

TF_Yhzh_Add::TF_Yhzh_Add(QWidget* parent) : YhzhEditDialog(0, parent) {}
TF_Yhzh_Modi::TF_Yhzh_Modi(qlonglong id, QWidget* parent) : YhzhEditDialog(id, parent) {}

// The account name is a plain label here, so the dialog can change nothing but the amount, which
// starts at the stored one.
TF_Yhzh_Qcjz::TF_Yhzh_Qcjz(qlonglong id, QWidget* parent) : AdminDialog(parent), id_(id) {
  setObjectName(QStringLiteral("TF_Yhzh_Qcjz"));
  setWindowTitle(QStringLiteral("期初金额"));
  auto* grid = new QGridLayout(this);
  lblName = new QLabel(this);
  lblName->setObjectName(QStringLiteral("lblName"));
  grid->addWidget(new QLabel(QStringLiteral("银行账户："), this), 0, 0);
  grid->addWidget(lblName, 0, 1);
  tje = new NumberEdit(this);
  tje->setObjectName(QStringLiteral("tje"));
  setAmountEditFormat(tje);
  grid->addWidget(new QLabel(QStringLiteral("期初金额："), this), 1, 0);
  grid->addWidget(tje, 1, 1);
  const StoredCashAccount a = storedCashAccount(id);
  lblName->setText(a.name);
  tje->showFigure(a.amount);
  grid->addLayout(adminui::confirmButtons(this, QStringLiteral("确定(F5)"), QStringLiteral("退出(Esc)"),
                                          [this] { confirm(); }),
                  2, 0, 1, 2);
  setConfirmKey([this] { confirm(); });
  adminui::applyFontSize(this);
}

// Only the id and the figure are sent; the other account data stay out of this call.
void TF_Yhzh_Qcjz::confirm() {
  const QString refusal = setCashOpeningAmount(id_, tje->figure());
  if (!refusal.isEmpty()) {
    platform::info(refusal);
    return;
  }
  accept();
}

}  // namespace accounts::ui
