/*
 * Maintains the list of types for one direction: a grid dialog shows them, and a small second
 * dialog adds or edits one. Both carry the same direction, and the editor also takes an id, where
 * 0 means a new type. The grid dialog runs the editor modally and then reloads from
 * expenseTypeList whether or not anything was saved, so the editor needs to report nothing back.
 */
#include "accounts/ui/fylx.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "accounts/expenses.h"
#include "accounts/ui/xjyhentry.h"
#include "documents/ui/screenfill.h"
#include "platform/messages.h"
#include "platform/ui/grid/datagrid.h"
#include "platform/ui/modalhost.h"

using platform::grid::GridColumn;

namespace accounts::ui {

TF_Fylx::TF_Fylx(int direction, QWidget* parent) : AdminDialog(parent), direction_(direction) {
  setObjectName(QStringLiteral("TF_Fylx"));
  setWindowTitle(QStringLiteral("类型"));
  auto* main = new QVBoxLayout(this);
  cxGrid = adminui::grid(QStringLiteral("cxGrid"),
                         {GridColumn(QStringLiteral("fy_lx"), QStringLiteral("类型名称"), 140),
                          GridColumn(QStringLiteral("fy_note"), QStringLiteral("附加说明"), 220)},
                         this);
  main->addWidget(cxGrid, 1);
  auto* tools = new QHBoxLayout;
  btnAdd = adminui::button(QStringLiteral("增加"), QStringLiteral("btnAdd"), this);
  btnModi = adminui::button(QStringLiteral("修改"), QStringLiteral("btnModi"), this);
  btnDel = adminui::button(QStringLiteral("删除"), QStringLiteral("btnDel"), this);
  btnExit = adminui::button(QStringLiteral("退出"), QStringLiteral("btnExit"), this);
  tools->addStretch(1);
  for (QPushButton* b : {btnAdd, btnModi, btnDel, btnExit}) tools->addWidget(b);
  main->addLayout(tools);
  connect(btnAdd, &QPushButton::clicked, this, [this] { addType(); });
  connect(btnModi, &QPushButton::clicked, this, [this] { modifyType(); });
  connect(btnDel, &QPushButton::clicked, this, [this] { deleteType(); });
  connect(btnExit, &QPushButton::clicked, this, &QDialog::reject);
  connect(cxGrid, &platform::grid::DataGrid::rowActivated, this, [this] { modifyType(); });
  adminui::applyFontSize(this);
  refresh();
}

// Restores the selection by position, not by id. With five rows and the last one (index 4)
// deleted, four remain, 4 < 4 fails, and the selection stays as fillGrid left it.
void TF_Fylx::refresh() {
  const int row = cxGrid->currentRow();
  documents::ui::fillGrid(cxGrid, expenseTypeList(direction_));
  if (row >= 0 && row < cxGrid->rowCount()) cxGrid->setCurrentRow(row);
}

void TF_Fylx::addType() {
  TF_Fylx_Sele dialog(direction_, 0, this);
  platform::showModal(&dialog);
  refresh();
}

void TF_Fylx::modifyType() {
  // Also reached by activating a row, so it must cope with an empty grid or no current row before
  // reading the id.
  if (cxGrid->rowCount() == 0 || cxGrid->currentRow() < 0) return;
  TF_Fylx_Sele dialog(direction_, cxGrid->currentValue(QStringLiteral("id")).toLongLong(), this);
  platform::showModal(&dialog);
  refresh();
}

void TF_Fylx::deleteType() {
  if (cxGrid->rowCount() == 0 || cxGrid->currentRow() < 0) return;
  // The check goes by the type's name and comes before the question, so the user is not asked to
  // confirm a deletion that would be refused.
  const QString refusal = expenseTypeDeleteRefusal(cxGrid->currentStr(QStringLiteral("fy_lx")));
  if (!refusal.isEmpty()) {
    platform::info(refusal);
    return;
  }
  if (!platform::askDestructive(QStringLiteral("您确定要删除该类型信息吗！"))) return;
  // The deletion goes by id and can still fail after the first check passed. The grid is reloaded
  // in either case, so it shows what is really stored.
  const QString failed = deleteExpenseType(cxGrid->currentValue(QStringLiteral("id")).toLongLong());
  if (!failed.isEmpty()) platform::info(failed);
  refresh();
}

TF_Fylx_Sele::TF_Fylx_Sele(int direction, qlonglong id, QWidget* parent)
    : AdminDialog(parent), direction_(direction), id_(id) {
  setObjectName(QStringLiteral("TF_Fylx_Sele"));
  setWindowTitle(QStringLiteral("类型设置"));
  CashFormRows form(this);
  txtName = adminui::lineEdit(QStringLiteral("txtName"), 32, this);
  form.add(QStringLiteral("类型名称："), txtName);
  txtNote = adminui::lineEdit(QStringLiteral("txtNote"), 100, this);
  form.add(QStringLiteral("附加说明："), txtNote);
  // For id 0 nothing is loaded and both fields stay empty.
  if (id != 0) {
    const StoredExpenseType t = storedExpenseType(id);
    txtName->setText(t.name);
    txtNote->setText(t.note);
  }
  form.grid()->addLayout(adminui::confirmButtons(this, QStringLiteral("确定(F5)"), QStringLiteral("退出(Esc)"),
                                                 [this] { confirm(); }),
                         form.row(), 0, 1, 2);
  setConfirmKey([this] { confirm(); });
  adminui::applyFontSize(this);
}

void TF_Fylx_Sele::confirm() {
  // An empty name does nothing: the dialog stays open.
  if (txtName->text().trimmed().isEmpty()) return;
  // Trimming served only the emptiness test above; the name is handed over as typed, with
  // surrounding spaces. A refusal keeps the dialog open with the input intact, so the user can
  // correct it.
  const QString refusal = saveExpenseType(direction_, id_, txtName->text(), txtNote->text());
  if (!refusal.isEmpty()) {
    platform::info(refusal);
    return;
  }
  accept();
}

}  // namespace accounts::ui
