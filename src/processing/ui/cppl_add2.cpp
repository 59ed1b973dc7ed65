/*
 * Edits one product's bill beside the materials that can go into it. Choosing a product sets
 * product_ and productType_ and refills three grids: candidates by search text, candidates by
 * class, and the bill itself. Button, keys, double clicks and drags all end in addCandidate,
 * modifySelected or deleteLine, which write through the processing functions and then refill the
 * grids from the database. Nothing is held back until closing, so F5 and Esc differ only in the
 * dialog's result code. An empty product_ means no product is chosen, and the loaders then clear
 * their grids.
 */
#include "processing/ui/cppl_add2.h"

#include <QFrame>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSplitter>
#include <QTabWidget>
#include <QTextEdit>
#include <QToolButton>
#include <QVBoxLayout>

#include "core/bookslinks.h"
#include "core/bookssql.h"
#include "core/ui/adminui.h"
#include "documents/stagingarea.h"
#include "documents/ui/classtree.h"
#include "documents/ui/gridcolumns.h"
#include "documents/ui/screenfill.h"
#include "platform/messages.h"
#include "platform/ui/keyfilter.h"
#include "platform/ui/modalhost.h"
#include "processing/bom.h"
#include "processing/ui/billdrag.h"
#include "processing/ui/cppl_import.h"
#include "processing/ui/cppl_sele.h"

namespace processing::ui {

namespace cols = documents::ui::columns;
using platform::grid::DataGrid;

namespace {

QPushButton* button(const char* name, const QString& caption, QWidget* parent) {
  return adminui::button(caption, QLatin1String(name), parent);
}

// Builds the grid both candidate pages share. The colour column is slipped in before the type, so
// the type stays last with or without it. The column keys are the field names the rest of the
// dialog reads back, "g_sn" above all, so renaming one here breaks adding, dragging and the
// labels.
DataGrid* candidateColumns(const char* name, QWidget* parent, bool colour) {
  auto* g = new DataGrid(parent);
  g->setObjectName(QLatin1String(name));
  QList<platform::grid::GridColumn> c{cols::counted(cols::text("g_sn", "配料编号", 90)), cols::text("g_name", "配料名称", 140),
                                      cols::text("dw_name", "单位", 50), cols::text("gg_name", "规格型号", 90)};
  if (colour) c << cols::text("color_name", "颜色", 60);
  c << cols::text("g_lx", "配料类型", 70);
  g->setColumns(c);
  return g;
}

const char* const kHints =
    "1、在左边的商品列表中双击商品，或选中商品后按F8或点击“加入所选商品(F8)”，即可把商品加入右边的配料中；\n"
    "2、也可以用鼠标把左边的商品拖到右边的配料列表中；\n"
    "3、把右边的配料拖回左边的商品列表，即可删除该配料；\n"
    "4、在配料列表中双击配料或按F9可以修改配料的数量、仓库、备注和位号；\n"
    "5、按Del删除当前配料，按F5或Esc退出。";

}  // namespace

// Builds all widgets first, then the connections and drags, and only then loads data, since the
// closing chooseProduct call reaches into every grid, label and group box made above.
TF_Cppl_Add2::TF_Cppl_Add2(const QString& product, QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("TF_Cppl_Add2"));
  setWindowTitle(QStringLiteral("配料内容"));
  drag_ = new BillDrag(this);
  auto* root = new QVBoxLayout(this);

  // Product box.
  auto* productBox = new QGroupBox(QStringLiteral("商品信息"), this);
  auto* pl = new QHBoxLayout(productBox);
  tspbh = new QLineEdit(productBox);
  tspbh->setObjectName(QStringLiteral("tspbh"));
  tspbh->setMaxLength(32);
  platform::installKeyCharFilter(tspbh);
  auto* btnFind = button("btnFind", QStringLiteral("…"), productBox);
  lspbh = new QLabel(productBox);
  lspmc = new QLabel(productBox);
  lggxh = new QLabel(productBox);
  ldw = new QLabel(productBox);
  lbz = new QLabel(productBox);
  pl->addWidget(new QLabel(QStringLiteral("商品编号："), productBox));
  pl->addWidget(tspbh);
  pl->addWidget(btnFind);
  for (QLabel* l : {lspbh, lspmc, lggxh, ldw, lbz}) pl->addWidget(l);
  root->addWidget(productBox);

  auto* split = split_ = new QSplitter(this);
  root->addWidget(split, 1);

