/*
 * Lists the roles and lets the operator add, change or delete one. Each action works on the grid's
 * current row, whose number is also the index into rows_, so refresh fills both from the same
 * list. Change and delete first ask the roles module for a refusal text, where an empty text means
 * the action may go on. After an edit dialog or a deletion the list is read again.
 */
#include "shell/ui/role.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>
#include <memory>

#include "core/loginstate.h"
#include "platform/messages.h"
#include "platform/ui/grid/datagrid.h"
#include "platform/ui/modalhost.h"
#include "shell/ui/role_add.h"

TF_Role::TF_Role(QWidget* parent) : AdminDialog(parent) {
  setObjectName(QStringLiteral("TF_Role"));
  setWindowTitle(QStringLiteral("角色管理"));
  auto* layout = new QVBoxLayout(this);
  auto* bar = new QHBoxLayout;
  btn_Add_ = adminui::button(QStringLiteral("增加"), QStringLiteral("btn_Add"), this);
  btn_Modi_ = adminui::button(QStringLiteral("修改"), QStringLiteral("btn_Modi"), this);
  btn_Dele_ = adminui::button(QStringLiteral("删除"), QStringLiteral("btn_Dele"), this);
  btn_Exit_ = adminui::button(QStringLiteral("退出"), QStringLiteral("btn_Exit"), this);
  for (QPushButton* b : {btn_Add_, btn_Modi_, btn_Dele_, btn_Exit_}) bar->addWidget(b);
  bar->addStretch();
  layout->addLayout(bar);
  platform::grid::GridColumn sn(QStringLiteral("r_sn"), QStringLiteral("角色编号"), 120);
  // The footer under this column shows the number of roles.
  sn.summary = platform::grid::SummaryKind::Count;
  sn.summaryFormat = QStringLiteral("记录数：0");
  cxGridView_ = adminui::grid(QStringLiteral("cxGridView"),
                              {sn, platform::grid::GridColumn(QStringLiteral("r_name"), QStringLiteral("角色名称"), 200)}, this);
  layout->addWidget(cxGridView_);
  connect(btn_Add_, &QPushButton::clicked, this, &TF_Role::btn_AddClick);
  connect(btn_Modi_, &QPushButton::clicked, this, &TF_Role::btn_ModiClick);
  connect(btn_Dele_, &QPushButton::clicked, this, &TF_Role::btn_DeleClick);
  connect(btn_Exit_, &QPushButton::clicked, this, &QDialog::reject);
  // Activating a row does the same as 修改, including the refusal check.
  connect(cxGridView_, &platform::grid::DataGrid::rowActivated, this, [this] { btn_ModiClick(); });
  setFixedSize(460, 420);
  FormActivate();
}

void TF_Role::FormActivate() {
  adminui::applyFontSize(this);
  refresh();
}

// rows_ and the grid must change together and in the same order; otherwise a click would act on a
// different role from the one highlighted.
void TF_Role::refresh() {
  rows_ = roles::listRoles();
  QList<QVariantList> rows;
  for (const roles::RoleRow& r : rows_) rows << QVariantList{r.sn, r.name};
  adminui::fillGrid(cxGridView_, {QStringLiteral("r_sn"), QStringLiteral("r_name")}, rows);
}

// Selects the first role whose name matches exactly. When none does, the current row stays and the
// result is false.
bool TF_Role::selectRole(const QString& name) {
  for (int i = 0; i < rows_.size(); ++i)
    if (rows_[i].name == name) {
      cxGridView_->setCurrentRow(i);
      return true;
    }
  return false;
}

void TF_Role::openDialog(const QString& mode, qint64 id) {
  // Set before the dialog is built, because TF_Role_Add reads the mode in its constructor.
  loginState().dialogMode = mode;
  {
    std::unique_ptr<TF_Role_Add> dialog(new TF_Role_Add(id, this));
    platform::showModal(dialog.get());
  }
  // The mode is shared login state, so it is cleared once the dialog is gone. The list is then
  // read again even after a cancel.
  loginState().dialogMode.clear();
  refresh();
}

// A new role has no id yet, so 0 is passed.
void TF_Role::btn_AddClick() { openDialog(QStringLiteral("add"), 0); }

void TF_Role::btn_ModiClick() {
  const int r = cxGridView_->currentRow();
  // A negative row means nothing is selected, and it must not be used as an index.
  if (r < 0) return;
  const QString refusal = roles::modifyRefusal(rows_[r]);
  if (!refusal.isEmpty()) {
    platform::info(refusal);
    return;
  }
  openDialog(QStringLiteral("modi"), rows_[r].id);
}

void TF_Role::btn_DeleClick() {
  const int r = cxGridView_->currentRow();
  if (r < 0) return;
  const QString refusal = roles::deleteRefusal(rows_[r]);
  if (!refusal.isEmpty()) {
    platform::info(refusal);
    return;
  }
  // Asked only after the refusal check, so the operator never confirms a deletion that is then
  // refused.
  if (!platform::askDestructive(QStringLiteral("您确定要删除选中的角色吗？"))) return;
  roles::deleteRole(rows_[r].id);
  refresh();
}
