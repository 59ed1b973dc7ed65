#include "inventory/ui/kcpd_dialogs.h"

#include <QFileDialog>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QVBoxLayout>

#include "core/bookslinks.h"
#include "core/bookssql.h"
#include "core/loginstate.h"
#include "core/smallroutines.h"
#include "core/ui/adminui.h"
#include "documents/draftlines.h"
#include "documents/excellines.h"
#include "documents/ui/gridcolumns.h"
#include "documents/ui/screenfill.h"
#include "platform/excel/workbook.h"
#include "platform/messages.h"
#include "platform/ui/grid/datagrid.h"
#include "platform/ui/launcher.h"
#include "platform/ui/modalhost.h"

using inventory::StocktakeEditMode;

// ---------------------------------------------------------------------------
// The line editors

StocktakeCountDialog::StocktakeCountDialog(const QString& objectName, const QString& colourCaption, QWidget* parent)
    : QDialog(parent) {
  setObjectName(objectName);
  setWindowTitle(QStringLiteral("盘点商品设置"));
  auto* page = new QVBoxLayout(this);
  form = new QFormLayout;
  page->addLayout(form);
  const auto label = [this](QLabel*& l, const char* name, const QString& caption) {
    l = new QLabel(this);
    l->setObjectName(QString::fromLatin1(name));
    form->addRow(caption, l);
  };
  label(gsn, "gsn", QStringLiteral("商品编号："));
  label(gname, "gname", QStringLiteral("商品名称："));
  label(ggname, "ggname", QStringLiteral("规格型号："));
  label(dwname, "dwname", QStringLiteral("单位："));
  label(colorname, "colorname", colourCaption);
  label(gsccs, "gsccs", QStringLiteral("生产厂商："));
  label(gbz, "gbz", QStringLiteral("备注："));
  label(gkc, "gkc", QStringLiteral("当前库存："));
  tsl = new QLineEdit(this);
  tsl->setObjectName(QStringLiteral("tsl"));
  form->addRow(QStringLiteral("盘点数量："), tsl);
  auto* row = new QHBoxLayout;
  row->addWidget(btnOK = adminui::button(QStringLiteral("确定(F5)"), QStringLiteral("btnOK"), this));
  row->addWidget(btnCancel = adminui::button(QStringLiteral("退出(Esc)"), QStringLiteral("btnCancel"), this));
  page->addLayout(row);
  btnOK->setShortcut(Qt::Key_F5);
  connect(btnOK, &QPushButton::clicked, this, [this] {
    if (confirm()) accept();
  });
  connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
  connect(tsl, &QLineEdit::returnPressed, btnOK, [this] { btnOK->setFocus(); });
}

// ---------------------------------------------------------------------------
// TF_Kcpd_Sele

TF_Kcpd_Sele::TF_Kcpd_Sele(const inventory::StocktakeEditRequest& request, QWidget* parent)
    : StocktakeCountDialog(QStringLiteral("TF_Kcpd_Sele"), QStringLiteral("颜色："), parent), request_(request) {
  const bool colour = books::settingOn(QStringLiteral("cs_cs026"));
  colorname->setVisible(colour);
  form->labelForField(colorname)->setVisible(colour);
  const Statement st = inventory::stocktakeGoodsOf(request.goods, request.warehouse);
  const books::Rows g = books::select(st.sql, st.params);
  gsn->setText(request.goods);
  if (!g.empty()) {
    gname->setText(g.str(0, QStringLiteral("g_name")));
    ggname->setText(g.str(0, QStringLiteral("gg_name")));
    dwname->setText(g.str(0, QStringLiteral("dw_name")));
    colorname->setText(g.str(0, QStringLiteral("color_name")));
    gsccs->setText(g.str(0, QStringLiteral("g_sccs")));
    gbz->setText(g.str(0, QStringLiteral("g_bz")));
    gkc->setText(QString::number(g.num(0, QStringLiteral("kc_sl")), 'g', 15));
  } else {
    gkc->setText(QStringLiteral("0"));
  }
  tsl->setText(QString::number(inventory::initialStocktakeCount(request), 'g', 15));
  tsl->setFocus();
  tsl->selectAll();
}

