/*
 * Turns a plan's material lines into purchase receipts through a modal dialog over a staging list.
 * The rows are kept outside the dialog: the choice column, 全选, deletion and conversion change them
 * through free functions, and reload() then refills the grid from stagedPlanMaterials(). The
 * supplier is held twice, as the code in supplier_ that the conversion uses and as the name in
 * tkey; both are set in the constructor and when the panel confirms a supplier.
 */
#include "production/ui/plancx_cgjh.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "core/lookups.h"
#include "core/rights.h"
#include "db/datamodule.h"
#include "documents/ui/gridcolumns.h"
#include "documents/ui/partnerpanel.h"
#include "documents/ui/screenfill.h"
#include "platform/messages.h"
#include "platform/ui/grid/datagrid.h"
#include "platform/ui/grid/gridmodel.h"
#include "platform/ui/grid/rowsource.h"
#include "platform/ui/modalhost.h"
#include "production/planconvert.h"

namespace production::ui {

using platform::grid::DataGrid;

namespace {

using namespace documents::ui::columns;

// The click handler in the constructor finds this column by its caption, so the header and the
// comparison share this one constant.
const QString kChoice = QStringLiteral("选");

// The dialog needs two of the hidden fields: id names the row for toggleCurrent() and reload(),
// and gl_djh gives convert() the plan number.
QList<platform::grid::GridColumn> stagedColumns() {
  GridColumn choice(QStringLiteral("pl_sele"), kChoice, 36, ColumnKind::Check);
  return {choice, counted(text("pl_gsn", "配料编号", 90)), text("g_name", "配料名称", 160),
          number("pl_zsl", "配料总数量", Q, true), number("kc_sl", "当前库存", Q, true), text("ck_name", "所在仓库", 90),
          text("dw_name", "单位", 50), text("gg_name", "规格型号"), text("pl_note", "备注", 140), hidden("id"),
          hidden("gl_djh")};
}

}  // namespace

void openPlanMaterialsToPurchase(QWidget* parent, const QString& planNumber) {
  if (planNumber.isEmpty()) return;
  if (!platform::ask(stagingQuestion(planNumber))) return;
  stagePlanMaterials(planNumber);
  // Built after the staging, because the constructor already fills the grid from the staged rows.
  TF_Plancx_Cgjh dialog(parent);
  platform::showModal(&dialog);
}

TF_Plancx_Cgjh::TF_Plancx_Cgjh(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("TF_Plancx_Cgjh"));
  setWindowTitle(QStringLiteral("生产计划配料转采购单"));
  resize(860, 520);
  auto* layout = new QVBoxLayout(this);
  for (const char* line : {"1、选择供货商，", "2、选择需要转出的配料，", "3、点击【转采购单】按钮，完成单据转换工作"})
    layout->addWidget(new QLabel(QString::fromUtf8(line), this));

  auto* bar = new QHBoxLayout;
  bar->addWidget(new QLabel(QStringLiteral("供货商名称："), this));
  tkey = documents::ui::named<QLineEdit>("tkey", this);
  tkey->setPlaceholderText(QStringLiteral("回车键开始查询"));
  bar->addWidget(tkey, 1);
  btnGhs = documents::ui::namedButton("btnGhs", "...", this);
  bar->addWidget(btnGhs);
  chkAll = documents::ui::named<QCheckBox>("chkAll", this);
  chkAll->setText(QStringLiteral("全选"));
  bar->addWidget(chkAll);
  btnExit = documents::ui::namedButton("btnExit", "退出", this);
  btnExport = documents::ui::namedButton("btnExport", "导出", this);
  btnDel = documents::ui::namedButton("btnDel", "删除", this);
  btn_Import = documents::ui::namedButton("btn_Import", "转采购单", this);
  for (QPushButton* b : {btn_Import, btnDel, btnExport, btnExit}) bar->addWidget(b);
  layout->addLayout(bar);

  cxGridView = documents::ui::named<DataGrid>("cxGridView", this);
  cxGridView->setColumns(stagedColumns());
  layout->addWidget(cxGridView, 1);

  // The panel is left out of the layout and placed by hand; created after the grid, it lies over
  // it when shown.
  supplierPanel = new documents::ui::PartnerPanel(documents::ui::supplierPanelDescriptor(), this);
  supplierPanel->setEditButtonsVisible(false);
  supplierPanel->resize(640, 320);
  supplierPanel->move(60, 110);
  supplierPanel->hide();

