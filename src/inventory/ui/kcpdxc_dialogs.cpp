/*
 * Lets the operator choose stock batches one at a time, count each with its cost price and copy
 * them onto a stocktake. The picker turns its current row into a batch key and stages it directly
 * or through the editor; confirming copies the operator's staged batches to the draft or the
 * pending document. The editor widens the shared count form by receipt date, receipt number and
 * price, and passes its request back with the values typed, so the mode and row id given at
 * opening decide where the count goes.
 */
#include "inventory/ui/kcpdxc_dialogs.h"

#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "core/bookslinks.h"
#include "core/loginstate.h"
#include "documents/ui/gridcolumns.h"
#include "platform/messages.h"
#include "platform/ui/grid/datagrid.h"
#include "platform/ui/modalhost.h"

using inventory::StocktakeEditMode;

// ---------------------------------------------------------------------------
// TF_KcpdXc_Sele

TF_KcpdXc_Sele::TF_KcpdXc_Sele(const inventory::BatchCountRequest& request, QWidget* parent)
    : StocktakeCountDialog(QStringLiteral("TF_KcpdXc_Sele"), QStringLiteral("批准文号："), parent), request_(request) {
  // The batch before the count, the price after it.
  const int countRow = form->rowCount() - 1;
  // Rows count from 0 and the shared form ends with the count at row 8. The date goes in at 8 and
  // the receipt number at 9, which pushes the count to 10, and addRow() then puts the price at 11.
  trkrq = new QLabel(this);
  trkrq->setObjectName(QStringLiteral("trkrq"));
  form->insertRow(countRow, QStringLiteral("入库日期："), trkrq);
  tdjh = new QLabel(this);
  tdjh->setObjectName(QStringLiteral("tdjh"));
  form->insertRow(countRow + 1, QStringLiteral("入库单号："), tdjh);
  tdj = new QLineEdit(this);
  tdj->setObjectName(QStringLiteral("tdj"));
  form->addRow(QStringLiteral("成本价："), tdj);
  // Enter now leads from count to price to button, so the shared form's step from count to button
  // is removed. The null receiver drops all connections made to this signal so far; the new one
  // must therefore come after it.
  disconnect(tsl, &QLineEdit::returnPressed, nullptr, nullptr);
  connect(tsl, &QLineEdit::returnPressed, tdj, [this] { tdj->setFocus(); });
  connect(tdj, &QLineEdit::returnPressed, btnOK, [this] { btnOK->setFocus(); });

  const inventory::BatchCountStart s = inventory::batchCountStart(request);
  const auto number = [](double v) { return QString::number(v, 'g', 15); };
  gsn->setText(request.batch.goods);
  gname->setText(s.goodsName);
  dwname->setText(s.unit);
  ggname->setText(s.spec);
  // This editor captions the row 批准文号, so the value from s.colour appears under that heading.
  colorname->setText(s.colour);
  gsccs->setText(s.maker);
  gbz->setText(s.note);
  gkc->setText(number(s.open));
  trkrq->setText(s.receiptDate);
  tdjh->setText(s.batchNumber);
  tsl->setText(number(s.count));
  tdj->setText(number(s.price));
  tsl->setFocus();
  tsl->selectAll();
}

// Both fields are read first, but one refusal is shown at a time and the count's comes first: with
// "abc" as count and an empty price, only the message about the count appears. As in the goods
// editor, true closes the dialog even when the write was refused.
bool TF_KcpdXc_Sele::confirm() {
  bool countRead = false, priceRead = false;
  const double count = tsl->text().trimmed().toDouble(&countRead);
  const double price = tdj->text().trimmed().toDouble(&priceRead);
  QString refusal = countRead ? inventory::stocktakeCountRefusal(count) : QStringLiteral("请输入正确的盘点数量！");
  if (refusal.isEmpty() && !priceRead) refusal = QStringLiteral("请输入正确的成本价！");
  if (!refusal.isEmpty()) {
    platform::info(refusal);
    (countRead ? tdj : tsl)->setFocus();
    return false;
  }
  const documents::PendingChange change = inventory::applyBatchCount(request_, count, price, loginState().operatorName);
  // Checked or deleted meanwhile: told, and the editor closes; the screen reads its list again.
  if (change.refused()) platform::info(change.refusal);
  return true;
}

// ---------------------------------------------------------------------------
// TF_KcpdXc_Add

