/*
 * Runs the stock query dialog with its three pages: current stock, stock at a past date, and stock
 * by batch, which appears under FIFO costing. The widgets are built once; showing the dialog calls
 * activate(), which resets the filters, applies rights and settings and searches the first page.
 * The pages share one class panel, and classes_ keeps the chosen class code per page index. While
 * loading_ is set, changes made from code start no search. From the first page the operator goes
 * on to the goods ledger, the stock check or the average cost dialog.
 */
#include "inventory/ui/kccx.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDateEdit>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include "core/bookslinks.h"
#include "core/gridlayout.h"
#include "core/loginstate.h"
#include "core/rights.h"
#include "core/ui/combos.h"
#include "core/ui/gridmsg.h"
#include "db/datamodule.h"
#include "documents/ui/dialogparts.h"
#include "documents/ui/classpanel.h"
#include "documents/ui/classtree.h"
#include "documents/ui/gridcolumns.h"
#include "documents/ui/gridprint.h"
#include "documents/ui/screenfill.h"
#include "inventory/ledger.h"
#include "inventory/stockrepair.h"
#include "inventory/ui/jxcmx.h"
#include "inventory/ui/kccx_cx.h"
#include "inventory/ui/kccx_hd.h"
#include "inventory/ui/repairdialogs.h"
#include "platform/clock.h"
#include "platform/messages.h"
#include "platform/ui/grid/datagrid.h"
#include "platform/ui/grid/gridmodel.h"
#include "platform/ui/keyfilter.h"
#include "platform/ui/modalhost.h"

using platform::grid::DataGrid;
using platform::grid::GridColumn;
namespace col = documents::ui::columns;
namespace stock = inventory::stock;

