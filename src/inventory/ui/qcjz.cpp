/*
 * Shows goods beside the stock of one warehouse and lets the operator open, change, remove or
 * bulk-open opening stock, with fifo_ choosing between one row per goods and one row per batch.
 * The constructor builds the widgets without data; the first show runs activate(), which fills the
 * warehouse combo and then both lists. Later events go through reloadGoods() and reloadStock(),
 * which query for the warehouse selected in comCk. The writes happen in modal dialogs, and their
 * outcome decides which lists are read again. loading_ mutes the change signals while activate()
 * sets the controls up.
 */
#include "inventory/ui/qcjz.h"

#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include "core/ui/combos.h"
#include "db/datamodule.h"
#include "documents/ui/classtree.h"
#include "documents/ui/dialoghooks.h"
#include "documents/ui/gridcolumns.h"
#include "documents/ui/screenfill.h"
#include "inventory/ledger.h"
#include "inventory/openingstock.h"
#include "inventory/ui/qcjz_dialogs.h"
#include "inventory/ui/repairdialogs.h"
#include "platform/messages.h"
#include "platform/ui/grid/datagrid.h"
#include "platform/ui/grid/gridmodel.h"
#include "platform/ui/keyfilter.h"
#include "platform/ui/modalhost.h"

using platform::grid::DataGrid;
namespace col = documents::ui::columns;
namespace op = inventory::opening;

namespace {

// Fields that both the goods filter and the stock search look through, so a text finds goods the
// same way on either side. The list is built once and returned by reference.
const QStringList& qcjzFilterFields() {
  static const QStringList f{"g_name", "g_jm", "g_sn", "g_sptm", "gg_name"};
  return f;
}

// Builds a goods list for either costing: FIFO shows the maker where the other shows the colour.
// The class page's two lists come from here too, so filtering, row colour and locating by g_sn
// work alike on them.
DataGrid* qcjzGoodsGrid(const char* name, bool fifo, QWidget* parent) {
  auto* g = new DataGrid(parent);
  g->setObjectName(QString::fromLatin1(name));
  platform::grid::GridColumn code = col::text("g_sn", "商品编号", 90);
  code.summary = platform::grid::SummaryKind::Count;
  if (fifo)
    g->setColumns({code, col::text("g_name", "商品名称", 140), col::text("dw_name", "单位", 50),
                   col::text("gg_name", "产品规格", 90), col::text("g_sccs", "生产厂商", 100), col::hidden("gsn")});
  else
    g->setColumns({code, col::text("g_name", "商品名称", 140), col::text("dw_name", "单位", 50),
                   col::text("gg_name", "规格", 90), col::text("color_name", "颜色", 60), col::hidden("gsn")});
  g->setFooterVisible(true);
  g->setFooterText(QStringLiteral("g_sn"), QStringLiteral("商品合计："));
  // Goods that already have a stock row in the warehouse.
  g->model()->setRowTextColour([](const platform::grid::GridModel& m, int row) {
    // An empty gsn gives an invalid QColor, which leaves the row in its normal colour; any other
    // value paints the text pink, as the hint under the list explains.
    return m.fieldValue(row, QStringLiteral("gsn")).toString().isEmpty() ? QColor() : QColor(245, 143, 152);
  });
  return g;
}

// The opening dialog of the screen's costing (the FIFO one is a class of its own).
int showOpeningDialog(const TF_Qcjz_Add::Input& input, QWidget* parent) {
  // The two dialogs are different types, so each gets its own branch and lives on the stack just
  // for its modal run. The result is the dialog code, which the callers compare with
  // QDialog::Accepted.
  if (input.fifo) {
    TF_QcjzXc_Add dialog(input, parent);
    return platform::showModal(&dialog);
  }
  TF_Qcjz_Add dialog(input, parent);
  return platform::showModal(&dialog);
}

}  // namespace

// No data is read here. fifo_ must be set before build(), since it decides the object name, the
// columns and whether the class pages exist at all.
TF_Qcjz::TF_Qcjz(bool fifo, QWidget* parent) : AdminDialog(parent), fifo_(fifo) { build(); }

