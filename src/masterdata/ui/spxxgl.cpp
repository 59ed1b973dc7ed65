/*
 * Drives the goods catalogue window: a class tree, a goods grid and the commands on the selected
 * goods. build makes the widgets once; activate resets them at construction and at the first show
 * after closing. The setting cs_hcj decides how the list is narrowed: either request_ changes and
 * the query runs again, or the rows already read are filtered in the grid. Commands pass ids or
 * codes to the catalogue functions or to a modal dialog and then usually read the list again.
 * request_, the grid filter, lastSearch_ and the cached stockTotal_ have to be kept in step.
 */
#include "masterdata/ui/spxxgl.h"

#include <QAction>
#include <QCheckBox>
#include <QEvent>
#include <QFile>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSplitter>
#include <QToolButton>
#include <QVBoxLayout>
#include <utility>

#include "core/figurerights.h"
#include "core/gridlayout.h"
#include "core/loginstate.h"
#include "core/printvars.h"
#include "core/rights.h"
#include "core/ui/gridmsg.h"
#include "masterdata/goods.h"
#include "masterdata/goodsclasses.h"
#include "masterdata/pictures.h"
#include "masterdata/warehouses.h"
#include "masterdata/ui/goodsclasstree.h"
#include "masterdata/ui/masterlistdialog.h"
#include "masterdata/ui/spxxgl_edit.h"
#include "masterdata/ui/spxxgl_pic.h"
#include "masterdata/ui/spxxgl_tools.h"
#include "platform/messages.h"
#include "platform/report/report.h"
#include "platform/ui/grid/datagrid.h"
#include "platform/ui/modalhost.h"
#include "platform/ui/report/reportpreview.h"

using masterdata::GoodsClassTree;
using masterdata::GoodsImportKind;
using platform::grid::ColumnKind;
using platform::grid::DataGrid;
using platform::grid::GridColumn;
using platform::grid::GridFilter;
namespace cat = masterdata::catalogue;
namespace gd = masterdata::goods;

namespace {

// Key of the grid's column layout; loading it and the layout command must use the same one.
const QString kSpxxglLayout = QStringLiteral("spxxgl");

bool spxxglSettingOn(const char* column) { return isTrue(loginState().setting(QString::fromLatin1(column))); }

// Builds the full set of columns, also those the operator may not see; applyColumnRules hides
// these later.
QList<GridColumn> spxxglColumns() {
  // Field names are plain Latin text, but the captions are Chinese and have to be decoded as
  // UTF-8.
  auto col = [](const char* field, const char* caption, int width, ColumnKind kind = ColumnKind::Text) {
    return GridColumn(QString::fromLatin1(field), QString::fromUtf8(caption), width, kind);
  };
  QList<GridColumn> c = {
      col("g_sn", "商品编码", 90),          col("g_name", "商品名称", 140),       col("gc_name", "商品类别", 80),
      col("g_jy", "禁用", 40, ColumnKind::Check), col("g_iszp", "赠品", 40, ColumnKind::Check), col("dw_name", "单位", 50),
      col("g_lx", "商品类型", 60),          col("gg_name", "规格型号", 80),       col("color_name", "颜色", 60),
      col("hj_name", "所在库位", 70),       col("g_zdkc", "最低库存", 70, ColumnKind::Quantity),
      col("g_kc", "当前库存", 70, ColumnKind::Quantity), col("dw_name2", "单位2", 50),
      col("fzkc", "单位2库存", 70, ColumnKind::Quantity), col("g_zhxs", "转换系数", 60, ColumnKind::Number),
      col("g_jj", "预设进价", 70, ColumnKind::Money),   col("g_sj", "预设售价", 70, ColumnKind::Money),
      col("g_lsj", "零售价", 70, ColumnKind::Money),    col("g_sj1", "一级价格", 70, ColumnKind::Money),
      col("g_sj2", "二级价格", 70, ColumnKind::Money),  col("g_sj3", "三级价格", 70, ColumnKind::Money),
      col("g_sj4", "四级价格", 70, ColumnKind::Money),  col("g_sj5", "五级价格", 70, ColumnKind::Money),
      col("g_gdcbj", "销售成本价", 70, ColumnKind::Check), col("g_tc", "提成", 60, ColumnKind::Number),
      col("g_rgf", "人工费", 60, ColumnKind::Money),    col("g_sptm", "商品条码", 100),
      col("g_jm", "名称简码", 70),          col("g_sccs", "生产厂商", 100),       col("g_bz", "备注", 120),
  };
  for (GridColumn& g : c)
    if (g.field == QStringLiteral("g_tc")) g.displayFormat = QStringLiteral("0.0000");
  // Hidden, yet needed: the commands on selected goods read id, and showClass filters on gc_sn.
  c << masterdata::hiddenColumn(QStringLiteral("id")) << masterdata::hiddenColumn(QStringLiteral("gc_sn"));
  return c;
}

}  // namespace