  // Material box with the candidate pages.
  materialBox = new QGroupBox(split);
  auto* ml = new QVBoxLayout(materialBox);
  auto* searchRow = new QHBoxLayout;
  searchRow->addWidget(new QLabel(QStringLiteral("查找配料："), materialBox));
  tkey = new QLineEdit(materialBox);
  tkey->setObjectName(QStringLiteral("tkey"));
  platform::installKeyCharFilter(tkey);
  searchRow->addWidget(tkey);
  auto* btnAdd = button("btnAdd", QStringLiteral("加入所选商品(F8)"), materialBox);
  searchRow->addWidget(btnAdd);
  auto* btnExcel = new QToolButton(materialBox);
  btnExcel->setObjectName(QStringLiteral("btnExcel"));
  btnExcel->setText(QStringLiteral("配料导入、导出"));
  // The button has no action of its own; a click opens the import and export menu at once.
  btnExcel->setPopupMode(QToolButton::InstantPopup);
  auto* excelMenu = new QMenu(btnExcel);
  excelMenu->addAction(QStringLiteral("从Excel导入配料(&E)"), this, &TF_Cppl_Add2::importBill);
  excelMenu->addAction(QStringLiteral("导出到Excel(&X)"), this, &TF_Cppl_Add2::exportBill);
  btnExcel->setMenu(excelMenu);
  searchRow->addWidget(btnExcel);
  ml->addLayout(searchRow);
  auto* labels = new QHBoxLayout;
  gsn = new QLabel(materialBox);
  gname = new QLabel(materialBox);
  dwname = new QLabel(materialBox);
  ggname = new QLabel(materialBox);
  // Only the first pair is spelled out: it fixes the element type, and the braces after it convert
  // to that type.
  for (auto [caption, label] : {std::pair{"配料编号：", gsn}, {"配料名称：", gname}, {"单　　位：", dwname}, {"规格型号：", ggname}}) {
    labels->addWidget(new QLabel(QString::fromUtf8(caption), materialBox));
    labels->addWidget(label);
  }
  ml->addLayout(labels);
  pages = new QTabWidget(materialBox);
  pages->setObjectName(QStringLiteral("pages"));
  // The setting is read once per dialog, and only the class page's grid shows the colour; the
  // search page's grid is built without it.
  const bool colour = books::settingOn(QStringLiteral("cs_cs026"));
  cxGrid1 = candidateColumns("cxGrid1", pages, false);
  pages->addTab(cxGrid1, QStringLiteral("选择配料"));
  auto* classPage = new QSplitter(pages);
  classTree = new documents::ui::ClassTreeView(classPage);
  cxGrid2 = candidateColumns("cxGrid2", classPage, colour);
  classPage->addWidget(classTree);
  classPage->addWidget(cxGrid2);
  pages->addTab(classPage, QStringLiteral("配料分类"));
  auto* hints = new QTextEdit(pages);
  hints->setReadOnly(true);
  hints->setPlainText(QString::fromUtf8(kHints));
  pages->addTab(hints, QStringLiteral("操作说明"));
  ml->addWidget(pages);
  split->addWidget(materialBox);

  // Bill box.
  billBox = new QGroupBox(split);
  auto* bl = new QVBoxLayout(billBox);
  cxGrid3 = new DataGrid(billBox);
  cxGrid3->setObjectName(QStringLiteral("cxGrid3"));
  // The hidden "id" column is the key of the bill line. Modify, delete and the drag back to the
  // candidates all read it, so it has to stay although nobody sees it.
  cxGrid3->setColumns({cols::counted(cols::text("pl_gsn", "配料编号", 90)), cols::text("g_name", "配料名称", 120),
                       cols::text("gg_name", "规格型号", 80), cols::text("dw_name", "单位", 50), cols::text("g_lx", "类型", 60),
                       cols::number("pl_sl", "数量", cols::Q, true, 70), cols::text("ck_name", "仓库", 80),
                       cols::hidden("id")});
  bl->addWidget(cxGrid3);
  auto* billButtons = new QHBoxLayout;
  auto* btnModi = button("btnModi", QStringLiteral("修改(F9)"), billBox);
  auto* btnDel = button("btnDel", QStringLiteral("删除(Del)"), billBox);
  auto* btnOk = button("btnOk", QStringLiteral("确定退出(F5)"), billBox);
  billButtons->addWidget(btnModi);
  billButtons->addWidget(btnDel);
  billButtons->addStretch();
  billButtons->addWidget(btnOk);
  bl->addLayout(billButtons);
  split->addWidget(billBox);