void TF_Qcjz::build() {
  setObjectName(fifo_ ? QStringLiteral("TF_QcjzXc") : QStringLiteral("TF_Qcjz"));
  setWindowTitle(QStringLiteral("库存商品期初建帐"));
  enterMovesFocus_ = false;
  adminui::applyFormBounds(this);
  adminui::applyFontSize(this);
  auto* box = new QHBoxLayout(this);

  auto* left = new QGroupBox(QStringLiteral("未建账商品信息"), this);
  auto* l = new QVBoxLayout(left);
  auto* lbar = new QHBoxLayout;
  lbar->addWidget(new QLabel(QStringLiteral("商品编号或名称："), left));
  tFilter = new QLineEdit(left);
  tFilter->setObjectName(QStringLiteral("tFilter"));
  platform::installKeyCharFilter(tFilter);
  lbar->addWidget(tFilter);
  btnAdd = adminui::button(QStringLiteral("增加到仓库(F2)"), QStringLiteral("btnAdd"), left);
  btnPl = adminui::button(QStringLiteral("批量建账"), QStringLiteral("btnPl"), left);
  lbar->addWidget(btnAdd);
  lbar->addWidget(btnPl);
  l->addLayout(lbar);
  // Under FIFO PageControl1 stays null, and other methods test that pointer to tell whether there
  // is a class page. In the other case cxGridGoods points at the list inside the pages, so later
  // code can use it either way.
  if (fifo_) {
    cxGridGoods = qcjzGoodsGrid("cxGridGoods", true, left);
    l->addWidget(cxGridGoods, 1);
  } else {
    PageControl1 = new documents::ui::GoodsPages(
        {.listCaption = QStringLiteral("商品信息清单"),
         .classCaption = QStringLiteral("商品分类表"),
         .listName = "cxGridGoods",
         .classListName = "cxGridClassGoods"},
        [](QWidget* parent, const char* name) { return qcjzGoodsGrid(name, false, parent); }, left);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    cxGridGoods = PageControl1->list;
    l->addWidget(PageControl1, 1);
    // The page shown decides which grid and class reloadGoods() uses, so a page switch has to
    // query again. The loading_ test keeps activate() from causing extra queries when it selects
    // the first page and a class.
    connect(PageControl1, &QTabWidget::currentChanged, this, [this] {
      if (!loading_) reloadGoods();
    });
    connect(PageControl1->tree, &QTreeWidget::currentItemChanged, this, [this] {
      if (!loading_) reloadGoods();
    });
    // The class page has a grid of its own, so activating a row there needs its own connection;
    // the plain list is connected below for both costings.
    connect(PageControl1->classList, &DataGrid::rowActivated, this, &TF_Qcjz::addGoods);
  }
  connect(cxGridGoods, &DataGrid::rowActivated, this, &TF_Qcjz::addGoods);
  lblGoodsHint = new QLabel(goodsListHint(fifo_), left);
  lblGoodsHint->setObjectName(QStringLiteral("lblGoodsHint"));
  lblGoodsHint->setWordWrap(true);
  l->addWidget(lblGoodsHint);
  box->addWidget(left, 1);

  auto* right = new QGroupBox(QStringLiteral("库存商品"), this);
  right->setMinimumWidth(569);
  auto* r = new QVBoxLayout(right);
  auto* rbar = new QHBoxLayout;
  rbar->addWidget(new QLabel(QStringLiteral("选择仓库："), right));
  comCk = new QComboBox(right);
  comCk->setObjectName(QStringLiteral("comCk"));
  rbar->addWidget(comCk);
  rbar->addWidget(new QLabel(QStringLiteral("商品相关信息："), right));
  tSearch = new QLineEdit(right);
  tSearch->setObjectName(QStringLiteral("tSearch"));
  platform::installKeyCharFilter(tSearch);
  rbar->addWidget(tSearch);
  r->addLayout(rbar);
  auto* rbar2 = new QHBoxLayout;
  btnSearch = adminui::button(QStringLiteral("商品查询(F4)"), QStringLiteral("btnSearch"), right);
  btnModi = adminui::button(QStringLiteral("修改数量或成本价(F3)"), QStringLiteral("btnModi"), right);
  btnExit = adminui::button(QStringLiteral("退出(Esc)"), QStringLiteral("btnExit"), right);
  for (QPushButton* b : {btnSearch, btnModi, btnExit}) rbar2->addWidget(b);
  r->addLayout(rbar2);
  cxGridStock = new DataGrid(right);
  cxGridStock->setObjectName(QStringLiteral("cxGridStock"));
  platform::grid::GridColumn code = col::text("g_sn", "商品编号", 90);
  code.summary = platform::grid::SummaryKind::Count;
  QList<platform::grid::GridColumn> columns{code, col::text("g_name", "商品名称", 140), col::text("gc_name", "类别", 80),
                                            col::text("dw_name", "单位", 50)};
  // The quantity, cost and date fields differ by costing: gl_sl, gl_dj and gl_kdrq belong to a
  // batch, kc_sl and kc_cbj to the goods. modifyRow() makes the same choice when it reads a row,
  // so a renamed field has to change in both places.
  if (fifo_) {
    columns << col::text("gg_name", "产品规格", 90) << col::number("gl_sl", "库存数量", col::Q)
            << col::number("gl_dj", "成本价", col::M) << col::text("gl_kdrq", "入库日期", 90);
  } else {
    columns << col::text("gg_name", "规格型号", 90) << col::text("color_name", "颜色", 60)
            << col::number("kc_sl", "库存数量", col::Q) << col::number("kc_cbj", "成本价", col::M);
  }
  // Hidden fields that the code works with: ggsn drives the row colour and blocks modifyRow(), id
  // names the batch under FIFO, and gc_sn is the class that showClassOfRow() filters on.
  columns << col::hidden("ggsn") << col::hidden("id") << col::hidden("gc_sn");
  cxGridStock->setColumns(columns);
  // deleteSelected() takes its goods from the selected rows, so several can be removed in one go.
  cxGridStock->setMultiSelect(true);
  cxGridStock->setFooterVisible(true);
  cxGridStock->setFooterText(QStringLiteral("g_sn"), QStringLiteral("合计："));
  cxGridStock->setToolTip(QStringLiteral("文字为绿色的商品，表示已经发生过业务。"));
  // Goods with business in the warehouse apart from the opening; the others in red.
  cxGridStock->model()->setRowTextColour([](const platform::grid::GridModel& m, int row) {
    // A filled ggsn marks goods with business, which modifyRow() refuses to change; red rows are
    // those it still lets through.
    return m.fieldValue(row, QStringLiteral("ggsn")).toString().isEmpty() ? QColor(Qt::red) : QColor(0, 174, 174);
  });
  r->addWidget(cxGridStock, 1);
  r->addWidget(new QLabel(QStringLiteral("文字为绿色的商品，表示已经发生过业务。"), right));
  lblStockHint = new QLabel(stockListHint(fifo_), right);
  lblStockHint->setObjectName(QStringLiteral("lblStockHint"));
  lblStockHint->setWordWrap(true);
  r->addWidget(lblStockHint);
  box->addWidget(right, 1);

  PopupMenu1 = new QMenu(this);
  // Adds one menu entry, names the action and connects it. The slot is taken by value and copied
  // into the connection, so nothing refers to this local helper after build() returns.
  auto item = [&](const char* caption, const char* name, auto slot) {
    QAction* a = PopupMenu1->addAction(QString::fromUtf8(caption));
    a->setObjectName(QString::fromLatin1(name));
    connect(a, &QAction::triggered, this, slot);
  };
  item("修改数量或成本价(&W)", "N_Modi", [this] { modifyRow(); });
  item("显示该类别商品(&X)", "N_Class", [this] { showClassOfRow(); });
  item("删除所选商品(&Y)", "N_Dele", [this] { deleteSelected(); });
  item("显示所有商品(&Z)", "N_All", [this] { showAllRows(); });
  // Qt emits customContextMenuRequested only under this policy. The signal gives a position in the
  // grid's own coordinates, while popup() wants screen coordinates, hence mapToGlobal().
  cxGridStock->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(cxGridStock, &QWidget::customContextMenuRequested, this,
          [this](const QPoint& at) { PopupMenu1->popup(cxGridStock->mapToGlobal(at)); });

  connect(btnAdd, &QPushButton::clicked, this, &TF_Qcjz::addGoods);
  connect(btnPl, &QPushButton::clicked, this, &TF_Qcjz::bulkOpen);
  connect(btnSearch, &QPushButton::clicked, this, &TF_Qcjz::filterStock);
  connect(btnModi, &QPushButton::clicked, this, &TF_Qcjz::modifyRow);
  connect(btnExit, &QPushButton::clicked, this, &QDialog::reject);
  connect(cxGridStock, &DataGrid::rowActivated, this, &TF_Qcjz::modifyRow);
  // Filters while typing, on the goods list now in view. The text is trimmed and put in upper case
  // first, so " ab1 " is looked up as "AB1"; reloadGoods() prepares it the same way.
  connect(tFilter, &QLineEdit::textChanged, this, [this](const QString& text) {
    activeGoodsGrid()->filterContains(qcjzFilterFields(), text.trimmed().toUpper());
  });
  // Both lists depend on the warehouse: the goods list for its marks, the stock list for its rows.
  // While activate() fills the combo the signal is ignored, because activate() loads both lists
  // itself at the end.
  connect(comCk, &QComboBox::currentIndexChanged, this, [this] {
    if (loading_) return;
    reloadGoods();
    reloadStock();
  });
}

