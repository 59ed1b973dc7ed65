/*
 * Runs the department list, its add and modify dialog, and the combos filled from the same
 * departments. The list collects its outcome in result_: adding, modifying and deleting record
 * that the list changed, and confirm() adds the final choice. pick() shows the list modally and
 * hands that result back, from which refreshDepartmentCombo refills a caller's combo. The edit
 * dialog reports success through a non-empty savedCode(), which the list tests after closing it.
 */
#include "accounts/ui/dept.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>

#include "accounts/departments.h"
#include "accounts/expenses.h"
#include "accounts/ui/deptpanel.h"
#include "accounts/ui/xjyhentry.h"
#include "core/ui/combos.h"
#include "documents/ui/dialoghooks.h"
#include "documents/ui/screenfill.h"
#include "platform/messages.h"
#include "platform/ui/grid/datagrid.h"
#include "platform/ui/modalhost.h"

using platform::grid::GridColumn;

namespace accounts::ui {

TF_Dept::TF_Dept(QWidget* parent) : AdminDialog(parent) {
  setObjectName(QStringLiteral("TF_Dept"));
  setWindowTitle(QStringLiteral("部门管理"));
  auto* main = new QVBoxLayout(this);
  auto* search = new QHBoxLayout;
  search->addWidget(new QLabel(QStringLiteral("部门名称或编号："), this));
  txtKey = adminui::lineEdit(QStringLiteral("txtKey"), 32, this);
  search->addWidget(txtKey, 1);
  btnQuery = adminui::button(QStringLiteral("查询(F2)"), QStringLiteral("btnQuery"), this);
  search->addWidget(btnQuery);
  main->addLayout(search);
  cxGrid = adminui::grid(QStringLiteral("cxGrid"),
                         {GridColumn(QStringLiteral("de_sn"), QStringLiteral("部门编号"), 100),
                          GridColumn(QStringLiteral("de_name"), QStringLiteral("部门名称"), 200)},
                         this);
  main->addWidget(cxGrid, 1);
  auto* tools = new QHBoxLayout;
  btnAdd = adminui::button(QStringLiteral("增加"), QStringLiteral("btnAdd"), this);
  btnModi = adminui::button(QStringLiteral("修改"), QStringLiteral("btnModi"), this);
  btnDel = adminui::button(QStringLiteral("删除"), QStringLiteral("btnDel"), this);
  btnOk = adminui::button(QStringLiteral("确定"), QStringLiteral("btnOk"), this);
  btnExit = adminui::button(QStringLiteral("退出"), QStringLiteral("btnExit"), this);
  tools->addStretch(1);
  for (QPushButton* b : {btnAdd, btnModi, btnDel, btnOk, btnExit}) tools->addWidget(b);
  main->addLayout(tools);
  connect(btnQuery, &QPushButton::clicked, this, [this] { refresh(); });
  connect(txtKey, &QLineEdit::returnPressed, this, [this] { refresh(); });
  connect(btnAdd, &QPushButton::clicked, this, [this] { addDepartment(); });
  connect(btnModi, &QPushButton::clicked, this, [this] { modifyDepartment(); });
  connect(btnDel, &QPushButton::clicked, this, [this] { deleteDepartment(); });
  connect(btnOk, &QPushButton::clicked, this, [this] { confirm(); });
  connect(btnExit, &QPushButton::clicked, this, &QDialog::reject);
  connect(cxGrid, &platform::grid::DataGrid::rowActivated, this, [this] { modifyDepartment(); });
  // Return already has a use here: in txtKey it starts the query.
  enterMovesFocus_ = false;
  adminui::applyFontSize(this);
  // The first fill comes last because refresh() reads both txtKey and cxGrid.
  refresh();
}

// The result is copied out before the local dialog is destroyed. It can carry listChanged even
// when the list was closed without confirming, since edits take effect at once.
DeptPickResult TF_Dept::pick(QWidget* parent) {
  TF_Dept list(parent);
  platform::showModal(&list);
  return list.result();
}

void TF_Dept::showEvent(QShowEvent* event) {
  AdminDialog::showEvent(event);
  // Spontaneous show events come from the window system, for example when a minimised window is
  // restored; the focus then stays where the user left it.
  if (!event->spontaneous()) txtKey->setFocus();
}

bool TF_Dept::onKey(int key) {
  if (key == Qt::Key_F2) {
    refresh();
    return true;
  }
  return AdminDialog::onKey(key);
}

// The current row is remembered by code, not by index, because after a new query the same index
// can belong to another department.
void TF_Dept::refresh() {
  const QString current = cxGrid->currentRow() >= 0 ? cxGrid->currentStr(QStringLiteral("de_sn")) : QString();
  documents::ui::fillGrid(cxGrid, departmentList(txtKey->text()));
  select(current);
}

void TF_Dept::select(const QString& code) {
  for (int r = 0; r < cxGrid->rowCount(); ++r)
    if (cxGrid->value(r, QStringLiteral("de_sn")).toString() == code) {
      cxGrid->setCurrentRow(r);
      return;
    }
  // A code that is not listed leaves an existing selection alone; the first row is chosen only
  // when no row is current.
  if (cxGrid->rowCount() > 0 && cxGrid->currentRow() < 0) cxGrid->setCurrentRow(0);
}

void TF_Dept::addDepartment() {
  TF_Dept_Sele dialog(QString(), this);
  platform::showModal(&dialog);
  if (dialog.savedCode().isEmpty()) return;
  result_.listChanged = true;
  result_.code = dialog.savedCode();
  // The search text is cleared so that it cannot hide the new department. refresh() first restores
  // the old row, then select() moves to the new one.
  txtKey->clear();
  refresh();
  select(dialog.savedCode());
}

void TF_Dept::modifyDepartment() {
  if (cxGrid->rowCount() == 0 || cxGrid->currentRow() < 0) return;
  TF_Dept_Sele dialog(cxGrid->currentStr(QStringLiteral("de_sn")), this);
  platform::showModal(&dialog);
  // An empty code means the dialog was closed without saving, so neither the result nor the grid
  // needs updating.
  if (dialog.savedCode().isEmpty()) return;
  result_.listChanged = true;
  result_.code = dialog.savedCode();
  refresh();
}

void TF_Dept::deleteDepartment() {
  if (cxGrid->rowCount() == 0 || cxGrid->currentRow() < 0) return;
  const QString code = cxGrid->currentStr(QStringLiteral("de_sn"));
  // Refusals are looked up before the question, so the user is not asked to confirm a deletion
  // that is already ruled out. The deletion can still return a refusal of its own, which is shown
  // afterwards.
  const QString refusal = departmentDeleteRefusal(code);
  if (!refusal.isEmpty()) {
    platform::info(refusal);
    return;
  }
  if (!platform::askDestructive(QStringLiteral("您确定要删除该部门信息吗！"))) return;
  const QString failed = accounts::deleteDepartment(code);
  if (!failed.isEmpty()) platform::info(failed);
  else result_.listChanged = true;
  // An earlier add or modify may have left this code in the result; it is dropped so that the
  // caller does not select a department that is gone.
  if (result_.code == code) result_.code.clear();
  refresh();
}

void TF_Dept::confirm() {
  result_.confirmed = true;
  // Without a current row, the code from an earlier add or modify stays the choice. The name is
  // then looked up from the final code, so the two belong together.
  if (cxGrid->rowCount() > 0 && cxGrid->currentRow() >= 0) result_.code = cxGrid->currentStr(QStringLiteral("de_sn"));
  result_.name = result_.code.isEmpty() ? QString() : departmentName(result_.code);
  accept();
}

// The code given here decides what confirm() saves: empty adds a department, otherwise that
// department is changed and its present name is loaded.
TF_Dept_Sele::TF_Dept_Sele(const QString& code, QWidget* parent) : AdminDialog(parent), code_(code) {
  setObjectName(QStringLiteral("TF_Dept_Sele"));
  setWindowTitle(QStringLiteral("部门信息"));
  CashFormRows form(this);
  txtName = adminui::lineEdit(QStringLiteral("txtName"), 32, this);
  form.add(QStringLiteral("部门名称："), txtName);
  if (!code.isEmpty()) txtName->setText(departmentName(code));
  form.grid()->addLayout(adminui::confirmButtons(this, QStringLiteral("保存(F5)"), QStringLiteral("退出(Esc)"),
                                                 [this] { confirm(); }),
                         form.row(), 0, 1, 2);
  setConfirmKey([this] { confirm(); });
  adminui::applyFontSize(this);
}

void TF_Dept_Sele::confirm() {
  const MoneySaveResult r = saveDepartment(code_, txtName->text());
  // A refusal keeps the dialog open with the typed name. saved_ is set only after success, so
  // cancelling later still reports an empty code.
  if (!r.saved()) {
    platform::info(r.refusal);
    return;
  }
  saved_ = r.number;
  accept();
}

void fillDepartmentCombo(QComboBox* combo, bool withAddItem, const QString& code) {
  documents::ui::fillCombo(combo, departmentChoices());
  if (withAddItem) addKeyedItem(combo, QString::fromUtf8(kAddDepartmentItem), QStringLiteral("-1"));
  // Filling can leave an item selected, so the selection is removed first; an empty or unknown
  // code then ends with none.
  combo->setCurrentIndex(-1);
  if (code.isEmpty()) return;
  for (int i = 0; i < combo->count(); ++i)
    if (comboKey(combo, i) == code) {
      combo->setCurrentIndex(i);
      return;
    }
}

void refreshDepartmentCombo(QComboBox* combo, const DeptPickResult& result) {
  if (!result.confirmed) return;
  // Refilling and reselecting would emit index changes, and handlers would take them for a choice
  // by the user. The block ends with the function.
  QSignalBlocker block(combo);
  fillDepartmentCombo(combo, true, result.code);
}

// Stores a function pointer, so the documents' side can open this list without naming its class.
void installDepartmentDialogs() { documents::ui::dialogHooks().pickDepartment = &TF_Dept::pick; }

}  // namespace accounts::ui