namespace {

// The goods of a row, first on the stock and history lists.
QList<GridColumn> kccxGoodsColumns() {
  // The first column also carries the row count in the footer, so a list built on these columns
  // has to keep it.
  return {col::counted(col::text("g_sn", "商品编号", 90)), col::text("g_name", "商品名称", 140),
          col::text("gc_name", "商品类别", 90),           col::text("dw_name", "单位", 50),
          col::text("gg_name", "规格型号", 90),           col::text("color_name", "颜色", 60)};
}

// No column is marked as summed here: the footer figures of this list come from showTotals(),
// which computes them with a separate query.
QList<GridColumn> kccxStockColumns() {
  return kccxGoodsColumns() + QList<GridColumn>{col::number("kcsl", "当前库存", col::Q),
                                                col::text("dw_name2", "单位2", 50),
                                                col::number("fzkc", "单位2库存", col::Q),
                                                col::number("g_zhxs", "转换系数", col::N),
                                                col::number("kczsl", "帐面库存", col::Q),
                                                col::number("xssl", "销售总数", col::Q),
                                                col::number("g_scjj", "上次进价", col::M),
                                                col::number("cbjj", "平均成本", col::M),
                                                col::number("kczje", "库存总值", col::M),
                                                col::number("g_sj", "预设售价", col::M),
                                                col::number("xszje", "售价总值", col::M),
                                                col::number("g_zdkc", "最低库存", col::Q),
                                                col::text("hj_name", "所在货架", 80),
                                                col::text("g_sccs", "生产厂商", 100)};
}

// Unlike the stock list, this one lets the grid sum quantity and value. The average price is left
// out, since adding prices gives no meaningful figure.
QList<GridColumn> kccxHistoryColumns() {
  return kccxGoodsColumns() + QList<GridColumn>{col::number("gl_pjjj", "商品均价", col::M),
                                                col::number("gl_kc", "库存数量", col::Q, true),
                                                col::number("gl_kczje", "库存总值", col::M, true)};
}

// Quantity and amount are summed by the grid, the unit price is not: 2 at 5.00 and 3 at 4.00 give
// 5 pieces and 22.00, while 9.00 would mean nothing.
QList<GridColumn> kccxBatchColumns() {
  return {col::counted(col::text("gl_djh", "单号", 120)),
          col::text("g_sn", "商品编号", 90),
          col::text("g_name", "商品名称", 140),
          col::text("dw_name", "单位", 50),
          col::text("gg_name", "商品规格", 90),
          col::text("color_name", "颜色", 60),
          col::text("gl_kdrq", "入库日期", 90),
          col::number("gl_sysl", "数量", col::Q, true),
          col::number("gl_dj", "单价", col::M),
          col::number("zje", "金额", col::M, true),
          col::text("gc_name", "商品类别", 90),
          col::text("ck_name", "所在仓库", 80),
          col::text("dnote", "单据类型", 90),
          col::text("g_sccs", "生产厂商", 100),
          col::text("g_bz", "备注", 120)};
}

// A read-only field takes no typing, so it needs no character filter. The class fields are made
// this way because their text is set by chooseClass().
QLineEdit* kccxEdit(const char* name, QWidget* parent, bool readOnly = false) {
  auto* e = new QLineEdit(parent);
  e->setObjectName(QString::fromLatin1(name));
  e->setReadOnly(readOnly);
  if (!readOnly) platform::installKeyCharFilter(e);
  return e;
}

QComboBox* kccxCombo(const char* name, QWidget* parent) {
  auto* c = new QComboBox(parent);
  c->setObjectName(QString::fromLatin1(name));
  return c;
}

// The warehouse, class and text fields of a page, in that order, on the row.
void kccxFields(QHBoxLayout* row, QWidget* page, QComboBox*& warehouse, const char* warehouseName,
                QLineEdit*& classField, const char* classFieldName, const char* textCaption, QLineEdit*& text,
                const char* textName) {
  // The widgets are handed back through the reference parameters, which lets the three pages fill
  // their own members from one helper. Creating them in this order also gives the default tab
  // order: warehouse, class, text.
  row->addWidget(new QLabel(QStringLiteral("仓库："), page));
  warehouse = kccxCombo(warehouseName, page);
  classField = kccxEdit(classFieldName, page, true);
  text = kccxEdit(textName, page);
  row->addWidget(warehouse);
  row->addWidget(new QLabel(QStringLiteral("商品类别："), page));
  row->addWidget(classField);
  row->addWidget(new QLabel(QString::fromUtf8(textCaption), page));
  row->addWidget(text);
}

// The export and exit buttons closing a page's row.
void kccxPageEnd(TF_Kccx* screen, QHBoxLayout* row, QWidget* page, const char* exportName, const char* exitName) {
  // The export button calls the screen's exportList(), which picks the grid by the current page,
  // so the helper need not know which page it is closing. Exit rejects the whole dialog.
  auto* exportButton = adminui::button(QStringLiteral("导出"), QString::fromLatin1(exportName), page);
  auto* exit = adminui::button(QStringLiteral("退出"), QString::fromLatin1(exitName), page);
  QObject::connect(exportButton, &QPushButton::clicked, screen, [screen] { screen->exportList(); });
  QObject::connect(exit, &QPushButton::clicked, screen, &QDialog::reject);
  row->addWidget(exportButton);
  row->addWidget(exit);
  row->addStretch();
}

// The footer is switched on for the three lists, as their counts and totals are shown there.
DataGrid* kccxGrid(const char* name, const QList<GridColumn>& columns, QWidget* parent) {
  auto* g = new DataGrid(parent);
  g->setObjectName(QString::fromLatin1(name));
  g->setColumns(columns);
  g->setFooterVisible(true);
  return g;
}

}  // namespace

// Builds the widgets without reading data; the first search waits for showEvent().
TF_Kccx::TF_Kccx(QWidget* parent) : AdminDialog(parent) { build(); }

