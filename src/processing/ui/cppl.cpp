/*
 * Shows a list of products above the bill of materials of its current row, and lets the operator
 * add, change, delete, copy, paste, print, import and export that bill. The kind buttons and the
 * search text fill the upper grid, and its current row decides what the lower grid reads. Actions
 * that change a bill go through a dialog, the clipboard object or a processing function and then
 * read the bill again, so the lower grid is not edited in place. Showing the dialog resets the
 * search and drops a copied bill.
 */
#include "processing/ui/cppl.h"

#include <QAction>
#include <QButtonGroup>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

#include "core/ui/adminui.h"
#include "documents/tradeprint.h"
#include "documents/ui/gridcolumns.h"
#include "documents/ui/screenfill.h"
#include "platform/messages.h"
#include "platform/ui/keyfilter.h"
#include "platform/ui/modalhost.h"
#include "processing/ui/cppl_add2.h"
#include "processing/ui/cppl_import.h"
#include "processing/ui/cppl_sele.h"

namespace processing::ui {

namespace cols = documents::ui::columns;
using platform::grid::DataGrid;

namespace {

// Caption and name are taken as plain literals; the caption is decoded as UTF-8 because it holds
// Chinese text, while the name is plain ASCII.
QPushButton* button(const char* name, const char* caption, QWidget* parent) {
  return adminui::button(QString::fromUtf8(caption), QLatin1String(name), parent);
}

// Takes the column by value, so the caller's definition stays as it was, and returns it with a
// counting footer. The format is the label with a 0 appended: "商品合计:" becomes "商品合计:0".
platform::grid::GridColumn countedAs(platform::grid::GridColumn c, const char* label) {
  c.summary = platform::grid::SummaryKind::Count;
  c.summaryFormat = QString::fromUtf8(label) + QStringLiteral("0");
  return c;
}

// The hidden grid of "导出全部", in the columns its workbook carries.
std::unique_ptr<DataGrid> allBillsGrid() {
  // The grid has no parent widget, so the unique_ptr is its only owner and frees it once the
  // export is over.
  auto grid = std::make_unique<DataGrid>();
  grid->setColumns({cols::text("g_sn", "产品编号"), cols::text("gname", "产品名称"), cols::text("pl_gsn", "配料编号"),
                    cols::text("g_name", "配料名称"), cols::text("g_lx", "配料类型"), cols::text("dw_name", " 单位"),
                    cols::text("gg_name", "规格型号"), cols::number("pl_sl", "配料数量", cols::Q),
                    cols::number("kc_sl", "当前库存", cols::Q), cols::text("ck_name", "仓库名称"), cols::text("hj_name", "库位"),
                    cols::text("g_sccs", "生产厂商"), cols::text("pl_note", "备注"), cols::text("pl_wh", "位号")});
  // Reads the bills anew on each call, independent of the product list's filter and current row.
  documents::ui::fillGrid(grid.get(), allBills());
  return grid;
}

}  // namespace

// Exports straight to the given path without asking. The temporary grid lives until the end of the
// full expression, so it outlasts exportToFile.
bool exportAllBills(const QString& path) { return allBillsGrid()->exportToFile(path); }

TF_Cppl::TF_Cppl(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("TF_Cppl"));
  setWindowTitle(QStringLiteral("产品配料"));
  auto* root = new QVBoxLayout(this);

  auto* top = new QHBoxLayout;
  auto* btnPrin = button("btn_Prin", "打印", this);
  auto* btnExport = button("btn_Export", "导出", this);
  auto* btnImport = button("btn_Import", "导入", this);
  auto* btnExportAll = button("btn_ExportAll", "导出全部", this);
  auto* btnExit = button("btn_Exit", "退出", this);
  for (QPushButton* b : {btnPrin, btnExport, btnImport, btnExportAll, btnExit}) top->addWidget(b);
  auto* hint = new QLabel(QStringLiteral("点击鼠标右键可以复制、粘贴现有成品或半成品的配料"), this);
  hint->setStyleSheet(QStringLiteral("color: blue"));
  top->addWidget(hint);
  top->addStretch();
  root->addLayout(top);

