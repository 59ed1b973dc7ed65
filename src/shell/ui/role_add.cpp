/*
 * Edits one role: its name and a two-level tree of rights, with groups above and single rights
 * below. The mode comes from the shared login state and must be set before construction, because
 * the constructor already fills the tree from it. Saving turns the tree back into one text per
 * group column and hands it to the roles module with the name. A refusal is shown and leaves the
 * dialog open.
 */
#include "shell/ui/role_add.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "core/loginstate.h"
#include "platform/messages.h"
#include "shell/rightscatalogue.h"
#include "shell/roles.h"

TF_Role_Add::TF_Role_Add(qint64 id, QWidget* parent) : AdminDialog(parent), id_(id) {
  setObjectName(QStringLiteral("TF_Role_Add"));
  setWindowTitle(QStringLiteral("增加角色"));
  auto* layout = new QVBoxLayout(this);
  auto* info = new QGroupBox(QStringLiteral("角色信息"), this);
  auto* infoRow = new QHBoxLayout(info);
  infoRow->addWidget(new QLabel(QStringLiteral("角色名称："), info));
  tname_ = new QLineEdit(info);
  tname_->setObjectName(QStringLiteral("tname"));
  tname_->setMaxLength(16);
  adminui::dropSymbolKeys(tname_);
  infoRow->addWidget(tname_);
  layout->addWidget(info);
  auto* rightsBox = new QGroupBox(QStringLiteral("操作权限"), this);
  auto* rightsLayout = new QVBoxLayout(rightsBox);
  chkTree_ = new QTreeWidget(rightsBox);
  chkTree_->setObjectName(QStringLiteral("chkTree"));
  chkTree_->setHeaderHidden(true);
  rightsLayout->addWidget(chkTree_);
  layout->addWidget(rightsBox, 1);
  auto* buttons = new QHBoxLayout;
  chkSele_ = new QCheckBox(QStringLiteral("全选"), this);
  chkSele_->setObjectName(QStringLiteral("chkSele"));
  buttons->addWidget(chkSele_);
  buttons->addStretch();
  btnOK_ = adminui::button(QStringLiteral("确定(F5)"), QStringLiteral("btnOK"), this);
  btnCancel_ = adminui::button(QStringLiteral("取消(Esc)"), QStringLiteral("btnCancel"), this);
  buttons->addWidget(btnOK_);
  buttons->addWidget(btnCancel_);
  layout->addLayout(buttons);
  connect(chkSele_, &QCheckBox::clicked, this, &TF_Role_Add::chkSeleClick);
  connect(btnOK_, &QPushButton::clicked, this, &TF_Role_Add::btnOKClick);
  connect(btnCancel_, &QPushButton::clicked, this, &QDialog::reject);
  resize(420, 560);
  FormActivate();
}

void TF_Role_Add::FormActivate() {
  adminui::applyFontSize(this);
  // Copied into a member, so saving later uses the mode the dialog was opened with.
  mode_ = loginState().dialogMode;
  tname_->clear();
  setChkTree();
  if (mode_ == QStringLiteral("add")) {
    chkSele_->setChecked(true);
    // setChecked does not emit clicked, so the handler is called directly to tick the rights of a
    // new role.
    chkSeleClick();
  }
}

void TF_Role_Add::setChkTree() {
  chkTree_->clear();
  std::optional<roles::RoleRow> role;
  if (mode_ == QStringLiteral("modi")) {
    // If the id finds no role, the name stays empty and every right is unchecked.
    role = roles::roleById(id_);
    if (role) tname_->setText(role->name);
  }
  for (const rights::RightsGroup& g : rights::groups()) {
    auto* group = new QTreeWidgetItem(chkTree_, QStringList{g.caption});
    // With auto-tristate a group takes its state from its children: checked, unchecked or partly
    // checked.
    group->setFlags(group->flags() | Qt::ItemIsUserCheckable | Qt::ItemIsAutoTristate);
    // The group's column name is kept on the item, so treeRights can read it back without the
    // catalogue.
    group->setData(0, Qt::UserRole, g.column);
    for (int i = 0; i < g.size(); ++i) {
      auto* item = new QTreeWidgetItem(group, QStringList{g.items[i]});
      item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
      // Rights are numbered from 1 within a group while the loop counts from 0, so the third item,
      // i = 2, asks for right 3.
      const bool held = role && rights::holds(role->rights.value(g.column), i + 1);
      item->setCheckState(0, held ? Qt::Checked : Qt::Unchecked);
    }
  }
  chkTree_->expandAll();
}

void TF_Role_Add::chkSeleClick() {
  const Qt::CheckState state = chkSele_->isChecked() ? Qt::Checked : Qt::Unchecked;
  for (int g = 0; g < chkTree_->topLevelItemCount(); ++g) {
    QTreeWidgetItem* group = chkTree_->topLevelItem(g);
    // Only the children are set; the groups follow by themselves.
    for (int i = 0; i < group->childCount(); ++i) group->child(i)->setCheckState(0, state);
  }
}

// Collects the ticks of each group in tree order, which setChkTree took from the catalogue. With
// the first and third of three rights ticked, rightsText receives true, false, true. A group
// without ticks is still entered under its column.
QHash<QString, QString> TF_Role_Add::treeRights() const {
  QHash<QString, QString> out;
  for (int g = 0; g < chkTree_->topLevelItemCount(); ++g) {
    QTreeWidgetItem* group = chkTree_->topLevelItem(g);
    const QString column = group->data(0, Qt::UserRole).toString();
    std::vector<bool> checked;
    for (int i = 0; i < group->childCount(); ++i) checked.push_back(group->child(i)->checkState(0) == Qt::Checked);
    out.insert(column, rights::rightsText(column, checked));
  }
  return out;
}

void TF_Role_Add::btnOKClick() {
  // Any mode other than "modi" saves as a new role.
  const QString refusal = roles::saveRole(mode_ != QStringLiteral("modi"), id_, tname_->text(), treeRights());
  if (!refusal.isEmpty()) {
    platform::info(refusal);
    return;
  }
  accept();
}

bool TF_Role_Add::onKey(int key) {
  if (key == Qt::Key_F5) {
    btnOKClick();
    return true;
  }
  return false;
}