void TF_Kccx::build() {
  setObjectName(QStringLiteral("TF_Kccx"));
  setWindowTitle(QStringLiteral("当前库存查询"));
  enterMovesFocus_ = false;
  adminui::applyFormBounds(this);
  adminui::applyFontSize(this);
  auto* box = new QVBoxLayout(this);
  cxPage = new QTabWidget(this);
  cxPage->setObjectName(QStringLiteral("cxPage"));
  cxPage->addTab(buildFirstPage(), QStringLiteral("库存变动情况"));
  cxPage->addTab(buildHistoryPage(), QStringLiteral("历史库存查询"));
  cxPage->addTab(buildBatchPage(), QStringLiteral("库存批次查询"));
  box->addWidget(cxPage, 1);

  // One panel serves the three pages. It is created after them because openOnClick needs their
  // class fields to exist, and chooseClass() finds out from the current page which field was
  // meant.
  RzPanel_GClass = new documents::ui::ClassPanel(this);
  DBTreeView = RzPanel_GClass->DBTreeView;
  for (QLineEdit* e : {tsplb, tsplb2, tsplb3}) RzPanel_GClass->openOnClick(e);
  connect(RzPanel_GClass, &documents::ui::ClassPanel::classChosen, this, &TF_Kccx::chooseClass);
  box->addWidget(RzPanel_GClass);

  // Connected after the tabs are added, so building the dialog starts no search. Returning to the
  // first page keeps its list, while the other two pages are read again when they are entered.
  connect(cxPage, &QTabWidget::currentChanged, this, [this](int page) {
    if (loading_) return;
    if (page == 1) searchHistory();
    if (page == 2) searchBatches();
  });
}

// Builds the stock page: filters, button row, grid and context menu. Several buttons and menu
// entries lead to the same methods, so those methods check for themselves whether they may run.
QWidget* TF_Kccx::buildFirstPage() {
  auto* page = new QWidget(this);
  auto* box = new QVBoxLayout(page);
  auto* filters = new QHBoxLayout;
  kccxFields(filters, page, comCk, "comCk", tsplb, "tsplb", "商品编号名称或规格：", tkey, "tkey");
  chk0 = new QCheckBox(QStringLiteral("不显示库存为零的商品"), page);
  chk0->setObjectName(QStringLiteral("chk0"));
  chkJy = new QCheckBox(QStringLiteral("显示禁用商品"), page);
  chkJy->setObjectName(QStringLiteral("chkJy"));
  filters->addWidget(chk0);
  filters->addWidget(chkJy);
  filters->addStretch();
  box->addLayout(filters);

  auto* bar = new QHBoxLayout;
  // The addresses let addButtons store the new buttons in the members. applyRightsAndSettings()
  // uses btn_Ckmx, btnKchd and btn_Prin, so they have to exist before the dialog is first shown.
  documents::ui::addButtons(bar, page,
                            {{&btnCx1, "查询(F2)", "btnCx1", [this] { search(); }},
                             {&btn_All, "全部", "btn_All", [this] { showAll(); }},
                             {&btn_Cz, "查找", "btn_Cz", [this] { findWithDialog(); }},
                             {&btn_Ckmx, "查看明细", "btn_Ckmx", [this] { openDetail(); }},
                             {&btnKchd, "库存核对", "btnKchd", [this] { openStockCheck(); }},
                             {&btn_Prin, "打印", "btn_Prin", [this] { printList(); }},
                             {&btn_Export, "导出", "btn_Export", [this] { exportList(); }},
                             {&btn_Exit, "退出", "btn_Exit", [this] { reject(); }}});
  bar->addStretch();
  box->addLayout(bar);
  connect(tkey, &QLineEdit::returnPressed, this, &TF_Kccx::search);
  connect(comCk, &QComboBox::currentIndexChanged, this, [this] {
    if (!loading_) search();
  });
  // clicked reacts to the operator and not to setChecked(), so code may change these boxes without
  // causing a search.
  for (QCheckBox* c : {chk0, chkJy})
    connect(c, &QCheckBox::clicked, this, [this] {
      if (!loading_) search();
    });

  cxGrid1View = kccxGrid("cxGrid1View", kccxStockColumns(), page);
  cxGrid1View->setToolTip(QString::fromUtf8(stock::kBelowMinimumHint));
  // Goods below their minimum stock, in the colour the hint names.
  cxGrid1View->model()->setRowTextColour([](const platform::grid::GridModel& m, int row) {
    // Both values are read from the row's own fields by name, so kcsl and g_zdkc must stay in the
    // column list. The invalid QColor() stands for no special colour.
    return stock::belowMinimum(m.fieldValue(row, QStringLiteral("kcsl")).toDouble(),
                               m.fieldValue(row, QStringLiteral("g_zdkc")).toDouble())
               ? QColor(245, 143, 152)
               : QColor();
  });
  box->addWidget(cxGrid1View, 1);
  connect(cxGrid1View, &DataGrid::rowActivated, this, [this] { openDetail(); });

  PopupMenu1 = new QMenu(this);
  PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
  // The object names are more than labels: applyRightsAndSettings() looks up N_Detail and N_Cost
  // by name and uses the result without a null test, so a rename has to be made in both places.
  auto item = [&](const char* caption, const char* name, auto slot) {
    QAction* a = PopupMenu1->addAction(QString::fromUtf8(caption));
    a->setObjectName(QString::fromLatin1(name));
    connect(a, &QAction::triggered, this, slot);
    return a;
  };
  item("查看该商品变动情况(&X)", "N_Detail", [this] { openDetail(); });
  QAction* cost = item("修改成本均价(&W)", "N_Cost", [this] { editAverageCost(); });
  item("导出为Excel(&E)", "N_Export", [this] { exportList(); });
  item("复制商品名称(&Y)", "N_CopyName", [this] { copyGoods(QStringLiteral("g_name")); });
  item("复制商品编号(&Z)", "N_CopyCode", [this] { copyGoods(QStringLiteral("g_sn")); });
  QAction* layout = item("定义列表布局(&B)", "N_Layout", [this] { gridLayoutCommand(QStringLiteral("kccx"), *cxGrid1View); });
  cxGrid1View->setContextMenuPolicy(Qt::CustomContextMenu);
  // The caption of the layout command is asked for at each opening of the menu, so it matches the
  // state at that moment.
  connect(cxGrid1View, &QWidget::customContextMenuRequested, this, [this, layout, cost](const QPoint& at) {
    layout->setText(gridLayoutCommandCaption());
    // Under FIFO the batches give what stock leaves at: there is no average to edit.
    cost->setEnabled(inventory::averageCostMethodRefusal().isEmpty());
    PopupMenu1->popup(cxGrid1View->mapToGlobal(at));
  });
  return page;
}