void TF_Qcjz::showEvent(QShowEvent* event) {
  AdminDialog::showEvent(event);
  // A dialog gets a show event each time it becomes visible, so the flag limits the fill to the
  // first one. Calling activate() earlier sets the flag too and the show then does nothing more.
  if (!activated_) activate();
}

bool TF_Qcjz::activate() {
  activated_ = true;
  // Stays true until both lists are loaded. Filling the combo, choosing the page and selecting a
  // class all emit change signals, and each would otherwise start a query of its own.
  loading_ = true;
  fillKeyedCombo(comCk, QStringLiteral("jxc_ckxx"), QStringLiteral("ck_name"), QString(), QStringLiteral("id"),
                 QStringLiteral("ck_sn"));
  // Opening stock needs a warehouse to go into. The screen is closed before the warehouse list
  // opens, and that list gets this dialog's parent rather than the closing dialog.
  if (comCk->count() == 0) {
    loading_ = false;
    platform::info(QString::fromUtf8(op::kNoWarehouse));
    reject();
    documents::ui::dialogHooks().manageWarehouses(parentWidget());
    return false;
  }
  comCk->setCurrentIndex(0);
  if (PageControl1) {
    documents::ui::ClassTreeView* tree = PageControl1->tree;
    tree->load(inventory::ledgerClassNodes());
    PageControl1->setCurrentIndex(0);
    // The first class without subclasses, in tree order.
    for (QTreeWidgetItemIterator it(tree); *it; ++it) {
      // The parent test leaves out top-level nodes, even childless ones. With a root holding A and
      // B, and A holding A1, the walk passes the root and A and stops at A1. If no node fits, the
      // tree keeps the selection it had.
      if ((*it)->childCount() == 0 && (*it)->parent()) {
        tree->setCurrentItem(*it);
        break;
      }
    }
  }
  reloadGoods();
  reloadStock();
  loading_ = false;
  return true;
}

