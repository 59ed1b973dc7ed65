/*
 * Lists the account sets in a grid and starts adding, changing, backup, restore and deletion from
 * there. Showing the dialog runs FormActivate, which opens the list's connection if need be, and
 * then refresh, which fills rows_ and the grid from one reading. currentSet ties the two together
 * again by id, so they have to be filled together. The handlers that work on an existing set take
 * a copy from currentSet and do nothing when there is none. openedList_ records whether this
 * dialog opened the connection and so has to close it.
 */
#include "shell/ui/ztgl.h"

#include <QAction>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QMenu>
#include <QPushButton>
#include <QVBoxLayout>
#include <memory>

#include "core/loginstate.h"
#include "db/database.h"
#include "db/datamodule.h"
#include "platform/messages.h"
#include "platform/ui/grid/datagrid.h"
#include "platform/ui/modalhost.h"
#include "shell/ui/maintui.h"
#include "shell/ui/ztgl_add.h"
#include "shell/ui/ztgl_backup.h"
#include "shell/ui/ztgl_modi.h"
#include "shell/ui/ztgl_restore.h"

namespace asa = shell::accountsetadmin;
using platform::grid::ColumnKind;
using platform::grid::DataGrid;
using platform::grid::GridColumn;
using platform::grid::SummaryKind;

TF_Ztgl::TF_Ztgl(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("TF_Ztgl"));
  setWindowTitle(QStringLiteral("帐套管理"));
  maintui::applyFormBounds(this);
  maintui::applyFontSize(this);
  auto* layout = new QVBoxLayout(this);
  auto* bar = new QHBoxLayout;
  btn_Add_ = maintui::button(QStringLiteral("增加"), QStringLiteral("btn_Add"), this);
  btn_Modi_ = maintui::button(QStringLiteral("修改"), QStringLiteral("btn_Modi"), this);
  // A push button with a menu leaves room for its arrow beside the caption (a tool button
  // draws the arrow over it).
  btnBackUpMenu_ = maintui::button(QStringLiteral("备份恢复"), QStringLiteral("btnBackUpMenu"), this);
  // The button is the menu's parent and so deletes it; setMenu alone does not take ownership.
  backupMenu_ = new QMenu(btnBackUpMenu_);
  actBackUp_ = backupMenu_->addAction(QStringLiteral("备份帐套数据到文件(&Y)"));
  actBackUp_->setObjectName(QStringLiteral("btnBackUp"));
  actRestore_ = backupMenu_->addAction(QStringLiteral("从帐套备份文件恢复数据(&Z)"));
  actRestore_->setObjectName(QStringLiteral("btnRestore"));
  btnBackUpMenu_->setMenu(backupMenu_);
  btn_Dele_ = maintui::button(QStringLiteral("删除"), QStringLiteral("btn_Dele"), this);
  btn_Exit_ = maintui::button(QStringLiteral("退出"), QStringLiteral("btn_Exit"), this);
  for (QWidget* w : {static_cast<QWidget*>(btn_Add_), static_cast<QWidget*>(btn_Modi_),
                     static_cast<QWidget*>(btnBackUpMenu_), static_cast<QWidget*>(btn_Dele_),
                     static_cast<QWidget*>(btn_Exit_)})
    bar->addWidget(w);
  bar->addStretch();
  layout->addLayout(bar);

  cxGrid1_ = new DataGrid(this);
  cxGrid1_->setObjectName(QStringLiteral("cxGrid1"));
  QList<GridColumn> columns{GridColumn(QStringLiteral("zt_sn"), QStringLiteral("编号"), 80),
                            GridColumn(QStringLiteral("zt_name"), QStringLiteral("帐套名称"), 200),
                            GridColumn(QStringLiteral("zt_default"), QStringLiteral("默认帐套"), 70, ColumnKind::Check),
                            GridColumn(QStringLiteral("zt_forbid"), QStringLiteral("是否禁用"), 70, ColumnKind::Check),
                            GridColumn(QStringLiteral("zt_note"), QStringLiteral("备注"), 200),
                            GridColumn(QStringLiteral("zt_location"), QStringLiteral("存放位置"), 240)};
  // The footer under the first column counts rows instead of adding up the codes: three sets give
  // 记录数:3.
  columns[0].summary = SummaryKind::Count;
  columns[0].summaryFormat = QStringLiteral("记录数:0");
  cxGrid1_->setColumns(columns);
  cxGrid1_->setFooterVisible(true);
  layout->addWidget(cxGrid1_);

  connect(btn_Add_, &QPushButton::clicked, this, &TF_Ztgl::btn_AddClick);
  connect(btn_Modi_, &QPushButton::clicked, this, &TF_Ztgl::btn_ModiClick);
  // Activating a row acts like the change button. The row number is dropped because btn_ModiClick
  // asks the grid for its current row.
  connect(cxGrid1_, &DataGrid::rowActivated, this, [this](int) { btn_ModiClick(); });
  connect(actBackUp_, &QAction::triggered, this, &TF_Ztgl::btnBackUpClick);
  connect(actRestore_, &QAction::triggered, this, &TF_Ztgl::btnRestoreClick);
  connect(btn_Dele_, &QPushButton::clicked, this, &TF_Ztgl::btn_DeleClick);
  connect(btn_Exit_, &QPushButton::clicked, this, &TF_Ztgl::btn_ExitClick);
}

// Covers a dialog destroyed without passing through done(). After done() the flag is false, so the
// list is not closed a second time.
TF_Ztgl::~TF_Ztgl() {
  if (openedList_) dm().closeAccountSetList();
}

void TF_Ztgl::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  FormActivate();
}

