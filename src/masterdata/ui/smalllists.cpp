/*
 * Shows three short master lists, supplier types, areas and customer levels, and hands one chosen
 * row back to the caller. SmallListDialog serves types and areas with one body, the isTypes
 * helpers picking the field names; its edit panel is opened by startAdd or startModify and stored
 * by savePanel, with mode_ telling the two apart. LevelListDialog offers only a rename, through
 * LevelRenameDialog. Changes go through partnertypes, after which the grid is read again. The pick
 * functions show a dialog modally and return its choice_, which stays empty unless the closing
 * command set it.
 */
#include "masterdata/ui/smalllists.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "db/datamodule.h"
#include "masterdata/masterlist.h"
#include "masterdata/ui/masterlistdialog.h"
#include "platform/messages.h"
#include "platform/ui/grid/datagrid.h"
#include "platform/ui/modalhost.h"

namespace masterdata {

using adminui::button;
using partnertypes::SmallList;
using platform::grid::ColumnKind;
using platform::grid::GridColumn;

namespace {

// Whatever is not SupplierTypes is treated as the area list, here and in the field helpers below.
bool isTypes(SmallList list) { return list == SmallList::SupplierTypes; }
QString snField(SmallList list) { return isTypes(list) ? QStringLiteral("gt_sn") : QStringLiteral("z_sn"); }
QString nameField(SmallList list) { return isTypes(list) ? QStringLiteral("gt_name") : QStringLiteral("z_name"); }
QString defaultField(SmallList list) { return isTypes(list) ? QStringLiteral("gt_default") : QStringLiteral("z_default"); }

// Returns a query that is already open; the callers pass its ownership on to the grid.
std::unique_ptr<Query> openTable(const QString& sql) {
  auto q = std::make_unique<Query>(&dm().ADOConn);
  q->setSql(sql);
  q->open();
  return q;
}

}  // namespace

void loadSmallList(platform::grid::DataGrid* grid, SmallList list) { grid->adoptQuery(openTable(partnertypes::listSql(list))); }

void filterAreas(platform::grid::DataGrid* grid, const QString& key) {
  const auto filter = keyFilter(key.toUpper(), {QStringLiteral("z_sn"), QStringLiteral("z_name"), QStringLiteral("z_jm")});
  // An empty filter takes the old one off the grid, so emptying the key box brings all areas back.
  if (filter.isEmpty())
    grid->clearFilter();
  else
    grid->setFilter(filter);
}

SmallListDialog::SmallListDialog(SmallList list, QWidget* parent) : AdminDialog(parent), list_(list) {
  setObjectName(isTypes(list) ? QStringLiteral("TF_Ghsgl_Type") : QStringLiteral("TF_Zone"));
  setWindowTitle(QStringLiteral("基本资料设置"));
  enterMovesFocus_ = false;
  auto* box = new QVBoxLayout(this);
  box->addWidget(new QLabel(isTypes(list) ? QStringLiteral("供货商类型设置") : QStringLiteral("所属地区设置"), this));
  QList<GridColumn> columns = {GridColumn(snField(list), QStringLiteral("编号"), 70),
                               GridColumn(nameField(list), isTypes(list) ? QStringLiteral("供货商类型") : QStringLiteral("所属地区"), 140)};
  // Only the area list has a key box and a short-code column. For supplier types tKey_ stays null,
  // which is why the connect further down tests it.
  if (!isTypes(list)) {
    auto* keyRow = new QHBoxLayout;
    keyRow->addWidget(new QLabel(QStringLiteral("输入地区信息查询："), this));
    tKey_ = adminui::lineEdit(QStringLiteral("tKey"), 32, this);
    adminui::dropSymbolKeys(tKey_);
    keyRow->addWidget(tKey_);
    box->addLayout(keyRow);
    columns << GridColumn(QStringLiteral("z_jm"), QStringLiteral("简码"), 70);
  }
  columns << GridColumn(defaultField(list), QStringLiteral("默认选择"), 60, ColumnKind::Check);
  grid_ = adminui::grid(QStringLiteral("cxGrid"), columns, this);
  box->addWidget(grid_);
  // Activating a row edits it here, whereas in the level list it confirms the choice.
  connect(grid_, &platform::grid::DataGrid::rowActivated, this, [this] { startModify(); });
  if (tKey_)
    connect(tKey_, &QLineEdit::textChanged, this, [this](const QString& key) { filterAreas(grid_, key); });

  panel_ = new QWidget(this);
  panel_->setObjectName(QStringLiteral("RzPanel_Operate"));
  auto* form = new QFormLayout(panel_);
  tname_ = adminui::lineEdit(QStringLiteral("tname"), isTypes(list) ? 32 : 16, panel_);
  adminui::dropSymbolKeys(tname_);
  chkDefault_ = new QCheckBox(QStringLiteral("默认选择"), panel_);
  chkDefault_->setObjectName(QStringLiteral("chkDefault"));
  form->addRow(isTypes(list) ? QStringLiteral("供货商类型：") : QStringLiteral("所属地区："), tname_);
  form->addRow(QString(), chkDefault_);
  auto* panelButtons = new QHBoxLayout;
  QPushButton* ok = button(QStringLiteral("确定"), QStringLiteral("btnOK"), panel_);
  QPushButton* back = button(QStringLiteral("退出"), QStringLiteral("btnPanelExit"), panel_);
  connect(ok, &QPushButton::clicked, this, &SmallListDialog::savePanel);
  // Leaves without storing. The typed text remains in the hidden panel until startAdd or
  // startModify overwrites it.
  connect(back, &QPushButton::clicked, this, [this] { showPanel(false); });
  panelButtons->addWidget(ok);
  panelButtons->addWidget(back);
  form->addRow(panelButtons);
  box->addWidget(panel_);

  auto* bar = new QHBoxLayout;
  btnAdd_ = button(QStringLiteral("添加"), QStringLiteral("btnAdd"), this);
  btnModi_ = button(QStringLiteral("修改"), QStringLiteral("btnModi"), this);
  QPushButton* dele = button(QStringLiteral("删除"), QStringLiteral("btnDele"), this);
  QPushButton* exit = button(QStringLiteral("退出"), QStringLiteral("btnExit"), this);
  connect(btnAdd_, &QPushButton::clicked, this, &SmallListDialog::startAdd);
  connect(btnModi_, &QPushButton::clicked, this, &SmallListDialog::startModify);
  connect(dele, &QPushButton::clicked, this, &SmallListDialog::deleteCurrent);
  connect(exit, &QPushButton::clicked, this, &SmallListDialog::exitWithChoice);
  for (QPushButton* b : {btnAdd_, btnModi_, dele, exit}) bar->addWidget(b);
  box->addLayout(bar);
  adminui::applyFontSize(this);
  // Needs the panel and both edit buttons to exist already, since showPanel touches all three.
  showPanel(false);
  reload();
}

// Reads the table afresh and then goes to locateSn when one is given. savePanel passes the code of
// the stored item, so an added or modified row becomes the current one.
void SmallListDialog::reload(const QString& locateSn) {
  loadSmallList(grid_, list_);
  if (!locateSn.isEmpty()) grid_->locate(snField(list_), locateSn);
}

// Panel and edit buttons are opposites: while the panel is open, the add and modify buttons are
// off. Hiding the panel also clears mode_, so savePanel must read mode_ before it calls this.
void SmallListDialog::showPanel(bool shown) {
  panel_->setVisible(shown);
  btnAdd_->setEnabled(!shown);
  btnModi_->setEnabled(!shown);
  if (!shown) mode_.clear();
}

void SmallListDialog::startAdd() {
  tname_->clear();
  chkDefault_->setChecked(false);
  showPanel(true);
  mode_ = QStringLiteral("Add");
}

// Fills the panel from the current row and does nothing when there is none.
void SmallListDialog::startModify() {
  const int r = grid_->currentRow();
  if (r < 0) return;
  tname_->setText(grid_->str(r, nameField(list_)));
  // The flag is read as a number: 0 leaves the box unchecked, anything else checks it.
  chkDefault_->setChecked(grid_->num(r, defaultField(list_)) != 0);
  showPanel(true);
  mode_ = QStringLiteral("Modi");
}

void SmallListDialog::savePanel() {
  const bool adding = mode_ == QLatin1String("Add");
  const int r = grid_->currentRow();
  // An add needs no current row and so works on an empty list, while a modify has nothing to store
  // to without one.
  if (!adding && r < 0) return;
  const SaveResult result = adding ? partnertypes::addItem(list_, tname_->text(), chkDefault_->isChecked())
                                   : partnertypes::modifyItem(list_, grid_->str(r, snField(list_)), tname_->text(),
                                                              chkDefault_->isChecked());
  // A refusal leaves the panel open with the typed values, so the operator can correct them and
  // save again.
  if (!result.saved()) {
    platform::info(result.refusal);
    return;
  }
  showPanel(false);
  reload(result.code);
}

// One variable carries two kinds of refusal: deleteRefusal can stop the deletion before the
// question is asked, and deleteItem can still refuse after it. In either case the message is shown
// and the list read again; answering no returns before that.
void SmallListDialog::deleteCurrent() {
  const int r = grid_->currentRow();
  if (r < 0) return;
  const QString sn = grid_->str(r, snField(list_));
  QString refusal = partnertypes::deleteRefusal(list_, sn);
  if (refusal.isEmpty()) {
    if (!platform::askDestructive(partnertypes::deleteQuestion(list_), platform::kInfoTitle)) return;
    refusal = partnertypes::deleteItem(list_, sn);
  }
  if (!refusal.isEmpty()) platform::info(refusal);
  reload();
}

// Hands back the name and not the code. With no current row the dialog still closes as accepted,
// but choice_ stays empty.
void SmallListDialog::exitWithChoice() {
  const int r = grid_->currentRow();
  if (r >= 0) choice_ = grid_->str(r, nameField(list_));
  accept();
}

// ---- customer levels

LevelListDialog::LevelListDialog(QWidget* parent) : AdminDialog(parent) {
  setObjectName(QStringLiteral("TF_Khgl_Type"));
  setWindowTitle(QStringLiteral("客户类型"));
  auto* box = new QVBoxLayout(this);
  grid_ = adminui::grid(QStringLiteral("cxGrid"),
                        {GridColumn(QStringLiteral("kt_sn"), QStringLiteral("类型编号"), 70),
                         GridColumn(QStringLiteral("kt_name"), QStringLiteral("类型名称"), 140), hiddenColumn(QStringLiteral("kt_default"))},
                        this);
  box->addWidget(grid_);
  connect(grid_, &platform::grid::DataGrid::rowActivated, this, &LevelListDialog::confirm);
  auto* bar = new QHBoxLayout;
  QPushButton* modi = button(QStringLiteral("修改"), QStringLiteral("btnModi"), this);
  QPushButton* ok = button(QStringLiteral("确定"), QStringLiteral("btnOK"), this);
  QPushButton* exit = button(QStringLiteral("退出"), QStringLiteral("btnExit"), this);
  connect(modi, &QPushButton::clicked, this, &LevelListDialog::renameCurrent);
  connect(ok, &QPushButton::clicked, this, &LevelListDialog::confirm);
  // Closing by reject skips confirm, so choice_ stays empty and pickCustomerLevel returns nothing.
  connect(exit, &QPushButton::clicked, this, &QDialog::reject);
  for (QPushButton* b : {modi, ok, exit}) bar->addWidget(b);
  box->addLayout(bar);
  adminui::applyFontSize(this);
  reload();
}

// Keeps the row position rather than the level. The position is taken before adoptQuery replaces
// the rows and is then clamped to the new count: with 5 rows a kept 7 becomes 4, and -1 becomes 0.
// An empty list is skipped, because clamp requires an upper bound not below the lower one.
void LevelListDialog::reload() {
  const int keep = grid_->currentRow();
  grid_->adoptQuery(openTable(partnertypes::levelListSql()));
  if (grid_->rowCount() > 0) grid_->setCurrentRow(std::clamp(keep, 0, grid_->rowCount() - 1));
}

// "客户类型修改": the level's name, saved by F5.
class LevelRenameDialog : public adminui::AdminDialog {
 public:
  // The level's code is kept in sn_ because the form edits the name alone and renameLevel needs
  // both.
  LevelRenameDialog(const QString& levelSn, const QString& name, QWidget* parent) : AdminDialog(parent), sn_(levelSn) {
    setObjectName(QStringLiteral("TF_Khgl_Type_Sele"));
    setWindowTitle(QStringLiteral("客户类型修改"));
    auto* box = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    tname_ = adminui::lineEdit(QStringLiteral("tname"), 16, this);
    tname_->setText(name);
    form->addRow(QStringLiteral("类型名称："), tname_);
    box->addLayout(form);
    box->addLayout(adminui::confirmButtons(this, QStringLiteral("保存(F5)"), QStringLiteral("退出(Esc)"), [this] { save(); }));
    // The confirm key runs the same save as the button, so neither way gets around the refusal
    // check.
    setConfirmKey([this] { save(); });
    adminui::applyFontSize(this);
  }
  // Accepts only when renameLevel returns no refusal. LevelListDialog reloads on that accept, so a
  // cancelled rename costs no query.
  void save() {
    const QString refusal = partnertypes::renameLevel(sn_, tname_->text());
    if (!refusal.isEmpty()) {
      platform::info(refusal);
      return;
    }
    accept();
  }