  // Products.
  auto* productTitle = new QLabel(QStringLiteral("成品半成品信息"), this);
  root->addWidget(productTitle);
  auto* searchRow = new QHBoxLayout;
  rAll = new QRadioButton(QStringLiteral("成品和半成品"), this);
  rAll->setObjectName(QStringLiteral("rAll"));
  rCp = new QRadioButton(QStringLiteral("成品"), this);
  rCp->setObjectName(QStringLiteral("rCp"));
  rBcp = new QRadioButton(QStringLiteral("半成品"), this);
  rBcp->setObjectName(QStringLiteral("rBcp"));
  auto* kinds = new QButtonGroup(this);
  for (QRadioButton* r : {rAll, rCp, rBcp}) {
    kinds->addButton(r);
    searchRow->addWidget(r);
    // clicked comes from the operator's click and not from setChecked, which is why showKind and
    // activate call search themselves.
    connect(r, &QRadioButton::clicked, this, &TF_Cppl::search);
  }
  searchRow->addWidget(new QLabel(QStringLiteral("商品编号或名称："), this));
  tkey = new QLineEdit(this);
  tkey->setObjectName(QStringLiteral("tkey"));
  platform::installKeyCharFilter(tkey);
  searchRow->addWidget(tkey);
  auto* btnSearch = button("btnSearch", "查询(F2)", this);
  searchRow->addWidget(btnSearch);
  searchRow->addStretch();
  root->addLayout(searchRow);
  cxGrid1 = new DataGrid(this);
  cxGrid1->setObjectName(QStringLiteral("cxGrid1"));
  cxGrid1->setColumns({countedAs(cols::text("g_sn", "商品编号", 100), "商品合计:"), cols::text("g_name", "商品名称", 160),
                       cols::text("g_lx", "商品类型", 70), cols::text("dw_name", "单位", 50), cols::text("gg_name", "规格型号", 100)});
  // The stretch of 1 gives this grid the height left over by the bill panel, whose own height
  // resizeEvent fixes.
  root->addWidget(cxGrid1, 1);

  // The bill panel.
  billPanel_ = new QWidget(this);
  auto* bl = new QVBoxLayout(billPanel_);
  bl->setContentsMargins(0, 0, 0, 0);
  auto* billBar = new QHBoxLayout;
  LMsg = new QLabel(billPanel_);
  LMsg->setObjectName(QStringLiteral("LMsg"));
  billBar->addWidget(LMsg);
  billBar->addStretch();
  auto* btnAdd = button("btnAdd", "添加配料", billPanel_);
  auto* btnModi = button("btnModi", "修改配料", billPanel_);
  auto* btnDel = button("btnDel", "删除配料", billPanel_);
  auto* btnExcel = new QToolButton(billPanel_);
  btnExcel->setObjectName(QStringLiteral("btnExcel"));
  btnExcel->setText(QStringLiteral("导入、导出"));
  btnExcel->setToolTip(QStringLiteral("模板中标题为红色的列,要求必须输入！"));
  btnExcel->setPopupMode(QToolButton::InstantPopup);
  auto* excelMenu = new QMenu(btnExcel);
  excelMenu->addAction(QStringLiteral("从Excel导入配料(&E)"), this, &TF_Cppl::importOne);
  excelMenu->addAction(QStringLiteral("导出到Excel(&X)"), this, &TF_Cppl::exportBill);
  btnExcel->setMenu(excelMenu);
  auto* btnClear = button("btnClear", "全部清除", billPanel_);
  billBar->addWidget(btnAdd);
  billBar->addWidget(btnModi);
  billBar->addWidget(btnDel);
  billBar->addWidget(btnExcel);
  billBar->addWidget(btnClear);
  bl->addLayout(billBar);
  cxGrid2 = new DataGrid(billPanel_);
  cxGrid2->setObjectName(QStringLiteral("cxGrid2"));
  // The two hidden columns carry what the line actions need: modifyLine and deleteLine find their
  // line by id, and modifyLine chooses the dialog's wording by pl_flag. Removing them would break
  // those actions although nothing visible changes.
  cxGrid2->setColumns({countedAs(cols::text("pl_gsn", "配料编号", 90), "品种合计:"), cols::text("g_name", "配料名称", 130),
                       cols::text("g_lx", "配料类型", 60), cols::text("dw_name", "单位", 50), cols::text("gg_name", "规格型号", 80),
                       cols::number("pl_sl", "数量", cols::Q, true, 70), cols::number("kc_sl", "当前库存", cols::Q, true, 70),
                       cols::text("ck_name", "仓库名称", 80), cols::text("hj_name", "库位", 60), cols::text("g_sccs", "生产厂商", 80),
                       cols::text("pl_note", "备注", 100), cols::text("pl_wh", "位号", 60), cols::hidden("id"),
                       cols::hidden("pl_flag")});
  bl->addWidget(cxGrid2);
  root->addWidget(billPanel_);