// A change of warehouse searches at once, but a new cut-off date or text takes effect with the
// next search, by button, warehouse or class.
QWidget* TF_Kccx::buildHistoryPage() {
  auto* page = new QWidget(this);
  auto* box = new QVBoxLayout(page);
  auto* filters = new QHBoxLayout;
  filters->addWidget(new QLabel(QStringLiteral("截止时间："), page));
  tdate1 = new QDateEdit(page);
  tdate1->setObjectName(QStringLiteral("tdate1"));
  tdate1->setDisplayFormat(platform::kDateFormat);
  tdate1->setCalendarPopup(true);
  filters->addWidget(tdate1);
  kccxFields(filters, page, comCk2, "comCk2", tsplb2, "tsplb2", "商品名称或编号：", tName, "tName");
  btnSearch1 = adminui::button(QStringLiteral("查询(F2)"), QStringLiteral("btnSearch1"), page);
  filters->addWidget(btnSearch1);
  kccxPageEnd(this, filters, page, "btn_Export2", "btn_Exit2");
  box->addLayout(filters);
  connect(btnSearch1, &QPushButton::clicked, this, &TF_Kccx::searchHistory);
  connect(comCk2, &QComboBox::currentIndexChanged, this, [this] {
    if (!loading_) searchHistory();
  });
  cxGrid2View = kccxGrid("cxGrid2View", kccxHistoryColumns(), page);
  box->addWidget(cxGrid2View, 1);
  return page;
}