  // The floating product chooser.
  pnlChooser = new QFrame(this);
  pnlChooser->setObjectName(QStringLiteral("pnlChooser"));
  pnlChooser->setFrameShape(QFrame::Box);
  pnlChooser->setAutoFillBackground(true);
  auto* cl = new QVBoxLayout(pnlChooser);
  chooserGrid = new DataGrid(pnlChooser);
  chooserGrid->setObjectName(QStringLiteral("chooserGrid"));
  chooserGrid->setColumns({cols::text("g_sn", "商品编号", 90), cols::text("g_name", "商品名称", 140), cols::text("dw_name", "单位", 50),
                           cols::text("gg_name", "规格型号", 90), cols::text("g_lx", "商品类型", 60)});
  cl->addWidget(chooserGrid);
  auto* chooserButtons = new QHBoxLayout;
  auto* btnChooserOk = button("btnChooserOk", QStringLiteral("确定(F5)"), pnlChooser);
  auto* btnChooserExit = button("btnChooserExit", QStringLiteral("退出(Esc)"), pnlChooser);
  chooserButtons->addStretch();
  chooserButtons->addWidget(btnChooserOk);
  chooserButtons->addWidget(btnChooserExit);
  cl->addLayout(chooserButtons);
  pnlChooser->setGeometry(20, 60, 560, 300);
  pnlChooser->hide();

  // textEdited fires only for typing, not for setText, so code that fills the edit does not pop
  // the chooser open.
  connect(tspbh, &QLineEdit::textEdited, this, &TF_Cppl_Add2::showChooser);
  connect(btnFind, &QPushButton::clicked, this, [this] {
    pnlChooser->show();
    pnlChooser->raise();
  });
  // With no current row the code is empty, and chooseProduct then clears the product box and
  // closes the chooser instead of keeping the former product.
  const auto takeChosen = [this] {
    chooseProduct(chooserGrid->currentRow() >= 0 ? chooserGrid->currentStr(QStringLiteral("g_sn")) : QString());
  };
  connect(btnChooserOk, &QPushButton::clicked, this, takeChosen);
  connect(chooserGrid, &DataGrid::rowActivated, this, takeChosen);
  connect(btnChooserExit, &QPushButton::clicked, pnlChooser, &QWidget::hide);
  connect(tkey, &QLineEdit::textChanged, this, [this] {
    if (pages->currentIndex() == 1)
      loadClassCandidates();
    else
      loadCandidates();
  });
  connect(btnAdd, &QPushButton::clicked, this, [this] { addCandidate(AddWay::Button); });
  connect(cxGrid1, &DataGrid::rowActivated, this, [this] { addCandidate(AddWay::DoubleClick); });
  connect(cxGrid2, &DataGrid::rowActivated, this, [this] { addCandidate(AddWay::DoubleClick); });
  connect(cxGrid1, &DataGrid::currentRowChanged, this, &TF_Cppl_Add2::showCandidateLabels);
  connect(cxGrid2, &DataGrid::currentRowChanged, this, &TF_Cppl_Add2::showCandidateLabels);
  connect(cxGrid3, &DataGrid::rowActivated, this, &TF_Cppl_Add2::modifySelected);
  connect(btnModi, &QPushButton::clicked, this, &TF_Cppl_Add2::modifySelected);
  // The lambda drops the button's checked flag, which would otherwise arrive as lineId.
  connect(btnDel, &QPushButton::clicked, this, [this] { deleteLine(); });
  connect(btnOk, &QPushButton::clicked, this, &QDialog::accept);
  // The class page is refilled on each entry, and the labels follow the page: they describe the
  // current row of whichever candidate grid is now in front.
  connect(pages, &QTabWidget::currentChanged, this, [this](int page) {
    if (page == 1) loadClassCandidates();
    showCandidateLabels();
  });
  connect(classTree, &documents::ui::ClassTreeView::classChosen, this, [this] { loadClassCandidates(); });

  // Candidates carry their code onto the bill; bill lines carry their id back.
  const auto candidateCode = [](DataGrid* g) {
    return [g] { return g->currentRow() >= 0 ? g->currentStr(QStringLiteral("g_sn")) : QString(); };
  };
  // The two mime types give the drags their direction. A goods code is taken only by the bill grid
  // and a line id only by the candidate grids, so a row dropped back on its own grid changes
  // nothing.
  drag_->dragFrom(cxGrid1->view(), kGoodsCodeMime, candidateCode(cxGrid1));
  drag_->dragFrom(cxGrid2->view(), kGoodsCodeMime, candidateCode(cxGrid2));
  drag_->dragFrom(cxGrid3->view(), kBillLineMime,
                  [this] { return cxGrid3->currentRow() >= 0 ? cxGrid3->currentStr(QStringLiteral("id")) : QString(); });
  drag_->dropOnto(cxGrid3->view(), kGoodsCodeMime, [this](const QString& code) { addCandidate(AddWay::Drop, code); });
  for (DataGrid* g : {cxGrid1, cxGrid2})
    drag_->dropOnto(g->view(), kBillLineMime, [this](const QString& id) { deleteLine(id.toLongLong()); });