  connect(btnGhs, &QPushButton::clicked, this, [this] { supplierPanel->showFiltered(QString()); });
  // textEdited comes from typing alone, so the setText() calls in this constructor do not bring
  // the panel up.
  connect(tkey, &QLineEdit::textEdited, this, [this](const QString& t) { supplierPanel->showFiltered(t.trimmed()); });
  connect(tkey, &QLineEdit::returnPressed, this, [this] { supplierPanel->showFiltered(tkey->text().trimmed()); });
  connect(supplierPanel, &documents::ui::PartnerPanel::confirmed, this, [this](const QString& code, const QString& name) {
    tkey->setText(name);
    supplier_ = code;
    reload();
  });
  connect(supplierPanel, &documents::ui::PartnerPanel::orderChanged, this, [this](int) { loadSuppliers(); });
  connect(cxGridView->view(), &QAbstractItemView::clicked, this, [this](const QModelIndex& index) {
    if (cxGridView->model()->headerData(index.column(), Qt::Horizontal).toString() == kChoice) toggleCurrent();
  });
  connect(chkAll, &QCheckBox::clicked, this, [this](bool on) {
    chooseAllStaged(on);
    reload();
  });
  connect(btnDel, &QPushButton::clicked, this, [this] { deleteChosen(); });
  connect(btnExport, &QPushButton::clicked, this, [this] {
    if (cxGridView->rowCount() > 0) cxGridView->exportWithDialog();
  });
  connect(btn_Import, &QPushButton::clicked, this, [this] { convert(); });
  connect(btnExit, &QPushButton::clicked, this, &QDialog::reject);

  supplier_ = defaultSupplierSn();
  tkey->setText(defaultSupplierName());
  loadSuppliers();
  reload();
}

// The panel's order is passed on as text: 1 gives "1", any other value "0". A change of order has
// to come through here again to take effect.
void TF_Plancx_Cgjh::loadSuppliers() {
  openSupplierListForOperator(supplierPanel->order() == 1 ? QStringLiteral("1") : QStringLiteral("0"));
  supplierPanel->grid()->setSource(
      std::make_unique<platform::grid::QueryRowSource<Query>>(dm().query(QStringLiteral("Q_Ghsxx"))), false);
}

void TF_Plancx_Cgjh::reload() {
  // The current row's id is noted before the refill and looked up after it, so toggling a line far
  // down the list keeps the place. An empty grid gives an invalid value and no lookup.
  const QVariant at = cxGridView->rowCount() > 0 ? cxGridView->currentValue(QStringLiteral("id")) : QVariant();
  documents::ui::fillGrid(cxGridView, stagedPlanMaterials());
  if (at.isValid()) cxGridView->locate(QStringLiteral("id"), at);
}

void TF_Plancx_Cgjh::toggleCurrent() {
  if (cxGridView->currentRow() < 0) return;
  toggleStagedMaterial(cxGridView->currentValue(QStringLiteral("id")).toLongLong());
  reload();
}

void TF_Plancx_Cgjh::deleteChosen() {
  if (cxGridView->rowCount() == 0) return;
  if (!platform::ask(kDeleteChosenQuestion)) return;
  deleteChosenStaged();
  reload();
}

void TF_Plancx_Cgjh::convert() {
  if (cxGridView->rowCount() == 0) return;
  if (const QString refusal = conversionRefusal(tkey->text()); !refusal.isEmpty()) {
    platform::info(refusal);
    return;
  }
  if (!platform::ask(kConversionQuestion)) return;
  // With no current row the first one is used; the row count was checked above, so row 0 exists.
  // The number is read before reload(), since the conversion can take rows away.
  const QString plan = cxGridView->currentRow() >= 0 ? cxGridView->currentStr(QStringLiteral("gl_djh"))
                                                     : cxGridView->str(0, QStringLiteral("gl_djh"));
  const PlanConversion c = convertPlanMaterials(plan, supplier_);
  reload();
  platform::info(c.refusal.isEmpty() ? c.message : c.refusal);
  // A refusal or remaining rows keep the dialog open: with five lines staged and three converted,
  // leftStaged is 2 and the operator can go on with the rest.
  if (c.refusal.isEmpty() && c.leftStaged == 0) accept();
}

void TF_Plancx_Cgjh::keyPressEvent(QKeyEvent* event) {
  // Without this early return Esc would reach reject() below and close the whole dialog instead of
  // the panel.
  if (!supplierPanel->isHidden() && (event->key() == Qt::Key_Escape || event->key() == Qt::Key_F5)) {
    supplierPanel->handleKey(event->key());
    return;
  }
  switch (event->key()) {
    case Qt::Key_F2: reload(); return;
    case Qt::Key_Escape: reject(); return;
    default: QDialog::keyPressEvent(event);
  }
}

}  // namespace production::ui
