/*
 * Builds the dialogs through which goods and their counted quantities reach a moving-average
 * stocktake. An editor takes the count of one goods; a picker stages goods under the operator's
 * name, through that editor or several at once, and on confirming copies the staged rows onto the
 * draft or a pending stocktake. An import stages the rows of an Excel sheet in the same spirit and
 * then adds them to the draft. The rules and the writing lie in the inventory functions; the
 * dialogs pass on requests, show refusals and read their grids again. The count form and the basic
 * picker layout also serve the batch stocktake's dialogs.
 */
#include "inventory/ui/kcpd_dialogs.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/bookslinks.h"
#include "core/bookssql.h"
#include "core/loginstate.h"
#include "core/ui/adminui.h"
#include "documents/draftlines.h"
#include "documents/ui/dialogparts.h"
#include "documents/ui/gridcolumns.h"
#include "documents/ui/screenfill.h"
#include "platform/messages.h"
#include "platform/ui/grid/datagrid.h"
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
  // Takes the member pointer by reference, so one call both adds the form row and fills the field
  // that the derived editors write to. The order of the calls is the order of the rows.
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
  // The count has to stay the last row added here. The eight labels take rows 0 to 7 and the count
  // row 8, and the batch editor finds it as rowCount() - 1 to insert its own rows around it.
  tsl = new QLineEdit(this);
  tsl->setObjectName(QStringLiteral("tsl"));
  form->addRow(QStringLiteral("盘点数量："), tsl);
  // The lambda puts off the call to the pure virtual confirm() until the button is used, when the
  // derived editor is complete and its override answers. This line must precede the connect below,
  // which needs btnOK as its receiver.
  page->addLayout(documents::ui::confirmRow(this, btnOK, btnCancel, [this] { return confirm(); }));
  // Enter in the count moves the focus to the button and does not itself write anything. The batch
  // editor drops this connection to put its price field in between.
  connect(tsl, &QLineEdit::returnPressed, btnOK, [this] { btnOK->setFocus(); });
}

// ---------------------------------------------------------------------------
// TF_Kcpd_Sele

TF_Kcpd_Sele::TF_Kcpd_Sele(const inventory::StocktakeEditRequest& request, QWidget* parent)
    : StocktakeCountDialog(QStringLiteral("TF_Kcpd_Sele"), QStringLiteral("颜色："), parent), request_(request) {
  // The caption is a widget of its own in the form layout, so it is hidden together with the
  // field; otherwise it would stand alone when cs_cs026 is off.
  const bool colour = books::settingOn(QStringLiteral("cs_cs026"));
  colorname->setVisible(colour);
  form->labelForField(colorname)->setVisible(colour);
  const Statement st = inventory::stocktakeGoodsOf(request.goods, request.warehouse);
  const books::Rows g = books::select(st.sql, st.params);
  gsn->setText(request.goods);
  // When the query finds no row, the goods code still shows, the descriptive fields stay empty and
  // the stock reads 0.
  if (!g.empty()) {
    gname->setText(g.str(0, QStringLiteral("g_name")));
    ggname->setText(g.str(0, QStringLiteral("gg_name")));
    dwname->setText(g.str(0, QStringLiteral("dw_name")));
    colorname->setText(g.str(0, QStringLiteral("color_name")));
    gsccs->setText(g.str(0, QStringLiteral("g_sccs")));
    gbz->setText(g.str(0, QStringLiteral("g_bz")));
    // Fifteen significant digits hide the rounding noise of a double: 0.30000000000000004 is shown
    // as 0.3, and 12.5 without trailing zeros.
    gkc->setText(QString::number(g.num(0, QStringLiteral("kc_sl")), 'g', 15));
  } else {
    gkc->setText(QStringLiteral("0"));
  }
  tsl->setText(QString::number(inventory::initialStocktakeCount(request), 'g', 15));
  // With the whole text selected, the first digit typed replaces the proposed count.
  tsl->setFocus();
  tsl->selectAll();
}

// False keeps the editor open with the focus back in the count. True closes it, and is also
// returned when the write was refused, because trying again on a stocktake that is no longer
// pending would not help.
bool TF_Kcpd_Sele::confirm() {
  bool ok = false;
  const double count = tsl->text().trimmed().toDouble(&ok);
  QString refusal = ok ? inventory::stocktakeCountRefusal(count) : QStringLiteral("请输入正确的盘点数量！");
  if (!refusal.isEmpty()) {
    platform::info(refusal);
    tsl->setFocus();
    return false;
  }
  const documents::PendingChange change = inventory::applyStocktakeCount(request_, count, loginState().operatorName);
  // Checked or deleted meanwhile: told, and the editor closes; the screen reads its list again.
  if (change.refused()) platform::info(change.refusal);
  // As confirm() returns true in both cases, this flag is what tells a caller whether the count
  // was stored.
  written_ = !change.refused();
  return true;
}