DataGrid* TF_Qcjz::activeGoodsGrid() const { return PageControl1 ? PageControl1->activeList() : cxGridGoods; }

// The key stored with the combo entry, not the name shown. The dialogs receive the name
// separately, from currentText(), for display.
QString TF_Qcjz::warehouse() const { return comboKey(comCk, comCk->currentIndex()); }

// Queries for the visible goods list. The tree's class is passed just when the class page is in
// front; the plain list passes an empty class. A filter text still in tFilter is applied again to
// the new rows, so a reload keeps what the operator was looking for.
void TF_Qcjz::reloadGoods() {
  if (comCk->count() == 0) return;
  DataGrid* grid = activeGoodsGrid();
  const QString classSn = PageControl1 && grid == PageControl1->classList ? PageControl1->tree->currentClass() : QString();
  documents::ui::fillGrid(grid, op::goodsListStatement(warehouse(), classSn));
  if (!tFilter->text().trimmed().isEmpty()) grid->filterContains(qcjzFilterFields(), tFilter->text().trimmed().toUpper());
}

// Ends in filterStock(), so the text in tSearch also holds for the new rows. A class filter set by
// showClassOfRow() does not outlast a reload, because it leaves tSearch empty and an empty text
// clears the filter.
void TF_Qcjz::reloadStock() {
  if (comCk->count() == 0) return;
  documents::ui::fillGrid(cxGridStock, fifo_ ? op::batchListStatement(warehouse()) : op::openingListStatement(warehouse()));
  filterStock();
}