// Runs at every show, so a dialog that was closed and is shown again reopens the list. A
// connection found open belongs to someone else: openedList_ stays false and the connection is
// left open on closing. When connecting fails, the message is shown and refresh is skipped, as
// there is nothing to read from.
void TF_Ztgl::FormActivate() {
  if (!dm().ADOConnZT.isOpen()) {
    try {
      dm().connectAccountSetList();
      openedList_ = true;
    } catch (const SqlError& e) {
      platform::info(e.message());
      return;
    }
  }
  refresh();
}

// accept(), reject() and closing the window all end here, which makes it the one place to release
// the connection. The flag is cleared so that the destructor does not repeat the closing.
void TF_Ztgl::done(int result) {
  if (openedList_) {
    dm().closeAccountSetList();
    openedList_ = false;
  }
  QDialog::done(result);
}

void TF_Ztgl::refresh() {
  QString keep;
  asa::SetRow current;
  // The code has to be noted before rows_ is replaced, since currentSet searches rows_.
  if (currentSet(&current)) keep = current.entry.sn;
  try {
    // When listSets throws, the assignment does not take place: rows_ and the grid both keep the
    // former list and still match.
    rows_ = asa::listSets();
  } catch (const SqlError& e) {
    platform::info(e.message());
    return;
  }
  QList<QVariantList> data;
  for (const asa::SetRow& r : rows_)
    data << QVariantList{r.id, r.entry.sn, r.entry.name, r.entry.isDefault ? 1 : 0, r.entry.forbidden ? 1 : 0,
                         r.entry.note, asa::locationText(r.entry.dbName)};
  // These names follow the order of the values built above. id has no grid column, so the operator
  // does not see it, but currentSet reads it from the row.
  cxGrid1_->setRows({QStringLiteral("id"), QStringLiteral("zt_sn"), QStringLiteral("zt_name"),
                     QStringLiteral("zt_default"), QStringLiteral("zt_forbid"), QStringLiteral("zt_note"),
                     QStringLiteral("zt_location")},
                    data);
  // If the set that was current is gone, for example just deleted, locate gives a negative number
  // and the first row becomes current. An empty list is left without a selection.
  if (!keep.isEmpty() && cxGrid1_->locate(QStringLiteral("zt_sn"), keep) >= 0) return;
  if (cxGrid1_->rowCount() > 0) cxGrid1_->setCurrentRow(0);
}

// Goes from the grid's current row to its id and from there to the entry in rows_. Matching by id
// instead of by position keeps this right even if the grid's order differs from that of rows_. row
// may be null when just the answer is wanted, and is left untouched on false.
bool TF_Ztgl::currentSet(asa::SetRow* row) const {
  const int at = cxGrid1_->currentRow();
  if (at < 0) return false;
  const qint64 id = cxGrid1_->value(at, QStringLiteral("id")).toLongLong();
  for (const asa::SetRow& r : rows_)
    if (r.id == id) {
      if (row) *row = r;
      return true;
    }
  return false;
}

void TF_Ztgl::locate(const QString& sn) { cxGrid1_->locate(QStringLiteral("zt_sn"), sn); }

void TF_Ztgl::btn_AddClick() {
  auto dialog = std::make_unique<TF_Ztgl_Add>(this);
  platform::showModal(dialog.get());
  const QString added = dialog->addedSn();
  // The new set is in the grid only after the re-read, so locate has to follow it. After a
  // cancelled dialog the code is empty and the row kept by refresh stays current.
  refresh();
  if (!added.isEmpty()) locate(added);
}

void TF_Ztgl::btn_ModiClick() {
  asa::SetRow row;
  if (!currentSet(&row)) return;
  auto dialog = std::make_unique<TF_Ztgl_Modi>(row, this);
  platform::showModal(dialog.get());
  refresh();
}

void TF_Ztgl::btnBackUpClick() {
  asa::SetRow row;
  if (!currentSet(&row)) return;
  auto dialog = std::make_unique<TF_Ztgl_BackUp>(row, this);
  // The list is not read again here, unlike after a change or a restore. No check against the set
  // in use is made either, as that set may be backed up too.
  platform::showModal(dialog.get());
}

void TF_Ztgl::btnRestoreClick() {
  asa::SetRow row;
  if (!currentSet(&row)) return;
  // Asked before the dialog opens, so that the operator is not sent to choose a file for a set
  // that must not be restored, such as the one signed into.
  const asa::Outcome allowed = asa::canRestore(row, loginState().accountSetDbFile);
  if (!allowed.ok) {
    platform::info(allowed.message);
    return;
  }
  auto dialog = std::make_unique<TF_Ztgl_Restore>(row, this);
  platform::showModal(dialog.get());
  refresh();
}

// A refusal known beforehand comes first, then the question, then the deletion. deleteSet is given
// the signed-in set's file as well and can still refuse by its outcome, while database errors
// arrive as SqlError. The list is re-read after success and failure alike, so the grid shows what
// is really left.
void TF_Ztgl::btn_DeleClick() {
  asa::SetRow row;
  if (!currentSet(&row)) return;
  const asa::Outcome allowed = asa::canDelete(row, loginState().accountSetDbFile);
  if (!allowed.ok) {
    platform::info(allowed.message);
    return;
  }
  if (!platform::askDestructive(asa::deleteQuestion())) return;
  try {
    const asa::Outcome done = asa::deleteSet(row.id, loginState().accountSetDbFile);
    if (!done.ok) platform::info(done.message);
  } catch (const SqlError& e) {
    platform::info(e.message());
  }
  refresh();
}

void TF_Ztgl::btn_ExitClick() { reject(); }

void TF_Ztgl::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Escape) {
    reject();
    return;
  }
  QDialog::keyPressEvent(event);
}