  // Menus.
  productMenu = new QMenu(this);
  productMenu->addAction(QStringLiteral("添加配料(&V)"), this, &TF_Cppl::addMaterials);
  productMenu->addAction(QStringLiteral("复制该商品的配料(&W)"), this, &TF_Cppl::copyBill);
  productMenu->addAction(QStringLiteral("显示全部产品(&X)"), this, [this] { showKind(rAll); });
  productMenu->addAction(QStringLiteral("显示成品(&Y)"), this, [this] { showKind(rCp); });
  productMenu->addAction(QStringLiteral("显示半成品(&Z)"), this, [this] { showKind(rBcp); });
  billMenu = new QMenu(this);
  billMenu->addAction(QStringLiteral("修改(&Y)"), this, &TF_Cppl::modifyLine);
  actPaste = billMenu->addAction(QStringLiteral("粘贴商品配料(&Z)"), this, &TF_Cppl::pasteBill);
  // Both grids get the same handler. Grid and menu are captured by value because the loop's
  // bindings are gone by the time a right click arrives.
  for (auto [grid, menu] : {std::pair{cxGrid1, productMenu}, std::pair{cxGrid2, billMenu}}) {
    grid->view()->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(grid->view(), &QWidget::customContextMenuRequested, this, [this, grid = grid, menu = menu](const QPoint& p) {
      // The paste entry is brought up to date just before a menu opens, since copying and activate
      // change the clipboard in between.
      actPaste->setEnabled(clipboard_.hasCopy());
      // A scroll area reports the click position in viewport coordinates, so the viewport and not
      // the view maps it to the screen; otherwise the menu would be off by the header's size.
      menu->popup(grid->view()->viewport()->mapToGlobal(p));
    });
  }

  connect(btnPrin, &QPushButton::clicked, this, &TF_Cppl::print);
  connect(btnExport, &QPushButton::clicked, this, &TF_Cppl::exportProducts);
  connect(btnImport, &QPushButton::clicked, this, &TF_Cppl::importMany);
  connect(btnExportAll, &QPushButton::clicked, this, &TF_Cppl::exportAll);
  connect(btnExit, &QPushButton::clicked, this, &QDialog::reject);
  connect(btnSearch, &QPushButton::clicked, this, &TF_Cppl::search);
  connect(btnAdd, &QPushButton::clicked, this, &TF_Cppl::addMaterials);
  connect(btnModi, &QPushButton::clicked, this, &TF_Cppl::modifyLine);
  connect(btnDel, &QPushButton::clicked, this, &TF_Cppl::deleteLine);
  connect(btnClear, &QPushButton::clicked, this, &TF_Cppl::clearAll);
  // Moving through the products reloads the lower grid, so the actions on a bill line work on the
  // product shown above.
  connect(cxGrid1, &DataGrid::currentRowChanged, this, &TF_Cppl::loadBill);
  connect(cxGrid1, &DataGrid::rowActivated, this, &TF_Cppl::addMaterials);
  connect(cxGrid2, &DataGrid::rowActivated, this, &TF_Cppl::modifyLine);
  resize(980, 700);
  // Must stay after the widgets are built: it runs search and loadBill, which use the radio
  // buttons, both grids and the label.
  activate();
}