  // Activation: the candidate page, the class tree, the product.
  chooserGrid->clear();
  // Filled with an empty filter up front because the "…" button merely shows the chooser; without
  // this it would open on an empty list until something was typed.
  documents::ui::fillGrid(chooserGrid, productChooser({}));
  // The tree is loaded before chooseProduct, whose reload asks it for the current class.
  classTree->load(documents::goodsClassNodes());
  chooseProduct(product);
  resize(1100, 640);
}

// Runs on every keystroke in the code edit: the list is queried again with the text so far, then
// brought to the front.
void TF_Cppl_Add2::showChooser() {
  documents::ui::fillGrid(chooserGrid, productChooser(tspbh->text()));
  pnlChooser->show();
  pnlChooser->raise();
}

// Looks the code up and takes product and type from the record found, not from the argument. An
// unknown code therefore ends like an empty one: product_ is empty, the labels are blank, the
// grids are cleared and adding does nothing.
void TF_Cppl_Add2::chooseProduct(const QString& code) {
  pnlChooser->hide();
  const Statement st = goodsRecord(code);
  // An empty code skips the query altogether and goes on with an empty result.
  const books::Rows r = code.isEmpty() ? books::Rows{} : books::select(st.sql, st.params);
  product_ = r.empty() ? QString() : r.str(0, QStringLiteral("g_sn"));
  productType_ = r.empty() ? QString() : r.str(0, QStringLiteral("g_lx"));
  const auto field = [&](const char* name) { return r.empty() ? QString() : r.str(0, QString::fromLatin1(name)); };
  lspbh->setText(field("g_sn"));
  lspmc->setText(field("g_name"));
  lggxh->setText(field("gg_name"));
  ldw->setText(field("dw_name"));
  lbz->setText(field("g_bz"));
  const QString name = field("g_name");
  materialBox->setTitle(QStringLiteral("(") + name + QStringLiteral(")的详细配料信息"));
  billBox->setTitle(QStringLiteral("(") + name + QStringLiteral(")的已有配料"));
  // Back to the first page before the reload, so the labels are then read from the search page's
  // grid.
  pages->setCurrentIndex(0);
  reload();
}

// The labels come last because they show the current row of the freshly filled grids.
void TF_Cppl_Add2::reload() {
  loadCandidates();
  loadClassCandidates();
  loadBill();
  showCandidateLabels();
}

// Without a product the grid is cleared, so the materials offered for the previous product do not
// linger. The search text narrows the list.
void TF_Cppl_Add2::loadCandidates() {
  if (product_.isEmpty()) return cxGrid1->clear();
  documents::ui::fillGrid(cxGrid1, candidates(product_, tkey->text()));
}

// Needs both a product and a chosen class; if either is missing the page is empty.
void TF_Cppl_Add2::loadClassCandidates() {
  if (product_.isEmpty() || classTree->currentClass().isEmpty()) return cxGrid2->clear();
  documents::ui::fillGrid(cxGrid2, candidatesOfClass(product_, classTree->currentClass()));
}

void TF_Cppl_Add2::loadBill() {
  if (product_.isEmpty()) return cxGrid3->clear();
  documents::ui::fillGrid(cxGrid3, editorBill(product_));
}

// Page 0 is the search grid and page 1 the class grid. The hints page has no candidates and yields
// null, which callers must check before reading a row.
DataGrid* TF_Cppl_Add2::candidateGrid() const {
  switch (pages->currentIndex()) {
    case 0: return cxGrid1;
    case 1: return cxGrid2;
    default: return nullptr;
  }
}

// Blanks all four labels when the hints page is open or no row is current, so they never describe
// a row that is not selected.
void TF_Cppl_Add2::showCandidateLabels() {
  DataGrid* g = candidateGrid();
  const bool row = g && g->currentRow() >= 0;
  gsn->setText(row ? g->currentStr(QStringLiteral("g_sn")) : QString());
  gname->setText(row ? g->currentStr(QStringLiteral("g_name")) : QString());
  dwname->setText(row ? g->currentStr(QStringLiteral("dw_name")) : QString());
  ggname->setText(row ? g->currentStr(QStringLiteral("gg_name")) : QString());
}