 private:
  QString sn_;
  QLineEdit* tname_ = nullptr;
};

void LevelListDialog::renameCurrent() {
  const int r = grid_->currentRow();
  if (r < 0) return;
  // The unique_ptr frees the dialog on return although it also has a parent; a QObject deleted
  // first removes itself from its parent's children.
  std::unique_ptr<LevelRenameDialog> dialog(
      new LevelRenameDialog(grid_->str(r, QStringLiteral("kt_sn")), grid_->str(r, QStringLiteral("kt_name")), this));
  if (platform::showModal(dialog.get()) == QDialog::Accepted) reload();
}

// Hands back the key kt_sn, where SmallListDialog hands back a name. Without a current row the
// choice stays empty.
void LevelListDialog::confirm() {
  const int r = grid_->currentRow();
  if (r >= 0) choice_ = grid_->str(r, QStringLiteral("kt_sn"));
  accept();
}

std::optional<QString> pickSmallListItem(SmallList list, QWidget* parent) {
  std::unique_ptr<SmallListDialog> dialog(new SmallListDialog(list, parent));
  // The result of showModal is not needed: only exitWithChoice fills choice_, so closing in
  // another way returns nothing.
  platform::showModal(dialog.get());
  return dialog->choice();
}

std::optional<QString> pickCustomerLevel(QWidget* parent) {
  std::unique_ptr<LevelListDialog> dialog(new LevelListDialog(parent));
  platform::showModal(dialog.get());
  // The choice is copied into the return value before the dialog is destroyed.
  return dialog->choice();
}

}  // namespace masterdata