// Ticking chkZero searches at once. The warehouse combo has no handler here, unlike on the other
// two pages, so a new warehouse applies from the next search.
QWidget* TF_Kccx::buildBatchPage() {
  auto* page = new QWidget(this);
  auto* box = new QVBoxLayout(page);
  auto* filters = new QHBoxLayout;
  kccxFields(filters, page, comCk3, "comCk3", tsplb3, "tsplb3", "商品名称或编号：", tName3, "tName3");
  btnSearch3 = adminui::button(QStringLiteral("查询(F2)"), QStringLiteral("btnSearch3"), page);
  filters->addWidget(btnSearch3);
  chkZero = new QCheckBox(QStringLiteral("显示数量为0的商品"), page);
  chkZero->setObjectName(QStringLiteral("chkZero"));
  filters->addWidget(chkZero);
  btnDele0 = adminui::button(QStringLiteral("删除库存为0 的数据"), QStringLiteral("btnDele0"), page);
  filters->addWidget(btnDele0);
  kccxPageEnd(this, filters, page, "btn_Export3", "btn_Exit3");
  box->addLayout(filters);
  connect(btnSearch3, &QPushButton::clicked, this, &TF_Kccx::searchBatches);
  connect(chkZero, &QCheckBox::clicked, this, &TF_Kccx::searchBatches);
  connect(btnDele0, &QPushButton::clicked, this, &TF_Kccx::deleteExhausted);
  cxGrid3View = kccxGrid("cxGrid3View", kccxBatchColumns(), page);
  box->addWidget(cxGrid3View, 1);
  return page;
}

// Each showing starts from default filters and fresh data; a dialog that is kept and shown again
// does not return to its earlier list.
void TF_Kccx::showEvent(QShowEvent* event) {
  AdminDialog::showEvent(event);
  activate();
}

// F2 is taken on the first page; elsewhere it is reported as unhandled.
bool TF_Kccx::onKey(int key) {
  if (key == Qt::Key_F2 && cxPage->currentIndex() == 0) {
    search();
    return true;
  }
  return false;
}

// Resets the dialog in one pass under loading_. Filling combos and switching pages emit signals
// that would otherwise query with a mixture of old and new filters.
void TF_Kccx::activate() {
  loading_ = true;
  dialogConditions_ = {};
  // The costing method is stored because searchBatches() also depends on it, not just the
  // visibility of the tab.
  batchPageShown_ = books::fifoCosting();
  cxPage->setTabVisible(2, batchPageShown_);
  cxPage->setCurrentIndex(0);
  inventory::fillWarehouseChoice(comCk, inventory::warehouseChoice(false));
  // The history page takes the same warehouse choice as the first page, but with offersAll
  // cleared, so its list does not offer that entry.
  inventory::WarehouseChoice plain = inventory::warehouseChoice(false);
  plain.offersAll = false;
  inventory::fillWarehouseChoice(comCk2, plain);
  inventory::fillWarehouseChoice(comCk3, inventory::warehouseChoice(true));
  // The fields show the caption for no class while classes_ holds the codes the searches use, so
  // the two have to be reset together.
  for (QLineEdit* e : {tsplb, tsplb2, tsplb3}) e->setText(QStringLiteral("所有类别"));
  for (QString& c : classes_) c.clear();
  for (QLineEdit* e : {tkey, tName, tName3}) e->clear();
  chkZero->setChecked(false);
  tdate1->setDate(platform::clock::today());
  RzPanel_GClass->load(inventory::ledgerClassNodes());
  // The saved layout is loaded before the rights are applied. In the opposite order a stored
  // layout could bring back price columns the operator may not see.
  loadGridLayout(QStringLiteral("kccx"), *cxGrid1View);
  applyRightsAndSettings();
  // Has to come before search(), which returns at once while loading_ is set.
  loading_ = false;
  search();
}