TF_Spxxgl::TF_Spxxgl(QWidget* parent) : AdminDialog(parent) {
  setObjectName(QStringLiteral("TF_Spxxgl"));
  setWindowTitle(QStringLiteral("商品信息管理"));
  enterMovesFocus_ = false;
  build();
  adminui::applyFormBounds(this);
  adminui::applyFontSize(this);
  // Comes last because it fills and resets the widgets that build has made.
  activate();
}

// Runs once per window. State that has to start afresh at each reopening belongs in activate.
void TF_Spxxgl::build() {
  auto* box = new QHBoxLayout(this);
  auto* split = new QSplitter(this);
  box->addWidget(split);

  // The class pane.
  auto* left = new QWidget(split);
  auto* l = new QVBoxLayout(left);
  l->addWidget(new QLabel(QStringLiteral("商品类别"), left));
  auto* find = new QHBoxLayout;
  find->addWidget(new QLabel(QStringLiteral("类别名称："), left));
  findClass_ = new QLineEdit(left);
  findClass_->setObjectName(QStringLiteral("tlbname"));
  find->addWidget(findClass_);
  QPushButton* findButton = adminui::button(QStringLiteral("查找"), QStringLiteral("btnFindClass"), left);
  find->addWidget(findButton);
  l->addLayout(find);
  tree_ = new GoodsClassTree(GoodsClassTree::Place::Catalogue, left);
  tree_->setObjectName(QStringLiteral("cxDBTreeList1"));
  l->addWidget(tree_, 1);
  for (const char* line : {"单击右键,在弹出菜单中选择不同", "菜单项进行类别的添加,删除,修改", "等操作"})
    l->addWidget(new QLabel(QString::fromUtf8(line), left));
  // textEdited is raised by typing only, so setting the box from code starts no search.
  connect(findClass_, &QLineEdit::textEdited, this, [this](const QString& text) { tree_->findClass(text, false); });
  connect(findButton, &QPushButton::clicked, this, [this] { tree_->findClass(findClass_->text(), true); });
  // The list follows a click and not a change of the current item, so the setCurrentItem calls in
  // activate and moveClass do not narrow it by themselves.
  connect(tree_, &QTreeWidget::itemClicked, this, [this] { showClass(); });
  // The footer's total counts the selected class, however it was selected.
  connect(tree_, &QTreeWidget::currentItemChanged, this, [this] { stockTotal_.reset(); });
  connect(tree_, &GoodsClassTree::classesChanged, this, [this] { reloadList(); });
  connect(tree_, &GoodsClassTree::moveRequested, this, [this] { moveClass(); });

  // The goods pane.
  auto* right = new QWidget(split);
  auto* r = new QVBoxLayout(right);
  r->addWidget(new QLabel(QStringLiteral("商品列表"), right));
  auto* bar = new QHBoxLayout;
  // Captures by reference, which works because it is called only while build runs; the handler
  // itself is moved into the connection. The button is returned so that a menu can be attached to
  // it.
  auto add = [&](const char* caption, const char* name, std::function<void()> run) {
    QPushButton* b = adminui::button(QString::fromUtf8(caption), QString::fromLatin1(name), right);
    connect(b, &QPushButton::clicked, this, std::move(run));
    bar->addWidget(b);
    return b;
  };
  add("增加", "btn_Add", [this] { addGoods(); });
  add("修改", "btn_Modi", [this] { modifyGoods(); });
  add("删除", "btn_Dele", [this] { deleteGoods(); });
  add("导出", "btn_Export", [this] { exportList(); });
  add("导入", "btn_Import", [this] { openImport(GoodsImportKind::Goods); });
  // The handler is empty because the menu set on the button below opens on a click.
  QPushButton* others = add("其他导入操作", "btn_Imports", [] {});
  imports_ = new QMenu(others);
  imports_->setObjectName(QStringLiteral("PopupMenu_Import"));
  importUnits_ = imports_->addAction(QStringLiteral("导入辅助单位(&X)"), this, [this] { openImport(GoodsImportKind::AuxUnits); });
  imports_->addAction(QStringLiteral("导入商品单价(&Y)"), this, [this] { openImport(GoodsImportKind::Prices); });
  importShelves_ = imports_->addAction(QStringLiteral("导入商品库位(&Z)"), this, [this] { openImport(GoodsImportKind::ShelfPlaces); });
  others->setMenu(imports_);
  add("退出", "btn_Exit", [this] { reject(); });
  bar->addStretch();
  r->addLayout(bar);

  auto* search = new QHBoxLayout;
  searchLabel_ = new QLabel(right);
  search->addWidget(searchLabel_);
  search_ = new QLineEdit(right);
  search_->setObjectName(QStringLiteral("tsearch"));
  search_->setPlaceholderText(QStringLiteral("可以输入商品编号、商品名称、名称简码进行查询"));
  adminui::dropSymbolKeys(search_);
  search->addWidget(search_, 1);
  QPushButton* searchButton = adminui::button(QStringLiteral("查询"), QStringLiteral("btnSearch"), right);
  search->addWidget(searchButton);
  showDisabled_ = new QCheckBox(QStringLiteral("显示禁用商品"), right);
  showDisabled_->setObjectName(QStringLiteral("chkJy"));
  clickPicture_ = new QCheckBox(QStringLiteral("单击显示图片"), right);
  clickPicture_->setObjectName(QStringLiteral("chkPic"));
  search->addWidget(showDisabled_);
  search->addWidget(clickPicture_);
  r->addLayout(search);
  connect(search_, &QLineEdit::returnPressed, this, [this] { applySearch(); });
  // Narrows the list at each keystroke, but only in the mode that filters rows already read.
  // textChanged is raised by code as well, which is why activate and showClass block signals
  // before they clear the box.
  connect(search_, &QLineEdit::textChanged, this, [this] {
    if (!enterSearch()) applySearch();
  });
  connect(searchButton, &QPushButton::clicked, this, [this] {
    if (!enterSearch()) applySearch();
  });
  // Reads the list again without the class limit but with the text in the search box. A setChecked
  // from code arrives here too, and reloadAfterDisable relies on that.
  connect(showDisabled_, &QCheckBox::toggled, this, [this](bool on) {
    request_.showDisabled = on;
    request_.byClass = false;
    request_.search = search_->text().trimmed().toUpper();
    reloadList();
  });
  connect(clickPicture_, &QCheckBox::toggled, this, [this] { picture_->hide(); });

  grid_ = adminui::grid(QStringLiteral("cxGrid1"), spxxglColumns(), right);
  grid_->setMultiSelect(true);
  // Sorting is left to the query: the sortRequested handler below records the wanted column and
  // order in request_ and reads the list again.
  grid_->setExternalSort(true);
  grid_->setFooterVisible(true);
  grid_->setToolTip(QStringLiteral("在右键菜单中禁用商品信息，打印商品信息"));
  r->addWidget(grid_, 1);
  connect(grid_, &DataGrid::rowActivated, this, [this] { modifyGoods(); });
  connect(grid_, &DataGrid::summariesUpdated, this, [this] { updateFooter(); });
  connect(grid_, &DataGrid::currentRowChanged, this, [this] { rowClicked(); });
  connect(grid_, &DataGrid::sortRequested, this, [this](const QString& field, Qt::SortOrder order) {
    // Without a sorted column the list stays as it is.
    if (field.isEmpty()) return;
    // Kept in request_, so later reloads hold the same order until activate resets the request.
    request_.sortField = field;
    request_.descending = order == Qt::DescendingOrder;
    // Taken before the new query is adopted and set again afterwards, so that sorting does not
    // widen a filtered list.
    const GridFilter filter = grid_->filter();
    fillList(request_);
    if (!filter.isEmpty()) grid_->setFilter(filter);
  });

  // Belongs to the window but to no layout, so placePicture has to position it over the other
  // widgets. The event filter is what lets a click on the label hide it.
  picture_ = new QLabel(this);
  picture_->setObjectName(QStringLiteral("Image1"));
  picture_->setFixedSize(200, 200);
  picture_->setFrameShape(QFrame::Box);
  picture_->hide();
  picture_->installEventFilter(this);

  popup_ = new QMenu(this);
  popup_->setObjectName(QStringLiteral("PopupMenu1"));
  // Makes one menu command. The action is returned because three of them, paste, disable and
  // layout, are adjusted each time the menu opens.
  auto item = [this](const char* caption, const char* name, std::function<void()> run) {
    QAction* a = popup_->addAction(QString::fromUtf8(caption));
    a->setObjectName(QString::fromLatin1(name));
    connect(a, &QAction::triggered, this, std::move(run));
    return a;
  };
  item("增加(&I)", "btnRAdd", [this] { addGoods(); });
  item("修改(&J)", "btnRModi", [this] { modifyGoods(); });
  item("删除(&L)", "btnRDele", [this] { deleteGoods(); });
  popup_->addSeparator();
  item("复制(&M)", "btnRCopy", [this] { copyGoods(); });
  paste_ = item("粘贴(&N)", "btnRPaste", [this] { pasteGoods(); });
  popup_->addSeparator();
  item("修改类别(&P)", "btnRClass", [this] { changeClass(); });
  item("批量删除(&Q)", "btnRBatchDele", [this] { batchDelete(); });
  item("修改最低库存(&R)", "btnRZdkc", [this] { minimumStock(); });
  popup_->addSeparator();
  disable_ = item("禁用(&S)", "btnRJy", [this] { toggleDisabled(); });
  // The check mark only displays the state: it is set from g_jy of the current row when the menu
  // opens, and toggleDisabled does not read it.
  disable_->setCheckable(true);
  item("批量禁用(&T)", "btnRBatchJy", [this] { batchDisable(); });
  popup_->addSeparator();
  item("修改简码(&U)", "btnRJm", [this] { shortCode(); });
  item("批量定义批发价(&W)", "btnRPfj", [this] { priceLevel(); });
  item("预设进价作为销售成本价(&G)", "btnRGdcbj", [this] { setFixedCost(true); });
  item("取消预设进价作为销售成本价(&H)", "btnRGdcbjOff", [this] { setFixedCost(false); });
  popup_->addSeparator();
  item("打印被选择商品的标价签(&X)", "btnRTagsSelected", [this] { printSelectedTags(); });
  item("打印所有商品的标价签(&Y)", "btnRTagsAll", [this] { printAllTags(); });
  item("打印商品信息(&Z)", "btnRPrint", [this] { printList(); });
  item("查看图片(&D)", "btnRPicture", [this] { viewPicture(); });
  layout_ = item("定义列表布局(&B)", "btnRLayout", [this] { layoutCommand(); });
  // With this policy the view raises a signal on a right click in place of handling it, and
  // openPopup shows the menu.
  grid_->view()->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(grid_->view(), &QWidget::customContextMenuRequested, this, &TF_Spxxgl::openPopup);
  // The three changing entries are brought up to date at the moment of opening, so copying, moving
  // to another row or changing the layout need not touch the menu.
  connect(popup_, &QMenu::aboutToShow, this, [this] {
    paste_->setEnabled(copiedId_.has_value());
    disable_->setChecked(hasRows() && grid_->num(grid_->currentRow(), QStringLiteral("g_jy")) != 0);
    layout_->setText(gridLayoutCommandCaption());
  });
  split->setStretchFactor(1, 3);
}

