/*
 * Builds and runs the dialog that adds a goods item or modifies a stored one. The constructor lays
 * out the widgets, fills the combos and then either loads the goods or blanks the fields. On
 * saving, entry() gathers the fields into one GoodsEntry, which passes a list of checks before it
 * is stored; the picture is copied after that, under the stored code. Unit and barcode rows do not
 * travel in that entry: they live in goodsunits, staged while adding, and are re-read after each
 * edit. modifying() picks the branch throughout, and widgets that exist in one mode are tested for
 * null elsewhere.
 */
#include "masterdata/ui/spxxgl_edit.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include "core/loginstate.h"
#include "core/lookups.h"
#include "core/rights.h"
#include "core/ui/combos.h"
#include "core/ui/numberedit.h"
#include "masterdata/attributes.h"
#include "masterdata/goodsclasses.h"
#include "masterdata/pictures.h"
#include "masterdata/warehouses.h"
#include "masterdata/ui/attributelists.h"
#include "masterdata/ui/goodsclasstree.h"
#include "masterdata/ui/masterlistdialog.h"
#include "masterdata/ui/spxxgl_pic.h"
#include "masterdata/ui/spxxgl_units.h"
#include "platform/messages.h"
#include "platform/ui/grid/datagrid.h"
#include "platform/ui/modalhost.h"