// Expects the grids, the buttons and PopupMenu1 to be built. Rights decide on price columns and
// actions; settings decide on the second unit, the shelf and the book stock columns.
void TF_Kccx::applyRightsAndSettings() {
  const LoginState& s = loginState();
  btnKchd->setEnabled(hasPermission(QStringLiteral("kcgl"), 12));
  // The detail ledger opens from the main window by tjgl 1: the same right opens it here.
  btn_Ckmx->setEnabled(hasPermission(QStringLiteral("tjgl"), 1));
  PopupMenu1->findChild<QAction*>(QStringLiteral("N_Detail"))->setEnabled(btn_Ckmx->isEnabled());
  PopupMenu1->findChild<QAction*>(QStringLiteral("N_Cost"))->setEnabled(hasPermission(QStringLiteral("kcgl"), 13));
  const bool secondUnit = books::settingOn(QStringLiteral("cs_cs003"));
  // The second unit, its stock and its conversion factor come and go together, since the converted
  // stock cannot be read without the other two.
  for (const char* f : {"dw_name2", "fzkc", "g_zhxs"}) cxGrid1View->setColumnVisible(QString::fromLatin1(f), secondUnit);
  for (const char* f : {"g_scjj", "cbjj", "kczje"}) cxGrid1View->setColumnVisible(QString::fromLatin1(f), s.canSeeCostPrice);
  for (const char* f : {"g_sj", "xszje"}) cxGrid1View->setColumnVisible(QString::fromLatin1(f), s.canSeeSalePrice);
  cxGrid1View->setColumnVisible(QStringLiteral("kczsl"), stock::bookStockShown());
  cxGrid1View->setColumnVisible(QStringLiteral("hj_name"), books::settingOn(QStringLiteral("cs_cs012")));
  for (const char* f : {"gl_pjjj", "gl_kczje"}) cxGrid2View->setColumnVisible(QString::fromLatin1(f), s.canSeeCostPrice);
  for (const char* f : {"gl_dj", "zje"}) cxGrid3View->setColumnVisible(QString::fromLatin1(f), s.canSeeCostPrice);
  // The list holds both cost and sale prices, so printing needs both rights.
  btn_Prin->setEnabled(s.canSeeCostPrice && s.canSeeSalePrice);
}

// The page index selects the field, the slot in classes_ and the search. On page 1 the code goes
// to classes_[1], the name to tsplb2, and searchHistory() runs. An empty name shows the caption
// for no class.
void TF_Kccx::chooseClass(const QString& code, const QString& name) {
  const int page = cxPage->currentIndex();
  QLineEdit* field = page == 0 ? tsplb : page == 1 ? tsplb2 : tsplb3;
  classes_[page] = code;
  field->setText(name.isEmpty() ? QStringLiteral("所有类别") : name);
  if (page == 0) search();
  if (page == 1) searchHistory();
  if (page == 2) searchBatches();
}

// Starts from the conditions of the find dialog and then overwrites the fields that have a widget
// on the page, so warehouse, class, text and the two boxes come from what is on screen.
stock::StockSearch TF_Kccx::currentSearch() const {
  stock::StockSearch s = dialogConditions_;
  s.warehouse = comboKey(comCk, comCk->currentIndex());
  s.classSn = classes_[0];
  s.text = tkey->text();
  s.hideZero = chk0->isChecked();
  s.showDisabled = chkJy->isChecked();
  return s;
}

// The conditions from the find dialog serve a single list query and are then dropped. The next F2
// goes by the page's own filters again.
void TF_Kccx::search() {
  if (loading_) return;
  documents::ui::fillGrid(cxGrid1View, stock::stockStatement(currentSearch()));
  dialogConditions_ = {};
  showTotals();
}