// Tells the two list modes apart. When on, Enter or a click on a class runs a new query; when off,
// typing or a click on a class sets a filter on the rows already read. The setting is looked up at
// each call.
bool TF_Spxxgl::enterSearch() const { return spxxglSettingOn("cs_hcj"); }

// Puts the window back to its opening state: no search, no copied goods, no picture, the first
// class selected and the list read anew.
void TF_Spxxgl::activate() {
  stale_ = false;
  lastSearch_.clear();
  copiedId_.reset();
  {
    // Without the blockers, clearing the box would run applySearch and unchecking the box for
    // disabled goods would reload the list, both in the middle of the reset.
    const QSignalBlocker b1(search_), b2(showDisabled_), b3(clickPicture_);
    search_->clear();
    showDisabled_->setChecked(false);
    clickPicture_->setChecked(false);
  }
  picture_->hide();
  loadGridLayout(kSpxxglLayout, *grid_);
  searchLabel_->setText(enterSearch() ? QStringLiteral("输入商品相关信息,回车查询(F6)：")
                                      : QStringLiteral("输入商品相关信息查询商品(F6)："));
  importUnits_->setVisible(spxxglSettingOn("cs_fzdw"));
  importShelves_->setVisible(spxxglSettingOn("cs_cs012"));
  grid_->clearFilter();
  tree_->reload();
  if (tree_->topLevelItemCount() > 0) {
    tree_->topLevelItem(0)->setExpanded(true);
    tree_->setCurrentItem(tree_->topLevelItem(0));
  }
  // A fresh request drops the class, the search text, the sort order and the wish for disabled
  // goods together.
  request_ = {};
  fillList(request_);
  // Runs after loadGridLayout, so that rights and settings have the last word on the columns they
  // govern, whatever the layout holds.
  applyColumnRules();
}