// Text and kind are reset before search reads them; the other order would list products by the
// previous filter. Checking rAll unchecks the other two through the button group.
void TF_Cppl::activate() {
  tkey->clear();
  rAll->setChecked(true);
  clipboard_.clear();
  search();
}

void TF_Cppl::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // Spontaneous show events come from the window system, for example on restoring a minimized
  // window. Skipping them keeps the operator's search and copied bill; a show by the program
  // starts afresh.
  if (!event->spontaneous()) activate();
}

void TF_Cppl::resizeEvent(QResizeEvent* event) {
  QDialog::resizeEvent(event);
  // Up to a height of 650 the panel gets a fixed 245 pixels, above that half of what remains after
  // 260. A height of 700 gives (700 - 260) / 2 = 220, and 900 gives 320.
  const int panel = height() <= 650 ? 245 : (height() - 260) / 2;
  billPanel_->setFixedHeight(panel);
}

void TF_Cppl::showKind(QRadioButton* radio) {
  radio->setChecked(true);
  search();
}

void TF_Cppl::search() {
  // With neither rCp nor rBcp checked the search covers both kinds, so rAll itself need not be
  // tested.
  const ProductKind kind = rCp->isChecked()    ? ProductKind::Finished
                           : rBcp->isChecked() ? ProductKind::SemiFinished
                                               : ProductKind::FinishedAndSemi;
  documents::ui::fillGrid(cxGrid1, productList(kind, tkey->text()));
  // Picks the first row only when the fill left none current, so that a non-empty list has a
  // product for the bill and the actions.
  if (cxGrid1->rowCount() > 0 && cxGrid1->currentRow() < 0) cxGrid1->setCurrentRow(0);
  // Called directly so that the bill matches the new list even if no row change was signalled, and
  // is emptied when the search finds nothing.
  loadBill();
  cxGrid1->view()->setFocus();
}

// An empty string stands for "no current product"; the methods that need a product test for it
// before they act.
QString TF_Cppl::currentProduct() const {
  return cxGrid1->currentRow() >= 0 ? cxGrid1->currentStr(QStringLiteral("g_sn")) : QString();
}

// Label and grid are cleared together when no product is current, so the lines of an earlier
// product do not stay on screen.
void TF_Cppl::loadBill() {
  const QString product = currentProduct();
  if (product.isEmpty()) {
    LMsg->clear();
    cxGrid2->clear();
    return;
  }
  LMsg->setText(cxGrid1->currentStr(QStringLiteral("g_name")) + QStringLiteral(" 的配料信息"));
  documents::ui::fillGrid(cxGrid2, billList(product));
}

void TF_Cppl::addMaterials() {
  const QString product = currentProduct();
  if (product.isEmpty()) return;
  {
    // The inner block destroys the editor before the bill is read again. The dialog's result is
    // not looked at, so the reload happens after a cancel too.
    TF_Cppl_Add2 editor(product, this);
    platform::showModal(&editor);
  }
  loadBill();
}

void TF_Cppl::modifyLine() {
  if (cxGrid2->currentRow() < 0) return;
  // The id is kept before the dialog opens because loadBill refills the grid; locate then uses it
  // to return to the same line.
  const qlonglong id = cxGrid2->currentValue(QStringLiteral("id")).toLongLong();
  TF_Cppl_Sele dialog({.mode = LineDialogTarget::Mode::ListModify,
                       .lineId = id,
                       .productWording = cxGrid2->currentStr(QStringLiteral("pl_flag")) == QStringLiteral("2")},
                      this);
  platform::showModal(&dialog);
  loadBill();
  cxGrid2->locate(QStringLiteral("id"), id);
}