// ---------------------------------------------------------------------------
// TF_Kcpd_Add

documents::ui::StockPickerLayout stocktakePickerLayout(const QString& objectName) {
  // Gives the parts common to both stocktake pickers; each caller adds its own columns. The
  // caption that promises a search on Enter is set only when cs_hcj turns that search on,
  // otherwise the layout keeps its default caption.
  documents::ui::StockPickerLayout l;
  l.objectName = objectName;
  l.caption = QStringLiteral("盘点商品添加");
  l.closeQuestion = documents::ui::kDocumentUnsaved;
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
  // The colour column is part of both lists either way; cs_cs026 changes only whether it is seen.
  goodsColour.visible = stagedColour.visible = colour;
  l.goodsColumns = {counted(text("g_sn", "商品编号", 90)), text("g_name", "商品名称", 160), text("dw_name", "单位", 50),
                    text("gg_name", "规格型号"), goodsColour, number("kc_sl", "库存数", Q)};
  for (const char* f : {"g_sptm", "g_jm"}) l.goodsColumns << hidden(f);
  // In these staged rows ts_dj carries the book quantity and ts_sl the counted one. The import's
  // grid below shows a ts_dj as unit price, so the field cannot be read the same way everywhere.
  l.stagedColumns = {counted(text("g_sn", "商品编号", 90)), text("g_name", "商品名称", 160), text("dw_name", "单位", 50),
                     text("gg_name", "规格型号"), stagedColour, number("ts_dj", "库存数量", Q, true),
                     number("ts_sl", "盘点数量", Q, true)};
  // The id is hidden but needed: editStaged() reads it to say which staged row is to be rewritten.
  for (const char* f : {"id", "ts_dzl", "ts_zje"}) l.stagedColumns << hidden(f);
  return l;
}

}  // namespace

TF_Kcpd_Add::TF_Kcpd_Add(const QString& warehouse, documents::DraftLines* draft, const QString& pendingNumber,
                         QWidget* parent)
    : StockGoodsPicker(kcpdPickerLayout(), parent), warehouse_(warehouse), draft_(draft), pendingNumber_(pendingNumber) {
  for (platform::grid::DataGrid* g : {cxGridView, cxGridGoods2View})
    connect(g, &platform::grid::DataGrid::rowActivated, this, [this] {
      // Both goods lists share this handler, so the list is asked for at the moment of activation.
      // With cs_tmzdsc on, the goods is staged at its book quantity without the editor; with no
      // current row, pickSelected() decides.
      platform::grid::DataGrid* list = activeList();
      if (books::settingOn(QStringLiteral("cs_tmzdsc")) && list->currentRow() >= 0)
        stageDirectly({list->currentStr(QStringLiteral("g_sn"))});
      else
        pickSelected();
    });
  // Called here and not left to the base constructor, where goodsRows() and stagedRows() would not
  // yet reach this class and warehouse_ would not be set.
  start();
}

// A null draft_ means the picker serves a pending stocktake. The staging functions get this number
// to test whether the goods is already on the document.
QString TF_Kcpd_Add::number() const { return draft_ ? draft_->number() : pendingNumber_; }

Statement TF_Kcpd_Add::goodsRows(const QString& classCode) const {
  return inventory::stocktakeGoodsList(warehouse_, classCode);
}

// Selects by operator alone; neither the warehouse nor the document number is passed.
Statement TF_Kcpd_Add::stagedRows() const { return inventory::stagedStocktakeRows(loginState().operatorName); }

// The list is read again before the message and whether or not there is one, since some of the
// goods may have been staged although others were turned down.
void TF_Kcpd_Add::stageDirectly(const QStringList& goods) {
  const inventory::StocktakeStaging s =
      inventory::stageStocktakeGoods(goods, warehouse_, number(), loginState().operatorName);
  reloadStaged();
  if (!s.message.isEmpty()) platform::info(s.message);
}