namespace masterdata {

using attributes::Attribute;
using platform::grid::ColumnKind;
using platform::grid::GridColumn;

namespace {

// What hides a field: the settings and rights of the field table.
enum Visibility { kColour, kShelf, kLevels, kRetail, kLabour, kCost, kSale };

bool settingShown(const char* column) { return isTrue(loginState().setting(QLatin1String(column))); }

NumberEdit* moneyEdit(const QString& name, QWidget* parent) { return goodsMoneyEdit(name, parent); }

// An editable combo accepts text outside its list, a fixed one does not. refill() depends on this
// choice when the text it should select is missing from the items.
QComboBox* combo(const QString& name, bool editable, QWidget* parent) {
  auto* c = new QComboBox(parent);
  c->setObjectName(name);
  c->setEditable(editable);
  return c;
}

QPushButton* listButton(const QString& name, QWidget* parent) {
  QPushButton* b = adminui::button(QStringLiteral("..."), name, parent);
  b->setFlat(true);
  return b;
}

// The layout is returned without a parent, so the caller must hand it to a form or box layout,
// which then owns it. The widgets already belong to the page they were created on.
QHBoxLayout* row(std::initializer_list<QWidget*> widgets) {
  auto* h = new QHBoxLayout;
  for (QWidget* w : widgets) h->addWidget(w);
  return h;
}

// Kind 1 is an amount per piece and gives "元"; every other value gives "%". That includes 0, no
// commission, where setCommissionKind() hides the label anyway.
QString unitCaptionOf(int kind) { return kind == 1 ? QStringLiteral("元") : QStringLiteral("%"); }

}  // namespace

// The order of the calls matters. build() creates the widgets the rest works on, and fillCombos()
// must come before loadGoods(), because selectKept() looks for the stored unit and shelf among
// items already in the list. Staged rows are cleared before reloadUnits() so that rows left from
// an earlier add do not appear in the new dialog.
GoodsEditDialog::GoodsEditDialog(goods::Opener opener, const QString& code, QWidget* parent)
    : AdminDialog(parent), opener_(opener), modifyCode_(code) {
  setObjectName(modifying() ? QStringLiteral("TF_Spxxgl_Modi") : QStringLiteral("TF_Spxxgl_Add"));
  setWindowTitle(modifying() ? QStringLiteral("修改商品") : QStringLiteral("增加商品"));
  build();
  setConfirmKey([this] { save(); });
  adminui::applyFontSize(this);
  fillCombos();
  tree_->reload();
  if (modifying()) {
    loadGoods();
  } else {
    clearFields(false);
    goodsunits::clearStaging();
  }
  reloadUnits();
  applyVisibility();
}

// Creates all widgets once. Each field that a setting or right can hide is put into hiddenBy_
// together with its label and button, so that applyVisibility() hides the whole group. The object
// names matter too: save() finds the field to focus by the name a check gives.
void GoodsEditDialog::build() {
  auto* box = new QVBoxLayout(this);
  pages_ = new QTabWidget(this);
  pages_->setObjectName(QStringLiteral("PageControl1"));
  box->addWidget(pages_);

  // ---- first tab
  auto* basic = new QWidget(pages_);
  auto* basicBox = new QHBoxLayout(basic);
  auto* form = new QFormLayout;
  basicBox->addLayout(form, 1);
  gcName_ = adminui::lineEdit(QStringLiteral("gc_name"), 64, basic);
  gcName_->setReadOnly(true);
  gcName_->setPlaceholderText(QStringLiteral("请点击红色按钮,选择商品分类!"));
  // The save's refusal names this field "类别名称": the hint ties the two together.
  gcName_->setToolTip(QStringLiteral("所属类别（类别名称）：保存前必须选择"));
  QPushButton* classButton = adminui::button(QStringLiteral("..."), QStringLiteral("btnClass"), basic);
  classButton->setStyleSheet(QStringLiteral("color: red"));
  connect(classButton, &QPushButton::clicked, this, &GoodsEditDialog::showClassPanel);
  form->addRow(QStringLiteral("所属类别："), row({gcName_, classButton}));
  // While adding, a click in the read-only class field opens the class panel through
  // eventFilter(). While modifying, the panel is opened with the red button.
  if (!modifying()) gcName_->installEventFilter(this);
  code_ = adminui::lineEdit(QStringLiteral("g_sn"), 32, basic);
  form->addRow(QStringLiteral("商品编号："), code_);
  name_ = adminui::lineEdit(QStringLiteral("g_name"), 128, basic);
  nameWarning_ = new QCheckBox(QStringLiteral("重名提醒"), basic);
  nameWarning_->setObjectName(QStringLiteral("chkCm"));
  form->addRow(QStringLiteral("商品名称："), row({name_, nameWarning_}));
  type_ = combo(QStringLiteral("comLx"), false, basic);
  type_->addItems(goods::goodsTypes());
  form->addRow(QStringLiteral("商品类型："), type_);
  barcode_ = adminui::lineEdit(QStringLiteral("g_sptm"), 64, basic);
  form->addRow(QStringLiteral("商品条码："), barcode_);
  spec_ = combo(QStringLiteral("comGgxh"), true, basic);
  QPushButton* specButton = listButton(QStringLiteral("btnGgxh"), basic);
  connect(specButton, &QPushButton::clicked, this, &GoodsEditDialog::openSpecList);
  form->addRow(QStringLiteral("规格型号："), row({spec_, specButton}));
  colour_ = combo(QStringLiteral("comColor"), true, basic);
  QPushButton* colourButton = listButton(QStringLiteral("btnColor"), basic);
  connect(colourButton, &QPushButton::clicked, this, &GoodsEditDialog::openColourList);
  auto* colourLabel = new QLabel(QStringLiteral("颜        色："), basic);
  form->addRow(colourLabel, row({colour_, colourButton}));
  hiddenBy_[kColour] << colourLabel << colour_ << colourButton;
  unit_ = combo(QStringLiteral("ComDw"), false, basic);
  // The signal activated fires on a choice by the user and not on setCurrentIndex(), so filling or
  // loading the combo cannot open the unit list by itself.
  connect(unit_, &QComboBox::activated, this, [this](int index) {
    if (unit_->itemText(index) == goods::kNewUnitItem) openUnitList();
  });
  form->addRow(QStringLiteral("单        位："), unit_);
  shelf_ = combo(QStringLiteral("comHjxx"), false, basic);
  QPushButton* shelfButton = listButton(QStringLiteral("btnHjxx"), basic);
  connect(shelfButton, &QPushButton::clicked, this, &GoodsEditDialog::openShelfList);
  auto* shelfLabel = new QLabel(QStringLiteral("所在库位："), basic);
  form->addRow(shelfLabel, row({shelf_, shelfButton}));
  hiddenBy_[kShelf] << shelfLabel << shelf_ << shelfButton;
  // The opening stock and its warehouse are asked for while adding. In a modify dialog these
  // widgets are not created, which is why clearFields(), fillCombos() and entry() test them for
  // null.
  if (!modifying()) {
    openingQty_ = new NumberEdit(basic);
    openingQty_->setObjectName(QStringLiteral("g_kc"));
    setQtyEditFormat(openingQty_);
    openingQty_->setRange(0, 9999999);
    openingQty_->setMaxLength(7);
    warehousePanel_ = new QWidget(basic);
    warehousePanel_->setObjectName(QStringLiteral("Panel_Ck"));
    auto* panelRow = new QHBoxLayout(warehousePanel_);
    panelRow->setContentsMargins(0, 0, 0, 0);
    panelRow->addWidget(new QLabel(QStringLiteral("期初仓库："), warehousePanel_));
    warehouse_ = combo(QStringLiteral("comCk"), false, warehousePanel_);
    panelRow->addWidget(warehouse_);
    QPushButton* close = adminui::button(QStringLiteral("X"), QStringLiteral("btnCkClose"), warehousePanel_);
    connect(close, &QPushButton::clicked, warehousePanel_, &QWidget::hide);
    panelRow->addWidget(close);
    warehousePanel_->hide();
    // Entering a quantity shows the warehouse panel.
    connect(openingQty_, &QDoubleSpinBox::valueChanged, warehousePanel_, &QWidget::show);
    auto* qtyLabel = new QLabel(QStringLiteral("期初库存："), basic);
    qtyLabel->setObjectName(QStringLiteral("labKc"));
    form->addRow(qtyLabel, row({openingQty_, warehousePanel_}));
    // The opener decides whether an opening quantity may be entered. The field exists either way
    // while adding; here it is hidden along with its label.
    const bool shown = goods::openingQuantityShown(opener_);
    qtyLabel->setVisible(shown);
    openingQty_->setVisible(shown);
  }
  minStock_ = new NumberEdit(basic);
  minStock_->setObjectName(QStringLiteral("g_zdkc"));
  minStock_->setDecimals(0);
  minStock_->setRange(0, 999999);
  minStock_->setMaxLength(6);
  form->addRow(QStringLiteral("库存下限："), minStock_);
  purchase_ = moneyEdit(QStringLiteral("g_jj"), basic);
  auto* purchaseLabel = new QLabel(QStringLiteral("预设进价："), basic);
  form->addRow(purchaseLabel, purchase_);
  hiddenBy_[kCost] << purchaseLabel << purchase_;
  sale_ = moneyEdit(QStringLiteral("g_sj"), basic);
  auto* saleLabel = new QLabel(QStringLiteral("预设售价："), basic);
  form->addRow(saleLabel, sale_);
  hiddenBy_[kSale] << saleLabel << sale_;
  fixedCost_ = new QCheckBox(QStringLiteral("预设进价作为销售成本价"), basic);
  fixedCost_->setObjectName(QStringLiteral("chkGdcbj"));
  form->addRow(QString(), fixedCost_);
  // The check box needs both the purchase and the sale price, so it is in both groups. Lacking
  // either right hides it, and since applyVisibility() never shows a widget, the other group
  // cannot bring it back.
  hiddenBy_[kCost] << fixedCost_;
  hiddenBy_[kSale] << fixedCost_;

  auto* right = new QFormLayout;
  basicBox->addLayout(right, 1);
  static const char* kLevelCaptions[] = {"一级批发价：", "二级批发价：", "三级批发价：", "四级批发价：", "五级批发价："};
  // The names count from 1 while the array counts from 0: levels_[0] is g_sj1 and levels_[4] is
  // g_sj5. The unit grid further down names its level columns the same way.
  for (int i = 0; i < 5; ++i) {
    levels_[i] = moneyEdit(QStringLiteral("g_sj") + QString::number(i + 1), basic);
    auto* l = new QLabel(QString::fromUtf8(kLevelCaptions[i]), basic);
    right->addRow(l, levels_[i]);
    hiddenBy_[kLevels] << l << levels_[i];
  }
  auto* levelNote = new QLabel(QStringLiteral("不同级别的客户对应不同的批发价格。"), basic);
  right->addRow(QString(), levelNote);
  hiddenBy_[kLevels] << levelNote;
  retail_ = moneyEdit(QStringLiteral("g_lsj"), basic);
  auto* retailLabel = new QLabel(QStringLiteral("零  售  价："), basic);
  auto* retailNote = new QLabel(QStringLiteral("零售价不参与任何业务，可以打印。"), basic);
  right->addRow(retailLabel, retail_);
  right->addRow(QString(), retailNote);
  hiddenBy_[kRetail] << retailLabel << retail_ << retailNote;
  commissionKind_ = combo(QStringLiteral("comTcbl"), false, basic);
  // The items are added before the signal is connected. Adding the first item moves the index from
  // -1 to 0, and setCommissionKind() would then run on the caption, amount and unit label before
  // they are created.
  commissionKind_->addItems(goods::commissionKinds());
  connect(commissionKind_, &QComboBox::currentIndexChanged, this, &GoodsEditDialog::setCommissionKind);
  commissionCaption_ = new QLabel(QStringLiteral("提成金额："), basic);
  commissionCaption_->setObjectName(QStringLiteral("labTc"));
  commission_ = moneyEdit(QStringLiteral("tTcbl"), basic);
  commissionUnit_ = new QLabel(basic);
  commissionUnit_->setObjectName(QStringLiteral("labTcdw"));
  auto* commissionRow = row({commissionKind_, commissionCaption_, commission_, commissionUnit_});
  // Passing the commission on to the whole class is offered for stored goods. While adding, the
  // box does not exist and entry() reports false for it.
  if (modifying()) {
    sameCommission_ = new QCheckBox(QStringLiteral("当前类别采用相同提成"), basic);
    sameCommission_->setObjectName(QStringLiteral("chkTclb"));
    commissionRow->addWidget(sameCommission_);
  }
  right->addRow(QStringLiteral("提成比例："), commissionRow);
  // Without this right the kind cannot be changed. The amount field is not disabled here:
  // setCommissionKind() does it by asking whether commissionKind_ is enabled, so it has to run
  // after this line, as it does from clearFields() and loadGoods().
  const bool commissionRight = hasPermission(QStringLiteral("qtcz"), 19);
  commissionKind_->setEnabled(commissionRight);
  if (sameCommission_) sameCommission_->setEnabled(commissionRight);
  labour_ = moneyEdit(QStringLiteral("g_rgf"), basic);
  auto* labourLabel = new QLabel(QStringLiteral("人工费："), basic);
  right->addRow(labourLabel, labour_);
  hiddenBy_[kLabour] << labourLabel << labour_;
  maker_ = adminui::lineEdit(QStringLiteral("g_sccs"), 60, basic);
  right->addRow(QStringLiteral("生产厂商："), maker_);
  remark_ = adminui::lineEdit(QStringLiteral("g_bz"), 200, basic);
  right->addRow(QStringLiteral("备        注："), remark_);
  gift_ = new QCheckBox(QStringLiteral("该商品可作为赠品"), basic);
  gift_->setObjectName(QStringLiteral("chkZp"));
  right->addRow(QString(), gift_);
  picturePath_ = adminui::lineEdit(QStringLiteral("tpic"), 200, basic);
  QPushButton* pictureButton = adminui::button(QStringLiteral("操作"), QStringLiteral("btnPic"), basic);
  auto* pictureMenu = new QMenu(pictureButton);
  pictureMenu->setObjectName(QStringLiteral("PopupMenu_Pic"));
  connect(pictureMenu->addAction(QStringLiteral("拍照(&X)")), &QAction::triggered, this, &GoodsEditDialog::takePhoto);
  connect(pictureMenu->addAction(QStringLiteral("浏览(&Y)")), &QAction::triggered, this, [this] {
    const QString file = QFileDialog::getOpenFileName(this, {}, {}, QStringLiteral("(*.bmp;*.jpg;*.png)"));
    if (!file.isEmpty()) browsePicture(file);
  });
  connect(pictureMenu->addAction(QStringLiteral("清除(&Z)")), &QAction::triggered, this, &GoodsEditDialog::clearPicture);
  // The button itself opens the camera for the code; its arrow the menu.
  connect(pictureButton, &QPushButton::clicked, this, [this] {
    if (code_->text().trimmed().isEmpty()) {
      platform::info(QStringLiteral("请选择商品类别！"));
      return;
    }
    showPicture(takePictureDialog(code_->text().trimmed(), this));
  });
  // The menu opens on a context menu request, normally a right click, at the pointer. A plain
  // click is already taken by the camera.
  pictureButton->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(pictureButton, &QWidget::customContextMenuRequested, this,
          [pictureButton, pictureMenu](const QPoint& at) { pictureMenu->popup(pictureButton->mapToGlobal(at)); });
  right->addRow(QStringLiteral("商品图片："), row({picturePath_, pictureButton}));
  picture_ = new QLabel(basic);
  picture_->setObjectName(QStringLiteral("Image1"));
  picture_->setFixedSize(160, 120);
  picture_->setFrameShape(QFrame::Box);
  right->addRow(QString(), picture_);
  pages_->addTab(basic, QStringLiteral("商品基本信息"));

  // ---- second tab
  auto* extra = new QWidget(pages_);
  auto* extraBox = new QVBoxLayout(extra);
  QList<GridColumn> unitColumns = {GridColumn(QStringLiteral("dw_name"), QStringLiteral("单位名称"), 80),
                                   GridColumn(QStringLiteral("g_zhxs"), QStringLiteral("转换系数"), 70, ColumnKind::Number),
                                   GridColumn(QStringLiteral("g_sptm"), QStringLiteral("商品条码"), 100),
                                   GridColumn(QStringLiteral("g_jj"), QStringLiteral("预设进价"), 70, ColumnKind::Number),
                                   GridColumn(QStringLiteral("g_sj"), QStringLiteral("预设售价"), 70, ColumnKind::Number),
                                   GridColumn(QStringLiteral("g_lsj"), QStringLiteral("零售价"), 70, ColumnKind::Number)};
  static const char* kLevelColumns[] = {"一级价格", "二级价格", "三级价格", "四级价格", "五级价格"};
  for (int i = 0; i < 5; ++i)
    unitColumns << GridColumn(QStringLiteral("g_sj") + QString::number(i + 1), QString::fromUtf8(kLevelColumns[i]), 70,
                              ColumnKind::Number);
  // The hidden id column carries the key of the row. Modifying and deleting read it to tell
  // goodsunits which row is meant, so it has to stay in the grid although nobody sees it.
  unitColumns << hiddenColumn(QStringLiteral("id"));
  unitColumns[0].summary = platform::grid::SummaryKind::Count;
  unitColumns[0].summaryFormat = QStringLiteral("记录数:0");
  // Builds one block of the second tab: title, three buttons, red note and grid. The commands must
  // be given in the order add, modify, delete, because they are matched to the captions by
  // position and commands[1] also runs when a row is activated. The buttons are named after the
  // grid, for example cxGridDw0 to cxGridDw2.
  auto group = [&](const QString& title, const QString& note, const QString& gridName, const QList<GridColumn>& columns,
                   std::array<void (GoodsEditDialog::*)(), 3> commands) {
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(new QLabel(title, extra));
    static const char* kCaptions[] = {"增加", "修改", "删除"};
    for (int i = 0; i < 3; ++i) {
      QPushButton* b = adminui::button(QString::fromUtf8(kCaptions[i]), gridName + QString::number(i), extra);
      connect(b, &QPushButton::clicked, this, commands[i]);
      buttons->addWidget(b);
    }
    auto* noteLabel = new QLabel(note, extra);
    noteLabel->setStyleSheet(QStringLiteral("color: red"));
    buttons->addWidget(noteLabel);
    buttons->addStretch();
    extraBox->addLayout(buttons);
    platform::grid::DataGrid* g = adminui::grid(gridName, columns, extra);
    connect(g, &platform::grid::DataGrid::rowActivated, this, commands[1]);
    extraBox->addWidget(g);
    return g;
  };
  units_ = group(QStringLiteral("辅助单位设置"), QStringLiteral("单位和条码不能重复，否则保存时将自动删除。"),
                 QStringLiteral("cxGridDw"), unitColumns,
                 {&GoodsEditDialog::addUnit, &GoodsEditDialog::modifyUnit, &GoodsEditDialog::deleteUnit});
  GridColumn barcodeColumn(QStringLiteral("g_sptm"), QStringLiteral("商品条码"), 140);
  barcodeColumn.summary = platform::grid::SummaryKind::Count;
  barcodeColumn.summaryFormat = QStringLiteral("记录数:0");
  barcodes_ = group(QStringLiteral("一品多码设置"), QStringLiteral("条码不能重复，否则保存时将自动删除。"),
                    QStringLiteral("cxGridTm"),
                    {barcodeColumn, GridColumn(QStringLiteral("g_tmbz"), QStringLiteral("条码备注"), 140), hiddenColumn(QStringLiteral("id"))},
                    {&GoodsEditDialog::addBarcode, &GoodsEditDialog::modifyBarcode, &GoodsEditDialog::deleteBarcode});
  pages_->addTab(extra, QStringLiteral("辅助单位/一品多码"));

  // ---- class panel
  classPanel_ = new QWidget(this);
  classPanel_->setObjectName(QStringLiteral("RzPanel_Class"));
  auto* panelBox = new QVBoxLayout(classPanel_);
  tree_ = new GoodsClassTree(GoodsClassTree::Place::Dialog, classPanel_);
  panelBox->addWidget(tree_);
  // A double click on a class does the same as the confirm button. Both go through confirmClass(),
  // which ignores the root.
  connect(tree_, &QTreeWidget::itemDoubleClicked, this, &GoodsEditDialog::confirmClass);
  auto* panelButtons = new QHBoxLayout;
  QPushButton* exitPanel = adminui::button(QStringLiteral("退出"), QStringLiteral("btnClassExit"), classPanel_);
  connect(exitPanel, &QPushButton::clicked, classPanel_, &QWidget::hide);
  QPushButton* okPanel = adminui::button(QStringLiteral("确认"), QStringLiteral("btnClassOk"), classPanel_);
  connect(okPanel, &QPushButton::clicked, this, &GoodsEditDialog::confirmClass);
  QPushButton* opPanel = adminui::button(QStringLiteral("操作"), QStringLiteral("btnClassOp"), classPanel_);
  connect(opPanel, &QPushButton::clicked, this,
          [this, opPanel] { tree_->commandMenu()->popup(opPanel->mapToGlobal(QPoint(0, opPanel->height()))); });
  panelButtons->addWidget(exitPanel);
  panelButtons->addWidget(okPanel);
  panelButtons->addWidget(opPanel);
  panelBox->addLayout(panelButtons);
  classPanel_->hide();
  box->addWidget(classPanel_);

  box->addLayout(adminui::confirmButtons(this, QStringLiteral("保存(F5)"), QStringLiteral("退出(Esc)"), [this] { save(); }));
}

// The click is passed on to the base class after the panel is opened, so the field still handles
// it as usual.
bool GoodsEditDialog::eventFilter(QObject* watched, QEvent* event) {
  if (watched == gcName_ && event->type() == QEvent::MouseButtonPress) showClassPanel();
  return AdminDialog::eventFilter(watched, event);
}

// Replaces the items and tries to select the given text, which must match exactly, case included.
// If it is not found, an editable combo shows it as free text, while a fixed combo stays on its
// first item, which Qt selects when an empty combo is filled. Callers that want no selection must
// set -1 themselves.
void GoodsEditDialog::refill(QComboBox* combo, const QStringList& items, const QString& select) {
  combo->clear();
  combo->addItems(items);
  const int i = combo->findText(select);
  if (i >= 0)
    combo->setCurrentIndex(i);
  else if (combo->isEditable())
    combo->setEditText(select);
}

// For a fixed combo, where refill() would fall back to the first item. With the items 个 and 箱 and
// a stored 桶, findText gives -1, 桶 is appended as index 2 and selected. An empty text that is not
// in the list is not appended and leaves the combo without a selection. The appended item is gone
// after the next refill.
void GoodsEditDialog::selectKept(QComboBox* combo, const QString& text) {
  // A stored unit or shelf place no longer in its list is kept as it is.
  combo->setCurrentIndex(combo->findText(text));
  if (combo->currentIndex() < 0 && !text.isEmpty()) {
    combo->addItem(text);
    combo->setCurrentIndex(combo->count() - 1);
  }
}

void GoodsEditDialog::fillCombos() {
  refill(spec_, attributes::comboItems(Attribute::Specs), {});
  refill(colour_, attributes::comboItems(Attribute::Colours), {});
  refill(unit_, attributes::comboItems(Attribute::Units), {});
  // refill() leaves the first unit selected, so the selection is removed: the unit has to be
  // chosen deliberately instead of being taken over unnoticed.
  unit_->setCurrentIndex(-1);
  refill(shelf_, attributes::comboItems(Attribute::ShelfPlaces), {});
  // Unlike the unit, the shelf place starts on the first entry; an empty list leaves it
  // unselected.
  shelf_->setCurrentIndex(shelf_->count() > 0 ? 0 : -1);
  if (warehouse_) {
    fillKeyedVclCombo(warehouse_, QStringLiteral("jxc_ckxx"), QStringLiteral("ck_name"), QStringLiteral("id"), QStringLiteral("ck_sn"));
    // Starts on the default warehouse. If its name is not in the list, findText gives -1 and the
    // first warehouse is taken.
    warehouse_->setCurrentIndex(std::max(0, warehouse_->findText(defaultWarehouseName())));
  }
}

// Hides what the settings and the user's rights do not allow. Widgets are hidden and never shown
// here, so a widget that belongs to two groups needs both, and calling this again after a right
// was granted would not bring anything back.
void GoodsEditDialog::applyVisibility() {
  const LoginState& s = loginState();
  // The values stand in the order of the Visibility enum, which is also the index into hiddenBy_.
  // A new member needs its value at the same place here and a higher bound in the loop below, or
  // fields would follow the wrong setting.
  const bool shown[] = {settingShown("cs_cs026"), settingShown("cs_cs012"), settingShown("cs_cs013"), settingShown("cs_lsj"),
                        settingShown("cs_rgf"),   s.canSeeCostPrice,         s.canSeeSalePrice};
  for (int v = 0; v < 7; ++v)
    for (QWidget* w : hiddenBy_[v])
      if (!shown[v]) w->setVisible(false);
  pages_->setTabVisible(1, settingShown("cs_fzdw"));
  units_->setColumnVisible(QStringLiteral("g_lsj"), shown[kRetail]);
  for (int i = 1; i <= 5; ++i) units_->setColumnVisible(QStringLiteral("g_sj") + QString::number(i), shown[kLevels]);
}

// Blanks the form for a new goods. With keepChoices, used after a save in the catalogue, the
// colour stays for the next goods and the specification is emptied. Unit, shelf place and
// warehouse are not touched in either case. The class is cleared too, so save() has to choose it
// again afterwards.
void GoodsEditDialog::clearFields(bool keepChoices) {
  classCode_.clear();
  classId_ = 0;
  gcName_->clear();
  code_->clear();
  name_->clear();
  barcode_->clear();
  if (!keepChoices) colour_->setEditText({});
  if (keepChoices) spec_->setEditText({});
  maker_->clear();
  remark_->clear();
  picturePath_->clear();
  for (NumberEdit* e : {purchase_, sale_, minStock_, retail_, labour_}) e->setValue(0);
  if (openingQty_) openingQty_->setValue(0);
  // This must follow the reset of the quantity: a change back to 0 emits valueChanged, which shows
  // the panel again.
  if (warehousePanel_) warehousePanel_->hide();
  for (NumberEdit* e : levels_) e->setValue(0);
  type_->setCurrentIndex(0);
  commissionKind_->setCurrentIndex(0);
  // Called directly because setCurrentIndex(0) emits nothing when the index is already 0, and the
  // amount, its caption and its enabled state would keep their old values.
  setCommissionKind(0);
  gift_->setChecked(false);
  fixedCost_->setChecked(false);
  cameraPending_ = false;
  picture_->clear();
}

// Brings the amount field in line with the kind. 0 is no commission: the amount becomes 0, is
// locked and loses its unit. 1 is an amount per piece in 元, and higher values are a percentage.
// The amount can be edited when there is a kind and the user may change the kind.
void GoodsEditDialog::setCommissionKind(int kind) {
  commission_->setEnabled(kind > 0 && commissionKind_->isEnabled());
  if (kind <= 0) commission_->setValue(0);
  commissionUnit_->setVisible(kind > 0);
  commissionUnit_->setText(unitCaptionOf(kind));
  commissionCaption_->setText(kind <= 0 ? QStringLiteral("提成金额：") : kind == 1 ? QStringLiteral("每件提成：") : QStringLiteral("提成比例："));
}

// Fills the form from the stored goods and keeps its id, which save() needs for the checks and the
// update.
void GoodsEditDialog::loadGoods() {
  const std::optional<goods::GoodsRecord> record = goods::goodsByCode(modifyCode_);
  if (!record) return;
  id_ = record->id;
  const goods::GoodsEntry& e = record->entry;
  classCode_ = e.classCode;
  classId_ = e.classId;
  gcName_->setText(e.className);
  code_->setText(e.code);
  name_->setText(e.name);
  barcode_->setText(e.barcode);
  // findText gives -1 for a type that is not in the list; max turns that into the first type.
  type_->setCurrentIndex(std::max(0, type_->findText(e.type)));
  // Specification and colour are editable, so refill() can show a stored text that has left its
  // list. Unit and shelf place are fixed lists and need selectKept() for the same purpose.
  refill(spec_, attributes::comboItems(Attribute::Specs), e.spec);
  refill(colour_, attributes::comboItems(Attribute::Colours), e.colour);
  selectKept(unit_, e.unit);
  selectKept(shelf_, e.shelf);
  minStock_->setValue(e.minStock);
  // Prices and labour go in through showFigure() and are read back through figure() in prices()
  // and entry(). Keep the two paired when adding a price field.
  purchase_->showFigure(e.prices.purchase);
  sale_->showFigure(e.prices.sale);
  for (int i = 0; i < 5; ++i) levels_[i]->showFigure(e.prices.levels[i]);
  retail_->showFigure(e.prices.retail);
  labour_->showFigure(e.labour);
  maker_->setText(e.maker);
  remark_->setText(e.remark);
  gift_->setChecked(e.gift);
  fixedCost_->setChecked(e.fixedCost);
  commissionKind_->setCurrentIndex(e.commissionKind);
  setCommissionKind(e.commissionKind);
  // The amount is set after the kind, because setCommissionKind() resets it to 0 when there is no
  // commission.
  commission_->setValue(e.commission);
  picturePath_->clear();
  // An empty path is passed when the goods has no picture file.
  showPicture(QFileInfo::exists(pictures::picturePath(e.code)) ? pictures::picturePath(e.code) : QString());
  // goods::codeLocked() decides by the stored code whether the code may still be changed; a locked
  // one is shown but cannot be edited.
  code_->setEnabled(!goods::codeLocked(e.code));
  tree_->reload();
}

// Re-reads both grids of the second tab, from the staged rows while adding and from those of the
// opened goods while modifying. It is called after every add, change or delete, even when the
// small dialog was cancelled.
void GoodsEditDialog::reloadUnits() {
  const bool staged = !modifying();
  QList<QVariantList> unitRows;
  for (const goodsunits::UnitRow& u : goodsunits::units(staged, modifying() ? modifyCode_ : QString())) {
    // The values must follow the order of the column names given to fillGrid below: six fixed
    // values, the five levels, then the id, twelve in all. The id comes last because the levels
    // are appended in between.
    QVariantList r{u.unit, u.factor, u.barcode, u.prices.purchase, u.prices.sale, u.prices.retail};
    for (double l : u.prices.levels) r << l;
    r << u.id;
    unitRows << r;
  }
  adminui::fillGrid(units_,
                    {"dw_name", "g_zhxs", "g_sptm", "g_jj", "g_sj", "g_lsj", "g_sj1", "g_sj2", "g_sj3", "g_sj4", "g_sj5", "id"},
                    unitRows);
  QList<QVariantList> barcodeRows;
  for (const goodsunits::BarcodeRow& b : goodsunits::barcodes(staged, modifying() ? modifyCode_ : QString()))
    barcodeRows << QVariantList{b.barcode, b.note, b.id};
  adminui::fillGrid(barcodes_, {"g_sptm", "g_tmbz", "id"}, barcodeRows);
}

void GoodsEditDialog::showClassPanel() {
  if (goodsclasses::allClasses().isEmpty()) {
    platform::info(QStringLiteral("请添加商品类别！"));
    return;
  }
  classPanel_->show();
}

// Takes over the class for the entry. While adding it also asks for the automatic code of that
// class; if there is none, the code field keeps its content. Goods being modified keep their code
// when they change class.
void GoodsEditDialog::chooseClass(const goodsclasses::ClassRow& row) {
  gcName_->setText(row.name);
  classCode_ = row.code;
  classId_ = row.classId;
  if (!modifying())
    if (const std::optional<QString> code = goods::automaticCode(row.classId)) code_->setText(*code);
}

// With nothing selected, or with the root, nothing happens and the panel stays open, since goods
// must belong to a real class.
void GoodsEditDialog::confirmClass() {
  const std::optional<goodsclasses::ClassRow> row = tree_->currentRow();
  if (!row || row->isRoot()) return;
  chooseClass(*row);
  classPanel_->hide();
}

// Fills the add dialog from a copied goods. The code comes from goods::pasteEntry() like the other
// values, not from chooseClass(). The barcode, wholesale and retail prices, commission, labour,
// gift and fixed cost marks are not taken over and stay as clearFields() left them.
void GoodsEditDialog::pasteFrom(qint64 sourceId) {
  const std::optional<goods::GoodsEntry> e = goods::pasteEntry(sourceId);
  if (!e) return;
  classCode_ = e->classCode;
  classId_ = e->classId;
  gcName_->setText(e->className);
  code_->setText(e->code);
  name_->setText(e->name);
  refill(spec_, attributes::comboItems(Attribute::Specs), e->spec);
  selectKept(unit_, e->unit);
  refill(colour_, attributes::comboItems(Attribute::Colours), e->colour);
  type_->setCurrentIndex(std::max(0, type_->findText(e->type)));
  selectKept(shelf_, e->shelf);
  minStock_->setValue(e->minStock);
  purchase_->showFigure(e->prices.purchase);
  sale_->showFigure(e->prices.sale);
  maker_->setText(e->maker);
  remark_->setText(e->remark);
  // Selects the class in the tree as well. After a save in the catalogue the next goods takes its
  // class from the tree, which would otherwise not point to the pasted one.
  if (const std::optional<goodsclasses::ClassRow> c = goodsclasses::classByCode(e->classCode)) tree_->selectKey(c->key);
}

// The callback reloads the unit combo from the list, so units added there appear at once, and
// selects the chosen one. The three methods below work the same way for their lists.
void GoodsEditDialog::openUnitList() {
  openAttributeList(Attribute::Units, [this](const QString& chosen) {
    refill(unit_, attributes::comboItems(Attribute::Units), chosen);
  }, this);
}
void GoodsEditDialog::openSpecList() {
  openAttributeList(Attribute::Specs, [this](const QString& chosen) {
    refill(spec_, attributes::comboItems(Attribute::Specs), chosen);
  }, this);
}
void GoodsEditDialog::openColourList() {
  openAttributeList(Attribute::Colours, [this](const QString& chosen) {
    refill(colour_, attributes::comboItems(Attribute::Colours), chosen);
  }, this);
}
void GoodsEditDialog::openShelfList() {
  openAttributeList(Attribute::ShelfPlaces, [this](const QString& chosen) {
    refill(shelf_, attributes::comboItems(Attribute::ShelfPlaces), chosen);
  }, this);
}

// Tells the unit and barcode dialogs what they work on. The grid is "dw" for units; any other text
// means the barcodes. The row id is filled in for a modification and left at its default for an
// addition.
goodsunits::Context GoodsEditDialog::unitContext(bool modifyRow, const QString& grid) const {
  using goodsunits::Mode;
  goodsunits::Context c;
  c.mode = modifying() ? (modifyRow ? Mode::RealModify : Mode::RealAdd) : (modifyRow ? Mode::StagedModify : Mode::StagedAdd);
  const platform::grid::DataGrid* g = grid == QLatin1String("dw") ? units_ : barcodes_;
  if (modifyRow) c.rowId = g->currentValue(QStringLiteral("id")).toLongLong();
  // This is the code the dialog was opened with, not the text of the code field, which may have
  // been edited but is not stored yet.
  c.goodsCode = modifyCode_;
  // The base unit and main barcode are taken from the fields as they stand now, so the small
  // dialogs see a choice that has not been saved.
  c.baseUnit = baseUnit();
  c.mainBarcode = mainBarcode();
  return c;
}

// Passes the prices as currently entered, so the unit dialog works from the figures on screen and
// not from stored ones.
void GoodsEditDialog::addUnit() {
  std::unique_ptr<TF_Spxxgl_Dw> d(new TF_Spxxgl_Dw(unitContext(false, QStringLiteral("dw")), {}, prices(), this));
  platform::showModal(d.get());
  reloadUnits();
}

// Runs from the button and from activating a row. The grid supplies just the id; the full row,
// with its factor and prices, is looked up in goodsunits by that id.
void GoodsEditDialog::modifyUnit() {
  const int r = units_->currentRow();
  if (r < 0) return;
  goodsunits::UnitRow row;
  row.id = units_->value(r, QStringLiteral("id")).toLongLong();
  for (const goodsunits::UnitRow& u : goodsunits::units(!modifying(), modifyCode_))
    if (u.id == row.id) row = u;
  std::unique_ptr<TF_Spxxgl_Dw> d(new TF_Spxxgl_Dw(unitContext(true, QStringLiteral("dw")), row, prices(), this));
  platform::showModal(d.get());
  reloadUnits();
}

void GoodsEditDialog::deleteUnit() {
  if (units_->currentRow() < 0) return;
  if (!platform::ask(QStringLiteral("您确定要删除该辅助单位吗！"))) return;
  // The deletion goes to goodsunits at once and does not wait for the save of the goods.
  goodsunits::deleteUnit(!modifying(), units_->currentValue(QStringLiteral("id")).toLongLong(), modifyCode_);
  reloadUnits();
}

void GoodsEditDialog::addBarcode() {
  std::unique_ptr<TF_Spxxgl_Tm> d(new TF_Spxxgl_Tm(unitContext(false, QStringLiteral("tm")), {}, this));
  platform::showModal(d.get());
  reloadUnits();
}

// The three values of a barcode row are all in the grid, so no second lookup is needed as it is
// for units.
void GoodsEditDialog::modifyBarcode() {
  const int r = barcodes_->currentRow();
  if (r < 0) return;
  const goodsunits::BarcodeRow row{barcodes_->value(r, QStringLiteral("id")).toLongLong(), barcodes_->str(r, QStringLiteral("g_sptm")),
                                   barcodes_->str(r, QStringLiteral("g_tmbz"))};
  std::unique_ptr<TF_Spxxgl_Tm> d(new TF_Spxxgl_Tm(unitContext(true, QStringLiteral("tm")), row, this));
  platform::showModal(d.get());
  reloadUnits();
}

void GoodsEditDialog::deleteBarcode() {
  if (barcodes_->currentRow() < 0) return;
  if (!platform::ask(QStringLiteral("您确定要删除该条码吗！"))) return;
  goodsunits::deleteBarcode(!modifying(), barcodes_->currentValue(QStringLiteral("id")).toLongLong());
  reloadUnits();
}

void GoodsEditDialog::showPicture(const QString& path) { documents::ui::showPictureIn(picture_, path); }

// While modifying, the photo is taken under the goods' own code. While adding, the code may still
// change, so cameraPending_ notes that a scratch picture waits for save(); an empty path, meaning
// no photo, leaves it unset.
void GoodsEditDialog::takePhoto() {
  // The add dialog photographs into the scratch picture until the code is final.
  const QString name = modifying() ? code_->text().trimmed() : pictures::kCameraScratch;
  const QString path = takePictureDialog(name, this);
  showPicture(path);
  if (!modifying()) cameraPending_ = !path.isEmpty();
}

// Shows the file and remembers its path; nothing is copied before save(). The mark for a camera
// picture is dropped because the browsed file replaces it.
void GoodsEditDialog::browsePicture(const QString& file) {
  picturePath_->setText(file);
  showPicture(file);
  cameraPending_ = false;
}

// While modifying, the stored picture is removed right after the question, without waiting for a
// save. While adding, a waiting scratch picture is removed the same way. A browsed file is merely
// forgotten and stays on the disk. Answering no leaves everything as it was.
void GoodsEditDialog::clearPicture() {
  if (modifying()) {
    const QString code = code_->text().trimmed();
    if (!QFileInfo::exists(pictures::picturePath(code))) return;
    if (!platform::ask(QStringLiteral("您确定要删除当前会员的照片吗？"))) return;
    pictures::removePicture(code);
  } else if (cameraPending_ && QFileInfo::exists(pictures::picturePath(pictures::kCameraScratch))) {
    if (!platform::ask(QStringLiteral("您确定要删除当前会员的照片吗？"))) return;
    pictures::removePicture(pictures::kCameraScratch);
    cameraPending_ = false;
  }
  picture_->clear();
  picturePath_->clear();
}

QString GoodsEditDialog::baseUnit() const { return unit_->currentText(); }
QString GoodsEditDialog::mainBarcode() const { return barcode_->text(); }

// Reads the prices from the fields. It serves both the entry to be saved and the unit dialogs.
goods::Prices GoodsEditDialog::prices() const {
  goods::Prices p;
  p.purchase = purchase_->figure();
  p.sale = sale_->figure();
  for (int i = 0; i < 5; ++i) p.levels[i] = levels_[i]->figure();
  p.retail = retail_->figure();
  return p;
}

// Takes a snapshot of the fields without checking them; the checks are made in save(). Texts are
// passed on as typed, without trimming.
goods::GoodsEntry GoodsEditDialog::entry() const {
  goods::GoodsEntry e;
  e.classCode = classCode_;
  e.classId = classId_;
  e.className = gcName_->text();
  e.code = code_->text();
  e.name = name_->text();
  e.nameWarning = nameWarning_->isChecked();
  e.type = type_->currentText();
  e.barcode = barcode_->text();
  e.spec = spec_->currentText();
  e.colour = colour_->currentText();
  e.unit = unit_->currentText();
  e.shelf = shelf_->currentText();
  // The field has no decimals, so the cast loses nothing.
  e.minStock = static_cast<int>(minStock_->value());
  e.prices = prices();
  e.fixedCost = fixedCost_->isChecked();
  e.gift = gift_->isChecked();
  e.commissionKind = std::max(0, commissionKind_->currentIndex());
  e.commission = commission_->value();
  e.labour = labour_->figure();
  e.maker = maker_->text();
  e.remark = remark_->text();
  if (openingQty_ && openingQty_->isVisibleTo(this)) e.openingQty = openingQty_->value();
  // Key and name are filled in together when a warehouse is selected. Otherwise, and always while
  // modifying, both keep their defaults.
  if (warehouse_ && warehouse_->currentIndex() >= 0) {
    e.warehouseSn = vclComboKey(warehouse_, warehouse_->currentIndex());
    e.warehouseName = warehouse_->currentText();
  }
  e.sameCommissionForClass = sameCommission_ && sameCommission_->isChecked();
  return e;
}

// Runs from F5 and from the save button. The order is fixed: finish typing, check, store, then
// copy the picture. Each early return leaves the dialog open with its input, and nothing of the
// goods has been stored by then.
void GoodsEditDialog::save() {
  // A number still being typed may not have become the value yet, since the key can save without
  // the focus leaving the field. This makes each field take its text before entry() reads it.
  for (NumberEdit* n : findChildren<NumberEdit*>()) n->interpretText();
  const goods::GoodsEntry e = entry();
  // The checks are worked through in their order. A refusal shows its text and ends the save. Any
  // other check is a question: yes goes on to the next one, no ends the save and moves the focus
  // to the field named in the check.
  for (const goods::Check& c : modifying() ? goods::modifyChecks(e, id_) : goods::addChecks(e, opener_)) {
    if (c.kind == goods::Check::Kind::Refusal) {
      platform::info(c.text);
      return;
    }
    if (!platform::ask(c.text)) {
      // The test for an empty name is needed because findChild() with an empty name could still
      // return some widget, and the focus would jump there.
      if (QWidget* field = findChild<QWidget*>(c.focus); field && !c.focus.isEmpty()) field->setFocus();
      return;
    }
  }
  // Storing can still be refused after all checks have passed, so the result is examined as well.
  const SaveResult result = modifying() ? goods::modifyGoods(id_, e) : goods::addGoods(e, opener_);
  if (!result.saved()) {
    platform::info(result.refusal);
    return;
  }
  // Kept for addGoodsDialog(). In the catalogue, where several goods can be added in one go, it
  // ends up as the code of the last one.
  savedCode_ = result.code;
  // The picture follows the stored goods: a browsed file, or the camera's scratch picture.
  const QString target = pictures::fileName(result.code);
  // A browsed file takes precedence over a camera picture. The target name is built from the code
  // in the result, so the picture matches what was stored.
  if (!picturePath_->text().trimmed().isEmpty()) {
    pictures::savePic(picturePath_->text().trimmed(), target);
  } else if (cameraPending_) {
    const QString scratch = pictures::picturePath(pictures::kCameraScratch);
    pictures::savePic(scratch, target);
    pictures::removePicture(pictures::kCameraScratch);
  }
  // A modification, or an add from somewhere other than the catalogue, ends here with a single
  // goods.
  if (modifying() || opener_ != goods::Opener::Catalogue) {
    accept();
    return;
  }
  // The catalogue keeps the dialog open for the next goods of the same class.
  clearFields(true);
  // The staged units and barcodes belonged to the goods just stored. Without clearing them they
  // would turn up again for the next one.
  goodsunits::clearStaging();
  reloadUnits();
  // This has to come after clearFields(), which empties class and code. Choosing the class of the
  // tree again also fetches the next automatic code.
  if (const std::optional<goodsclasses::ClassRow> row = tree_->currentRow(); row && !row->isRoot()) chooseClass(*row);
}

// Opens the add dialog for any caller and returns the code of the goods added, or nothing when
// none was saved.
std::optional<QString> addGoodsDialog(goods::Opener opener, QWidget* parent) {
  // Without a class or a warehouse the dialog could save nothing.
  if (goodsclasses::allClasses().isEmpty()) {
    platform::info(QStringLiteral("请添加商品类别！"));
    return std::nullopt;
  }
  if (warehouses::noWarehouse()) {
    platform::info(QStringLiteral("请添加仓库信息！"));
    return std::nullopt;
  }
  std::unique_ptr<GoodsEditDialog> dialog(new TF_Spxxgl_Add(opener, parent));
  platform::showModal(dialog.get());
  // The saved code is tested, not the dialog's result: the catalogue's dialog stays open after a
  // save and is then left by closing it, although goods were added.
  if (dialog->savedCode().isEmpty()) return std::nullopt;
  return dialog->savedCode();
}

}  // namespace masterdata