void TF_Cppl::deleteLine() {
  if (cxGrid2->currentRow() < 0) return;
  if (!platform::askDestructive(QStringLiteral("您确定要删除当前选中的配料吗！"))) return;
  // The namespace is needed: inside the class the plain name finds the member deleteLine, which
  // takes no argument.
  processing::deleteLine(cxGrid2->currentValue(QStringLiteral("id")).toLongLong());
  loadBill();
}

void TF_Cppl::clearAll() {
  // Nothing is asked when the bill is empty. Past this test the deletion goes by product, not by
  // the current line.
  if (cxGrid2->currentRow() < 0 && cxGrid2->rowCount() == 0) return;
  const QString product = currentProduct();
  if (product.isEmpty()) return;
  if (!platform::askDestructive(QStringLiteral("您的操作将删除当前产品的全部配料，确认吗？"))) return;
  deleteAll(product);
  loadBill();
}

void TF_Cppl::copyBill() {
  // copy answers with a text for the operator, and an empty text means there is nothing to report.
  const QString message = clipboard_.copy(currentProduct());
  if (!message.isEmpty()) platform::info(message);
}

void TF_Cppl::pasteBill() {
  // Tested here as well as in the menu, whose entry is enabled or disabled only when a menu opens.
  if (!clipboard_.hasCopy() || currentProduct().isEmpty()) return;
  const BillClipboard::PasteResult r = clipboard_.paste(currentProduct());
  if (!r.refusal.isEmpty()) platform::info(r.refusal);
  // Reloads after a refusal too, so the grid shows the bill as it now stands.
  loadBill();
}

void TF_Cppl::print() {
  if (currentProduct().isEmpty()) return;
  // Starts from the company's variables and adds the product's three; insert replaces a value
  // already stored under the same key. The lines themselves come from the lower grid.
  QHash<QString, QString> vars = documents::companyPrintVariables();
  vars.insert(QStringLiteral("spbh"), currentProduct());
  vars.insert(QStringLiteral("spmc"), cxGrid1->currentStr(QStringLiteral("g_name")));
  vars.insert(QStringLiteral("ggxh"), cxGrid1->currentStr(QStringLiteral("gg_name")));
  documents::ui::printGridList(QStringLiteral("cppl"), cxGrid2, vars, this);
}

void TF_Cppl::importOne() {
  const QString product = currentProduct();
  if (product.isEmpty()) return;
  {
    TF_Cppl_Import dialog(product, this);
    platform::showModal(&dialog);
  }
  loadBill();
}

void TF_Cppl::importMany() {
  if (cxGrid1->rowCount() == 0) return;
  // Remembered before the import because search fills the list again and may leave another row
  // current. After locate goes back to this product, loadBill reads its bill.
  const QString product = currentProduct();
  {
    TF_Cppl_Import2 dialog(this);
    platform::showModal(&dialog);
  }
  search();
  cxGrid1->locate(QStringLiteral("g_sn"), product);
  loadBill();
}

void TF_Cppl::exportProducts() {
  if (cxGrid1->rowCount() > 0) cxGrid1->exportWithDialog();
}

void TF_Cppl::exportBill() {
  if (cxGrid2->rowCount() > 0) cxGrid2->exportWithDialog();
}

void TF_Cppl::exportAll() {
  // Asked first, since building the grid reads the bills of the whole product range.
  if (!platform::ask(QStringLiteral("您的操作将导出全部产品的配料，确认吗？"))) return;
  allBillsGrid()->exportWithDialog();
}

void TF_Cppl::keyPressEvent(QKeyEvent* event) {
  switch (event->key()) {
    // F2 and Escape are handled here and not passed on; Escape closes the dialog by the same
    // reject as the exit button. Other keys keep QDialog's behaviour.
    case Qt::Key_F2: search(); return;
    case Qt::Key_Escape: reject(); return;
    default: QDialog::keyPressEvent(event);
  }
}

}  // namespace processing::ui
