/*
 * Shows the warehouse list and the dialogs that add, modify and search for warehouses. The list
 * hands its column layout to the master-list base and supplies rows and deletion through overrides
 * that pass on to the warehouses functions. Add and modify are one dialog: an empty warehouse code
 * means add, and load and saveValue both branch on it. A save collects the widgets into a
 * WarehouseEntry, and the resulting code travels back through savedCode for the list to show. A
 * helper at the end opens the same list when there is no warehouse yet.
 */
#include "masterdata/ui/ckgl.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "db/datamodule.h"
#include "masterdata/masterlist.h"
#include "masterdata/warehouses.h"
#include "platform/messages.h"
#include "platform/ui/grid/datagrid.h"
#include "platform/ui/modalhost.h"

namespace wh = masterdata::warehouses;
using adminui::button;
using platform::grid::ColumnKind;
using platform::grid::GridColumn;
using platform::grid::GridFilter;

namespace {


masterdata::MasterListDialog::Layout warehouseListLayout() {
  GridColumn name(QStringLiteral("ck_name"), QStringLiteral("仓库名称"), 120);
  name.summary = platform::grid::SummaryKind::Count;
  name.summaryFormat = QStringLiteral("合计:0");
  masterdata::MasterListDialog::Layout l;
  l.objectName = QStringLiteral("TF_Ckgl");
  l.caption = QStringLiteral("仓库管理");
  l.searchLabel = QStringLiteral("请输入仓库的相关信息进行查询：");
  l.printTemplate = QStringLiteral("ckgl");
  l.columns = {name,
               GridColumn(QStringLiteral("ck_fzr"), QStringLiteral("负责人"), 80),
               GridColumn(QStringLiteral("ck_aname"), QStringLiteral("操作员"), 140),
               GridColumn(QStringLiteral("ck_tele"), QStringLiteral("联系电话"), 100),
               GridColumn(QStringLiteral("ck_address"), QStringLiteral("仓库地址"), 140),
               GridColumn(QStringLiteral("ck_default"), QStringLiteral("默认仓库"), 60, ColumnKind::Check),
               GridColumn(QStringLiteral("ck_sn"), QStringLiteral("仓库编号"), 70),
               GridColumn(QStringLiteral("ck_note"), QStringLiteral("备注"), 120),
               masterdata::hiddenColumn("id"),
               masterdata::hiddenColumn("ck_jm"),
               masterdata::hiddenColumn("ck_pos"),
               masterdata::hiddenColumn("ck_asn")};
  // ck_jm is a hidden column, yet it is named here and in the search dialog's name condition, so
  // the three places have to agree.
  l.keyFields = {"ck_name", "ck_jm", "ck_fzr", "ck_tele", "ck_address"};
  l.popupCaptions = {"增加(&T)", "修改(&V)", "删除(&W)", "查找(&X)", "全部(&Y)", "打印(&Z)"};
  l.codeField = QStringLiteral("ck_sn");
  l.deleteQuestion = QStringLiteral("您确定要删除该仓库信息吗！");
  return l;
}


}  // namespace

// ---- the list

TF_Ckgl::TF_Ckgl(QWidget* parent) : MasterListDialog(warehouseListLayout(), parent) { reload(); }

std::unique_ptr<Query> TF_Ckgl::openRows() {
  auto q = std::make_unique<Query>(&dm().ADOConn);
  q->setSql(wh::listSql());
  q->open();
  return q;
}

void TF_Ckgl::addRow() {
  std::unique_ptr<TF_Ckgl_Add> dialog(new TF_Ckgl_Add(this));
  platform::showModal(dialog.get());
  showSaved(dialog->savedCode());
}

void TF_Ckgl::modifyRow() {
  const QString sn = currentCode();
  // With no current warehouse the method must stop here: an empty code would turn the modify
  // dialog into the add dialog.
  if (sn.isEmpty()) return;
  std::unique_ptr<TF_Ckgl_Modi> dialog(new TF_Ckgl_Modi(sn, this));
  platform::showModal(dialog.get());
  showSaved(dialog->savedCode());
}

QString TF_Ckgl::deleteRefusal(const QString& sn) { return wh::deleteRefusal(sn); }
QString TF_Ckgl::deleteRecord(const QString& sn) { return wh::deleteWarehouse(sn); }

void TF_Ckgl::searchRows() {
  std::unique_ptr<TF_Ckgl_Search> dialog(new TF_Ckgl_Search(this));
  // Leaving the search dialog keeps the rows as they are; its filter is read only after an
  // accepted search.
  if (platform::showModal(dialog.get()) != QDialog::Accepted) return;
  showSearchResult(dialog->filter(), true);
}

// ---- add and modify