bool TF_Kcpd_Sele::confirm() {
  bool ok = false;
  const double count = tsl->text().trimmed().toDouble(&ok);
  QString refusal = ok ? inventory::stocktakeCountRefusal(count) : QStringLiteral("请输入正确的盘点数量！");
  if (!refusal.isEmpty()) {
    platform::info(refusal);
    tsl->setFocus();
    return false;
  }
  inventory::applyStocktakeCount(request_, count, loginState().operatorName);
  written_ = true;
  return true;
}

// ---------------------------------------------------------------------------
// TF_Kcpd_Add

documents::ui::StockPickerLayout stocktakePickerLayout(const QString& objectName) {
  documents::ui::StockPickerLayout l;
  l.objectName = objectName;
  l.caption = QStringLiteral("盘点商品添加");
  l.enterSearches = books::settingOn(QStringLiteral("cs_hcj"));
  if (l.enterSearches) l.searchCaption = QStringLiteral("输入商品编号或名称,回车查询：");
  return l;
}

namespace {

documents::ui::StockPickerLayout kcpdPickerLayout() {
  using namespace documents::ui::columns;
  documents::ui::StockPickerLayout l = stocktakePickerLayout(QStringLiteral("TF_Kcpd_Add"));
  const bool colour = books::settingOn(QStringLiteral("cs_cs026"));
  GridColumn goodsColour = text("color_name", "颜色", 60), stagedColour = goodsColour;
  goodsColour.visible = stagedColour.visible = colour;
  l.goodsColumns = {counted(text("g_sn", "商品编号", 90)), text("g_name", "商品名称", 160), text("dw_name", "单位", 50),
                    text("gg_name", "规格型号"), goodsColour, number("kc_sl", "库存数", Q)};
  for (const char* f : {"g_sptm", "g_jm"}) l.goodsColumns << hidden(f);
  l.stagedColumns = {counted(text("g_sn", "商品编号", 90)), text("g_name", "商品名称", 160), text("dw_name", "单位", 50),
                     text("gg_name", "规格型号"), stagedColour, number("ts_dj", "库存数量", Q, true),
                     number("ts_sl", "盘点数量", Q, true)};
  for (const char* f : {"id", "ts_dzl", "ts_zje"}) l.stagedColumns << hidden(f);
  return l;
}

}  // namespace

TF_Kcpd_Add::TF_Kcpd_Add(const QString& warehouse, documents::DraftLines* draft, const QString& pendingNumber,
                         QWidget* parent)
    : StockGoodsPicker(kcpdPickerLayout(), parent), warehouse_(warehouse), draft_(draft), pendingNumber_(pendingNumber) {
  for (platform::grid::DataGrid* g : {cxGridView, cxGridGoods2View})
    connect(g, &platform::grid::DataGrid::rowActivated, this, [this] {
      platform::grid::DataGrid* list = activeList();
      if (books::settingOn(QStringLiteral("cs_tmzdsc")) && list->currentRow() >= 0)
        stageDirectly({list->currentStr(QStringLiteral("g_sn"))});
      else
        pickSelected();
    });
  start();
}

QString TF_Kcpd_Add::number() const { return draft_ ? draft_->number() : pendingNumber_; }

Statement TF_Kcpd_Add::goodsRows(const QString& classCode) const {
  return inventory::stocktakeGoodsList(warehouse_, classCode);
}

Statement TF_Kcpd_Add::stagedRows() const { return inventory::stagedStocktakeRows(loginState().operatorName); }

void TF_Kcpd_Add::stageDirectly(const QStringList& goods) {
  const inventory::StocktakeStaging s =
      inventory::stageStocktakeGoods(goods, warehouse_, number(), loginState().operatorName);
  reloadStaged();
  if (!s.message.isEmpty()) platform::info(s.message);
}