// Sets the visibility of the columns that depend on a setting or a right; columns not named here
// are left as they are.
void TF_Spxxgl::applyColumnRules() {
  const LoginState& s = loginState();
  const bool secondUnit = spxxglSettingOn("cs_cs003");
  // Stock is hidden when cs_cgyh is 1 and the role is not the administrator's. An administrator
  // sees g_kc with either value.
  const bool stockHidden = s.setting(QStringLiteral("cs_cgyh")) == QStringLiteral("1") && s.roleSn != kAdministratorRole;
  const std::pair<const char*, bool> rules[] = {
      {"color_name", spxxglSettingOn("cs_cs026")}, {"hj_name", spxxglSettingOn("cs_cs012")}, {"g_kc", !stockHidden},
      {"dw_name2", secondUnit},  {"fzkc", secondUnit}, {"g_zhxs", secondUnit},
      {"g_jj", s.canSeeCostPrice}, {"g_sj", s.canSeeSalePrice}, {"g_lsj", spxxglSettingOn("cs_lsj") && s.canSeeSalePrice},
      {"g_gdcbj", s.canSeeCostPrice && s.canSeeSalePrice}, {"g_rgf", spxxglSettingOn("cs_rgf")},
  };
  for (const auto& [field, shown] : rules) grid_->setColumnVisible(QString::fromLatin1(field), shown);
  // The five level prices share one rule: cs_cs013 must be on and the operator must be allowed to
  // see sale prices.
  for (int level = 1; level <= 5; ++level)
    grid_->setColumnVisible(QStringLiteral("g_sj") + QString::number(level),
                            spxxglSettingOn("cs_cs013") && s.canSeeSalePrice);
}