// Writes the five footer figures from the result of stockTotals(), since the columns do not sum
// themselves. With no rows the totals query is skipped and the defaults are shown. During an
// export the method returns at once and the footer stays as it is.
void TF_Kccx::showTotals() {
  if (exporting_) return;
  cxGrid1View->fetchAll();
  stock::StockTotals t;
  if (cxGrid1View->rowCount() > 0) t = stock::stockTotals(currentSearch());
  // Quantities and money use different decimal settings, so the caller passes the count: 12.5 with
  // two decimals becomes "12.50".
  auto footer = [&](const char* field, double v, int decimals) {
    cxGrid1View->setFooterText(QString::fromLatin1(field), QString::number(v, 'f', decimals));
  };
  footer("kcsl", t.qty, books::qtyDecimals());
  footer("xssl", t.sold, books::qtyDecimals());
  footer("kczsl", t.book, books::qtyDecimals());
  footer("kczje", t.stockValue, books::totalDecimals());
  footer("xszje", t.saleValue, books::totalDecimals());
}

// Goes back to the first warehouse entry, no class and no text in one step, with loading_ holding
// off the search that the combo would start. The two check boxes are not touched, so goods they
// leave out remain left out.
void TF_Kccx::showAll() {
  loading_ = true;
  comCk->setCurrentIndex(0);
  tsplb->setText(QStringLiteral("所有类别"));
  classes_[0].clear();
  tkey->clear();
  btnKchd->setEnabled(hasPermission(QStringLiteral("kcgl"), 12));
  loading_ = false;
  search();
}

// A cancelled dialog leaves list and filters unchanged. The warehouse comes back as an index into
// comCk, so the dialog has to list warehouses in the same order as this combo.
void TF_Kccx::findWithDialog() {
  const TF_Kccx_Cx::Result r = TF_Kccx_Cx::choose(this);
  if (!r.confirmed) return;
  // Without the flag, the new index would start a search of its own before the other conditions
  // are in place.
  loading_ = true;
  comCk->setCurrentIndex(r.warehouseIndex);
  loading_ = false;
  dialogConditions_ = {};
  if (r.filtersSupplier()) dialogConditions_.supplierSn = r.supplierSn;
  // Comparison and quantity are taken over as a pair; without a stock condition both stay at their
  // defaults.
  if (r.filtersStock()) {
    dialogConditions_.comparison = r.comparison;
    dialogConditions_.quantity = r.quantity;
  }
  search();
}

// A double click and the menu come here as well as the button, so the right is tested through the
// button's state and a current row is required. The ledger opens modally on that row's goods, and
// this list is not searched again afterwards.
void TF_Kccx::openDetail() {
  if (!btn_Ckmx->isEnabled() || cxGrid1View->rowCount() == 0 || cxGrid1View->currentRow() < 0) return;
  cxGrid1View->fetchAll();
  TF_Jxcmx::openForGoods({cxGrid1View->currentStr(QStringLiteral("g_sn")), cxGrid1View->currentStr(QStringLiteral("g_name"))},
                         this);
}

// The list is read to its end before the check dialog opens. The dialog's result is not used, so
// the grid keeps its rows until the next search.
void TF_Kccx::openStockCheck() {
  if (!btnKchd->isEnabled()) return;
  cxGrid1View->fetchAll();
  TF_kccx_Hd check(this);
  platform::showModal(&check);
}

// Tests the right and the costing method itself and does not rely on the state of the menu entry.
// Under a method that refuses average costs it ends without a message.
void TF_Kccx::editAverageCost() {
  if (!hasPermission(QStringLiteral("kcgl"), 13) || cxGrid1View->rowCount() == 0 || cxGrid1View->currentRow() < 0) return;
  if (!inventory::averageCostMethodRefusal().isEmpty()) return;
  cxGrid1View->fetchAll();
  // The code is copied before the dialog opens because search() replaces the rows, and it is
  // needed afterwards to find the same goods again.
  const QString goods = cxGrid1View->currentStr(QStringLiteral("g_sn"));
  // The dialog gets the warehouse both as text to show and as key, taken from the current choice
  // in comCk, together with the average cost in the current row.
  TF_Kccx_Jj dialog({.goodsCode = goods,
                     .goodsName = cxGrid1View->currentStr(QStringLiteral("g_name")),
                     .warehouseText = comCk->currentText(),
                     .warehouseKey = comboKey(comCk, comCk->currentIndex()),
                     .currentCost = cxGrid1View->num(cxGrid1View->currentRow(), QStringLiteral("cbjj"))},
                    this);
  if (platform::showModal(&dialog) != QDialog::Accepted) return;
  search();
  // The new list is loaded in full before locate(), so goods far down the list can be found too.
  cxGrid1View->fetchAll();
  cxGrid1View->locate(QStringLiteral("g_sn"), goods);
}