TF_Ckgl_Edit::TF_Ckgl_Edit(const QString& sn, QWidget* parent) : AdminDialog(parent), sn_(sn) {
  setObjectName(sn.isEmpty() ? QStringLiteral("TF_Ckgl_Add") : QStringLiteral("TF_Ckgl_Modi"));
  setWindowTitle(sn.isEmpty() ? QStringLiteral("增加仓库") : QStringLiteral("修改仓库"));
  auto* box = new QHBoxLayout(this);
  auto* left = new QVBoxLayout;
  auto* form = new QFormLayout;
  tname_ = adminui::lineEdit(QStringLiteral("tname"), 32, this);
  tfzr_ = adminui::lineEdit(QStringLiteral("tfzr"), 16, this);
  ttele_ = adminui::lineEdit(QStringLiteral("ttele"), 32, this);
  taddress_ = adminui::lineEdit(QStringLiteral("taddress"), 32, this);
  tnote_ = adminui::lineEdit(QStringLiteral("tnote"), 64, this);
  form->addRow(QStringLiteral("仓库名称："), tname_);
  form->addRow(QStringLiteral("负责人："), tfzr_);
  form->addRow(QStringLiteral("联系电话："), ttele_);
  form->addRow(QStringLiteral("仓库地址："), taddress_);
  form->addRow(QStringLiteral("备注："), tnote_);
  chkDefault_ = new QCheckBox(QStringLiteral("默认仓库"), this);
  chkDefault_->setObjectName(QStringLiteral("chkDefault"));
  chkPos_ = new QCheckBox(QStringLiteral("默认POS仓库"), this);
  chkPos_->setObjectName(QStringLiteral("chkPos"));
  // The box is hidden but still carries data: load sets it from the stored entry and saveValue
  // reads it back, so modifying a warehouse keeps its isPos value. In the add dialog it stays
  // unchecked and gives false.
  chkPos_->setVisible(false);
  form->addRow(QString(), chkDefault_);
  form->addRow(QString(), chkPos_);
  left->addLayout(form);
  left->addLayout(adminui::confirmButtons(this, QStringLiteral("保存(F5)"), QStringLiteral("退出(Esc)"), [this] { saveValue(); }));
  box->addLayout(left);
  chkTree_ = masterdata::checkTree(this);
  box->addWidget(chkTree_);
  setConfirmKey([this] { saveValue(); });
  adminui::applyFontSize(this);
  // Comes last, because load writes into the edits, boxes and tree created above.
  load();
}

// Builds the operator tree first, for both modes, and then fills the fields from the stored row.
// If the code finds no row, the operators are all unchecked and the fields stay empty, while
// modifying() remains true.
void TF_Ckgl_Edit::load() {
  std::optional<wh::WarehouseRow> row;
  if (modifying()) row = wh::warehouseBySn(sn_);
  // clear() deletes the old items, root_ among them, so root_ is set again at once; saveValue
  // depends on it.
  chkTree_->clear();
  root_ = new QTreeWidgetItem(chkTree_, {modifying() ? QStringLiteral("选择负责人") : QStringLiteral("选择操作员")});
  for (const wh::OperatorItem& op : wh::operatorsForTree()) {
    auto* item = new QTreeWidgetItem(root_, {op.name});
    // Ticks go by operator name, not by a code: with 甲 and 丙 stored, and 甲, 乙 and 丙 in the tree, 甲
    // and 丙 are checked. Operators with the same name would be ticked together.
    const bool checked = row && row->entry.operatorNames.contains(op.name);
    item->setCheckState(0, checked ? Qt::Checked : Qt::Unchecked);
  }
  chkTree_->expandAll();
  if (!row) return;
  const wh::WarehouseEntry& e = row->entry;
  tname_->setText(e.name);
  tfzr_->setText(e.manager);
  ttele_->setText(e.tele);
  taddress_->setText(e.address);
  tnote_->setText(e.note);
  chkDefault_->setChecked(e.isDefault);
  chkPos_->setChecked(e.isPos);
}

// The texts go on as typed, with no check made here; the outcome comes back as a SaveResult, which
// acceptSaved handles together with savedCode_.
void TF_Ckgl_Edit::saveValue() {
  wh::WarehouseEntry e;
  e.name = tname_->text();
  e.manager = tfzr_->text();
  e.tele = ttele_->text();
  e.address = taddress_->text();
  e.note = tnote_->text();
  e.isDefault = chkDefault_->isChecked();
  e.isPos = chkPos_->isChecked();
  e.operatorNames = masterdata::checkedChildren(root_);
  const masterdata::SaveResult result = modifying() ? wh::modifyWarehouse(sn_, e) : wh::addWarehouse(e);
  masterdata::acceptSaved(this, result, &savedCode_);
}

// ---- search

TF_Ckgl_Search::TF_Ckgl_Search(QWidget* parent)
    : SearchDialog({QStringLiteral("TF_Ckgl_Search"),
                    QStringLiteral("仓库查找"),
                    {{QStringLiteral("仓库名称："), QStringLiteral("tname"), 32, {"ck_name", "ck_jm"}},
                     {QStringLiteral("负责人："), QStringLiteral("tfzr"), 16, {"ck_fzr"}},
                     {QStringLiteral("联系电话："), QStringLiteral("ttele"), 32, {"ck_tele"}},
                     {QStringLiteral("仓库地址："), QStringLiteral("taddress"), 32, {"ck_address"}}},
                    GridFilter::Join::And,
                    QStringLiteral("查询(F5)"),
                    QStringLiteral("退出(Esc)")},
                   parent) {}

namespace masterdata {

// Returns true once the list has been closed, whether or not a warehouse was added in it, since
// the test is not repeated. When a warehouse exists, nothing is shown and the result is false.
bool openWarehouseListWhenNone(QWidget* parent) {
  if (!warehouses::noWarehouse()) return false;
  platform::info(warehouses::noWarehouseText());
  std::unique_ptr<TF_Ckgl> list(new TF_Ckgl(parent));
  platform::showModal(list.get());
  return true;
}

}  // namespace masterdata