// The list read again starts at its first goods; the commands that return to a goods locate
// it themselves (locating reads every row first).
void TF_Spxxgl::fillList(const cat::ListRequest& request) {
  const Statement s = cat::listStatement(request);
  auto q = std::make_unique<Query>(&dm().ADOConn);
  q->setSql(s.sql, s.params);
  q->open();
  // The cached total belongs to the old rows. It is dropped before adoptQuery, so a footer update
  // raised by the new rows computes it again.
  stockTotal_.reset();
  grid_->adoptQuery(std::move(q));
  if (grid_->rowCount() > 0) grid_->setCurrentRow(0);
}

// Runs the last request again and restores the grid filter, so after a command the operator still
// sees the same narrowed list.
void TF_Spxxgl::reloadList() {
  const GridFilter filter = grid_->filter();
  fillList(request_);
  if (!filter.isEmpty()) grid_->setFilter(filter);
}

// Applies the search text, trimmed and upper-cased, so that " ab1 " becomes "AB1". It goes into
// the query or into a grid filter, depending on enterSearch.
void TF_Spxxgl::applySearch() {
  const QString text = search_->text().trimmed().toUpper();
  if (enterSearch()) {
    grid_->clearFilter();
    // A search replaces an earlier click on a class, so the request no longer asks for the class.
    request_.byClass = false;
    request_.search = text;
    fillList(request_);
    return;
  }
  // Remembered for stockTotal, which counts by this text.
  lastSearch_ = text;
  stockTotal_.reset();
  if (text.isEmpty()) {
    grid_->clearFilter();
  } else {
    // Joined by Or, so a row stays when at least one of the filter fields contains the text, in
    // upper or lower case.
    GridFilter f(GridFilter::Join::Or);
    f.setCaseInsensitive(true);
    for (const QString& field : cat::filterFields()) f.add(field, GridFilter::Op::ContainsText, text);
    grid_->setFilter(f);
  }
  updateFooter();
}

// Shows the goods of the clicked class, by a new query or by a grid filter, and gives up the text
// search in either mode.
void TF_Spxxgl::showClass() {
  {
    // Clearing the box would otherwise raise textChanged and run applySearch before the class is
    // applied.
    const QSignalBlocker block(search_);
    search_->clear();
  }
  lastSearch_.clear();
  stockTotal_.reset();
  const QString code = tree_->currentClass();
  if (enterSearch()) {
    grid_->clearFilter();
    request_.byClass = true;
    request_.search.clear();
    request_.classCode = code;
    fillList(request_);
    return;
  }
  // An empty class code means no limit by class, so the filter is removed.
  if (code.isEmpty()) {
    grid_->clearFilter();
  } else {
    GridFilter f;
    // Matches by prefix: code 01 keeps rows whose class code is 01 or 0102 but not 02.
    f.add(QStringLiteral("gc_sn"), GridFilter::Op::BeginsWith, code);
    grid_->setFilter(f);
  }
  updateFooter();
}