// A drop brings its code along; the button, F8 and double clicks leave it empty, and the current
// row of the open page is used. On the hints page, or with no current row, those ways do nothing.
void TF_Cppl_Add2::addCandidate(AddWay way, const QString& code) {
  if (product_.isEmpty()) return;
  QString material = code;
  if (material.isEmpty()) {
    DataGrid* g = candidateGrid();
    if (!g || g->currentRow() < 0) return;
    material = g->currentStr(QStringLiteral("g_sn"));
  }
  // The button and F8 always ask through the line dialog. For instance, with cs_tmzdsc on, a
  // double click writes straight away while F8 on the same row still opens the dialog.
  if (way != AddWay::Button && books::settingOn(QStringLiteral("cs_tmzdsc"))) {
    addDirect(product_, material);
  } else {
    // When the product's own type is "原材料", the lines are worded as outputs: the dialog then says
    // "产品数量" and tells the operator that stock in the chosen warehouse goes up. For any other type
    // it says "配料数量" and that stock goes down.
    TF_Cppl_Sele dialog({.mode = LineDialogTarget::Mode::EditorAdd,
                         .product = product_,
                         .material = material,
                         .productWording = productType_ == QStringLiteral("原材料")},
                        this);
    if (platform::showModal(&dialog) != QDialog::Accepted) return;
  }
  // Reached after a direct add or an accepted dialog; a cancelled dialog has returned above and
  // leaves the grids as they were.
  reload();
}

void TF_Cppl_Add2::modifySelected() {
  if (cxGrid3->currentRow() < 0) return;
  // The id is taken before the dialog opens because loadBill refills the grid afterwards; it is
  // then used to find the same line again and keep the selection on it.
  const qlonglong id = cxGrid3->currentValue(QStringLiteral("id")).toLongLong();
  TF_Cppl_Sele dialog({.mode = LineDialogTarget::Mode::EditorModify, .lineId = id}, this);
  if (platform::showModal(&dialog) != QDialog::Accepted) return;
  loadBill();
  cxGrid3->locate(QStringLiteral("id"), id);
}

// Zero stands for the current line, as the button and the Del key use it; a dragged line brings
// its own id, which need not be looked up in the grid. Both ways ask first.
void TF_Cppl_Add2::deleteLine(qlonglong lineId) {
  if (lineId == 0) {
    if (cxGrid3->currentRow() < 0) return;
    lineId = cxGrid3->currentValue(QStringLiteral("id")).toLongLong();
  }
  if (!platform::askDestructive(QStringLiteral("您确定要删除当前选中的配料吗！"))) return;
  // The qualifier is needed: a plain deleteLine would find this member and call it again.
  processing::deleteLine(lineId);
  reload();
}

// Reloads whatever the import dialog returns, so the grids are refreshed after a cancelled import
// as well.
void TF_Cppl_Add2::importBill() {
  if (product_.isEmpty()) return;
  TF_Cppl_Import dialog(product_, this);
  platform::showModal(&dialog);
  pages->setCurrentIndex(0);
  loadCandidates();
  loadBill();
}

// An empty bill opens no export dialog.
void TF_Cppl_Add2::exportBill() {
  if (cxGrid3->rowCount() > 0) cxGrid3->exportWithDialog();
}

// Gives the bill a width and the materials the rest: at 1100 wide the bill gets 509, at 1400 it
// gets 1400 / 2 - 100 = 600. This runs on every resize and so replaces a split the operator has
// dragged. The max keeps the left part from going negative in a narrow window.
void TF_Cppl_Add2::resizeEvent(QResizeEvent* event) {
  QDialog::resizeEvent(event);
  const int bill = width() <= 1300 ? 509 : width() / 2 - 100;
  split_->setSizes({std::max(0, split_->width() - bill), bill});
}

// Keys reach this point only when the focused widget has not used them; those not listed go on to
// QDialog.
void TF_Cppl_Add2::keyPressEvent(QKeyEvent* event) {
  switch (event->key()) {
    case Qt::Key_F8: addCandidate(AddWay::Button); return;
    case Qt::Key_F9: modifySelected(); return;
    case Qt::Key_Delete: deleteLine(); return;
    case Qt::Key_F5: accept(); return;
    case Qt::Key_Escape: reject(); return;
    default: QDialog::keyPressEvent(event);
  }
}

}  // namespace processing::ui