void TF_Kcpd_Add::pickSelected() {
  platform::grid::DataGrid* list = activeList();
  if (list->rowCount() == 0) return;
  QList<int> rows = list->selectedRows();
  if (rows.isEmpty() && list->currentRow() >= 0) rows << list->currentRow();
  if (rows.size() > 1) {
    QStringList goods;
    for (int r : rows) goods << list->str(r, QStringLiteral("g_sn"));
    stageDirectly(goods);
    return;
  }
  if (rows.isEmpty()) return;
  const QString goods = list->str(rows.first(), QStringLiteral("g_sn"));
  const QString refusal = inventory::stocktakeStagingRefusal(goods, number(), loginState().operatorName);
  if (!refusal.isEmpty()) {
    platform::info(refusal);
    return;
  }
  TF_Kcpd_Sele editor({StocktakeEditMode::Stage, goods, warehouse_, 0}, this);
  platform::showModal(&editor);
  reloadStaged();
  tkey->setFocus();
}

void TF_Kcpd_Add::editStaged() {
  if (cxGrid1View->rowCount() == 0) return;
  const int row = cxGrid1View->currentRow();
  TF_Kcpd_Sele editor({StocktakeEditMode::Restage, cxGrid1View->currentStr(QStringLiteral("g_sn")), warehouse_,
                       cxGrid1View->currentValue(QStringLiteral("id")).toLongLong()},
                      this);
  platform::showModal(&editor);
  reloadStaged();
  cxGrid1View->setCurrentRow(row);
  tkey->setFocus();
}

bool TF_Kcpd_Add::confirm() {
  if (cxGrid1View->rowCount() > 0) inventory::copyStagedStocktake(draft_, pendingNumber_, loginState().operatorName);
  reloadStaged();
  QDialog::accept();
  return true;
}

// ---------------------------------------------------------------------------
// TF_Kcpd_Import

TF_Kcpd_Import::TF_Kcpd_Import(documents::DraftLines* draft, const QString& warehouse, const QString& warehouseName,
                               QWidget* parent)
    : QDialog(parent), draft_(draft), warehouse_(warehouse) {
  using namespace documents::ui::columns;
  setObjectName(QStringLiteral("TF_Kcpd_Import"));
  setWindowTitle(QStringLiteral("盘点数据导入"));
  auto* page = new QVBoxLayout(this);
  panels = new QStackedWidget(this);
  page->addWidget(panels);
  const auto add = [](QWidget* owner, QBoxLayout* row, QPushButton*& b, const char* name, const char* caption) {
    b = adminui::button(QString::fromUtf8(caption), QString::fromLatin1(name), owner);
    row->addWidget(b);
  };

  auto* prepare = new QWidget(panels);
  prepare->setObjectName(QStringLiteral("RzPanel3"));
  auto* first = new QVBoxLayout(prepare);
  first->addWidget(new QLabel(QStringLiteral("第一步：准备导入数据"), prepare));
  auto* link = new QLabel(QStringLiteral("1、编辑处理您要导入的Excel文件，格式必须和<a href=\"#\">软件提供的Excel模板</a>一致。<br>"
                                         "2、只能导入当前盘点仓库中存在的商品信息，在导入之前请准确选择盘点仓库。当前的"
                                         "盘点仓库是：") +
                              warehouseName.toHtmlEscaped(),
                          prepare);
  link->setObjectName(QStringLiteral("urlExcel"));
  link->setTextFormat(Qt::RichText);
  connect(link, &QLabel::linkActivated, this, [] { platform::openImportTemplate(QStringLiteral("库存盘点模板.xlsx")); });
  first->addWidget(link);
  auto* firstRow = new QHBoxLayout;
  QPushButton* leave1 = nullptr;
  add(prepare, firstRow, btnOpen, "btnOpen", "打开文件(F2)");
  add(prepare, firstRow, btnNext3, "btnNext3", "下一步(&N)");
  add(prepare, firstRow, leave1, "btnExit3", "取消(Esc)");
  first->addLayout(firstRow);
  panels->addWidget(prepare);

  auto* review = new QWidget(panels);
  review->setObjectName(QStringLiteral("RzPanel4"));
  auto* second = new QVBoxLayout(review);
  second->addWidget(new QLabel(QStringLiteral("选择要导入的 数据"), review));
  cxGrid4View = new platform::grid::DataGrid(review);
  cxGrid4View->setObjectName(QStringLiteral("cxGrid4View"));
  cxGrid4View->setColumns({number("ghs_sn", "状态", N, false, 40), counted(text("g_sn", "商品编号", 90)),
                           text("g_name", "商品名称", 160), text("dw_name", "单位", 50), text("gg_name", "规格型号"),
                           number("ts_dj", "单价", M), number("ts_sl", "数量", Q), text("ts_note", "提示信息", 160),
                           hidden("id")});
  second->addWidget(cxGrid4View);
  auto* secondRow = new QHBoxLayout;
  QPushButton* leave2 = nullptr;
  add(review, secondRow, btnPrev4, "btnPrev4", "上一步(&P)");
  add(review, secondRow, btnImport, "btnImport", "导入(F5)");
  add(review, secondRow, leave2, "btnExit4", "取消(Esc)");
  second->addLayout(secondRow);
  panels->addWidget(review);

  connect(btnOpen, &QPushButton::clicked, this, [this] { chooseWorkbook(); });
  connect(btnNext3, &QPushButton::clicked, this, [this] {
    documents::ui::fillGrid(cxGrid4View, inventory::stagedStocktakeSheet(loginState().operatorName));
    panels->setCurrentIndex(1);
  });
  connect(btnPrev4, &QPushButton::clicked, this, [this] { restart(); });
  connect(btnImport, &QPushButton::clicked, this, [this] { importLines(); });
  connect(leave1, &QPushButton::clicked, this, &QDialog::reject);
  connect(leave2, &QPushButton::clicked, this, &QDialog::reject);
  restart();
}