// Computed when first needed and then kept, because updateFooter runs at each summary update.
// Whatever changes the rows, the search text or the current class has to reset stockTotal_, or the
// footer would show an old figure.
double TF_Spxxgl::stockTotal() {
  if (!stockTotal_) stockTotal_ = cat::stockTotal(lastSearch_, tree_->currentClass());
  return *stockTotal_;
}

// The goods count is the grid's own row count, while the stock figure comes from the catalogue by
// search text and class.
void TF_Spxxgl::updateFooter() {
  grid_->setFooterText(QStringLiteral("g_sn"), QStringLiteral("商品合计:") + QString::number(grid_->rowCount()));
  // With the stock column hidden, its total is not even computed.
  if (grid_->isColumnVisible(QStringLiteral("g_kc"))) {
    const QString pattern = platform::grid::summaryPattern(ColumnKind::Quantity, platform::grid::numberFormats());
    grid_->setFooterText(QStringLiteral("g_kc"), platform::grid::formatFloat(pattern, stockTotal()));
  }
}

// The precondition of most commands; they return without a message when it does not hold.
bool TF_Spxxgl::hasRows() const { return grid_->rowCount() > 0 && grid_->currentRow() >= 0; }
QString TF_Spxxgl::currentCode() const { return hasRows() ? grid_->currentStr(QStringLiteral("g_sn")) : QString(); }
// Gives 0 without a current row, so callers test hasRows before they use the id.
qint64 TF_Spxxgl::currentId() const { return hasRows() ? grid_->currentValue(QStringLiteral("id")).toLongLong() : 0; }

// Falls back to the current row when none is selected, so a batch command works on at least one
// goods whenever hasRows holds.
QList<qint64> TF_Spxxgl::selectedIds() const {
  QList<int> rows = grid_->selectedRows();
  if (rows.isEmpty() && grid_->currentRow() >= 0) rows << grid_->currentRow();
  QList<qint64> ids;
  for (int r : rows) ids << grid_->value(r, QStringLiteral("id")).toLongLong();
  return ids;
}

// Works like selectedIds but returns the codes, which the batch delete dialog takes.
QStringList TF_Spxxgl::selectedCodes() const {
  QList<int> rows = grid_->selectedRows();
  if (rows.isEmpty() && grid_->currentRow() >= 0) rows << grid_->currentRow();
  QStringList codes;
  for (int r : rows) codes << grid_->str(r, QStringLiteral("g_sn"));
  return codes;
}

// The signal gives a point within the viewport, while the menu needs a point on the screen.
void TF_Spxxgl::openPopup(const QPoint& at) { popup_->popup(grid_->view()->viewport()->mapToGlobal(at)); }

void TF_Spxxgl::addGoods() { openAddDialog(std::nullopt); }

// Serves both adding and pasting; a pasteSource is the id of the goods the dialog starts from.
void TF_Spxxgl::openAddDialog(std::optional<qint64> pasteSource) {
  // Goods cannot be entered before there is a warehouse, so the dialog is not opened at all.
  if (masterdata::warehouses::noWarehouse()) {
    platform::info(QStringLiteral("请先添加仓库信息！"));
    return;
  }
  TF_Spxxgl_Add dialog(gd::Opener::Catalogue, this);
  if (pasteSource) dialog.pasteFrom(*pasteSource);
  platform::showModal(&dialog);
  // Tree and list are read again even after a cancel; only a saved code moves the grid to another
  // goods. The locate has to follow the reload, which puts the grid on its first row.
  tree_->reload(tree_->currentKey());
  reloadList();
  if (!dialog.savedCode().isEmpty()) grid_->locate(QStringLiteral("g_sn"), dialog.savedCode());
}

void TF_Spxxgl::modifyGoods() {
  if (!hasRows()) return;
  const QString code = currentCode();
  TF_Spxxgl_Modi dialog(code, this);
  platform::showModal(&dialog);
  tree_->reload(tree_->currentKey());
  reloadList();
  // Looks for the code the dialog saved, which may differ from the one it was opened with. Without
  // a save the old code leads back to the same goods.
  grid_->locate(QStringLiteral("g_sn"), dialog.savedCode().isEmpty() ? code : dialog.savedCode());
}

void TF_Spxxgl::copyGoods() {
  if (!hasRows()) return;
  copiedId_ = currentId();
}

void TF_Spxxgl::pasteGoods() {
  if (!copiedId_) return;
  // The exchange empties copiedId_ while reading it, so one copy serves one paste and the menu
  // entry stays disabled until the next copy.
  const qint64 source = *std::exchange(copiedId_, std::nullopt);
  openAddDialog(source);
}