namespace {

documents::ui::StockPickerLayout kcpdXcPickerLayout() {
  using namespace documents::ui::columns;
  documents::ui::StockPickerLayout l = stocktakePickerLayout(QStringLiteral("TF_KcpdXc_Add"));
  // The search also covers hj_name, which the goods list carries as a hidden column.
  l.searchColumns << QStringLiteral("hj_name");
  l.goodsColumns = {counted(text("g_sn", "商品编号", 90)), text("g_name", "商品名称", 160), text("dw_name", "单位", 50),
                    text("gg_name", "商品规格"), number("gl_sysl", "库存数量", Q), text("gl_kdrq", "入库日期", 124),
                    text("gl_djh", "入库单号", 124)};
  // id2 is not shown but selectedBatch() reads it as the last part of the batch key.
  for (const char* f : {"id", "id2", "gl_dj", "g_sptm", "g_jm", "hj_name"}) l.goodsColumns << hidden(f);
  l.stagedColumns = {counted(text("g_sn", "商品编号", 90)), text("g_name", "商品名称", 160), text("dw_name", "单位", 50),
                     number("ts_dj", "库存数量", Q, true), number("ts_sl", "盘点数量", Q, true),
                     text("t_jhrq", "入库日期", 124)};
  // editStaged() needs id, gl_djh2 and idck from these hidden columns to find the staged row and
  // its batch again.
  for (const char* f : {"id", "ts_dzl", "ts_zje", "gl_djh2", "idck"}) l.stagedColumns << hidden(f);
  return l;
}

}  // namespace

TF_KcpdXc_Add::TF_KcpdXc_Add(const QString& warehouse, documents::DraftLines* draft, const QString& pendingNumber,
                             QWidget* parent)
    : StockGoodsPicker(kcpdXcPickerLayout(), parent), warehouse_(warehouse), draft_(draft), pendingNumber_(pendingNumber) {
  for (platform::grid::DataGrid* g : {cxGridView, cxGridGoods2View})
    connect(g, &platform::grid::DataGrid::rowActivated, this, [this] {
      // No test for a current row is needed here: both methods start from selectedBatch() and
      // return when it names no goods.
      if (books::settingOn(QStringLiteral("cs_tmzdsc")))
        stageDirectly();
      else
        pickSelected();
    });
  // Comes last for the same reason as in the goods picker: the overrides and warehouse_ must be in
  // place.
  start();
}

Statement TF_KcpdXc_Add::goodsRows(const QString& classCode) const {
  return inventory::stocktakeBatchList(warehouse_, classCode);
}

Statement TF_KcpdXc_Add::stagedRows() const { return inventory::stagedStocktakeBatches(loginState().operatorName); }

// An empty goods code in the result means that no row is current, and the callers test for that.
// The current row alone is used, not a wider selection.
inventory::CountedBatch TF_KcpdXc_Add::selectedBatch() const {
  platform::grid::DataGrid* list = activeList();
  if (list->rowCount() == 0 || list->currentRow() < 0) return {};
  // The goods list names the key's parts gl_djh and id2, the staged list gl_djh2 and idck; the two
  // sets must not be mixed up.
  return {list->currentStr(QStringLiteral("g_sn")), list->currentStr(QStringLiteral("gl_djh")),
          list->currentValue(QStringLiteral("id2")).toLongLong()};
}

void TF_KcpdXc_Add::stageDirectly() {
  const inventory::CountedBatch batch = selectedBatch();
  if (batch.goods.isEmpty()) return;
  const QString refusal = inventory::stageStocktakeBatch(batch, warehouse_, loginState().operatorName);
  // Read again before the message, so the list behind it is already up to date.
  reloadStaged();
  if (!refusal.isEmpty()) platform::info(refusal);
}

void TF_KcpdXc_Add::pickSelected() {
  const inventory::CountedBatch batch = selectedBatch();
  if (batch.goods.isEmpty()) return;
  // Asked before the editor opens, to spare the operator a count that could not be staged.
  const QString refusal = inventory::batchStagingRefusal(batch, loginState().operatorName);
  if (!refusal.isEmpty()) {
    platform::info(refusal);
    return;
  }
  // rowId is left out because a new staged row has none yet; editStaged() passes one.
  TF_KcpdXc_Sele editor({.mode = StocktakeEditMode::Stage, .batch = batch, .warehouse = warehouse_}, this);
  platform::showModal(&editor);
  reloadStaged();
  tkey->setFocus();
}

void TF_KcpdXc_Add::editStaged() {
  if (cxGrid1View->rowCount() == 0) return;
  // Kept across the reload below so that the same line can be made current again.
  const int row = cxGrid1View->currentRow();
  TF_KcpdXc_Sele editor({.mode = StocktakeEditMode::Restage,
                         .batch = {cxGrid1View->currentStr(QStringLiteral("g_sn")),
                                   cxGrid1View->currentStr(QStringLiteral("gl_djh2")),
                                   cxGrid1View->currentValue(QStringLiteral("idck")).toLongLong()},
                         .warehouse = warehouse_,
                         .rowId = cxGrid1View->currentValue(QStringLiteral("id")).toLongLong()},
                        this);
  platform::showModal(&editor);
  reloadStaged();
  cxGrid1View->setCurrentRow(row);
  tkey->setFocus();
}

// Works like the goods picker's confirm(), including the close after a refused copy, but passes
// true as the last argument of the copy, a parameter the goods picker leaves at its default.
bool TF_KcpdXc_Add::confirm() {
  if (cxGrid1View->rowCount() > 0)
    if (const documents::PendingCopy copy =
            inventory::copyStagedStocktake(draft_, pendingNumber_, loginState().operatorName, true);
        copy.refused())
      platform::info(copy.refusal);
  reloadStaged();
  QDialog::accept();
  return true;
}