// Runs on F4, on the button and after a reload, not while typing. A text of blanks counts as empty
// and shows the full list.
void TF_Qcjz::filterStock() {
  const QString text = tSearch->text().trimmed().toUpper();
  if (text.isEmpty())
    cxGridStock->clearFilter();
  else
    cxGridStock->filterContains(qcjzFilterFields(), text);
}

void TF_Qcjz::showAllRows() {
  tSearch->clear();
  filterStock();
}

// The class is read from the current row before the filter changes the rows. tSearch is emptied so
// that it does not show a text that no longer applies.
void TF_Qcjz::showClassOfRow() {
  if (cxGridStock->rowCount() == 0 || cxGridStock->currentRow() < 0) return;
  const QString classSn = cxGridStock->currentStr(QStringLiteral("gc_sn"));
  tSearch->clear();
  cxGridStock->filterContains({QStringLiteral("gc_sn")}, classSn);
}

// Opens the entry dialog for the current goods of the visible list, with quantity 0 and the cost
// taken from g_jj. The goods code is kept aside, because the reload replaces the rows and the code
// is needed to find the goods again.
void TF_Qcjz::addGoods() {
  DataGrid* grid = activeGoodsGrid();
  if (grid->rowCount() == 0 || grid->currentRow() < 0) return;
  const QString goods = grid->currentStr(QStringLiteral("g_sn"));
  op::OpeningEntry e{.goods = goods,
                     .warehouse = warehouse(),
                     .warehouseName = comCk->currentText(),
                     .qty = 0,
                     .cost = grid->num(grid->currentRow(), QStringLiteral("g_jj"))};
  // The refusal that stops before the dialog opens.
  const QString refusal = fifo_ ? op::batchAddRefusal({.goods = goods, .warehouse = e.warehouse, .receiptDate = "-"})
                                : op::addRefusal({.goods = goods, .warehouse = e.warehouse});
  // Checking here spares the operator from filling in a dialog that would be refused. Under FIFO
  // the receipt date is not chosen yet, so "-" is passed for it; the real date goes to
  // op::addBatch() when the dialog is confirmed.
  if (!refusal.isEmpty()) {
    platform::info(refusal);
    return;
  }
  TF_Qcjz_Add::Input input{.modify = false,
                           .fifo = fifo_,
                           .entry = e,
                           .name = grid->currentStr(QStringLiteral("g_name")),
                           .unit = grid->currentStr(QStringLiteral("dw_name")),
                           .spec = grid->currentStr(QStringLiteral("gg_name")),
                           .maker = grid->currentStr(QStringLiteral("g_sccs"))};
  const int result = showOpeningDialog(input, this);
  // Both lists are read again: the goods may now carry the pink mark and the stock list has a new
  // row. After a cancel nothing is queried.
  if (result == QDialog::Accepted) {
    reloadGoods();
    reloadStock();
  }
  activeGoodsGrid()->locate(QStringLiteral("g_sn"), goods);
}

// Changes the opening entry of the current stock row. Goods with business are turned away before
// the dialog opens. Under FIFO the row stands for a batch, so its receipt date and id go along; in
// the other case the date is empty and the id is 0.
void TF_Qcjz::modifyRow() {
  if (cxGridStock->rowCount() == 0 || cxGridStock->currentRow() < 0) return;
  const int row = cxGridStock->currentRow();
  if (!cxGridStock->str(row, QStringLiteral("ggsn")).isEmpty()) {
    platform::info(QString::fromUtf8(op::kHasBusiness));
    return;
  }
  const QString goods = cxGridStock->str(row, QStringLiteral("g_sn"));
  TF_Qcjz_Add::Input input{
      .modify = true,
      .fifo = fifo_,
      .entry = {.goods = goods,
                .warehouse = warehouse(),
                .warehouseName = comCk->currentText(),
                .qty = cxGridStock->num(row, fifo_ ? QStringLiteral("gl_sl") : QStringLiteral("kc_sl")),
                .cost = cxGridStock->num(row, fifo_ ? QStringLiteral("gl_dj") : QStringLiteral("kc_cbj")),
                .receiptDate = fifo_ ? cxGridStock->str(row, QStringLiteral("gl_kdrq")) : QString(),
                .batchId = fifo_ ? cxGridStock->value(row, QStringLiteral("id")).toLongLong() : 0},
      .name = cxGridStock->str(row, QStringLiteral("g_name")),
      .unit = cxGridStock->str(row, QStringLiteral("dw_name")),
      .spec = cxGridStock->str(row, QStringLiteral("gg_name")),
      .maker = fifo_ ? cxGridStock->str(row, QStringLiteral("g_sccs")) : QString()};
  const int result = showOpeningDialog(input, this);
  // The goods list shows neither quantity nor cost, so the stock list alone is read again.
  if (result == QDialog::Accepted) reloadStock();
  cxGridStock->locate(QStringLiteral("g_sn"), goods);
}