void TF_Kcpd_Add::pickSelected() {
  platform::grid::DataGrid* list = activeList();
  if (list->rowCount() == 0) return;
  // One row goes through the editor, several do not: with three rows selected, all three are
  // staged at their book quantity and corrected later in the staged list. Without a selection the
  // current row counts as the one chosen.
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
  // Tested before the editor opens, so that the operator does not type a count for goods that
  // cannot be staged.
  const QString refusal = inventory::stocktakeStagingRefusal(goods, number(), loginState().operatorName);
  if (!refusal.isEmpty()) {
    platform::info(refusal);
    return;
  }
  // The 0 stands in the place of the row id, as a new staged row has none yet.
  TF_Kcpd_Sele editor({StocktakeEditMode::Stage, goods, warehouse_, 0}, this);
  platform::showModal(&editor);
  reloadStaged();
  tkey->setFocus();
}

void TF_Kcpd_Add::editStaged() {
  if (cxGrid1View->rowCount() == 0) return;
  // Reading the list again can lose the current row, so its index is kept and set again afterwards
  // to leave the operator on the line just edited.
  const int row = cxGrid1View->currentRow();
  TF_Kcpd_Sele editor({StocktakeEditMode::Restage, cxGrid1View->currentStr(QStringLiteral("g_sn")), warehouse_,
                       cxGrid1View->currentValue(QStringLiteral("id")).toLongLong()},
                      this);
  platform::showModal(&editor);
  reloadStaged();
  cxGrid1View->setCurrentRow(row);
  tkey->setFocus();
}

// With nothing staged the copy is skipped and the dialog simply closes. A refused copy is told and
// closes it too, so a true result does not mean that lines were added.
bool TF_Kcpd_Add::confirm() {
  if (cxGrid1View->rowCount() > 0)
    if (const documents::PendingCopy copy = inventory::copyStagedStocktake(draft_, pendingNumber_, loginState().operatorName);
        copy.refused())
      platform::info(copy.refusal);
  reloadStaged();
  QDialog::accept();
  return true;
}

// ---------------------------------------------------------------------------
// TF_Kcpd_Import

namespace {

StockImportDialog::Layout kcpdImportLayout(const QString& warehouseName) {
  using namespace documents::ui::columns;
  // The notes are shown as rich text because of their link, so the warehouse name is escaped; a
  // name containing an angle bracket would otherwise be read as markup. The designated
  // initialisers must keep the order in which Layout declares its members.
  return {.name = "TF_Kcpd_Import",
          .caption = QStringLiteral("盘点数据导入"),
          .notes = QStringLiteral("1、编辑处理您要导入的Excel文件，格式必须和<a href=\"#\">软件提供的Excel模板</a>一致。<br>"
                                  "2、只能导入当前盘点仓库中存在的商品信息，在导入之前请准确选择盘点仓库。当前的"
                                  "盘点仓库是：") +
                   warehouseName.toHtmlEscaped(),
          .templateFile = QStringLiteral("库存盘点模板.xlsx"),
          .reviewCaption = QStringLiteral("选择要导入的 数据"),
          .columns = {number("ghs_sn", "状态", N, false, 40), counted(text("g_sn", "商品编号", 90)),
                      text("g_name", "商品名称", 160), text("dw_name", "单位", 50), text("gg_name", "规格型号"),
                      number("ts_dj", "单价", M), number("ts_sl", "数量", Q), text("ts_note", "提示信息", 160),
                      hidden("id")},
          .letterKeys = true};
}

}  // namespace

TF_Kcpd_Import::TF_Kcpd_Import(documents::DraftLines* draft, const QString& warehouse, const QString& warehouseName,
                               QWidget* parent)
    : StockImportDialog(kcpdImportLayout(warehouseName), draft, parent), warehouse_(warehouse) {}

// The sheet is read at once, while the returned function only stages the rows it carries along.
// That function uses warehouse_ and draft_ through this, so the dialog must outlive it.
std::function<documents::ExcelStaging()> TF_Kcpd_Import::read(const QString& path) {
  return [this, rows = inventory::readStocktakeSheet(path)]() -> documents::ExcelStaging {
    const inventory::StocktakeImport staged = inventory::stageStocktakeSheet(
        rows, warehouse_, draft_ ? draft_->number() : QString(), loginState().operatorName);
    return {staged.total, staged.failures};
  };
}

// Uses the same operator name as the staging in read(); the two must agree for the grid to show
// the rows just staged.
Statement TF_Kcpd_Import::stagedRows() const { return inventory::stagedStocktakeSheet(loginState().operatorName); }

int TF_Kcpd_Import::importStaged(documents::DraftLines& draft) { return inventory::importStagedStocktake(draft); }