void TF_Spxxgl::deleteGoods() {
  if (!hasRows()) return;
  const QString code = currentCode();
  // Checked before the question, so the operator is not asked to confirm a deletion that is
  // already refused. deleteGoods can still return a refusal of its own.
  QString refusal = gd::deleteRefusal(code);
  if (refusal.isEmpty()) {
    if (!platform::askDestructive(gd::kDeleteQuestion)) return;
    refusal = gd::deleteGoods(code);
  }
  if (!refusal.isEmpty()) platform::info(refusal);
  reloadList();
}

// Makes sure disabled goods are shown after the change, so those just disabled do not drop out of
// view. The list is read once either way: directly, or through the toggled handler of the box.
void TF_Spxxgl::reloadAfterDisable() {
  if (showDisabled_->isChecked())
    reloadList();
  else
    showDisabled_->setChecked(true);  // re-reads the list with the disabled goods shown
}

void TF_Spxxgl::toggleDisabled() {
  if (!hasRows()) return;
  cat::toggleDisabled({currentId()});
  reloadAfterDisable();
}

void TF_Spxxgl::batchDisable() {
  if (!hasRows()) return;
  if (!platform::ask(cat::kBatchDisableQuestion)) return;
  cat::toggleDisabled(selectedIds());
  reloadAfterDisable();
}

void TF_Spxxgl::setFixedCost(bool on) {
  if (!hasRows()) return;
  if (!platform::ask(on ? cat::kFixedCostOnQuestion : cat::kFixedCostOffQuestion)) return;
  const QString done = cat::setFixedCost(selectedIds(), on);
  // Read again before the message appears, so the list behind it already shows the new state.
  reloadList();
  platform::info(done);
}

void TF_Spxxgl::changeClass() {
  if (!hasRows()) return;
  const QList<qint64> ids = selectedIds();
  // The dialog gets just the number of goods and returns a class code; the change itself is made
  // here, with the ids taken beforehand.
  TF_Spxxgl_Class dialog(int(ids.size()), this);
  platform::showModal(&dialog);
  // An empty code means that no class was chosen, and then the goods are left alone.
  if (!dialog.chosenCode().isEmpty()) cat::changeClass(ids, dialog.chosenCode());
  reloadList();
}

void TF_Spxxgl::batchDelete() {
  if (!hasRows()) return;
  TF_Spxxgl_Dele dialog(selectedCodes(), this);
  platform::showModal(&dialog);
  // Read again however the dialog ends, since its result is not looked at.
  reloadList();
}

void TF_Spxxgl::minimumStock() {
  if (!hasRows()) return;
  TF_Spxxgl_Zdkc dialog(selectedIds(), this);
  platform::showModal(&dialog);
  reloadList();
}

void TF_Spxxgl::priceLevel() {
  if (!hasRows()) return;
  // Starts from the class of the current goods, which can differ from the class selected in the
  // tree.
  TF_Spxxgl_Pfj dialog(grid_->currentStr(QStringLiteral("gc_sn")), grid_->currentStr(QStringLiteral("gc_name")), this);
  platform::showModal(&dialog);
  reloadList();
}

void TF_Spxxgl::shortCode() {
  if (!hasRows()) return;
  // Noted before the dialog opens, because the reload moves the grid to its first row and the
  // goods has to be found again.
  const QString code = currentCode();
  TF_Spxxgl_JmModi dialog(currentId(), grid_->currentStr(QStringLiteral("g_name")), grid_->currentStr(QStringLiteral("g_jm")),
                          this);
  if (platform::showModal(&dialog) != QDialog::Accepted) return;
  reloadList();
  grid_->locate(QStringLiteral("g_sn"), code);
}

// Loads the report and its rows without showing it; false tells the caller there is nothing to
// preview. With all set, the goods are chosen by search text, class and the box for disabled
// goods, otherwise by the selection.
bool TF_Spxxgl::preparePriceTags(platform::report::Report& report, bool all) {
  platform::report::ReportDataset rows;
  if (all) {
    if (!hasRows()) return false;
    const QString search = search_->text().trimmed();
    rows = cat::priceTagsOfAll(search, tree_->currentClass(), showDisabled_->isChecked());
  } else {
    rows = cat::priceTagsOf(grid_->rowCount() > 0 ? selectedIds() : QList<qint64>());
  }
  if (!report.load(QStringLiteral("goodsprice"))) return false;
  // A tag is no place for a price the operator may not see.
  figures::blankColumns(rows, figures::hiddenGoodsFields());
  // The rows are handed over only after the blanking, so a hidden price does not reach the report.
  report.setLines(rows);
  return true;
}