TF_Kcpd_Import::~TF_Kcpd_Import() {
  try {
    clearOperatorTempRows();
  } catch (...) {
  }
}

void TF_Kcpd_Import::restart() {
  panels->setCurrentIndex(0);
  btnNext3->setEnabled(false);
  cxGrid4View->clear();
  staged_ = {};
}

void TF_Kcpd_Import::chooseWorkbook() {
  const QString path = QFileDialog::getOpenFileName(this, {}, {}, QStringLiteral("(*.xlsx);;(*.xls)"));
  if (!path.isEmpty()) readWorkbook(path);
}

bool TF_Kcpd_Import::readWorkbook(const QString& path) {
  std::vector<inventory::StocktakeSheetRow> rows;
  try {
    rows = inventory::readStocktakeSheet(path);
  } catch (const std::exception&) {
    platform::info(documents::kNotAWorkbook);
    return false;
  }
  staged_ = inventory::stageStocktakeSheet(rows, warehouse_, draft_ ? draft_->number() : QString(),
                                           loginState().operatorName);
  btnNext3->setEnabled(true);
  return true;
}

bool TF_Kcpd_Import::importLines() {
  if (staged_.total == 0) {
    platform::info(documents::kNoRowsRead);
    return false;
  }
  if (!draft_) return false;
  inventory::importStagedStocktake(*draft_);
  platform::info(documents::importSummary({staged_.total, staged_.failures}));
  staged_ = {};
  accept();
  return true;
}

void TF_Kcpd_Import::keyPressEvent(QKeyEvent* event) {
  switch (event->key()) {
    case Qt::Key_F5:
      if (panels->currentIndex() == 1) importLines();
      return;
    case Qt::Key_F2:
      if (panels->currentIndex() == 0) chooseWorkbook();
      return;
    case Qt::Key_N:
      if (panels->currentIndex() == 0 && btnNext3->isEnabled()) btnNext3->click();
      return;
    case Qt::Key_P:
      if (panels->currentIndex() == 1) restart();
      return;
    default:
      QDialog::keyPressEvent(event);
  }
}