void TF_Qcjz::deleteSelected() {
  if (cxGridStock->rowCount() == 0) return;
  QStringList goods;
  for (int row : cxGridStock->selectedRows()) goods << cxGridStock->str(row, QStringLiteral("g_sn"));
  // With no selection the current row is taken. The dialog shows how many entries the list holds
  // before anything is deleted.
  if (goods.isEmpty() && cxGridStock->currentRow() >= 0) goods << cxGridStock->currentStr(QStringLiteral("g_sn"));
  bool deleted = false;
  if (fifo_) {
    TF_QcjzXc_Dele dialog(warehouse(), goods, this);
    platform::showModal(&dialog);
    // The dialog can stay open for several runs, so its own deletedAny() is asked instead of the
    // modal result.
    deleted = dialog.deletedAny();
  } else {
    TF_Qcjz_Dele dialog(warehouse(), goods, this);
    platform::showModal(&dialog);
    deleted = dialog.deletedAny();
  }
  // Removed openings can also take the pink mark off goods, hence both reloads.
  if (deleted) {
    reloadGoods();
    reloadStock();
  }
}

// The current goods serve to find the class that the dialog offers; without a current row the code
// is empty. The lists are read again just when the dialog reports at least one opening made.
void TF_Qcjz::bulkOpen() {
  DataGrid* grid = activeGoodsGrid();
  if (grid->rowCount() == 0) return;
  const TF_Qcjz_Pl::Input input{.warehouse = warehouse(),
                                .warehouseName = comCk->currentText(),
                                .goods = grid->currentRow() >= 0 ? grid->currentStr(QStringLiteral("g_sn")) : QString(),
                                .fifo = fifo_};
  int opened = 0;
  if (fifo_) {
    TF_QcjzXc_Pl dialog(input, this);
    platform::showModal(&dialog);
    opened = dialog.opened();
  } else {
    TF_Qcjz_Pl dialog(input, this);
    platform::showModal(&dialog);
    opened = dialog.opened();
  }
  if (opened > 0) {
    reloadGoods();
    reloadStock();
  }
}

// The keys match the captions on the buttons: F2 adds, F3 changes, F4 searches. True reports the
// key as handled; other keys answer false.
bool TF_Qcjz::onKey(int key) {
  switch (key) {
    case Qt::Key_F2: addGoods(); return true;
    case Qt::Key_F3: modifyRow(); return true;
    case Qt::Key_F4: filterStock(); return true;
    default: return false;
  }
}

QString TF_Qcjz::goodsListHint(bool fifo) {
  return fifo ? QStringLiteral("粉红色的商品在当前仓库已有期初库存，仍可再增加一个入库日期不同的期初批次。")
              : QStringLiteral("粉红色的商品在当前仓库已有期初库存，修改请在右边的库存商品中进行。");
}

// The sentence on the opening date appears for both costings, and FIFO puts the one on batch
// quantities in front. By the rule in the text, goods entered in 2024 are dated 1 January 2019.
QString TF_Qcjz::stockListHint(bool fifo) {
  const QString dated = QStringLiteral("在商品资料中录入期初库存的商品，期初日期为当前年份减5年的1月1日。");
  return fifo ? QStringLiteral("库存数量为各批次建账时的期初数量（不是批次现有的剩余数量）。") + dated : dated;
}