// Fills the list report from the rows of the grid and not from a new query; false means no rows or
// no report to load.
bool TF_Spxxgl::prepareListPrint(platform::report::Report& report) {
  if (!hasRows()) return false;
  if (!report.load(QStringLiteral("spxxgl"))) return false;
  setCompanyPrintVariables(report, true);
  const QTreeWidgetItem* item = tree_->currentItem();
  // Without a current class the heading variable is set to an empty text.
  report.setVariable(QStringLiteral("goodsclass"), item ? item->text(0) : QString());
  report.setLines(masterdata::gridRows(grid_));
  return true;
}

void TF_Spxxgl::printSelectedTags() {
  platform::report::Report report;
  if (preparePriceTags(report, false)) platform::previewReport(report, this);
}

void TF_Spxxgl::printAllTags() {
  platform::report::Report report;
  if (preparePriceTags(report, true)) platform::previewReport(report, this);
}

void TF_Spxxgl::printList() {
  platform::report::Report report;
  if (prepareListPrint(report)) platform::previewReport(report, this);
}

void TF_Spxxgl::exportList() {
  if (grid_->rowCount() == 0) return;
  grid_->exportWithDialog(windowTitle());
}

void TF_Spxxgl::viewPicture() {
  if (!hasRows()) return;
  masterdata::showPictureDialog(currentCode(), this);
}

// Hangs on the change of the current row, so it follows the arrow keys as well as the mouse. It
// does nothing while the picture box is unchecked.
void TF_Spxxgl::rowClicked() {
  if (!clickPicture_->isChecked() || !hasRows()) return;
  const QString path = masterdata::pictures::picturePath(currentCode());
  // Hiding matters here: the picture of the goods visited before would otherwise stay beside a
  // goods that has none.
  if (!QFile::exists(path)) {
    picture_->hide();
    return;
  }
  documents::ui::showPictureIn(picture_, path);
  placePicture();
  picture_->show();
  // Raised because the label overlaps the other widgets of the window.
  picture_->raise();
}

// In a window higher than 650 the picture keeps its distance from the lower right corner: at 1200
// by 800 it moves to 597, 510. In a lower window its place is fixed.
void TF_Spxxgl::placePicture() {
  if (height() > 650)
    picture_->move(width() - 603, height() - 290);
  else
    picture_->move(382, 309);
}

void TF_Spxxgl::layoutCommand() { gridLayoutCommand(kSpxxglLayout, *grid_); }

void TF_Spxxgl::moveClass() {
  const std::optional<masterdata::goodsclasses::ClassRow> row = tree_->currentRow();
  if (!row) {
    platform::info(QStringLiteral("请选择类别！"));
    return;
  }
  // The root is passed over silently, while a missing selection gets a message.
  if (row->isRoot()) return;
  TF_Spxxgl_Move dialog(*row, this);
  if (platform::showModal(&dialog) != QDialog::Accepted) return;
  // Read without a key, unlike after adding or modifying goods, and then set to the first class.
  tree_->reload();
  if (tree_->topLevelItemCount() > 0) tree_->setCurrentItem(tree_->topLevelItem(0));
  reloadList();
}

void TF_Spxxgl::openImport(GoodsImportKind kind) {
  // Only the import of goods can start from an empty list; the other kinds need a current row.
  if (kind != GoodsImportKind::Goods && !hasRows()) return;
  // The list is read again only when the import returns true.
  if (masterdata::goodsImport()(this, kind, tree_->currentClass())) reloadList();
}

bool TF_Spxxgl::onKey(int key) {
  if (key == Qt::Key_F6) {
    search_->setFocus();
    return true;
  }
  return false;
}

bool TF_Spxxgl::eventFilter(QObject* watched, QEvent* event) {
  // A click on the picture box hides it.
  if (watched == picture_ && event->type() == QEvent::MouseButtonPress) picture_->hide();
  // The press is still passed to the base class, so hiding the picture does not swallow the event.
  return AdminDialog::eventFilter(watched, event);
}

// Only the first show after a close resets the window. Other show events, such as restoring it
// from minimized, leave search and selection alone. The reset comes first, so the window appears
// with fresh data.
void TF_Spxxgl::showEvent(QShowEvent* event) {
  if (stale_) activate();
  AdminDialog::showEvent(event);
}

void TF_Spxxgl::resizeEvent(QResizeEvent* event) {
  AdminDialog::resizeEvent(event);
  // Tested because a resize can come before build has made the label.
  if (picture_) placePicture();
}

// accept and reject both end here in Qt, so one line marks the window for a reset. The reset
// itself waits for the next showEvent, and no query is run while closing.
void TF_Spxxgl::done(int result) {
  stale_ = true;
  AdminDialog::done(result);
}