// Serves both copy entries of the menu; the caller names the column. Without a current row the
// clipboard keeps its content.
void TF_Kccx::copyGoods(const QString& field) {
  if (cxGrid1View->rowCount() == 0 || cxGrid1View->currentRow() < 0) return;
  QApplication::clipboard()->setText(cxGrid1View->currentStr(field));
}

// Rows not fetched yet would be missing on paper, so the list is read to its end first. The
// warehouse name and the company details go along as named values for the print form.
void TF_Kccx::printList() {
  if (!btn_Prin->isEnabled() || cxGrid1View->rowCount() == 0) return;
  cxGrid1View->fetchAll();
  const LoginState& s = loginState();
  documents::ui::printGridList(QStringLiteral("kccx"), cxGrid1View,
                               {{QStringLiteral("ckName"), comCk->currentText()},
                                {QStringLiteral("comName"), s.companyName},
                                {QStringLiteral("comTele"), s.companyPhone},
                                {QStringLiteral("comLxr"), s.companyContact},
                                {QStringLiteral("comNote"), s.companyNote},
                                {QStringLiteral("comAddress"), s.companyAddress}},
                               this);
}

bool TF_Kccx::exportList() {
  // The order of the grids has to match the order in which build() adds the tabs.
  DataGrid* grid = cxPage->currentIndex() == 0 ? cxGrid1View : cxPage->currentIndex() == 1 ? cxGrid2View : cxGrid3View;
  if (grid->rowCount() == 0) return false;
  // The totals were computed with the list: the export runs without recomputing them.
  exporting_ = true;
  const bool done = grid->exportWithDialog(windowTitle());
  exporting_ = false;
  return done;
}

// An empty warehouse combo has no key to search by, so nothing is read. The date is passed as text
// in the same format the date field displays.
void TF_Kccx::searchHistory() {
  if (loading_ || comCk2->count() == 0) return;
  documents::ui::fillGrid(cxGrid2View, stock::historyStatement({.warehouse = comboKey(comCk2, comCk2->currentIndex()),
                                             .date = tdate1->date().toString(platform::kDateFormat),
                                             .classSn = classes_[1],
                                             .text = tName->text()}));
}

// Besides the usual guards, nothing is read unless activate() found FIFO costing, since the page
// is hidden otherwise.
void TF_Kccx::searchBatches() {
  if (loading_ || !batchPageShown_ || comCk3->count() == 0) return;
  documents::ui::fillGrid(cxGrid3View, stock::batchStatement({.warehouse = comboKey(comCk3, comCk3->currentIndex()),
                                           .classSn = classes_[2],
                                           .text = tName3->text(),
                                           .showZero = chkZero->isChecked()}));
}

// Asks first and changes nothing on a refusal. What is deleted depends on the warehouse in comCk3;
// class, text and chkZero narrow the list but not the deletion.
void TF_Kccx::deleteExhausted() {
  if (cxGrid3View->rowCount() == 0) return;
  if (!platform::askDestructive(QString::fromUtf8(stock::kDeleteExhaustedQuestion))) return;
  // The list's statement is read to its end and the grid emptied before the delete, so no open
  // query or outdated row remains while batches go. The search afterwards shows what is left.
  cxGrid3View->fetchAll();
  cxGrid3View->clear();
  stock::deleteExhaustedBatches(comboKey(comCk3, comCk3->currentIndex()));
  searchBatches();
}
